#include "modules/ModuleTransport.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The steering module's CAN transport with the bus replaced by a record of
// what was handed to it.
class CRecordingTransport : public CSkardenCanTransport {
public:
    struct SSent {
        uint32_t uiId;
        std::vector<uint8_t> aucData;
        int iLength;
        int iTimeoutMs;
    };
    bool bSendCanMsg(uint32_t uiId, const uint8_t* pucData8, int iLength, int iTimeoutMs) override
    {
        m_astSent.push_back({uiId, std::vector<uint8_t>(pucData8, pucData8 + 8), iLength, iTimeoutMs});
        return true;
    }
    std::vector<SSent> m_astSent;
};

std::vector<uint8_t> aucData(const ModuleTransport::SMessageBase& rst)
{
    return std::vector<uint8_t>(rst.aucData, rst.aucData + 8);
}

} // namespace

TEST(ModuleTransport, MessagesFillSpareBytesWithZeroCharacters)
{
    const SkardenProtocol::SMessage clDefault;
    EXPECT_EQ(aucData(clDefault), std::vector<uint8_t>(8, 0x30));
    EXPECT_EQ(clDefault.iLength, 8);
    const SwitchleadProtocol::SMessage clCode(0x21);
    EXPECT_EQ(aucData(clCode), (std::vector<uint8_t>{0x21, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}));
}

TEST(ModuleTransport, SteeringMessageLeavesOnItsIdentifier)
{
    CRecordingTransport cl;
    SkardenProtocol::SMessage clMsg(0x14);
    clMsg.aucData[1] = 0x01;
    clMsg.iLength = 2;
    ASSERT_TRUE(cl.bWriteMsg(clMsg, 50));
    clMsg.iLength = 12;
    ASSERT_TRUE(cl.bWriteMsg(clMsg, -1));
    clMsg.iLength = -1;
    ASSERT_TRUE(cl.bWriteMsg(clMsg, 0));

    ASSERT_EQ(cl.m_astSent.size(), 3u);
    EXPECT_EQ(cl.m_astSent[0].uiId, 0x18EFD0C0u);
    EXPECT_EQ(cl.m_astSent[0].aucData, (std::vector<uint8_t>{0x14, 0x01, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}));
    EXPECT_EQ(cl.m_astSent[0].iLength, 2);
    EXPECT_EQ(cl.m_astSent[0].iTimeoutMs, 50);
    EXPECT_EQ(cl.m_astSent[1].iLength, 8);
    EXPECT_EQ(cl.m_astSent[2].iLength, 0);
}

TEST(ModuleTransport, PeekHoldsOneMessageUntilItIsTaken)
{
    CRecordingTransport cl;
    EXPECT_FALSE(cl.bPeekMsg(0));

    const uint8_t aucFirst[3] = {0x20, 0x01, 0x02};
    const uint8_t aucSecond[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    cl.vQueueReceived(aucFirst, 3);
    cl.vQueueReceived(aucSecond, 8);
    EXPECT_TRUE(cl.bPeekMsg(0));
    EXPECT_TRUE(cl.bPeekMsg(0)); // still the first one

    SkardenProtocol::SMessage clOut;
    clOut.iLength = 3;
    ASSERT_TRUE(cl.bGetMsg(clOut, 0));
    EXPECT_EQ(aucData(clOut), (std::vector<uint8_t>{0x20, 0x01, 0x02, 0x30, 0x30, 0x30, 0x30, 0x30}));
    EXPECT_EQ(clOut.iLength, 3); // the frame's length travels with its payload
    ASSERT_TRUE(cl.bGetMsg(clOut, 0));
    EXPECT_EQ(aucData(clOut), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    SkardenProtocol::SMessage clUntouched(0x77);
    EXPECT_FALSE(cl.bGetMsg(clUntouched, 0));
    EXPECT_EQ(clUntouched.aucData[0], 0x77);
}

TEST(ModuleTransport, QueuedLengthIsClamped)
{
    CRecordingTransport cl;
    const uint8_t auc[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    cl.vQueueReceived(auc, 12);
    cl.vQueueReceived(nullptr, -4);
    SkardenProtocol::SMessage clOut;
    ASSERT_TRUE(cl.bGetMsg(clOut, 0));
    EXPECT_EQ(aucData(clOut), std::vector<uint8_t>(8, 9));
    ASSERT_TRUE(cl.bGetMsg(clOut, 0));
    EXPECT_EQ(aucData(clOut), std::vector<uint8_t>(8, 0x30));
}

TEST(ModuleTransport, ReadWithoutAWayToReceiveDoesNotSpin)
{
    // Nothing can fill this transport's queue, so a positive timeout ends at once.
    CRecordingTransport cl;
    const auto tStart = std::chrono::steady_clock::now();
    SkardenProtocol::SMessage clOut;
    EXPECT_FALSE(cl.bReadMsg(clOut, 2000));
    EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::milliseconds(500));
}

namespace {

// A bus on the fake clock: each wait for frames passes 100 ms (or the time
// left, when less) and the module's reply arrives at a set time.
class CTimedTransport : public CRecordingTransport {
public:
    int64_t m_llReplyAtMs = -1; // monotonic ms; -1: never
    int m_iWaits = 0;

protected:
    bool bWaitCanMsg(int iTimeoutMs) override
    {
        ++m_iWaits;
        TimeStuff::vDelayMilliseconds(iTimeoutMs < 100 ? iTimeoutMs : 100);
        if (m_llReplyAtMs >= 0 && TimeStuff::llMonotonicMilliseconds() >= m_llReplyAtMs) {
            const uint8_t aucReply[2] = {0x02, 0x31};
            vQueueReceived(aucReply, 2);
            m_llReplyAtMs = -1;
        }
        return true;
    }
};

} // namespace

// The read's time-out runs on the time library's clock, which the test moves:
// a reply 350 ms on is taken, none within 500 ms ends the read at 500 ms.
TEST(ModuleTransport, ReadWaitsOnTheOneClock)
{
    TestSupport::CFakeClock clClock;
    CTimedTransport cl;
    const int64_t llStart = TimeStuff::llMonotonicMilliseconds();
    cl.m_llReplyAtMs = llStart + 350;
    SkardenProtocol::SMessage clOut;
    ASSERT_TRUE(cl.bReadMsg(clOut, 2000));
    EXPECT_EQ(clOut.aucData[0], 0x02);
    EXPECT_EQ(TimeStuff::llMonotonicMilliseconds() - llStart, 400); // the fourth wait brought it
    EXPECT_EQ(cl.m_iWaits, 4);

    const int64_t llSecond = TimeStuff::llMonotonicMilliseconds();
    EXPECT_FALSE(cl.bReadMsg(clOut, 500));
    EXPECT_EQ(TimeStuff::llMonotonicMilliseconds() - llSecond, 500);
    EXPECT_EQ(cl.m_iWaits, 9);
    EXPECT_FALSE(cl.bReadMsg(clOut, 0)); // no time-out: no wait
    EXPECT_EQ(cl.m_iWaits, 9);
}
