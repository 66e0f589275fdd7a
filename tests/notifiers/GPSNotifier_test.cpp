// The GPS notifier with an injected clock: boardsim is the GPS driver (the
// test stores the records on its control node), the fake clock is now, the
// readiness and the 1 s tick are called by hand. The notifier is a
// process-wide singleton that sets the clock once, so every case runs in a
// forked child.
#include "core/BoardPath.h"
#include "core/SuiteVersions.h"
#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "devices/DeviceNode.h"
#include "notifiers/GPSClock.h"
#include "notifiers/GPSNotifier.h"
#include "notifiers/RenderStatistics.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "FakeClock.h"
#include "QtApp.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sstream>

using namespace TestSupport;
using GPSNotifier::CGPSNotifier;

namespace {

constexpr int64_t I_DAY = 86400;

// Midnight (UTC) of a day well after the build: the clock may be set to it.
int64_t llDay0() { return GPSNotifier::stEarliestClockTime().tv_sec + 3 * I_DAY; }

void vSetNow(int64_t llSeconds, long lMicroseconds = 0)
{
    TimeStuff::stFakeTime.tv_sec = static_cast<time_t>(llSeconds);
    TimeStuff::stFakeTime.tv_usec = static_cast<suseconds_t>(lMicroseconds);
}

timeval stAgo(double dSeconds) { return TimeStuff::operator+(TimeStuff::rstCurrentTime(), -dSeconds); }

// The relay's side: records stored on the driver's control node.
class CDriverFeed {
public:
    CDriverFeed() : m_pclControl(KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR)) {}

    bool bGGA(const timeval& stReceived, int64_t llGpsSeconds)
    {
        KS_SGGA st{};
        st.ucValid = 1;
        st.stReceiveTime = stToRecordTime(stReceived);
        st.stGpsTime = {static_cast<int32_t>(llGpsSeconds), 0};
        st.iQuality = 1;
        return bStore(KSGPS_IOCT_SETGGA, &st);
    }
    bool bVTG(const timeval& stReceived)
    {
        KS_SVTG st{};
        st.ucValid = 1;
        st.stReceiveTime = stToRecordTime(stReceived);
        return bStore(KSGPS_IOCT_SETVTG, &st);
    }
    bool bZDA(const timeval& stReceived, int64_t llUtc, int32_t iUsec = 0)
    {
        KS_SZDA st{};
        st.ucValid = 1;
        st.stReceiveTime = stToRecordTime(stReceived);
        st.stUtc = {static_cast<int32_t>(llUtc), iUsec};
        return bStore(KSGPS_IOCT_SETZDA, &st);
    }

private:
    bool bStore(uint32_t uiRequest, void* pv) { return m_pclControl && m_pclControl->iIoctl(uiRequest, pv) == 0; }

    std::unique_ptr<KSFamily::CDeviceNode> m_pclControl;
};

// The notifier's signals by name, in order.
struct SEvents {
    explicit SEvents(CGPSNotifier& rcl)
    {
        QObject::connect(&rcl, &CGPSNotifier::NewGGA, [this](const KSFamily::GPS::SGGA& st) {
            astr.push_back("NewGGA");
            astGGA.push_back(st);
        });
        QObject::connect(&rcl, &CGPSNotifier::NewVTG, [this] { astr.push_back("NewVTG"); });
        QObject::connect(&rcl, &CGPSNotifier::NewZDA, [this] { astr.push_back("NewZDA"); });
        QObject::connect(&rcl, &CGPSNotifier::LostGGA, [this] { astr.push_back("LostGGA"); });
        QObject::connect(&rcl, &CGPSNotifier::LostVTG, [this] { astr.push_back("LostVTG"); });
        QObject::connect(&rcl, &CGPSNotifier::LostZDA, [this] { astr.push_back("LostZDA"); });
    }
    std::vector<std::string> astrTake()
    {
        std::vector<std::string> astrOut;
        astrOut.swap(astr);
        return astrOut;
    }
    std::vector<std::string> astr;
    std::vector<KSFamily::GPS::SGGA> astGGA;
};

using AStrings = std::vector<std::string>;

// In a child: the fake clock at a given time (midday of a day after the
// build unless told), the relay's feed and the notifier.
struct SRig {
    explicit SRig(int64_t llNow = llDay0() + 12 * 3600) : bTimeSet((vSetNow(llNow), true)) {}
    // The first readiness, with a fresh ZDA: the clock is set.
    void vSyncFromZda()
    {
        clFeed.bZDA(stAgo(0.5), TimeStuff::rstCurrentTime().tv_sec);
        rcl.vHandleNewData(0);
    }

    CFakeClock clClock;
    bool bTimeSet;
    QCoreApplication& rclApp = rclCoreApp();
    CDriverFeed clFeed;
    CGPSNotifier& rcl = GPSNotifier::clGPSNotifier();
};

// Qt's text date as the notifier shows it: "Mon Mar 11 12:00:00 2024".
std::string strTextDate(int64_t llSeconds)
{
    const time_t t = static_cast<time_t>(llSeconds);
    struct tm st{};
    gmtime_r(&t, &st);
    char acDay[16], acTime[32];
    std::strftime(acDay, sizeof acDay, "%a %b", &st);
    std::strftime(acTime, sizeof acTime, "%H:%M:%S %Y", &st);
    return std::string(acDay) + " " + std::to_string(st.tm_mday) + " " + acTime;
}

// "2024-03-11 12:00:00" in UTC, as boardsim records a clock setting.
std::string strUtc(int64_t llSeconds)
{
    const time_t t = static_cast<time_t>(llSeconds);
    struct tm st{};
    gmtime_r(&t, &st);
    char ac[32];
    std::strftime(ac, sizeof ac, "%Y-%m-%d %H:%M:%S", &st);
    return ac;
}

std::string strConsole() { return strReadFile(BoardPath::strHostPath("/dev/console")); }

AStrings astrClockSets() { return astrBoardRecord("/sim/settimeofday settimeofday"); }

bool bReadable(int iFd)
{
    pollfd st{iFd, POLLIN, 0};
    return ::poll(&st, 1, 0) == 1;
}

// Feeds a fresh GGA (GPS time of day iGpsSecondOfDay) each half second from
// the system time llSystemStart on, until the clock is set from GGA time;
// the set recorded, or "" when none came within 20 s.
std::string strSyncFromGGA(int64_t llSystemStart, int iGpsSecondOfDay)
{
    SRig clRig(llSystemStart);
    for (int iHalf = 0; iHalf <= 40 && astrClockSets().empty(); ++iHalf) {
        clRig.clFeed.bGGA(stAgo(0.1), llSystemStart / I_DAY * I_DAY + iGpsSecondOfDay + iHalf / 2);
        clRig.rcl.vHandleNewData(0);
        CFakeClock::vAdvanceMs(500);
    }
    const AStrings astr = astrClockSets();
    return astr.empty() ? "" : astr.front();
}

class GPSNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST_F(GPSNotifierTest, AFreshZdaSetsTheClockFirstThenRecordsAreHandedOut)
{
    vExpectInChild([] {
        const int64_t llNow = llDay0() + 12 * 3600;
        SRig clRig(llNow);
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        SEvents clEvents(rcl);

        ASSERT_TRUE(clFeed.bZDA(stAgo(0.5), llNow + 3600, 250000));
        ASSERT_TRUE(clFeed.bGGA(stAgo(0.4), llNow + 3600));
        rcl.vHandleNewData(0);
        EXPECT_TRUE(clEvents.astrTake().empty()); // the first readiness only sets the clock
        EXPECT_EQ(astrClockSets(),
                  AStrings{"/sim/settimeofday settimeofday " + strUtc(llNow + 3600) + ".250000 UTC"});
        // The host's clock is untouched, so "now" is still the time of the test.
        EXPECT_EQ(strConsole(), "$PVLT,Sync time using ZDA,was " + strTextDate(llNow) + " UTC,now " +
                                    strTextDate(llNow) + " UTC\n");
        EXPECT_EQ(strSimProperty("rtc.sets"), "1");
        EXPECT_FALSE(bReadable(KSFamily::GPS::iGetFd())); // its notices were read

        ASSERT_TRUE(clFeed.bVTG(stAgo(0.1)));
        rcl.vHandleNewData(0);
        EXPECT_EQ(clEvents.astrTake(), (AStrings{"NewGGA", "NewVTG", "NewZDA"}));
        rcl.vHandleNewData(0); // the same records again
        EXPECT_TRUE(clEvents.astrTake().empty());

        ASSERT_TRUE(clFeed.bGGA(stAgo(2.5), llNow)); // too old
        rcl.vHandleNewData(0);
        EXPECT_TRUE(clEvents.astrTake().empty());
        ASSERT_TRUE(clFeed.bGGA(stAgo(1.5), llNow));
        rcl.vHandleNewData(0);
        ASSERT_TRUE(clFeed.bGGA(stAgo(1.6), llNow)); // earlier than the last, but another record
        rcl.vHandleNewData(0);
        EXPECT_EQ(clEvents.astrTake(), (AStrings{"NewGGA", "NewGGA"}));
        EXPECT_EQ(strSimProperty("rtc.sets"), "1");
        EXPECT_EQ(astrClockSets().size(), 1u);
    });
}

TEST_F(GPSNotifierTest, WithoutZdaTheClockIsSetFromGgaAfterMoreThan16s)
{
    vExpectInChild([] {
        const int64_t llStart = llDay0() + 12 * 3600;
        SRig clRig(llStart);
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        SEvents clEvents(rcl);
        for (int iHalf = 0; iHalf <= 32; ++iHalf) { // 0 .. 16.0 s
            clFeed.bGGA(stAgo(0.1), llStart + 30 + iHalf / 2);
            rcl.vHandleNewData(0);
            CFakeClock::vAdvanceMs(500);
        }
        EXPECT_TRUE(astrClockSets().empty());
        EXPECT_GE(std::stoi(strSimProperty("rtc.sets")), 33); // written after every try
        clFeed.bGGA(stAgo(0.1), llStart + 46);                // 16.5 s after the first
        rcl.vHandleNewData(0);
        EXPECT_EQ(astrClockSets(), AStrings{"/sim/settimeofday settimeofday " + strUtc(llStart + 46) + ".000000 UTC"});
        EXPECT_NE(strConsole().find("$PVLT,Sync time using GGA,was " + strTextDate(llStart + 16) + " UTC,now "),
                  std::string::npos)
            << strConsole();
        EXPECT_TRUE(clEvents.astrTake().empty());
        clFeed.bGGA(stAgo(0.1), llStart + 47);
        rcl.vHandleNewData(0);
        EXPECT_EQ(clEvents.astrTake(), AStrings{"NewGGA"});
    });
}

TEST(GPSNotifier, GgaTimeAcrossMidnightTakesTheNearerDay)
{
    struct {
        int64_t llSystem; // system clock at the start
        int iGpsSecondOfDay;
        int64_t llExpected; // at the sync, 16.5 s later in GPS time
    } astCases[] = {
        // GPS 23:59:59 while the system already shows 00:00:05: the day before.
        {llDay0() + I_DAY + 5, 86399 - 16, llDay0() + 86399},
        // GPS 00:00:01 while the system still shows 23:59:59: the next day.
        {llDay0() + 86399 - 16, 1 - 16 + I_DAY, llDay0() + I_DAY + 1},
    };
    for (const auto& st : astCases) {
        CBoardRoot clRoot;
        CBoardSim clSim;
        ASSERT_TRUE(clSim.bReady());
        vExpectInChild([&st] {
            EXPECT_EQ(strSyncFromGGA(st.llSystem, st.iGpsSecondOfDay),
                      "/sim/settimeofday settimeofday " + strUtc(st.llExpected) + ".000000 UTC");
        });
    }
}

TEST(GPSClock, TimeOfDayOnTheNearerDay)
{
    const int64_t llDay = llDay0();
    struct {
        int iSystemSecondOfDay;
        int64_t llGpsSeconds;
        int64_t llExpected;
    } astCases[] = {
        {5, 86399, llDay - 1},                              // day before
        {86399, llDay + I_DAY + 1, llDay + I_DAY + 1},      // next day
        {43200, 43198, llDay + 43198},                      // same day
        {6 * 3600, 18 * 3600 + 3599, llDay + 18 * 3600 + 3599}, // hour 18 is not beyond 6 + 12
        {6 * 3600, 19 * 3600, llDay - I_DAY + 19 * 3600},
        {18 * 3600, 5 * 3600, llDay + I_DAY + 5 * 3600},
        {18 * 3600, 6 * 3600, llDay + 6 * 3600},
        {0, -1, llDay - 1},                                 // a negative record time is 23:59:59
    };
    for (const auto& st : astCases) {
        const timeval stSystem{static_cast<time_t>(llDay + st.iSystemSecondOfDay), 123};
        const KS_STIMEVAL stGps{static_cast<int32_t>(st.llGpsSeconds), 999999};
        EXPECT_EQ(GPSNotifier::stTimeFromGGA(stGps, stSystem).tv_sec, st.llExpected) << st.llGpsSeconds;
        EXPECT_EQ(GPSNotifier::stTimeFromGGA(stGps, stSystem).tv_usec, 0);
    }
    // Microseconds beyond a second count as whole seconds, without overflow.
    const KS_STIMEVAL stOdd{INT32_MAX, INT32_MAX};
    const timeval stSystem{static_cast<time_t>(llDay), 0};
    const int64_t llOfDay = (static_cast<int64_t>(INT32_MAX) + INT32_MAX / 1000000) % I_DAY;
    EXPECT_EQ(GPSNotifier::stTimeFromGGA(stOdd, stSystem).tv_sec % I_DAY, llOfDay);
}

TEST_F(GPSNotifierTest, AWeekRolloverDateNeverSetsTheClock)
{
    vExpectInChild([] {
        const int64_t llNow = llDay0() + 12 * 3600;
        SRig clRig(llNow);
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        SEvents clEvents(rcl);
        const int64_t llRolledBack = llNow - 1024 * 7 * I_DAY;
        clFeed.bZDA(stAgo(0.2), llRolledBack);
        rcl.vHandleNewData(0);
        EXPECT_TRUE(astrClockSets().empty());
        EXPECT_EQ(strConsole(), "$PVLT,No time sync using ZDA," + strTextDate(llRolledBack) +
                                    " UTC lies before the build date " +
                                    strTextDate(GPSNotifier::stEarliestClockTime().tv_sec) + " UTC\n");
        // Settled: the records are handed out with the clock as it is.
        rcl.vHandleNewData(0);
        EXPECT_EQ(clEvents.astrTake(), AStrings{"NewZDA"});
    });
}

// A system clock before the build date (a flat clock battery) is not carried
// into the GGA sync either.
TEST_F(GPSNotifierTest, NoGgaSyncOntoADateBeforeTheBuild)
{
    vExpectInChild([] {
        EXPECT_EQ(strSyncFromGGA(GPSNotifier::stEarliestClockTime().tv_sec - 30 * I_DAY, 3600), "");
        EXPECT_NE(strConsole().find("$PVLT,No time sync using GGA,"), std::string::npos) << strConsole();
    });
}

TEST_F(GPSNotifierTest, EachKindIsReportedLostEverySecond)
{
    vExpectInChild([] {
        SRig clRig;
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        SEvents clEvents(rcl);
        const AStrings astrAll = {"LostGGA", "LostVTG", "LostZDA"};
        rcl.vDoPeriodicActions(); // from start-up on
        EXPECT_EQ(clEvents.astrTake(), astrAll);

        clRig.vSyncFromZda();
        clFeed.bGGA(stAgo(0.1), 0);
        rcl.vHandleNewData(0);
        EXPECT_EQ(clEvents.astrTake(), (AStrings{"NewGGA", "NewZDA"}));
        struct {
            long lAdvanceMs;
            bool bFreshGGA;
            AStrings astrLost;
        } astSteps[] = {
            {1000, false, {"LostVTG"}}, // GGA 1.1 s, ZDA 1.5 s old
            {1000, false, astrAll},     // 2.1 s and 2.5 s
            {1000, false, astrAll},     // once per second while it holds
            {1000, true, {"LostVTG", "LostZDA"}},
        };
        for (const auto& st : astSteps) {
            CFakeClock::vAdvanceMs(st.lAdvanceMs);
            if (st.bFreshGGA) {
                clFeed.bGGA(stAgo(0.05), 0);
                rcl.vHandleNewData(0);
                EXPECT_EQ(clEvents.astrTake(), AStrings{"NewGGA"});
            }
            rcl.vDoPeriodicActions();
            EXPECT_EQ(clEvents.astrTake(), st.astrLost);
        }
    });
}

TEST_F(GPSNotifierTest, StatisticsLineEveryTenSecondsAndTheBufferKindWithTheFirstAndEleventh)
{
    ASSERT_EQ(CBoardSim::strCommand("set temp0.celsius 41.5"), "ok");
    ASSERT_EQ(CBoardSim::strCommand("set temp1.celsius 38.2"), "ok");
    vExpectInChild([] {
        SRig clRig;
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        rstRenderStatistics() = SRenderStatistics{2, 150, 10.0, 0.0126, 0.004};
        clRig.vSyncFromZda();
        const size_t uiSyncLine = strConsole().size();

        // Each fix takes 12 ms in the receivers, the fifth one 30 ms.
        int iFix = 0;
        QObject::connect(&rcl, &CGPSNotifier::NewGGA, [&iFix] { CFakeClock::vAdvanceMs(++iFix == 5 ? 30 : 12); });
        std::vector<int> aiFixesAtLine;
        while (aiFixesAtLine.size() < 11) {
            const size_t uiBefore = strConsole().size();
            CFakeClock::vAdvanceMs(188);
            clFeed.bGGA(stAgo(0.01), 0);
            rcl.vHandleNewData(0);
            if (strConsole().size() != uiBefore)
                aiFixesAtLine.push_back(iFix);
            ASSERT_LT(iFix, 2000);
        }
        std::istringstream clLines(strConsole().substr(uiSyncLine));
        AStrings astrLines;
        for (std::string str; std::getline(clLines, str);)
            astrLines.push_back(str);
        ASSERT_EQ(astrLines.size(), 13u); // eleven statistics lines, two buffer-kind lines
        // The window opens at the first fix and closes after more than 10 s
        // of fixes every 200 ms: 51 fixes. The first fix of the run sets no
        // maximum.
        EXPECT_EQ(aiFixesAtLine.front(), 51);
        EXPECT_EQ(astrLines[0], "$PVLT,51,NewGGA=0.012,0.030,0.030,Gfx= 15.000,ren=0.013,flsh=0.004,temp1=41.500,temp2=38.200");
        EXPECT_EQ(astrLines[1], "$PVLT,OpenGLFb");
        for (size_t i = 2; i < 12; ++i) // the window's longest is 12 ms now, the run's stays
            EXPECT_EQ(astrLines[i],
                      "$PVLT,51,NewGGA=0.012,0.012,0.030,Gfx= 15.000,ren=0.013,flsh=0.004,temp1=41.500,temp2=38.200");
        EXPECT_EQ(astrLines[12], "$PVLT,OpenGLFb"); // with the eleventh
        // The stream's own number format is given back.
        DebugOutput::clConsoleStream() << 1.5 << std::endl;
        EXPECT_EQ(strConsole().substr(strConsole().size() - 4), "1.5\n");
    });
}

TEST_F(GPSNotifierTest, AFailingSensorAndAnUnknownBufferKindInTheStatistics)
{
    ASSERT_EQ(CBoardSim::strCommand("set temp1.failing 1"), "ok");
    vExpectInChild([] {
        SRig clRig;
        CDriverFeed& clFeed = clRig.clFeed;
        CGPSNotifier& rcl = clRig.rcl;
        rstRenderStatistics() = SRenderStatistics{7, 0, 0.0, 0.0, 0.0};
        clRig.vSyncFromZda();
        for (int i = 0; i < 12; ++i) {
            CFakeClock::vAdvanceMs(1000);
            clFeed.bGGA(stAgo(0.01), 0);
            rcl.vHandleNewData(0);
        }
        const std::string str = strConsole();
        EXPECT_NE(str.find(",Gfx= 0.000,ren=0.000,flsh=0.000,temp1=40.000,temp2=n/a\n$PVLT,Unk\n"), std::string::npos)
            << str;
    });
}
