/*
 * Checks a byte ring that holds one byte fewer than its capacity and gives up its oldest byte when
 * another arrives while it is full. Text goes in through vAdd and comes out through strDrain, so
 * comparing the two checks content and order at once. Peeks, searches and samples leave the bytes
 * held, whereas iSkipTo, iGetUntil and iGetUntilCopy consume them. Mind the results: reads, peeks
 * and skips give 0 on success, but the two searches give 1 when they find something.
 */
#include "core/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Walks the string by its length, not up to a terminator, so zero bytes inside it are added as
// well.
void vAdd(CBuffer& clBuffer, const std::string& strBytes)
{
    for (char c : strBytes)
        clBuffer.vAddByte(static_cast<unsigned char>(c));
}

// Leaves the buffer empty, which the wrap test uses just to move the tail forward.
std::string strDrain(CBuffer& clBuffer)
{
    std::string strOut;
    unsigned char ucByte = 0;
    while (clBuffer.iGetByte(&ucByte) == 0)
        strOut += static_cast<char>(ucByte);
    return strOut;
}

} // namespace

TEST(Buffer, HoldsCapacityLessOneAndDropsOldest)
{
    CBuffer clBuffer(4);
    EXPECT_TRUE(clBuffer.bIsEmpty());
    vAdd(clBuffer, "abc");
    EXPECT_TRUE(clBuffer.bIsFull());
    EXPECT_EQ(clBuffer.iGetCount(), 3);
    clBuffer.vAddByte('d');
    EXPECT_EQ(clBuffer.iGetCount(), 3);
    EXPECT_EQ(strDrain(clBuffer), "bcd");
    unsigned char ucByte = 'z';
    EXPECT_EQ(clBuffer.iGetByte(&ucByte), 1);
    // A get from an empty buffer must not write to its output.
    EXPECT_EQ(ucByte, 'z');

    // Many rounds across the wrap keep the newest bytes in order.
    for (int i = 0; i < 10; ++i)
        clBuffer.vAddByte(static_cast<unsigned char>('0' + i));
    EXPECT_EQ(strDrain(clBuffer), "789");
}

TEST(Buffer, SearchAndPeekAcrossTheWrap)
{
    CBuffer clBuffer(6);
    vAdd(clBuffer, "xxxx");
    strDrain(clBuffer);
    vAdd(clBuffer, "$GPa"); // storage: "a" wraps to index 0..; tail at 4
    // After four bytes in and out, the new ones sit at indices 4, 5, 0 and 1, so the searches have
    // to follow the wrap.
    EXPECT_EQ(clBuffer.iContains('$'), 1);
    EXPECT_EQ(clBuffer.iContains('x'), 0); // old bytes still in storage are not held
    const unsigned char aucSeq[] = {'P', 'a'};
    const unsigned char aucNot[] = {'a', 'P'};
    EXPECT_EQ(clBuffer.iContainsSequence(aucSeq, 2), 1);
    EXPECT_EQ(clBuffer.iContainsSequence(aucNot, 2), 0);
    // An empty sequence counts as not found.
    EXPECT_EQ(clBuffer.iContainsSequence(aucSeq, 0), 0);

    unsigned char ucByte = 0;
    // iPeekAt counts from the oldest byte held, while iPeekAtIndex below takes a storage index.
    // Offset 3 and index 7, reduced to 1, therefore reach the same 'a'.
    EXPECT_EQ(clBuffer.iPeekAt(3, &ucByte), 0);
    EXPECT_EQ(ucByte, 'a');
    EXPECT_EQ(clBuffer.iPeekAt(4, &ucByte), 1);
    EXPECT_EQ(clBuffer.iPeekAt(-1, &ucByte), 1);
    EXPECT_EQ(clBuffer.iPeekAtIndex(4, &ucByte), 0); // tail index
    EXPECT_EQ(ucByte, '$');
    EXPECT_EQ(clBuffer.iPeekAtIndex(6 + 1, &ucByte), 0); // reduced once by the capacity
    EXPECT_EQ(ucByte, 'a');
    EXPECT_EQ(clBuffer.iPeekAtIndex(2, &ucByte), 1);    // not held
    EXPECT_EQ(clBuffer.iPeekAtIndex(100, &ucByte), 1);
    EXPECT_EQ(clBuffer.iGetCount(), 4);
}

TEST(Buffer, SampleDataTypeAndSkip)
{
    CBuffer clBuffer(32);
    EXPECT_EQ(clBuffer.iGetDataType(), 0);
    // The explicit length of 20 carries the text past its embedded zero, where a plain literal
    // would end.
    vAdd(clBuffer, std::string("\x01noise\0$GPGGA,1*5A\r\n", 20));
    EXPECT_EQ(clBuffer.iGetDataType(), 2);

    char acSample[8];
    // The zero byte is passed over, so the seven characters run on to '$' and, with the
    // terminator, fill acSample exactly.
    clBuffer.vGetSample(acSample, 7);
    EXPECT_STREQ(acSample, "\x01noise$");
    EXPECT_EQ(clBuffer.iGetCount(), 20);

    EXPECT_EQ(clBuffer.iSkipTo('$'), 0);
    unsigned char ucByte = 0;
    EXPECT_EQ(clBuffer.iPeekAt(0, &ucByte), 0);
    EXPECT_EQ(ucByte, '$');
    EXPECT_EQ(clBuffer.iGetDataType(), 1);
    // The skip above stopped in front of the byte sought; one that finds no match throws away
    // everything held.
    EXPECT_EQ(clBuffer.iSkipTo('#'), 1);
    EXPECT_TRUE(clBuffer.bIsEmpty());

    CBuffer clZero(4);
    clZero.vAddByte(0);
    EXPECT_EQ(clZero.iGetDataType(), 2);
}

TEST(Buffer, GetUntilTerminatorOrLimit)
{
    CBuffer clBuffer(64);
    char acText[32];
    std::strcpy(acText, "untouched");
    EXPECT_EQ(clBuffer.iGetUntil(acText, '\n', sizeof acText), 1);
    EXPECT_STREQ(acText, "untouched");

    vAdd(clBuffer, "$GPVTG,1*00\r\n$GPZ");
    EXPECT_EQ(clBuffer.iGetUntil(acText, '\n', sizeof acText), 0);
    EXPECT_STREQ(acText, "$GPVTG,1*00\r\n");
    // Without a terminator the partial text is still handed out and consumed; only the result 1
    // marks it as incomplete.
    EXPECT_EQ(clBuffer.iGetUntil(acText, '\n', sizeof acText), 1);
    EXPECT_STREQ(acText, "$GPZ");

    vAdd(clBuffer, "abcdef");
    EXPECT_EQ(clBuffer.iGetUntil(acText, '\n', 4), 1); // m - 1 bytes at most
    EXPECT_STREQ(acText, "abc");
    // A limit of 1 has room for the terminator alone, so nothing is taken and "def" stays for the
    // next read.
    EXPECT_EQ(clBuffer.iGetUntil(acText, '\n', 1), 1);
    EXPECT_STREQ(acText, "");
    EXPECT_EQ(clBuffer.iGetCount(), 3);

    vAdd(clBuffer, std::string("g\0h", 3));
    EXPECT_EQ(clBuffer.iGetUntil(acText, 0, sizeof acText), 0); // zero terminator not stored
    EXPECT_STREQ(acText, "defg");
    EXPECT_EQ(strDrain(clBuffer), "h");
}

TEST(Buffer, GetUntilCopyHandsOutOnlyWholeTexts)
{
    CBuffer clBuffer(64);
    char acText[32];
    vAdd(clBuffer, "partial");
    std::strcpy(acText, "kept");
    // Unlike iGetUntil, the caller's text is left alone when no terminator turns up.
    EXPECT_EQ(clBuffer.iGetUntilCopy(acText, '\n', sizeof acText), 1);
    EXPECT_STREQ(acText, "kept");
    EXPECT_TRUE(clBuffer.bIsEmpty()); // the bytes taken are dropped

    vAdd(clBuffer, "line\nrest");
    EXPECT_EQ(clBuffer.iGetUntilCopy(acText, '\n', sizeof acText), 0);
    EXPECT_STREQ(acText, "line\n");
    EXPECT_EQ(clBuffer.iGetCount(), 4);
}

TEST(Buffer, ClearAndRelease)
{
    CBuffer clBuffer(8);
    vAdd(clBuffer, "abc");
    clBuffer.vClear();
    EXPECT_TRUE(clBuffer.bIsEmpty());
    vAdd(clBuffer, "de");
    EXPECT_EQ(strDrain(clBuffer), "de");
    clBuffer.vRelease();
    EXPECT_EQ(clBuffer.iGetCount(), 0);
}
