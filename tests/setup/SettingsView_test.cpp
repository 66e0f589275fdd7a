// The settings view on the offscreen platform: its geometry at two screen
// variants, the page each tab shows by the modules present, taps on the
// shown tab, the first show and later ones, Home, the notices' texts after a
// language change, the three page operations' bad values, and pictures of
// every tab and of every hosted wizard's home at every screen variant.
#include "setup/SettingsGui.h"

#include "guikit/ManualTimeSource.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "setup/AutoSteerSetupGui.h"
#include "setup/EmptySetupGui.h"
#include "setup/GpsSetupGui.h"
#include "setup/GuidanceSetupGui.h"
#include "setup/LightbarSetupGui.h"
#include "setup/SwmSetupGui.h"
#include "setup/SystemSetupGui.h"
#include "setup/TiltSetupGui.h"
#include "setup/VehicleSetupGui.h"

#include "ChildTest.h"
#include "SetupRig.h"
#include "TableTranslator.h"

#include <QKeyEvent>

#include <vector>

using namespace SetupTest;
using OrvaneCommon::ESetupPages;

namespace {

// Both constants exist for what their initializers do. These run during static initialization,
// ahead of main and therefore ahead of the first test. GoogleTest takes ownership of the
// environment registered below, so nothing here deletes it.
const bool s_bEnvironment = bRegisterEnvironment(true);
::testing::Environment* const s_pclLanguages = ::testing::AddGlobalTestEnvironment(new CLanguageEnvironment);

// These two texts serve both as the expected label text and as the lookup keys of the German table
// further down. They must therefore match the view's source strings exactly, including the blank
// line after the first sentence.
const char* const PC_NO_TILT = "Tilt Sensor not detected.\n\nImprove performance of this system on hilly or rough "
                               "terrain by adding a Tilt Gyro Module.";
const char* const PC_NO_STEER = "Steering Control Module not detected.\n\nEnable hands-free steering by adding a "
                                "Rowkeeper assisted steering system.";

// The slide between tabs moves only when a test advances the manual clock, so a test can stop
// before, during or after it without real waiting.
class SettingsView : public CWizardTest {
protected:
    // A tap on a tab, and the slide to it run to its end.
    void vTapTab(CSettingsGui& rclView, ESetupPages ePage)
    {
        // The tap alone only starts the slide. The page is activated when the slide arrives, so a
        // check of the shown page straight after vTap would still see the old one.
        vTap(pclTabs(rclView)->pclGetButton(ePage));
        vSlide();
    }
    void vSlide() { m_clTime.vAdvanceMs(2000); }
    // The tab bar inside the button bar holds the buttons, the slide and the active tab, while the
    // ActivatePage signal comes from the button bar around it.
    static CTabbedButtonBarWidget* pclTabs(CSettingsGui& rclView) { return rclView.pclGetButtonBar()->pclGetTabBar(); }
    static QWidget* pclShown(const CSettingsGui& rclView) { return rclView.pclGetStack()->currentWidget(); }
    // The modules present, as their controllers hand them to the model,
    // then announced by the signaller.
    void vSetModules(bool bBoomControl, bool bTiltSensor, bool bAutoSteer)
    {
        // All three flags are stored before the single notification, so whoever it reaches sees
        // the complete new set and not a mixture of old and new.
        rclModel().vSetHaveBoomControl(bBoomControl);
        rclModel().vSetHaveTiltSensor(bTiltSensor);
        rclModel().vSetHaveAutoSteer(bAutoSteer);
        rclModel().vNotify(CModel::I_NOTIFY_ALL);
    }
    static void vInstall(QTranslator& rclTranslator)
    {
        // Widgets get the language change through posted events, so without the processEvents call
        // the labels would still hold their old text on return. The application does not own the
        // translator, so the caller keeps it alive.
        QCoreApplication::installTranslator(&rclTranslator);
        QCoreApplication::processEvents(); // the change events
    }
    static void vRemove(QTranslator& rclTranslator)
    {
        // Removal also announces a language change, after which the texts fall back to their
        // English sources.
        QCoreApplication::removeTranslator(&rclTranslator);
        QCoreApplication::processEvents();
    }

    CManualTimeSource m_clTime;
};

} // namespace

TEST_F(SettingsView, GeometryScalesWithTheScreen)
{
    // The stack and the bar above it fill the screen: 64 + 176 = 240 and 129 + 351 = 480. The Home
    // button ends just above the bottom edge, at 198 + 40 = 238 and 396 + 80 = 476. The second
    // stack top is 129, not twice 64, so the expected values are listed and not computed from one
    // another.
    struct SCase {
        GuiHelpers::EScreenType eType;
        QRect clStack, clHome;
    };
    for (const SCase& st : {SCase{GuiHelpers::QVga, QRect(0, 64, 320, 176), QRect(2, 198, 40, 40)},
                            SCase{GuiHelpers::Vga, QRect(0, 129, 640, 351), QRect(4, 396, 80, 80)}}) {
        SCOPED_TRACE(st.clStack.y());
        // The variant is chosen before the view is built, and each pass builds a new view, so the
        // geometry is checked as constructed, without a show or a resize.
        vUseVariant(st.eType);
        CSettingsGui clView(pclHost());
        EXPECT_EQ(clView.pclGetStack()->geometry(), st.clStack);
        EXPECT_EQ(clView.pclGetButtonBar()->geometry(), QRect(0, 0, st.clStack.width(), st.clStack.y()));
        EXPECT_EQ(clView.pclGetHomeButton()->geometry(), st.clHome);
        EXPECT_EQ(clView.pclGetHomeButton()->iconSize(), st.clHome.size());
        EXPECT_TRUE(clView.pclGetHomeButton()->property("transparent").toBool());
        EXPECT_EQ(clView.focusPolicy(), Qt::StrongFocus);
        // The nine pages in stack order, the empty one shown.
        const std::vector<QWidget*> apclPages = {
            clView.pclGetEmptyPage(),    clView.pclGetSystemPage(), clView.pclGetSwmPage(),
            clView.pclGetGuidancePage(), clView.pclGetVehiclePage(), clView.pclGetTiltPage(),
            clView.pclGetNoTiltPage(),   clView.pclGetAutoSteerPage(), clView.pclGetNoAutoSteerPage()};
        // Five tabs lead to nine pages: the empty page has no tab, system and vehicle have one
        // page each, and boom, tilt and autosteer choose between two, so 1 + 2 + 3 * 2 = 9.
        ASSERT_EQ(clView.pclGetStack()->count(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(clView.pclGetStack()->widget(i), apclPages[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(clView.pclGetStack()->currentIndex(), 0);
        EXPECT_EQ(pclTabs(clView)->clGetButtons().size(), 5);
    }
}

TEST_F(SettingsView, BoomTabFollowsTheCableAtItsNextActivation)
{
    CSettingsGui clView(pclHost());
    clView.show();
    // Runs out the opening slide, which happens only if this is the first show in the process. The
    // taps below then start from a settled bar in either case.
    vSlide();
    vTapTab(clView, OrvaneCommon::BoomPage);
    EXPECT_EQ(pclShown(clView), clView.pclGetGuidancePage());

    // The section control wizard left on a page: entering its tab brings it home.
    clView.pclGetSwmPage()->vSetStep(1);
    // Without this precondition the later home check would pass even if entering the tab reset
    // nothing.
    ASSERT_FALSE(clView.pclGetSwmPage()->bAtHomeStep());
    vSetModules(true, false, false);
    EXPECT_EQ(pclShown(clView), clView.pclGetGuidancePage()) << "a presence change only stores its flag";
    // The detour makes the next tap on the boom tab a fresh activation, which is when the stored
    // flag is consulted. A tap on the tab already shown is handled differently.
    vTapTab(clView, OrvaneCommon::VehiclePage);
    vTapTab(clView, OrvaneCommon::BoomPage);
    EXPECT_EQ(pclShown(clView), clView.pclGetSwmPage());
    EXPECT_TRUE(clView.pclGetSwmPage()->bAtHomeStep());

    // And back to the guidance wizard when the cable goes.
    vSetModules(false, false, false);
    vTapTab(clView, OrvaneCommon::VehiclePage);
    vTapTab(clView, OrvaneCommon::BoomPage);
    EXPECT_EQ(pclShown(clView), clView.pclGetGuidancePage());
}

TEST_F(SettingsView, WithoutTheModulesTheTiltAndAutosteerTabsShowTheirNotices)
{
    CSettingsGui clView(pclHost());
    clView.show();
    vSlide();
    struct SCase {
        ESetupPages ePage;
        CEmptySetupGui* pclNotice;
        CSetupGui* pclWizard;
        const char* pcText;
    };
    for (const SCase& st : {SCase{OrvaneCommon::TiltPage, clView.pclGetNoTiltPage(), clView.pclGetTiltPage(), PC_NO_TILT},
                            SCase{OrvaneCommon::AutoSteerPage, clView.pclGetNoAutoSteerPage(),
                                  clView.pclGetAutoSteerPage(), PC_NO_STEER}}) {
        SCOPED_TRACE(st.ePage);
        vTapTab(clView, st.ePage);
        EXPECT_EQ(pclShown(clView), st.pclNotice);
        EXPECT_EQ(st.pclNotice->pclGetLabel()->text().toStdString(), st.pcText);
        EXPECT_TRUE(st.pclNotice->findChildren<CWizardStepWidget*>().isEmpty()) << "no footer";
        vTapTab(clView, st.ePage); // tapping it again shows the same
        EXPECT_EQ(pclShown(clView), st.pclNotice);
    }
    // With the modules their wizards, at the next activation.
    vSetModules(false, true, true);
    // This loop reads only the page and the wizard of each case, so the notice and its text are
    // left null and empty.
    for (const SCase& st : {SCase{OrvaneCommon::TiltPage, nullptr, clView.pclGetTiltPage(), ""},
                            SCase{OrvaneCommon::AutoSteerPage, nullptr, clView.pclGetAutoSteerPage(), ""}}) {
        vTapTab(clView, OrvaneCommon::VehiclePage);
        vTapTab(clView, st.ePage);
        EXPECT_EQ(pclShown(clView), st.pclWizard);
    }
}

TEST_F(SettingsView, TappingTheShownTabBringsItsWizardHomeThenLeavesNoTabActive)
{
    CSettingsGui clView(pclHost());
    clView.show();
    vSlide();
    std::vector<ESetupPages> aeActivated;
    // Connected after the opening slide, so an activation from the first show is not recorded. The
    // lambda runs directly on emission, which lets the count be compared immediately before and
    // after a clock step.
    QObject::connect(clView.pclGetButtonBar(), &CSettingsButtonBar::ActivatePage,
                     [&](ESetupPages e) { aeActivated.push_back(e); });
    vTapTab(clView, OrvaneCommon::VehiclePage);
    auto* pclVehicle = clView.pclGetVehiclePage();
    EXPECT_EQ(pclShown(clView), pclVehicle);
    pclVehicle->vSetStep(2);
    ASSERT_FALSE(pclVehicle->bAtHomeStep());

    // Switching away and back enters at home.
    vTapTab(clView, OrvaneCommon::SystemPage);
    vTapTab(clView, OrvaneCommon::VehiclePage);
    EXPECT_TRUE(pclVehicle->bAtHomeStep());

    // The shown tab tapped while on a page: home.
    pclVehicle->vSetStep(2);
    // This tap is used up by going home and leaves the tab active. Only a further tap, with the
    // wizard already at home, clears the active tab.
    vTapTab(clView, OrvaneCommon::VehiclePage);
    EXPECT_TRUE(pclVehicle->bAtHomeStep());
    EXPECT_EQ(pclTabs(clView)->iGetActiveButton(), OrvaneCommon::VehiclePage);
    // Tapped at home: nothing changes on screen, and no tab stays active ...
    vTapTab(clView, OrvaneCommon::VehiclePage);
    EXPECT_EQ(pclShown(clView), pclVehicle);
    EXPECT_EQ(pclTabs(clView)->iGetActiveButton(), 0);
    // Remembered to show that the coming slide ends exactly where it began.
    const QPoint clTabAt = pclTabs(clView)->pclGetTabLabel()->pos();
    // ... so the next tap slides (one step, the tab is there) and activates.
    const size_t uiBefore = aeActivated.size();
    // Uses vTap and not vTapTab, because the helper would also finish the slide and hide the
    // moment before activation.
    vTap(pclTabs(clView)->pclGetButton(OrvaneCommon::VehiclePage));
    EXPECT_EQ(aeActivated.size(), uiBefore) << "not before the slide";
    m_clTime.vAdvanceMs(100);
    EXPECT_EQ(aeActivated.size(), uiBefore + 1);
    EXPECT_EQ(pclTabs(clView)->pclGetTabLabel()->pos(), clTabAt);
    EXPECT_EQ(pclTabs(clView)->iGetActiveButton(), 0) << "at home again: no tab active";
}

TEST_F(SettingsView, FirstShowSlidesToTheSettingsTabLaterShowsKeepTabAndStep)
{
    // The first show is once per process: in a child of its own.
    TestSupport::vExpectInChild([this] {
        CSettingsGui clView(pclHost());
        std::vector<ESetupPages> aeActivated;
        QObject::connect(clView.pclGetButtonBar(), &CSettingsButtonBar::ActivatePage,
                         [&](ESetupPages e) { aeActivated.push_back(e); });
        clView.show();
        EXPECT_EQ(pclShown(clView), clView.pclGetEmptyPage()) << "until the slide arrives";
        EXPECT_TRUE(pclTabs(clView)->bIsSliding());
        int iSteps = 0;
        // The limit of 20 steps keeps a slide that never arrives from hanging the child process.
        while (pclTabs(clView)->bIsSliding() && iSteps < 20) {
            m_clTime.vAdvanceMs(CTabbedButtonBarWidget::I_SLIDE_STEP_MS);
            ++iSteps;
        }
        EXPECT_GE(iSteps, 1);
        // Comparing the whole list also proves that the system tab was activated once and not
        // repeatedly.
        EXPECT_EQ(aeActivated, std::vector<ESetupPages>{OrvaneCommon::SystemPage});
        EXPECT_EQ(pclShown(clView), clView.pclGetSystemPage());
        EXPECT_TRUE(clView.pclGetSystemPage()->bAtHomeStep());

        vTapTab(clView, OrvaneCommon::VehiclePage);
        clView.pclGetVehiclePage()->vSetStep(2);
        clView.hide();
        clView.show();
        // Gives a slide wrongly started by the second show time to arrive. It would then change
        // the page or step, or add a third activation to the two expected: system from the first
        // show and vehicle from the tap.
        vSlide();
        EXPECT_EQ(pclShown(clView), clView.pclGetVehiclePage());
        EXPECT_EQ(clView.pclGetVehiclePage()->eGetStep(), 2);
        EXPECT_EQ(aeActivated.size(), 2u);
    });
}

TEST_F(SettingsView, HomeKeyAndHomeButtonAskForTheMainMenu)
{
    CSettingsGui clView(pclHost());
    clView.show();
    std::vector<OrvaneCommon::EViews> aeViews;
    QObject::connect(&clView, &CSettingsGui::ChangeView, [&](OrvaneCommon::EViews e) { aeViews.push_back(e); });
    vTap(clView.pclGetHomeButton());
    QTest::keyClick(&clView, Qt::Key_Home);
    // The counter-check: an ordinary key must add nothing, so the two entries expected below come
    // from the button and the Home key.
    QTest::keyClick(&clView, Qt::Key_A);
    EXPECT_EQ(aeViews, (std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView, OrvaneCommon::MatrixMenuView}));
}

TEST_F(SettingsView, ALanguageChangeRetranslatesTheNoticesAtOnce)
{
    CSettingsGui clView(pclHost());
    clView.show();
    vSlide();
    vTapTab(clView, OrvaneCommon::TiltPage);
    // The view's class name is the translation context and the English text the key, so a change
    // to either makes the lookup miss.
    TestSupport::CTableTranslator clGerman({{PC_NO_TILT, QStringLiteral("Kein Neigungssensor.")},
                                            {PC_NO_STEER, QStringLiteral("Kein Lenkmodul.")}},
                                           "CSettingsGui");
    vInstall(clGerman);
    EXPECT_EQ(clView.pclGetNoTiltPage()->pclGetLabel()->text(), QStringLiteral("Kein Neigungssensor."));
    // The autosteer notice is not the page on screen, so this shows that hidden pages are
    // retranslated too, without waiting for their next activation.
    EXPECT_EQ(clView.pclGetNoAutoSteerPage()->pclGetLabel()->text(), QStringLiteral("Kein Lenkmodul."));
    vKeepScreenPicture(QStringLiteral("settings_notice_de"));
    vRemove(clGerman);
    EXPECT_EQ(clView.pclGetNoTiltPage()->pclGetLabel()->text().toStdString(), PC_NO_TILT);
}

TEST_F(SettingsView, PageOperationsIgnoreValuesPastTheEndAndPagesNotInTheStack)
{
    CSettingsGui clView(pclHost());
    clView.show();
    vSlide();
    vTapTab(clView, OrvaneCommon::VehiclePage);
    // Vehicle at step 2 serves as the marker: a stray reset would move it home and a stray
    // activation would change the page.
    clView.pclGetVehiclePage()->vSetStep(2);
    for (int i : {7, 8, 1000}) {
        const auto e = static_cast<ESetupPages>(i);
        SCOPED_TRACE(i);
        // A value without a page counts as being at home, while resetting or activating it leaves
        // the view as it was.
        EXPECT_TRUE(clView.bPageAtHomeStep(e));
        clView.vResetPageToHomeStep(e);
        clView.vActivatePage(e);
        EXPECT_EQ(pclShown(clView), clView.pclGetVehiclePage());
        EXPECT_EQ(clView.pclGetVehiclePage()->eGetStep(), 2);
    }
    EXPECT_TRUE(clView.bPageAtHomeStep(OrvaneCommon::EmptyPage));
    // The counterpart to the answers above: a real wizard away from home reports false.
    EXPECT_FALSE(clView.bPageAtHomeStep(OrvaneCommon::VehiclePage));

    // A page taken out of the stack: its tab does nothing.
    clView.pclGetStack()->removeWidget(clView.pclGetNoTiltPage());
    clView.vActivatePage(OrvaneCommon::TiltPage);
    EXPECT_EQ(pclShown(clView), clView.pclGetVehiclePage());
    EXPECT_EQ(clView.pclGetVehiclePage()->eGetStep(), 2);
    clView.pclGetNoTiltPage()->setParent(clView.pclGetStack()); // deleted with the view
}

TEST_F(SettingsView, PicturesOfEveryTabAndHostedWizardAtEveryVariant)
{
    vSetModules(true, true, true);
    const struct {
        GuiHelpers::EScreenType eType;
    } astVariants[] = {{GuiHelpers::QVga}, {GuiHelpers::HSVga}, {GuiHelpers::Vga}, {GuiHelpers::SVga},
                       {GuiHelpers::Custom}};
    for (const auto& st : astVariants) {
        vUseVariant(st.eType);
        SCOPED_TRACE(GuiHelpers::clGetScreenTypeName().toStdString());
        CSettingsGui clView(pclHost());
        clView.resize(GuiHelpers::clGetScaledSize(2));
        clView.show();
        vSlide();
        // Only the first show in the process slides to this tab by itself, so views built in later
        // passes need the tap to leave the empty page.
        vTapTab(clView, OrvaneCommon::SystemPage);
        SystemSetupGui::CSystemSetupGui* pclSystem = clView.pclGetSystemPage();
        vKeepScreenPicture(QStringLiteral("settings_tab1"));
        // The end marker is excluded, so a step added before it gets a picture without a change
        // here. Each picture's name carries the step's number.
        for (int iStep = SystemSetupGui::Lightbar; iStep < SystemSetupGui::EndOfSteps; ++iStep) {
            pclSystem->vSetStep(static_cast<SystemSetupGui::ESteps>(iStep));
            vKeepScreenPicture(QStringLiteral("settings_system%1").arg(iStep));
        }
        // Starts at the boom tab because the system tab's picture was already taken above. Each
        // tap comes from a different tab, so the tapped one stays active.
        for (int iTab = OrvaneCommon::BoomPage; iTab < OrvaneCommon::EndOfPages; ++iTab) {
            vTapTab(clView, static_cast<ESetupPages>(iTab));
            EXPECT_EQ(pclTabs(clView)->iGetActiveButton(), iTab);
            vKeepScreenPicture(QStringLiteral("settings_tab%1").arg(iTab));
        }
        // Only these three tabs depend on the modules. Each is entered anew by way of the vehicle
        // tab, because the pages do not change when the flags do.
        vSetModules(false, false, false);
        for (int iTab : {OrvaneCommon::BoomPage, OrvaneCommon::TiltPage, OrvaneCommon::AutoSteerPage}) {
            vTapTab(clView, OrvaneCommon::VehiclePage);
            vTapTab(clView, static_cast<ESetupPages>(iTab));
            vKeepScreenPicture(QStringLiteral("settings_tab%1_without").arg(iTab));
        }
        // The model outlives the view of this pass, so the flags are put back for the next
        // variant, whose first pictures need every module present.
        vSetModules(true, true, true);
    }
}
