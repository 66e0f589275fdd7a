// What the module glue adds to the console's fix. The providers run for real
// on a running canmuxd, with modulesim playing a 6-section cable and a
// steering module; the console's model (made the signaller's current model)
// takes each fix as the GPS notifier hands it out (COrvaneModel::
// vHandleNewGGA) while a 18 m boom of 6 sections drives back-and-forth
// passes at 3 m/s and 10 Hz under automatic section control (mode 1). An A-B
// line is marked along the first pass (not timed); then autosteer is enabled
// and the steering module reports itself engaged, so that every fix on the
// later passes sends the section mask, the permission and, where steering is
// allowed, the curvature. Time runs on the time library's fake clock.
//
// BM_FixWithGlue makes the glue as main does (CModuleGlue::vCreate) and
// reports, per fix, the two viewers' vPositionHandled slots as they run
// inside the fix (boom_*: CBoomSectionViewer, steer_*: CAutoSteerViewer,
// slots_*: both) and the whole fix (fix_*), as median and 99th percentile
// wall time in microseconds, the 99th percentile of this thread's CPU time
// for the fix (fix_p99_cpu_us), the share of fixes that spray and that steer,
// and the curvature frames sent and heard by modulesim. BM_FixWithoutGlue
// drives the same passes with the model's flags set by hand and nothing on
// the bus; the difference of the two fix_p99_us is what the glue adds.
//
// The event loop turns after each fix, outside its time (frames from the
// modules, the deferred work). 10k timed fixes; 100k with ORVANE_BENCH_FULL=1.
// Every benchmark reports the 1-minute load average (load1).
#include "console/AutoSteerViewer.h"
#include "console/BoomSectionViewer.h"
#include "console/ModuleGlue.h"
#include "core/Position.h"
#include "model/OrvaneConfigData.h"
#include "model/SpeedMinima.h"

#include "BenchRun.h"
#include "BenchTimes.h"
#include "BoardRoot.h"
#include "ConsoleModelRig.h"
#include "GuidanceDrive.h"
#include "ProbedModules.h"
#include "StandIns.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
using namespace TestSupport;
using OrvaneSignaller::CSignaller;
using Clock = std::chrono::steady_clock;

constexpr int I_SECTIONS = 6;      // the cable modulesim plays
constexpr float F_SECTION = 3.0f;  // m
constexpr double D_SPEED = 3.0;    // m/s
constexpr double D_RATE = 10.0;    // Hz
constexpr int I_PERIOD_MS = 100;
constexpr double D_LENGTH = 300.0; // m of a pass inside the field
constexpr double D_RUN_OUT = 10.0; // m beyond its end before turning
constexpr double D_START_S = 7200.0; // time of day of the first fix

float fMicros(Clock::duration cl) { return std::chrono::duration<float, std::micro>(cl).count(); }

// The stand-ins and the probed providers, made once for the process.
class CBusRig {
public:
    CBusRig()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ::setenv("ORVANE_BINARY_DIR", ORVANE_BENCH_BINARY_DIR, 0);
        static int s_iArgc = 1;
        static char s_acName[] = "bench";
        static char* s_apcArgv[] = {s_acName, nullptr};
        static QApplication s_clApp(s_iArgc, s_apcArgv); // before every singleton, so that it goes last
        std::filesystem::create_directories(m_clRoot.strPath("/dev"));
        m_pclMux = std::make_unique<CCanMuxd>();
        m_pclModules = std::make_unique<CModuleSim>(std::vector<std::string>{"-c", "6", "-s", "steering"});
        m_bReady = m_pclMux->bReady() && m_pclModules->bReady() && bProbeModules(&m_bCable, &m_bSteering);
        vHoldGpsLossCheck(); // the fixes come from the drive, not from a driver
    }
    std::string strProblem() const
    {
        if (!m_bReady)
            return "canmuxd, modulesim or the probes did not come up";
        if (!m_bCable || !m_bSteering)
            return "the probes did not find both modules";
        return "";
    }

private:
    CBoardRoot m_clRoot;
    std::unique_ptr<CCanMuxd> m_pclMux;
    std::unique_ptr<CModuleSim> m_pclModules;
    bool m_bReady = false, m_bCable = false, m_bSteering = false;
};

CBusRig& rclBus()
{
    static CBusRig s_cl;
    return s_cl;
}

// The curvature frames modulesim's steering module heard so far.
size_t uiCurvatureHeard()
{
    std::ifstream clIn(CModuleSim::strRecordPath());
    size_t ui = 0;
    for (std::string str; std::getline(clIn, str);)
        ui += str.rfind("steer 66", 0) == 0 ? 1 : 0;
    return ui;
}

// The viewers' per-fix slots, timed where they run: their connections to
// PositionHandled replaced by timing ones, in the order the glue made them.
class CSlotTimes {
public:
    explicit CSlotTimes(CModuleGlue& rclGlue)
    {
        CSignaller* pclSignaller = &clSignaller();
        CAutoSteerViewer* pclSteer = rclGlue.pclAutoSteerViewer();
        CBoomSectionViewer* pclBoom = rclGlue.pclBoomSectionViewer();
        QObject::disconnect(pclSignaller, &CSignaller::PositionHandled, pclSteer, &CAutoSteerViewer::vPositionHandled);
        QObject::disconnect(pclSignaller, &CSignaller::PositionHandled, pclBoom, &CBoomSectionViewer::vPositionHandled);
        QObject::connect(pclSignaller, &CSignaller::PositionHandled, pclSteer, [this, pclSteer](CModel& rcl) {
            const Clock::time_point clStart = Clock::now();
            pclSteer->vPositionHandled(rcl);
            m_fSteer = fMicros(Clock::now() - clStart);
        });
        QObject::connect(pclSignaller, &CSignaller::PositionHandled, pclBoom, [this, pclBoom](CModel& rcl) {
            const Clock::time_point clStart = Clock::now();
            pclBoom->vPositionHandled(rcl);
            m_fBoom = fMicros(Clock::now() - clStart);
        });
    }
    // After a timed fix.
    void vCollect()
    {
        m_afSteer.push_back(m_fSteer);
        m_afBoom.push_back(m_fBoom);
        m_afBoth.push_back(m_fSteer + m_fBoom);
        m_fSteer = m_fBoom = 0.0f;
    }
    void vReport(benchmark::State& state) const
    {
        state.counters["steer_p50_us"] = dPercentile(m_afSteer, 0.5);
        state.counters["steer_p99_us"] = dPercentile(m_afSteer, 0.99);
        state.counters["boom_p50_us"] = dPercentile(m_afBoom, 0.5);
        state.counters["boom_p99_us"] = dPercentile(m_afBoom, 0.99);
        state.counters["slots_p50_us"] = dPercentile(m_afBoth, 0.5);
        state.counters["slots_p99_us"] = dPercentile(m_afBoth, 0.99);
    }

private:
    float m_fSteer = 0.0f, m_fBoom = 0.0f;
    std::vector<float> m_afSteer, m_afBoom, m_afBoth;
};

void vDrive(benchmark::State& state, bool bWithGlue)
{
    const std::string strProblem = rclBus().strProblem();
    if (!strProblem.empty()) {
        state.SkipWithError(strProblem.c_str());
        return;
    }
    const long lTimed = bFull() ? 100000 : 10000;

    CConsoleModelRig clRig; // the model, the signaller's current one
    COrvaneModel& rclModel = clRig.rclModel();
    std::unique_ptr<CModuleGlue> pclGlue;
    std::unique_ptr<CSlotTimes> pclSlots;
    if (bWithGlue) {
        pclGlue = std::make_unique<CModuleGlue>();
        pclGlue->vCreate();
        pclSlots = std::make_unique<CSlotTimes>(*pclGlue);
    }
    // What the controllers set from the probes (these came before the glue).
    clSignaller().vSetBoomSections(CSwathManager::CSpanWidths(I_SECTIONS, F_SECTION));
    rclModel.vSetHaveBoomControl(true);
    rclModel.vSetMaxSections(I_SECTIONS);
    rclModel.vSetHaveAutoSteer(true);
    rclModel.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
    vSetAbscSpeedMin(0.66);

    // The program-wide frame, zone 32 north; passes a boom's width apart.
    CPosition::SLatLonPos stOrigin;
    stOrigin.dLatitude = 50.0;
    stOrigin.dLongitude = 8.5;
    const CPosition clOrigin(&stOrigin);
    SPassPlan stPlan;
    stPlan.stOrigin = xy(clOrigin.dEasting, clOrigin.dNorthing);
    stPlan.dBearing = 0.35;
    stPlan.dLength = D_LENGTH;
    stPlan.dRunOut = D_RUN_OUT;
    const double dBoom = I_SECTIONS * F_SECTION;
    const double dPerPass = D_LENGTH + 2.0 * D_RUN_OUT + dBoom * D_PI / 2.0;
    const long lPasses = static_cast<long>(static_cast<double>(lTimed) * D_SPEED / D_RATE / dPerPass) + 3;
    for (long k = 0; k < lPasses; ++k)
        stPlan.clV.push_back(static_cast<double>(k) * dBoom);
    const CDrivePath clPath = stPlan.clPath();
    CPathWalk clWalk(clPath, D_SPEED, D_RATE);

    CFakeClock clClock;
    long lFix = 0;
    auto stNextGGA = [&](const xy& stPoint) {
        const KSFamily::GPS::SGGA st0 = stGGA(0.0, 0.0, 4, D_START_S + static_cast<double>(lFix) * 0.1);
        TimeStuff::stFakeTime = tvFromRecordTime(st0.stGpsTime);
        ++lFix;
        CPosition::SLatLonPos stLL;
        CPosition(stPoint.x, stPoint.y, -1, -1).iGetLatLonPos(&stLL);
        KSFamily::GPS::SGGA st = st0;
        st.dLatitude = stLL.dLatitude;
        st.dLongitude = stLL.dLongitude;
        st.iPeriodMs = I_PERIOD_MS;
        return st;
    };

    // The first pass, not timed: the A-B line along it.
    bool bMarking = false;
    while (!clWalk.bDone()) {
        const SDrivePose stPose = clWalk.stNext();
        if (stPose.iTag != 0)
            break;
        rclModel.vHandleNewGGA(stNextGGA(stPose.stPoint));
        QCoreApplication::processEvents();
        if (!bWithGlue)
            rclModel.vSetCurrentSprayStatus(rclModel.uiGetDesiredSectionStatus());
        const double u = stPlan.stToField(stPose.stPoint).x;
        if (!bMarking && u >= 0.0) {
            rclModel.vStartAB();
            bMarking = true;
        } else if (bMarking && u >= D_LENGTH) {
            rclModel.vFinishAB();
            bMarking = false;
        }
    }
    if (!rclModel.clGetGuidance().bHaveABLine()) {
        state.SkipWithError("no A-B line");
        return;
    }
    rclModel.vSetAutoSteerEnabled(true);
    if (bWithGlue) {
        if (CModuleSim::strCommand("send steer 20 00000001") != "ok" ||
            !bRunEventsUntil([&] { return (rclModel.ulGetAutoSteerStatus() & 1u) != 0; }, 3000)) {
            state.SkipWithError("the steering module did not engage");
            return;
        }
    } else {
        bool bWas = false, bIs = false;
        rclModel.vSetAutoSteerStatus(1u, &bWas, &bIs);
    }

    const bool bCheckArea =
        OrvaneConfigData::clCfg().eGetCurvedABContinuationMode() != CGuideCurvedAB::I_CONTINUE_HEADING;
    const size_t uiHeardBefore = uiCurvatureHeard();
    std::vector<float> afFix, afFixCpu;
    afFix.reserve(static_cast<size_t>(lTimed));
    afFixCpu.reserve(static_cast<size_t>(lTimed));
    long lSpraying = 0, lSteering = 0, lEngaged = 0;
    for (auto _ : state) {
        for (long l = 0; l < lTimed && !clWalk.bDone(); ++l) {
            const KSFamily::GPS::SGGA st = stNextGGA(clWalk.stNext().stPoint);
            const double dCpuStart = dThreadCpuMicros();
            const Clock::time_point clStart = Clock::now();
            rclModel.vHandleNewGGA(st);
            const Clock::time_point clEnd = Clock::now();
            const double dCpuEnd = dThreadCpuMicros();
            afFix.push_back(fMicros(clEnd - clStart));
            afFixCpu.push_back(static_cast<float>(dCpuEnd - dCpuStart));
            if (pclSlots)
                pclSlots->vCollect();
            const bool bEngaged = (rclModel.ulGetAutoSteerStatus() & 1u) != 0;
            lEngaged += bEngaged ? 1 : 0;
            lSteering += bEngaged && rclModel.bSteeringAllowed(bCheckArea) ? 1 : 0;
            lSpraying += bReachedAbscSpeedMin(rclModel.dGetSpeed()) && rclModel.uiGetDesiredSectionStatus() != 0 ? 1 : 0;
            QCoreApplication::processEvents(); // the console's event loop
            if (!bWithGlue) // what the cable reports back, through the glue's controller otherwise
                rclModel.vSetCurrentSprayStatus(rclModel.uiGetDesiredSectionStatus());
        }
    }
    const double dFixes = static_cast<double>(afFix.size());
    state.counters["fixes"] = dFixes;
    state.counters["fix_p50_us"] = dPercentile(afFix, 0.5);
    state.counters["fix_p99_us"] = dPercentile(afFix, 0.99);
    state.counters["fix_p99_cpu_us"] = dPercentile(afFixCpu, 0.99);
    state.counters["spray_share"] = dFixes > 0.0 ? static_cast<double>(lSpraying) / dFixes : 0.0;
    state.counters["engaged_share"] = dFixes > 0.0 ? static_cast<double>(lEngaged) / dFixes : 0.0;
    state.counters["steer_share"] = dFixes > 0.0 ? static_cast<double>(lSteering) / dFixes : 0.0;
    state.counters["applied_ha"] = rclModel.dGetAreaCounter(0) / 10000.0;
    state.counters["load1"] = dLoad1();
    if (pclSlots) {
        pclSlots->vReport(state);
        // Every curvature the viewer sent reaches the module.
        const size_t uiSent = static_cast<size_t>(lSteering);
        bRunEventsUntil([&] { return uiCurvatureHeard() - uiHeardBefore >= uiSent; }, 5000);
        state.counters["curvature_sent"] = static_cast<double>(uiSent);
        state.counters["curvature_heard"] = static_cast<double>(uiCurvatureHeard() - uiHeardBefore);
    }
    rclModel.vSetAutoSteerEnabled(false);
}

void BM_FixWithoutGlue(benchmark::State& state) { vDrive(state, false); }
void BM_FixWithGlue(benchmark::State& state) { vDrive(state, true); }

} // namespace

BENCHMARK(BM_FixWithoutGlue)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FixWithGlue)->Iterations(1)->Unit(benchmark::kSecond);
