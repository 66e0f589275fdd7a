// What the run screens' two bars cost each fix. Both bars stand on a shown
// offscreen 320 x 240 screen; the console's model (the signaller's current
// model) takes fixes at 10 Hz and 3 m/s along and beside an A-B line marked
// northwards first (not timed), with the kit's time source moved 100 ms a
// fix, so that the guidance bar redraws at its own pace (every 400 ms) and
// its speed/swath alternation runs.
//
// Each bar's per-fix slot is timed where it runs inside the fix: the
// guidance bar's on the signaller's PositionCategory, the status bar's on
// its PositionHandled, each between two timing slots connected before and
// after the bar (Qt calls the slots of one signal in connection order).
// Reported per fix, as median and 99th percentile wall time in
// microseconds: guidance_*, status_*, both_* (the two added), and refresh_*
// (the guidance bar on the fixes where it redrew), with the share of fixes
// that redrew (refresh_share) and the 1-minute load average (load1). The
// event loop turns after each fix, outside its time (the labels paint there).
//
// BM_BarsNothingChanged drives along the line: every value the bars show
// stays the same. BM_BarsCentreTextChanging eases 0.1 m sideways a fix,
// back and forth across 0 to 3 m, so that each redraw shows a new
// cross-track text (and the arrows turn at the line).
// 10k timed fixes; 100k with ORVANE_BENCH_FULL=1.
#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"
#include "fielddata/GuidelineBase.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"

#include "BenchRun.h"
#include "BenchTimes.h"
#include "BoardRoot.h"
#include "ConsoleModelRig.h"
#include "CountingDelay.h"
#include "GuidanceDrive.h"
#include "ProbedModules.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace BenchSupport;
using namespace TestSupport;
using OrvaneSignaller::CSignaller;
using Clock = std::chrono::steady_clock;

constexpr double D_SPEED = 3.0; // m/s
constexpr int I_PERIOD_MS = 100;
constexpr int I_START_MS = 9 * 3600 * 1000;

float fMicros(Clock::duration cl) { return std::chrono::duration<float, std::micro>(cl).count(); }

// One slot's time inside a signal: stamps from a slot connected before the
// measured one and from one connected after it.
class CSlotClock {
public:
    template <class TSignal>
    void vConnectBefore(TSignal pfnSignal)
    {
        QObject::connect(&clSignaller(), pfnSignal, &m_clContext, [this](CModel&) { m_clStart = Clock::now(); });
    }
    template <class TSignal>
    void vConnectAfter(TSignal pfnSignal)
    {
        QObject::connect(&clSignaller(), pfnSignal, &m_clContext,
                         [this](CModel&) { m_fLast = fMicros(Clock::now() - m_clStart); });
    }
    // The last time since the last call (0 when the signal did not come).
    float fTake()
    {
        const float f = m_fLast;
        m_fLast = 0.0f;
        return f;
    }

private:
    QObject m_clContext;
    Clock::time_point m_clStart;
    float m_fLast = 0.0f;
};

// The screen, the model with its drive, and the two bars, made once.
class CBarsBench {
public:
    CBarsBench()
    {
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        OrvaneConfigData::clCfg().vSetDefaults();
        OrvaneConfigData::clCfg().vSetMetric(true);
        ImageCache::bInitCacheDirectory();
        GuiHelpers::bSetApplicationStyleSheet(*qApp);
        vHoldGpsLossCheck();
        vHoldModuleProbes();
        m_clScreen.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        m_clScreen.show();
        m_clModel.rclModel().vSetSwathWidth(12.0);

        m_clGuidanceClock.vConnectBefore(&CSignaller::PositionCategory);
        m_clStatusClock.vConnectBefore(&CSignaller::PositionHandled);
        m_pclGuidance = std::make_unique<CGuidanceBarWidget>(&m_clScreen);
        m_pclGuidance->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(9)));
        m_pclGuidance->show();
        m_pclStatus = std::make_unique<CStatusBarWidget>(&m_clScreen);
        m_pclStatus->show();
        m_clGuidanceClock.vConnectAfter(&CSignaller::PositionCategory);
        m_clStatusClock.vConnectAfter(&CSignaller::PositionHandled);

        // The A-B line northwards, 30 m, then on along it.
        vDriveNorth(0.0, 5);
        m_clModel.rclModel().vStartAB();
        vDriveNorth(0.0, 100);
        m_clModel.rclModel().vFinishAB();
        vDriveNorth(0.0, 50);
        double dParallel = 0.0, dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        bool bOnApplied = false;
        m_bReady = m_clModel.rclModel().bHaveGuideline() &&
                   m_clModel.rclModel().bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied);
        // The engine's line, a few centimetres off the driven easting.
        m_dLine = eDirection == CGuidelineBase::MoveToLeft ? -dDistance : dDistance;
        vDriveNorth(m_dLine, 50);
    }

    bool bReady() const { return m_bReady; }
    double dLine() const { return m_dLine; }

    // One fix dEast m east of the field's origin, 0.3 m north of the last; the event loop turns after it.
    void vFix(double dEast)
    {
        m_dNorth += D_SPEED * I_PERIOD_MS * 0.001;
        m_clModel.rclModel().vNewVelocity(D_SPEED, I_PERIOD_MS * 0.001);
        m_clDrive.vFixOnly(xy(m_clOrigin.dEasting + dEast, m_clOrigin.dNorthing + m_dNorth));
        emit clSignaller().PositionHandled(m_clModel.rclModel());
        m_clDrive.vReportSprayStatus();
    }
    void vAfterFix()
    {
        m_clTime.vAdvanceMs(I_PERIOD_MS);
        QCoreApplication::processEvents();
    }
    void vDriveNorth(double dEast, int iFixes)
    {
        for (int i = 0; i < iFixes; ++i) {
            vFix(dEast);
            vAfterFix();
        }
    }

    CSlotClock& rclGuidanceClock() { return m_clGuidanceClock; }
    CSlotClock& rclStatusClock() { return m_clStatusClock; }
    int iRefreshes() const { return m_pclGuidance->iGetRefreshCount(); }

private:
    CManualTimeSource m_clTime; // before the widgets, so that it outlives them
    CCountingDelay m_clWaits;
    CConsoleModelRig m_clModel;
    CModelDrive m_clDrive{m_clModel.rclModel(), 1000.0 / I_PERIOD_MS, I_START_MS, 4};
    CPosition m_clOrigin = [] {
        CPosition::SLatLonPos st;
        st.dLatitude = 50.0;
        st.dLongitude = 8.5;
        return CPosition(&st);
    }();
    double m_dNorth = 0.0, m_dLine = 0.0;
    bool m_bReady = false;
    CSlotClock m_clGuidanceClock, m_clStatusClock;
    QWidget m_clScreen;
    std::unique_ptr<CGuidanceBarWidget> m_pclGuidance;
    std::unique_ptr<CStatusBarWidget> m_pclStatus;
};

// Made by the first benchmark, gone before the application (main).
std::unique_ptr<CBarsBench> g_pclBench;

CBarsBench& rclBench()
{
    if (!g_pclBench)
        g_pclBench = std::make_unique<CBarsBench>();
    return *g_pclBench;
}

// dOffset(l): metres east of the line at timed fix l.
template <class TOffset>
void vTimeFixes(benchmark::State& state, TOffset dOffset)
{
    CBarsBench& rcl = rclBench();
    if (!rcl.bReady()) {
        state.SkipWithError("no A-B line");
        return;
    }
    const long lTimed = bFull() ? 100000 : 10000;
    std::vector<float> afGuidance, afStatus, afBoth, afRefresh;
    afGuidance.reserve(static_cast<size_t>(lTimed));
    afStatus.reserve(static_cast<size_t>(lTimed));
    afBoth.reserve(static_cast<size_t>(lTimed));
    for (auto _ : state) {
        for (long l = 0; l < lTimed; ++l) {
            const int iBefore = rcl.iRefreshes();
            rcl.vFix(rcl.dLine() + dOffset(l));
            const float fGuidance = rcl.rclGuidanceClock().fTake();
            const float fStatus = rcl.rclStatusClock().fTake();
            afGuidance.push_back(fGuidance);
            afStatus.push_back(fStatus);
            afBoth.push_back(fGuidance + fStatus);
            if (rcl.iRefreshes() != iBefore)
                afRefresh.push_back(fGuidance);
            rcl.vAfterFix();
        }
    }
    state.counters["fixes"] = static_cast<double>(afGuidance.size());
    state.counters["guidance_p50_us"] = dPercentile(afGuidance, 0.5);
    state.counters["guidance_p99_us"] = dPercentile(afGuidance, 0.99);
    state.counters["status_p50_us"] = dPercentile(afStatus, 0.5);
    state.counters["status_p99_us"] = dPercentile(afStatus, 0.99);
    state.counters["both_p50_us"] = dPercentile(afBoth, 0.5);
    state.counters["both_p99_us"] = dPercentile(afBoth, 0.99);
    state.counters["refresh_p50_us"] = dPercentile(afRefresh, 0.5);
    state.counters["refresh_p99_us"] = dPercentile(afRefresh, 0.99);
    state.counters["refresh_share"] =
        afGuidance.empty() ? 0.0 : static_cast<double>(afRefresh.size()) / static_cast<double>(afGuidance.size());
    state.counters["load1"] = dLoad1();
}

void BM_BarsNothingChanged(benchmark::State& state)
{
    vTimeFixes(state, [](long) { return 0.0; });
}

void BM_BarsCentreTextChanging(benchmark::State& state)
{
    // 0, 0.1, ... 3.0, 2.9, ... 0.1, 0, -0.1 ... : a triangle wave of 3 m, 0.1 m a fix.
    vTimeFixes(state, [](long l) {
        const long k = l % 120;
        return 0.1 * static_cast<double>(k < 30 ? k : k < 90 ? 60 - k : k - 120);
    });
}

BENCHMARK(BM_BarsNothingChanged)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsCentreTextChanging)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    g_pclBench.reset();
    return 0;
}
