// touchalign as a program under panelhost's X server, on the console's
// stand-ins: clicked with xdotool at points skewed against the screen
// (touch = 0.9 screen + (12, -8)), it stores a calibration that maps them
// back onto the crosses and ends on OK; then the console, started on the
// same root and display, takes skewed clicks on its main menu. The screen is
// read back with xwd and xwdpng. Everything is waited for by what it shows or
// writes, with a deadline.
#include "BoardRecord.h"
#include "ConsoleRig.h"
#include "ConsoleSounds.h"
#include "KitTestApp.h"

#include "MainWindow.h"

#include "console/PointerCalibration.h"
#include "devices/PanelDisplay.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport;

constexpr int I_WIDTH = 320, I_HEIGHT = 240;
constexpr int I_START_MS = 120000; // a sanitizer tree starts slowly
constexpr int I_ROUND_MS = 30000;  // touchalign's 10 s and the start

QPoint clSkewed(const QPoint& cl)
{
    return QPoint(qRound(0.9 * cl.x() + 12), qRound(0.9 * cl.y() - 8));
}

std::vector<QPoint> aclCrosses()
{
    const int w = I_WIDTH, h = I_HEIGHT;
    return {QPoint(w / 10, h / 10), QPoint(w / 10, h - h / 10), QPoint(w - w / 10, h - h / 10),
            QPoint(w - w / 10, h / 10), QPoint(w / 2, h / 2)};
}

// A program of the X display's clients on panelhost's display; its exit status and output.
SChildResult stOnDisplay(const PanelDisplay::SDisplay& rst, const std::vector<std::string>& astrArgs)
{
    return TestSupport::stOnDisplay(rst.strDisplay, rst.strAuthority, astrArgs);
}

bool bClick(const PanelDisplay::SDisplay& rst, const QPoint& cl)
{
    return stOnDisplay(rst, {"xdotool", "mousemove", std::to_string(cl.x()), std::to_string(cl.y()), "click", "1"})
               .iExitStatus == 0;
}

// touchalign's visible windows: its page, and the dialog while a round runs.
int iAlignWindows(const PanelDisplay::SDisplay& rst)
{
    const SChildResult st = stOnDisplay(rst, {"xdotool", "search", "--onlyvisible", "--class", "touchalign"});
    int n = 0;
    for (char c : st.strOut)
        n += c == '\n' ? 1 : 0;
    return n;
}

// What the screen shows now; a null image when it cannot be read.
QImage clScreen(const PanelDisplay::SDisplay& rst)
{
    const CTempDirectory clDir;
    return clDumpScreen(rst.strDisplay, rst.strAuthority, clDir.strPath());
}

// Pixels of pure red in the rectangle: the menu marks the button of the view on show with it.
int iRedPixels(const QImage& clImage, const QRect& clArea)
{
    int n = 0;
    for (int y = clArea.top(); y <= clArea.bottom() && y < clImage.height(); ++y)
        for (int x = clArea.left(); x <= clArea.right() && x < clImage.width(); ++x)
            n += clImage.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    return n;
}

// The screen once the red pixels in the area meet the condition (a failure
// after 60 s, and the last screen read: a console under the sanitizers in a
// full parallel run takes tens of seconds to show).
QImage clScreenOnceRed(const PanelDisplay::SDisplay& rst, const QRect& clArea, const std::function<bool(int)>& fnRed)
{
    QImage cl;
    EXPECT_TRUE(bWaitUntil(
        [&] {
            cl = clScreen(rst);
            return fnRed(iRedPixels(cl, clArea));
        },
        60000));
    return cl;
}

// The bounding box of the pure red pixels.
QRect clRedBox(const QImage& clImage)
{
    QRect cl;
    for (int y = 0; y < clImage.height(); ++y)
        for (int x = 0; x < clImage.width(); ++x)
            if (clImage.pixel(x, y) == qRgb(255, 0, 0))
                cl |= QRect(x, y, 1, 1);
    return cl;
}

// Where OK lies on touchalign's page at the test's screen size, from the
// same window laid out here.
QPoint clOkCentre()
{
    TouchAlign::CMainWindow clWindow;
    clWindow.setWindowState(Qt::WindowNoState);
    clWindow.setGeometry(0, 0, I_WIDTH, I_HEIGHT);
    clWindow.findChild<QLabel*>(QStringLiteral("message"))->setText(TouchAlign::CMainWindow::clCompletedText());
    QPushButton* pclOk = clWindow.findChild<QPushButton*>(QStringLiteral("ok"));
    pclOk->show();
    clWindow.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&clWindow));
    return pclOk->mapTo(&clWindow, pclOk->rect().center());
}

// panelhost on the current root with a screen of the test's size; its display.
std::unique_ptr<CProcess> pclStartPanelHost(PanelDisplay::SDisplay& rst)
{
    const CScopedVariable clDisplay("DISPLAY", nullptr);
    const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
    const CScopedVariable clScreen("ORVANE_SCREEN", "320x240");
    auto pcl = std::make_unique<CProcess>(strBinaryDir() + "/tools/panelhost/panelhost");
    if (pcl->bWaitForOutput("panelhost: display ", 20000) && pcl->bWaitForOutput("\n", 1000)) {
        EXPECT_TRUE(PanelDisplay::bRead(rst));
    }
    return pcl;
}

// touchalign finds panelhost's display by itself: no display is given.
std::unique_ptr<CProcess> pclStartTouchAlign()
{
    const CScopedVariable clDisplay("DISPLAY", nullptr);
    const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
    const CScopedVariable clGl("QT_XCB_GL_INTEGRATION", "none");
    return std::make_unique<CProcess>(strBinaryDir() + "/tools/touchalign/touchalign");
}

} // namespace

TEST(TouchAlignProcess, CalibratesSkewedClicksThenTheConsoleFollows)
{
    const QPoint clOk = clOkCentre();
    CConsoleRig clRig;
    ASSERT_TRUE(clRig.bUp()) << clRig.strUpOutput();
    PanelDisplay::SDisplay stDisplay;
    const auto pclPanel = pclStartPanelHost(stDisplay);
    ASSERT_FALSE(stDisplay.strDisplay.empty()) << pclPanel->strOutput();

    // The backlight at 70 % once the page shows; the round 10 s later.
    auto pclAlign = pclStartTouchAlign();
    ASSERT_TRUE(bWaitUntil([&] { return iAlignWindows(stDisplay) >= 1; }, I_ROUND_MS));
    EXPECT_EQ(strSimProperty("backlight.level"), "178");
    ASSERT_TRUE(bWaitUntil([&] { return iAlignWindows(stDisplay) >= 2; }, I_ROUND_MS));
    const std::string strFile = PointerCalibration::strFilePath();
    EXPECT_FALSE(std::filesystem::exists(strFile));
    for (const QPoint& cl : aclCrosses())
        ASSERT_TRUE(bClick(stDisplay, clSkewed(cl)));
    ASSERT_TRUE(bWaitUntil([&] { return std::filesystem::exists(strFile); }, 20000));
    PointerCalibration::STransform clFit;
    std::string strReason;
    ASSERT_TRUE(PointerCalibration::bReadFile(strFile, clFit, strReason)) << strReason;
    for (const QPoint& cl : aclCrosses()) {
        const QPoint clMapped = clFit.clMap(clSkewed(cl));
        EXPECT_LE(std::abs(clMapped.x() - cl.x()), 1) << strReadFile(strFile);
        EXPECT_LE(std::abs(clMapped.y() - cl.y()), 1) << strReadFile(strFile);
    }
    // OK, clicked as skewed as the crosses: the calibration is in force.
    ASSERT_TRUE(bWaitUntil([&] { return iAlignWindows(stDisplay) == 1; }, 20000));
    clScreen(stDisplay).save(clPicturesDir() + QStringLiteral("/completed_on_panelhost.png"));
    ASSERT_TRUE(bClick(stDisplay, clSkewed(clOk)));
    EXPECT_EQ(pclAlign->iWaitForExit(20000), 0);

#if defined(__SANITIZE_ADDRESS__)
    // A whole console under the sanitizers shows its menus too late for the
    // screen waits; the release tree runs this half.
    GTEST_SKIP() << "the console half runs in the release tree";
#endif
    // The console on the same root and display: "Menu" (its centre at
    // (34, 221)) opens the menu with the realtime view's button marked; the
    // settings button left of it opens that view, whose menu then marks it.
    const CScopedVariable clAuthority("XAUTHORITY", stDisplay.strAuthority.c_str());
    auto pclConsole = clRig.pclStartConsole(stDisplay.strDisplay, {"--no-cdq"}, true);
    ASSERT_TRUE(pclConsole->bWaitForOutput("Startup time took ", I_START_MS)) << pclConsole->strOutput();
    const QRect clScreenArea(0, 0, I_WIDTH, I_HEIGHT);
    const int iFrame = 56; // a marked button shows its red at least along one side
    // The first fix's popup (its information tone, then 3 s on show) takes a
    // tap made while it shows: "Menu" once it has gone.
    ASSERT_TRUE(bWaitUntil([] { return bPlayed(6); }, I_START_MS));
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    ASSERT_TRUE(bClick(stDisplay, clSkewed(QPoint(34, 221))));
    QImage clMenu = clScreenOnceRed(stDisplay, clScreenArea, [&](int n) { return n >= iFrame; });
    clMenu.save(clPicturesDir() + QStringLiteral("/console_menu_realtime.png"));
    const QRect clRealtime = clRedBox(clMenu);
    ASSERT_FALSE(clRealtime.isEmpty());
    const QRect clLeftOfIt(0, clRealtime.top(), clRealtime.left(), clRealtime.height());
    ASSERT_TRUE(bClick(stDisplay, clSkewed(QPoint(clRealtime.left() - clRealtime.width() / 2, clRealtime.center().y()))));
    const QImage clView = clScreenOnceRed(stDisplay, clScreenArea, [](int n) { return n == 0; });
    clView.save(clPicturesDir() + QStringLiteral("/console_settings.png"));
    ASSERT_TRUE(bClick(stDisplay, clSkewed(QPoint(34, 221))));
    clMenu = clScreenOnceRed(stDisplay, clLeftOfIt, [&](int n) { return n >= iFrame; });
    clMenu.save(clPicturesDir() + QStringLiteral("/console_menu_settings.png"));
    EXPECT_EQ(iRedPixels(clMenu, clRealtime), 0);
    EXPECT_EQ(pclConsole->iStopWith(SIGHUP, 60000), 0);
}
