// The console's per-fix budget through the application model: a 36 m boom
// sprays a 500 ha field in parallel passes at 3 m/s and 10 Hz, and every fix
// runs the whole CModel::vNewPosition (acceptance, the vehicle model, the
// section decision for the fix and 0.25 s ahead with the engine as applied-
// area test and the job's boundary set as boundary test, the flutter filter
// and the simulated valves, coverage recording, the directions along the
// straight A-B line and the boom lines). The boom is set through the model's
// setters: 15 sections of 2.4 m (the model holds at most 15), 1 s on and
// 0.5 s off, 2 m behind the antenna. Time runs on the time library's fake
// clock, one fix period per fix.
//
// BM_ConsoleModelPerFix drives the same field through the console's road:
// each fix's location record (latitude, longitude) is stored on the GPS
// driver (boardsim, as the relay stores it) and the GPS notifier fetches it
// and hands it out as NewGGA to COrvaneModel, with the signaller as the
// model's viewer and a receiver on its per-fix signals. The notifier's record
// times move with the fixes, so its loss check stays quiet as in the console
// (lost_gga counts what it reported anyway). The time of a fix is the NewGGA
// handling (what the notifier's own statistics measure); storing and
// fetching the record is not in it. The difference to BM_ModelPerFix is the
// cost of the Qt side per fix. BM_ConsoleModelPerFixWithMap is that road with the
// console's map driver bound to the signaller and the model as well (its
// per-fix slots: the vehicle, the boom; the coverage write and the render it
// defers run from the event loop, which both console drives turn after each
// fix outside the fix's time: after_p50_us, after_p99_us).
//
// 1M fixes drive the field more than twice (it is covered after about 480k).
// The first round runs under automatic section control; the later rounds,
// half a swath aside, run with every section switched on (the operator's
// "all on", section-control mode 2) while the decision still runs, so
// coverage keeps being recorded over applied ground until the last fix.
//
// Reports, for the 10k fixes leading up to each of 10k, 100k and 1M fixes,
// the median and 99th percentile wall time per fix (p50_us_*, p99_us_*), the
// 99th percentile of this thread's CPU time per fix (p99_cpu_us_*: the
// machine is shared), the peak resident memory of the process (maxrss_MB_*,
// getrusage) and the growth of resident memory since the run began (rss_MB_*,
// which includes the 8 bytes per fix of the timings); p99_ratio is p99 at the
// last mark over p99 at 10k. The 1M drive runs only with ORVANE_BENCH_FULL=1
// in the environment; otherwise 10k fixes.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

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
#include <memory>
#include <string>
#include <vector>

#include "core/Position.h"
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoData.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/GuidanceDataSets.h"
#include "mapview/MVDriver.h"
#include "model/Model.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"

#include <QCoreApplication>
#include <fcntl.h>

#include "../support/BenchTimes.h"
#include "BoardRoot.h"
#include "GuidanceDrive.h"
#include "StandIns.h"

namespace {

using namespace BenchSupport;
using namespace TestSupport;

constexpr int I_SECTIONS = 15;
constexpr double D_BOOM = 36.0;     // m
constexpr double D_BACKSET = 2.0;   // m, boom behind the antenna
constexpr double D_SPEED = 3.0;     // m/s
constexpr double D_RATE = 10.0;     // Hz
constexpr int I_PASSES = 62;        // 62 x 36 m ...
constexpr double D_LENGTH = 2240.0; // ... x 2240 m = 500 ha
constexpr double D_RUN_OUT = 10.0;  // m beyond the headland before turning
constexpr double D_BEARING = 0.35;  // of the passes (rad from north)
constexpr double D_DELAY_ON = 1.0;  // s
constexpr double D_DELAY_OFF = 0.5; // s
constexpr long I_WINDOW = 10000;    // fixes per reported window

double dPeakRssMB()
{
    rusage st;
    std::memset(&st, 0, sizeof st);
    getrusage(RUSAGE_SELF, &st);
    return static_cast<double>(st.ru_maxrss) / 1024.0; // kB on Linux
}

// Resident memory now (MB): ru_maxrss is the peak of the whole process.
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

std::string strMark(long lFixes)
{
    return lFixes >= 1000000 ? std::to_string(lFixes / 1000000) + "M" : std::to_string(lFixes / 1000) + "k";
}

// The field the passes cover, as a closed boundary of the job's boundary set.
void vAddField(CBoundaryObjectSet& rclSet, const SPassPlan& stPlan)
{
    auto* pclField = new CPolygonBoundary;
    pclField->iRingType = 1;
    const double dV0 = -D_BOOM / 2.0, dV1 = (I_PASSES - 0.5) * D_BOOM;
    for (const xy& st : {stPlan.stToUtm(0.0, dV0), stPlan.stToUtm(D_LENGTH, dV0), stPlan.stToUtm(D_LENGTH, dV1),
                         stPlan.stToUtm(0.0, dV1)}) {
        CPosition cl(st.x, st.y, -1, -1);
        pclField->vAddElement(&cl);
    }
    pclField->vClose();
    rclSet.vAddElement(pclField);
}

// Wall and thread CPU time of one stretch.
class CFixTimer {
public:
    void vStart()
    {
        m_dCpuStart = dThreadCpuMicros();
        m_clStart = std::chrono::steady_clock::now();
    }
    void vStop()
    {
        m_fWall = std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - m_clStart).count();
        m_fCpu = static_cast<float>(dThreadCpuMicros() - m_dCpuStart);
    }
    float fWallMicros() const { return m_fWall; }
    float fCpuMicros() const { return m_fCpu; }

private:
    std::chrono::steady_clock::time_point m_clStart;
    double m_dCpuStart = 0.0;
    float m_fWall = 0.0f, m_fCpu = 0.0f;
};

// How one fix reaches the model: vPrepare (not timed) gets the point the
// vehicle is at, bFix hands it over and times the fix's handling (false when
// the fix did not reach the model).
class IFixPath {
public:
    virtual ~IFixPath() = default;
    virtual CModel& rclModel() = 0;
    virtual void vPrepare(CModelDrive& rclDrive, const xy& stPoint) = 0;
    virtual bool bFix(CModelDrive& rclDrive, CFixTimer& rclTimer) = 0;
    // What the program does between two fixes (not in the fix's time).
    virtual void vAfterFix() {}
};

// Straight into CModel::vNewPosition, as a UTM position.
class CDirectPath : public IFixPath {
public:
    CModel& rclModel() override { return m_clModel; }
    void vPrepare(CModelDrive&, const xy& stPoint) override { m_stPoint = stPoint; }
    bool bFix(CModelDrive& rclDrive, CFixTimer& rclTimer) override
    {
        rclTimer.vStart();
        rclDrive.vFixOnly(m_stPoint);
        rclTimer.vStop();
        return true;
    }

private:
    Guidance::CGuidanceDataSets m_clSets;
    CModel m_clModel{m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                     m_clSets.pclBoundaries, false, false};
    xy m_stPoint;
};

// The console's road: each location record stored on the GPS driver's
// control node as the relay stores it, fetched by the GPS notifier
// (vHandleNewData, as its descriptor's notifier calls it) and handed out as
// NewGGA to COrvaneModel, with the signaller as the model's viewer for all
// kinds and a receiver connected to its per-fix signals. A receiver of NewGGA
// connected before the model and one after it time the handling. Only GGA
// records come (as on the direct path): the model's velocity stays its own.
// boardsim must run under the current board root before the path is made.
class CConsolePath : public IFixPath {
public:
    explicit CConsolePath(bool bWithMap = false)
        : m_pclControl(KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR))
    {
        using GPSNotifier::CGPSNotifier;
        CGPSNotifier* pclGps = &GPSNotifier::clGPSNotifier();
        // After the model's own receiver: the handling ends.
        QObject::connect(pclGps, &CGPSNotifier::NewGGA, &m_clReceiver, [this](const KSFamily::GPS::SGGA&) {
            if (m_pclTimer != nullptr)
                m_pclTimer->vStop();
            ++m_lHanded;
        });
        QObject::connect(pclGps, &CGPSNotifier::LostGGA, &m_clReceiver, [this] { ++m_lLostGGA; });
        clSignaller().vSetCurrentModel(&m_clModel);
        using OrvaneSignaller::CSignaller;
        CSignaller* pcl = &clSignaller();
        QObject::connect(pcl, &CSignaller::PositionHandled, &m_clReceiver, [this](CModel&) { ++m_lSignals; });
        QObject::connect(pcl, &CSignaller::Position, &m_clReceiver, [this](const CPosition&) { ++m_lSignals; });
        QObject::connect(pcl, &CSignaller::Velocity, &m_clReceiver, [this](double, double) { ++m_lSignals; });
        QObject::connect(pcl, &CSignaller::BoomSectionsMoved, &m_clReceiver,
                         [this](const CModel&, const std::vector<line>&, uint32_t, uint32_t, uint32_t) { ++m_lSignals; });
        QObject::connect(pcl, &CSignaller::SectionStatusChanged, &m_clReceiver, [this](uint32_t) { ++m_lSignals; });
        QObject::connect(pcl, &CSignaller::Area, &m_clReceiver, [this](double) { ++m_lSignals; });
        if (bWithMap)
            m_pclMap = std::make_unique<CMVDriver>(pcl, &m_clModel, &m_clModel, SMVMapOptions{});
    }
    ~CConsolePath() override { clSignaller().vSetCurrentModel(nullptr); }
    bool bReady() const { return m_pclControl != nullptr; }
    CModel& rclModel() override { return m_clModel; }
    long lSignals() const { return m_lSignals; }
    long lLostGGA() const { return m_lLostGGA; }

    void vPrepare(CModelDrive& rclDrive, const xy& stPoint) override
    {
        CFakeClock::vAdvanceMs(rclDrive.iPeriodMs());
        const timeval stNow = TimeStuff::rstCurrentTime();
        if (!m_bClockSet) {
            // The notifier hands out nothing before a fresh ZDA has set the clock.
            KS_SZDA stZDA{};
            stZDA.ucValid = 1;
            stZDA.stReceiveTime = stToRecordTime(stNow);
            stZDA.stUtc = stZDA.stReceiveTime;
            stZDA.iPeriodMs = 1000;
            m_bClockSet = m_pclControl->iIoctl(KSGPS_IOCT_SETZDA, &stZDA) == 0;
            GPSNotifier::clGPSNotifier().vHandleNewData(-1);
        }
        // What the relay does before the console sees the record.
        const CPosition clAt(stPoint.x, stPoint.y, -1, -1);
        CPosition::SLatLonPos stLL;
        clAt.iGetLatLonPos(&stLL);
        KSFamily::GPS::SGGA stGGA{};
        stGGA.ucValid = 1;
        stGGA.stReceiveTime = stToRecordTime(stNow);
        stGGA.stGpsTime = stToRecordTime(stNow);
        stGGA.dLatitude = stLL.dLatitude;
        stGGA.dLongitude = stLL.dLongitude;
        stGGA.iQuality = 2;
        stGGA.iPeriodMs = rclDrive.iPeriodMs();
        m_bStored = m_pclControl->iIoctl(KSGPS_IOCT_SETGGA, &stGGA) == 0;
    }
    bool bFix(CModelDrive&, CFixTimer& rclTimer) override
    {
        const long lBefore = m_lHanded;
        m_pclTimer = &rclTimer;
        GPSNotifier::clGPSNotifier().vHandleNewData(-1);
        m_pclTimer = nullptr;
        return m_bStored && m_lHanded == lBefore + 1;
    }
    void vAfterFix() override { QCoreApplication::processEvents(); } // the console's event loop

private:
    std::unique_ptr<KSFamily::CDeviceNode> m_pclControl;
    CFixTimer* m_pclTimer = nullptr; // while a fix is handed out
    QObject m_clReceiver;            // its connections end with the path
    // Before the model's receiver: the handling begins.
    QMetaObject::Connection m_clStart =
        QObject::connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::NewGGA, &m_clReceiver,
                         [this](const KSFamily::GPS::SGGA&) {
                             if (m_pclTimer != nullptr)
                                 m_pclTimer->vStart();
                         });
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel{m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                           m_clSets.pclBoundaries, false, false};
    long m_lSignals = 0;
    long m_lHanded = 0;
    long m_lLostGGA = 0;
    bool m_bClockSet = false;
    bool m_bStored = false;
    std::unique_ptr<CMVDriver> m_pclMap; // goes before the model
};

void vDriveField(benchmark::State& state, IFixPath& rclPath)
{
    const long lTotal = BenchSupport::tForm(1000000L, static_cast<long>(I_WINDOW));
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
    CModel& clModel = rclPath.rclModel();
    // After the model: building it empties the boundary set.
    vAddField(*clModel.pclGetBoundarySet(), stPlan);
    {
        // As the section setup applies its settings.
        CModel::CDeferUpdate clDefer(&clModel, CModel::I_NOTIFY_APPLICATION);
        clModel.vSetHaveBoomControl(true);
        for (int i = 0; i < I_SECTIONS; ++i)
            clModel.vSetSectionWidth(i, D_BOOM / I_SECTIONS);
        clModel.vSetNumSections(I_SECTIONS);
        clModel.vSetDelayOnTime(D_DELAY_ON);
        clModel.vSetDelayOffTime(D_DELAY_OFF);
        clModel.vSetBoomBackset(D_BACKSET);
        clModel.vSetOverlapMode(CSwathManager::I_OVERLAP_0);
        clModel.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
    }
    CModelDrive clDrive(clModel, D_RATE, 6 * 3600 * 1000);

    std::vector<float> clMicros, clCpuMicros; // per fix: wall time, and this thread's CPU time
    std::vector<float> clAfterMicros;         // per fix: what runs after it
    clMicros.reserve(static_cast<size_t>(lTotal));
    clCpuMicros.reserve(static_cast<size_t>(lTotal));
    clAfterMicros.reserve(static_cast<size_t>(lTotal));
    long lSpraying = 0, lNotHanded = 0;
    bool bMarking = false, bMarked = false;
    double dP99At10k = 0.0, dP99Last = 0.0;

    for (auto _ : state) {
        CPathWalk clWalk(clPath, D_SPEED, D_RATE);
        for (long lFix = 0; lFix < lTotal && !clWalk.bDone(); ++lFix) {
            const SDrivePose stPose = clWalk.stNext();
            // Later rounds: every section switched on (an operator action, not timed).
            if (stPose.iTag >= 0 && static_cast<size_t>(stPose.iTag) >= uiFirstRound &&
                clModel.eGetSwmMode() != CModel::I_SWM_MODE_ON)
                clModel.vSetSwmMode(CModel::I_SWM_MODE_ON);

            rclPath.vPrepare(clDrive, stPose.stPoint);
            CFixTimer clFix;
            if (!rclPath.bFix(clDrive, clFix))
                ++lNotHanded;
            const auto clAfter = std::chrono::steady_clock::now();
            rclPath.vAfterFix();
            clAfterMicros.push_back(
                std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - clAfter).count());
            clDrive.vReportSprayStatus();
            clMicros.push_back(clFix.fWallMicros());
            clCpuMicros.push_back(clFix.fCpuMicros());
            lSpraying += clModel.bAnySectionSpraying() ? 1 : 0;

            // A and B of the line along the first pass (not timed: operator actions).
            const double u = stPlan.stToField(stPose.stPoint).x;
            if (stPose.iTag == 0 && !bMarked && !bMarking && u >= 0.0) {
                clModel.vStartAB();
                bMarking = true;
            } else if (stPose.iTag == 0 && bMarking && u >= D_LENGTH) {
                clModel.vFinishAB();
                bMarking = false;
                bMarked = true;
            }

            const long lDone = lFix + 1;
            if (std::find(clMarks.begin(), clMarks.end(), lDone) != clMarks.end()) {
                const long lFrom = lDone - std::min<long>(I_WINDOW, lDone);
                const std::vector<float> clWindow(clMicros.begin() + lFrom, clMicros.end());
                const std::vector<float> clCpuWindow(clCpuMicros.begin() + lFrom, clCpuMicros.end());
                const std::string strAt = strMark(lDone);
                dP99Last = dPercentile(clWindow, 0.99);
                if (lDone == 10000)
                    dP99At10k = dP99Last;
                state.counters["p50_us_" + strAt] = dPercentile(clWindow, 0.5);
                state.counters["p99_us_" + strAt] = dP99Last;
                state.counters["p99_cpu_us_" + strAt] = dPercentile(clCpuWindow, 0.99);
                state.counters["maxrss_MB_" + strAt] = dPeakRssMB();
                state.counters["rss_MB_" + strAt] = dResidentMB() - dStartMB;
            }
        }
    }
    const CRecordObjectSet* pclApplied = clModel.pclGetRecordObjectSet();
    const CRecordMesh* pclMesh = clModel.clGetGuidance().pclGetRecordMesh();
    state.counters["fixes"] = static_cast<double>(clMicros.size());
    if (lNotHanded != 0)
        state.SkipWithError((std::to_string(lNotHanded) + " fixes did not reach the model").c_str());
    state.counters["spray_share"] = clMicros.empty() ? 0.0 : static_cast<double>(lSpraying) / clMicros.size();
    state.counters["records"] =
        pclApplied == nullptr ? 0.0 : pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD);
    state.counters["applied_ha"] = clModel.dGetAreaCounter(0) / 10000.0;
    state.counters["mesh_m"] = pclMesh != nullptr ? pclMesh->dCellSize : 0.0;
    state.counters["p99_ratio"] = dP99At10k > 0.0 ? dP99Last / dP99At10k : 0.0;
    state.counters["p99_us_all"] = dPercentile(clMicros, 0.99);
    state.counters["after_p50_us"] = dPercentile(clAfterMicros, 0.5);
    state.counters["after_p99_us"] = dPercentile(clAfterMicros, 0.99);
    state.counters["max_us_all"] = clMicros.empty() ? 0.0 : *std::max_element(clMicros.begin(), clMicros.end());
}

void BM_ModelPerFix(benchmark::State& state)
{
    CDirectPath clPath;
    vDriveField(state, clPath);
}

// The same drive through the console's model object and the signaller; the
// difference to BM_ModelPerFix is what the Qt side adds per fix.
void vConsoleDrive(benchmark::State& state, bool bWithMap)
{
    static int s_iArgc = 1;
    static char s_acName[] = "bench";
    static char* s_apcArgv[] = {s_acName, nullptr};
    static QCoreApplication s_clApp(s_iArgc, s_apcArgv);
    // One board and its GPS driver for the process: the GPS notifier opens
    // the driver once.
    static CBoardRoot s_clRoot;
    static const bool s_bBinaryDir = ::setenv("ORVANE_BINARY_DIR", ORVANE_BENCH_BINARY_DIR, 0) == 0;
    static CBoardSim s_clSim;
    CConsolePath clPath(bWithMap);
    if (!s_bBinaryDir || !s_clSim.bReady() || !clPath.bReady()) {
        state.SkipWithError("boardsim does not serve the GPS driver");
        return;
    }
    vDriveField(state, clPath);
    state.counters["signals_per_fix"] =
        state.counters["fixes"] > 0.0 ? static_cast<double>(clPath.lSignals()) / state.counters["fixes"] : 0.0;
    state.counters["lost_gga"] = static_cast<double>(clPath.lLostGGA());
}

void BM_ConsoleModelPerFix(benchmark::State& state) { vConsoleDrive(state, false); }

// The same with the map driver bound: the fix cycle should not change.
void BM_ConsoleModelPerFixWithMap(benchmark::State& state) { vConsoleDrive(state, true); }

} // namespace

BENCHMARK(BM_ModelPerFix)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ConsoleModelPerFix)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ConsoleModelPerFixWithMap)->Iterations(1)->Unit(benchmark::kSecond);
