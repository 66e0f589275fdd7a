// The whole console on the stand-ins, as ./run.sh console runs it: the
// five screen variants on one X server (screenshot button, menu), the exits
// by SIGPWR and SIGHUP, and a power-down while the clear-job question is up.
#include "BoardRecord.h"
#include "ConsoleRig.h"
#include "ConsoleSounds.h"
#include "PicturesDir.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "core/Position.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace TestSupport;

constexpr int I_START_MS = 120000; // a sanitizer tree starts slowly
constexpr int I_EXIT_MS = 60000;
constexpr int I_RECORDS_PER_FIX = 3; // GGA, VTG, ZDA

const char S_STARTED[] = "Startup time took ";

std::string strBytesOf(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary);
    std::ostringstream cl;
    cl << clIn.rdbuf();
    return cl.str();
}

// Pixels of pure red: the menu marks the button of the view on show with it.
int iRedPixels(const QImage& clImage)
{
    int n = 0;
    for (int y = 0; y < clImage.height(); ++y)
        for (int x = 0; x < clImage.width(); ++x)
            n += clImage.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    return n;
}

// A line "Startup time took <digits>.<digits>s" ending in CR LF.
bool bHasStartUpLine(const std::string& strOut)
{
    const size_t uiAt = strOut.find(S_STARTED);
    if (uiAt == std::string::npos)
        return false;
    const std::string str = strOut.substr(uiAt + std::strlen(S_STARTED));
    const size_t uiPoint = str.find_first_not_of("0123456789");
    if (uiPoint == 0 || uiPoint == std::string::npos || str[uiPoint] != '.')
        return false;
    const size_t uiEnd = str.find_first_not_of("0123456789", uiPoint + 1);
    return uiEnd != std::string::npos && uiEnd != uiPoint + 1 && str.compare(uiEnd, 3, "s\r\n") == 0;
}

// Waits until the board has stored n more fixes than it had.
bool bFixesPass(const CConsoleRig& rclRig, int iFixes)
{
    const int iFrom = rclRig.iProperty("gps.records");
    return bWaitUntil([&] { return rclRig.iProperty("gps.records") >= iFrom + iFixes * I_RECORDS_PER_FIX; }, 20000);
}

// Section masks the console sent the cable so far: canmuxd's record lines of
// the cable's identifier with the 4-byte mask command ("00 m0 m1 m2").
int iMaskFrames(const CConsoleRig& rclRig)
{
    std::ifstream clIn(rclRig.rclRoot().strPath("/sim/can.log"));
    int n = 0;
    for (std::string str; std::getline(clIn, str);)
        n += str.rfind("01 02 18 EF FF C0 04 00 ", 0) == 0 ? 1 : 0;
    return n;
}

// (a) Without a screen option the variant follows the screen; each one
// sends one section mask per fix once the cable is known, takes a shot of
// its own size and opens and cancels the menu.
TEST(ConsoleRig, FiveVariantsShotAndMenu)
{
    const struct {
        int iWidth, iHeight;
        const char* pcVariant;
        int iAreaWidth, iAreaHeight;
    } AST[] = {
        {320, 240, "QVga", 320, 240}, {400, 300, "HSVga", 400, 300}, {640, 480, "Vga", 640, 480},
        {800, 600, "SVga", 800, 600}, {1024, 600, "Custom", 800, 600},
    };
    std::vector<std::pair<int, int>> astScreens;
    for (const auto& rst : AST)
        astScreens.emplace_back(rst.iWidth, rst.iHeight);
    CXServer clX(astScreens);
    ASSERT_TRUE(clX.bReady());
    CConsoleRig clRig;
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();

    for (int iScreen = 0; iScreen < static_cast<int>(std::size(AST)); ++iScreen) {
        const auto& rst = AST[iScreen];
        SCOPED_TRACE(rst.pcVariant);
        const double s = rst.iAreaWidth / 320.0; // the variant's scale
        const std::string strShot = clRig.strStick() + "/shot001.png";
        std::filesystem::remove(strShot);

        // EGL draws the map; --no-cdq: the seeded job stays without a question.
        auto pclConsole = clRig.pclStartConsole(clX.strScreen(iScreen), {"--no-cdq"}, true);
        ASSERT_TRUE(pclConsole->bWaitForOutput(S_STARTED, I_START_MS)) << pclConsole->strOutput();
        // The cable answers its probe within the first second: from its first mask on, one per GGA.
        const int iMasksBefore = iMaskFrames(clRig);
        ASSERT_TRUE(bWaitUntil([&] { return iMaskFrames(clRig) > iMasksBefore; }, 20000));
        const int iMasksFrom = iMaskFrames(clRig);
        const int iRecordsFrom = clRig.iProperty("gps.records");
        ASSERT_TRUE(bFixesPass(clRig, 20)); // 2 s at 10 Hz
        // A console slowed down (a loaded machine, the sanitizers) may lag a few fixes behind:
        // its masks catch up, and never outnumber the fixes.
        const auto iGgas = [&] { return (clRig.iProperty("gps.records") - iRecordsFrom) / I_RECORDS_PER_FIX; };
        const int iGgasPassed = iGgas();
        EXPECT_TRUE(bWaitUntil([&] { return iMaskFrames(clRig) - iMasksFrom >= iGgasPassed - 3; }, 20000))
            << iMaskFrames(clRig) - iMasksFrom << " masks for " << iGgasPassed << " fixes";
        EXPECT_LE(iMaskFrames(clRig) - iMasksFrom, iGgas() + 3);

        // The screenshot button: the screen area's top right corner.
        const int iButton = static_cast<int>(30 * s);
        ASSERT_TRUE(clX.bClick(iScreen, rst.iAreaWidth - static_cast<int>(3 * s) - iButton / 2, iButton / 2));
        QImage clShot;
        EXPECT_TRUE(bWaitUntil(
            [&] {
                clShot = QImage(QString::fromStdString(strShot));
                return !clShot.isNull();
            },
            20000));
        EXPECT_EQ(clShot.size(), QSize(rst.iAreaWidth, rst.iAreaHeight));
        clShot.save(clPicturesDir() + QStringLiteral("/console_%1.png").arg(QLatin1String(rst.pcVariant)));

        // The menu over the view, its current button red; then cancelled beside the buttons.
        // A tap while the first fix's quality popup is up only closes the popup, and one
        // while the side bars have hidden themselves only brings them back: tap again
        // (well within their 5 s).
        const int iRedBefore = iRedPixels(clX.clPicture(iScreen));
        QImage clMenu;
        const int iFrame = static_cast<int>(56 * s); // a marked button shows its red at least along one side
        bool bMenu = false;
        for (int iTap = 0; iTap < 4 && !bMenu; ++iTap) {
            ASSERT_TRUE(clX.bClick(iScreen, static_cast<int>(25 * s), static_cast<int>(220 * s))); // home
            bMenu = bWaitUntil(
                [&] {
                    clMenu = clX.clPicture(iScreen);
                    return iRedPixels(clMenu) >= iRedBefore + iFrame;
                },
                1500);
        }
        EXPECT_TRUE(bMenu);
        clMenu.save(clPicturesDir() + QStringLiteral("/console_menu_%1.png").arg(QLatin1String(rst.pcVariant)));
        ASSERT_TRUE(clX.bClick(iScreen, static_cast<int>(10 * s), static_cast<int>(100 * s)));
        EXPECT_TRUE(bWaitUntil([&] { return iRedPixels(clX.clPicture(iScreen)) <= iRedBefore; }, 20000));

        EXPECT_EQ(pclConsole->iStopWith(SIGHUP, I_EXIT_MS), 0);
    }
}

// The vertices of each boundary ring, in file order.
std::vector<std::pair<double, double>> astBoundary(const std::string& strPath)
{
    CBoundaryObjectSet clSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clSet.vSetFileType(CKeyword::I_FT_BND);
    CGMFile clFile(strPath.c_str(), 0);
    std::vector<std::pair<double, double>> ast;
    if (Guidance::iLoadObjectSet(&clFile, &clSet, nullptr) != Guidance::I_LOAD_SUCCESS)
        return ast;
    for (auto it = clSet.begin(0); it != clSet.end(); ++it)
        if (auto* pclRing = dynamic_cast<CPolygonBoundary*>(*it))
            for (const CGeoDataSet::SListElement* pst = pclRing->pstFirst; pst != nullptr; pst = pst->pstNext)
                ast.emplace_back(pst->clPosition.dEasting, pst->clPosition.dNorthing);
    return ast;
}

// The A and B points of each A-B line.
std::vector<std::pair<double, double>> astGuidelines(const std::string& strPath)
{
    CGeoObjectSet clSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clSet.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile clFile(strPath.c_str(), 0);
    std::vector<std::pair<double, double>> ast;
    if (Guidance::iLoadObjectSet(&clFile, &clSet, nullptr) != Guidance::I_LOAD_SUCCESS)
        return ast;
    for (auto it = clSet.begin(0); it != clSet.end(); ++it)
        if (auto* pclLine = dynamic_cast<CGuideline*>(*it))
            for (const CPosition& cl : {pclLine->clGetPointA(), pclLine->clGetPointB()})
                ast.emplace_back(cl.dEasting, cl.dNorthing);
    return ast;
}

void vExpectSamePoints(const std::vector<std::pair<double, double>>& astSeeded,
                       const std::vector<std::pair<double, double>>& astSaved)
{
    ASSERT_FALSE(astSeeded.empty());
    ASSERT_EQ(astSaved.size(), astSeeded.size());
    for (size_t i = 0; i < astSeeded.size(); ++i) {
        EXPECT_NEAR(astSaved[i].first, astSeeded[i].first, 1e-3) << i;
        EXPECT_NEAR(astSaved[i].second, astSeeded[i].second, 1e-3) << i;
    }
}

// (d) The field review on the console, the vehicle driving laps of a closed
// loop (fieldsim --path): a boundary recorded round the loop replaces the
// seeded one; a return point is marked (stored), guided to as the vehicle
// drives on, and cancelled (cleared). The left bar's slots at 320 x 240.
TEST(ConsoleRig, FieldReviewBoundaryAndReturnPointOnALoop)
{
    CTempDirectory clDir;
    const std::string strPath = clDir.strPath() + "/loop.path";
    {
        // 60 x 20 m with corners of 10 m radius from the seeded field's corner
        // northwards, clockwise: x 0 .. 40, y -10 .. 70 m from the start.
        std::ofstream clOut(strPath);
        clOut << "start 50.0 8.5\nbearing 0\n";
        for (int iLap = 0; iLap < 30; ++iLap)
            clOut << "straight 60\nturn 10 90\nstraight 20\nturn 10 90\nstraight 60\nturn 10 90\nstraight 20\nturn 10 90\n";
    }
    CXServer clX({{320, 240}});
    ASSERT_TRUE(clX.bReady());
    CConsoleRig clRig({"--path", strPath, "--speed", "36"});
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();
    const std::string strBoundaries = clRig.strJobFolder() + "/boundaries.bnd";
    const auto astSeeded = astBoundary(strBoundaries);
    ASSERT_FALSE(astSeeded.empty());
    const SChildResult stView =
        stRunProgram(strBinaryDir() + "/tools/settingctl/settingctl", {"ID_LAST_ACTIVE_VIEW=4"}); // field review
    ASSERT_EQ(stView.iExitStatus, 0) << stView.strErr;
    // A 5 m implement of one section: the settings view hands the stored
    // widths to the model.
    for (const char* pcSetting : {"ID_SWATH_WIDTH=5.0", "ID_SWM_BOOM_SECTIONS=1", "ID_SWM_WIDTH_SECT1=5.0"}) {
        const SChildResult stWidth = stRunProgram(strBinaryDir() + "/tools/settingctl/settingctl", {pcSetting});
        ASSERT_EQ(stWidth.iExitStatus, 0) << pcSetting << ": " << stWidth.strErr;
    }

    auto pclConsole = clRig.pclStartConsole(clX.strScreen(0), {"--no-cdq", "--use-qt-mv"}, false);
    ASSERT_TRUE(pclConsole->bWaitForOutput(S_STARTED, I_START_MS)) << pclConsole->strOutput();
    ASSERT_TRUE(bFixesPass(clRig, 20));
    const QPoint clSlotA(24, 79), clSlotB(24, 125); // the left bar's first two buttons on show
    // Two taps on the map close a popup and bring the bars back (half a
    // second of fixes after each, for the console to take it); then the button's tap.
    auto bTap = [&](const QPoint& clAt) {
        for (int i = 0; i < 2; ++i)
            if (!clX.bClick(0, 160, 150) || !bFixesPass(clRig, 5))
                return false;
        return clX.bClick(0, clAt.x(), clAt.y());
    };
    auto vKeepPicture = [&](const char* pcName) {
        clX.clPicture(0).save(clPicturesDir() + QStringLiteral("/field-review-scenario-%1.png").arg(pcName));
    };
    vKeepPicture("start");

    // The boundary: marked, closed by itself after a lap, saved over the seeded one.
    ASSERT_TRUE(bTap(clSlotA));
    std::vector<std::pair<double, double>> astRing;
    EXPECT_TRUE(bWaitUntil(
        [&] {
            astRing = astBoundary(strBoundaries);
            return !astRing.empty() && astRing != astSeeded;
        },
        90000));
    vKeepPicture("boundary");
    ASSERT_GT(astRing.size(), 10u);
    double x0 = 1e12, x1 = -1e12, y0 = 1e12, y1 = -1e12;
    for (const auto& st : astRing) {
        x0 = std::min(x0, st.first), x1 = std::max(x1, st.first);
        y0 = std::min(y0, st.second), y1 = std::max(y1, st.second);
    }
    // The loop the antenna drives is 40 x 80 m; the ring runs a little
    // outside it, along the recorded edge of the 5 m implement.
    EXPECT_GE(x1 - x0, 39.0);
    EXPECT_LE(x1 - x0, 48.0);
    EXPECT_GE(y1 - y0, 79.0);
    EXPECT_LE(y1 - y0, 88.0);

    // The return point: marked and stored, then, as the vehicle drives on, guided to; cancelled.
    ASSERT_NE(clRig.strSetting("ID_R2P_ZONE"), "32"); // none stored yet
    ASSERT_TRUE(bTap(clSlotB));
    EXPECT_TRUE(bWaitUntil([&] { return clRig.strSetting("ID_R2P_ZONE") == "32"; }, 20000));
    ASSERT_TRUE(bFixesPass(clRig, 40)); // 40 m on
    ASSERT_TRUE(bTap(clSlotB)); // Guide, in the slot of Mark
    ASSERT_TRUE(bFixesPass(clRig, 15));
    vKeepPicture("guide");
    // Cancel shows in that slot only while the guidance goes to the point.
    ASSERT_TRUE(bTap(clSlotB));
    EXPECT_TRUE(bWaitUntil([&] { return clRig.strSetting("ID_R2P_ZONE") == "0"; }, 20000));
    vKeepPicture("cancelled");
    EXPECT_EQ(pclConsole->iStopWith(SIGHUP, I_EXIT_MS), 0) << pclConsole->strOutput();
}

// (b) SIGPWR by pid: the power-down stages, the settings and the job saved,
// one power-off request between the waits, exit 0. SIGHUP: exit 0, no power-off.
TEST(ConsoleRig, PowerOffAndHangUpByPid)
{
    CXServer clX({{320, 240}});
    ASSERT_TRUE(clX.bReady());
    CConsoleRig clRig;
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();
    const std::string strBoundaries = clRig.strJobFolder() + "/boundaries.bnd";
    const std::string strLines = clRig.strJobFolder() + "/guidelines.gln";
    const auto astSeededBoundary = astBoundary(strBoundaries);
    const auto astSeededLines = astGuidelines(strLines);
    ASSERT_EQ(astSeededLines.size(), 2u); // the A-B line
    EXPECT_EQ(clRig.strSetting("ID_LAST_ACTIVE_VIEW"), "0");

    // Widgets only: the leak check stays on, with the kit's suppressions for Qt.
    {
        auto pclConsole = clRig.pclStartConsole(clX.strScreen(0), {"--no-cdq", "--use-qt-mv"}, false);
        ASSERT_TRUE(pclConsole->bWaitForOutput(S_STARTED, I_START_MS)) << pclConsole->strOutput();
        // The first fix changes the quality: the popup's tone from the launcher's copy of the tones.
        EXPECT_TRUE(bWaitUntil(
            [&] {
                for (const SSoundRequest& st : astSoundRequests())
                    if (st.iId == 6 && st.strWhat == "play") // the file as a board path
                        return std::filesystem::is_regular_file(clRig.rclRoot().strPath(st.strFile));
                return false;
            },
            20000));
        const int iOffs = clRig.iProperty("power.offs");
        EXPECT_EQ(pclConsole->iStopWith(SIGPWR, I_EXIT_MS), 0) << pclConsole->strOutput();
        EXPECT_EQ(clRig.iProperty("power.offs"), iOffs + 1);
        EXPECT_TRUE(bHasStartUpLine(pclConsole->strOutput())) << pclConsole->strOutput();
        EXPECT_EQ(clRig.strSetting("ID_LAST_ACTIVE_VIEW"), "3"); // the realtime view, stored
        vExpectSamePoints(astSeededBoundary, astBoundary(strBoundaries));
        vExpectSamePoints(astSeededLines, astGuidelines(strLines));
    }
    {
        auto pclConsole = clRig.pclStartConsole(clX.strScreen(0), {"--no-cdq", "--use-qt-mv"}, false);
        ASSERT_TRUE(pclConsole->bWaitForOutput(S_STARTED, I_START_MS)) << pclConsole->strOutput();
        const int iOffs = clRig.iProperty("power.offs");
        EXPECT_EQ(pclConsole->iStopWith(SIGHUP, I_EXIT_MS), 0) << pclConsole->strOutput();
        EXPECT_EQ(clRig.iProperty("power.offs"), iOffs);
    }
}

// (c) A power-down while the clear-job question is up: dark, LEDs off,
// powered off, exit 0, the job untouched and no start-up.
TEST(ConsoleRig, PowerDownAtTheClearJobQuestion)
{
    CXServer clX({{320, 240}});
    ASSERT_TRUE(clX.bReady());
    CConsoleRig clRig;
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();
    std::vector<std::pair<std::string, std::string>> astJob;
    for (const auto& rclEntry : std::filesystem::directory_iterator(clRig.strJobFolder()))
        astJob.emplace_back(rclEntry.path().string(), strBytesOf(rclEntry.path().string()));
    ASSERT_EQ(astJob.size(), 2u);
    const size_t uiRecords = astrBoardRecord().size();
    const int iOffs = clRig.iProperty("power.offs");

    auto pclConsole = clRig.pclStartConsole(clX.strScreen(0), {"--use-qt-mv"}, false);
    // Step 8 sets the backlight; the question comes next, before the start-up goes on.
    const auto bBacklightSet = [&] {
        const std::vector<std::string> astr = astrBoardRecord();
        for (size_t i = uiRecords; i < astr.size(); ++i)
            if (astr[i].rfind("/dev/ks8051_backlite KSBKLT_IOCT_SET ", 0) == 0)
                return true;
        return false;
    };
    ASSERT_TRUE(bWaitUntil(bBacklightSet, I_START_MS));
    EXPECT_EQ(pclConsole->iStopWith(SIGPWR, I_EXIT_MS), 0) << pclConsole->strOutput();
    EXPECT_EQ(pclConsole->strOutput().find(S_STARTED), std::string::npos);
    EXPECT_EQ(clRig.iProperty("power.offs"), iOffs + 1);

    // After the signal: dark, then the LEDs off, then the power-off, in that order.
    const std::vector<std::string> astr = astrBoardRecord();
    std::vector<std::string> astrSeen;
    const std::vector<std::string> astrWanted = {"/dev/ks8051_backlite KSBKLT_IOCT_SET 0",
                                                 "/dev/ks8051_led KSLED_IOCT_SETLEDS 0x0",
                                                 "/dev/kspow KSPOW_IOC_POWOFF"};
    for (size_t i = uiRecords; i < astr.size() && astrSeen.size() < astrWanted.size(); ++i)
        if (astr[i].rfind(astrWanted[astrSeen.size()], 0) == 0)
            astrSeen.push_back(astrWanted[astrSeen.size()]);
    EXPECT_EQ(astrSeen, astrWanted);
    for (const auto& rst : astJob)
        EXPECT_EQ(strBytesOf(rst.first), rst.second) << rst.first;
}

} // namespace
