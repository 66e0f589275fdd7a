// The lightbar, backlight and speed-output drivers against boardsim: the LED
// words, backlight level and speed divisor are read back from the running
// stand-in. Each case runs in a forked child, since the hardware layer opens
// each device once per process and the drivers are process-wide.
#include "devices/OrvaneLED.h"
#include "geometry/Constants.h"
#include "model/OrvaneConfigData.h"
#include "model/SpeedMinima.h"
#include "notifiers/TempMonitor.h"
#include "notifiers/WarningPopup.h"
#include "providers/BacklightArbitrator.h"
#include "providers/GuidanceModes.h"
#include "providers/LightbarViewer.h"
#include "providers/SpeedOutputViewer.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "ConsoleModelRig.h"
#include "FakeClock.h"
#include "StandIns.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdio>
#include <set>

using namespace TestSupport;
using GuidanceArbitrator::CGuidanceModes;
using LightbarViewer::CLightbarViewer;

namespace {

// Registered during static initialisation, before any test runs; the test framework takes
// ownership of the object. The origin 50.0, 8.5 is the same point as the fix in the speed test.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// The expected word as the text boardsim gives for "led.word", built with the driver's own
// uiLedWord so the tests can speak of LED numbers from 0 to 10. The numbers index the array
// unchecked and must stay below iNumLEDs; an empty set gives the word for a dark bar.
std::string strWord(const std::set<int>& aiOn)
{
    bool abOn[Orvane::LED::iNumLEDs] = {};
    for (int i : aiOn)
        abOn[i] = true;
    char ac[16];
    std::snprintf(ac, sizeof ac, "0x%X", Orvane::LED::uiLedWord(abOn));
    return ac;
}

// Both ends are included, so 5 to 7 gives three LEDs; an upper end below the lower gives an empty
// set.
std::set<int> aiRange(int iFrom, int iTo)
{
    std::set<int> ai;
    for (int i = iFrom; i <= iTo; ++i)
        ai.insert(i);
    return ai;
}

// The refresh timer runs out (its own timeout, without waiting).
void vTimeout(const CLightbarViewer& rcl)
{
    // QTimer's timeout is a private signal that cannot be emitted from outside, so it is called by
    // name. The viewer hands its timer out as const, hence the cast.
    ASSERT_TRUE(QMetaObject::invokeMethod(const_cast<QTimer*>(&rcl.clRefreshTimer()), "timeout"));
}

class OutputDrivers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }
    std::string strConsole() const { return strReadFile(m_clRoot.strPath("/dev/console")); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

// Each case: the LED states cleared, one display set and written.
void vShowAndWrite(const std::function<void()>& fnShow)
{
    // Clears only the stored states, without a write to the device. The one write is the vRefresh
    // at the end, so the word read back holds this display and nothing left from the case before.
    Orvane::LED::vClearAll(Orvane::LED::I_STORE_ONLY);
    fnShow();
    Orvane::LED::vRefresh();
}

} // namespace

// LED 5 is the centre of eleven, and the bar grows from it by one LED for each whole step of the
// drive sensitivity. At 0.1 a distance of 0.05 lights the centre alone, 0.25 gives two steps and
// so 5 to 7 or 3 to 5, and 3.0 stops at the end of the bar. With a single guide light only the
// centre and the far end of the bar are lit.
TEST_F(OutputDrivers, GuidelineDisplayGrowsFromTheCentre)
{
    vExpectInChild([] {
        rclCoreApp();
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetDefaults();
        rclCfg.vSetDriveSensitivity(0.1f);
        struct SCase {
            bool bDriveToVehicle, bSingle;
            double dDistance;
            CGuidelineBase::EDirection eDirection;
            // The LEDs expected to be lit, all others dark.
            std::set<int> aiOn;
        };
        const auto R = CGuidelineBase::MoveToRight, L = CGuidelineBase::MoveToLeft;
        // The last row shows that OnLine with a distance is drawn on the same side as MoveToRight.
        const SCase astCases[] = {
            {true, false, 0.05, R, {5}},          {true, false, 0.25, R, aiRange(5, 7)},
            {true, false, 3.0, R, aiRange(5, 10)}, {true, false, 0.05, L, {5}},
            {true, false, 0.25, L, aiRange(3, 5)}, {true, false, 3.0, L, aiRange(0, 5)},
            {true, true, 0.25, R, {5, 7}},          {true, true, 3.0, L, {0, 5}},
            // Swath view: the bar on the other side.
            {false, false, 0.25, R, aiRange(3, 5)}, {false, false, 3.0, L, aiRange(5, 10)},
            {true, false, 0.25, CGuidelineBase::OnLine, aiRange(5, 7)},
        };
        for (const SCase& st : astCases) {
            // Both settings are written for every row, so the rows do not depend on their order.
            rclCfg.vSetDriveToVehicle(st.bDriveToVehicle);
            rclCfg.vSetSingleGuideLight(st.bSingle);
            vShowAndWrite([&] { CLightbarViewer::vShowGuideline(st.dDistance, st.eDirection); });
            EXPECT_EQ(strSimProperty("led.word"), strWord(st.aiOn))
                << st.dDistance << " dir " << st.eDirection << " vehicle " << st.bDriveToVehicle << " single "
                << st.bSingle;
        }
        // A sensitivity of 0 (storable, out of range) fills the side.
        rclCfg.vSetDriveSensitivity(0.0f);
        // Set again, so this case does not depend on what the last row of the table left behind.
        rclCfg.vSetDriveToVehicle(true);
        rclCfg.vSetSingleGuideLight(false);
        // At a sensitivity of 0.1 this distance would light the centre alone; with 0 it fills the
        // side up to LED 10.
        vShowAndWrite([] { CLightbarViewer::vShowGuideline(0.01, CGuidelineBase::MoveToRight); });
        EXPECT_EQ(strSimProperty("led.word"), strWord(aiRange(5, 10)));
    });
}

// The heading error is in radians from 0 to a full turn, and angles above half a turn count to the
// other side: 1.0 lights LED 6, a full turn less 1.0 lights LED 4, and half a turn the end LED 10.
// Driving to the vehicle mirrors this, so 1.0 then gives LED 4.
TEST_F(OutputDrivers, ReturnPointDisplayLightsOneLedByTheHeadingError)
{
    vExpectInChild([] {
        rclCoreApp();
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetDefaults();
        struct SCase {
            bool bDriveToVehicle;
            double dDiff;
            int iLed;
        };
        const SCase astCases[] = {
            {false, 0.5, 5}, {false, 1.0, 6}, {false, CompGeom::I_TWO_PI - 1.0, 4}, {false, CompGeom::I_PI, 10},
            {true, 1.0, 4},  {true, CompGeom::I_TWO_PI - 1.0, 6}, {true, 0.0, 5},
        };
        for (const SCase& st : astCases) {
            rclCfg.vSetDriveToVehicle(st.bDriveToVehicle);
            vShowAndWrite([&] { CLightbarViewer::vShowReturnPoint(st.dDiff); });
            EXPECT_EQ(strSimProperty("led.word"), strWord({st.iLed})) << st.dDiff << " vehicle " << st.bDriveToVehicle;
        }
    });
}

TEST_F(OutputDrivers, LightbarFollowsModesPositionsBrightnessAndFlashesAfterAnAutoTermination)
{
    vExpectInChild([] {
        // The fake clock comes before the rig, so that what the rig sets up reads the fake time
        // from the start.
        CFakeClock clClock;
        CConsoleModelRig clRig;
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetDefaults();
        CGuidanceModes* pclModes = CGuidanceModes::pclGetInstance();
        EXPECT_EQ(pclModes->eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_GUIDANCE);
        EXPECT_EQ(pclModes->eGetGuidanceMode(), CGuidanceModes::I_GUIDANCE_LINE);
        // Every set is told, also one that changes nothing.
        int iSignals = 0;
        // The two signals count with different weights, so one number shows both: 11 is one of
        // each, while 2 or 20 would mean that one came twice and the other not at all.
        QObject::connect(pclModes, &CGuidanceModes::LightbarModeChanged, [&] { ++iSignals; });
        QObject::connect(pclModes, &CGuidanceModes::GuidanceModeChanged, [&] { iSignals += 10; });
        pclModes->vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_GUIDANCE);
        pclModes->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
        EXPECT_EQ(iSignals, 11);

        CLightbarViewer& rcl = LightbarViewer::clLightbarViewer();
        // The centre is lit as soon as the viewer is there, without a run of its timer.
        EXPECT_EQ(strSimProperty("led.word"), strWord({5}));
        // 50 % of 255 is 127.5, cut to 127.
        EXPECT_EQ(strSimProperty("led.brightness"), "127"); // LedBrightness 50 %
        EXPECT_TRUE(rcl.clRefreshTimer().isActive());
        EXPECT_EQ(rcl.clRefreshTimer().interval(), 1000);
        rclCfg.vSetLedBrightness(100);
        // A changed brightness reaches the device at once, unlike a changed mode, which waits for
        // a refresh.
        EXPECT_EQ(strSimProperty("led.brightness"), "255");

        // A changed mode shows at the next refresh: the timer's or a position's.
        pclModes->vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_ALL);
        EXPECT_EQ(strSimProperty("led.word"), strWord({5}));
        vTimeout(rcl);
        EXPECT_EQ(strSimProperty("led.word"), strWord(aiRange(0, 10)));
        pclModes->vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_CENTRE);
        // A position refreshes the display by itself, so no timeout is needed here.
        emit clSignaller().PositionCategory(clRig.rclModel());
        EXPECT_EQ(strSimProperty("led.word"), strWord({5}));
        // Guidance display without active guidance: the centre.
        pclModes->vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_GUIDANCE);
        pclModes->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
        vTimeout(rcl);
        EXPECT_EQ(strSimProperty("led.word"), strWord({5}));
        // Return point display without a return point: nothing.
        pclModes->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_RETURN_POINT);
        vTimeout(rcl);
        EXPECT_EQ(strSimProperty("led.word"), "0x0");
        pclModes->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);

        rcl.vNotifyOfLineAutoTermination();
        EXPECT_EQ(strSimProperty("led.word"), "0x0"); // nothing until the next refresh
        // Times count from the notice. The whole bar is lit at 100 and 600 ms and dark at 300 and
        // 4999 ms, the last still inside the 5 s; at 5100 ms the guidance display is back with its
        // centre LED.
        const struct {
            int iAtMs;
            std::set<int> aiOn;
        } astFlash[] = {{100, aiRange(0, 10)}, {300, {}}, {600, aiRange(0, 10)}, {4999, {}}, {5100, {5}}};
        int iNowMs = 0;
        for (const auto& st : astFlash) {
            // The table holds times since the start but the clock takes steps, so the row for 600
            // ms advances by 600 - 300 = 300 ms.
            CFakeClock::vAdvanceMs(st.iAtMs - iNowMs);
            // Set back after the advance and before the refresh, so the rows from 300 ms on all
            // run with the changed clock.
            if (st.iAtMs == 300)
                TimeStuff::stFakeTime.tv_sec -= 3600; // the clock set from GPS: the flash goes on for its 5 s
            iNowMs = st.iAtMs;
            vTimeout(rcl);
            EXPECT_EQ(strSimProperty("led.word"), strWord(st.aiOn)) << "at " << st.iAtMs << " ms";
        }
        // Both calls write to the device directly; the word is read back without a refresh
        // between.
        rcl.vAllLedsOff(false);
        EXPECT_EQ(strSimProperty("led.word"), "0x0");
        rcl.vAllLedsOn(false);
        EXPECT_EQ(strSimProperty("led.word"), strWord(aiRange(0, 10)));
    });
}

TEST_F(OutputDrivers, BacklightDimsForHeatAndRestoresTheStoredLevel)
{
    // The fixture is captured because strConsole reads the console file below its board root.
    vExpectInChild([this] {
        rclCoreApp();
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetDefaults();
        // Stored before the arbitrator is first reached, so it starts with this level: 80 % of 255
        // is 204.
        rclCfg.vSetLcdBrightness(80);
        WarningPopup::CRecordingWarningPopup& rclPopups = WarningPopup::clDefaultWarningPopup();
        // Emptied first, so the count of one below can only come from the dimming.
        rclPopups.vClear();
        BacklightArbitrator::CBacklightArbitrator& rcl = BacklightArbitrator::clBacklightArbitrator();
        EXPECT_EQ(strSimProperty("backlight.level"), "204"); // 80 %
        rcl.vSetBrightness(50);
        EXPECT_EQ(strSimProperty("backlight.level"), "127");

        TempMonitor::CTempMonitor& rclTemp = TempMonitor::clTempMonitor();
        // The alert is emitted by hand, so the test needs no temperature reading.
        emit rclTemp.TempAlertLevelChanged(TempMonitor::CTempMonitor::I_LEVEL_RAISED);
        // 63 is half of the 127 in force before, with the fraction dropped.
        EXPECT_EQ(strSimProperty("backlight.level"), "63");
        EXPECT_NE(strConsole().find("$PVLT:OverheatProtectionScreenDim\n"), std::string::npos);
        // An ASSERT, because the next line takes the first entry. That reference is used only
        // until the next alert, which adds another request to the list.
        ASSERT_EQ(rclPopups.clRequests().size(), 1u);
        const WarningPopup::SWarningRequest& st = rclPopups.clRequests()[0];
        EXPECT_EQ(st.clTitle, "Overheat Protection");
        EXPECT_EQ(st.clText, "Dimming backlight brightness to reduce heat.  Previous backlight brightness will be "
                             "restored when unit reaches a safe temperature.");
        EXPECT_EQ(st.fShowSeconds, 9.0f);
        EXPECT_EQ(st.fSecondShowSeconds, 3.0f);
        EXPECT_EQ(st.fQueueSeconds, 0.0f);
        EXPECT_EQ(st.iPriority, 2);

        // Neither a direct request nor a changed setting may lift the dimming while the alert
        // lasts. The request is dropped, while the setting counts later.
        rcl.vSetBrightness(200);
        rclCfg.vSetLcdBrightness(90); // the setting is stored, the screen stays dim
        EXPECT_EQ(strSimProperty("backlight.level"), "63");
        emit rclTemp.TempAlertLevelChanged(TempMonitor::CTempMonitor::I_LEVEL_CRITICAL);
        // Shown again (beside the power notifier's own warning at this level).
        int iDims = 0;
        // Only the requests for dimming are counted, by the start of their text, since other
        // notifiers add theirs to the same list.
        for (const WarningPopup::SWarningRequest& stShown : rclPopups.clRequests())
            iDims += stShown.clText.startsWith("Dimming") ? 1 : 0;
        EXPECT_EQ(iDims, 2);
        emit rclTemp.TempAlertLevelChanged(TempMonitor::CTempMonitor::I_LEVEL_NORMAL);
        // 90 % of 255 is 229.5, cut to 229.
        EXPECT_EQ(strSimProperty("backlight.level"), "229"); // the stored 90 %, not the last request
        // Requests take effect again once the level is normal: 10 % of 255 is 25.5, cut to 25.
        rcl.vSetBrightness(10);
        EXPECT_EQ(strSimProperty("backlight.level"), "25");
    });
}

// The divisor falls as the speed rises, and 65536 is what the output holds at speed 0. Three
// conditions are tried in turn: no fix at all, a speed below the minimum, and a fix period that is
// too long; each brings the divisor back to 65536.
TEST_F(OutputDrivers, SpeedOutputFollowsTheVelocityAboveItsMinimumWithAcceptableGps)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        OrvaneConfigData::clCfg().vSetDefaults();
        // Called only to bring the viewer into being; from then on it follows the signals.
        SpeedOutputViewer::clSpeedOutputViewer();
        EXPECT_EQ(strSimProperty("speed.enabled"), "1");
        EXPECT_EQ(strSimProperty("speed.divisor"), "65536");

        // No fix yet: GPS not acceptable, speed 0 whatever the velocity.
        emit clSignaller().Velocity(5.0, 0.0);
        EXPECT_EQ(strSimProperty("speed.divisor"), "65536");

        CPosition::SLatLonPos stFix;
        stFix.dLatitude = 50.0;
        stFix.dLongitude = 8.5;
        stFix.fTimeHMS = 120000.0f;
        clRig.rclModel().vNewPosition(CPosition(&stFix), 1, 0, 200);
        // Without an acceptable fix the divisors below would stay at 65536 for the wrong reason,
        // so this is checked first.
        ASSERT_TRUE(clRig.rclModel().bHaveAcceptableGps());
        emit clSignaller().Velocity(5.0, 1.0);
        // Speed and divisor have the constant product 18432: 18432 / 5.0 = 3686.4, cut to 3686,
        // and 18432 / 0.5 = 36864.
        EXPECT_EQ(strSimProperty("speed.divisor"), "3686");
        // The minimum itself still counts: 0.3 is treated as standing still, while 0.5 gives its
        // divisor.
        vSetRadarSpeedMin(0.5);
        emit clSignaller().Velocity(0.3, 1.0);
        EXPECT_EQ(strSimProperty("speed.divisor"), "65536");
        emit clSignaller().Velocity(0.5, 1.0);
        EXPECT_EQ(strSimProperty("speed.divisor"), "36864");
        // A fix period above 449 ms: not acceptable again.
        clRig.rclModel().vNewPosition(CPosition(&stFix), 1, 0, 500);
        emit clSignaller().Velocity(5.0, 1.0);
        EXPECT_EQ(strSimProperty("speed.divisor"), "65536");
    });
}
