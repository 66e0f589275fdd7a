// The system setup home: the Video entry following the video selector
// (modulesim), the way back home through the settings tab with every hosted
// wizard reset in order, a language change reaching all hosted wizards at
// once, and the home step while a hosted wizard is shown. Scenarios that
// rely on the selector's one probe run in a forked child.
#include "setup/SystemSetupGui.h"

#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "providers/CameraSelector.h"
#include "setup/ConsoleSetupGui.h"
#include "setup/CultureSetupGui.h"
#include "setup/GpsSetupGui.h"
#include "setup/LightbarSetupGui.h"
#include "setup/SettingsGui.h"
#include "setup/VideoSetupGui.h"

#include "ChildTest.h"
#include "SetupRig.h"
#include "TableTranslator.h"

#include <vector>

using namespace SetupTest;
using SystemSetupGui::CSystemSetupGui;

namespace {

// These initialisers run before main, in the order they are written. googletest sets its
// environments up in the order they were added and tears them down in reverse, so moving a line
// changes what is already running when the next one starts. googletest also takes ownership, so
// nothing here deletes them.
const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclLanguages = ::testing::AddGlobalTestEnvironment(new CLanguageEnvironment);
::testing::Environment* const s_pclDriver = ::testing::AddGlobalTestEnvironment(new CGpsDriverEnvironment);
::testing::Environment* const s_pclSelector = ::testing::AddGlobalTestEnvironment(new CSelectorEnvironment);

class SystemSetup : public CWizardTest {
protected:
    // The step value doubles as the button's index on the home page, so the enumerators and the
    // order of the buttons must stay in line.
    static COrvanePushButton* pclVideoEntry(const CSystemSetupGui& rcl)
    {
        return rcl.pclGetHomeButtons()->pclGetButton(SystemSetupGui::Video);
    }
    static std::string strEntry(const CSystemSetupGui& rcl, int iEntry)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }

    CManualTimeSource m_clTime; // the settings view's tab slide
};

} // namespace

// The entry is followed through three states: disabled before any answer, enabled after the
// probe's signal, disabled again after a negative one.
TEST_F(SystemSetup, VideoEntryUsableOnlyWhileTheSelectorAnswers)
{
    // What the scenario does to the selector singleton ends with the child, so other tests do not
    // inherit it.
    TestSupport::vExpectInChild([this] {
        CSystemSetupGui clHome(pclHost());
        clHome.show();
        EXPECT_FALSE(pclVideoEntry(clHome)->isEnabled());
        CameraSelector::CCameraSelector& rclSelector = *CameraSelector::CCameraSelector::pclGetInstance();
        bool bReported = false;
        // Connected after the home is built: Qt calls slots in the order of connection, so slots
        // the home connected in its constructor run before bReported turns true.
        QObject::connect(&rclSelector, &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                         [&](bool, CTString&, CTString&, CTString&) { bReported = true; });
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return bReported; }));
        EXPECT_TRUE(pclVideoEntry(clHome)->isEnabled());
        vTap(pclVideoEntry(clHome));
        EXPECT_EQ(clHome.eGetStep(), SystemSetupGui::Video);
        EXPECT_EQ(clHome.pclGetStack()->currentWidget(), clHome.pclGetVideoSetup());
        // Back to home first, otherwise the last check could not tell an ignored tap from a step
        // left over from the earlier one.
        clHome.vResetToHomeStep();

        // The slot above takes its strings by non-const reference, so a named object is needed;
        // one serves for all three.
        CTString clNone;
        emit rclSelector.HaveCameraSelectorRxd(false, clNone, clNone, clNone);
        EXPECT_FALSE(pclVideoEntry(clHome)->isEnabled());
        vTap(pclVideoEntry(clHome));
        EXPECT_TRUE(clHome.bAtHomeStep());
    });
}

// The wizards are first moved off their home pages, then the tab that is already current is tapped
// again, which is what must send everything home.
TEST_F(SystemSetup, TheSettingsTabBringsTheHomeBackAndEveryHostedWizardToItsHome)
{
    CSettingsGui clView(pclHost());
    clView.show();
    // Manual time moves only when told to, so a slide is carried through here without real
    // waiting. The same is needed after each tap on the tab.
    m_clTime.vAdvanceMs(2000);
    vTap(clView.pclGetButtonBar()->pclGetTabBar()->pclGetButton(OrvaneCommon::SystemPage));
    m_clTime.vAdvanceMs(2000);
    CSystemSetupGui& rclHome = *clView.pclGetSystemPage();
    ASSERT_EQ(clView.pclGetStack()->currentWidget(), &rclHome);

    vTap(rclHome.pclGetHomeButtons()->pclGetButton(SystemSetupGui::Gps));
    GpsSetupGui::CGpsSetupGui& rclGps = *rclHome.pclGetGpsSetup();
    EXPECT_EQ(rclHome.pclGetStack()->currentWidget(), &rclGps);
    rclGps.vNextStep();
    rclGps.vNextStep();
    // If the wizard were still at its home here, the reset checked below would have nothing to
    // undo, so the test stops.
    ASSERT_EQ(rclGps.eGetStep(), GpsSetupGui::Port);
    // The other wizards left on pages too; the order in which they go home.
    rclHome.pclGetLightbarSetup()->vSetStep(int(LightbarSetupGui::DisplayMode));
    rclHome.pclGetVideoSetup()->vSetStep(int(VideoSetupGui::CameraB));
    // Any page but 0 will do: QStackedWidget emits currentChanged only when the index really
    // changes, so a wizard left at 0 would be missing from the recorded list.
    rclHome.pclGetCultureSetup()->vSetStep(1);
    rclHome.pclGetConsoleSetup()->vSetStep(1);
    std::vector<std::string> astrReset;
    // Connected only now, so the moves above are not recorded. Each change adds the name and the
    // new index, so the GPS stack going to page 0 gives "gps0".
    for (const auto& st : {std::make_pair("lightbar", rclHome.pclGetLightbarSetup()->pclGetStack()),
                           std::make_pair("culture", rclHome.pclGetCultureSetup()->pclGetStack()),
                           std::make_pair("gps", rclGps.pclGetStack()),
                           std::make_pair("console", rclHome.pclGetConsoleSetup()->pclGetStack()),
                           std::make_pair("video", rclHome.pclGetVideoSetup()->pclGetStack())})
        QObject::connect(st.second, &QStackedWidget::currentChanged,
                         [&astrReset, pc = st.first](int i) { astrReset.push_back(pc + std::to_string(i)); });

    vTap(clView.pclGetButtonBar()->pclGetTabBar()->pclGetButton(OrvaneCommon::SystemPage));
    m_clTime.vAdvanceMs(2000);
    EXPECT_TRUE(rclHome.bAtHomeStep());
    EXPECT_EQ(rclHome.pclGetStack()->currentWidget(), rclHome.pclGetHomeButtons());
    // Comparing whole vectors checks the order, the target page 0 and that no wizard passes
    // through another page or changes twice.
    EXPECT_EQ(astrReset, (std::vector<std::string>{"lightbar0", "culture0", "gps0", "console0", "video0"}));
    // Entering the wizard again must open its home, not the Port page it was left on.
    vTap(rclHome.pclGetHomeButtons()->pclGetButton(SystemSetupGui::Gps));
    EXPECT_EQ(rclGps.eGetStep(), GpsSetupGui::Home);
    EXPECT_TRUE(rclHome.pclGetLightbarSetup()->bAtHomeStep());
}

TEST_F(SystemSetup, ALanguageChangeRetranslatesTheHomeAndTheHostedWizardsAtOnce)
{
    CSystemSetupGui clHome(pclHost());
    clHome.resize(GuiHelpers::clGetScaledSize(0));
    clHome.show();
    clHome.vSetStep(SystemSetupGui::Lightbar);
    LightbarSetupGui::CLightbarSetupGui& rclLightbar = *clHome.pclGetLightbarSetup();
    rclLightbar.vSetStep(int(LightbarSetupGui::LedSpacing));
    // Both pointers are taken before the translator is installed, so the same widgets must change
    // their text; rebuilding the pages would not do.
    const QLabel* pclSpacingTitle = rclLightbar.pclGetLedSpacingPage()->pclGetDetailDisplay()->pclGetLabel(0);
    const CCustomRadioButton* pclGpsOnly =
        clHome.pclGetGpsSetup()->pclGetTypePage()->pclGetButton(KSFamilyCommon::GpsUncorrectedOnly);
    EXPECT_TRUE(pclSpacingTitle->text().contains(QStringLiteral("LED Spacing")));
    vKeepPicture(clHome, QStringLiteral("system_lightbar_en"));

    TestSupport::CTableTranslator clGerman({{"Lightbar", QStringLiteral("Leuchtleiste")},
                                            {"Video", QStringLiteral("Kamera")},
                                            {"LED Spacing", QStringLiteral("LED-Abstand")},
                                            {"GPS Only", QStringLiteral("Nur GPS")}});
    // Qt posts the language change to the top-level widgets, so the texts change only once events
    // are processed. Qt keeps just a pointer to the translator, which must live until it is
    // removed.
    QCoreApplication::installTranslator(&clGerman);
    QCoreApplication::processEvents(); // the change events
    EXPECT_EQ(strEntry(clHome, SystemSetupGui::Lightbar), "Leuchtleiste");
    EXPECT_EQ(strEntry(clHome, SystemSetupGui::Video), "Kamera");
    EXPECT_TRUE(pclSpacingTitle->text().contains(QStringLiteral("LED-Abstand"))) << "on screen, at once";
    EXPECT_EQ(pclGpsOnly->text(), QStringLiteral("Nur GPS")) << "not on screen, at once";
    vKeepPicture(clHome, QStringLiteral("system_lightbar_de"));
    clHome.vSetStep(SystemSetupGui::Home);
    vKeepPicture(clHome, QStringLiteral("system_home_de"));
    // Removal is a second language change, so the last check covers the way back to the source
    // texts as well.
    QCoreApplication::removeTranslator(&clGerman);
    QCoreApplication::processEvents();
    EXPECT_EQ(strEntry(clHome, SystemSetupGui::Lightbar), "Lightbar");
}

TEST_F(SystemSetup, NotAtHomeWhileAnyHostedWizardIsShownWhateverItsStep)
{
    CSystemSetupGui clHome(pclHost());
    clHome.show();
    EXPECT_TRUE(clHome.bAtHomeStep());
    // The loop needs the hosted steps to be consecutive from Lightbar up to EndOfSteps; a step
    // added between them is then covered too.
    for (int iStep = SystemSetupGui::Lightbar; iStep < SystemSetupGui::EndOfSteps; ++iStep) {
        SCOPED_TRACE(iStep);
        const auto eStep = static_cast<SystemSetupGui::ESteps>(iStep);
        clHome.vSetStep(eStep);
        // The hosted wizard is at its own home while the system home is not: the outer answer
        // depends on the outer step alone.
        EXPECT_TRUE(clHome.pclGetWizard(eStep)->bAtHomeStep());
        EXPECT_FALSE(clHome.bAtHomeStep());
        EXPECT_EQ(clHome.pclGetStack()->currentWidget(), clHome.pclGetWizard(eStep));
        // A value outside the steps keeps the step.
        clHome.vSetStep(static_cast<SystemSetupGui::ESteps>(-1));
        EXPECT_EQ(clHome.eGetStep(), eStep);
        clHome.vSetStep(SystemSetupGui::Home);
        EXPECT_TRUE(clHome.bAtHomeStep());
    }
}
