// The main window, the view stack with its menu, and the start-up clear-job
// question, offscreen. Each test runs in a forked child with its own
// QApplication (the shell's singletons are process-wide); boardsim serves
// the devices. Pictures of the windows, the menu and the question go to
// build/<tree>/pictures/console.
#include "ShellTest.h"

#include "ProbedModules.h"
#include "QtApp.h"

#include "console/ClearEventLoop.h"
#include "console/FieldReviewGui.h"
#include "console/FieldView.h"
#include "console/GuiArbitrator.h"
#include "console/GuidancePatternSwitcher.h"
#include "console/MainWindow.h"
#include "console/MapView.h"
#include "console/MapViewGui.h"
#include "console/OrvaneArgumentParser.h"
#include "console/PlaceholderView.h"
#include "console/SwmGui.h"
#include "console/ViewSwitcher.h"

#include "core/Position.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVControlRTP.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/Guideline.h"
#include "guidance/GuidanceDataSets.h"
#include "guikit/ButtonMatrixWidget.h"
#include "guikit/FormWidget.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupQuery.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "providers/BacklightArbitrator.h"
#include "providers/GuidanceModes.h"
#include "providers/LightbarViewer.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Drives the shell the way its users and devices do, by clicks, menu keys and emitted notifier
// signals, and reads the outcome back from widgets, stored settings, boardsim properties, grabbed
// pixels and the log. A test body makes the application first, then sets the screen variant, the
// current model where it needs one, and the main window; vReadyToRun then makes the views. Windows
// are declared after the model, so they are gone before it is. The metatype declared here lets a
// QVariant hold an EViews, which value<EViews>() on a spy's recorded arguments depends on.
Q_DECLARE_METATYPE(OrvaneCommon::EViews)

namespace {

using namespace TestSupport;
using ShellTest::rclApp;
using ShellTest::vSetVariant;
using ShellTest::strHost;
using OrvaneCommon::EViews;

const char* const PC_STICK = "/media/sda1";

// The model main makes, current in the signaller.
class CCurrentModel {
public:
    // The model is built on the raw pointers of m_clSets, so the sets must exist before it and
    // outlast it. Declare this object before the main window in a test: locals are destroyed in
    // reverse order, and the window then goes while the signaller's current model is still alive.
    CCurrentModel()
        : m_clModel(m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                    m_clSets.pclBoundaries, false, false)
    {
        // Done in the body, when the model is fully constructed, so the signaller is not handed a
        // half-built object.
        clSignaller().vSetCurrentModel(&m_clModel);
    }
    COrvaneModel& rclModel() { return m_clModel; }

private:
    // The order of these two members is a rule: C++ initialises them as declared and destroys them
    // in reverse, which keeps the sets alive for the whole life of the model that points into
    // them.
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel;
};

// The event loop from its first pass, where fnStart runs; a loop that
// nothing ends stops after 10 s with 99.
int iExec(const std::function<void()>& fnStart)
{
    // A zero timer fires only once the loop runs. Calling fnStart directly would be too early,
    // since an exit() before exec() ends nothing and the guard would then have to stop the loop.
    QTimer::singleShot(0, fnStart);
    QTimer clGuard;
    // The guard is a local, so it is stopped when this function returns and cannot end a later
    // iExec in the same test. Its 99 differs from the codes the tests expect (0, 77, 567 and 568),
    // so a hang shows up as a wrong code.
    clGuard.setSingleShot(true);
    QObject::connect(&clGuard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    clGuard.start(10000);
    return QApplication::exec();
}

// Reads a boardsim property, which arrives as text, as a number.
int iProperty(const char* pcName)
{
    // Base 0 lets the prefix decide: "16" gives 16 and "0x10" gives 16 too. Text that does not
    // start with a number makes stoi throw, which ends the child with a failure instead of passing
    // as 0.
    return std::stoi(strSimProperty(pcName), nullptr, 0);
}

// The settings as stored, read by a settings object of the test's own.
std::unique_ptr<COrvaneConfigData> pclStoredSettings()
{
    // A second object is needed because clCfg() holds the new value as soon as it is set. Reading
    // 33 from there would prove nothing about saving; reading it from an object that has just
    // loaded does.
    auto pcl = std::make_unique<COrvaneConfigData>();
    (void)pcl->bLoad();
    return pcl;
}

// Renders the widget with its children into a file. A later picture of the same name replaces the
// earlier one, so tests that run at several sizes put clVariant() into the name.
void vSavePicture(QWidget* pclWidget, const QString& clName)
{
    EXPECT_TRUE(pclWidget->grab().save(ShellTest::clPicturesDir() + QLatin1Char('/') + clName)) << clName.toStdString();
}

// Follows the screen type set last, so call it after vSetVariant. It names pictures and labels
// failures with the size they belong to.
QString clVariant()
{
    return GuiHelpers::clGetScreenTypeName();
}

// Checks the layout at the smallest and the largest size used here. The window is not shown, so
// geometry and full-screen state must already be right when the constructor returns.
TEST(MainWindow, ScreenAreaAndScreenshotButtonAtEachSize)
{
    vExpectInChild([] {
        rclApp();
        // The button is 30 px wide with a 3 px gap to the right edge, both scaled with the
        // fraction dropped. At 320 wide x is 320 - 30 - 3 = 287. At 800 wide the scale is 2.5, so
        // the button is 75, the gap 7.5 becomes 7, and x is 800 - 75 - 7 = 718.
        const struct {
            GuiHelpers::EScreenType eType;
            QRect clScreen, clButton;
        } AST[] = {
            {GuiHelpers::QVga, QRect(0, 0, 320, 240), QRect(287, 0, 30, 30)},
            {GuiHelpers::SVga, QRect(0, 0, 800, 600), QRect(718, 0, 75, 75)},
        };
        for (const auto& st : AST) {
            vSetVariant(st.eType);
            // A new window in each round, made after the variant is set, so its geometry comes
            // from the size under test and not from the round before.
            CMainWindow clWindow;
            EXPECT_EQ(clWindow.pclGetScreenWidget()->geometry(), st.clScreen) << clVariant().toStdString();
            EXPECT_EQ(clWindow.pclGetScreenShotButton()->geometry(), st.clButton) << clVariant().toStdString();
            EXPECT_TRUE(clWindow.windowState() & Qt::WindowFullScreen);
            EXPECT_TRUE(clWindow.clGetSkin().isNull()); // the skin is for the desktop
        }
    });
}

// Two conditions are kept apart: the setting decides whether the button is hidden, the stick's
// folder whether it is enabled.
TEST(MainWindow, ScreenshotButtonFollowsTheSettingAndTheStick)
{
    std::filesystem::create_directories(strHost("/media")); // the stick's mount folder is watched in it
    vExpectInChild([] {
        rclApp();
        vSetVariant(GuiHelpers::QVga);
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        // Switched off before the window exists, so the first check covers what the window reads
        // at construction. The switches after it cover the reaction to a change while it runs.
        rclCfg.vSetEnableScreenshot(false);
        CMainWindow clWindow;
        clWindow.show();
        COrvanePushButton* pclButton = clWindow.pclGetScreenShotButton();
        EXPECT_TRUE(pclButton->isHidden());
        rclCfg.vSetEnableScreenshot(true);
        EXPECT_FALSE(pclButton->isHidden());
        rclCfg.vSetEnableScreenshot(false);
        EXPECT_TRUE(pclButton->isHidden());
        // Left on for the stick part below: the button has to be shown there, so that being
        // disabled is the one thing that stops the click.
        rclCfg.vSetEnableScreenshot(true);

        // No stick: the button is there but does nothing.
        EXPECT_FALSE(pclButton->isEnabled());
        const std::string strShot = strHost(PC_STICK) + "/shot001.png";
        QTest::mouseClick(pclButton, Qt::LeftButton);
        EXPECT_FALSE(std::filesystem::exists(strShot));

        // Creating the mount folder stands for plugging the stick in. The window learns of it
        // through the event loop, so the test has to run events until the button is enabled
        // instead of checking at once.
        std::filesystem::create_directories(strHost(PC_STICK));
        EXPECT_TRUE(bRunEventsUntil([pclButton] { return pclButton->isEnabled(); }));
        QTest::mouseClick(pclButton, Qt::LeftButton);
        // A QImage made from an absent or unreadable file is null and has size 0 x 0, so the size
        // check below also proves that the picture was written and can be decoded.
        const QImage clShot(QString::fromStdString(strShot));
        EXPECT_EQ(clShot.size(), QSize(320, 240));
    });
}

// Stage 10 darkens the console and stops its outputs in this order, and
// does not end the program; stage 0 and the hang-up save and end it.
TEST(MainWindow, PowerDownStagesAndHangUp)
{
    vExpectInChild([] {
        rclApp();
        vSetVariant(GuiHelpers::QVga);
        CCurrentModel clModel;
        // Starts in automatic so that stage 10 has a mode to switch off. The change it reports is
        // what gives the test its snapshot of the outputs at that moment.
        clModel.rclModel().vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        CMainWindow clWindow;
        clWindow.show();
        // The outputs as main makes them before the views.
        (void)BacklightArbitrator::clBacklightArbitrator();
        (void)LightbarViewer::clLightbarViewer();
        // The checks for 0 after stage 10 mean something only if the backlight was on before,
        // hence the check that follows this call.
        clWindow.vReadyToRun();
        EXPECT_GT(iProperty("backlight.level"), 0);

        // What had happened when the lightbar mode and the section-control mode changed.
        struct SSeen {
            int iBacklight, iLedWord;
        };
        // The snapshots prove the order of stage 10 without timing it. At the lightbar mode change
        // the backlight is already 0 but the LEDs are still lit; at the section-control change the
        // LEDs are 0 as well. So the sequence is backlight, lightbar mode, LEDs, section control.
        std::vector<SSeen> astAtLightbarMode, astAtSwmMode;
        GuidanceArbitrator::CGuidanceModes* pclModes = GuidanceArbitrator::CGuidanceModes::pclGetInstance();
        QObject::connect(pclModes, &GuidanceArbitrator::CGuidanceModes::LightbarModeChanged, [&] {
            astAtLightbarMode.push_back({iProperty("backlight.level"), iProperty("led.word")});
        });
        QObject::connect(&clSignaller(), &OrvaneSignaller::CSignaller::SwmMode, [&](CModel::ESWMMode) {
            astAtSwmMode.push_back({iProperty("backlight.level"), iProperty("led.word")});
        });
        PowerNotifier::CPowerNotifier& rclPower = PowerNotifier::clPowerNotifier();
        // Read at once: the lightbar's own refresh lights its centre again later.
        EXPECT_EQ(iExec([&] {
                      emit rclPower.PowerDown(10);
                      EXPECT_EQ(iProperty("backlight.level"), 0);
                      EXPECT_EQ(iProperty("led.word"), 0);
                      QCoreApplication::exit(77); // stage 10 did not end the loop
                  }),
                  77);
        // An ASSERT, since element 0 is read next and an empty vector must stop the test here.
        // Exactly one entry also rules out a mode that is switched twice.
        ASSERT_EQ(astAtLightbarMode.size(), 1u);
        EXPECT_EQ(astAtLightbarMode[0].iBacklight, 0);
        EXPECT_NE(astAtLightbarMode[0].iLedWord, 0); // the LEDs go after the mode
        EXPECT_EQ(pclModes->eGetLightbarMode(), GuidanceArbitrator::CGuidanceModes::I_LIGHTBAR_CENTRE);
        ASSERT_EQ(astAtSwmMode.size(), 1u);
        EXPECT_EQ(astAtSwmMode[0].iLedWord, 0);
        EXPECT_EQ(clModel.rclModel().eGetSwmMode(), CModel::I_SWM_MODE_OFF);

        // Stage 0: the settings saved, 567.
        OrvaneConfigData::clCfg().vSetLcdBrightness(33);
        EXPECT_EQ(iExec([&] { emit rclPower.PowerDown(0); }), 567);
        EXPECT_EQ(pclStoredSettings()->iGetLcdBrightness(), 33);
        // Hang-up: the settings saved, 568.
        OrvaneConfigData::clCfg().vSetLcdBrightness(44);
        EXPECT_EQ(iExec([] { emit HupNotifier::clHupNotifier().HUP(); }), 568);
        EXPECT_EQ(pclStoredSettings()->iGetLcdBrightness(), 44);
    });
}

// Chooses the context menu's one entry once the menu is up.
void vChooseFromContextMenu(CMainWindow& rclWindow)
{
    // Queued before the event is sent, so the choice is made even if the menu runs a loop of its
    // own inside sendEvent. If no menu comes up, the ASSERT leaves just this lambda, and iExec's
    // guard ends the loop with 99.
    QTimer::singleShot(0, [] {
        QWidget* pclMenu = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(pclMenu), nullptr);
        // A menu opened this way has no active entry yet: Down moves to the first one and Return
        // triggers it.
        QTest::keyClick(pclMenu, Qt::Key_Down);
        QTest::keyClick(pclMenu, Qt::Key_Return);
    });
    // The event carries the point twice, in the window's coordinates and in global ones, and
    // mapToGlobal keeps the two in agreement wherever the window lies.
    QContextMenuEvent clEvent(QContextMenuEvent::Mouse, QPoint(10, 10), rclWindow.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&rclWindow, &clEvent);
}

// Off the console: the skin around the screen area at each fixed variant,
// and "Power Off Device", which ends the loop with 0 before the views exist
// and afterwards sends SIGPWR to this process only.
TEST(MainWindow, DesktopSkinAndPowerOffEntry)
{
    vExpectInChild([] {
        rclApp();
        // Makes the window take its desktop form, with skin and context menu. It has to be set
        // before the first window is built, and it is reset at the end of the body.
        GuiHelpers::vSetEmbeddedQuery([] { return false; });
        // The screen's offset scales with the fraction dropped: (55, 78) doubles to (110, 156) at
        // Vga, and at SVga's 2.5 the 137.5 becomes 137 and 78 gives 195. The skin sizes are listed
        // in full because they do not follow that rule exactly: 430 * 2.5 is 1075, yet the SVga
        // skin is 1074 wide.
        const struct {
            GuiHelpers::EScreenType eType;
            QSize clSkin;
            QPoint clScreen;
        } AST[] = {
            {GuiHelpers::QVga, QSize(430, 396), QPoint(55, 78)},
            {GuiHelpers::HSVga, QSize(536, 494), QPoint(68, 97)},
            {GuiHelpers::Vga, QSize(860, 792), QPoint(110, 156)},
            {GuiHelpers::SVga, QSize(1074, 990), QPoint(137, 195)},
        };
        for (const auto& st : AST) {
            vSetVariant(st.eType);
            CMainWindow clWindow;
            SCOPED_TRACE(clVariant().toStdString());
            EXPECT_EQ(clWindow.size(), st.clSkin);
            EXPECT_EQ(clWindow.pclGetScreenWidget()->pos(), st.clScreen);
            // The button sits in the top right corner of the screen area, not of the window. At
            // QVga that is x = 55 + 320 - 30 - 3 = 342 and y = 78. Width and gap are scaled
            // separately, so that each drops its own fraction.
            EXPECT_EQ(clWindow.pclGetScreenShotButton()->pos(),
                      QPoint(st.clScreen.x() + GuiHelpers::iGetScreenWidth() - GuiHelpers::iScaled(30) -
                                 GuiHelpers::iScaled(3),
                             st.clScreen.y()));
            EXPECT_FALSE(clWindow.mask().isEmpty()); // the rounded housing's shape
            EXPECT_FALSE(clWindow.windowState() & Qt::WindowFullScreen);
            vSavePicture(&clWindow, QStringLiteral("desktop_%1.png").arg(clVariant()));
        }

        vSetVariant(GuiHelpers::QVga);
        CCurrentModel clModel;
        TestSupport::vHoldModuleProbes();
        CMainWindow clWindow;
        clWindow.show();
        // The same entry is chosen twice because its effect depends on the state. Before
        // vReadyToRun it just ends the loop with 0. Afterwards it goes through the signal and the
        // power-down path, which ends with 567, the code of stage 0 in the test above.
        EXPECT_EQ(iExec([&] { vChooseFromContextMenu(clWindow); }), 0);
        clWindow.vReadyToRun();
        EXPECT_EQ(iExec([&] { vChooseFromContextMenu(clWindow); }), 567);
        EXPECT_TRUE(clWindow.pclGetScreenWidget()->isHidden());
        EXPECT_TRUE(clWindow.pclGetScreenShotButton()->isHidden());
        GuiHelpers::vSetEmbeddedQuery(nullptr);
    });
}

// The first view by the stored ActiveView and the camera signal; a value
// that shows no view falls back to the realtime view with a diagnostic line.
TEST(ViewStack, FirstViewFollowsTheStoredView)
{
    // A stored 6 is a valid view that needs a camera signal, so without one the realtime view
    // comes up and no line is logged. The stored values 1, 8 and 100 can show no view at first and
    // do log it, though the same realtime view appears.
    const struct {
        int iStored;
        int iSignal;
        EViews eShown;
        bool bDiagnostic;
    } AST[] = {
        {0, 1, OrvaneCommon::RealtimeView, false},    {6, 1, OrvaneCommon::VideoCameraView, false},
        {6, 0, OrvaneCommon::RealtimeView, false},    {5, 1, OrvaneCommon::JobView, false},
        {2, 1, OrvaneCommon::ConfigView, false},      {1, 1, OrvaneCommon::RealtimeView, true},
        {8, 1, OrvaneCommon::RealtimeView, true},     {100, 1, OrvaneCommon::RealtimeView, true},
    };
    for (const auto& st : AST) {
        SCOPED_TRACE("ActiveView " + std::to_string(st.iStored) + ", signal " + std::to_string(st.iSignal));
        // Set in the parent before the fork: the signal must be in place when the child builds its
        // menu, as the camera button takes its state then.
        ASSERT_EQ(CBoardSim::strCommand("set video.signal " + std::to_string(st.iSignal)), "ok");
        // Uses the call that returns the child's output, because the diagnostic line on its stderr
        // is part of what is checked.
        const SChildResult stChild = stRunInChild([&st] {
            rclApp();
            vSetVariant(GuiHelpers::QVga);
            OrvaneConfigData::clCfg().vSetActiveView(st.iStored);
            CCurrentModel clModel;
            CMainWindow clWindow;
            clWindow.vReadyToRun();
            CGuiArbitrator* pcl = clWindow.pclGetGuiArbitrator();
            EXPECT_EQ(pcl->eGetCurrentView(), st.eShown);
            // The stack is found by its object name, so renaming it breaks this test. Comparing
            // its current widget with the arbitrator's view shows that the page on screen agrees
            // with what the arbitrator reports.
            const QStackedWidget* pclStack = clWindow.pclGetScreenWidget()->findChild<QStackedWidget*>("pclGuiStack");
            EXPECT_EQ(pclStack->currentWidget(), pcl->pclGetView(st.eShown));
            EXPECT_TRUE(pcl->pclGetViewSwitcher()->isHidden());
            // The camera button keeps the state it had when the menu was built.
            COrvanePushButton* pclCamera = pcl->pclGetViewSwitcher()->pclGetButton(OrvaneCommon::VideoCameraView);
            EXPECT_EQ(pclCamera->isEnabled(), st.iSignal == 1);
            // The signal comes back while the program runs, and the menu is opened and closed
            // again. The button must stay disabled, which shows that opening the menu does not
            // read the signal anew.
            if (st.iSignal == 0) {
                EXPECT_EQ(CBoardSim::strCommand("set video.signal 1"), "ok");
                pcl->vShowView(OrvaneCommon::MatrixMenuView);
                pcl->vCancelChangeView();
                EXPECT_FALSE(pclCamera->isEnabled());
            }
            // Failed expectations are recorded in the child's own copy of the test state and would
            // be lost at its end. The exit status carries them to the parent.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(stChild.iExitStatus, 0) << stChild.strOut << stChild.strErr;
        const std::string strLine = "$PVLT,DBG,Stored ActiveView " + std::to_string(st.iStored) + " shows no view";
        // Compares found with expected, so the row fails both when the line is absent and when it
        // is logged for a value that does show a view.
        EXPECT_EQ(stChild.strErr.find(strLine) != std::string::npos, st.bDiagnostic) << stChild.strErr;
    }
    // boardsim runs on after the children, so the signal is put back for the tests that follow.
    EXPECT_EQ(CBoardSim::strCommand("set video.signal 1"), "ok");
}

// Expects exactly one button, eCurrent's, to be red and the others plain. The style sheets are
// compared as text, spaces included: the plain one has two spaces after its brace and after its
// first semicolon, the red one has single spaces.
void vExpectStyles(CViewSwitcher& rclMenu, EViews eCurrent, int iFrame)
{
    const std::string strFrame = std::to_string(iFrame);
    const QString clPlain = QString::fromStdString("QPushButton {  border: " + strFrame + "px solid #2f4f4f;  border-radius: " +
                                                   strFrame + "px; }");
    const QString clCurrent = QString::fromStdString("QPushButton { border: " + strFrame +
                                                     "px solid #2f4f4f; border-radius: " + strFrame +
                                                     "px; background-color: red; }");
    // Walks the enum by value, so the views that have a button must stay a gapless range from
    // ConfigView to SwmView.
    for (int i = OrvaneCommon::ConfigView; i <= OrvaneCommon::SwmView; ++i)
        EXPECT_EQ(rclMenu.pclGetButton(static_cast<EViews>(i))->styleSheet(), i == eCurrent ? clCurrent : clPlain)
            << "button " << i;
}

TEST(ViewStack, MenuButtonsAndFramesScale)
{
    vExpectInChild([] {
        rclApp();
        // QSignalSpy looks an argument's type up by name at run time. The name registered here has
        // to be spelled as in the signal's declaration, namespace included, or the spy cannot
        // record the view.
        qRegisterMetaType<EViews>("OrvaneCommon::EViews");
        const struct {
            // Both measures grow by 800 / 320 = 2.5: a side of 56 becomes 140 and a frame of 2
            // becomes 5.
            GuiHelpers::EScreenType eType;
            int iSide, iFrame;
        } AST[] = {{GuiHelpers::QVga, 56, 2}, {GuiHelpers::SVga, 140, 5}};
        for (const auto& st : AST) {
            vSetVariant(st.eType);
            // Declared before the menu, which is its child. The menu is destroyed first and leaves
            // its parent, so the parent does not delete an object that lives on the stack.
            QWidget clScreen;
            CViewSwitcher clMenu(&clScreen);
            SCOPED_TRACE(clVariant().toStdString());
            for (int i = OrvaneCommon::ConfigView; i <= OrvaneCommon::SwmView; ++i)
                EXPECT_EQ(clMenu.pclGetButton(static_cast<EViews>(i))->size(), QSize(st.iSide, st.iSide));
            EXPECT_EQ(clMenu.pclGetButton(OrvaneCommon::InvalidView), nullptr);
            clMenu.vChangeView(OrvaneCommon::FieldReviewView);
            vExpectStyles(clMenu, OrvaneCommon::FieldReviewView, st.iFrame);
            clMenu.vChangeView(OrvaneCommon::MatrixMenuView); // changes no style
            vExpectStyles(clMenu, OrvaneCommon::FieldReviewView, st.iFrame);
            // Made after the vChangeView calls, so the one expected entry can come from the
            // presses alone.
            QSignalSpy clSpy(&clMenu, &CViewSwitcher::ChangeView);
            clMenu.vButtonPressed(OrvaneCommon::SwmView);
            clMenu.vButtonPressed(8); // no such button: ignored
            ASSERT_EQ(clSpy.size(), 1);
            EXPECT_EQ(clSpy.at(0).at(0).value<EViews>(), OrvaneCommon::SwmView);
        }
    });
}

// Through the buttons: the menu over the realtime view, power-down with the
// menu up, cancel, and a view chosen from the menu.
TEST(ViewStack, MenuOverTheViewsByTheirButtons)
{
    vExpectInChild([] {
        rclApp();
        qRegisterMetaType<EViews>("OrvaneCommon::EViews");
        CCurrentModel clModel; // one for the run, as the map driver keeps it
        for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::Vga}) {
            vSetVariant(eType);
            // Needed in each round: the power-down further below leaves JobView as the stored
            // view, and the second window would start there instead of in the realtime view.
            OrvaneConfigData::clCfg().vSetActiveView(0);
            CMainWindow clWindow;
            clWindow.show();
            clWindow.vReadyToRun();
            CGuiArbitrator* pcl = clWindow.pclGetGuiArbitrator();
            CViewSwitcher* pclMenu = pcl->pclGetViewSwitcher();
            ASSERT_EQ(pcl->eGetCurrentView(), OrvaneCommon::RealtimeView);
            // Connected after the first view is up, so the list compared later starts with the
            // first change the test itself causes.
            QSignalSpy clSpy(pcl, &CGuiArbitrator::ChangeView);

            // The view on show again: no signal, the previous view stays.
            pcl->vShowView(OrvaneCommon::RealtimeView);
            EXPECT_EQ(clSpy.size(), 0);
            EXPECT_EQ(pcl->eGetPreviousView(), OrvaneCommon::InvalidView);

            auto* pclRealtime = qobject_cast<MapViewGui::CMapViewGui*>(pcl->pclGetView(OrvaneCommon::RealtimeView));
            ASSERT_NE(pclRealtime, nullptr);
            vSavePicture(clWindow.pclGetScreenWidget(), QStringLiteral("realtime_%1.png").arg(clVariant()));

            // The pattern button opens the pattern menu; a choice goes to the model and the
            // setting and closes the menu, a cancel only closes it.
            CGuidancePatternSwitcher* pclPatterns = pclRealtime->pclGetPatternMenu();
            EXPECT_TRUE(pclPatterns->isHidden());
            if (COverlayInterface* pclPopup = COverlayManager::pclGetInstance()->pclGetShownOverlay()) // the quality popup
                COverlayManager::pclGetInstance()->vCloseOverlayNow(pclPopup);
            QTest::mouseClick(pclRealtime->pclGetButton(MapViewGui::CMapViewGui::I_PATTERN), Qt::LeftButton);
            ASSERT_FALSE(pclPatterns->isHidden());
            vSavePicture(clWindow.pclGetScreenWidget(), QStringLiteral("realtime_pattern_menu_%1.png").arg(clVariant()));
            // The click on a pattern has three effects to check: the menu hides, the model
            // switches and the setting follows. The later cancel must leave the pattern as chosen
            // here.
            QTest::mouseClick(pclPatterns->pclGetButton(Guidance::I_PATTERN_CURVE_AB), Qt::LeftButton);
            EXPECT_TRUE(pclPatterns->isHidden());
            EXPECT_EQ(clModel.rclModel().eCurrentGuidancePattern(), Guidance::I_PATTERN_CURVE_AB);
            EXPECT_EQ(OrvaneConfigData::clCfg().eGetGuidancePattern(), Guidance::I_PATTERN_CURVE_AB);
            QTest::mouseClick(pclRealtime->pclGetButton(MapViewGui::CMapViewGui::I_PATTERN), Qt::LeftButton);
            QTest::mouseClick(pclPatterns->pclGetGrid()->pclGetCancelButton(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(2, 2));
            EXPECT_TRUE(pclPatterns->isHidden());
            EXPECT_EQ(clModel.rclModel().eCurrentGuidancePattern(), Guidance::I_PATTERN_CURVE_AB);
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::RealtimeView);
            // The pattern menu lies over the realtime view without being a view of the stack, so
            // opening it, choosing and cancelling have emitted no view change so far.
            EXPECT_EQ(clSpy.size(), 0);

            QTest::mouseClick(pclRealtime->pclGetButton(MapViewGui::CMapViewGui::I_HOME), Qt::LeftButton);
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::MatrixMenuView);
            EXPECT_FALSE(pclMenu->isHidden());
            // The frame is the screen width divided by 160: 320 gives 2 and 640 gives 4. The red
            // button is still the realtime view's, since the menu is not marked as a current view
            // itself.
            vExpectStyles(*pclMenu, OrvaneCommon::RealtimeView, GuiHelpers::clGetScaledSize(2).width() / 160);
            vSavePicture(clWindow.pclGetScreenWidget(), QStringLiteral("menu_%1.png").arg(clVariant()));

            // Power-down with the menu up stores the view under it.
            emit PowerNotifier::clPowerNotifier().PowerDown(10);
            EXPECT_EQ(OrvaneConfigData::clCfg().iGetActiveView(), OrvaneCommon::RealtimeView);

            QTest::mouseClick(pclMenu->pclGetGrid()->pclGetCancelButton(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::RealtimeView);
            EXPECT_TRUE(pclMenu->isHidden());

            QTest::mouseClick(pclRealtime->pclGetButton(MapViewGui::CMapViewGui::I_HOME), Qt::LeftButton);
            QTest::mouseClick(pclMenu->pclGetButton(OrvaneCommon::JobView), Qt::LeftButton);
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::JobView);
            // The way to the job view led through the menu, so the menu is the previous view, not
            // the realtime view from which it was opened.
            EXPECT_EQ(pcl->eGetPreviousView(), OrvaneCommon::MatrixMenuView);
            vExpectStyles(*pclMenu, OrvaneCommon::JobView, GuiHelpers::clGetScaledSize(2).width() / 160);
            auto* pclJob = qobject_cast<CPlaceholderView*>(pcl->pclGetView(OrvaneCommon::JobView));
            ASSERT_NE(pclJob, nullptr);
            vSavePicture(clWindow.pclGetScreenWidget(), QStringLiteral("job_placeholder_%1.png").arg(clVariant()));
            emit PowerNotifier::clPowerNotifier().PowerDown(10);
            EXPECT_EQ(OrvaneConfigData::clCfg().iGetActiveView(), OrvaneCommon::JobView);

            // Four changes are expected: the home button, the cancel, the home button again, and
            // the choice of the job view. Comparing the whole list also shows that asking for the
            // view already on show and the two power-downs added none.
            std::vector<EViews> aeSeen;
            for (const QList<QVariant>& acl : clSpy)
                aeSeen.push_back(acl.at(0).value<EViews>());
            EXPECT_EQ(aeSeen, (std::vector<EViews>{OrvaneCommon::MatrixMenuView, OrvaneCommon::RealtimeView,
                                                   OrvaneCommon::MatrixMenuView, OrvaneCommon::JobView}));

            // The section-control screen from the menu, and back to the menu by its home button.
            QTest::mouseClick(pclJob->pclGetMenuButton(), Qt::LeftButton);
            QTest::mouseClick(pclMenu->pclGetButton(OrvaneCommon::SwmView), Qt::LeftButton);
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::SwmView);
            auto* pclSwm = qobject_cast<SwmGui::CSwmGui*>(pcl->pclGetView(OrvaneCommon::SwmView));
            ASSERT_NE(pclSwm, nullptr);
            EXPECT_TRUE(pclSwm->isVisible());
            vSavePicture(clWindow.pclGetScreenWidget(), QStringLiteral("swm_view_%1.png").arg(clVariant()));
            QTest::mouseClick(pclSwm->pclGetLeftBar()->pclGetButton(SwmGui::CSwmGui::I_HOME_BUTTON), Qt::LeftButton);
            EXPECT_EQ(pcl->eGetCurrentView(), OrvaneCommon::MatrixMenuView);
            pclMenu->vChangeView(OrvaneCommon::RealtimeView); // next round starts plain
        }
    });
}

// A position in the frame the test fixes (zone 32 north).
CPosition clAt(double dLatitude, double dLongitude)
{
    CPosition::SLatLonPos st;
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    // Height, day and time are the same in each position, so positions differ in latitude and
    // longitude alone.
    st.fAltitude = 100.0f;
    st.iYYDDD = 26120;
    st.fTimeHMS = 120000.0f;
    return CPosition(&st);
}

// Mean rows of two kinds of pixels in an area of a grab: the vehicle arrow's
// red tip against its yellow base. Both views draw the arrow; upright, with the
// vehicle heading north, the tip lies above the base.
struct SUpright {
    // While the pixels are scanned these hold sums of rows; the division at the end turns them
    // into means. Rows count downwards, so the smaller mean is the higher one on the screen.
    double dTopY = 0.0, dBottomY = 0.0;
    int iTop = 0, iBottom = 0;
};
// Scans clArea, given in the picture's own pixels, and must lie inside it. Other objects in these
// two colours would shift the means, which is why the caller leaves the bars out.
SUpright stUpright(const QImage& clImage, const QRect& clArea)
{
    SUpright st;
    for (int y = clArea.top(); y <= clArea.bottom(); ++y)
        for (int x = clArea.left(); x <= clArea.right(); ++x) {
            const QRgb rgb = clImage.pixel(x, y);
            const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
            // The gap between the limits drops blended edge pixels. (255, 0, 0) counts as tip and
            // (255, 255, 0) as base, while a mix such as (230, 120, 0) counts as neither.
            const bool bTop = r > 200 && g < 60 && b < 60;
            const bool bBottom = r > 200 && g > 200 && b < 60;
            if (bTop) {
                st.dTopY += y;
                ++st.iTop;
            } else if (bBottom) {
                st.dBottomY += y;
                ++st.iBottom;
            }
        }
    // Dividing by at least 1 avoids 0 / 0 when a colour is absent. The mean is then 0, which would
    // look like the top row, so check that both counts are above 0 before comparing the means.
    st.dTopY /= std::max(st.iTop, 1);
    st.dBottomY /= std::max(st.iBottom, 1);
    return st;
}

TEST(ViewStack, RealtimeFieldReviewRealtimeEachBindTheirOwnCamera)
{
    vExpectInChild([] {
        rclApp();
        // Parsed before the window is made, so the option is in force when vReadyToRun builds the
        // two map views.
        ASSERT_TRUE(OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->bParse({"orvane", "--use-qt-mv"}));
        vSetVariant(GuiHelpers::QVga);
        CCurrentModel clModel;
        CMainWindow clWindow;
        clWindow.show();
        clWindow.vReadyToRun();
        CGuiArbitrator* pcl = clWindow.pclGetGuiArbitrator();
        ASSERT_EQ(pcl->eGetCurrentView(), OrvaneCommon::RealtimeView);
        auto* pclRealtime = qobject_cast<MapViewGui::CMapViewGui*>(pcl->pclGetView(OrvaneCommon::RealtimeView));
        auto* pclReview = qobject_cast<FieldReviewGui::CFieldReviewGui*>(pcl->pclGetView(OrvaneCommon::FieldReviewView));
        ASSERT_NE(pclRealtime, nullptr);
        ASSERT_NE(pclReview, nullptr);
        CMVControlRTP* pclRunning = pclRealtime->pclGetMapView()->pclGetControl();
        CMVControlFRP* pclPlan = pclReview->pclGetFieldView()->pclGetControl();
        ASSERT_NE(pclRunning, nullptr);
        ASSERT_NE(pclPlan, nullptr);
        pclRunning->vSetDelayInRenderLoop(-1);
        pclPlan->vSetDelayInRenderLoop(-1);
        // Northwards, 1 m a fix.
        for (int i = 0; i < 40; ++i) {
            // A degree of latitude is about 111 km, so 9e-6 degrees is about 1 m and the 40 fixes
            // cover some 39 m. The longitude stays the same, which makes the track run due north
            // and the arrow point up.
            emit clSignaller().Position(clAt(50.0 + i * 9e-6, 8.5));
            emit clSignaller().Velocity(2.0, M_PI / 2.0); // counter-clockwise from east: north
            // Lets the views work off each fix before the next one is sent.
            QCoreApplication::processEvents();
        }
        QWidget* pclScreen = clWindow.pclGetScreenWidget();
        // Below the guidance bar, above the status bar, between the side bars.
        const QRect clMap(60, 82, 200, 120);
        // The realtime view comes twice: the second time shows that it gets its camera back on the
        // scene after the other view has held it.
        const struct {
            EViews eView;
            const char* pcName;
        } AST[] = {{OrvaneCommon::RealtimeView, "realtime"},
                   {OrvaneCommon::FieldReviewView, "review"},
                   {OrvaneCommon::RealtimeView, "realtime_again"}};
        std::vector<QImage> aclGrabs;
        for (const auto& st : AST) {
            SCOPED_TRACE(st.pcName);
            pcl->vShowView(st.eView);
            const bool bReview = st.eView == OrvaneCommon::FieldReviewView;
            // The plan view is fitted to the data after it is shown, so the vehicle is inside the
            // picture whatever zoom it started with.
            if (bReview)
                pclReview->pclGetFieldView()->vZoomExtents();
            QCoreApplication::processEvents();
            // The shown view's camera on the shared scene, the hidden one's off it.
            EXPECT_EQ(pclPlan->pclGetView()->GetScene() != nullptr, bReview);
            EXPECT_EQ(pclRunning->pclGetView()->GetScene() != nullptr, !bReview);
            const QImage clGrab = pclScreen->grab().toImage();
            EXPECT_TRUE(clGrab.save(ShellTest::clPicturesDir() + QStringLiteral("/view_stack_%1.png").arg(st.pcName)));
            const SUpright stU = stUpright(clGrab, clMap);
            EXPECT_GT(stU.iTop, 0);
            EXPECT_GT(stU.iBottom, 0);
            EXPECT_LT(stU.dTopY, stU.dBottomY); // the vehicle heads north, up the screen
            // Keeps the map area alone. The bars of the two screens differ anyway, and with them
            // in the picture the comparison after the loop would pass even if both maps were drawn
            // by the same camera.
            aclGrabs.push_back(clGrab.copy(clMap));
        }
        EXPECT_NE(aclGrabs[0], aclGrabs[1]); // each its own camera
    });
}

TEST(ViewStack, RestoreLogsEachLoadInOrder)
{
    vExpectInChild([] {
        rclApp();
        vSetVariant(GuiHelpers::QVga);
        CCurrentModel clModel;
        // A guideline on file; every other job file is missing.
        CPosition clA = clAt(50.0, 8.5), clB = clAt(50.001, 8.5); // the first fixes the frame
        auto* pclLine = new CGuideline();
        pclLine->vSetID(1);
        pclLine->vSetBoomWidth(10.0);
        pclLine->vAddElement(&clA, true);
        pclLine->vAddElement(&clB, true);
        clModel.rclModel().pclGetGuidelineSet()->vAddElement(pclLine);
        // Written before the window exists, since vReadyToRun does the restore. This is what makes
        // the guideline load report 1 while the circle, necklace and boundary loads report 0.
        ASSERT_TRUE(OrvaneDataController::clDataController().bSaveGuidelines());

        // Capturing starts after the save, so the log holds the lines of the window and its
        // restore and none of the preparation.
        CConsoleLog clLog;
        CMainWindow clWindow;
        clWindow.vReadyToRun();
        std::istringstream clIn(clLog.strText());
        std::vector<std::string> astrLines;
        // rfind with position 0 tests for a prefix. Other console lines are dropped, so unrelated
        // output does not disturb the comparison, while a load line that is added, lost or moved
        // still fails it.
        for (std::string str; std::getline(clIn, str);)
            if (str.rfind("$PVLT,DBF,", 0) == 0 || str.rfind("$PVLT,DBG,Load ", 0) == 0)
                astrLines.push_back(str);
        EXPECT_EQ(astrLines, (std::vector<std::string>{
                                 "$PVLT,DBF,Restoring configuration and setting up model",
                                 "$PVLT,DBG,Load applied succeeded 1", // a missing one is started
                                 "$PVLT,DBG,Load guideline succeeded 1",
                                 "$PVLT,DBG,Load guidecircle succeeded 0",
                                 "$PVLT,DBG,Load necklace succeeded 0",
                                 "$PVLT,DBG,Load boundary succeeded 0",
                             }));
        EXPECT_EQ(clWindow.pclGetGuiArbitrator()->eGetCurrentView(), OrvaneCommon::RealtimeView);
    });
}

// ---- the clear-job question --------------------------------------------------

const std::vector<std::string>& astrJobFiles()
{
    static const std::vector<std::string> s_astr = {
        CDataController::clGetAppliedFileName(),     CDataController::clGetQuadtreeFileName(),
        CDataController::clGetGuidelinesFileName(),  CDataController::clGetGuideCirclesFileName(),
        CDataController::clGetGuidePolygonsFileName(), CDataController::clGetBoundariesFileName(),
    };
    return s_astr;
}

// An absent file yields an empty string, without an error. The seeded files are not empty, so a
// comparison with the seeded bytes fails for a deleted file too.
std::string strBytesOf(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary);
    std::ostringstream cl;
    cl << clIn.rdbuf();
    return cl.str();
}

// Every job file with content of its own; applied.rcd a folder when asked.
void vSeedJob(bool bAppliedIsFolder)
{
    // Call this after rclApp(), whose first use removes the data directory and would take the
    // seeded files with it. Each file contains its own path, so contents that were swapped or
    // overwritten are noticed.
    std::filesystem::create_directories(CDataController::clGetDataDirectory());
    for (const std::string& str : astrJobFiles()) {
        // A folder under the file's name makes writing a new applied.rcd fail, which leads to the
        // message that not all data could be cleared.
        if (bAppliedIsFolder && str == CDataController::clGetAppliedFileName())
            std::filesystem::create_directories(str);
        else
            std::ofstream(str, std::ios::binary) << "seeded " << str;
    }
}

// One step of the operator at the question: when the shown question reads
// the text, press its button (by index) or run fnAct instead.
struct SStep {
    // iButton counts from 0; in the clear question 0 is yes and 1 is no. It is ignored when fnAct
    // is set.
    QString clText;
    int iButton;
    std::function<void()> fnAct;
};

// Plays the steps as the questions appear, then leaves the loop to the code under test.
class COperator : public QObject {
public:
    // Make the operator before calling the code that asks: that call blocks in a loop of its own,
    // and this 5 ms timer is what gets a turn inside it. The steps are kept as a copy, so the
    // caller's list need not outlive the call.
    COperator(std::vector<SStep> astSteps, CMainWindow& rclWindow) : m_astSteps(std::move(astSteps)), m_rclWindow(rclWindow)
    {
        connect(&m_clTimer, &QTimer::timeout, this, [this] { vLook(); });
        m_clTimer.start(5);
    }
    size_t uiDone() const { return m_uiDone; }

private:
    // Runs on each tick and handles at most one question. The cast gives null when no overlay is
    // up or when it is another kind, and the tick then does nothing.
    void vLook()
    {
        auto* pclQuery = dynamic_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
        // An answered question may still be the shown overlay on the next tick. Without the second
        // test it would be answered again and use up the step meant for the next question.
        if (pclQuery == nullptr || pclQuery == m_pclAnswered)
            return;
        // Noted before the button is pressed, so a tick that arrives while the press is still
        // being handled does not press a second time. The pointer is kept for comparison and not
        // followed later.
        m_pclAnswered = pclQuery;
        const QString clText = pclQuery->pclGetFormWidget()->clGetText();
        // The count is tested first, which keeps the index in range when more questions appear
        // than steps were given.
        if (m_uiDone >= m_astSteps.size() || clText != m_astSteps[m_uiDone].clText) {
            // Not what was expected: answered with its first button, so the loop still ends.
            ADD_FAILURE() << "unexpected question: " << clText.toStdString();
            QTest::mouseClick(pclQuery->pclGetFormWidget()->pclGetButton(0), Qt::LeftButton);
            return;
        }
        const SStep& rst = m_astSteps[m_uiDone];
        if (m_uiDone == 0)
            vSavePicture(m_rclWindow.pclGetScreenWidget(), QStringLiteral("clear_job_question_%1.png").arg(clVariant()));
        // Counted before acting, because the action may end the loop or bring up the next question
        // while it is still running. The test compares this count with the number of steps, so a
        // question that was not asked is noticed as well.
        ++m_uiDone;
        if (rst.fnAct)
            rst.fnAct();
        else
            QTest::mouseClick(pclQuery->pclGetFormWidget()->pclGetButton(rst.iButton), Qt::LeftButton);
    }

    std::vector<SStep> m_astSteps;
    CMainWindow& m_rclWindow;
    size_t m_uiDone = 0;
    const CPopupQuery* m_pclAnswered = nullptr;
    QTimer m_clTimer;
};

// Compared character by character with the form's text, so a change of wording in the question has
// to be made here too.
const QString CL_QUESTION = QStringLiteral("Would you like to clear the job data and begin a new job?");

TEST(ClearJobQuery, AnswersAndWhatTheyDoToTheJobFiles)
{
    // What the job files must look like afterwards. The last two ends leave them untouched as
    // well, but are named separately because the power-down is also checked for its effect on the
    // outputs.
    enum EEnd { I_CLEARED, I_UNTOUCHED, I_APPLIED_FOLDER, I_POWERED_DOWN, I_HUNG_UP };
    // bGoesOn is the expected result of the question: true when start-up continues, which includes
    // a refusal and a clearing that failed, and false when power-down or hang-up ended it.
    const struct {
        const char* pcName;
        bool bAppliedIsFolder;
        std::vector<SStep> astSteps;
        bool bGoesOn;
        EEnd eEnd;
    } AST[] = {
        {"yes", false, {{CL_QUESTION, 0, {}}, {QStringLiteral("All job data cleared."), 0, {}}}, true, I_CLEARED},
        {"yes, applied.rcd a folder",
         true,
         {{CL_QUESTION, 0, {}}, {QStringLiteral("Failed to clear all job data."), 0, {}}},
         true,
         I_APPLIED_FOLDER},
        {"no", false, {{CL_QUESTION, 1, {}}}, true, I_UNTOUCHED},
        {"power-down", false, {{CL_QUESTION, 0, [] { PowerNotifier::clPowerNotifier().vPowerDown(); }}}, false,
         I_POWERED_DOWN},
        {"hang-up", false, {{CL_QUESTION, 0, [] { emit HupNotifier::clHupNotifier().HUP(); }}}, false, I_HUNG_UP},
    };
    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.pcName);
        vExpectInChild([&rst] {
            rclApp();
            vSetVariant(GuiHelpers::QVga);
            vSeedJob(rst.bAppliedIsFolder);
            std::vector<std::string> astrBefore;
            for (const std::string& str : astrJobFiles())
                astrBefore.push_back(strBytesOf(str));
            // boardsim counts over the whole test program, so the check below uses the difference
            // from this value. A fixed number would depend on the rows and tests run before.
            const int iOffsBefore = iProperty("power.offs");
            ASSERT_TRUE(CClearEventLoop::bWanted());

            CMainWindow clWindow;
            clWindow.show();
            // Has to exist before bShowClearRequest, which does not return until the question is
            // answered or the loop is ended.
            COperator clOperator(rst.astSteps, clWindow);
            CClearEventLoop clQuery;
            EXPECT_EQ(clQuery.bShowClearRequest(), rst.bGoesOn);
            EXPECT_EQ(clQuery.iGetExitCode(), 0);
            EXPECT_EQ(clOperator.uiDone(), rst.astSteps.size());
            // The power-down row switches the power off exactly once. The hang-up ends the
            // question too, but must leave the power alone.
            EXPECT_EQ(iProperty("power.offs") - iOffsBefore, rst.eEnd == I_POWERED_DOWN ? 1 : 0);

            const std::string strApplied = CDataController::clGetAppliedFileName();
            for (size_t i = 0; i < astrJobFiles().size(); ++i) {
                const std::string& str = astrJobFiles()[i];
                SCOPED_TRACE(str);
                switch (rst.eEnd) {
                case I_CLEARED:
                case I_APPLIED_FOLDER:
                    // Clearing removes five of the six files. applied.rcd is started anew instead,
                    // so it must be a regular file whose bytes differ from the seeded ones, or
                    // still the folder where one was in the way.
                    if (str != strApplied)
                        EXPECT_FALSE(std::filesystem::exists(str));
                    else if (rst.eEnd == I_APPLIED_FOLDER)
                        EXPECT_TRUE(std::filesystem::is_directory(str)); // nothing could be written there
                    else
                        EXPECT_TRUE(std::filesystem::is_regular_file(str) && strBytesOf(str) != astrBefore[i]);
                    break;
                // Refusal, power-down and hang-up share this: without a yes the job must survive
                // unchanged.
                default:
                    EXPECT_EQ(strBytesOf(str), astrBefore[i]); // byte for byte
                }
            }
            // The power-down must also darken the console when it comes during the question,
            // before the main window has made its views.
            if (rst.eEnd == I_POWERED_DOWN) {
                EXPECT_EQ(iProperty("backlight.level"), 0);
                EXPECT_EQ(iProperty("led.word"), 0);
            }
        });
    }
}

TEST(ClearJobQuery, AskedOnlyWithTheOptionAndAJobFile)
{
    // The question needs a job file and the absence of both options. Either spelling of the option
    // suppresses it even though there is a job to clear.
    const struct {
        const char* pcArg;
        bool bJobFile;
        bool bWanted;
    } AST[] = {{nullptr, true, true}, {nullptr, false, false}, {"--no-cdq", true, false},
               {"--no-clear-data-query", true, false}};
    for (const auto& rst : AST) {
        SCOPED_TRACE(std::string(rst.pcArg != nullptr ? rst.pcArg : "no option") + (rst.bJobFile ? ", a job file" : ""));
        vExpectInChild([&rst] {
            rclApp();
            // The parser gets the program name first, as in a real command line. It runs in the
            // row without an option too, so all rows take the same path.
            QStringList aclArgs{QStringLiteral("orvane")};
            if (rst.pcArg != nullptr)
                aclArgs << QString::fromLatin1(rst.pcArg);
            ASSERT_TRUE(OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->bParse(aclArgs));
            // Starts from no job at all. Removing a directory that does not exist is not an error
            // for remove_all, so this works whether or not it is there.
            std::filesystem::remove_all(CDataController::clGetDataDirectory());
            if (rst.bJobFile) {
                std::filesystem::create_directories(CDataController::clGetDataDirectory());
                // One file is enough for the question to be wanted, and it need not hold valid job
                // data: a single byte in the boundaries file does it.
                std::ofstream(CDataController::clGetBoundariesFileName()) << "x";
            }
            EXPECT_EQ(CClearEventLoop::bWanted(), rst.bWanted);
        });
    }
}

} // namespace
