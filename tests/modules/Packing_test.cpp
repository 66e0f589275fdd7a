/*
 * Checks the format strings that describe byte layouts, in three steps: their size, packing values
 * into bytes and unpacking bytes into variables. The first character sets the byte order, and the
 * letters after it take arguments in turn, with a count in front where needed. Packing takes
 * values, unpacking takes pointers, and the same format must serve both ways. A false result can
 * come after some fields were already handled, so the failure tests also look at what was written.
 */
#include "modules/Packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> aucBytes(const uint8_t* puc, int iCount) { return std::vector<uint8_t>(puc, puc + iCount); }

} // namespace

TEST(Packing, SizesOfTheFormatsInUse)
{
    // Fields follow each other without alignment: "!BBLB8s" is 1 + 1 + 4 + 1 + 8 = 15. A format
    // without a byte order has size 0, while a broken one gives -1. Spaces may separate fields but
    // not a count from its letter, so "<3 B" fails.
    struct {
        const char* pcFormat;
        int iSize;
    } astCases[] = {
        {"<cccccccc", 8}, {"!BBLB8s", 15}, {"<BHL", 7}, {"!LLLBB", 14}, {"<xc", 2}, {"<xcc", 3}, {"<xccc", 4},
        {"<", 0},          {"B", 0},        {"<B3", -1}, {"<b", -1},     {"<3 B", -1}, {"> 2H ! l", 8}, {"<0B", 0},
        {"<0", -1},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(Packing::iCalcSize(st.pcFormat), st.iSize) << st.pcFormat;
}

TEST(Packing, PacksFieldsInByteOrder)
{
    uint8_t auc[16];
    const uint8_t aucEight[8] = {0x00, 0x41, 0x00, 0xFF, 0x10, 0x00, 0x7F, 0x80};

    ASSERT_TRUE(Packing::bPack(auc, "!H", 0x1234));
    EXPECT_EQ(aucBytes(auc, 2), (std::vector<uint8_t>{0x12, 0x34}));
    ASSERT_TRUE(Packing::bPack(auc, "<H", 0x1234));
    EXPECT_EQ(aucBytes(auc, 2), (std::vector<uint8_t>{0x34, 0x12}));
    ASSERT_TRUE(Packing::bPack(auc, "!h", -2));
    EXPECT_EQ(aucBytes(auc, 2), (std::vector<uint8_t>{0xFF, 0xFE}));
    ASSERT_TRUE(Packing::bPack(auc, "!L", -32768));
    EXPECT_EQ(aucBytes(auc, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0x80, 0x00}));
    ASSERT_TRUE(Packing::bPack(auc, "<L", 0x18EFD0C0u));
    EXPECT_EQ(aucBytes(auc, 4), (std::vector<uint8_t>{0xC0, 0xD0, 0xEF, 0x18}));
    // A count of 0 takes no argument, so three values are enough here.
    ASSERT_TRUE(Packing::bPack(auc, "<3B0B", 1, 2, 3));
    EXPECT_EQ(aucBytes(auc, 3), (std::vector<uint8_t>{1, 2, 3}));
    // A later "<" does not change the order of the whole string.
    ASSERT_TRUE(Packing::bPack(auc, "!B<H", 0x1FF, 0xABCD));
    // 0x1FF does not fit in a byte and keeps its low part, 0xFF.
    EXPECT_EQ(aucBytes(auc, 3), (std::vector<uint8_t>{0xFF, 0xAB, 0xCD}));
    // The filler shows that pad bytes are really written as zeros and that byte 10, after the
    // field, is left alone. The zeros inside aucEight must not end the copy, since "8s" moves
    // eight raw bytes.
    std::memset(auc, 0xEE, sizeof auc);
    ASSERT_TRUE(Packing::bPack(auc, "<2x8s", aucEight));
    EXPECT_EQ(aucBytes(auc, 11), (std::vector<uint8_t>{0, 0, 0x00, 0x41, 0x00, 0xFF, 0x10, 0x00, 0x7F, 0x80, 0xEE}));
}

TEST(Packing, MultiplexerFrame)
{
    const uint8_t aucData[8] = {0x14, 0x01, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    uint8_t auc[15];
    ASSERT_TRUE(Packing::bPack(auc, "!BBLB8s", 1, 2, 0x18EFD0C0u, 2, aucData));
    EXPECT_EQ(aucBytes(auc, 15), (std::vector<uint8_t>{0x01, 0x02, 0x18, 0xEF, 0xD0, 0xC0, 0x02, 0x14, 0x01, 0x30,
                                                         0x30, 0x30, 0x30, 0x30, 0x30}));

    uint8_t ucKind = 0, ucFormat = 0, ucLen = 0, aucOut[8] = {};
    uint32_t uiId = 0;
    ASSERT_TRUE(Packing::bUnpack(auc, "!BBLB8s", &ucKind, &ucFormat, &uiId, &ucLen, aucOut));
    EXPECT_EQ(ucKind, 1);
    EXPECT_EQ(ucFormat, 2);
    EXPECT_EQ(uiId, 0x18EFD0C0u);
    EXPECT_EQ(ucLen, 2);
    EXPECT_EQ(std::memcmp(aucOut, aucData, 8), 0);
}

TEST(Packing, UnpackStoresRawBitsIntoTheDestination)
{
    const uint8_t aucFFFE[2] = {0xFF, 0xFE};
    int16_t sSigned = 0;
    uint16_t usUnsigned = 0;
    // The destination must have the field's width; its type alone decides whether the same bits
    // read as -2 or 65534.
    ASSERT_TRUE(Packing::bUnpack(aucFFFE, "!h", &sSigned));
    EXPECT_EQ(sSigned, -2);
    ASSERT_TRUE(Packing::bUnpack(aucFFFE, "!H", &usUnsigned));
    EXPECT_EQ(usUnsigned, 65534);
    ASSERT_TRUE(Packing::bUnpack(aucFFFE, "<H", &usUnsigned));
    EXPECT_EQ(usUnsigned, 0xFEFF);

    // Replies of the section-driver cable and the video selector: a pad byte first.
    const uint8_t aucReply[4] = {0x20, 'A', 'B', 'C'};
    char c1 = 0, c2 = 0, c3 = 0;
    // The pad byte is skipped and has no pointer, so three pointers match the three "c" fields.
    ASSERT_TRUE(Packing::bUnpack(aucReply, "<xccc", &c1, &c2, &c3));
    EXPECT_EQ(std::string({c1, c2, c3}), "ABC");
}

TEST(Packing, FailuresStopAtTheBadField)
{
    uint8_t auc[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // "<" alone consumes the whole format and touches nothing.
    EXPECT_TRUE(Packing::bPack(auc, "<"));
    EXPECT_TRUE(Packing::bUnpack(auc, "<"));
    EXPECT_EQ(auc[0], 0xEE);

    // The byte before the trailing count is written, then the pack fails.
    EXPECT_FALSE(Packing::bPack(auc, "<B3", 7));
    EXPECT_EQ(auc[0], 7);
    EXPECT_EQ(auc[1], 0xEE);
    EXPECT_FALSE(Packing::bPack(auc, "<Bb", 1, 2));

    uint8_t ucA = 0, ucB = 0;
    const uint8_t aucSrc[2] = {5, 6};
    EXPECT_FALSE(Packing::bUnpack(aucSrc, "B", &ucA)); // no byte order: nothing stored
    EXPECT_EQ(ucA, 0);
    // The first field is stored before the unknown letter q stops the call, so a caller must not
    // use the outputs after a false result.
    EXPECT_FALSE(Packing::bUnpack(aucSrc, "<B q", &ucA, &ucB));
    EXPECT_EQ(ucA, 5);
    EXPECT_EQ(ucB, 0);
}

TEST(PackingDeathTest, PackWithoutByteOrderIsAContractViolation)
{
    uint8_t auc[2];
    // Unlike bUnpack, which returns false for a missing byte order, bPack ends the program.
    EXPECT_DEATH(Packing::bPack(auc, "B", 1), "bOkay");
}
