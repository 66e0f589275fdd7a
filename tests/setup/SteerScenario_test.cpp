// The autosteer tab against real components in one process: canmuxd,
// modulesim playing the steering module, the real provider (its probe finds
// the module), the console's autosteer viewer and the autosteer home in an
// offscreen window, walked with taps as an operator would. The module's
// record holds exactly what the walk sent, nothing more, settingctl reads the settings
// back, and every page is kept as a picture. Without an answering module
// the pages store and send the same.
#include "setup/ASCalibrationGui.h"
#include "setup/AutoSteerSetupGui.h"
#include "setup/MaxDutyCycleWidget.h"
#include "setup/MinDutyCycleWidget.h"
#include "setup/TimedValveTest.h"
#include "setup/ValveSetupGui.h"
#include "setup/ValveTestWidget.h"

#include "console/AutoSteerViewer.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/RadioButtonSelectorWidget.h"

#include "SteerRig.h"

#include <QLabel>

#include <memory>

using namespace SetupTest;
using namespace SteerTest;

namespace {

// The stand-ins are started by each test: the module answers in one, not in the other.
const bool s_bEnvironment = bRegisterEnvironment(false);

class SteerScenario : public CSteerTest {
protected:
    // The clocks are faked once the probe has ended (the test's first step).
    void SetUp() override { SetupTest::CWizardTest::SetUp(); }

    static std::string strHome(const CHomeButtonsWidget* pcl, int iEntry)
    {
        return pcl->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
};

} // namespace

TEST_F(SteerScenario, TheOperatorSetsUpAssistedSteering)
{
    CSteeringModule clModule;
    ASSERT_TRUE(clModule.bReady());
    ASSERT_TRUE(clModule.bFound());
    vFakeClocks();

    rclCfg().vSetAutosteerEnable(false);
    CAutoSteerViewer clViewer; // main's order: the viewer before the settings view
    TestSupport::vHoldGpsLossCheck();
    auto pclTab = pclShowWizard<AutoSteerSetupGui::CAutoSteerSetupGui>();
    AutoSteerSetupGui::CAutoSteerSetupGui& rclTab = *pclTab;
    const CHomeButtonsWidget* pclHome = rclTab.pclGetHomeButtons();
    ValveSetupGui::CValveSetupGui& rclValve = *rclTab.pclGetValvePage();
    ASCalibrationGui::CASCalibrationGui& rclCalibration = *rclTab.pclGetConfigurePage();
    m_clRecord.vMark();
    vKeepPicture(rclTab, "autosteer_home_off");

    // Assisted steering on; the settings view brings the tab home.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::AutoSteerEnable));
    vTap(rclTab.pclGetEnablePage()->pclGetButton(1));
    EXPECT_TRUE(rclModel().bAutoSteerEnabled());
    vKeepPicture(rclTab, "autosteer_enable");
    rclTab.vResetToHomeStep();
    EXPECT_EQ(strHome(pclHome, 1), "ON");
    vKeepPicture(rclTab, "autosteer_home");

    // Valve frequency 2.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::Valve));
    vKeepPicture(rclTab, "valve_home");
    vTap(rclValve.pclGetHomeButtons()->pclGetButton(ValveSetupGui::ValveFreq));
    vType(rclValve.pclGetValveFreqPage(), "2");
    vKeepPicture(rclTab, "valve_frequency");

    // A left minimum-duty test, left through the settings view.
    vTap(rclValve.pclGetStepWidget()->pclGetForwardButton());
    vTap(rclValve.pclGetDCLeftPage()->pclGetStartButton());
    EXPECT_FALSE(rclValve.pclGetStepWidget()->isEnabled());
    vKeepPicture(rclTab, "valve_dc_left_testing");
    rclTab.vResetToHomeStep();
    EXPECT_TRUE(rclValve.bAtHomeStep());
    EXPECT_TRUE(rclValve.pclGetStepWidget()->isEnabled());
    EXPECT_FALSE(rclValve.pclGetDCLeftPage()->bTestRunning());

    // The other two duty-cycle pages, seen on the way.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::Valve));
    vTap(rclValve.pclGetHomeButtons()->pclGetButton(ValveSetupGui::DCRight));
    vKeepPicture(rclTab, "valve_dc_right");
    vTap(rclValve.pclGetStepWidget()->pclGetForwardButton());
    vKeepPicture(rclTab, "valve_dc_max");
    vTap(rclValve.pclGetStepWidget()->pclGetForwardButton());
    EXPECT_EQ(strHome(rclValve.pclGetHomeButtons(), ValveSetupGui::ValveFreq), "2");
    rclTab.vResetToHomeStep();

    // The valve driven right for 2.5 s.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::ValveTest));
    CTimedValveTest& rclTest = rclTab.pclGetValveTestPage()->rclTest();
    vTap(rclTest.pclGetRightButton());
    vAdvanceMs(2500);
    vKeepPicture(rclTab, "valve_test_right");
    vTap(rclTest.pclGetStopButton());
    EXPECT_EQ(rclTest.pclGetTimeLabel()->text(), "2.5 s");
    vKeepPicture(rclTab, "valve_test_stopped");
    rclTab.vResetToHomeStep();

    // Calibration: gain up once, then on to the look-ahead and up once.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::Configure));
    vKeepPicture(rclTab, "calibration_home");
    vTap(rclCalibration.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::ValveGain));
    vTap(rclCalibration.pclGetValveGainPage()->pclGetButton(0));
    vKeepPicture(rclTab, "calibration_valve_gain");
    const char* const apcPages[] = {"calibration_aggressiveness", "calibration_deadband", "calibration_lookahead"};
    for (const char* pcPage : apcPages) {
        vTap(rclCalibration.pclGetStepWidget()->pclGetForwardButton());
        vKeepPicture(rclTab, pcPage);
    }
    vTap(rclCalibration.pclGetLookAheadPage()->pclGetButton(0));
    EXPECT_EQ(rclModel().dGetAutoSteerLookAhead(), static_cast<double>(4.1f));
    vTap(rclCalibration.pclGetStepWidget()->pclGetForwardButton());
    EXPECT_EQ(strHome(rclCalibration.pclGetHomeButtons(), ASCalibrationGui::ValveGain), "25.1");
    EXPECT_EQ(strHome(rclCalibration.pclGetHomeButtons(), ASCalibrationGui::LookAhead), "4.1 s");
    rclTab.vResetToHomeStep();

    AStrings astrWant;
    const auto vAdd = [&](size_t uiTimes, const std::string& str) { astrWant.insert(astrWant.end(), uiTimes, str); };
    vAdd(2, strFrequencyCommand(175)); // the keypad shown announces the stored value
    vAdd(4, strFrequencyCommand(2));   // the wizard's two, the viewer's two
    vAdd(1, strValveTest(ValveTestMinDutyLeft));
    vAdd(2, STR_STOP);                  // the page hidden by the reset
    vAdd(2, STR_STOP);                  // the right page hidden by Next
    vAdd(1, strValveTest(ValveTestRight));
    vAdd(2, STR_STOP);
    vAdd(2, strValueCommand(SkardenProtocol::SetProportionalGain, 25.1f));
    vAdd(2, strValueCommand(SkardenProtocol::SetLookAhead, 4.1f));
    EXPECT_EQ(m_clRecord.astrHeard(), astrWant);

    ASSERT_TRUE(rclCfg().bSave());
    const std::map<std::string, std::string> mapListed = astListedSettings();
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_ENABLE"), "ID_AUTOSTEER_ON");
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_VALVE_FREQUENCY"), "2");
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_MIN_DUTY_LEFT"), "0.000000");
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_VALVE_GAIN"), "25.100000");
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_LOOKAHEAD"), "4.100000");
    EXPECT_EQ(mapListed.at("ID_AUTOSTEER_SENSITIVITY"), "9");
}

TEST_F(SteerScenario, WithoutAnAnsweringModuleThePagesStoreAndSendAlike)
{
    CSteeringModule clModule({"-s", "steering", "-q", "steer"});
    ASSERT_TRUE(clModule.bReady());
    ASSERT_FALSE(clModule.bFound());
    vFakeClocks();

    CAutoSteerViewer clViewer;
    TestSupport::vHoldGpsLossCheck();
    auto pclTab = pclShowWizard<AutoSteerSetupGui::CAutoSteerSetupGui>();
    AutoSteerSetupGui::CAutoSteerSetupGui& rclTab = *pclTab;
    ValveSetupGui::CValveSetupGui& rclValve = *rclTab.pclGetValvePage();
    m_clRecord.vMark();

    vTap(rclTab.pclGetHomeButtons()->pclGetButton(AutoSteerSetupGui::Valve));
    vTap(rclValve.pclGetHomeButtons()->pclGetButton(ValveSetupGui::DCLeft));
    vTap(rclValve.pclGetDCLeftPage()->pclGetValueList()->pclGetButton(0));
    vTap(rclValve.pclGetStepWidget()->pclGetForwardButton());
    vTap(rclValve.pclGetStepWidget()->pclGetForwardButton());
    vTap(rclValve.pclGetDCMaxPage()->pclGetMinusButton());
    rclTab.vResetToHomeStep();
    vTap(rclTab.pclGetHomeButtons()->pclGetButton(AutoSteerSetupGui::ValveTest));
    vTap(rclTab.pclGetValveTestPage()->rclTest().pclGetLeftButton());
    vTap(rclTab.pclGetValveTestPage()->rclTest().pclGetStopButton());
    rclTab.vResetToHomeStep();
    vTap(rclTab.pclGetHomeButtons()->pclGetButton(AutoSteerSetupGui::Configure));
    vTap(rclTab.pclGetConfigurePage()->pclGetHomeButtons()->pclGetButton(ASCalibrationGui::ValveGain));
    vTap(rclTab.pclGetConfigurePage()->pclGetValveGainPage()->pclGetButton(1));

    EXPECT_EQ(rclCfg().fGetAutosteerMinDutyLeft(), 0.1f);
    EXPECT_EQ(rclCfg().fGetAutosteerMaxDuty(), 99.0f);
    EXPECT_EQ(rclCfg().fGetAutosteerValveGain(), 24.9f);
    AStrings astrWant;
    const auto vAdd = [&](size_t uiTimes, const std::string& str) { astrWant.insert(astrWant.end(), uiTimes, str); };
    vAdd(2, strValueCommand(SkardenProtocol::SetValveLeftMinDuty, 0.1f));
    vAdd(4, STR_STOP); // both minimum pages hidden on the way
    vAdd(4, strValueCommand(SkardenProtocol::SetValveMaxDuty, 99.0f));
    vAdd(1, strValveTest(ValveTestLeft));
    vAdd(2, STR_STOP);
    vAdd(2, strValueCommand(SkardenProtocol::SetProportionalGain, 24.9f));
    EXPECT_EQ(m_clRecord.astrHeard(), astrWant);
}
