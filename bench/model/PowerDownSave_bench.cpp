// What the console does while its power fails, and what it reads back at the
// next start, over a 500 ha job: the model benchmark's drive (a 36 m boom of
// 15 sections in 62 passes of 2240 m at 3 m/s and 10 Hz under automatic
// section control, once over the field; 6 passes, 54 ha, in the short form)
// through the console's model, with the applied records written live into
// "applied.rcd" as the engine makes them.
//
// BM_Stage5Save: the power notifier's stages 10 .. 0, of which stage 5 does
// the work: the settings object writes its 140 files, the job data
// controller saves the boundaries, emits the quad-tree save (no map view is
// connected here) and sets the times of "quadtree.dat" and "applied.rcd".
// BM_Stage5SettingsOnly and BM_Stage5JobDataOnly: its two halves alone.
// BM_LoadApplied: the start-up load of "applied.rcd" with every record of
// the drive. The board root is a fresh temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/FileStuff.h"
#include "core/Keyword.h"
#include "core/Position.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoData.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/RecordObjectSet.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "notifiers/PowerNotifier.h"

#include "../../tests/support/BoardRoot.h"
#include "../../tests/support/GuidanceDrive.h"
#include "../../tests/support/ConsoleModelRig.h"
#include "BenchRun.h"

namespace {

using namespace TestSupport;

constexpr int I_SECTIONS = 15;
constexpr double D_BOOM = 36.0;     // m
constexpr double D_SPEED = 3.0;     // m/s
constexpr double D_RATE = 10.0;     // Hz
constexpr int I_PASSES = 62;        // 62 x 36 m ...
constexpr double D_LENGTH = 2240.0; // ... x 2240 m = 500 ha
constexpr double D_RUN_OUT = 10.0;  // m
constexpr double D_BEARING = 0.35;  // rad from north

int iPasses() { return BenchSupport::tForm(I_PASSES, 6); }

// The job, driven once for both benchmarks.
class CJob {
public:
    CJob()
    {
        std::filesystem::create_directories(m_clRoot.strPath("/dev"));
        CPosition::SLatLonPos stOrigin;
        stOrigin.dLatitude = 50.0;
        stOrigin.dLongitude = 8.5;
        const CPosition clOrigin(&stOrigin);
        m_pclRig = std::make_unique<CConsoleModelRig>();
        m_pclController = std::make_unique<OrvaneDataController::COrvaneDataController>();
        OrvaneConfigData::clCfg().vSetDefaults();
        (void)FileStuff::bMakeDirectories(CDataController::clGetDataDirectory());

        SPassPlan stPlan;
        stPlan.stOrigin = xy(clOrigin.dEasting, clOrigin.dNorthing);
        stPlan.dBearing = D_BEARING;
        stPlan.dLength = D_LENGTH;
        stPlan.dRunOut = D_RUN_OUT;
        for (int k = 0; k < iPasses(); ++k)
            stPlan.clV.push_back((k + 0.5) * D_BOOM);
        COrvaneModel& rcl = m_pclRig->rclModel();
        vAddField(stPlan);
        {
            CModel::CDeferUpdate clDefer(&rcl, CModel::I_NOTIFY_APPLICATION);
            rcl.vSetHaveBoomControl(true);
            for (int i = 0; i < I_SECTIONS; ++i)
                rcl.vSetSectionWidth(i, D_BOOM / I_SECTIONS);
            rcl.vSetNumSections(I_SECTIONS);
            rcl.vSetDelayOnTime(1.0);
            rcl.vSetDelayOffTime(0.5);
            rcl.vSetBoomBackset(2.0);
            rcl.vSetOverlapMode(CSwathManager::I_OVERLAP_0);
            rcl.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        }
        // The console's start: the applied file is made and kept open, so
        // the engine appends every record to it.
        m_bReady = m_pclController->bLoadAppliedData();
        CModelDrive clDrive(rcl, D_RATE, 6 * 3600 * 1000);
        const CDrivePath clPath = stPlan.clPath();
        for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();)
            clDrive.vFix(clWalk.stNext().stPoint);
        const CRecordObjectSet* pclApplied = rcl.pclGetRecordObjectSet();
        m_dRecords = pclApplied == nullptr ? 0.0 : pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD);
        m_dAppliedHa = rcl.dGetAreaCounter(0) / 10000.0;
        m_bReady = m_bReady && m_dRecords > 0.0;
    }

    bool bReady() const { return m_bReady; }
    OrvaneDataController::COrvaneDataController& rclController() { return *m_pclController; }
    double dRecords() const { return m_dRecords; }
    double dAppliedHa() const { return m_dAppliedHa; }
    double dAppliedFileMB() const
    {
        std::error_code ec;
        const auto ui = std::filesystem::file_size(CDataController::clGetAppliedFileName(), ec);
        return ec ? 0.0 : static_cast<double>(ui) / 1048576.0;
    }

private:
    void vAddField(const SPassPlan& stPlan)
    {
        auto* pclSet = new CBoundaryObjectSet(0, 0);
        pclSet->vSetFileType(CKeyword::I_FT_BND);
        auto* pclField = new CPolygonBoundary;
        pclField->iRingType = 1;
        pclField->vSetID(1);
        const double dV0 = -D_BOOM / 2.0, dV1 = (iPasses() - 0.5) * D_BOOM;
        for (const xy& st : {stPlan.stToUtm(0.0, dV0), stPlan.stToUtm(D_LENGTH, dV0),
                             stPlan.stToUtm(D_LENGTH, dV1), stPlan.stToUtm(0.0, dV1)}) {
            CPosition cl(st.x, st.y, -1, -1);
            pclField->vAddElement(&cl);
        }
        pclField->vClose();
        pclSet->vAddElement(pclField);
        m_pclController->vSwitchBoundaryData(pclSet, false);
    }

    CBoardRoot m_clRoot; // first: the console stream opens under it
    std::unique_ptr<CConsoleModelRig> m_pclRig;
    std::unique_ptr<OrvaneDataController::COrvaneDataController> m_pclController;
    bool m_bReady = false;
    double m_dRecords = 0.0;
    double m_dAppliedHa = 0.0;
};

CJob& rclJob()
{
    static CJob s_clJob;
    return s_clJob;
}

void BM_Stage5Save(benchmark::State& state)
{
    CJob& rcl = rclJob();
    if (!rcl.bReady()) {
        state.SkipWithError("the job could not be driven");
        return;
    }
    OrvaneConfigData::clCfg(); // follows the power notifier from here on
    for (auto _ : state)
        PowerNotifier::clPowerNotifier().vPowerDown();
    state.counters["records"] = rcl.dRecords();
    state.counters["applied_ha"] = rcl.dAppliedHa();
}

// The two halves of stage 5 on their own.
void BM_Stage5SettingsOnly(benchmark::State& state)
{
    if (!rclJob().bReady()) {
        state.SkipWithError("the job could not be driven");
        return;
    }
    for (auto _ : state)
        OrvaneConfigData::clCfg().vHandlePowerDown(5);
}

void BM_Stage5JobDataOnly(benchmark::State& state)
{
    CJob& rcl = rclJob();
    if (!rcl.bReady()) {
        state.SkipWithError("the job could not be driven");
        return;
    }
    for (auto _ : state)
        rcl.rclController().vHandlePowerDown(5);
}

void BM_LoadApplied(benchmark::State& state)
{
    CJob& rcl = rclJob();
    if (!rcl.bReady()) {
        state.SkipWithError("the job could not be driven");
        return;
    }
    bool bLoaded = true;
    for (auto _ : state)
        bLoaded = rcl.rclController().bLoadAppliedData() && bLoaded;
    if (!bLoaded)
        state.SkipWithError("applied.rcd did not load");
    state.counters["records"] = rcl.dRecords();
    state.counters["file_MB"] = rcl.dAppliedFileMB();
}

} // namespace

BENCHMARK(BM_Stage5Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage5SettingsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage5JobDataOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadApplied)->Unit(benchmark::kMillisecond);
