// touchalign's window on the offscreen platform and the kit's manual time
// source: the message, the calibration rounds (presses made with QTest on
// the dialog's window) and OK. Pictures of the message, a cross and the
// completion screen go to build/<tree>/pictures/touchalign.
#include "BoardRoot.h"
#include "KitTestApp.h"

#include "MainWindow.h"

#include "console/PointerCalibration.h"
#include "console/TouchScreenCalibration.h"
#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ManualTimeSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace PointerCalibration;
using TouchAlign::CMainWindow;

using FnInDialog = std::function<void(CTouchScreenCalibration&)>;

std::vector<QPoint> aclCrosses(int w, int h)
{
    return {QPoint(w / 10, h / 10), QPoint(w / 10, h - h / 10), QPoint(w - w / 10, h - h / 10),
            QPoint(w - w / 10, h / 10), QPoint(w / 2, h / 2)};
}

// The touch panel skewed against the screen: touch = 0.9 screen + (12, -8).
QPoint clSkewed(const QPoint& cl)
{
    return QPoint(qRound(0.9 * cl.x() + 12), qRound(0.9 * cl.y() - 8));
}

void vPressAt(CTouchScreenCalibration& rclDialog, const std::vector<QPoint>& aclAt)
{
    for (const QPoint& cl : aclAt)
        QTest::mouseClick(rclDialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, cl);
}

// Five skewed presses on the crosses of the kit's screen.
void vPressSkewed(CTouchScreenCalibration& rclDialog)
{
    std::vector<QPoint> acl;
    for (const QPoint& cl : aclCrosses(GuiHelpers::iGetScreenWidth(), GuiHelpers::iGetScreenHeight()))
        acl.push_back(clSkewed(cl));
    vPressAt(rclDialog, acl);
}

std::string strFileText()
{
    std::ifstream clIn(strFilePath(), std::ios::binary);
    std::ostringstream cl;
    cl << clIn.rdbuf();
    return cl.str();
}

// A window on a fresh board root and a manual clock, at the kit's screen size.
struct TouchAlignWindow : ::testing::Test {
    void SetUp() override
    {
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        CPointerCalibration::clInstance().clearCalibration();
    }
    void TearDown() override { CPointerCalibration::clInstance().clearCalibration(); }

    // Moves the clock by llMs; a calibration dialog that opens meanwhile gets
    // fnInDialog on the first pass of its loop. The number of rounds run.
    int iAdvance(qint64 llMs, const FnInDialog& fnInDialog = vPressSkewed)
    {
        int iRounds = 0;
        QTimer clFirstPass;
        clFirstPass.setSingleShot(true);
        QObject::connect(&clFirstPass, &QTimer::timeout, [&] {
            auto* pclDialog = qobject_cast<CTouchScreenCalibration*>(QApplication::activeModalWidget());
            ASSERT_NE(pclDialog, nullptr);
            ++iRounds;
            fnInDialog(*pclDialog);
            if (pclDialog->isVisible()) // a dialog left open would hold the test
                pclDialog->reject();
        });
        clFirstPass.start(0);
        clClock.vAdvanceMs(llMs);
        return iRounds;
    }

    QLabel& rclLabel(CMainWindow& rcl) { return *rcl.findChild<QLabel*>(QStringLiteral("message")); }
    QPushButton& rclOk(CMainWindow& rcl) { return *rcl.findChild<QPushButton*>(QStringLiteral("ok")); }

    CBoardRoot clRoot;
    CManualTimeSource clClock;
};

// The number of connections to a signal (QObject::receivers is protected).
struct SReceivers : QObject {
    static int iOf(const QObject& rcl, const char* pcSignal) { return (rcl.*(&SReceivers::receivers))(pcSignal); }
};

} // namespace

// The message with OK hidden for 10 s; then one round with skewed presses,
// stored, and the completion message with OK. Grabs at two screen sizes.
TEST_F(TouchAlignWindow, MessageThenCalibrationThenCompletionWithOk)
{
    for (const QSize& clSize : {QSize(320, 240), QSize(800, 600)}) {
        SCOPED_TRACE(clSize.width());
        GuiHelpers::vSetScreenSize(clSize.width(), clSize.height());
        const QString clName = GuiHelpers::clGetScreenTypeName();
        CMainWindow clWindow;
        EXPECT_TRUE(clWindow.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(clWindow.windowState() & Qt::WindowFullScreen);
        EXPECT_EQ(clWindow.objectName(), QStringLiteral("CTSCalibration"));
        EXPECT_EQ(clWindow.windowTitle(), QStringLiteral("Form"));
        EXPECT_EQ(clWindow.cursor().shape(), Qt::BlankCursor);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
        // The pictures at the variant's size (offscreen, full screen is its own screen's size).
        clWindow.setWindowState(Qt::WindowNoState);
        clWindow.setGeometry(0, 0, clSize.width(), clSize.height());
        clWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clWindow));

        EXPECT_EQ(rclLabel(clWindow).text(), QStringLiteral("Touch Screen Calibration\n\nPlease press once at each "
                                                            "of the marks shown in the next screen.  The calibration "
                                                            "will start automatically in 10 seconds."));
        EXPECT_TRUE(rclOk(clWindow).isHidden());
        EXPECT_EQ(rclOk(clWindow).iconSize(), QSize(50, 50));
        EXPECT_EQ(rclOk(clWindow).focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(clWindow.grab().save(clPicturesDir() + QStringLiteral("/message_%1.png").arg(clName)));
        EXPECT_EQ(iAdvance(9999), 0);
        EXPECT_TRUE(rclOk(clWindow).isHidden());

        const int iRounds = iAdvance(1, [&](CTouchScreenCalibration& rcl) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&rcl));
            EXPECT_TRUE(rcl.grab().save(clPicturesDir() + QStringLiteral("/cross_%1.png").arg(clName)));
            vPressSkewed(rcl);
        });
        EXPECT_EQ(iRounds, 1);
        EXPECT_EQ(rclLabel(clWindow).text(),
                  QStringLiteral("Calibration completed!\n\nPlease press OK to finish the calibration and exit.  If "
                                 "you are unable to press the OK button, this message will timeout in 10 seconds "
                                 "and restart the calibration process."));
        EXPECT_TRUE(rclOk(clWindow).isVisible());
        EXPECT_TRUE(clWindow.grab().save(clPicturesDir() + QStringLiteral("/completed_%1.png").arg(clName)));

        // The skewed presses map back onto their crosses.
        STransform cl;
        std::string strReason;
        ASSERT_TRUE(bReadFile(strFilePath(), cl, strReason)) << strReason;
        EXPECT_EQ(cl.iWidth, clSize.width());
        for (const QPoint& clCross : aclCrosses(clSize.width(), clSize.height())) {
            const QPoint clMapped = cl.clMap(clSkewed(clCross));
            EXPECT_LE(std::abs(clMapped.x() - clCross.x()), 1);
            EXPECT_LE(std::abs(clMapped.y() - clCross.y()), 1);
        }
    }
}

// Without OK a round follows every 10 s; OK, connected once, then ends the
// event loop with 0 and nothing is left to fire.
TEST_F(TouchAlignWindow, RoundsRepeatUntilOkEndsTheLoop)
{
    CMainWindow clWindow;
    clWindow.show();
    EXPECT_EQ(iAdvance(10000), 1);
    EXPECT_EQ(iAdvance(9999), 0);
    EXPECT_EQ(iAdvance(1), 1);
    EXPECT_TRUE(rclOk(clWindow).isVisible());
    EXPECT_EQ(SReceivers::iOf(rclOk(clWindow), SIGNAL(released())), 1);

    int iStatus = -1;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(iAdvance(5000), 0);
        QTest::mouseClick(&rclOk(clWindow), Qt::LeftButton);
    });
    iStatus = QApplication::exec();
    EXPECT_EQ(iStatus, 0);
    EXPECT_EQ(clClock.iArmedCount(), 0);
    EXPECT_EQ(iAdvance(60000), 0);
}

// Five presses on one spot fit nothing: the stored calibration stays in the
// file and in force, the round ends as any other, and the next one stores.
TEST_F(TouchAlignWindow, PressesOnOneSpotKeepTheStoredCalibration)
{
    const std::string strPrevious = "65536 0 -655360 0 65536 655360 65536 320 240\n";
    std::filesystem::create_directories(std::filesystem::path(strFilePath()).parent_path());
    std::ofstream(strFilePath(), std::ios::binary) << strPrevious;
    ASSERT_TRUE(CPointerCalibration::clInstance().bLoadCalibration());
    const STransform clPrevious = CPointerCalibration::clInstance().clGetTransform();

    CMainWindow clWindow;
    clWindow.show();
    EXPECT_EQ(iAdvance(10000, [](CTouchScreenCalibration& rcl) { vPressAt(rcl, std::vector<QPoint>(5, {160, 120})); }),
              1);
    EXPECT_EQ(strFileText(), strPrevious);
    EXPECT_TRUE(CPointerCalibration::clInstance().bIsCalibrated());
    EXPECT_EQ(CPointerCalibration::clInstance().clGetTransform(), clPrevious);
    EXPECT_EQ(rclLabel(clWindow).text(), CMainWindow::clCompletedText());
    EXPECT_TRUE(rclOk(clWindow).isVisible());

    EXPECT_EQ(iAdvance(10000), 1);
    EXPECT_NE(strFileText(), strPrevious);
    EXPECT_FALSE(CPointerCalibration::clInstance().clGetTransform() == clPrevious);
}
