// The hang-up and power notifiers with real signals raised in the test's own
// process: each case runs in a forked child (the notifiers, their handlers
// and socket pairs are process-wide), which raises SIGHUP or SIGPWR at itself
// and runs its event loop until the sequences are in.
#include "core/BoardPath.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "notifiers/TempMonitor.h"
#include "notifiers/WarningPopup.h"

#include "BoardRoot.h"
#include "ChildTest.h"
#include "QtApp.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include <csignal>
#include <filesystem>
#include <vector>

using namespace TestSupport;
using PowerNotifier::CPowerNotifier;
using TempMonitor::CTempMonitor;

namespace {

using AStages = std::vector<int>;

// Builds the expected PowerDown log: iCount countdowns from 10 to 0, one behind the other. Each
// has 11 stages, so astSequences(2) is 10..0, 10..0 with 22 entries; the waits for 11 and 22
// stages below rest on this.
AStages astSequences(int iCount)
{
    AStages ai;
    for (int n = 0; n < iCount; ++n)
        for (int i = 10; i >= 0; --i)
            ai.push_back(i);
    return ai;
}

// Keeps the stages in the order they are emitted. The connection captures this and has no context
// object, so it does not end with the log: the log must stay where it is for as long as PowerDown
// can still be emitted.
struct SStageLog {
    explicit SStageLog(CPowerNotifier& rcl)
    {
        QObject::connect(&rcl, &CPowerNotifier::PowerDown, [this](int iStage) { aiStages.push_back(iStage); });
    }
    AStages aiStages;
};

std::string strConsole() { return strReadFile(BoardPath::strHostPath("/dev/console")); }

// The console stream's file needs its folder under the root.
class SignalNotifiersTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_clRoot.strPath("/dev")); }

    // A member, so that it exists before SetUp asks it for a path and lasts until the forked child
    // is done.
    CBoardRoot m_clRoot;
};

} // namespace

TEST_F(SignalNotifiersTest, OneHupPerSighup)
{
    vExpectInChild([] {
        rclCoreApp();
        // Has to come before the first raise: without a handler in place, SIGHUP would end the
        // child.
        HupNotifier::CHupNotifier& rcl = HupNotifier::clHupNotifier();
        int iHups = 0;
        QObject::connect(&rcl, &HupNotifier::CHupNotifier::HUP, [&iHups] { ++iHups; });
        ASSERT_EQ(::raise(SIGHUP), 0);
        // Waits for at least one, not exactly one, so that a surplus signal fails the count below
        // instead of running into the timeout.
        ASSERT_TRUE(bRunEventsUntil([&] { return iHups >= 1; }));
        bRunEventsUntil([] { return false; }, 200); // room for a wrong second one
        EXPECT_EQ(iHups, 1);
        // Raised twice with no event loop in between, so both are waiting when the loop runs next.
        // They must not be merged into one: 1 + 2 gives the 3 expected.
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_TRUE(bRunEventsUntil([&] { return iHups >= 3; }));
        bRunEventsUntil([] { return false; }, 200);
        EXPECT_EQ(iHups, 3);
    });
}

TEST_F(SignalNotifiersTest, TwoSigpwrGiveTwoFullSequencesOneAfterTheOther)
{
    vExpectInChild([] {
        rclCoreApp();
        CPowerNotifier& rcl = PowerNotifier::clPowerNotifier();
        SStageLog clLog(rcl);
        ASSERT_EQ(::raise(SIGPWR), 0);
        ASSERT_EQ(::raise(SIGPWR), 0);
        ASSERT_TRUE(bRunEventsUntil([&] { return clLog.aiStages.size() >= 22; }));
        bRunEventsUntil([] { return false; }, 200);
        // The whole list is compared, as the size alone would also accept interleaved sequences
        // such as 10, 10, 9, 9.
        EXPECT_EQ(clLog.aiStages, astSequences(2));
    });
}

TEST_F(SignalNotifiersTest, ANestedEventLoopInAStageDoesNotReEnter)
{
    vExpectInChild([] {
        rclCoreApp();
        CPowerNotifier& rcl = PowerNotifier::clPowerNotifier();
        SStageLog clLog(rcl);
        bool bRaised = false;
        // Connected after the log, so stage 7 is logged before this receiver starts to wait. A
        // notifier that re-entered here would log 10 after 7 instead of 6.
        QObject::connect(&rcl, &CPowerNotifier::PowerDown, [&bRaised](int iStage) {
            // Without bRaised, stage 7 of the second sequence would raise yet another SIGPWR, and
            // so on without end.
            if (iStage != 7 || bRaised)
                return;
            // A receiver that waits in its own loop while the next SIGPWR comes.
            bRaised = true;
            ::raise(SIGPWR);
            QElapsedTimer clTimer;
            clTimer.start();
            while (clTimer.elapsed() < 200)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        ASSERT_EQ(::raise(SIGPWR), 0);
        ASSERT_TRUE(bRunEventsUntil([&] { return clLog.aiStages.size() >= 22; }));
        bRunEventsUntil([] { return false; }, 200);
        EXPECT_EQ(clLog.aiStages, astSequences(2));
    });
}

TEST_F(SignalNotifiersTest, OnlyTheCriticalLevelPowersDownOnceAfter3s)
{
    vExpectInChild([] {
        rclCoreApp();
        CPowerNotifier& rcl = PowerNotifier::clPowerNotifier();
        SStageLog clLog(rcl);
        const WarningPopup::CRecordingWarningPopup& rclPopups = WarningPopup::clDefaultWarningPopup();

        // Includes a return to the raised level from normal, so neither a first nor a repeated
        // rise may start anything.
        for (CTempMonitor::EAlertLevel e :
             {CTempMonitor::I_LEVEL_RAISED, CTempMonitor::I_LEVEL_NORMAL, CTempMonitor::I_LEVEL_RAISED})
            rcl.vHandleTempAlertLevelChanged(e);
        EXPECT_TRUE(rclPopups.clRequests().empty());
        EXPECT_FALSE(rcl.clOverheatTimer().isActive());
        EXPECT_EQ(strConsole().find("Overheat"), std::string::npos);

        // Started before the critical report, so the measured time includes the whole 3000 ms
        // delay; the check for 2990 leaves 10 ms for a timer that fires slightly early.
        QElapsedTimer clSince;
        clSince.start();
        rcl.vHandleTempAlertLevelChanged(CTempMonitor::I_LEVEL_CRITICAL);
        // At once: the console line and the warning; the power-down is pending.
        EXPECT_NE(strConsole().find("$PVLT:OverheatProtectionPowerdown\n"), std::string::npos) << strConsole();
        ASSERT_EQ(rclPopups.clRequests().size(), 1u);
        const WarningPopup::SWarningRequest& rst = rclPopups.clRequests().front();
        EXPECT_EQ(rst.clTitle, "Overheat Protection");
        EXPECT_EQ(rst.clText, "Unit has reached exceeded critical temperature.  Powering off now!");
        EXPECT_EQ(rst.fShowSeconds, 9.0f);
        EXPECT_EQ(rst.fSecondShowSeconds, 3.0f);
        EXPECT_EQ(rst.fQueueSeconds, 0.0f);
        EXPECT_EQ(rst.iPriority, 2);
        EXPECT_NE(strConsole().find("$PVLT,WARN,2,9.0,3.0,0.0,Overheat Protection: Unit has reached exceeded "
                                    "critical temperature.  Powering off now!\n"),
                  std::string::npos);
        // No event loop has run since the report, so a stage logged here would have been emitted
        // from within the call itself.
        EXPECT_TRUE(clLog.aiStages.empty());
        EXPECT_TRUE(rcl.clOverheatTimer().isActive());
        EXPECT_TRUE(rcl.clOverheatTimer().isSingleShot());
        EXPECT_EQ(rcl.clOverheatTimer().interval(), 3000);

        // A flapping sensor: more critical reports while it is pending change nothing.
        rcl.vHandleTempAlertLevelChanged(CTempMonitor::I_LEVEL_RAISED);
        rcl.vHandleTempAlertLevelChanged(CTempMonitor::I_LEVEL_CRITICAL);
        EXPECT_EQ(rclPopups.clRequests().size(), 1u);

        // The limit of 6 s has to cover the 3 s delay and the countdown after it.
        ASSERT_TRUE(bRunEventsUntil([&] { return clLog.aiStages.size() >= 11; }, 6000));
        EXPECT_GE(clSince.elapsed(), 2990);
        bRunEventsUntil([] { return false; }, 300);
        EXPECT_EQ(clLog.aiStages, astSequences(1));
    });
}

TEST_F(SignalNotifiersTest, TheMonitorsCriticalLevelReachesThePowerNotifier)
{
    vExpectInChild([] {
        rclCoreApp();
        CPowerNotifier& rcl = PowerNotifier::clPowerNotifier();
        // The monitor came with the power notifier; its signal is connected.
        emit TempMonitor::clTempMonitor().TempAlertLevelChanged(CTempMonitor::I_LEVEL_CRITICAL);
        // Checked straight after the emit without running the loop: the slot must have been called
        // directly, and the pending timer gets no chance to fire.
        EXPECT_TRUE(rcl.clOverheatTimer().isActive());
        EXPECT_EQ(WarningPopup::clDefaultWarningPopup().clRequests().size(), 1u);
    });
}
