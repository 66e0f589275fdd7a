// Touch calibration: the calibration file's reader and writer, the fit, the
// dialog at every screen variant (crosses grabbed, presses made with QTest on
// its window, so they pass the application's event filter as the touch
// screen's would) and the filter that puts the stored calibration in force,
// also in a process that only loads the file. Each dialog case runs in a
// forked child with its own QApplication (the calibration is process-wide);
// the file lies under the test program's board root.
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "PicturesDir.h"

#include "console/PointerCalibration.h"
#include "console/PointerEventFilter.h"
#include "console/TouchScreenCalibration.h"
#include "guikit/GuiHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTouchDevice>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace PointerCalibration;

// A child's application, gone before the child's exit handlers run (Qt's
// touch devices live in a global that those destroy first).
struct SApp {
    int iArgc = 1;
    char acName[11] = "touch-test";
    char* apcArgv[2] = {acName, nullptr};
    QApplication clApp{iArgc, apcArgv};
};

std::string strFile()
{
    rclProcessBoardRoot();
    return strFilePath();
}

void vWriteFile(const std::string& strText)
{
    std::filesystem::create_directories(std::filesystem::path(strFile()).parent_path());
    std::ofstream(strFile(), std::ios::binary) << strText;
}

std::string strReadFile()
{
    std::ifstream clIn(strFile(), std::ios::binary);
    std::ostringstream cl;
    cl << clIn.rdbuf();
    return cl.str();
}

int iLines(const std::string& str)
{
    int n = 0;
    for (char c : str)
        n += c == '\n' ? 1 : 0;
    return n;
}

// The touch panel as the tests skew it: touch = M screen + t.
QPointF clRaw(const QPointF& clScreen)
{
    return QPointF(0.8 * clScreen.x() + 0.05 * clScreen.y() + 20.0, -0.04 * clScreen.x() + 0.85 * clScreen.y() + 15.0);
}
// Its inverse.
QPointF clScreenOfRaw(const QPointF& clTouch)
{
    const double x = clTouch.x() - 20.0, y = clTouch.y() - 15.0;
    const double dDet = 0.8 * 0.85 + 0.05 * 0.04;
    return QPointF((0.85 * x - 0.05 * y) / dDet, (0.04 * x + 0.8 * y) / dDet);
}
QPoint clRawSpot(const QPoint& clScreen)
{
    // The raw point whose calibrated place is the screen point (rounded).
    const QPointF cl = clRaw(clScreen);
    return QPoint(qRound(cl.x()), qRound(cl.y()));
}

std::vector<QPoint> aclCrosses(int w, int h)
{
    return {QPoint(w / 10, h / 10), QPoint(w / 10, h - h / 10), QPoint(w - w / 10, h - h / 10),
            QPoint(w - w / 10, h / 10), QPoint(w / 2, h / 2)};
}

// The dialog's run: fnPresses on the first pass of its own event loop.
int iRunDialog(CTouchScreenCalibration& rclDialog, const std::function<void()>& fnPresses)
{
    QTimer::singleShot(0, fnPresses);
    return rclDialog.iExec();
}

void vClick(QWindow* pclWindow, const QPoint& clAt)
{
    QTest::mouseClick(pclWindow, Qt::LeftButton, Qt::NoModifier, clAt);
}

// --- the file and the fit ---

TEST(PointerCalFile, RefusedLinesLeaveThePointerUncalibratedWithOneLine)
{
    const struct {
        const char* pcName;
        std::string strText;
    } ast[] = {
        {"six numbers", "65536 0 0 0 65536 0\n"},
        {"eight numbers", "65536 0 0 0 65536 0 65536 320\n"},
        {"scale 0", "65536 0 0 0 65536 0 0\n"},
        {"text", "calibrated\n"},
        {"a number and text", "65536 0 0 0 65536 0 65536 x\n"},
        {"beyond 32 bits", "65536 0 0 0 65536 0 2147483648\n"},
        {"below 32 bits", "-2147483649 0 0 0 65536 0 65536\n"},
        {"a size of 0", "65536 0 0 0 65536 0 65536 0 240\n"},
        {"a second line", "65536 0 0 0 65536 0 65536\n1\n"},
        {"empty", ""},
        {"a lone minus", "- 0 0 0 65536 0 65536\n"},
        {"a 1 MB line", std::string(1 << 20, '1')},
        {"257 bytes", "65536 0 0 0 65536 0 65536" + std::string(257 - 25 - 1, ' ') + "\n"},
    };
    for (const auto& st : ast) {
        SCOPED_TRACE(st.pcName);
        CPointerCalibration& rcl = CPointerCalibration::clInstance();
        rcl.vApply(STransform{2, 0, 0, 0, 2, 0, 1, 0, 0});
        vWriteFile(st.strText);
        const CConsoleLog clLog;
        EXPECT_FALSE(rcl.bLoadCalibration());
        EXPECT_FALSE(rcl.bIsCalibrated());
        EXPECT_TRUE(rcl.clGetTransform().bIsIdentity());
        EXPECT_EQ(iLines(clLog.strText()), 1) << clLog.strText();
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Touch calibration"), std::string::npos) << clLog.strText();
        EXPECT_EQ(strReadFile(), st.strText); // a refused file stays as it was
    }
}

TEST(PointerCalFile, AcceptedLines)
{
    const struct {
        std::string strText;
        STransform clExpected;
    } ast[] = {
        {"65536 0 0 0 65536 0 65536 320 240\n", {65536, 0, 0, 0, 65536, 0, 65536, 320, 240}},
        {"-2147483648 2147483647 -5 7 -9 11 -3\n", {INT32_MIN, INT32_MAX, -5, 7, -9, 11, -3, 0, 0}},
        {"1 2 3 4 5 6 7  \t 8 9 \r\n\n", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1  2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7, 0, 0}},
    };
    for (const auto& st : ast) {
        vWriteFile(st.strText);
        const CConsoleLog clLog;
        EXPECT_TRUE(CPointerCalibration::clInstance().bLoadCalibration()) << st.strText;
        EXPECT_EQ(CPointerCalibration::clInstance().clGetTransform(), st.clExpected) << st.strText;
        EXPECT_EQ(clLog.strText(), "");
        // What the reader took, the writer writes back so that it reads the same.
        STransform cl;
        std::string strReason;
        const std::string strLine = strFormat(st.clExpected);
        ASSERT_TRUE(bParse(strLine.data(), strLine.size(), cl, strReason)) << strLine;
        EXPECT_EQ(cl, st.clExpected);
    }
    // No file: uncalibrated, nothing said.
    std::filesystem::remove(strFile());
    const CConsoleLog clLog;
    EXPECT_FALSE(CPointerCalibration::clInstance().bLoadCalibration());
    EXPECT_EQ(clLog.strText(), "");
}

TEST(PointerCalFile, FitMapsSkewedPressesOntoTheirCrossesAndRefusesALine)
{
    for (const QSize& cl : {QSize(320, 240), QSize(800, 600), QSize(1024, 768)}) {
        SPointerCalibrationData st;
        const std::vector<QPoint> acl = aclCrosses(cl.width(), cl.height());
        for (int i = 0; i < 5; ++i) {
            st.screenPoints[i] = acl[i];
            st.devPoints[i] = clRawSpot(acl[i]);
        }
        STransform clFit;
        ASSERT_TRUE(bFit(st, cl.width(), cl.height(), clFit));
        EXPECT_EQ(clFit.s, I_SCALE);
        const std::string strLine = strFormat(clFit), strSize = " 65536 " + std::to_string(cl.width()) + " " +
                                                                 std::to_string(cl.height()) + "\n";
        EXPECT_EQ(strLine.substr(strLine.size() - std::min(strLine.size(), strSize.size())), strSize) << strLine;
        for (int i = 0; i < 5; ++i) {
            const QPoint clMapped = clFit.clMap(st.devPoints[i]);
            EXPECT_LE(std::abs(clMapped.x() - acl[i].x()), 1) << i;
            EXPECT_LE(std::abs(clMapped.y() - acl[i].y()), 1) << i;
        }
    }
    // One spot, one line (also a slanted one): no fit.
    const STransform clUntouched{3, 0, 0, 0, 3, 0, 1, 0, 0};
    for (const std::vector<QPoint>& acl :
         {std::vector<QPoint>(5, QPoint(100, 80)),
          std::vector<QPoint>{{10, 10}, {20, 20}, {30, 30}, {40, 40}, {50, 50}},
          std::vector<QPoint>{{10, 5}, {10, 50}, {10, 200}, {10, 7}, {10, 9}}}) {
        SPointerCalibrationData st;
        const std::vector<QPoint> aclScreen = aclCrosses(320, 240);
        for (int i = 0; i < 5; ++i)
            st.devPoints[i] = acl[i], st.screenPoints[i] = aclScreen[i];
        STransform cl = clUntouched;
        EXPECT_FALSE(bFit(st, 320, 240, cl));
        EXPECT_EQ(cl, clUntouched);
    }
}

// --- the dialog ---

// Black from the centre out to 6 pixels along each arm, 3 pixels wide,
// white around.
void vExpectCross(const QImage& clImage, const QPoint& cl)
{
    const QRgb uiBlack = qRgb(0, 0, 0), uiWhite = qRgb(255, 255, 255);
    auto rgb = [&](int dx, int dy) { return clImage.pixel(cl.x() + dx, cl.y() + dy) | 0xFF000000u; };
    for (int i = -6; i <= 6; ++i)
        for (int j = -1; j <= 1; ++j) {
            EXPECT_EQ(rgb(i, j), uiBlack) << i << "," << j;
            EXPECT_EQ(rgb(j, i), uiBlack) << j << "," << i;
        }
    for (int i = -1; i <= 1; ++i) {
        EXPECT_EQ(rgb(7, i), uiWhite);
        EXPECT_EQ(rgb(-7, i), uiWhite);
        EXPECT_EQ(rgb(i, 7), uiWhite);
        EXPECT_EQ(rgb(i, -7), uiWhite);
    }
    EXPECT_EQ(rgb(2, 2), uiWhite);
    EXPECT_EQ(rgb(-6, 2), uiWhite);
}

// Counts the paint events a widget gets.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* pcl) { pcl->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pcl) override
    {
        m_iPaints += pcl->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int m_iPaints = 0;
};

void vSetVariant(int iVariant)
{
    if (iVariant == GuiHelpers::Custom)
        GuiHelpers::vSetScreenSize(1024, 768);
    else
        GuiHelpers::vSetScreenType(static_cast<GuiHelpers::EScreenType>(iVariant));
}

TEST(TouchScreenCalibration, CrossesInOrderCountedOnReleaseAtEveryVariant)
{
    rclProcessBoardRoot();
    for (int iVariant = GuiHelpers::QVga; iVariant <= GuiHelpers::Custom; ++iVariant) {
        vExpectInChild([iVariant] {
            const SApp stApp;
            std::filesystem::remove(strFile());
            vSetVariant(iVariant);
            const int w = GuiHelpers::iGetScreenWidth(), h = GuiHelpers::iGetScreenHeight();
            const std::vector<QPoint> acl = aclCrosses(w, h);
            CTouchScreenCalibration clDialog;
            EXPECT_EQ(clDialog.geometry(), QRect(0, 0, w, h));
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(clDialog.clGetCalibration().screenPoints[i], acl[i]);
                EXPECT_EQ(clDialog.clGetCalibration().devPoints[i], QPoint());
            }
            CPaintCounter clPaints(&clDialog);
            int iPaintsAfterLast = -1;
            const int iResult = iRunDialog(clDialog, [&] {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&clDialog));
                QWindow* pclWindow = clDialog.windowHandle();
                for (int i = 0; i < 5; ++i) {
                    const QImage clImage = clDialog.grab().toImage();
                    ASSERT_EQ(clImage.size(), QSize(w, h));
                    vExpectCross(clImage, acl[i]);
                    if (i == 0) {
                        EXPECT_TRUE(clImage.save(clPicturesDir() + QStringLiteral("/touch-calibration-%1.png")
                                                                        .arg(GuiHelpers::clGetScreenTypeName())));
                    }
                    // A press alone moves nothing; the release takes the point.
                    QTest::mousePress(pclWindow, Qt::LeftButton, Qt::NoModifier, acl[i] + QPoint(1, 2));
                    EXPECT_EQ(clDialog.iGetPressCount(), i);
                    const int iPaints = clPaints.m_iPaints;
                    QTest::mouseRelease(pclWindow, Qt::LeftButton, Qt::NoModifier, acl[i] + QPoint(1, 2));
                    EXPECT_EQ(clDialog.iGetPressCount(), i + 1);
                    EXPECT_EQ(clDialog.clGetCalibration().devPoints[i], acl[i] + QPoint(1, 2));
                    QCoreApplication::processEvents();
                    if (i < 4)
                        EXPECT_EQ(clPaints.m_iPaints, iPaints + 1) << i;
                    else
                        iPaintsAfterLast = clPaints.m_iPaints - iPaints;
                }
            });
            EXPECT_EQ(iResult, QDialog::Accepted);
            EXPECT_EQ(iPaintsAfterLast, 0);
            EXPECT_TRUE(CPointerCalibration::clInstance().bIsCalibrated());
            // An offset of (1, 2) everywhere.
            const QPointF clMapped = CPointerCalibration::clInstance().clMap(QPointF(acl[4] + QPoint(1, 2)));
            EXPECT_NEAR(clMapped.x(), acl[4].x(), 0.01);
            EXPECT_NEAR(clMapped.y(), acl[4].y(), 0.01);
        });
    }
}

// A top-level window with two buttons; Qt's answer to a click counts.
struct SButtons {
    SButtons()
    {
        clWindow.setGeometry(0, 0, GuiHelpers::iGetScreenWidth(), GuiHelpers::iGetScreenHeight());
        // Small enough that an uncorrected raw spot misses them.
        clLeft.setGeometry(20, 100, 30, 20);
        clRight.setGeometry(220, 100, 30, 20);
        QObject::connect(&clLeft, &QPushButton::clicked, [this] { ++iLeft; });
        QObject::connect(&clRight, &QPushButton::clicked, [this] { ++iRight; });
        clWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&clWindow));
    }
    QWidget clWindow;
    QPushButton clLeft{&clWindow};
    QPushButton clRight{&clWindow};
    int iLeft = 0, iRight = 0;
};

// Raw clicks (and a raw touch) on each button's raw spot reach that button.
void vExpectRawClicksHitTheButtons()
{
    SButtons st;
    QWindow* pclWindow = st.clWindow.windowHandle();
    const QPoint clLeftCentre = st.clLeft.geometry().center(), clRightCentre = st.clRight.geometry().center();
    vClick(pclWindow, clRawSpot(clLeftCentre));
    EXPECT_EQ(st.iLeft, 1);
    EXPECT_EQ(st.iRight, 0);
    EXPECT_FALSE(st.clLeft.geometry().contains(clRawSpot(clLeftCentre)));
    EXPECT_FALSE(st.clRight.geometry().contains(clRawSpot(clRightCentre)));
    QTouchDevice* pclDevice = QTest::createTouchDevice();
    QTest::touchEvent(pclWindow, pclDevice).press(0, clRawSpot(clRightCentre), pclWindow);
    QTest::touchEvent(pclWindow, pclDevice).release(0, clRawSpot(clRightCentre), pclWindow);
    EXPECT_EQ(st.iRight, 1);
    EXPECT_EQ(st.iLeft, 1);
}

TEST(TouchScreenCalibration, SkewedPressesCalibrateEveryLaterTouchAlsoAfterARestart)
{
    rclProcessBoardRoot(); // the parent's, which both children share
    vExpectInChild([] {
        const SApp stApp;
        std::filesystem::remove(strFile());
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        CPointerEventFilter::vInstall(); // no file yet: uncalibrated
        ASSERT_FALSE(CPointerCalibration::clInstance().bIsCalibrated());
        const std::vector<QPoint> acl = aclCrosses(320, 240);
        CTouchScreenCalibration clDialog;
        const int iResult = iRunDialog(clDialog, [&] {
            for (const QPoint& cl : acl)
                vClick(clDialog.windowHandle(), clRawSpot(cl));
        });
        ASSERT_EQ(iResult, QDialog::Accepted);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(clDialog.clGetCalibration().devPoints[i], clRawSpot(acl[i])) << i;

        // The file: nine numbers, the scale and the screen's size; each press maps onto its cross.
        const std::string strLine = strReadFile();
        EXPECT_EQ(strLine.back(), '\n');
        EXPECT_NE(strLine.find(" 65536 320 240\n"), std::string::npos) << strLine;
        STransform cl;
        std::string strReason;
        ASSERT_TRUE(bReadFile(strFile(), cl, strReason)) << strReason;
        EXPECT_EQ(cl, CPointerCalibration::clInstance().clGetTransform());
        for (int i = 0; i < 5; ++i) {
            const QPoint clMapped = cl.clMap(clRawSpot(acl[i]));
            EXPECT_LE(std::abs(clMapped.x() - acl[i].x()), 1) << i << " " << strLine;
            EXPECT_LE(std::abs(clMapped.y() - acl[i].y()), 1) << i << " " << strLine;
        }
        vExpectRawClicksHitTheButtons();
    });
    // A console started later only loads the file.
    vExpectInChild([] {
        const SApp stApp;
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        CPointerEventFilter::vInstall();
        ASSERT_TRUE(CPointerCalibration::clInstance().bIsCalibrated());
        vExpectRawClicksHitTheButtons();
        // The mapping is the skew's inverse within a pixel everywhere on screen.
        for (const QPoint& clScreen : {QPoint(0, 0), QPoint(319, 239), QPoint(160, 10)}) {
            const QPointF clMapped = CPointerCalibration::clInstance().clMap(clRaw(clScreen));
            EXPECT_NEAR(clMapped.x(), clScreen.x(), 1.0);
            EXPECT_NEAR(clMapped.y(), clScreen.y(), 1.0);
            EXPECT_NEAR(clScreenOfRaw(clRaw(clScreen)).x(), clScreen.x(), 1e-9);
        }
    });
}

TEST(TouchScreenCalibration, EscapeOrPressesOnOneSpotKeepThePreviousCalibration)
{
    const std::string strPrevious = "65536 0 -655360 0 65536 655360 65536 320 240\n"; // (-10, +10)
    for (bool bEscape : {true, false}) {
        vWriteFile(strPrevious);
        vExpectInChild([bEscape, strPrevious] {
            const SApp stApp;
            GuiHelpers::vSetScreenType(GuiHelpers::QVga);
            CPointerEventFilter::vInstall();
            ASSERT_TRUE(CPointerCalibration::clInstance().bIsCalibrated());
            const STransform clPrevious = CPointerCalibration::clInstance().clGetTransform();
            CTouchScreenCalibration clDialog;
            const CConsoleLog clLog;
            bool bClearedWhileRunning = false;
            const int iResult = iRunDialog(clDialog, [&] {
                bClearedWhileRunning = !CPointerCalibration::clInstance().bIsCalibrated();
                // Raw positions reach the dialog while it runs.
                vClick(clDialog.windowHandle(), QPoint(100, 80));
                EXPECT_EQ(clDialog.clGetCalibration().devPoints[0], QPoint(100, 80));
                if (bEscape) {
                    QTest::keyClick(clDialog.windowHandle(), Qt::Key_Escape);
                    return;
                }
                for (int i = 1; i < 5; ++i)
                    vClick(clDialog.windowHandle(), QPoint(100, 80));
            });
            EXPECT_TRUE(bClearedWhileRunning);
            EXPECT_EQ(iResult, QDialog::Rejected);
            EXPECT_TRUE(CPointerCalibration::clInstance().bIsCalibrated());
            EXPECT_EQ(CPointerCalibration::clInstance().clGetTransform(), clPrevious);
            EXPECT_EQ(strReadFile(), strPrevious);
            EXPECT_EQ(iLines(clLog.strText()), bEscape ? 0 : 1) << clLog.strText();
            // The previous calibration still moves a click by (-10, +10).
            SButtons st;
            vClick(st.clWindow.windowHandle(), st.clLeft.geometry().center() + QPoint(10, -10));
            EXPECT_EQ(st.iLeft, 1);
        });
    }
}

TEST(TouchScreenCalibration, TurnedScreenPaintsInScreenAndRecordsDeviceCoordinates)
{
    rclProcessBoardRoot();
    vExpectInChild([] {
        const SApp stApp;
        std::filesystem::remove(strFile());
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        CTouchScreenCalibration clDialog;
        clDialog.vSetRotation(90);
        EXPECT_EQ(clDialog.clGetDeviceSize(), QSize(240, 320));
        const std::vector<QPoint> aclDevice = aclCrosses(240, 320);
        const int iResult = iRunDialog(clDialog, [&] {
            for (int i = 0; i < 5; ++i) {
                const QPoint clScreen = clDialog.clMapFromDevice(aclDevice[i]);
                EXPECT_EQ(clDialog.clMapToDevice(clScreen), aclDevice[i]);
                EXPECT_TRUE(QRect(0, 0, 320, 240).contains(clScreen)) << i;
                vExpectCross(clDialog.grab().toImage(), clScreen);
                vClick(clDialog.windowHandle(), clScreen);
            }
        });
        EXPECT_EQ(iResult, QDialog::Accepted);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(clDialog.clGetCalibration().screenPoints[i], aclDevice[i]);
            EXPECT_EQ(clDialog.clGetCalibration().devPoints[i], aclDevice[i]);
        }
        EXPECT_EQ(clDialog.clMapFromDevice(QPoint(24, 32)), QPoint(320 - 1 - 32, 24));
    });
}

} // namespace
