// The console wizard on the offscreen platform against boardsim (backlight,
// mixer) and canmuxd: the walk, the help of each page, the brightness as the
// backlight sees it, the volume as the mixer and the sound record see it,
// the screenshot button of the main window, the touch calibration loop on
// the kit's time source (presses made with QTest on the dialog's window),
// and the pictures of every page at every screen variant.
#include "setup/ConsoleSetupGui.h"

#include "console/MainWindow.h"
#include "console/OrvaneSoundManager.h"
#include "console/PointerCalibration.h"
#include "console/TouchScreenCalibration.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/FormWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/IdPushButton.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/NumericListWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupQuery.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "setup/AboutGui.h"
#include "setup/TouchScreenCalWidget.h"

#include "ConsoleSounds.h"
#include "ConsoleWizardsRig.h"
#include "SetupRig.h"

#include <QSignalSpy>
#include <QTimer>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace SetupTest;
using ConsoleSetupGui::CConsoleSetupGui;

namespace {

// Initialisers at namespace scope run from top to bottom before main, so this call comes ahead of
// the registration of the backlight environment, and both are done before the first test starts.
const bool s_bEnvironment = bRegisterEnvironment(true);
::testing::Environment* const s_pclBoard = ::testing::AddGlobalTestEnvironment(new CBacklightEnvironment);

// Helpers shared by the tests below. Both look at what is on screen rather than at the settings
// object, so a test can compare the shown value with the stored one.
class ConsoleSetup : public CWizardTest {
protected:
    // Gives the number as the operator reads it on the page. For the brightness this differs from
    // the stored level: 50 in the store is shown as "41".
    static std::string strShown(const CNumericListWidget& rcl)
    {
        return rcl.pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    // The query on screen, null when none.
    static CPopupQuery* pclShownQuery()
    {
        // qobject_cast passes null through and also gives null for an overlay of another class, so
        // a help popup on screen counts as no query here.
        return qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
    }
};

} // namespace

// Walks the wizard once through its pages by the footer, then enters the touch page from home,
// checking step, footer, stacked page and help after each tap. The last part saves the version
// file from the About page.
TEST_F(ConsoleSetup, WalkHomeEntriesAndHelp)
{
    std::filesystem::create_directories(BoardPath::strHostPath("/media")); // the About page watches it
    vRemoveStick();
    auto pclWizard = pclShowWizard<CConsoleSetupGui>();
    CWizardStepWidget* pclFooter = pclWizard->pclGetStepWidget();
    std::string strHome;
    // Relies on the steps from Audio to About having consecutive values, which also serve as the
    // indexes of the home entries. Home itself is outside the range.
    for (int i = ConsoleSetupGui::Audio; i <= ConsoleSetupGui::About; ++i)
        strHome += pclWizard->pclGetHomeButtons()->pclGetEntry(i)->clGetDetailText().toStdString() + "|";
    EXPECT_EQ(strHome, "Volume|Brightness|Calibrate|Screenshot|About|");

    const auto fnForward = [&] { vTap(pclFooter->pclGetForwardButton()); };
    const auto fnBack = [&] { pclWizard->vPrevStep(); }; // the back arrow is hidden at home
    const auto fnEntry3 = [&] { vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::TSCalibration)); };
    // One tap and the state expected after it. The footer text is the form strFooter gives, and
    // pcHelp is title and text joined by a bar.
    struct SStep {
        const char* pcName;
        std::function<void()> fnTap;
        ConsoleSetupGui::ESteps eStep;
        const char* pcFooter;
        const char* pcHelp; // the page's help, null for none to ask
    };
    // The order of the rows matters: each tap starts from the page the row before it left. Entry 3
    // can be tapped in the last row only because the row before it came back home.
    const SStep astSteps[] = {
        {"Prev at home stays", fnBack, ConsoleSetupGui::Home, "0/5 - - arrow", nullptr},
        {"Next at home: Audio", fnForward, ConsoleSetupGui::Audio, "1/5 back counter arrow",
         "Audio Volume|The volume level of the audio speaker."},
        {"Brightness", fnForward, ConsoleSetupGui::Brightness, "2/5 back counter arrow",
         "LCD Brightness|The brightness of the console display is adjusted on this screen."},
        {"touch page", fnForward, ConsoleSetupGui::TSCalibration, "3/5 back counter arrow",
         "Touch Screen Calibration|This screen allows the touch screen to be properly calibrated."},
        {"Screenshot", fnForward, ConsoleSetupGui::Screenshot, "4/5 back counter arrow",
         "Screenshot|Screenshot mode can be enabled to allow captures of the screen to be saved to the thumbdrive."},
        {"About, the finish flag", fnForward, ConsoleSetupGui::About, "5/5 back counter flag", nullptr},
        {"Next on About: home", fnForward, ConsoleSetupGui::Home, "0/5 - - arrow", nullptr},
        {"entry 3: the touch page", fnEntry3, ConsoleSetupGui::TSCalibration, "3/5 back counter arrow",
         "Touch Screen Calibration|This screen allows the touch screen to be properly calibrated."},
    };
    for (const SStep& st : astSteps) {
        SCOPED_TRACE(st.pcName);
        st.fnTap();
        EXPECT_EQ(pclWizard->eGetStep(), st.eStep);
        EXPECT_EQ(strFooter(*pclFooter), st.pcFooter);
        // The stack index is compared with the step itself, so the pages must be stacked in the
        // order of the enum, with home at 0.
        EXPECT_EQ(pclWizard->pclGetStack()->currentIndex(), st.eStep);
        if (st.pcHelp == nullptr)
            continue;
        // The touch page names the widget that carries its help. For the other pages the first
        // CDetailDisplayWidget found among the children is taken, so a page with a second one
        // placed earlier would be asked for the wrong help.
        CDetailDisplayWidget* pclIcon = st.eStep == ConsoleSetupGui::TSCalibration
                                            ? pclWizard->pclGetTSCalibrationPage()->pclGetDetailWidget()
                                            : pclWizard->pclGetStack()->currentWidget()->findChild<CDetailDisplayWidget*>();
        vTap(pclIcon->pclGetButton());
        EXPECT_EQ(strShownHelp(), st.pcHelp);
        // The help has to go before the next row, whose tap is meant for the wizard and whose help
        // text is read from the shown overlay.
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    }
    EXPECT_EQ(strShownHelp(), "");

    // About has no help: its entry only saves the version file.
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::About));
    CDetailDisplayWidget* pclSave = pclWizard->pclGetAboutPage()->pclGetSaveWidget();
    vInsertStick();
    // The stick is noticed through the event loop, not within vInsertStick, so the entry is tapped
    // only once it has become enabled.
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return pclSave->isEnabled(); }));
    vTap(pclSave->pclGetButton());
    EXPECT_EQ(strShownHelp(), "|Saved version information to thumb drive.");
    ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    // Lets queued events run first, so that a help popup posted behind the closed message would be
    // on screen by the time of the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(strShownHelp(), "") << "no help waits behind it";
    vRemoveStick();
    EXPECT_EQ(pclWizard->pclGetTSCalibrationPage()->pclGetDetailWidget()->pclGetLabel(0)->text().contains("Touch Screen"),
              true);
    EXPECT_TRUE(pclWizard->pclGetTSCalibrationPage()->pclGetDetailWidget()->pclGetLabel(1)->isHidden());
}

// The rows fit a page that spreads levels 15 to 100 over 0 to 100. Stored 50 shows (50 - 15) * 100
// / 85 = 41.2, so 41. One step down to 40 gives 15 + 40 * 0.85 = 49, and the backlight gets 49 *
// 255 / 100 = 124.95, cut to 124.
TEST_F(ConsoleSetup, BrightnessPageSetsTheBacklightInSinglePrecision)
{
    struct SCase {
        const char* pcName;
        int iStored;               // the level the page is built with
        const char* pcShownBuilt;  // what the page shows then
        const char* pcPresses;     // '+' up, '-' down
        const char* pcShownAfter;
        std::vector<int> aiEmitted;   // SetLcdBrightness, in order
        std::vector<int> aiBacklight; // boardsim's KSBKLT_IOCT_SET values, in order
    };
    // A step can be emitted without reaching the backlight. From 41 up to 42 the level is 15 +
    // 35.7, cut to 50, which is already stored, so nothing is set. From 17 both steps give 15
    // (15.85 is cut), hence two signals but a single 38. In the last two rows the page is at its
    // end and the press emits nothing.
    const SCase astCases[] = {
        {"default, up: level 50 again", 50, "41", "+", "42", {50}, {}},
        {"default, down", 50, "41", "-", "40", {49}, {124}},
        {"down to the floor: 1, then 0", 17, "2", "--", "0", {15, 15}, {38}},
        {"up to the top", 99, "99", "+", "100", {100}, {255}},
        {"below the floor shows 0", 10, "0", "-", "0", {}, {}},
        {"above the maximum shows 100", 120, "100", "+", "100", {}, {}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        // Must come before the wizard is made, since the page takes its starting value from the
        // store when it is built.
        rclCfg().vSetLcdBrightness(st.iStored);
        auto pclWizard = pclShowWizard<CConsoleSetupGui>();
        CNumericListWidget* pclPage = pclWizard->pclGetBrightnessPage();
        EXPECT_EQ(strShown(*pclPage), st.pcShownBuilt);
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Brightness));
        QSignalSpy clEmitted(pclWizard.get(), &CConsoleSetupGui::SetLcdBrightness);
        // Taken after the wizard is built and the page opened, so that only the values set by the
        // presses below are compared.
        const size_t uiMark = uiBacklightMark();
        for (const char* pc = st.pcPresses; *pc != '\0'; ++pc)
            vTap(pclPage->pclGetButton(*pc == '+' ? 0 : 1));
        EXPECT_EQ(strShown(*pclPage), st.pcShownAfter);
        std::vector<int> aiEmitted;
        for (const QList<QVariant>& cl : clEmitted)
            aiEmitted.push_back(cl.at(0).toInt());
        EXPECT_EQ(aiEmitted, st.aiEmitted);
        EXPECT_EQ(aiBacklightSets(uiMark), st.aiBacklight);
        // Rows without a set have no last value to compare, and back() on an empty vector is
        // undefined.
        if (!st.aiBacklight.empty()) {
            EXPECT_EQ(TestSupport::strSimProperty("backlight.level"), std::to_string(st.aiBacklight.back()));
        }
    }
}

// The mixer has 63 steps and the percentage is cut, not rounded: 60 % is 37.8, so 37, and 65 % is
// 40.95, so 40. Both channels get the same value.
TEST_F(ConsoleSetup, VolumeStepsReachTheMixerThenPlayTheTone)
{
    ASSERT_TRUE(TestSupport::bInstallConsoleSounds());
    // Set before the sound manager is made and put back only after the inner block has destroyed
    // it, so the manager never lives without this answer.
    OrvaneSoundManager::COrvaneSoundManager::vSetUserIdQuery([] { return static_cast<uid_t>(0); });
    {
        OrvaneSoundManager::COrvaneSoundManager clSounds; // the kit's player while it lives
        EXPECT_EQ(TestSupport::strSimProperty("mixer.volume"), "37 37");
        // Declared after the sound manager and therefore destroyed before it, so the wizard never
        // outlives the player it sounds through.
        auto pclWizard = pclShowWizard<CConsoleSetupGui>();
        CNumericListWidget* pclPage = pclWizard->pclGetAudioPage();
        EXPECT_EQ(strShown(*pclPage), "60");
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Audio));
        // The mark follows the tap on the home entry, which keeps the sounds of that tap out of
        // the comparison.
        const size_t uiSounds = TestSupport::astSoundRequests().size();
        vTap(pclPage->pclGetButton(0));
        EXPECT_EQ(strShown(*pclPage), "65");
        EXPECT_EQ(rclCfg().iGetSpeakerVolume(), 65);
        EXPECT_EQ(TestSupport::strSimProperty("mixer.volume"), "40 40");
        EXPECT_EQ(TestSupport::astrSoundIds(uiSounds), std::vector<std::string>{"6 play"}) << "the tone, no clicks";
    }
    OrvaneSoundManager::COrvaneSoundManager::vSetUserIdQuery(nullptr);
}

// At 100 a step up changes nothing, so there is neither a signal, a store nor a sound. Two steps
// down of 5 each lead to 90 and give one tone each, with no button click beside it.
TEST_F(ConsoleSetup, VolumeAtTheTopAndTheArrowsAutoRepeatSilently)
{
    rclCfg().vSetSpeakerVolume(100);
    auto pclWizard = pclShowWizard<CConsoleSetupGui>();
    CNumericListWidget* pclPage = pclWizard->pclGetAudioPage();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Audio));
    QSignalSpy clEmitted(pclWizard.get(), &CConsoleSetupGui::SetVolume);
    QSignalSpy clStored(&rclCfg(), &COrvaneConfigDataValues::SpeakerVolume);
    // Drops what the fixture's player recorded while the page was being opened, so the list holds
    // the sounds of the volume buttons alone.
    m_clSounds.m_aiPlayed.clear();
    vTap(pclPage->pclGetButton(0));
    EXPECT_EQ(strShown(*pclPage), "100");
    EXPECT_EQ(clEmitted.count(), 0);
    EXPECT_EQ(clStored.count(), 0);
    EXPECT_TRUE(m_clSounds.m_aiPlayed.isEmpty()) << "no tone and no click";

    vTap(pclPage->pclGetButton(1));
    vTap(pclPage->pclGetButton(1));
    EXPECT_EQ(strShown(*pclPage), "90");
    EXPECT_EQ(rclCfg().iGetSpeakerVolume(), 90);
    EXPECT_EQ(m_clSounds.m_aiPlayed, (QList<int>{ISoundPlayer::InformationTone, ISoundPlayer::InformationTone}));
    // Button 0 steps up and button 1 steps down, on the volume page as on the brightness page.
    for (int iWhich : {0, 1}) {
        EXPECT_TRUE(pclPage->pclGetButton(iWhich)->autoRepeat());
        EXPECT_EQ(pclPage->pclGetButton(iWhich)->autoRepeatInterval(), 500);
        EXPECT_TRUE(pclWizard->pclGetBrightnessPage()->pclGetButton(iWhich)->autoRepeat());
    }
}

TEST_F(ConsoleSetup, ScreenshotChoiceIsStoredAndShowsTheButtonAtOnce)
{
    std::filesystem::create_directories(BoardPath::strHostPath("/media"));
    COverlayManager::vDestroy(); // the main window makes its own
    {
        // Made before the wizard, with the screenshot setting still off. The later checks show
        // that the living window follows the setting without being built again.
        CMainWindow clWindow;
        COrvanePushButton* pclButton = clWindow.pclGetScreenShotButton();
        EXPECT_TRUE(pclButton->isHidden());
        auto pclWizard = pclShowWizard<CConsoleSetupGui>();
        CRadioButtonSelectorWidget* pclPage = pclWizard->pclGetScreenshotPage();
        EXPECT_TRUE(pclPage->pclGetButton(CConsoleSetupGui::I_SCREENSHOT_DISABLED)->isChecked());
        EXPECT_FALSE(pclPage->pclGetButton(CConsoleSetupGui::I_SCREENSHOT_ENABLED)->isChecked());
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Screenshot));
        vTap(pclPage->pclGetButton(CConsoleSetupGui::I_SCREENSHOT_ENABLED));
        EXPECT_TRUE(rclCfg().bGetEnableScreenshot());
        EXPECT_FALSE(pclButton->isHidden());
        ASSERT_TRUE(rclCfg().bSave());
        // A second settings object loads the files afresh, which proves that the choice was
        // written and not just held in memory by the first one.
        COrvaneConfigData clFromFiles;
        ASSERT_TRUE(clFromFiles.bLoad());
        EXPECT_TRUE(clFromFiles.bGetEnableScreenshot());

        vTap(pclPage->pclGetButton(CConsoleSetupGui::I_SCREENSHOT_DISABLED));
        EXPECT_TRUE(pclButton->isHidden());
        // The wizard goes while the main window and its overlay manager still exist; the window is
        // destroyed at the end of the block.
        pclWizard.reset();
    }
    // The main window took the overlay manager with it.
    vUseVariant(GuiHelpers::QVga);
}

namespace {

// Presses the five crosses of every calibration dialog that opens, on the
// first pass of its own loop, through a skewed panel (touch = 0.9 screen + 12).
class CCalibrationPresser : public QObject {
public:
    // A filter on the application sees the events of every object in its thread. That is how it
    // catches dialogs the wizard makes itself, to which the test has no pointer.
    CCalibrationPresser() { qApp->installEventFilter(this); }
    ~CCalibrationPresser() override { qApp->removeEventFilter(this); }
    // Counts how often a dialog was shown, which the test takes as the number of calibration runs.
    int m_iRuns = 0;

protected:
    bool eventFilter(QObject* pclObject, QEvent* pclEvent) override
    {
        auto* pclDialog = qobject_cast<CTouchScreenCalibration*>(pclObject);
        if (pclDialog != nullptr && pclEvent->type() == QEvent::Show) {
            ++m_iRuns;
            // Pressing right here would come before the dialog's loop is running. The zero timer
            // fires on the loop's first pass, and with the dialog as its context it is dropped if
            // the dialog is gone by then.
            QTimer::singleShot(0, pclDialog, [pclDialog] {
                const QSize cl = pclDialog->clGetDeviceSize();
                const int w = cl.width(), h = cl.height();
                // Top left, bottom left, bottom right, top right, then the centre. The order must
                // match that of the dialog, because each press is paired with the cross then
                // shown.
                const QPoint aclCrosses[] = {{w / 10, h / 10}, {w / 10, h - h / 10}, {w - w / 10, h - h / 10},
                                             {w - w / 10, h / 10}, {w / 2, h / 2}};
                for (const QPoint& clAt : aclCrosses) {
                    // On a 320x240 screen the first cross is at (32, 24): 28.8 rounds to 29 and
                    // 21.6 to 22, so the press lands at (41, 34).
                    const QPoint clRaw(qRound(0.9 * clAt.x()) + 12, qRound(0.9 * clAt.y()) + 12);
                    QTest::mouseClick(pclDialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, clRaw);
                }
            });
        }
        // The event is only watched; returning true would keep it from the dialog.
        return false;
    }
};

std::string strCalibrationFile()
{
    return TestSupport::strReadFile(PointerCalibration::strFilePath());
}

struct timespec stModified(const std::string& strPath)
{
    // Zeroed first, so a failed stat gives a time of 0 rather than stray memory.
    struct stat st {};
    ::stat(strPath.c_str(), &st);
    return st.st_mtim;
}

} // namespace

// Goes through the whole loop: No leaves everything alone, Yes runs the dialog, each unanswered
// confirmation runs it again, and Ok keeps the result. The dialogs are answered by the presser and
// the time moves only by vAdvanceMs.
TEST_F(ConsoleSetup, TouchCalibrationRunsUntilConfirmedWithinTenSeconds)
{
    const std::string strFile = PointerCalibration::strFilePath();
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
    const std::string strBefore = "65536 0 0 0 65536 0 65536 320 240\n";
    TestSupport::vWriteFile(strFile, strBefore);
    // The time is kept with its nanoseconds because rewriting the file with the same text would
    // not show in a comparison of the contents.
    const struct timespec stBefore = stModified(strFile);

    CManualTimeSource clTime;
    CCalibrationPresser clPresser;
    auto pclWizard = pclShowWizard<CConsoleSetupGui>();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::TSCalibration));
    CTouchScreenCalWidget* pclPage = pclWizard->pclGetTSCalibrationPage();

    // No: nothing runs, the file stays as it was.
    vTap(pclPage->pclGetStartButton());
    CPopupQuery* pclQuery = pclShownQuery();
    ASSERT_NE(pclQuery, nullptr);
    EXPECT_EQ(pclQuery->pclGetFormWidget()->clGetText(), "Begin touch screen calibration?");
    // Button 1 is No and button 0 is Yes.
    vTap(pclQuery->pclGetFormWidget()->pclGetButton(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(clPresser.m_iRuns, 0);
    EXPECT_EQ(pclShownQuery(), nullptr);
    EXPECT_EQ(strCalibrationFile(), strBefore);
    const struct timespec stAfterNo = stModified(strFile);
    EXPECT_EQ(stAfterNo.tv_sec, stBefore.tv_sec);
    EXPECT_EQ(stAfterNo.tv_nsec, stBefore.tv_nsec);

    // Yes: the dialog, then the confirmation with its automatic answer.
    vTap(pclPage->pclGetStartButton());
    vTap(pclShownQuery()->pclGetFormWidget()->pclGetButton(0)); // runs the dialog's loop till the fifth press
    QCoreApplication::processEvents();
    EXPECT_EQ(clPresser.m_iRuns, 1);
    // Uses EXPECT and returns the query, since ASSERT macros need a function that returns void.
    // The caller asserts on the result, which stops the test before a null query is used.
    const auto fnConfirmation = [&] {
        CPopupQuery* pcl = pclShownQuery();
        EXPECT_NE(pcl, nullptr);
        if (pcl != nullptr) {
            EXPECT_EQ(pcl->pclGetFormWidget()->clGetText(),
                      "Press okay to complete calibration.\n\nThis message will timeout after 10 seconds if you are "
                      "unable to close it and will restart the touch screen calibration process.");
            EXPECT_EQ(pcl->pclGetFormWidget()->pclGetButton(0)->text(), "Ok");
            EXPECT_EQ(pcl->iGetAutomaticResponse(), 0);
        }
        return pcl;
    };
    ASSERT_NE(fnConfirmation(), nullptr);
    vKeepScreenPicture("console_touch_confirmation");

    // No answer for 10 s, twice: the dialog again each time.
    for (int iRun = 2; iRun <= 3; ++iRun) {
        // One millisecond short of the limit nothing may have run; the next one makes it 10000 and
        // opens the dialog. The first run came from Yes, so the loop counts from 2.
        clTime.vAdvanceMs(9999);
        EXPECT_EQ(clPresser.m_iRuns, iRun - 1);
        clTime.vAdvanceMs(1); // the automatic answer runs the dialog's loop
        QCoreApplication::processEvents();
        EXPECT_EQ(clPresser.m_iRuns, iRun);
        ASSERT_NE(fnConfirmation(), nullptr);
    }

    // Ok ends the loop with the new calibration stored and in force.
    vTap(pclShownQuery()->pclGetFormWidget()->pclGetButton(0));
    QCoreApplication::processEvents();
    // Three times the limit: a timeout still pending after Ok would start a fourth run here.
    clTime.vAdvanceMs(30000);
    QCoreApplication::processEvents();
    EXPECT_EQ(clPresser.m_iRuns, 3);
    EXPECT_EQ(pclShownQuery(), nullptr);
    PointerCalibration::STransform clStored;
    std::string strReason;
    ASSERT_TRUE(PointerCalibration::bReadFile(strFile, clStored, strReason)) << strReason;
    EXPECT_FALSE(clStored.bIsIdentity()) << strCalibrationFile();
    // The file and the transform in use must agree, otherwise the calibration would change at the
    // next start.
    EXPECT_EQ(clStored, PointerCalibration::CPointerCalibration::clInstance().clGetTransform());
    // A press on the skewed panel lands on its cross.
    const QPoint clMapped = clStored.clMap(QPoint(qRound(0.9 * 160) + 12, qRound(0.9 * 120) + 12));
    EXPECT_LE(std::abs(clMapped.x() - 160), 1);
    EXPECT_LE(std::abs(clMapped.y() - 120), 1);
    // The instance is shared by the whole process, so the skew would otherwise bend the presses of
    // later tests.
    PointerCalibration::CPointerCalibration::clInstance().clearCalibration();
}

TEST_F(ConsoleSetup, PicturesOfEveryPageAtEveryVariant)
{
    for (GuiHelpers::EScreenType eType : aeAllVariants()) {
        vPrepareVariant(eType);
        vUseVariant(eType);
        // Made anew for each variant, after the switch, so that its pages are laid out for that
        // screen.
        auto pclWizard = pclShowWizard<CConsoleSetupGui>();
        // In the order of the steps, since each picture is followed by one tap on the forward
        // arrow. The sixth tap, on About, just leads back home.
        const char* const apcPages[] = {"console_home",  "console_audio",      "console_brightness",
                                        "console_touch", "console_screenshot", "console_about"};
        for (const char* pcPage : apcPages) {
            vKeepPicture(*pclWizard, pcPage);
            vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        }
    }
}
