// What the realtime and section-control screens cost each fix, and what the
// boom view's paint costs.
//
// BM_RefreshOnGga_*: both screens stand on a shown offscreen 320 x 240
// screen, one of them shown (the other hidden, as the view stack keeps it);
// the console's model (the signaller's current model) takes fixes at 10 Hz
// and 3 m/s along a marked A-B line, with acceptable GPS and section-control
// hardware, so that the buttons' masks stay the same from fix to fix. Timed
// is the GPS notifier's NewGGA as it reaches the screens' slots: between a
// timing slot connected before the screens and one after them (Qt calls the
// slots of one signal in connection order); the model takes the fix itself
// before, untimed. Reported per fix: median and 99th percentile wall time
// in microseconds, and the 1-minute load average (load1). 10k timed fixes;
// 100k with ORVANE_BENCH_FULL=1.
//
// BM_BoomViewPaint: the boom view at SVga (800 x 600, its area 800 x 450)
// with six sections, four spraying, painted into an image per iteration.
#include "console/BoomSectionView.h"
#include "console/MapViewGui.h"
#include "console/OrvaneArgumentParser.h"
#include "console/SwmGui.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "model/OrvaneConfigData.h"
#include "notifiers/GPSNotifier.h"

#include "BenchRun.h"
#include "BenchTimes.h"
#include "ConsoleModelRig.h"
#include "CountingDelay.h"
#include "GuidanceDrive.h"
#include "OffscreenBenchMain.h"
#include "ProbedModules.h"
#include "TestModelStatus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace BenchSupport;
using namespace TestSupport;
using GPSNotifier::CGPSNotifier;
using Clock = std::chrono::steady_clock;

constexpr double D_SPEED = 3.0; // m/s
constexpr int I_PERIOD_MS = 100;
constexpr int I_START_MS = 9 * 3600 * 1000;

// The screen, the model with its drive and both run screens, made once.
class CScreensBench {
public:
    CScreensBench()
    {
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        OrvaneConfigData::clCfg().vSetDefaults();
        ImageCache::bInitCacheDirectory();
        GuiHelpers::bSetApplicationStyleSheet(*qApp);
        OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->bParse({"orvane", "--use-qt-mv"});
        GuiHelpers::vSetModelStatus(&m_clStatus);
        vHoldGpsLossCheck();
        vHoldModuleProbes();
        // The drive hands the fixes to the model: NewGGA reaches only the screens.
        QObject::disconnect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::NewGGA, &m_clModel.rclModel(), nullptr);
        m_clScreen.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        m_clScreen.show();
        m_clModel.rclModel().vSetSwathWidth(12.0);

        QObject::connect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::NewGGA, &m_clContext,
                         [this] { m_clStart = Clock::now(); });
        m_pclRealtime = std::make_unique<MapViewGui::CMapViewGui>(&m_clScreen);
        m_pclSwm = std::make_unique<SwmGui::CSwmGui>(&m_clScreen);
        QObject::connect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::NewGGA, &m_clContext, [this] {
            m_fLast = std::chrono::duration<float, std::micro>(Clock::now() - m_clStart).count();
        });
        for (QWidget* pcl : {static_cast<QWidget*>(m_pclRealtime.get()), static_cast<QWidget*>(m_pclSwm.get())})
            pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        vShow(true);
        QCoreApplication::processEvents();

        // The A-B line northwards, 30 m, then on along it.
        vDriveNorth(5);
        m_clModel.rclModel().vStartAB();
        vDriveNorth(100);
        m_clModel.rclModel().vFinishAB();
        vDriveNorth(50);
        m_bReady = m_clModel.rclModel().bHaveGuideline() && m_clModel.rclModel().bHaveAcceptableGps();
    }

    bool bReady() const { return m_bReady; }

    void vShow(bool bRealtime)
    {
        m_pclRealtime->setVisible(bRealtime);
        m_pclSwm->setVisible(!bRealtime);
        vDriveNorth(3); // the masks settle
    }

    // One fix 0.3 m north of the last, through the model (untimed), then the
    // NewGGA that reaches the screens; its time at the screens (us).
    float fFix()
    {
        m_dNorth += D_SPEED * I_PERIOD_MS * 0.001;
        m_clModel.rclModel().vNewVelocity(D_SPEED, I_PERIOD_MS * 0.001);
        m_clDrive.vFixOnly(xy(m_clOrigin.dEasting, m_clOrigin.dNorthing + m_dNorth));
        emit m_clModel.rclModel().PositionHandled();
        m_clDrive.vReportSprayStatus();
        emit GPSNotifier::clGPSNotifier().NewGGA(KSFamily::GPS::SGGA{});
        return m_fLast;
    }
    void vAfterFix()
    {
        m_clTime.vAdvanceMs(I_PERIOD_MS);
        QCoreApplication::processEvents();
    }
    void vDriveNorth(int iFixes)
    {
        for (int i = 0; i < iFixes; ++i) {
            (void)fFix();
            vAfterFix();
        }
    }

private:
    CManualTimeSource m_clTime; // before the widgets, so that it outlives them
    CCountingDelay m_clWaits;
    CTestModelStatus m_clStatus; // section-control hardware present
    CConsoleModelRig m_clModel;
    CModelDrive m_clDrive{m_clModel.rclModel(), 1000.0 / I_PERIOD_MS, I_START_MS, 4};
    CPosition m_clOrigin = [] {
        CPosition::SLatLonPos st;
        st.dLatitude = 50.0;
        st.dLongitude = 8.5;
        return CPosition(&st);
    }();
    double m_dNorth = 0.0;
    bool m_bReady = false;
    QObject m_clContext;
    Clock::time_point m_clStart;
    float m_fLast = 0.0f;
    QWidget m_clScreen;
    std::unique_ptr<MapViewGui::CMapViewGui> m_pclRealtime;
    std::unique_ptr<SwmGui::CSwmGui> m_pclSwm;
};

std::unique_ptr<CScreensBench> g_pclBench;

CScreensBench& rclBench()
{
    if (!g_pclBench)
        g_pclBench = std::make_unique<CScreensBench>();
    return *g_pclBench;
}

void vTimeRefresh(benchmark::State& state, bool bRealtime)
{
    CScreensBench& rcl = rclBench();
    if (!rcl.bReady()) {
        state.SkipWithError("no A-B line or no acceptable GPS");
        return;
    }
    rcl.vShow(bRealtime);
    const long lTimed = bFull() ? 100000 : 10000;
    std::vector<float> af;
    af.reserve(static_cast<size_t>(lTimed));
    for (auto _ : state) {
        for (long l = 0; l < lTimed; ++l) {
            af.push_back(rcl.fFix());
            rcl.vAfterFix();
        }
    }
    state.counters["fixes"] = static_cast<double>(af.size());
    state.counters["refresh_p50_us"] = dPercentile(af, 0.5);
    state.counters["refresh_p99_us"] = dPercentile(af, 0.99);
    state.counters["load1"] = dLoad1();
}

void BM_RefreshOnGga_RealtimeShown(benchmark::State& state)
{
    vTimeRefresh(state, true);
}

void BM_RefreshOnGga_SwmShown(benchmark::State& state)
{
    vTimeRefresh(state, false);
}

void BM_BoomViewPaint(benchmark::State& state)
{
    (void)rclBench(); // its model is the current one
    GuiHelpers::vSetScreenType(GuiHelpers::SVga);
    clSignaller().vSetBoomSections({4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f});
    BoomSectionView::CBoomSectionView clView(nullptr);
    clView.vSectionStatusChanged(0x33u);
    clView.resize(GuiHelpers::clGetScaledSize(0));
    QImage clImage(clView.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        clView.render(&clImage);
        benchmark::DoNotOptimize(clImage.constBits());
    }
    state.counters["width"] = clImage.width();
    GuiHelpers::vSetScreenType(GuiHelpers::QVga);
}

BENCHMARK(BM_RefreshOnGga_RealtimeShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOnGga_SwmShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoomViewPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return iRunOffscreenBenchmarks(argc, argv, [] {
        g_pclBench.reset();
        GuiHelpers::vSetModelStatus(nullptr);
    });
}
