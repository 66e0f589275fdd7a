/*
 * Checks CSwitchlead over a fake transport: the section mask and switch frames it sends, and the
 * boom, version and switch replies it decodes. Frames queued in the fake take effect when a
 * getter, bGetVersion or vProcessPendingMessages drains them. Once a version reply is decoded the
 * cable counts as present, which ends the probing and changes the send timeout from 50 to -1.
 */
#include "modules/Switchlead.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeTransport.h"

using namespace SwitchleadProtocol;
using Bytes = std::vector<uint8_t>;
using CFake = TestSupport::CFakeTransport<CTransport, SMessage>;

TEST(Switchlead, SectionMaskAndSwitchStateAreSentByteExact)
{
    CFake clFake;
    CSwitchlead clCable(&clFake);
    // The mask goes out in three bytes, lowest first: 0x12345 becomes 45 23 01 after the type
    // byte.
    clCable.vSetBoomSections(0x12345);
    clCable.vSetBoomSections(0xFF000001); // bits above 23 are not sent
    // Only the low byte is sent, so 0x103 arrives as 0x03. The remaining bytes keep the 0x30
    // filler and lie beyond the stated length.
    clCable.vSetSwitchStatus(0x103);
    ASSERT_EQ(clFake.m_clSent.size(), 3u);
    EXPECT_EQ(clFake.m_clSent[0].clBytes, Bytes({0x00, 0x45, 0x23, 0x01, 0x30, 0x30, 0x30, 0x30}));
    EXPECT_EQ(clFake.m_clSent[0].iLength, 4);
    EXPECT_EQ(clFake.clSentBytes(1), Bytes({0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(clFake.m_clSent[2].clBytes, Bytes({0x02, 0x03, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}));
    EXPECT_EQ(clFake.m_clSent[2].iLength, 2);
    for (const auto& st : clFake.m_clSent)
        EXPECT_EQ(st.iTimeoutMs, 50);

    clFake.vQueue({0x01, 0x00, 0x69, 0x62});
    std::string clVersion, clRevision;
    // The call is made for its side effect: it decodes the waiting version reply, so the next send
    // uses -1.
    clCable.bGetVersion(clVersion, clRevision, false, false);
    clCable.vSetBoomSections(1);
    EXPECT_EQ(clFake.m_clSent.back().iTimeoutMs, -1);
}

TEST(Switchlead, NamesAndTypes)
{
    EXPECT_STREQ(pcGetMessageName(0), "BoomStatus");
    EXPECT_STREQ(pcGetMessageName(1), "Version");
    EXPECT_STREQ(pcGetMessageName(2), "SwitchStatus");
    EXPECT_STREQ(pcGetMessageName(255), "Unknown");
    EXPECT_STREQ(pcGetMessageName(3), "Unk");
    const uint8_t aucVersion[] = {1};
    const uint8_t aucOther[] = {3};
    EXPECT_EQ(eGetMessageType(aucVersion, 1), Version);
    EXPECT_EQ(eGetMessageType(aucVersion, 0), UnknownMessage);
    EXPECT_EQ(eGetMessageType(aucOther, 1), UnknownMessage);
}

// A reply holds three status bytes and three keep bytes, lowest first. The result is (old & keep)
// | (reported & ~keep): with old 0x000003, reported 0xFFFFFF and keep 0x00000F, that is 0x000003 |
// 0xFFFFF0 = 0xFFFFF3.
TEST(Switchlead, BoomStatusKeepsTheSectionsOfItsKeepMask)
{
    struct SCase {
        const char* pcName;
        uint32_t ulOld;
        Bytes clReply;
        uint32_t ulExpected;
    };
    const SCase astCases[] = {
        // Sections 1 and 2 on; the cable reports all on but keeps 1-4.
        {"keep sections 1-4", 0x000003, {0x00, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x00}, 0xFFFFF3},
        {"no keep replaces", 0x000003, {0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0x00}, 0x800010},
        {"keep all changes nothing", 0x000003, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x000003},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CFake clFake;
        CSwitchlead clCable(&clFake);
        // Bring the old status in with a full replacement.
        clFake.vQueue({0x00, static_cast<uint8_t>(st.ulOld), static_cast<uint8_t>(st.ulOld >> 8),
                       static_cast<uint8_t>(st.ulOld >> 16), 0x00, 0x00, 0x00});
        // The merge depends on the old status, so a case stops here if that was not established.
        ASSERT_EQ(clCable.uiGetBoomStatus(), st.ulOld);
        clFake.vQueue(st.clReply);
        EXPECT_EQ(clCable.uiGetBoomStatus(), st.ulExpected);
    }
}

// Unlike the section mask, the version number is sent high byte first: 0x0069 is 105 and reads
// 1.05, 0x012C is 300 and reads 3.00. A letter is shown as the revision; the digit 0x31 gives an
// empty text.
TEST(Switchlead, VersionAndSwitchReplies)
{
    CFake clFake;
    CSwitchlead clCable(&clFake);
    std::string clVersion, clRevision;

    // Not present: the probe asks, and without wait the answer shows at the next call.
    EXPECT_FALSE(clCable.bGetVersion(clVersion, clRevision, false, false));
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_EQ(clFake.clSentBytes(0), Bytes({0x01}));
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, 50);

    clFake.vQueue({0x01, 0x00, 0x69, 0x62});
    // The waiting answer is decoded before deciding whether to ask, so the count of sent frames
    // stays at 1.
    EXPECT_TRUE(clCable.bGetVersion(clVersion, clRevision, false, false));
    EXPECT_EQ(clVersion, "1.05");
    EXPECT_EQ(clRevision, "b");
    EXPECT_EQ(clFake.m_clSent.size(), 1u);

    // A reprobe with wait takes the answer that comes.
    clFake.m_fnOnWrite = [&](const SMessage&) { clFake.vQueue({0x01, 0x01, 0x2C, 0x31}); };
    EXPECT_TRUE(clCable.bGetVersion(clVersion, clRevision, true, true));
    EXPECT_EQ(clVersion, "3.00");
    EXPECT_EQ(clRevision, "");

    // A reprobe that gets no answer forgets the cable.
    clFake.m_fnOnWrite = nullptr;
    EXPECT_FALSE(clCable.bGetVersion(clVersion, clRevision, true, true));
    EXPECT_EQ(clVersion, "");

    clFake.vQueue({0x02, 0x03});
    EXPECT_TRUE(clCable.bGetSwitchBit0());
    EXPECT_TRUE(clCable.bGetSwitchBit1());
    // 0x02 has only bit 1 set, so bit 0 must be cleared again and not merely added to.
    clFake.vQueue({0x02, 0x02});
    EXPECT_FALSE(clCable.bGetSwitchBit0());
    EXPECT_TRUE(clCable.bGetSwitchBit1());
}

TEST(Switchlead, ShortAndUnknownRepliesAreIgnored)
{
    CFake clFake;
    CSwitchlead clCable(&clFake);
    // Four bytes of seven: the status alone must not be applied without its keep mask.
    clFake.vQueue({0x00, 0xFF, 0xFF, 0xFF});             // keep bytes missing
    clFake.vQueue({0x01, 0x00});                         // version bytes missing
    clFake.vQueue({0x02});                               // switch byte missing
    clFake.vQueue({0x03, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}); // unknown type
    clFake.vQueue({});
    EXPECT_EQ(clCable.uiGetBoomStatus(), 0u);
    EXPECT_FALSE(clCable.bGetSwitchBit0());
    EXPECT_FALSE(clCable.bGetSwitchBit1());
    clFake.m_fnOnWrite = nullptr;
    std::string clVersion, clRevision;
    // The two-byte version frame above did not make the cable present, so this still fails.
    EXPECT_FALSE(clCable.bGetVersion(clVersion, clRevision, false, false));

    std::mt19937 clRandom(99);
    for (int iRun = 0; iRun < 1000; ++iRun) {
        // Lengths run from 0 to 8. The cable is shared by all runs, so the status builds up over
        // many merges.
        Bytes clFrame(iRun % 9);
        for (uint8_t& uc : clFrame)
            uc = static_cast<uint8_t>(clRandom() % 4); // mostly known types
        clFake.vQueue(clFrame);
        clCable.vProcessPendingMessages();
        // Whatever arrives, the status stays within its 24 section bits.
        EXPECT_EQ(clCable.uiGetBoomStatus() & 0xFF000000u, 0u);
    }
}
