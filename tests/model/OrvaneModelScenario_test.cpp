// The road of a fix through real components: a simulated receiver on a
// pseudo-terminal, fixrelay, boardsim as the GPS driver, the GPS notifier,
// the console's model object and the signaller, watched by a recording
// receiver. Everything runs in a forked child (the notifier, the signaller
// and the UTM frame are process-wide); the child waits for events, never for
// a fixed time, except to let a wrong extra signal show itself.
#include "ConsoleModelRig.h"

#include "core/BoardPath.h"
#include "devices/DeviceNode.h"

#include "ChildTest.h"
#include "SignalRecorder.h"
#include "SimReceiver.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/time.h>

using namespace TestSupport;
using OrvaneSignaller::CSignaller;

namespace {

std::string strRelayPath() { return strBinaryDir() + "/tools/fixrelay/fixrelay"; }

std::string strConsole() { return strReadFile(BoardPath::strHostPath("/dev/console")); }

timeval stNow()
{
    timeval st;
    ::gettimeofday(&st, nullptr);
    return st;
}

std::string strZda(const timeval& stTime)
{
    const time_t t = stTime.tv_sec;
    struct tm st{};
    gmtime_r(&t, &st);
    char ac[64];
    std::snprintf(ac, sizeof ac, "GPZDA,%02d%02d%02d.%02d,%02d,%02d,%04d,00,00", st.tm_hour, st.tm_min, st.tm_sec,
                  static_cast<int>(stTime.tv_usec / 10000), st.tm_mday, st.tm_mon + 1, st.tm_year + 1900);
    return CSimReceiver::strSentence(ac);
}

// A GGA sentence at a time of day (s) with the latitude 48 deg 7.038 + dMinutes min N.
std::string strGga(double dSecondOfDay, double dMinutes, int iQuality)
{
    const int iCentis = static_cast<int>(std::lround(dSecondOfDay * 100.0));
    char ac[128];
    std::snprintf(ac, sizeof ac, "GPGGA,%02d%02d%02d.%02d,48%06.3f,N,01131.000,E,%d,08,0.9,545.4,M,46.9,M,,",
                  iCentis / 360000, iCentis / 6000 % 60, iCentis / 100 % 60, iCentis % 100, 7.038 + dMinutes, iQuality);
    return CSimReceiver::strSentence(ac);
}

// Lets the loop run a while, so that a signal that should not come can.
void vSettle(int iMs = 300) { bRunEventsUntil([] { return false; }, iMs); }

// The devices and the relay, started in the child.
struct SRoad {
    SRoad() : clRelay(strRelayPath(), {"-n", clRx.strPort()}) {}
    bool bReady() { return clSim.bReady() && clRx.bOpen() && clRelay.bWaitForOutput("Connected to port " + clRx.strPort()); }

    CBoardSim clSim;
    CSimReceiver clRx{B19200}; // the relay's first speed
    CProcess clRelay;
};

// The first ZDA only sets the clock (the notifier's start-up).
bool bSyncClock(CSimReceiver& rclRx)
{
    return rclRx.bSend(strZda(stNow())) &&
           bRunEventsUntil([] { return strConsole().find("$PVLT,Sync time using ZDA") != std::string::npos; });
}

} // namespace

TEST(OrvaneModelScenario, ReceiverToSignaller)
{
    CBoardRoot clRoot;
    vExpectInChild([] {
        SRoad clRoad;
        ASSERT_TRUE(clRoad.bReady());
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clSignaller().vSetBoomSections({3.0f, 3.0f, 3.0f});
        rclModel.vSetSwmMode(CModel::I_SWM_MODE_ON);
        ASSERT_EQ(rclModel.iGetNumSections(), 3);

        CSignalRecorder clRec(&clSignaller());
        int iHandled = 0;
        CPosition clLastPosition;
        QObject::connect(&clSignaller(), &CSignaller::PositionHandled, [&iHandled](CModel&) { ++iHandled; });
        QObject::connect(&clSignaller(), &CSignaller::Position,
                         [&clLastPosition](const CPosition& cl) { clLastPosition = cl; });
        ASSERT_TRUE(bSyncClock(clRoad.clRx)) << strConsole();

        // Fixes 0.2 s apart (the relay measures the period from their times).
        const double dStart = 3600.0 * 10;
        int iFix = 0;
        auto bSendFix = [&](int iQuality) {
            const int iWant = iHandled + 1;
            clRec.vClear();
            if (!clRoad.clRx.bSend(strGga(dStart + 0.2 * iFix, 0.001 * iFix, iQuality)))
                return false;
            ++iFix;
            return bRunEventsUntil([&] { return iHandled >= iWant; });
        };
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(bSendFix(2)) << "fix " << i;
            vSettle(50);
            EXPECT_EQ(clRec.clNames({"PositionHandled"}).size(), 1) << "fix " << i;
            EXPECT_EQ(clBareNames(clRec.clNames()).count("Position"), 1) << "fix " << i;
            CPosition::SLatLonPos stLL;
            ASSERT_EQ(clLastPosition.iGetLatLonPos(&stLL), CPosition::I_RES_SUCCESS);
            EXPECT_NEAR(stLL.dLatitude, 48.0 + (7.038 + 0.001 * i) / 60.0, 1e-7) << "fix " << i;
            EXPECT_NEAR(stLL.dLongitude, 11.0 + 31.0 / 60.0, 1e-7) << "fix " << i;
        }
        // The period is known by now: every configured section is on.
        EXPECT_NEAR(rclModel.iGetGpsIntervalMs(), 200, 1);
        EXPECT_EQ(rclModel.uiGetDesiredSectionStatus(), 7u);

        // A fix without quality: its Position, no section on.
        ASSERT_TRUE(bSendFix(0));
        EXPECT_EQ(clBareNames(clRec.clNames()).count("Position"), 1);
        EXPECT_EQ(rclModel.uiGetDesiredSectionStatus(), 0u);
        ASSERT_TRUE(bSendFix(2));
        vSettle(50);
        ASSERT_EQ(rclModel.uiGetDesiredSectionStatus(), 7u);

        // Unplugged: the lost GGA tells Position and Speed once and clears the sections.
        // The relay goes first: it reopens its port by name every second, and a
        // terminal of another process may get the freed number.
        clRec.vClear();
        clRoad.clRelay.iStop();
        clRoad.clRx.vUnplug();
        ASSERT_TRUE(bRunEventsUntil([&] { return clRec.clNames().contains("PositionCategory(CModel&)"); }, 5000));
        vSettle(2500); // more LostGGA ticks come, and tell nothing more
        const QStringList aclNames = clBareNames(clRec.clNames());
        EXPECT_EQ(aclNames.count("PositionCategory"), 1) << aclNames.join(' ').toStdString();
        EXPECT_EQ(aclNames.count("SpeedCategory"), 1) << aclNames.join(' ').toStdString();
        EXPECT_EQ(aclNames.count("PositionHandled"), 0);
        EXPECT_EQ(rclModel.uiGetDesiredSectionStatus(), 0u);
        EXPECT_EQ(rclModel.iGetGpsQuality(), 0);
    });
}

TEST(OrvaneModelScenario, BadRecordsOnTheDriverDoNotStopTheConsole)
{
    CBoardRoot clRoot;
    vExpectInChild([] {
        CBoardSim clSim;
        ASSERT_TRUE(clSim.bReady());
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        int iHandled = 0;
        QObject::connect(&clSignaller(), &CSignaller::PositionHandled, [&iHandled](CModel&) { ++iHandled; });
        // The relay's side, written directly.
        std::unique_ptr<KSFamily::CDeviceNode> pclControl(KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR));
        ASSERT_TRUE(pclControl);
        KS_SZDA stZda{};
        stZda.ucValid = 1;
        stZda.stReceiveTime = stToRecordTime(stNow());
        stZda.stUtc = stZda.stReceiveTime;
        ASSERT_EQ(pclControl->iIoctl(KSGPS_IOCT_SETZDA, &stZda), 0);
        ASSERT_TRUE(bRunEventsUntil([] { return strConsole().find("$PVLT,Sync time using ZDA") != std::string::npos; }));

        KSFamily::GPS::SGGA stGood = stGGA(48.1, 11.5, 2, 36000.0);
        KSFamily::GPS::SGGA stInvalid = stGood;
        stInvalid.ucValid = 0;
        KSFamily::GPS::SGGA stFarNorth = stGood;
        stFarNorth.dLatitude = 95.0;
        for (KSFamily::GPS::SGGA* pst : {&stGood, &stInvalid, &stFarNorth, &stGood}) {
            pst->stReceiveTime = stToRecordTime(stNow());
            const int iWant = iHandled + 1;
            ASSERT_EQ(pclControl->iIoctl(KSGPS_IOCT_SETGGA, pst), 0);
            ASSERT_TRUE(bRunEventsUntil([&] { return iHandled >= iWant; }));
            EXPECT_EQ(rclModel.iGetGpsQuality(), pst->ucValid == 1 && pst->dLatitude < 90.0 ? 2 : 0);
            ++pst->stGpsTime.iSec;
        }
        EXPECT_NE(strConsole().find("$PVLT,DBG,GGA record refused (valid 0,"), std::string::npos);
        EXPECT_NE(strConsole().find("$PVLT,DBG,GGA record refused (valid 1, lat 95,"), std::string::npos);
    });
}
