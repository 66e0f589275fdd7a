// What the guideline over the camera picture costs each fix. The console's
// model (the signaller's current model) takes fixes at 10 Hz and 3 m/s
// along a guide line marked first (not timed): a straight A-B line 30 m
// long, or a curved A-B line of 2 km (straights and bends of 150 m to
// 400 m radius). The guideline widget stands shown on an offscreen screen;
// each fix moves the vehicle, so every handled fix rebuilds: the camera
// update, the guide segments of five passes fetched inside the seen ground
// and their projection. Timed is the widget's PositionHandled slot alone, as
// it runs inside the fix's call chain; reported as median and 99th
// percentile in microseconds (rebuild_*), with the picture lines of the
// last fix (lines) and the 1-minute load average (load1). BM_GovPaint times
// the widget's paint at SVga (800 x 600) into an image (paint_*).
// 10k timed fixes (paints 1k); ten times that with ORVANE_BENCH_FULL=1.
#include "console/GOVGuidelineWidget.h"
#include "geometry/Constants.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "model/OrvaneConfigData.h"

#include "BenchRun.h"
#include "BenchTimes.h"
#include "BoardRoot.h"
#include "ConsoleModelRig.h"
#include "CountingDelay.h"
#include "DrivePath.h"
#include "GuidanceDrive.h"
#include "ProbedModules.h"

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
using Clock = std::chrono::steady_clock;
using VideoGui::CGOVGuidelineWidget;

constexpr double D_SPEED = 3.0; // m/s
constexpr int I_PERIOD_MS = 100;
constexpr int I_START_MS = 9 * 3600 * 1000;
constexpr double D_STEP = D_SPEED * I_PERIOD_MS * 0.001;

double dMicros(Clock::duration cl) { return std::chrono::duration<double, std::micro>(cl).count(); }

// The model with a marked line and the shown widget, at one screen variant.
class CGovBench {
public:
    CGovBench(bool bCurved, GuiHelpers::EScreenType eScreen)
    {
        GuiHelpers::vSetScreenType(eScreen);
        OrvaneConfigData::clCfg().vSetDefaults();
        ImageCache::bInitCacheDirectory();
        vHoldGpsLossCheck();
        vHoldModuleProbes();
        m_pclModel = std::make_unique<CConsoleModelRig>();
        m_pclDrive = std::make_unique<CModelDrive>(m_pclModel->rclModel(), 1000.0 / I_PERIOD_MS, I_START_MS, 4);
        m_pclModel->rclModel().vSetSwathWidth(12.0);
        m_clScreen.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        m_clScreen.show();
        m_pclWidget = std::make_unique<CGOVGuidelineWidget>(&m_clScreen);
        m_pclWidget->setGeometry(m_clScreen.rect());
        m_pclWidget->show();
        m_pclWidget->vSetTiltLevel(0.34f);

        const xy stStart(m_clOrigin.dEasting, m_clOrigin.dNorthing);
        m_clPath = std::make_unique<CDrivePath>(stStart, 0.0);
        if (bCurved) {
            m_pclModel->rclModel().vSetGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
            m_clPath->vStraight(300.0, 0);
            m_clPath->vTurn(400.0, CompGeom::I_PI / 4, 0);
            m_clPath->vStraight(250.0, 0);
            m_clPath->vTurn(150.0, -CompGeom::I_PI / 3, 0);
            m_clPath->vStraight(300.0, 0);
            m_clPath->vTurn(300.0, CompGeom::I_PI / 2, 0);
            m_clPath->vStraight(250.0, 0);
        } else {
            m_clPath->vStraight(30.0, 0);
        }
        vDrive(0.0, 1.5); // before A
        m_pclModel->rclModel().vStartAB();
        vDrive(1.5, m_clPath->dLength());
        m_pclModel->rclModel().vFinishAB();
        // Back along the line from B: the vehicle guided on it.
        m_dAt = m_clPath->dLength();
        for (int i = 0; i < 20; ++i)
            vFix();
        m_bReady = m_pclModel->rclModel().bHaveGuideline() && m_pclModel->rclModel().bGuidanceActive();
    }
    ~CGovBench() { clSignaller().vSetCurrentModel(nullptr); }

    bool bReady() const { return m_bReady; }
    CGOVGuidelineWidget& rclWidget() { return *m_pclWidget; }

    // One fix further back along the line, heading along it; the rebuild waits.
    void vFix()
    {
        m_dAt -= D_STEP;
        if (m_dAt < 0.0)
            m_dAt = m_clPath->dLength();
        const SDrivePose st = m_clPath->stAt(m_dAt);
        m_pclModel->rclModel().vNewVelocity(D_SPEED, I_PERIOD_MS * 0.001);
        m_pclDrive->vFixOnly(st.stPoint);
        m_pclDrive->vReportSprayStatus();
    }

private:
    void vDrive(double dFrom, double dTo)
    {
        for (double d = dFrom; d <= dTo; d += D_STEP) {
            m_pclModel->rclModel().vNewVelocity(D_SPEED, I_PERIOD_MS * 0.001);
            m_pclDrive->vFix(m_clPath->stAt(d).stPoint);
            emit m_pclModel->rclModel().PositionHandled();
        }
    }

    CCountingDelay m_clWaits;
    CPosition m_clOrigin = [] {
        CPosition::SLatLonPos st;
        st.dLatitude = 50.0;
        st.dLongitude = 8.5;
        return CPosition(&st);
    }();
    std::unique_ptr<CConsoleModelRig> m_pclModel;
    std::unique_ptr<CModelDrive> m_pclDrive;
    std::unique_ptr<CDrivePath> m_clPath;
    double m_dAt = 0.0;
    bool m_bReady = false;
    QWidget m_clScreen;
    std::unique_ptr<CGOVGuidelineWidget> m_pclWidget;
};

void vTimeRebuilds(benchmark::State& state, bool bCurved)
{
    CGovBench clBench(bCurved, GuiHelpers::QVga);
    if (!clBench.bReady()) {
        state.SkipWithError("no guidance");
        return;
    }
    const long lTimed = bFull() ? 100000 : 10000;
    std::vector<double> adRebuild;
    adRebuild.reserve(static_cast<size_t>(lTimed));
    const long lBefore = clBench.rclWidget().lGetRebuilds();
    for (auto _ : state)
        for (long l = 0; l < lTimed; ++l) {
            clBench.vFix();
            const Clock::time_point clStart = Clock::now();
            clBench.rclWidget().PositionHandled();
            adRebuild.push_back(dMicros(Clock::now() - clStart));
        }
    state.counters["fixes"] = static_cast<double>(adRebuild.size());
    state.counters["rebuilds"] = static_cast<double>(clBench.rclWidget().lGetRebuilds() - lBefore);
    state.counters["rebuild_p50_us"] = dPercentile(adRebuild, 0.5);
    state.counters["rebuild_p99_us"] = dPercentile(adRebuild, 0.99);
    state.counters["lines"] = static_cast<double>(clBench.rclWidget().clGetCurrentLines().size() +
                                                  clBench.rclWidget().clGetNeighbourLines().size());
    state.counters["load1"] = dLoad1();
}

void BM_GovRebuildStraightAB(benchmark::State& state) { vTimeRebuilds(state, false); }
void BM_GovRebuildCurvedAB2km(benchmark::State& state) { vTimeRebuilds(state, true); }

void BM_GovPaintSVga(benchmark::State& state)
{
    CGovBench clBench(true, GuiHelpers::SVga);
    if (!clBench.bReady()) {
        state.SkipWithError("no guidance");
        return;
    }
    clBench.vFix();
    clBench.rclWidget().PositionHandled();
    QImage clImage(clBench.rclWidget().size(), QImage::Format_ARGB32_Premultiplied);
    const long lPaints = bFull() ? 10000 : 1000;
    std::vector<double> adPaint;
    for (auto _ : state)
        for (long l = 0; l < lPaints; ++l) {
            clImage.fill(Qt::transparent);
            const Clock::time_point clStart = Clock::now();
            clBench.rclWidget().render(&clImage, QPoint(), QRegion(), QWidget::DrawChildren);
            adPaint.push_back(dMicros(Clock::now() - clStart));
        }
    state.counters["paint_p50_us"] = dPercentile(adPaint, 0.5);
    state.counters["paint_p99_us"] = dPercentile(adPaint, 0.99);
    state.counters["lines"] = static_cast<double>(clBench.rclWidget().clGetCurrentLines().size() +
                                                  clBench.rclWidget().clGetNeighbourLines().size());
    state.counters["load1"] = dLoad1();
}

BENCHMARK(BM_GovRebuildStraightAB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GovRebuildCurvedAB2km)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GovPaintSVga)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_iQtArgc = 1;
    static QApplication s_clApp(s_iQtArgc, argv); // before every singleton, so that it goes last
    Q_INIT_RESOURCE(orvane);
    CBoardRoot clRoot; // the job folder, the console stream and the picture cache of this run
    ::unsetenv("HOME");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
