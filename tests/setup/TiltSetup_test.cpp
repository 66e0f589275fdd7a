// The tilt wizard walked with taps on the offscreen platform, against
// modulesim playing the tilt module on canmuxd: the one-page wizard while
// the correction is off, what switching stores and tells the model, the
// level positions recorded (the frames the module heard, the console
// stream's lines) on each way through the pages, and the pictures.
#include "setup/TiltSetupGui.h"

#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OkayButtonWidget.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "providers/AutoSteerProvider.h"

#include "ModuleLog.h"
#include "SetupRig.h"

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

using namespace SetupTest;
using TiltSetupGui::CTiltSetupGui;

namespace {

// Registered before main in this order, so the module environment is set up after the first one
// and torn down before it.
const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclModules =
    ::testing::AddGlobalTestEnvironment(new CModuleEnvironment({"-s", "tilt"}));

class TiltSetup : public CWizardTest {
protected:
    // Gives the value shown on the home page's only checked entry, "ON" or "OFF", as a std::string
    // that googletest prints readably on failure.
    static std::string strHome(const CTiltSetupGui& rcl)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(TiltSetupGui::TiltEnable)->clGetDetailText().toStdString();
    }
    // The level commands the module heard since the mark. A frame of our
    // own sent after them (engage permission, by the same provider and
    // socket) shows that everything before it has arrived.
    static std::vector<std::string> astrLevelFrames(const TestSupport::CModuleLog& rclLog)
    {
        // The wait asks for two marker frames, in line with the level commands, which the table
        // below also expects in pairs. Without the wait an empty result could just mean that the
        // frames were still on their way.
        AutoSteerProvider::clAutoSteer().vSendEngageOkay(false);
        EXPECT_TRUE(rclLog.bWaitFor("steer", {"1400"}, 2));
        // "51" picks out both level commands, 5101 and 5102, and leaves out the 1400 marker.
        return rclLog.astrPayloads("steer", {"51"});
    }
};

} // namespace

// With the correction off, the on/off page is also the last one: the footer reads 1/1 with the
// flag, and forward leads home instead of to a level page.
TEST_F(TiltSetup, OffTheWizardIsOnePageAndRecordsNothing)
{
    TestSupport::CModuleLog clLog;
    auto pclWizard = pclShowWizard<CTiltSetupGui>();
    EXPECT_EQ(strHome(*pclWizard), "OFF");
    EXPECT_FALSE(rclModel().bTiltCorrectionsEnabled());
    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    ASSERT_EQ(pclWizard->eGetStep(), TiltSetupGui::TiltEnable);
    // Button 0 is OFF and button 1 is ON, here and in the tests below.
    EXPECT_TRUE(pclWizard->pclGetTiltEnablePage()->pclGetButton(0)->isChecked());
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/1 back counter flag");
    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "0/1 - - arrow");
    // Forward was tapped twice since the log was created, and neither tap may have sent a level
    // command.
    EXPECT_TRUE(astrLevelFrames(clLog).empty());
}

TEST_F(TiltSetup, SwitchingStoresOnlyChangesAndTheModelFollows)
{
    // Stored before the wizard is built, because the model is expected to follow the stored value
    // from construction on.
    rclCfg().vSetTiltCorrectionEnabled(true);
    auto pclWizard = pclShowWizard<CTiltSetupGui>();
    EXPECT_TRUE(rclModel().bTiltCorrectionsEnabled()) << "from construction on";
    EXPECT_EQ(strHome(*pclWizard), "ON");
    // The spy counts from here, so anything emitted during construction is left out of the counts
    // below.
    QSignalSpy clEmitted(pclWizard.get(), &CTiltSetupGui::SetTiltCorrectionsEnabled);
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(TiltSetupGui::TiltEnable));
    // Four pages with the correction on: on/off, two level positions and the finish.
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/4 back counter arrow");

    vTap(pclWizard->pclGetTiltEnablePage()->pclGetButton(1)); // ON, as stored
    // Tapping the choice that is already stored must not emit; only the tap on OFF below brings
    // the count to 1.
    EXPECT_EQ(clEmitted.count(), 0);
    vTap(pclWizard->pclGetTiltEnablePage()->pclGetButton(0)); // OFF
    EXPECT_EQ(clEmitted.count(), 1);
    EXPECT_FALSE(rclCfg().bGetTiltCorrectionEnabled());
    EXPECT_EQ(rclCfg().rclValue(COrvaneConfigDataValues::I_TILT_CORRECTION_ENABLED).iGetInt(), 1360001);
    EXPECT_FALSE(rclModel().bTiltCorrectionsEnabled());
    // The page count drops from 4 to 1 while the page is open, so the same page becomes the last
    // and its arrow turns into the flag.
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/1 back counter flag");
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    EXPECT_EQ(strHome(*pclWizard), "OFF");
}

// Leaving a level page by OK or by the forward button records its position; leaving it by back
// does not. The table walks through both ways and repeats positions already recorded.
TEST_F(TiltSetup, EachPositionIsRecordedWhenItsPageIsLeftForward)
{
    rclCfg().vSetTiltCorrectionEnabled(true);
    auto pclWizard = pclShowWizard<CTiltSetupGui>();
    CWizardStepWidget* pclFooter = pclWizard->pclGetStepWidget();
    const auto fnForward = [&] { vTap(pclFooter->pclGetForwardButton()); };
    const auto fnBack = [&] { vTap(pclFooter->pclGetBackButton()); };
    // Use this only where the current page is a COkayButtonWidget, as on the level and finish
    // pages. On another page the qobject_cast gives null.
    const auto fnOkay = [&] {
        vTap(qobject_cast<COkayButtonWidget*>(pclWizard->pclGetStack()->currentWidget())->pclGetOkayButton());
    };
    struct SStep {
        const char* pcName;
        std::function<void()> fnTap;
        TiltSetupGui::ESteps eStep;
        const char* pcFooter;
        std::vector<std::string> astrFrames; // level commands the module heard
        const char* pcConsole;               // lines on the console stream
    };
    // Each row starts on the page where the row before ended, so rows cannot be reordered or
    // dropped alone. For example, "back twice" goes from Finish through LevelStep_2 to
    // LevelStep_1, and the next row records position one from there.
    const SStep astSteps[] = {
        {"to the on/off page", fnForward, TiltSetupGui::TiltEnable, "1/4 back counter arrow", {}, ""},
        {"to position one", fnForward, TiltSetupGui::LevelStep_1, "2/4 back counter arrow", {}, ""},
        {"OK: position one recorded", fnOkay, TiltSetupGui::LevelStep_2, "3/4 back counter arrow", {"5101", "5101"},
         "$PVLT,DBG,Set level step 1\n"},
        {"OK: position two recorded", fnOkay, TiltSetupGui::Finish, "4/4 back counter flag", {"5102", "5102"},
         "$PVLT,DBG,Set level step 2\n"},
        // The vehicle stands in position two: going back records nothing.
        {"back from the finish", fnBack, TiltSetupGui::LevelStep_2, "3/4 back counter arrow", {}, ""},
        {"position two again", fnForward, TiltSetupGui::Finish, "4/4 back counter flag", {"5102", "5102"},
         "$PVLT,DBG,Set level step 2\n"},
        {"back twice", [&] { fnBack(); fnBack(); }, TiltSetupGui::LevelStep_1, "2/4 back counter arrow", {}, ""},
        {"forward: position one again", fnForward, TiltSetupGui::LevelStep_2, "3/4 back counter arrow",
         {"5101", "5101"}, "$PVLT,DBG,Set level step 1\n"},
        {"forward to the finish", fnForward, TiltSetupGui::Finish, "4/4 back counter flag", {"5102", "5102"},
         "$PVLT,DBG,Set level step 2\n"},
        {"OK on the finish page: home", fnOkay, TiltSetupGui::Home, "0/4 - - arrow", {}, ""},
    };
    for (const SStep& st : astSteps) {
        SCOPED_TRACE(st.pcName);
        // New logs for each row, created before the tap, so a row sees its own frames and lines
        // and none from earlier rows.
        TestSupport::CModuleLog clLog;
        TestSupport::CConsoleLog clConsole;
        st.fnTap();
        EXPECT_EQ(pclWizard->eGetStep(), st.eStep);
        EXPECT_EQ(strFooter(*pclFooter), st.pcFooter);
        // Rows with an empty list rely on the marker frame in astrLevelFrames: it proves that
        // nothing was sent, not merely that nothing has arrived yet.
        EXPECT_EQ(astrLevelFrames(clLog), st.astrFrames);
        EXPECT_EQ(clConsole.strText(), st.pcConsole);
    }
}

TEST_F(TiltSetup, HelpOfEveryPage)
{
    // The level and finish pages are reached only with the correction on; with it off, the loop
    // below would go round between home and the first page without end.
    rclCfg().vSetTiltCorrectionEnabled(true);
    auto pclWizard = pclShowWizard<CTiltSetupGui>();
    // Listed in the order of the wizard, since the walk goes forward only. The expected string is
    // the help's title and text joined by "|".
    const std::pair<TiltSetupGui::ESteps, const char*> astPages[] = {
        {TiltSetupGui::TiltEnable,
         "Tilt Gyro Module|The Tilt Gyro Module allows for tilt correction.  Select either on or off.  When \"on\" is "
         "selected, tilt correction will be applied to the GPS antenna position to correct for ground slope.\nNote: If "
         "Rowkeeper is being used, a Tilt Gyro Module is built into the system."},
        {TiltSetupGui::LevelStep_1, "Level Tilt Position One|Note: Antenna Height must be entered prior to Tilt "
                                    "Calibration.  Position the vehicle on a level surface and press \"OK\" to advance "
                                    "to the next step."},
        {TiltSetupGui::LevelStep_2,
         "Level Tilt Position Two|Note: Antenna Height must be entered prior to Tilt Calibration.  Turn the vehicle "
         "180 degrees and reposition the vehicle at the same location.  Press \"OK\" to record the level position."},
        {TiltSetupGui::Finish, "Tilt Calibration Completed|Press OK to continue"},
    };
    for (const auto& st : astPages) {
        while (pclWizard->eGetStep() != st.first)
            vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        // findChild searches the current page at any depth, so the same line serves for the radio
        // button page and the OK pages alike.
        vTap(pclWizard->pclGetStack()->currentWidget()->findChild<CDetailDisplayWidget*>()->pclGetButton());
        EXPECT_EQ(strShownHelp(), st.second);
        // The help must be closed before the next page is tapped; if that fails, the remaining
        // pages cannot be checked, so the test stops.
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    }
}

TEST_F(TiltSetup, PicturesOfEveryPage)
{
    rclCfg().vSetTiltCorrectionEnabled(true);
    for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::SVga}) {
        // The variant is chosen before the wizard is built, and each screen type gets a new wizard
        // that starts at home.
        vUseVariant(eType);
        auto pclWizard = pclShowWizard<CTiltSetupGui>();
        // The names follow the forward order. Each picture is taken before the tap that leaves its
        // page, so the first shows the home and the tap after "tilt_finish" has no picture of its
        // own.
        const char* const apcPages[] = {"tilt_home", "tilt_enable", "tilt_level_1", "tilt_level_2", "tilt_finish"};
        for (const char* pcPage : apcPages) {
            vKeepPicture(*pclWizard, pcPage);
            vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        }
    }
}
