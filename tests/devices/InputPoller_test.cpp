// The select() wait of the daemons over the GPS driver and the CAN
// multiplexer socket, against boardsim and canmuxd. In forked children: the
// library's descriptors are process-wide.
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"
#include "devices/InputPoller.h"
#include "devices/KSFamilyGPS.h"
#include "devices/KeptNode.h"

#include "ChildTest.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>

using namespace TestSupport;
using KSFamily::CInputPoller;

namespace {

// Starts both daemons for every test and leaves the polling to a forked child. The members are
// destroyed in reverse order, so the daemons are gone before the board root they run in.
class InputPoller : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test polls without its
        // daemons.
        ASSERT_TRUE(m_clSim.bReady());
        ASSERT_TRUE(m_clMux.bReady());
    }
    // Stores a valid record through the control node, as a driver-side event for readers that are
    // already open. It is static so that the children's lambdas can call it without a capture.
    static void vStoreGGA()
    {
        const auto pclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
        KS_SGGA st{};
        st.ucValid = 1;
        ASSERT_TRUE(pclControl);
        ASSERT_EQ(pclControl->iIoctl(KSGPS_IOCT_SETGGA, &st), 0);
    }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
    CCanMuxd m_clMux;
};

// Does nothing, but must be installed: the default action of SIGALRM would end the process instead
// of interrupting its wait.
void vOnAlarm(int) {}

} // namespace

TEST_F(InputPoller, GpsSourceReadyThenTimedOut)
{
    vExpectInChild([] {
        CInputPoller clPoller;
        clPoller.vReset();
        clPoller.vAdd(CInputPoller::I_SOURCE_GPS);
        ASSERT_GE(KSFamily::GPS::iGetFd(), 0); // a record stored now reaches this reader
        vStoreGGA();
        EXPECT_EQ(clPoller.eWait(1, 0), CInputPoller::I_WAIT_READY);
        EXPECT_TRUE(clPoller.bHasInput(CInputPoller::I_SOURCE_GPS));
        // Only the source with input may be marked; one that was not added stays false even after
        // a successful wait.
        EXPECT_FALSE(clPoller.bHasInput(CInputPoller::I_SOURCE_CAN));
        EXPECT_FALSE(clPoller.bHasInput(CInputPoller::I_SOURCE_0));
        // The daemon reads the notice; then nothing is waiting.
        EXPECT_EQ(KSFamily::iDrainNotices(KSFamily::GPS::iGetFd()), 1);
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_EQ(clPoller.eWait(0, 100), CInputPoller::I_WAIT_TIMED_OUT);
        // A generous limit that only tells a timeout from a hang, so a slow machine does not fail
        // it.
        EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::seconds(2));
        // The mark from the earlier Ready result must not survive a wait that timed out.
        EXPECT_FALSE(clPoller.bHasInput(CInputPoller::I_SOURCE_GPS));
    });
}

TEST_F(InputPoller, CanSourceAndExcludedSources)
{
    vExpectInChild([] {
        CInputPoller clPoller;
        clPoller.vReset();
        // Waiting on nothing is no error: the call ends as a timeout.
        EXPECT_EQ(clPoller.eWait(0, 10), CInputPoller::I_WAIT_TIMED_OUT); // empty set
        // The reader has to be open before the record is stored, or it would have no notice
        // waiting and the exclusion would prove nothing.
        ASSERT_GE(KSFamily::GPS::iGetFd(), 0);
        vStoreGGA();
        clPoller.vAddAll();
        // The GPS notice is already waiting here. Had the source stayed in the set, it would be
        // marked below.
        clPoller.vRemove(CInputPoller::I_SOURCE_GPS);
        CCanTap clModule;
        ASSERT_TRUE(clModule.bSendFrame(0x18EFC0D0, {1, 2, 3}));
        EXPECT_EQ(clPoller.eWait(2, 0), CInputPoller::I_WAIT_READY);
        EXPECT_TRUE(clPoller.bHasInput(CInputPoller::I_SOURCE_CAN));
        EXPECT_FALSE(clPoller.bHasInput(CInputPoller::I_SOURCE_GPS)); // readable, but not waited on
    });
}

TEST_F(InputPoller, ASignalInterruptsTheWait)
{
    vExpectInChild([] {
        CInputPoller clPoller;
        clPoller.vReset();
        clPoller.vAdd(CInputPoller::I_SOURCE_GPS);
        // Otherwise the alarm could go off during the opening and connecting, before the wait that
        // it is meant to interrupt.
        EXPECT_EQ(clPoller.eWait(0, 0), CInputPoller::I_WAIT_TIMED_OUT); // opens and connects first
        struct sigaction stAction{};
        stAction.sa_handler = vOnAlarm; // no SA_RESTART
        sigaction(SIGALRM, &stAction, nullptr);
        // The first pair is the repeat interval, zero for a single alarm; the second sets it off
        // after 20000 microseconds, which is 20 ms.
        const itimerval stOnce{{0, 0}, {0, 20000}};
        setitimer(ITIMER_REAL, &stOnce, nullptr);
        EXPECT_EQ(clPoller.eWait(5, 0), CInputPoller::I_WAIT_INTERRUPTED);
    });
}

// Takes bare numbers, so reordering the enumeration fails here. Values on either side of the
// range, 4 and -1, get the fallback text.
TEST(InputPollerNames, WaitResults)
{
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(0), "TimedOut");
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(1), "Ready");
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(2), "Interrupted");
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(3), "Error");
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(4), "?Unk?");
    EXPECT_STREQ(KSFamily::pcGetWaitResultName(-1), "?Unk?");
}
