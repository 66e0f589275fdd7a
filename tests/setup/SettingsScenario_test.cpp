// The settings view walked through the whole console at the Vga variant, as
// the operator walks it: the console on the launcher's stand-ins
// (ConsoleRig.h) with modulesim playing the cable and a video selector of
// eight inputs, taps and the Home key through the X server.
//
// Where to tap and what each screen must show come from the same widgets
// laid out here at the same variant (in a forked child: the selector object
// and the settings are process-wide): the centres of the buttons, and a
// grab of each screen that the X screen is compared with in the page area.
// Everything is waited for by what the console shows or writes, with a
// deadline.
#include "setup/SettingsGui.h"

#include "console/CameraSetupWidget.h"
#include "console/ViewSwitcher.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/NumericListWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "providers/CameraSelector.h"
#include "setup/ConsoleSetupGui.h"
#include "setup/SystemSetupGui.h"
#include "setup/VideoSetupGui.h"

#include "ChildTest.h"
#include "ConsoleSounds.h"
#include "ConsoleRig.h"
#include "ModuleLog.h"
#include "SetupRig.h"

#include <QCheckBox>
#include <QStackedWidget>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

using namespace SetupTest;
using namespace TestSupport;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(false);
// The selector the screens are laid out with here: eight inputs, reported with the probe.
::testing::Environment* const s_pclSelector = ::testing::AddGlobalTestEnvironment(new CSelectorEnvironment);
::testing::Environment* const s_pclLanguages = ::testing::AddGlobalTestEnvironment(new CLanguageEnvironment);

constexpr GuiHelpers::EScreenType E_VARIANT = GuiHelpers::Vga;
constexpr int I_START_MS = 120000;
constexpr int I_SCREEN_MS = 20000; // a loaded machine draws slowly
constexpr int I_EXIT_MS = 60000;
// The lightbar's own redraw comes every second; a margin for a loaded machine.
constexpr int I_REDRAW_MS = 2000;
const char S_ALL_LEDS[] = "0xF87F";
// A screen shows a grab when at most this share of the compared pixels
// differs; the screens of the walk differ from each other by far more.
constexpr double D_SAME = 0.02;
constexpr double D_OTHER = 0.05;

// The selector's knobs, on the modulesim under the current root.
bool bEightInputsWithTheProbe()
{
    return CModuleSim::strCommand("set selector.inputs 8") == "ok" &&
           CModuleSim::strCommand("set selector.status 2") == "ok";
}

// What the laid-out widgets give the scenario: tap points and compared
// areas by name, a grab of each screen by name (pictures/setup/scenario_expected_<name>.png).
struct SLayout {
    std::map<std::string, QPoint> astPoints;
    std::map<std::string, std::vector<QRect>> astAreas;
    std::map<std::string, std::string> astValues;

    void vWrite(const std::string& strFile) const
    {
        std::ofstream clOut(strFile);
        for (const auto& rst : astPoints)
            clOut << "point " << rst.first << ' ' << rst.second.x() << ' ' << rst.second.y() << '\n';
        for (const auto& rst : astAreas)
            for (const QRect& cl : rst.second)
                clOut << "area " << rst.first << ' ' << cl.x() << ' ' << cl.y() << ' ' << cl.width() << ' '
                      << cl.height() << '\n';
        for (const auto& rst : astValues)
            clOut << "value " << rst.first << ' ' << rst.second << '\n';
    }
    static SLayout stRead(const std::string& strFile)
    {
        SLayout st;
        std::ifstream clIn(strFile);
        for (std::string strLine; std::getline(clIn, strLine);) {
            std::istringstream cl(strLine);
            std::string strKind, strName;
            cl >> strKind >> strName;
            int x = 0, y = 0, w = 0, h = 0;
            if (strKind == "point" && cl >> x >> y)
                st.astPoints[strName] = QPoint(x, y);
            else if (strKind == "area" && cl >> x >> y >> w >> h)
                st.astAreas[strName].push_back(QRect(x, y, w, h));
            else if (strKind == "value")
                cl >> st.astValues[strName];
        }
        return st;
    }
};

QString clExpectedPicture(const std::string& strScreen)
{
    return clPicturesDir() + QStringLiteral("/scenario_expected_%1.png").arg(QString::fromStdString(strScreen));
}

// The share of the pixels in the areas where the two pictures differ by
// more than a little in any channel (the menu's rounded corners show the
// view below it).
double dDifferentShare(const QImage& clA, const QImage& clB, const std::vector<QRect>& aclAreas)
{
    if (clA.size() != clB.size() || aclAreas.empty())
        return 1.0;
    long lDifferent = 0, lAll = 0;
    for (const QRect& clArea : aclAreas)
        for (int y = clArea.top(); y <= clArea.bottom(); ++y)
            for (int x = clArea.left(); x <= clArea.right(); ++x) {
                const QRgb a = clA.pixel(x, y), b = clB.pixel(x, y);
                const int iMost = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                lDifferent += iMost > 48 ? 1 : 0;
                ++lAll;
            }
    return static_cast<double>(lDifferent) / static_cast<double>(lAll);
}

class SettingsScenario : public CWizardTest {
protected:
    // A tap where X would deliver it: the deepest widget under the point.
    void vTapAt(const QPoint& clAt)
    {
        QWidget* pclTarget = pclHost()->childAt(clAt);
        ASSERT_NE(pclTarget, nullptr) << clAt.x() << "," << clAt.y();
        QTest::mouseClick(pclTarget, Qt::LeftButton, Qt::NoModifier, pclTarget->mapFrom(pclHost(), clAt));
        QCoreApplication::processEvents();
    }
    QPoint clCentre(const QWidget* pcl) { return pcl->mapTo(pclHost(), pcl->rect().center()); }
    QRect clRect(const QWidget* pcl) { return QRect(pcl->mapTo(pclHost(), QPoint(0, 0)), pcl->size()); }
    void vGrab(const std::string& strScreen)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(pclHost()->grab().save(clExpectedPicture(strScreen), "PNG")) << strScreen;
    }

    // A tap that must take the wizard to the step; the screen then grabbed.
    template <class TWizard, class TStep>
    void vEnter(const QPoint& clAt, const TWizard& rclWizard, TStep eStep, const std::string& strScreen)
    {
        vTapAt(clAt);
        ASSERT_EQ(rclWizard.eGetStep(), eStep) << strScreen;
        vGrab(strScreen);
    }

    // The menu and the settings view at the variant, walked as the scenario
    // walks them: the tap points, the areas compared and the grabs.
    void vLayOut(SLayout& rst)
    {
        vLayOutMenu(rst);
        if (!HasFatalFailure())
            vLayOutSettings(rst);
    }

    void vLayOutMenu(SLayout& rst)
    {
        CViewSwitcher clMenu(pclHost());
        clMenu.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        clMenu.show();
        QCoreApplication::processEvents(); // laid out
        // The menu lies over the view it was opened from: its buttons are
        // compared, but for the camera's (enabled by the video input's signal).
        for (OrvaneCommon::EViews eView : {OrvaneCommon::ConfigView, OrvaneCommon::RealtimeView,
                                           OrvaneCommon::FieldReviewView, OrvaneCommon::JobView,
                                           OrvaneCommon::SwmView})
            rst.astAreas["menu"].push_back(clRect(clMenu.pclGetButton(eView)));
        rst.astPoints["settings"] = clCentre(clMenu.pclGetButton(OrvaneCommon::ConfigView));
        clMenu.vChangeView(OrvaneCommon::RealtimeView);
        vGrab("menu_from_realtime");
        clMenu.vChangeView(OrvaneCommon::ConfigView);
        vGrab("menu_from_settings");
    }

    void vLayOutSettings(SLayout& rst)
    {
        CSettingsGui clView(pclHost());
        bool bProbed = false;
        QObject clScope;
        QObject::connect(CameraSelector::CCameraSelector::pclGetInstance(),
                         &CameraSelector::CCameraSelector::HaveCameraSelectorRxd, &clScope,
                         [&](bool b, CTString&, CTString&, CTString&) { bProbed = b; });
        ASSERT_TRUE(bRunEventsUntil([&] { return bProbed; }));
        ASSERT_EQ(CameraSelector::CCameraSelector::pclGetInstance()->m_clSelector.iGetMaxInputs(), 8);
        // The first show slides the tab to the settings tab (on the kit's time source).
        CManualTimeSource clTime;
        clView.show();
        clTime.vAdvanceMs(2000);
        vGrab("system"); // laid out first
        rst.astAreas["page"].push_back(clRect(clView.pclGetStack()));
        SystemSetupGui::CSystemSetupGui& rclSystem = *clView.pclGetSystemPage();
        rst.astPoints["system"] =
            clCentre(clView.pclGetButtonBar()->pclGetTabBar()->pclGetButton(OrvaneCommon::SystemPage));
        const CHomeButtonsWidget& rclHome = *rclSystem.pclGetHomeButtons();
        rst.astPoints["lightbar"] = clCentre(rclHome.pclGetButton(SystemSetupGui::Lightbar));
        rst.astPoints["video"] = clCentre(rclHome.pclGetButton(SystemSetupGui::Video));
        rst.astPoints["console"] = clCentre(rclHome.pclGetButton(SystemSetupGui::Console));
        const auto vBackHome = [&] {
            vTapAt(rst.astPoints["system"]);
            clTime.vAdvanceMs(2000);
            EXPECT_EQ(rclSystem.eGetStep(), SystemSetupGui::Home);
        };

        ASSERT_NO_FATAL_FAILURE(vEnter(rst.astPoints["lightbar"], rclSystem, SystemSetupGui::Lightbar, "lightbar"));
        vBackHome();

        VideoSetupGui::CVideoSetupGui& rclVideo = *rclSystem.pclGetVideoSetup();
        ASSERT_NO_FATAL_FAILURE(vEnter(rst.astPoints["video"], rclSystem, SystemSetupGui::Video, "video"));
        rst.astPoints["camera_c"] = clCentre(rclVideo.pclGetHomeButtons()->pclGetButton(VideoSetupGui::CameraC));
        ASSERT_NO_FATAL_FAILURE(vEnter(rst.astPoints["camera_c"], rclVideo, VideoSetupGui::CameraC, "camera_c"));
        rst.astPoints["reverse"] = clCentre(rclVideo.pclGetCameraPage(3)->pclGetReverseBox());
        vBackHome();

        ConsoleSetupGui::CConsoleSetupGui& rclConsole = *rclSystem.pclGetConsoleSetup();
        ASSERT_NO_FATAL_FAILURE(vEnter(rst.astPoints["console"], rclSystem, SystemSetupGui::Console, "console"));
        rst.astPoints["volume"] = clCentre(rclConsole.pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Audio));
        ASSERT_NO_FATAL_FAILURE(vEnter(rst.astPoints["volume"], rclConsole, ConsoleSetupGui::Audio, "volume"));
        rst.astPoints["volume_up"] = clCentre(rclConsole.pclGetAudioPage()->pclGetButton(0));
        const int iVolume = rclCfg().iGetSpeakerVolume();
        vTapAt(rst.astPoints["volume_up"]);
        ASSERT_GT(rclCfg().iGetSpeakerVolume(), iVolume);
        rst.astValues["volume_after"] = std::to_string(rclCfg().iGetSpeakerVolume());
    }
};

// The console's screen, compared with the grabs laid out here.
class CScreen {
public:
    CScreen(const CXServer& rclX, const SLayout& rstLayout) : m_rclX(rclX), m_rstLayout(rstLayout) {}

    // Waits until the screen shows the grab in the named areas, then keeps
    // it as pictures/setup/scenario_<name>.png.
    bool bShows(const std::string& strScreen, const std::string& strAreas, const std::string& strName)
    {
        const QImage clExpected(clExpectedPicture(strScreen));
        const std::vector<QRect>& aclAreas = m_rstLayout.astAreas.at(strAreas);
        QImage clShown;
        double dShare = 1.0;
        const bool bShown = bWaitUntil(
            [&] {
                clShown = m_rclX.clPicture(0);
                dShare = dDifferentShare(clShown, clExpected, aclAreas);
                return dShare <= D_SAME;
            },
            I_SCREEN_MS);
        vKeep(clShown, strName);
        EXPECT_TRUE(bShown) << strScreen << ": " << dShare * 100 << " % of the pixels differ";
        return bShown;
    }
    // A tap at the named point, then the screen that must follow.
    bool bTapShows(const std::string& strPoint, const std::string& strScreen, const std::string& strAreas,
                   const std::string& strName)
    {
        return bTap(strPoint) && bShows(strScreen, strAreas, strName);
    }
    bool bTap(const std::string& strPoint)
    {
        const QPoint& cl = m_rstLayout.astPoints.at(strPoint);
        return m_rclX.bClick(0, cl.x(), cl.y());
    }
    void vKeep(const std::string& strName) { vKeep(m_rclX.clPicture(0), strName); }

private:
    static void vKeep(const QImage& clShown, const std::string& strName)
    {
        clShown.save(clPicturesDir() + QStringLiteral("/scenario_%1.png").arg(QString::fromStdString(strName)));
    }

    const CXServer& m_rclX;
    const SLayout& m_rstLayout;
};

// The reverse command of camera C: a SelectMultiInputs (04 ...) with bit 2
// of byte 3 set, since the mark.
bool bReverseOfCameraCSent(const CModuleLog& rclLog)
{
    for (const std::string& str : rclLog.astrPayloads("selector", {"04"}))
        if (str.size() >= 8 && (std::stoul(str.substr(6, 2), nullptr, 16) & 0x04u) != 0)
            return true;
    return false;
}

} // namespace

TEST_F(SettingsScenario, LightbarVideoAndConsoleThroughTheRealConsole)
{
    const CTempDirectory clDir;
    const std::string strLayout = clDir.strPath() + "/layout.txt";
    vUseVariant(E_VARIANT);
    vExpectInChild([&] {
        SLayout st;
        ASSERT_TRUE(bEightInputsWithTheProbe());
        vLayOut(st);
        st.vWrite(strLayout);
    });
    const SLayout stLayout = SLayout::stRead(strLayout);
    ASSERT_EQ(stLayout.astPoints.size(), 9u);
    // Each screen waited for differs from the one it follows, so that no
    // wait passes on the screen left behind.
    const struct {
        const char *pcBefore, *pcAfter, *pcAreas;
    } AST_FOLLOWS[] = {
        {"menu_from_realtime", "menu_from_settings", "menu"}, {"system", "lightbar", "page"},
        {"lightbar", "system", "page"}, {"system", "video", "page"}, {"video", "camera_c", "page"},
        {"camera_c", "system", "page"}, {"system", "console", "page"}, {"console", "volume", "page"},
    };
    for (const auto& rst : AST_FOLLOWS)
        EXPECT_GT(dDifferentShare(QImage(clExpectedPicture(rst.pcBefore)), QImage(clExpectedPicture(rst.pcAfter)),
                                  stLayout.astAreas.at(rst.pcAreas)),
                  D_OTHER)
            << rst.pcBefore << " -> " << rst.pcAfter;

    const QSize clScreen = GuiHelpers::clGetScaledSize(2);
    CXServer clX({{clScreen.width(), clScreen.height()}});
    ASSERT_TRUE(clX.bReady());
    CConsoleRig clRig;
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();
    ASSERT_TRUE(bEightInputsWithTheProbe()); // before the console probes the selector
    auto pclConsole = clRig.pclStartConsole(clX.strScreen(0), {"--no-cdq", "--use-qt-mv"}, false);
    ASSERT_TRUE(pclConsole->bWaitForOutput("Startup time took ", I_START_MS)) << pclConsole->strOutput();
    CScreen clShown(clX, stLayout);
    clShown.vKeep("start");

    // The main menu over the realtime view (the Home key again while the
    // first fix's popup takes it), then the settings view at its system home.
    ASSERT_TRUE(bWaitUntil(
        [&] {
            return clX.bKey("Home") &&
                   dDifferentShare(clX.clPicture(0), QImage(clExpectedPicture("menu_from_realtime")),
                                   stLayout.astAreas.at("menu")) <= D_SAME;
        },
        I_SCREEN_MS));
    // The first fix's popup (its information tone) comes over the menu and
    // would take the next tap: the menu again once it has gone.
    EXPECT_TRUE(bWaitUntil([] { return bPlayed(6); }, I_START_MS));
    ASSERT_TRUE(clShown.bShows("menu_from_realtime", "menu", "menu"));
    ASSERT_TRUE(clShown.bTapShows("settings", "system", "page", "system"));

    // Lightbar: every LED at the stored brightness (50 %) while its wizard shows.
    ASSERT_TRUE(clShown.bTapShows("lightbar", "lightbar", "page", "lightbar"));
    EXPECT_TRUE(bWaitUntil([&] { return strSimProperty("led.word") == S_ALL_LEDS; }, I_REDRAW_MS))
        << strSimProperty("led.word");
    EXPECT_EQ(strSimProperty("led.brightness"), "127");

    // Video, camera C, reverse: the selector hears it.
    ASSERT_TRUE(clShown.bTapShows("system", "system", "page", "system_again"));
    ASSERT_TRUE(clShown.bTapShows("video", "video", "page", "video"));
    ASSERT_TRUE(clShown.bTapShows("camera_c", "camera_c", "page", "camera_c"));
    const CModuleLog clLog;
    ASSERT_TRUE(clShown.bTap("reverse"));
    EXPECT_TRUE(bWaitUntil([&] { return bReverseOfCameraCSent(clLog); }, I_SCREEN_MS));
    clShown.vKeep("camera_c_reversed");

    // Console, volume, one step up: the speaker follows.
    ASSERT_TRUE(clShown.bTapShows("system", "system", "page", "system_once_more"));
    ASSERT_TRUE(clShown.bTapShows("console", "console", "page", "console"));
    ASSERT_TRUE(clShown.bTapShows("volume", "volume", "page", "volume"));
    const std::string strMixer = strSimProperty("mixer.volume");
    ASSERT_TRUE(clShown.bTap("volume_up"));
    EXPECT_TRUE(bWaitUntil([&] { return strSimProperty("mixer.volume") != strMixer; }, I_SCREEN_MS));
    clShown.vKeep("volume_up");

    // The Home key: the main menu over the settings view, and the lightbar
    // shows guidance again at its next redraw.
    ASSERT_TRUE(clX.bKey("Home"));
    EXPECT_TRUE(clShown.bShows("menu_from_settings", "menu", "menu_again"));
    EXPECT_TRUE(bWaitUntil(
        [&] {
            const std::string str = strSimProperty("led.word");
            return str.rfind("0x", 0) == 0 && str != S_ALL_LEDS;
        },
        I_REDRAW_MS))
        << strSimProperty("led.word");

    // The hang-up saves the settings on the way out.
    EXPECT_EQ(pclConsole->iStopWith(SIGHUP, I_EXIT_MS), 0) << pclConsole->strOutput();
    EXPECT_EQ(clRig.strSetting("ID_MIRROR_CAMERA_C"), "ID_CAMERA_C_MIRRORED");
    EXPECT_EQ(clRig.strSetting("ID_VOLUME"), stLayout.astValues.at("volume_after"));
}
