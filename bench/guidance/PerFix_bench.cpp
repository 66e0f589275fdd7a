// The console's per-fix budget: a 36 m boom of 24 sections sprays a 500 ha
// field in parallel passes at 3 m/s and 10 Hz, with the whole per-fix work
// of the application model: the vehicle update, the section decision of
// CSwathManager (two look-aheads, the guidance engine as applied-area test),
// the engine's position cycle with spray recording, and its directions along
// the straight A-B line.
//
// 1M fixes drive the field more than twice (it is covered after about 480k).
// The first round runs under automatic section control; the later rounds,
// half a swath aside, keep every section switched on (the operator's
// "all on") while the decision still runs, so coverage keeps being recorded
// over applied ground until the last fix.
//
// Reports, for the 10k fixes leading up to each of 10k, 100k and 1M fixes,
// the median and 99th percentile wall time per fix (p50_us_*, p99_us_*), the
// 99th percentile of this thread's CPU time per fix (p99_cpu_us_*: the
// machine is shared), the peak resident memory of the process (maxrss_MB_*,
// getrusage) and the growth of resident memory since the run began (rss_MB_*,
// which includes the 8 bytes per fix of the timings).
// Run for both cell sizes of the record mesh (mesh_m: the swath width its
// cells were built for). The 1M drive runs only with ORVANE_BENCH_FULL=1 in
// the environment; otherwise 10k fixes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Position.h"
#include "fielddata/GeoData.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/BoundaryTest.h"
#include "guidance/Guidance.h"
#include "guidance/SwathManager.h"

#include "../../tests/guidance/SectionControlDoubles.h"
#include "../../tests/support/GuidanceDrive.h"

namespace {

using namespace TestSupport;

constexpr int I_SECTIONS = 24;
constexpr double D_BOOM = 36.0;     // m, also the guidance swath width
constexpr double D_BACKSET = 2.0;   // m, boom behind the antenna
constexpr double D_SPEED = 3.0;     // m/s
constexpr double D_RATE = 10.0;     // Hz
constexpr int I_PASSES = 62;        // 62 x 36 m ...
constexpr double D_LENGTH = 2240.0; // ... x 2240 m = 500 ha
constexpr double D_RUN_OUT = 10.0;  // m beyond the headland before turning
constexpr double D_BEARING = 0.35;  // of the passes (rad from north)
constexpr double D_LOOK_ON = 1.0;   // s, section switch-on delay
constexpr double D_LOOK_OFF = 0.5;  // s, switch-off delay
constexpr double D_AHEAD = 0.25;    // s, the model's second decision point
constexpr long I_WINDOW = 10000;    // fixes per reported window

// The field: the rectangle the passes cover, in its own frame (u along the
// passes, v across them; see SPassPlan).
class CFieldRectangle : public Guidance::CBoundaryTest {
public:
    explicit CFieldRectangle(const SPassPlan& stPlan)
        : Guidance::CBoundaryTest(100)
        , m_stOrigin(stPlan.stOrigin)
        , m_dSin(std::sin(stPlan.dBearing))
        , m_dCos(std::cos(stPlan.dBearing))
    {
    }
    bool bTestInside(const xy& stPoint) override
    {
        const double dx = stPoint.x - m_stOrigin.x, dy = stPoint.y - m_stOrigin.y;
        const double u = dx * m_dSin + dy * m_dCos, v = dx * m_dCos - dy * m_dSin;
        return u > 0.0 && u < D_LENGTH && v > -D_BOOM / 2.0 && v < (I_PASSES - 0.5) * D_BOOM;
    }

private:
    xy m_stOrigin;
    double m_dSin, m_dCos;
};

// The spraying part of the boom as the model derives it from the section
// mask: the span from the first to the last section on, and its centre to
// the right of the boom centre.
SSpray stSprayOf(uint32_t uiMask, const std::vector<float>& clWidths)
{
    SSpray st;
    const int n = static_cast<int>(clWidths.size());
    int iFirst = 0, iLast = n - 1;
    while (iFirst < n && (uiMask & (1u << iFirst)) == 0)
        ++iFirst;
    if (iFirst == n)
        return st;
    while ((uiMask & (1u << iLast)) == 0)
        --iLast;
    double dWidth = 0.0, dOffset = 0.0;
    for (int i = 0; i < n; ++i)
        dWidth += clWidths[i];
    for (int i = 0; i < iFirst; ++i) {
        dWidth -= clWidths[i];
        dOffset += clWidths[i] / 2.0;
    }
    for (int i = n - 1; i > iLast; --i) {
        dWidth -= clWidths[i];
        dOffset -= clWidths[i] / 2.0;
    }
    st.bOn = true;
    st.fWidth = static_cast<float>(dWidth);
    st.fOffset = static_cast<float>(dOffset);
    return st;
}

double dPeakRssMB()
{
    rusage st;
    std::memset(&st, 0, sizeof st);
    getrusage(RUSAGE_SELF, &st);
    return static_cast<double>(st.ru_maxrss) / 1024.0; // kB on Linux
}

// Resident memory now (MB): ru_maxrss is the peak of the whole process, so
// a later run in the same process would inherit the peak of an earlier one.
double dResidentMB()
{
    long lPages = 0, lResident = 0;
    FILE* pf = std::fopen("/proc/self/statm", "r");
    if (pf == nullptr)
        return 0.0;
    const int iRead = std::fscanf(pf, "%ld %ld", &lPages, &lResident);
    std::fclose(pf);
    return iRead == 2 ? static_cast<double>(lResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0.0;
}

double dPercentile(std::vector<float> clTimes, double dShare)
{
    if (clTimes.empty())
        return 0.0;
    const size_t i = std::min(clTimes.size() - 1, static_cast<size_t>(dShare * static_cast<double>(clTimes.size())));
    std::nth_element(clTimes.begin(), clTimes.begin() + static_cast<long>(i), clTimes.end());
    return clTimes[i];
}

// CPU time of this thread: unlike the wall time it leaves out the time the
// shared machine gave to other processes.
double dThreadCpuMicros()
{
    timespec st;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &st);
    return static_cast<double>(st.tv_sec) * 1e6 + static_cast<double>(st.tv_nsec) / 1e3;
}

std::string strMark(long lFixes)
{
    return lFixes >= 1000000 ? std::to_string(lFixes / 1000000) + "M" : std::to_string(lFixes / 1000) + "k";
}

void BM_PerFix(benchmark::State& state)
{
    const char* pcFull = std::getenv("ORVANE_BENCH_FULL");
    const bool bFull = pcFull != nullptr && std::strcmp(pcFull, "1") == 0;
    const long lTotal = bFull ? 1000000 : I_WINDOW;
    std::vector<long> clMarks;
    for (long l : {10000L, 100000L, 1000000L})
        if (l <= lTotal)
            clMarks.push_back(l);

    // The program-wide frame, zone 32 north.
    CPosition::SLatLonPos stOrigin;
    stOrigin.dLatitude = 50.0;
    stOrigin.dLongitude = 8.5;
    const CPosition clOrigin(&stOrigin);
    if (!CPosition::bUTMValid()) {
        state.SkipWithError("no UTM frame");
        return;
    }

    SPassPlan stPlan;
    stPlan.stOrigin = xy(clOrigin.dEasting, clOrigin.dNorthing);
    stPlan.dBearing = D_BEARING;
    stPlan.dLength = D_LENGTH;
    stPlan.dRunOut = D_RUN_OUT;
    // Rounds over the field until the path is long enough; each later round
    // lies half a swath aside of the one before.
    const double dNeeded = static_cast<double>(lTotal) * D_SPEED / D_RATE;
    const double dPerPass = D_LENGTH + 2.0 * D_RUN_OUT + D_BOOM * 3.14159265358979 / 2.0;
    for (int r = 0; static_cast<double>(stPlan.clV.size()) * dPerPass < dNeeded + dPerPass; ++r)
        for (int k = 0; k < I_PASSES; ++k) {
            const int iPass = r % 2 == 0 ? k : I_PASSES - 1 - k;
            stPlan.clV.push_back((iPass + 0.5 * (r % 2) + 0.25 * (r / 2 % 2)) * D_BOOM);
        }
    const size_t uiFirstRound = I_PASSES;
    const CDrivePath clPath = stPlan.clPath();

    const double dStartMB = dResidentMB();
    CGuidanceRig clRig(D_BOOM);
    CGuidance& rclEngine = clRig.rclGuidance();
    rclEngine.vSetAppliedDataTolerance(0.2);
    rclEngine.vSetSprayOffset(10.0);
    // The mesh's cells follow the width it was last built for: the model's
    // construction width unless the applied data was switched in since the
    // boom width was set (as the start-up load of a job does).
    if (state.range(0) != 5)
        rclEngine.vClearAppliedData();
    clRig.rclVehicle().vSetBoomOffset(D_BACKSET);
    CGuidanceDrive clDrive(rclEngine, clRig.rclVehicle(), D_RATE, 6 * 3600 * 1000);

    CVehicleMotion clMotion(clRig.rclVehicle());
    CFieldRectangle clField(stPlan);
    TestDoubles::CFixedBoomStatus clBoomStatus;
    CSwathManager clSwath(CSwathManager::I_OVERLAP_0, D_LOOK_ON, D_LOOK_OFF, D_BOOM, &rclEngine, &clField, &clMotion,
                          &clMotion, &clBoomStatus);
    const std::vector<float> clWidths(I_SECTIONS, static_cast<float>(D_BOOM / I_SECTIONS));
    clSwath.vSetSectionsData(clWidths, D_BACKSET);
    CSwathManager::CFlutterFilter clFlutter(I_SECTIONS, 0, 0, 0);
    const uint32_t uiAll = (1u << I_SECTIONS) - 1u;

    std::vector<float> clMicros, clCpuMicros; // per fix: wall time, and this thread's CPU time
    clMicros.reserve(static_cast<size_t>(lTotal));
    clCpuMicros.reserve(static_cast<size_t>(lTotal));
    long lSpraying = 0;
    bool bMarking = false, bMarked = false;
    CPosition clA;
    uint32_t uiHold = uiAll;

    for (auto _ : state) {
        CPathWalk clWalk(clPath, D_SPEED, D_RATE);
        for (long lFix = 0; lFix < lTotal && !clWalk.bDone(); ++lFix) {
            const SDrivePose stPose = clWalk.stNext();
            const double dCpuStart = dThreadCpuMicros();
            const auto clStart = std::chrono::steady_clock::now();

            // The model's cycle: vehicle, sections, engine, directions.
            SSpray stSpray;
            if (clDrive.bUpdateVehicle(stPose.stPoint)) {
                const CPosition& clFix = clDrive.stLastStep().clFix;
                const xy stAhead = clMotion.stPredictOffset(D_AHEAD);
                CPosition clAhead = clFix;
                clAhead.vOffset(stAhead);
                const uint32_t m1 = clSwath.uiUpdate(clFix);
                const uint32_t m2 = clSwath.uiUpdate(clAhead);
                uiHold = ((m1 | m2) & uiHold) | (m1 & m2);
                uint32_t uiDesired = clFlutter(uiHold);
                if (stPose.iTag >= 0 && static_cast<size_t>(stPose.iTag) >= uiFirstRound)
                    uiDesired = uiAll; // later rounds: every section switched on
                clBoomStatus.m_uiStates = uiDesired;
                stSpray = stSprayOf(uiDesired, clWidths);
            } else {
                clBoomStatus.m_uiStates = 0;
            }
            const SDriveStep& stStep = clDrive.stRunEngine(stSpray);

            const auto clEnd = std::chrono::steady_clock::now();
            const double dCpuEnd = dThreadCpuMicros();
            clMicros.push_back(std::chrono::duration<float, std::micro>(clEnd - clStart).count());
            clCpuMicros.push_back(static_cast<float>(dCpuEnd - dCpuStart));
            lSpraying += stStep.bSpraying ? 1 : 0;

            // A and B of the line along the first pass (not timed: operator actions).
            const double u = stPlan.stToField(stPose.stPoint).x;
            if (stPose.iTag == 0 && !bMarked && !bMarking && u >= 0.0) {
                rclEngine.vStartMarkCurvedAB(1.0);
                clA = stStep.clFix;
                bMarking = true;
            } else if (stPose.iTag == 0 && bMarking && u >= D_LENGTH) {
                rclEngine.vMakeABLine(clA, stStep.clFix);
                rclEngine.vFinishMarkCurvedAB();
                bMarking = false;
                bMarked = true;
            }

            const long lDone = lFix + 1;
            if (std::find(clMarks.begin(), clMarks.end(), lDone) != clMarks.end()) {
                const long lFrom = lDone - std::min<long>(I_WINDOW, lDone);
                const std::vector<float> clWindow(clMicros.begin() + lFrom, clMicros.end());
                const std::vector<float> clCpuWindow(clCpuMicros.begin() + lFrom, clCpuMicros.end());
                const std::string strAt = strMark(lDone);
                state.counters["p50_us_" + strAt] = dPercentile(clWindow, 0.5);
                state.counters["p99_us_" + strAt] = dPercentile(clWindow, 0.99);
                state.counters["p99_cpu_us_" + strAt] = dPercentile(clCpuWindow, 0.99);
                state.counters["maxrss_MB_" + strAt] = dPeakRssMB();
                state.counters["rss_MB_" + strAt] = dResidentMB() - dStartMB;
            }
        }
    }
    const CRecordObjectSet* pclApplied = clRig.pclAppliedData();
    state.counters["fixes"] = static_cast<double>(clMicros.size());
    state.counters["spray_share"] = clMicros.empty() ? 0.0 : static_cast<double>(lSpraying) / clMicros.size();
    state.counters["records"] =
        pclApplied == nullptr ? 0.0 : pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD);
    state.counters["applied_ha"] = rclEngine.dGetAppliedArea() / 10000.0;
    state.counters["p99_us_all"] = dPercentile(clMicros, 0.99);
    state.counters["max_us_all"] = clMicros.empty() ? 0.0 : *std::max_element(clMicros.begin(), clMicros.end());
}

} // namespace

// mesh_m: the swath width (m) the record mesh's cells were built for.
BENCHMARK(BM_PerFix)->ArgName("mesh_m")->Arg(5)->Arg(36)->Iterations(1)->Unit(benchmark::kSecond);
