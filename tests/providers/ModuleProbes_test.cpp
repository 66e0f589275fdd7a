// What each module provider finds out about its module on modulesim, and how
// it announces it: found, late, absent, wrong kind; the video selector's two
// windows and its command resends.
#include "providers/AutoSteerProvider.h"
#include "providers/CameraSelector.h"
#include "providers/SwmProvider.h"

#include "providers/ModuleProbe.h"

#include "FakeClock.h"
#include "ModuleRig.h"

#include <QElapsedTimer>

using namespace TestSupport;

namespace {

// One announcement as a test saw it. bDone tells a probe that reported "absent" from a signal that
// never came, since bFound is false in both cases; iValue starts at -1, which none of the tests
// expects.
struct SFound {
    bool bDone = false;
    bool bFound = false;
    int iValue = -1;
    qint64 llAtMs = -1;
    int iCount = 0;
};

// Fills rst from each HaveDeviceRxd of the steering provider from now on;
// false when none came within 3 s.
bool bSteeringAnnounced(AutoSteerProvider::CAutoSteerProvider& rcl, SFound& rst)
{
    // The connection outlives this call and writes through the reference, so rst must live as long
    // as the provider may still signal. A repeated announcement overwrites the fields but raises
    // iCount, because the new value is built from the old count before it is assigned. llAtMs is
    // not measured here and becomes 0.
    QObject::connect(&rcl, &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd, [&rst](bool b, EDeviceId e) {
        rst = {true, b, static_cast<int>(e), 0, rst.iCount + 1};
    });
    return bRunEventsUntil([&rst] { return rst.bDone; }, 3000);
}

} // namespace

// The console sets the wall clock from GPS time while the modules are probed:
// a step forward or back of it neither ends a probe early nor stretches it.
TEST(ModuleProbes, AProbeAcrossAWallClockStepWaitsItsSecond)
{
    rclCoreApp();
    struct SCase {
        const char* pcName;
        int iStepAtTry;  // the wall clock steps before this try
        long lStepSeconds;
        int iAnswerAtTry; // 0: the module never answers
    };
    // Tries are 10 ms apart and the first comes at once, so try 3 falls at 20 ms, early in the
    // second, and try 91 at 90 x 10 = 900 ms.
    const SCase astCases[] = {
        {"an hour forward, no answer", 3, 3600, 0},
        {"an hour back, no answer", 3, -3600, 0},
        {"an hour forward, an answer at 0.9 s", 3, 3600, 91},
    };
    for (const SCase& rst : astCases) {
        SCOPED_TRACE(rst.pcName);
        CFakeClock clClock; // the retries' waits move it
        // The wait is measured on the monotonic clock. On the wall clock the hour's step would add
        // or take away 3,600,000 ms and hide the real length of the probe.
        const int64_t llStartUs = TimeStuff::llMonotonicMicroseconds();
        int iTries = 0;
        const bool bFound = ModuleProbe::bPollFor(ModuleProbe::D_PROBE_SECONDS, [&] {
            // The step is made inside a try, so it lands while the probe is already under way.
            // Counting comes first, so the first try is number 1 and an iAnswerAtTry of 0 never
            // matches below.
            if (++iTries == rst.iStepAtTry)
                TimeStuff::stFakeTime.tv_sec += rst.lStepSeconds;
            return iTries == rst.iAnswerAtTry;
        });
        const int64_t llWaitedMs = (TimeStuff::llMonotonicMicroseconds() - llStartUs) / 1000;
        if (rst.iAnswerAtTry == 0) {
            EXPECT_FALSE(bFound);
            // The tries fall at 0, 10 and so on up to 990 ms; the wait after the last one
            // completes the 1000 ms, and no further try is made then.
            EXPECT_EQ(iTries, 100); // one try every 10 ms for the whole second
            EXPECT_EQ(llWaitedMs, 1000);
        } else {
            EXPECT_TRUE(bFound);
            EXPECT_EQ(iTries, rst.iAnswerAtTry);
            EXPECT_EQ(llWaitedMs, 900);
        }
    }
}

TEST(ModuleProbes, ASteeringModuleAnsweringAfter300msIsFoundAndAskedForItsConfiguration)
{
    CModuleRig clRig({"-s", "steering", "-d", "steer=300"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        AutoSteerProvider::CAutoSteerProvider& rcl = AutoSteerProvider::clAutoSteer();
        SFound st;
        ASSERT_TRUE(bSteeringAnnounced(rcl, st));
        EXPECT_TRUE(st.bFound);
        // The device id as a number: these tests see 1 for steering, 2 for tilt and 0 when nothing
        // answered.
        EXPECT_EQ(st.iValue, 1);
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetShortName(), "SCM");
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetVersion(), "1.05");
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetRevision(), "a");
        // The condition is never true, so the loop runs its full 500 ms. That also gives a second
        // announcement time to arrive before iCount is checked.
        bRunEventsUntil([] { return false; }, 500); // the configuration replies come in
        EXPECT_EQ(st.iCount, 1);
        EXPECT_EQ(rcl.m_clSkarden.iGetSensitivity(), 9); // a reply to GetConfiguration was decoded
    });
    // Both lines are searched for as one string, so they must stand directly after one another in
    // the console; any output between them fails the test.
    EXPECT_NE(clRig.strConsole().find("$PVLT,DBG,Probe for steering control module\n"
                                      "$PVLT,DBG,Found Skarden steering control module, v1.05a\n"),
              std::string::npos)
        << clRig.strConsole();
    // Exactly one such line: the configuration is asked for once, not again with each reply.
    EXPECT_EQ(CModuleRig::astrLines(CModuleSim::strRecordPath(), "steer 30 ").size(), 1u);
}

// The same provider serves both kinds of module, so the kind shows only in the announced id and in
// the device record, which must agree.
TEST(ModuleProbes, ATiltModuleIsReportedWithItsOwnRecord)
{
    CModuleRig clRig({"-s", "tilt"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        AutoSteerProvider::CAutoSteerProvider& rcl = AutoSteerProvider::clAutoSteer();
        SFound st;
        ASSERT_TRUE(bSteeringAnnounced(rcl, st));
        EXPECT_TRUE(st.bFound);
        EXPECT_EQ(st.iValue, 2);
        EXPECT_EQ(rcl.eGetDeviceId(), I_DEVICE_TILT);
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetShortName(), "TCM");
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetName(), "Tilt Compensation Module");
        EXPECT_TRUE(rcl.clGetDeviceInfo().bIsPresent());
    });
    EXPECT_NE(clRig.strConsole().find("$PVLT,DBG,Found Tamsel tilt control module, v1.05a\n"), std::string::npos);
}

TEST(ModuleProbes, ACableFirstHeardOnB4HasFifteenSections)
{
    CModuleRig clRig({"-c", "15"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        SwmProvider::CSwmProvider& rcl = SwmProvider::clSwmProvider();
        CSignalRecorder clRec(&rcl);
        // Waits for the later of the two signals, so that both are recorded by the time the list
        // is compared. The comparison then also fails on a wrong order or a repeated signal.
        ASSERT_TRUE(bRunEventsUntil([&] { return clRec.clNames().contains("FinishedPolling"); }, 3000));
        EXPECT_EQ(clRec.clNames(), (QStringList{"HaveDeviceRxd(true,15)", "FinishedPolling"}));
        EXPECT_EQ(rcl.iGetCableType(), SwmProvider::CSwmProvider::I_CABLE_15);
        EXPECT_TRUE(rcl.clGetDeviceInfo().bIsPresent());
    });
    EXPECT_NE(clRig.strConsole().find("$PVLT,DBG,Probe for switch lead\n$PVLT,DBG,Found switch lead device, v2.10c\n"),
              std::string::npos)
        << clRig.strConsole();
}

TEST(ModuleProbes, WithoutModulesEachProbeGivesUpAfterOneSecond)
{
    CModuleRig clRig({});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        QElapsedTimer clTimer;
        // Started before the accessor is first called in this child, so the measured time covers
        // the whole probe. The handler stamps the time itself, leaving out whatever the loop does
        // after the signal.
        clTimer.start();
        SwmProvider::CSwmProvider& rcl = SwmProvider::clSwmProvider();
        SFound st;
        QObject::connect(&rcl, &SwmProvider::CSwmProvider::HaveDeviceRxd,
                         [&](bool b, int i) { st = {true, b, i, clTimer.elapsed()}; });
        ASSERT_TRUE(bRunEventsUntil([&] { return st.bDone; }, 3000));
        EXPECT_FALSE(st.bFound);
        // An absent cable is still announced with the value 1, so the number means nothing without
        // the flag beside it.
        EXPECT_EQ(st.iValue, 1);
        EXPECT_GE(st.llAtMs, 1000);
        EXPECT_LE(st.llAtMs, 1500);
        EXPECT_FALSE(rcl.clGetDeviceInfo().bIsPresent());
    });
    // One request per 10 ms try makes about 100 in the second; the bounds of 80 and 110 leave room
    // for late timers. The record is read before the next child starts its own probe.
    const size_t uiRequests = CModuleRig::astrLines(clRig.strBusRecord(), "01 02 18 EF FF C0 01 01 ").size();
    EXPECT_GE(uiRequests, 80u);
    EXPECT_LE(uiRequests, 110u);

    vExpectInChild([&] {
        rclCoreApp();
        AutoSteerProvider::CAutoSteerProvider& rcl = AutoSteerProvider::clAutoSteer();
        SFound st;
        ASSERT_TRUE(bSteeringAnnounced(rcl, st));
        EXPECT_FALSE(st.bFound);
        EXPECT_EQ(st.iValue, 0);
        // With no module found the record still bears the tilt module's name, so only bIsPresent
        // tells whether one is there.
        EXPECT_EQ(rcl.clGetDeviceInfo().clGetShortName(), "TCM");
        EXPECT_FALSE(rcl.clGetDeviceInfo().bIsPresent());
    });
}

TEST(ModuleProbes, ASelectorAnsweringBothRequestsIsAnnouncedOnceWithItsTexts)
{
    CModuleRig clRig({"-v"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        CameraSelector::CCameraSelector* pcl = CameraSelector::CCameraSelector::pclGetInstance();
        std::vector<std::string> astr;
        QObject::connect(pcl, &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                         [&](bool b, CTString& rclV, CTString& rclR, CTString& rclP) {
                             astr.push_back(std::string(b ? "true " : "false ") + rclV + " " + rclR + " " + rclP);
                         });
        ASSERT_TRUE(bRunEventsUntil([&] { return !astr.empty(); }, 4000));
        // Keeps the loop running after the first announcement, so that a second one would add to
        // astr and fail the comparison.
        bRunEventsUntil([] { return false; }, 300);
        EXPECT_EQ(astr, (std::vector<std::string>{"true 1.05 b 0.10"}));
        EXPECT_EQ(pcl->clGetDeviceInfo().clGetShortName(), "VSM");
    });
    EXPECT_NE(clRig.strConsole().find("$PVLT,DBG,Probe for video selector module\n"
                                      "$PVLT,DBG,Found video selector module, v1.05b\n"
                                      "$PVLT,DBG,Video selector module using protocol v0.10\n"),
              std::string::npos)
        << clRig.strConsole();
}

TEST(ModuleProbes, ASelectorWithoutProtocolVersionIsReportedAbsentButItsRecordPresent)
{
    CModuleRig clRig({"-v", "-P"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        CameraSelector::CCameraSelector* pcl = CameraSelector::CCameraSelector::pclGetInstance();
        std::vector<std::string> astr;
        QObject::connect(pcl, &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                         [&](bool b, CTString& rclV, CTString&, CTString& rclP) {
                             astr.push_back(std::string(b ? "true " : "false ") + rclV + "|" + rclP);
                         });
        ASSERT_TRUE(bRunEventsUntil([&] { return !astr.empty(); }, 4000));
        // The version did arrive, only the protocol text is empty, which the bar makes visible.
        // The signal therefore says false while the device record below says present: the two
        // answer different questions.
        EXPECT_EQ(astr, (std::vector<std::string>{"false 1.05|"}));
        EXPECT_TRUE(pcl->clGetDeviceInfo().bIsPresent());
    });
}

TEST(ModuleProbes, ACommandNeverAcknowledgedIsSentTenTimesAHundredMillisecondsApart)
{
    CModuleRig clRig({"-v", "-A"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        CameraSelector::CCameraSelector* pcl = CameraSelector::CCameraSelector::pclGetInstance();
        bool bDone = false;
        QObject::connect(pcl, &CameraSelector::CCameraSelector::HaveCameraSelectorRxd, [&] { bDone = true; });
        // The command goes out only after the announcement, so the probe is over before the
        // resends are timed.
        ASSERT_TRUE(bRunEventsUntil([&] { return bDone; }, 4000));
        pcl->m_clSelector.vSelectInputs({1});
        // Ten sends 100 ms apart take 900 ms, which leaves about a second in which an eleventh
        // would show up.
        bRunEventsUntil([] { return false; }, 2000); // ten sends, then none
    });
    const std::vector<std::string> astr = CModuleRig::astrLines(CModuleSim::strRecordPath(), "selector 04");
    // Must be an ASSERT: the code below takes the first and last element, which an empty list does
    // not have.
    ASSERT_EQ(astr.size(), 10u);
    // Times as modulesim received them; a loaded machine may delay one expiry.
    auto llMs = [](const std::string& str) { return std::stol(str.substr(str.rfind(' '))); };
    for (size_t i = 1; i < astr.size(); ++i) {
        EXPECT_GE(llMs(astr[i]) - llMs(astr[i - 1]), 80) << i;
        EXPECT_LE(llMs(astr[i]) - llMs(astr[i - 1]), 250) << i;
    }
    // Limits the sum of the delays as well: nine gaps of 250 ms would each pass above yet total
    // 2250 ms, while the regular schedule needs 900 ms.
    EXPECT_LE(llMs(astr.back()) - llMs(astr.front()), 1300);
}
