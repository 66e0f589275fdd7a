// A field pass through real components in one event loop: fixes stored in
// boardsim's GPS driver on the fake clock, the GPS notifier, the console's
// model, the signaller, the glue as main makes it, the providers on canmuxd
// and modulesim (a 6-section cable and a steering module), the popup
// listener and the sound manager; the cab switch and the steering module's
// reports come from modulesim, the all-on hold runs on the kit's time source.
#include "console/BoomSectionController.h"
#include "console/ModuleGlue.h"
#include "console/PopupListener.h"
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/ManualTimeSource.h"
#include "model/SpeedMinima.h"

#include "ConsoleModelRig.h"
#include "ConsoleSounds.h"
#include "DriverRecords.h"
#include "GlueRig.h"

#include <sys/time.h>

using namespace TestSupport;
using namespace GlueTest;
using AStrings = std::vector<std::string>;

namespace {

::testing::Environment* const s_pclStandIns = ::testing::AddGlobalTestEnvironment(new CGlueStandIns(true));

constexpr int I_PERIOD_MS = 125; // GGA and VTG

// The records the GPS notifier handed out, counted.
struct SHandled {
    SHandled()
    {
        using GPSNotifier::CGPSNotifier;
        CGPSNotifier* pcl = &GPSNotifier::clGPSNotifier();
        QObject::connect(pcl, &CGPSNotifier::NewGGA, [this] { ++iRecords; });
        QObject::connect(pcl, &CGPSNotifier::NewVTG, [this] { ++iRecords; });
        QObject::connect(pcl, &CGPSNotifier::LostGGA, [this] { ++iLosses; });
    }
    int iRecords = 0;
    int iLosses = 0;
};

// The masks the model wanted at each handled fix, in order.
struct SWanted {
    SWanted()
    {
        QObject::connect(&clSignaller(), &OrvaneSignaller::CSignaller::PositionHandled, [this](CModel& rcl) {
            astrMasks.push_back(strMaskFrame(bReachedAbscSpeedMin(rcl.dGetSpeed()) ? rcl.uiGetDesiredSectionStatus() : 0u));
        });
    }
    AStrings astrMasks;
};

bool bConsoleHas(const std::string& strText)
{
    return CGlueStandIns::s_pclRig->strConsole().find(strText) != std::string::npos;
}

} // namespace

TEST(GlueScenario, AFieldPassThroughTheRealComponents)
{
    vExpectInChild([] {
        rclWidgetApp();
        CPopupScreen clScreen;
        ASSERT_TRUE(bInstallConsoleSounds());
        CManualTimeSource clTime;
        CConsoleModelRig clRig; // the model (with the GPS notifier), current
        COrvaneModel& rclModel = clRig.rclModel();
        clSignaller().vSetBoomSections({3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f});
        vSetAbscSpeedMin(0.66);
        CModuleGlue clGlue;
        clGlue.vCreate();
        QObject clViews;
        CPopupListener::vInitialize(&clViews);
        ASSERT_TRUE(bProbeModules());
        ASSERT_TRUE(rclModel.bHaveBoomControl());
        ASSERT_TRUE(rclModel.bHaveAutoSteer());
        EXPECT_EQ(rclModel.iGetMaxSections(), 6);

        // From here on the fixes' time.
        timeval stNow;
        ::gettimeofday(&stNow, nullptr);
        CFakeClock clClock;
        // After the build date, or the clock would not be set; on a whole
        // second, so that every fix time (8 Hz) is exact in the model's
        // single-precision time of day.
        TimeStuff::stFakeTime = {stNow.tv_sec, 0};
        CControlNodeSink clSink;
        ASSERT_TRUE(clSink.bOpen());
        SHandled stHandled;
        ASSERT_TRUE(clSink.bStoreZDA());
        ASSERT_TRUE(bRunEventsUntil([] { return bConsoleHas("$PVLT,Sync time using ZDA"); }));
        SDrive stDrive;
        stDrive.dSpeed = 3.0;
        stDrive.iQuality = 4;
        CRecordFeed clFeed(clSink, stDrive, I_PERIOD_MS, I_PERIOD_MS);
        auto vDrive = [&](int iMs) {
            clFeed.vRun(iMs, [&] {
                const int iWant = clFeed.iGgaStored + clFeed.iVtgStored;
                ASSERT_TRUE(bRunEventsUntil([&] { return stHandled.iRecords >= iWant; }));
            });
        };
        const size_t uiSounds = astSoundRequests().size();
        vDrive(1000);
        EXPECT_EQ(rclModel.iGetGpsQuality(), 4);
        // The first fix changed the quality: its popup and the information tone.
        auto* pclGps = dynamic_cast<CPopupMessage*>(CPopupScreen::pclShown());
        ASSERT_NE(pclGps, nullptr);
        EXPECT_EQ(pclGps->pclGetFormWidget()->clGetText(), QString("No GPS to RTK"));
        EXPECT_EQ(astrSoundIds(uiSounds), (AStrings{"6 play"}));
        COverlayManager::pclGetInstance()->vCloseOverlayNow(pclGps);

        // A short press of the cab switch: automatic section control.
        ASSERT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF);
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 01"), "ok");
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 00"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return rclModel.eGetSwmMode() == CModel::I_SWM_MODE_AUTO; }));

        // A pass at 3 m/s: one mask per GGA, the model's.
        const std::vector<std::string> astrMask{"00"};
        CModuleLog clLog;
        SWanted stWanted;
        const int iGgaBefore = clFeed.iGgaStored;
        vDrive(10000);
        const size_t uiFixes = static_cast<size_t>(clFeed.iGgaStored - iGgaBefore);
        EXPECT_EQ(uiFixes, 80u);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrMask, uiFixes));
        EXPECT_EQ(clLog.astrPayloads("cable", astrMask), stWanted.astrMasks);
        EXPECT_EQ(stWanted.astrMasks.size(), uiFixes);
        EXPECT_EQ(stWanted.astrMasks.back(), "003F0000");

        // The switch held: every section on until the release.
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 01"), "ok");
        const CBoomSectionController& rclSwitch = *clGlue.pclBoomSectionController();
        ASSERT_TRUE(bRunEventsUntil([&] { return rclSwitch.clAllOnTimer().bIsActive(); }));
        clTime.vAdvanceMs(1000);
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_ON);
        clLog.vMark();
        vDrive(2000);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrMask, 16));
        EXPECT_EQ(clLog.astrPayloads("cable", astrMask), AStrings(16, "003F0000"));
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 00"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return rclModel.eGetSwmMode() == CModel::I_SWM_MODE_AUTO; }));

        // An A-B line, autosteer enabled, the module engaged: curvature on every fix.
        rclModel.vStartAB();
        vDrive(10000);
        rclModel.vFinishAB();
        ASSERT_TRUE(rclModel.clGetGuidance().bHaveABLine());
        rclModel.vSetAutoSteerEnabled(true);
        vDrive(500);
        ASSERT_EQ(CModuleSim::strCommand("send steer 20 00000001"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return rclModel.ulGetAutoSteerStatus() == 1u; }));
        clLog.vMarkWhenQuiet(); // the frames of the fixes before are all in
        vDrive(1000);
        ASSERT_TRUE(clLog.bWaitFor("steer", {"66"}, 8));
        // Per fix: the permission (twice), then the curvature.
        const AStrings astrSteer = clLog.astrPayloads("steer", {"14", "66"});
        ASSERT_EQ(astrSteer.size(), 24u);
        for (size_t i = 0; i < astrSteer.size(); ++i)
            EXPECT_EQ(i % 3 == 2 ? astrSteer[i].substr(0, 2) : astrSteer[i], i % 3 == 2 ? "66" : "1401") << i;

        // The module reports a disengage: the popup with the warning tone.
        const size_t uiBefore = astSoundRequests().size();
        ASSERT_EQ(CModuleSim::strCommand("send steer 39 0003 00000001 00"), "ok");
        ASSERT_TRUE(bRunEventsUntil([] { return CPopupScreen::pclShown() != nullptr; }));
        auto* pclDisengage = dynamic_cast<CPopupMessage*>(CPopupScreen::pclShown());
        ASSERT_NE(pclDisengage, nullptr);
        EXPECT_EQ(pclDisengage->pclGetFormWidget()->clGetTitle(), QString("Row Keeper Disengage"));
        EXPECT_EQ(pclDisengage->pclGetFormWidget()->clGetText(), QString("Maximum speed exceeded activated disengage."));
        EXPECT_EQ(astrSoundIds(uiBefore), (AStrings{"4 play"}));

        // Unplugged: the loss check finds the GGA stream gone; the cable gets
        // switch status 0 before the mask 0, and no mask follows.
        clLog.vMark();
        const int iLosses = stHandled.iLosses;
        clFeed.vPause(3000);
        ASSERT_TRUE(bRunEventsUntil([&] { return stHandled.iLosses > iLosses; }, 3000));
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF);
        ASSERT_TRUE(clLog.bWaitFor("cable", {"00", "02"}, 3));
        EXPECT_EQ(clLog.astrPayloads("cable", {"00", "02"}), (AStrings{"0200", "0200", "00000000"}));
    });
}
