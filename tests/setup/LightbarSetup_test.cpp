// The lightbar wizard with the real lightbar driver on boardsim: all LEDs
// while the wizard is on screen and the former mode after it, the brightness
// at once, shows and hides by the window system, the spacing in feet and
// metres, clamped stored values, the display mode list and the walk home.
// The driver redraws on each handled position; no test waits for its timer.
#include "setup/LightbarSetupGui.h"

#include "devices/OrvaneLED.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "model/Signaller.h"
#include "providers/GuidanceModes.h"
#include "providers/LightbarViewer.h"

#include "BoardRecord.h"
#include "SetupRig.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdio>

using namespace SetupTest;
using GuidanceArbitrator::CGuidanceModes;
using LightbarSetupGui::CLightbarSetupGui;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclDriver = ::testing::AddGlobalTestEnvironment(new CGpsDriverEnvironment);

class LightbarSetup : public CWizardTest {
protected:
    void SetUp() override
    {
        CWizardTest::SetUp();
        LightbarViewer::clLightbarViewer();
        rclModes().vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_GUIDANCE);
    }

    static CGuidanceModes& rclModes() { return *CGuidanceModes::pclGetInstance(); }
    // The driver's redraw on a handled position.
    void vRedraw() { emit clSignaller().PositionCategory(rclModel()); }
    static std::string strLeds() { return TestSupport::strSimProperty("led.word"); }
    static std::string strBrightness() { return TestSupport::strSimProperty("led.brightness"); }

    static std::string strHome(const CLightbarSetupGui& rcl, int iEntry)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
    static std::string strSpacingShown(const CLightbarSetupGui& rcl)
    {
        return rcl.pclGetLedSpacingPage()->pclGetKeypad()->clGetDisplayText().toStdString();
    }
    static std::string strModeShown(const CLightbarSetupGui& rcl)
    {
        return rcl.pclGetDisplayModePage()->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    // As the window system delivers it (sendEvent would clear the flag).
    template <class TEvent>
    static void vSpontaneous(QWidget& rclWidget)
    {
        TEvent clEvent;
        QSpontaneKeyEvent::setSpontaneous(&clEvent);
        qApp->notify(&rclWidget, &clEvent);
    }
    void vNext(const CLightbarSetupGui& rcl) { vTap(rcl.pclGetStepWidget()->pclGetForwardButton()); }
};

std::string strAllLeds()
{
    bool abOn[Orvane::LED::iNumLEDs];
    for (bool& b : abOn)
        b = true;
    char ac[16];
    std::snprintf(ac, sizeof ac, "0x%X", Orvane::LED::uiLedWord(abOn));
    return ac;
}

} // namespace

TEST_F(LightbarSetup, AllLedsWhileOnScreenAtTheStoredBrightnessTheFormerModeAfter)
{
    EXPECT_EQ(strAllLeds(), "0xF87F");
    vRedraw();
    const std::string strGuidance = strLeds();
    ASSERT_NE(strGuidance, strAllLeds());
    EXPECT_EQ(strBrightness(), "127"); // 50 %

    CLightbarSetupGui clWizard(pclHost());
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_GUIDANCE) << "building shows nothing";
    clWizard.show();
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_ALL);
    EXPECT_EQ(strLeds(), strGuidance) << "the driver shows the mode at its next redraw";
    vRedraw();
    EXPECT_EQ(strLeds(), "0xF87F");
    EXPECT_EQ(strBrightness(), "127");

    // 50 -> 51 % brightens the lit LEDs at once: 51 x 255 / 100.
    clWizard.vSetStep(int(LightbarSetupGui::LedBrightness));
    vTap(clWizard.pclGetLedBrightnessPage()->pclGetButton(0));
    EXPECT_EQ(rclCfg().iGetLedBrightness(), 51);
    EXPECT_EQ(strBrightness(), "130");

    clWizard.hide();
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_GUIDANCE);
    vRedraw();
    EXPECT_EQ(strLeds(), strGuidance);

    // The saved mode is the one of each show.
    rclModes().vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_CENTRE);
    clWizard.show();
    clWizard.hide();
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_CENTRE);
}

TEST_F(LightbarSetup, ShowsAndHidesByTheWindowSystemChangeNothing)
{
    CLightbarSetupGui clWizard(pclHost());
    // A spontaneous hide before any show has nothing to restore.
    rclModes().vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_CENTRE);
    vSpontaneous<QHideEvent>(clWizard);
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_CENTRE);
    vSpontaneous<QShowEvent>(clWizard);
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_CENTRE);

    clWizard.show();
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_ALL);
    // The screen re-exposed while the wizard stays: no save of mode 1 over
    // the saved one, no restore.
    vSpontaneous<QShowEvent>(clWizard);
    vSpontaneous<QHideEvent>(clWizard);
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_ALL);
    clWizard.hide();
    EXPECT_EQ(rclModes().eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_CENTRE);
}

TEST_F(LightbarSetup, SpacingInFeetThenMetresAtOnceOnThePageAtHomeAfterTheNextReturn)
{
    auto pclWizard = pclShowWizard<CLightbarSetupGui>();
    EXPECT_EQ(strHome(*pclWizard, 1), "1.50 ft");
    pclWizard->vSetStep(int(LightbarSetupGui::LedSpacing));
    EXPECT_EQ(strSpacingShown(*pclWizard), "1.50");

    rclCfg().vSetMetric(true); // as the culture wizard sets it
    EXPECT_EQ(strSpacingShown(*pclWizard), "0.46");
    EXPECT_EQ(strHome(*pclWizard, 1), "1.50 ft") << "the home entry follows at the next return";
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    EXPECT_EQ(strHome(*pclWizard, 1), "0.46 m");

    // A spacing typed in metres goes to the store as it is.
    pclWizard->vSetStep(int(LightbarSetupGui::LedSpacing));
    vType(pclWizard->pclGetLedSpacingPage(), "C1.2");
    EXPECT_FLOAT_EQ(rclCfg().fGetDriveSensitivity(), 1.2f);
    vType(pclWizard->pclGetLedSpacingPage(), "C5"); // above 3.0 m
    EXPECT_FLOAT_EQ(rclCfg().fGetDriveSensitivity(), 1.2f);
}

TEST_F(LightbarSetup, StoredValuesOutsideTheStoresRangeAreShownClamped)
{
    struct SCase {
        float fSpacing;
        int iBrightness;
        const char* pcSpacing;
        float fBrightness;
    };
    for (const SCase& st : {SCase{5.0f, 150, "3.00", 100.0f}, SCase{-1.0f, -20, "0.01", 0.0f}}) {
        SCOPED_TRACE(st.pcSpacing);
        rclCfg().vSetMetric(true);
        rclCfg().vSetDriveSensitivity(st.fSpacing);
        rclCfg().vSetLedBrightness(st.iBrightness);
        CLightbarSetupGui clWizard(pclHost());
        EXPECT_EQ(strSpacingShown(clWizard), st.pcSpacing);
        EXPECT_EQ(clWizard.pclGetLedBrightnessPage()->fGetValue(), st.fBrightness);
    }
}

TEST_F(LightbarSetup, DisplayModeSwathByDefaultVehicleStoresTrueAndTheListWraps)
{
    auto pclWizard = pclShowWizard<CLightbarSetupGui>();
    EXPECT_EQ(strHome(*pclWizard, 2), "Swath");
    vNext(*pclWizard);
    vNext(*pclWizard);
    ASSERT_EQ(pclWizard->eGetStep(), LightbarSetupGui::DisplayMode);
    CPickListWidget* pclList = pclWizard->pclGetDisplayModePage();
    EXPECT_EQ(pclList->iGetCount(), 2);
    EXPECT_EQ(strModeShown(*pclWizard), "Swath");
    EXPECT_FALSE(rclCfg().bGetDriveToVehicle());

    const auto vStep = [&] { vTap(pclList->pclGetButton(0)); };
    vStep();
    EXPECT_EQ(strModeShown(*pclWizard), "Vehicle");
    EXPECT_TRUE(rclCfg().bGetDriveToVehicle());
    vStep();
    EXPECT_EQ(strModeShown(*pclWizard), "Swath");
    EXPECT_FALSE(rclCfg().bGetDriveToVehicle());
    vStep();

    // A retranslation rebuilds the list on the stored choice without doubles.
    pclWizard->vRetranslate();
    EXPECT_EQ(pclList->iGetCount(), 2);
    EXPECT_EQ(strModeShown(*pclWizard), "Vehicle");
    EXPECT_TRUE(rclCfg().bGetDriveToVehicle());
}

TEST_F(LightbarSetup, NextOnTheLastPageGoesHomeWhoseEntriesShowTheValues)
{
    rclCfg().vSetLedBrightness(73);
    rclCfg().vSetDriveToVehicle(true);
    auto pclWizard = pclShowWizard<CLightbarSetupGui>();
    const CWizardStepWidget& rclFooter = *pclWizard->pclGetStepWidget();
    EXPECT_EQ(strFooter(rclFooter), "0/3 - - arrow");
    const std::vector<std::string> astrFooters = {"1/3 back counter arrow", "2/3 back counter arrow",
                                                  "3/3 back counter flag"};
    for (const std::string& str : astrFooters) {
        vNext(*pclWizard);
        EXPECT_EQ(strFooter(rclFooter), str);
        vKeepPicture(*pclWizard, QStringLiteral("lightbar_%1").arg(pclWizard->eGetStep()));
    }
    vNext(*pclWizard);
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    EXPECT_EQ(strHome(*pclWizard, 1), "1.50 ft");
    EXPECT_EQ(strHome(*pclWizard, 2), "Vehicle");
    EXPECT_EQ(strHome(*pclWizard, 3), "73");
    vKeepPicture(*pclWizard, QStringLiteral("lightbar_home"));

    // Prev at home stays; help follows the step.
    pclWizard->vPrevStep();
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    pclWizard->vSetStep(int(LightbarSetupGui::LedBrightness));
    pclWizard->vShowHelp();
    EXPECT_EQ(strShownHelp(), "LED Brightness|The brightness of the LEDs is adjusted on this screen.");
}
