/*
 * Feeds raw receiver bytes to CBufferNMEA and checks which sentences it cuts out of them. Bytes go
 * in through clAddNewData, which hands back the finished sentences in order and keeps an
 * unfinished rest for the next call, so tests that feed one object several times depend on what
 * the earlier calls left in it. Damaged input shows as an empty result, in the fill state and, for
 * a control byte inside a sentence, as a notice on the duplicate descriptor, read back here
 * through a pipe.
 */
#include "devices/BufferNMEA.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string S_GGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string S_VTG = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
// The length is given because the notice ends in a NUL, which the constructor from a plain C
// string would stop at: 25 characters of text and line end, plus the NUL, make 26.
const std::string S_NOTICE("$PVLT,Garbled GPS input\r\n\0", 26);

std::vector<CTString> aclFeed(CBufferNMEA& rcl, const std::string& str, int iDupFd = -1)
{
    return rcl.clAddNewData(str.data(), static_cast<int>(str.size()), iDupFd);
}

// What a descriptor pair's write end received.
class CPipe {
public:
    // Non-blocking, so that strRead on an empty pipe gets -1 and returns an empty string instead
    // of hanging the test.
    CPipe() { EXPECT_EQ(::pipe2(m_ai, O_NONBLOCK), 0); }
    ~CPipe()
    {
        ::close(m_ai[0]);
        ::close(m_ai[1]);
    }
    int iWriteFd() const { return m_ai[1]; }
    std::string strRead()
    {
        char ac[1024];
        const ssize_t i = ::read(m_ai[0], ac, sizeof ac);
        return i > 0 ? std::string(ac, static_cast<size_t>(i)) : std::string();
    }

private:
    int m_ai[2];
};

TEST(BufferNMEA, SentencesComeOutWholeAndInOrderWhateverTheChunks)
{
    const std::string strStream = "noise before $" + S_GGA.substr(1) + "\r\n" + S_VTG + "\r\n";
    for (size_t uiChunk : {size_t(1), size_t(3), size_t(17), strStream.size()}) {
        CBufferNMEA cl;
        std::vector<CTString> acl;
        for (size_t i = 0; i < strStream.size(); i += uiChunk)
            for (const CTString& clSentence : aclFeed(cl, strStream.substr(i, uiChunk)))
                acl.push_back(clSentence);
        EXPECT_EQ(acl, (std::vector<CTString>{S_GGA, S_VTG})) << "chunks of " << uiChunk;
        EXPECT_TRUE(cl.bBufferIsEmpty());
    }
}

TEST(BufferNMEA, CuttingCases)
{
    struct SCase {
        const char* pcName;
        std::string strIn;
        std::vector<CTString> aclOut;
    };
    // The checksum is the XOR of the characters between "$" and the star. "J" is 4A, which makes
    // "$J*4b" wrong, and in "$A\tB*0A" 41 ^ 09 ^ 42 gives 0A, so the tab counts too. "$A*410"
    // starts with the right digits and is still dropped: exactly two must follow the star.
    const SCase ast[] = {
        {"lf only ends a sentence", S_VTG + "\n", {S_VTG}},
        {"no checksum passes the buffer", "$GPXYZ,1,2\r\n", {"$GPXYZ,1,2"}},
        {"lower-case checksum", "$J*4a\r\n$J*4A\r\n$J*4b\r\n", {"$J*4a", "$J*4A"}},
        {"bad checksum dropped", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49\r\n", {}},
        {"one hex digit", "$A*4\r\n", {}},
        {"three hex digits", "$A*410\r\n", {}},
        {"not hex", "$A*4G\r\n", {}},
        {"star at the end", "$A*\r\n", {}},
        {"checksum of the text after an inner $", "$GPGGA,cut" + S_VTG + "\r\n", {S_VTG}},
        {"cut at the line end passes, having no checksum", "$GPGGA,12351\r\n" + S_VTG + "\r\n", {"$GPGGA,12351", S_VTG}},
        {"nul inside drops the sentence", "$GPVTG,054.7" + std::string(1, '\0') + ",T*00\r\n" + S_VTG + "\r\n", {S_VTG}},
        {"top-bit byte inside", "$GPVTG,054\xB0" + std::string("\r\n") + S_VTG + "\r\n", {S_VTG}},
        {"tab is kept", "$A\tB*0A\r\n", {"$A\tB*0A"}},
        {"control bytes outside a sentence are ignored", std::string("\x01\x02\xff\0", 4) + S_VTG + "\r\n", {S_VTG}},
        {"empty fields", "$GPGGA,,,,,,0,,,,,,,,*66\r\n", {"$GPGGA,,,,,,0,,,,,,,,*66"}},
    };
    for (const SCase& rst : ast) {
        CBufferNMEA cl;
        EXPECT_EQ(aclFeed(cl, rst.strIn), rst.aclOut) << rst.pcName;
    }
}

TEST(BufferNMEA, ControlByteInsideASentenceWritesTheNoticeToTheDuplicatePort)
{
    CPipe clDup;
    CBufferNMEA cl;
    EXPECT_TRUE(aclFeed(cl, std::string("$GPGGA,12\0", 10), clDup.iWriteFd()).empty());
    EXPECT_EQ(clDup.strRead(), S_NOTICE);
    EXPECT_TRUE(cl.bBufferIsEmpty());
    // Outside a sentence nothing is said; without a duplicate port nothing is written.
    aclFeed(cl, "\xB0\xB0", clDup.iWriteFd());
    aclFeed(cl, "$GP\xB0", -1);
    EXPECT_EQ(clDup.strRead(), "");
}

TEST(BufferNMEA, OverlongLineIsDroppedWithoutLosingTheNextSentence)
{
    CBufferNMEA cl;
    // 200 characters, the number at which the buffer reports itself full.
    const std::string strFull = "$" + std::string(199, 'x');
    EXPECT_TRUE(aclFeed(cl, strFull).empty());
    EXPECT_TRUE(cl.bBufferIsFull());
    // The next byte empties the full buffer and is itself ignored unless "$".
    aclFeed(cl, "y");
    EXPECT_TRUE(cl.bBufferIsEmpty());
    EXPECT_TRUE(aclFeed(cl, strFull + "y\r\n").empty());

    // A "$" inside the long line starts the next candidate.
    EXPECT_EQ(aclFeed(cl, std::string(500, 'z') + "$" + std::string(300, 'q') + S_VTG + "\r\n"),
              std::vector<CTString>{S_VTG});
    // Here the inner "$" is byte 200, the last one that fits, so emptying the full buffer must not
    // lose it.
    EXPECT_EQ(aclFeed(cl, "$" + std::string(198, 'x') + S_VTG + "\r\n"), std::vector<CTString>{S_VTG});
}

TEST(BufferNMEA, Discarding)
{
    CBufferNMEA cl;
    aclFeed(cl, "$AB$CD$EF");
    EXPECT_EQ(cl.iCharacterCount(), 9);
    // Drops "$AB" and leaves "$CD$EF"; when no further "$" follows, as in the later call on "$EF",
    // the buffer ends up empty.
    cl.vDiscardToNextStartCharacter();
    EXPECT_EQ(cl.iCharacterCount(), 6);
    cl.vDiscardOldest(-3);
    EXPECT_EQ(cl.iCharacterCount(), 6);
    cl.vDiscardOldest(3);
    EXPECT_EQ(cl.iCharacterCount(), 3);
    cl.vDiscardToNextStartCharacter();
    EXPECT_TRUE(cl.bBufferIsEmpty());
    cl.vDiscardToNextStartCharacter();
    cl.vDiscardOldest(100);
    EXPECT_TRUE(cl.bBufferIsEmpty());
    EXPECT_EQ(aclFeed(cl, "*00\r\n$B*42\r\n"), std::vector<CTString>{"$B*42"});
}

TEST(BufferNMEA, TheLastStarHoldsTheChecksum)
{
    // 41 ^ 2A ^ 42 is 29, so the first star belongs to the text. 41 would be right only for a text
    // ending at the first star.
    EXPECT_TRUE(CBufferNMEA::bVerifyChecksum("$A*B*29"));
    EXPECT_FALSE(CBufferNMEA::bVerifyChecksum("$A*B*41"));
}

} // namespace
