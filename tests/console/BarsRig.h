// What the tests of the guidance arbitrator, the pattern menu and the run
// screens' bars share. Inside a forked child (the arbitrator, the signaller,
// the notifiers and the bars' pictures are process-wide):
//
//   CBarsRig clRig;               // app, styled screen, model current, clocks
//   clRig.vDriveNorth(E0, 40);    // fixes through the model, 10 Hz at 3 m/s
//   clRig.vAdvanceMs(500);         // the kit's time source (and events)
//
// The rig holds the kit's manual time source, the model drive with the time
// library's fake clock (the model's and the module probe's time), the device library's waits
// counted, the GPS notifier's own loss check and the module probes held (the
// tests raise LostGGA and the providers' signals themselves), a shown screen of the variant carrying the overlay manager,
// and a console model made the signaller's current model. The job folder is
// under the test program's board root (ConsoleLog.h).
#pragma once

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OverlayManager.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"

#include "ConsoleLog.h"
#include "ConsoleModelRig.h"
#include "CountingDelay.h"
#include "GlueRig.h"
#include "GuidanceDrive.h"
#include "PicturesDir.h"
#include "ProbedModules.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace BarsTest {

// The field's corner in the UTM frame of the test programs (zone 32 north).
constexpr double E0 = 464000.0, N0 = 5539000.0;
constexpr int I_START_MS = 9 * 3600 * 1000;
constexpr double D_SPEED = 3.0; // m/s
constexpr int I_FIX_MS = 100;

inline const char* const PC_VARIANTS[] = {"QVga", "HSVga", "Vga", "SVga", "Custom"};

// The five screens: the four fixed variants and Custom at 1024 x 600 (800 x 600 used).
inline void vSetVariant(int iVariant)
{
    if (iVariant < GuiHelpers::Custom)
        GuiHelpers::vSetScreenType(static_cast<GuiHelpers::EScreenType>(iVariant));
    else
        GuiHelpers::vSetScreenSize(1024, 600);
}

class CBarsRig {
public:
    // bFreshData: the job folder emptied first (else what an earlier child stored stays).
    explicit CBarsRig(GuiHelpers::EScreenType eScreen = GuiHelpers::QVga, bool bFreshData = true)
    {
        GlueTest::rclWidgetApp(); // the application before any widget
        TestSupport::rclProcessBoardRoot();
        ::unsetenv("HOME"); // the data directory under the board root, as the console's (root)
        std::error_code ec;
        if (bFreshData)
            std::filesystem::remove_all(CDataController::clGetDataDirectory(), ec);
        std::filesystem::create_directories(CDataController::clGetDataDirectory(), ec);
        OrvaneConfigData::clCfg().vSetDefaults();
        EXPECT_TRUE(ImageCache::bInitCacheDirectory());
        vSetScreen(eScreen);
        m_pclModel = std::make_unique<TestSupport::CConsoleModelRig>();
        TestSupport::vHoldGpsLossCheck();
        TestSupport::vHoldModuleProbes();
        m_pclDrive = std::make_unique<TestSupport::CModelDrive>(rclModel(), 1000.0 / I_FIX_MS, I_START_MS, 4);
    }
    ~CBarsRig() { COverlayManager::vDestroy(); }
    CBarsRig(const CBarsRig&) = delete;
    CBarsRig& operator=(const CBarsRig&) = delete;

    // A new screen of that variant with the variant's style sheet (the widgets
    // built before it stay on the old screen).
    void vSetScreen(GuiHelpers::EScreenType eScreen)
    {
        COverlayManager::vDestroy();
        GuiHelpers::vSetScreenType(eScreen);
        EXPECT_TRUE(GuiHelpers::bSetApplicationStyleSheet(GlueTest::rclWidgetApp()));
        m_pclScreen = std::make_unique<QWidget>();
        m_pclScreen->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        m_pclScreen->show();
        COverlayManager::vInitialize(m_pclScreen.get());
        COverlayManager::pclGetInstance()->vSetScreenSize(m_pclScreen->width(), m_pclScreen->height());
    }

    QWidget* pclScreen() const { return m_pclScreen.get(); }
    COrvaneModel& rclModel() { return m_pclModel->rclModel(); }
    CManualTimeSource& rclTime() { return m_clTime; }

    // One fix at (x, y) moving at dSpeed (the VTG first) with that quality
    // and fix period, through the model drive (the fake clock and the fix
    // time move by the period), as the GPS notifier hands it over; the kit's
    // time then moves by the period too.
    void vFix(double x, double y, double dSpeed = D_SPEED, int iQuality = 4, int iPeriodMs = I_FIX_MS)
    {
        rclModel().vNewVelocity(dSpeed, iPeriodMs * 0.001);
        m_pclDrive->vSetQuality(iQuality);
        m_pclDrive->vSetPeriodMs(iPeriodMs);
        m_pclDrive->vFixOnly(xy(x, y));
        emit rclModel().PositionHandled();
        m_pclDrive->vReportSprayStatus();
        vAdvanceMs(iPeriodMs);
    }
    // One fix 0.3 m north of the last one, with that quality and period.
    void vFixWith(int iQuality, int iPeriodMs)
    {
        m_dNorthing += D_SPEED * I_FIX_MS * 0.001;
        vFix(clLastFix().dEasting, m_dNorthing, D_SPEED, iQuality, iPeriodMs);
    }
    // The last fix; before the first one the field's corner.
    CPosition clLastFix() const
    {
        return m_pclDrive->lFixes() > 0 ? m_pclDrive->clLastFix() : CPosition(E0, N0, -1, -1);
    }
    // Northwards at D_SPEED along the easting, iFixes fixes from the last northing on.
    void vDriveNorth(double x, int iFixes)
    {
        for (int i = 0; i < iFixes; ++i) {
            m_dNorthing += D_SPEED * I_FIX_MS * 0.001;
            vFix(x, m_dNorthing);
        }
    }
    // Northwards while easing over to the easting x (at most dStep m per fix), then iStraight fixes along it.
    void vEaseTo(double x, int iStraight, double dStep = 0.1)
    {
        double dNow = clLastFix().dEasting;
        while (std::fabs(x - dNow) > 1e-9) {
            dNow += std::max(-dStep, std::min(dStep, x - dNow));
            m_dNorthing += D_SPEED * I_FIX_MS * 0.001;
            vFix(dNow, m_dNorthing);
        }
        vDriveNorth(x, iStraight);
    }
    // Round a w x h rectangle from the last fix (north, west, south, east),
    // 0.3 m a fix, at most iLaps times and only while a boundary is being
    // recorded; true when the recording has ended.
    bool bDriveRound(double w, double h, int iLaps = 2)
    {
        const double x0 = clLastFix().dEasting, y0 = clLastFix().dNorthing;
        const double adCorners[5][2] = {{0, 0}, {0, h}, {-w, h}, {-w, 0}, {0, 0}};
        const double dStep = D_SPEED * I_FIX_MS * 0.001;
        for (int iLap = 0; iLap < iLaps; ++iLap)
            for (int c = 0; c < 4; ++c) {
                const double dx = adCorners[c + 1][0] - adCorners[c][0], dy = adCorners[c + 1][1] - adCorners[c][1];
                const int n = static_cast<int>(std::ceil(std::hypot(dx, dy) / dStep));
                for (int k = 1; k <= n && rclModel().bBoundaryCollectionActive(); ++k)
                    vFix(x0 + adCorners[c][0] + dx * k / n, y0 + adCorners[c][1] + dy * k / n);
            }
        m_dNorthing = clLastFix().dNorthing;
        return !rclModel().bBoundaryCollectionActive();
    }
    double dNorthing() const { return m_dNorthing; }

    void vAdvanceMs(qint64 llMs)
    {
        m_clTime.vAdvanceMs(llMs);
        QCoreApplication::processEvents();
    }

    // build/<tree>/pictures/console/<name>.png, after the loop's turn that lays out the new texts.
    static void vKeepPicture(QWidget* pclWidget, const QString& clName)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(pclWidget->grab().save(TestSupport::clPicturesDir() + QLatin1Char('/') + clName + ".png", "PNG"))
            << clName.toStdString();
    }

private:
    CManualTimeSource m_clTime; // before every widget, so it outlives them
    TestSupport::CCountingDelay m_clWaits;
    std::unique_ptr<QWidget> m_pclScreen;
    std::unique_ptr<TestSupport::CConsoleModelRig> m_pclModel;
    std::unique_ptr<TestSupport::CModelDrive> m_pclDrive; // holds the fake clock
    double m_dNorthing = N0;
};

} // namespace BarsTest
