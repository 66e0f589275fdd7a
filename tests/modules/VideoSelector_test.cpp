/*
 * Runs a CVideoSelector against a fake transport: tests queue raw frames for it to read and check
 * the packets it writes. Byte 0 of a frame is its message or command number, and its fields
 * follow. Setters and selections build six-byte packets, one in flight at a time; the next leaves
 * once the current one is acknowledged or its resends run out. A stub replaces the ack timer, so
 * tests trigger expiries by hand. Tests of selections clear m_clSent after the opening
 * InputStatus, whose own ack would otherwise be counted.
 */
#include "modules/VideoSelector.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeTransport.h"

using namespace VideoSelectorProtocol;
using Bytes = std::vector<uint8_t>;
using CFake = TestSupport::CFakeTransport<CTransport, SMessage>;

namespace {

// The ack timer is driven by hand: the test calls vHandleAckTimeout for each
// expiry it wants.
class CSelector : public CVideoSelector {
public:
    using CVideoSelector::CVideoSelector;
    void vStartAckTimer(int iMs) override
    {
        m_bRunning = true;
        m_iPeriodMs = iMs;
        ++m_iStarts;
    }
    void vStopAckTimer() override { m_bRunning = false; }
    void vExpire()
    {
        // An expiry reaches the selector only while the timer runs. A test that wants a late one
        // after the stop must call vHandleAckTimeout itself.
        if (m_bRunning)
            vHandleAckTimeout();
    }

    bool m_bRunning = false;
    int m_iPeriodMs = 0;
    int m_iStarts = 0;
};

// A selector with eight inputs, cameras on 1-3 and input 2 shown.
void vEightInputs(CFake& clFake, CSelector& clSelector)
{
    // 0x07 is the mask of cameras on inputs 1 to 3, 0x02 the mask with input 2 shown, 0x08 the
    // input count.
    clFake.vQueue({0x03, 0x07, 0x02, 0x08});
    clSelector.vProcessPendingMessages();
    // Drops the ack that processing the status has just sent, so that callers can index their own
    // packets from 0.
    clFake.m_clSent.clear();
}

} // namespace

TEST(VideoSelector, Names)
{
    EXPECT_STREQ(pcGetMessageName(1), "SoftwareVer");
    EXPECT_STREQ(pcGetMessageName(3), "InputStatus");
    EXPECT_STREQ(pcGetMessageName(253), "ProtoVer");
    EXPECT_STREQ(pcGetMessageName(254), "AckMsg");
    EXPECT_STREQ(pcGetMessageName(2), "Msg=Unk");
    EXPECT_STREQ(pcGetCommandName(1), "GetSoftwareVer");
    EXPECT_STREQ(pcGetCommandName(4), "SelectMultiInputs");
    EXPECT_STREQ(pcGetCommandName(253), "GetProtoVer");
    EXPECT_STREQ(pcGetCommandName(254), "AckCmd");
    EXPECT_STREQ(pcGetCommandName(3), "Cmd=Unk");
    const uint8_t aucStatus[] = {3};
    const uint8_t aucAck[] = {254};
    EXPECT_EQ(eGetMessageType(aucStatus, 1), InputStatus);
    // The length decides before the byte does: the buffer holds a valid number, but none of it
    // counts.
    EXPECT_EQ(eGetMessageType(aucStatus, 0), UnknownMsg);
    EXPECT_EQ(eGetMessageType(aucAck, 1), UnknownMsg);
}

TEST(VideoSelector, InputStatusIsDecodedAndAcknowledged)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    EXPECT_EQ(clSelector.iGetMaxInputs(), 1);
    clFake.vQueue({0x03, 0x07, 0x02, 0x04});
    EXPECT_EQ(clSelector.uiGetCamerasDetected(), 0x07);
    EXPECT_EQ(clSelector.uiGetActiveInputs(), 0x02);
    EXPECT_EQ(clSelector.iGetMaxInputs(), 4);
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    // The ack is 0xFE, the acknowledged type and a 0. Only these three bytes are sent; the rest of
    // the eight-byte buffer holds the filler 0x30.
    EXPECT_EQ(clFake.m_clSent[0].clBytes, Bytes({0xFE, 0x03, 0x00, 0x30, 0x30, 0x30, 0x30, 0x30}));
    EXPECT_EQ(clFake.m_clSent[0].iLength, 3);
    // An InputStatus alone leaves the send timeout at 50 ms. In the next test it is -1 once a
    // software version has been received.
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, 50);
}

TEST(VideoSelector, VersionsAreNotAcknowledged)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    std::string clVersion, clRevision;
    clFake.m_fnOnWrite = [&](const SMessage& clMsg) {
        if (clMsg.aucData[0] == GetSoftwareVer)
            clFake.vQueue({0x01, 0x00, 0x6E, 0x62});
    };
    EXPECT_TRUE(clSelector.bGetSoftwareVersion(clVersion, clRevision, false, true));
    // The two bytes after the type are a big-endian number of hundredths: 0x006E is 110, giving
    // 1.10. The last byte is the revision letter, 0x62 being b.
    EXPECT_EQ(clVersion, "1.10");
    EXPECT_EQ(clRevision, "b");
    ASSERT_EQ(clFake.m_clSent.size(), 1u); // the query only, no ack
    EXPECT_EQ(clFake.clSentBytes(0), Bytes({0x01}));
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, 50);

    // Present: no new query, and sends wait without limit.
    EXPECT_TRUE(clSelector.bGetSoftwareVersion(clVersion, clRevision, false, false));
    EXPECT_EQ(clFake.m_clSent.size(), 1u);

    clFake.m_fnOnWrite = nullptr;
    EXPECT_FALSE(clSelector.bGetProtocolVersion(clVersion));
    EXPECT_EQ(clFake.clSentBytes(1), Bytes({0xFD}));
    EXPECT_EQ(clFake.m_clSent[1].iTimeoutMs, -1);
    // 0x0064 is 100, so both decimals are kept in 1.00. The call sends its query even though the
    // answer is already queued.
    clFake.vQueue({0xFD, 0x00, 0x64});
    EXPECT_TRUE(clSelector.bGetProtocolVersion(clVersion));
    EXPECT_EQ(clVersion, "1.00");
    EXPECT_EQ(clFake.m_clSent.size(), 3u); // two queries, no ack

    // A reprobe that gets no answer forgets the selector.
    EXPECT_FALSE(clSelector.bGetSoftwareVersion(clVersion, clRevision, true, true));
    EXPECT_EQ(clVersion, "");
}

TEST(VideoSelector, SelectionsAreBuiltFromTheWholeState)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    vEightInputs(clFake, clSelector);

    // All five requests are made before the first ack, so four of them wait. Each packet keeps the
    // state at the time of its request: the second has the mirror and the flip but not yet the
    // mode bits.
    clSelector.vSetMirror(1, true);
    clSelector.vSetFlip(3, true);
    clSelector.vSetModeBits(0x01);
    clSelector.vSetOutputFlag(true);
    clSelector.vSelectInputs({5, 2});
    // One packet awaits its ack at a time: acknowledge each in turn.
    std::vector<Bytes> clSent;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(clFake.m_clSent.size(), static_cast<size_t>(i + 1));
        clSent.push_back(clFake.clSentBytes(i));
        EXPECT_EQ(clFake.m_clSent[i].iLength, 6);
        clFake.vQueue({0xFE, 0x04, 0x00});
        clSelector.vProcessPendingMessages();
    }
    // Bytes 1 and 2 are the selection, 3 the mirror mask, 4 the flip mask, 5 the mode bits with
    // the output flag as 0x02. The selection is still 0 although the status reported input 2 as
    // shown: only vSelectInputs fills it.
    EXPECT_EQ(clSent[0], Bytes({0x04, 0x00, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(clSent[1], Bytes({0x04, 0x00, 0x00, 0x01, 0x04, 0x00}));
    EXPECT_EQ(clSent[2], Bytes({0x04, 0x00, 0x00, 0x01, 0x04, 0x01}));
    EXPECT_EQ(clSent[3], Bytes({0x04, 0x00, 0x00, 0x01, 0x04, 0x03}));
    // The lower input goes into the first mask whatever the list order: {5, 2} gives 0x02 for
    // input 2, then 0x10 for input 5.
    EXPECT_EQ(clSent[4], Bytes({0x04, 0x02, 0x10, 0x01, 0x04, 0x03})); // split screen 2 | 5
    EXPECT_FALSE(clSelector.m_bRunning);

    struct SCase {
        const char* pcName;
        CCameraList clCameras;
        uint8_t ucA, ucB;
    };
    // One or three cameras share the first mask and leave the second 0: {1, 3, 8} is 0x01 + 0x04 +
    // 0x80 = 0x85.
    const SCase astCases[] = {
        {"one camera", {4}, 0x08, 0x00},
        {"three cameras", {1, 3, 8}, 0x85, 0x00},
        {"out-of-range numbers have no bit", {2, 9, 40}, 0x02, 0x00},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        const size_t uiBefore = clFake.m_clSent.size();
        clSelector.vSelectInputs(st.clCameras);
        ASSERT_EQ(clFake.m_clSent.size(), uiBefore + 1);
        const Bytes clBytes = clFake.clSentBytes(uiBefore);
        EXPECT_EQ(clBytes[1], st.ucA);
        EXPECT_EQ(clBytes[2], st.ucB);
        // Without this ack the packet of the next case would wait and its count check would fail.
        clFake.vQueue({0xFE, 0x04, 0x00});
        clSelector.vProcessPendingMessages();
    }
}

TEST(VideoSelector, RequestsOutsideTheInputsAreIgnored)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    clFake.vQueue({0x03, 0x03, 0x01, 0x02}); // two inputs
    clSelector.vProcessPendingMessages();
    clFake.m_clSent.clear();

    // Three entries on two inputs send nothing, whereas {2, 9, 40} on eight inputs was sent, so it
    // is the length of the list that rules this one out.
    clSelector.vSelectInputs({1, 2, 3});
    clSelector.vSelectInputs({});
    clSelector.vSetFlip(3, true);
    clSelector.vSetFlip(0, true);
    clSelector.vSetMirror(-1, true);
    clSelector.vSetFlips({1, 2, 3});
    EXPECT_TRUE(clFake.m_clSent.empty());

    // A selector reporting more inputs than a mask byte holds: inputs past
    // eight have no bit.
    clFake.vQueue({0x03, 0xFF, 0x00, 0xFF});
    clSelector.vProcessPendingMessages();
    clFake.m_clSent.clear();
    clSelector.vSetFlip(9, true);
    clSelector.vSetMirror(200, true);
    EXPECT_TRUE(clFake.m_clSent.empty());
    clSelector.vSetFlip(8, true);
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    // Input 8 is bit 7. No 0x04 is left from the refused flips of input 3, so an ignored request
    // does not alter the stored state either.
    EXPECT_EQ(clFake.clSentBytes(0)[4], 0x80);
}

TEST(VideoSelector, TwoSelectionsInARowWaitForTheirAcks)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    vEightInputs(clFake, clSelector);

    clSelector.vSelectInputs({1});
    clSelector.vSelectInputs({2});
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_EQ(clFake.clSentBytes(0)[1], 0x01);
    EXPECT_TRUE(clSelector.m_bRunning);
    EXPECT_EQ(clSelector.m_iPeriodMs, 100);

    // An ack for another type changes nothing.
    clFake.vQueue({0xFE, 0x01, 0x00});
    clSelector.vProcessPendingMessages();
    EXPECT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_TRUE(clSelector.m_bRunning);

    // The type byte alone matches an ack to its packet: the value 0x07 ends the wait just as 0
    // does.
    clFake.vQueue({0xFE, 0x04, 0x07});
    clSelector.vProcessPendingMessages();
    ASSERT_EQ(clFake.m_clSent.size(), 2u);
    EXPECT_EQ(clFake.clSentBytes(1)[1], 0x02);
    EXPECT_TRUE(clSelector.m_bRunning);

    clFake.vQueue({0xFE, 0x04, 0x00});
    clSelector.vProcessPendingMessages();
    EXPECT_EQ(clFake.m_clSent.size(), 2u);
    EXPECT_FALSE(clSelector.m_bRunning);

    // Idle again: the next request leaves at once.
    clSelector.vSelectInputs({3});
    ASSERT_EQ(clFake.m_clSent.size(), 3u);
    EXPECT_EQ(clFake.clSentBytes(2)[1], 0x04);
}

TEST(VideoSelector, UnacknowledgedPacketIsSentTenTimesThenAbandoned)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    vEightInputs(clFake, clSelector);

    clSelector.vSelectInputs({1});
    clSelector.vSelectInputs({2});
    // The first send plus nine resends make ten, so packets 0 to 9 all select input 1.
    for (int iExpiry = 1; iExpiry <= 9; ++iExpiry) {
        clSelector.vExpire();
        ASSERT_EQ(clFake.m_clSent.size(), static_cast<size_t>(iExpiry + 1));
        EXPECT_EQ(clFake.clSentBytes(iExpiry)[1], 0x01);
    }
    EXPECT_EQ(clSelector.m_iStarts, 1); // the timer keeps running
    // The tenth expiry abandons the first request and sends the waiting one.
    clSelector.vExpire();
    ASSERT_EQ(clFake.m_clSent.size(), 11u);
    EXPECT_EQ(clFake.clSentBytes(10)[1], 0x02);
    EXPECT_EQ(clSelector.m_iStarts, 2);
    // The second request gets its own ten sends: nine resends raise the total from 11 to 20, and
    // the tenth expiry finds nothing waiting and stops the timer.
    for (int iExpiry = 1; iExpiry <= 10; ++iExpiry)
        clSelector.vExpire();
    EXPECT_EQ(clFake.m_clSent.size(), 20u);
    EXPECT_FALSE(clSelector.m_bRunning);
}

TEST(VideoSelector, StaleTimeoutAfterTheAckDoesNotResend)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    vEightInputs(clFake, clSelector);

    clSelector.vSelectInputs({1});
    clFake.vQueue({0xFE, 0x04, 0x00});
    clSelector.vProcessPendingMessages();
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    // An expiry that was already on its way when the ack stopped the timer.
    clSelector.vHandleAckTimeout();
    // Both calls bypass vExpire, which would drop them with the timer stopped. The handler itself
    // has to notice that no packet awaits an ack.
    clSelector.vHandleAckTimeout();
    EXPECT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_FALSE(clSelector.m_bRunning);
}

TEST(VideoSelector, OtherMessagesAreAcknowledgedShortOnesDropped)
{
    CFake clFake;
    CSelector clSelector(&clFake);
    clFake.vQueue({0x07, 0x01});
    clFake.vQueue({0x03, 0x07, 0x02}); // InputStatus without its input count
    clFake.vQueue({0x01, 0x00});       // SoftwareVer without its bytes
    clFake.vQueue({0xFE, 0x04});       // ack without its value
    clFake.vQueue({});
    clSelector.vProcessPendingMessages();
    // One ack for five frames: a truncated frame is neither acknowledged nor partly applied, so
    // the camera mask and input count keep their initial values.
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_EQ(clFake.clSentBytes(0), Bytes({0xFE, 0x07, 0x00}));
    EXPECT_EQ(clSelector.uiGetCamerasDetected(), 0);
    EXPECT_EQ(clSelector.iGetMaxInputs(), 1);
    std::string clVersion, clRevision;
    clFake.m_clSent.clear();
    EXPECT_FALSE(clSelector.bGetSoftwareVersion(clVersion, clRevision, false, false));
}

TEST(VideoSelector, StepsToTheNextAndPreviousCamera)
{
    struct SCase {
        const char* pcName;
        uint8_t ucDetected, ucActive;
        bool bForward;
        int iExpected; // selected input, 0 for none
    };
    // 0x16 has the bits of inputs 2, 3 and 5, and steps land only on these. From 5 (0x10) next
    // wraps to 2; from the split screen of 2 and 3 (0x06) next starts at 3 and reaches 5.
    const SCase astCases[] = {
        {"none shown: next takes the highest", 0x16, 0x00, true, 5},
        {"none shown: previous takes the lowest", 0x16, 0x00, false, 2},
        {"next skips inputs without a camera", 0x16, 0x02, true, 3},
        {"next wraps past the last input", 0x16, 0x10, true, 2},
        {"previous wraps past the first input", 0x16, 0x02, false, 5},
        {"split screen steps from its outer input", 0x16, 0x06, true, 5},
        {"no camera", 0x00, 0x01, true, 0},
        {"every camera shown", 0x06, 0x06, true, 0},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CFake clFake;
        CSelector clSelector(&clFake);
        clFake.vQueue({0x03, st.ucDetected, st.ucActive, 0x05});
        clSelector.vProcessPendingMessages();
        clFake.m_clSent.clear();
        if (st.bForward)
            clSelector.vActivateNextInput();
        else
            clSelector.vActivatePrevInput();
        if (st.iExpected == 0) {
            EXPECT_TRUE(clFake.m_clSent.empty());
            continue;
        }
        ASSERT_EQ(clFake.m_clSent.size(), 1u);
        // Input n is bit n - 1, so 5 is 0x10. The second mask stays 0 because a step selects a
        // single input, even from a split screen.
        EXPECT_EQ(clFake.clSentBytes(0)[1], 1u << (st.iExpected - 1));
        EXPECT_EQ(clFake.clSentBytes(0)[2], 0x00);
    }
}

TEST(VideoSelector, RandomFramesNeverCrash)
{
    // The fixed seed produces the same frames in each run, so a failure can be repeated.
    std::mt19937 clRandom(7);
    CFake clFake;
    CSelector clSelector(&clFake);
    for (int iRun = 0; iRun < 3000; ++iRun) {
        Bytes clFrame(iRun % 9);
        for (uint8_t& uc : clFrame)
            uc = static_cast<uint8_t>(clRandom());
        // About half of the frames get one of these numbers, since a purely random first byte
        // would seldom hit them. The empty check must come first, as an empty frame has no byte to
        // overwrite.
        if (!clFrame.empty() && clRandom() % 2)
            clFrame[0] = static_cast<uint8_t>(std::vector<int>{1, 3, 253, 254, 4}[clRandom() % 5]);
        clFake.vQueue(clFrame);
        clSelector.vProcessPendingMessages();
        // The intervals 7 and 11 share no factor with the nine frame lengths, so steps and
        // expiries follow frames of every length from 0 to 8.
        if (iRun % 7 == 0)
            clSelector.vActivateNextInput();
        if (iRun % 11 == 0)
            clSelector.vExpire();
    }
    SUCCEED();
}
