// The export of the synthetic 500 ha job (bench/support/CoverageJob.h): one
// record per pass of the 18.288 m boom, a point every 5 fixes (1.65 m) and
// at the pass's end, onto a stick folder under a temporary board root.
//
// - BM_Kml: the KML document built (job summary, the "Applied" folder with
//   one placemark per record) and written to report.kml through the
//   export's own writer. Counters: build_ms and write_ms of the last run,
//   kml_mb (file size) and tree_mb (heap the finished tree holds: its peak,
//   as the writer streams the file without a copy of the text).
// - BM_Shapefile: the region layer of the whole job (report_region.shp,
//   .shx, .dbf, .prj), finished. Counters: shp_mb, dbf_kb.
//
// Both report the 1-minute load average (load1): the machine is shared.
// CTest runs the job's first 100 m of passes; ORVANE_BENCH_FULL=1 runs all
// 500 ha.
#include "jobs/KMLMaker.h"
#include "jobs/ShapeExporter.h"
#include "jobs/StickFolder.h"

#include "core/Position.h"
#include "fielddata/RecordObjectSet.h"

#include "BenchRun.h"
#include "BoardRoot.h"
#include "CoverageJob.h"
#include "CoverageRecords.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace BenchSupport;

double dSeconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

size_t uiHeapInUse() { return mallinfo2().uordblks; }

// The job's records in the program-wide frame (zone 32 north), and the stick.
class CJob {
public:
    CJob()
    {
        const xy stCorner = stJobCorner();
        m_pclRecords = std::make_unique<CRecordObjectSet>(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
        lAddJobRecords(*m_pclRecords, stCorner, fJobFieldX());
        m_iRecords = static_cast<int>(m_pclRecords->uiGetObjCount());
        std::filesystem::create_directories(m_clRoot.strPath("/media/sda1"));
    }

    CGeoObjectSet& rclRecords() { return *m_pclRecords; }
    int iRecords() const { return m_iRecords; }
    // A new, empty folder for one run.
    StickFolder::CStickFolder clFolder()
    {
        return StickFolder::CStickFolder(StickFolder::CStickFolder::strMountFolder(),
                                         {"Reports", "run" + std::to_string(m_iRun++)});
    }
    static double dMegabytes(const StickFolder::CStickFolder& rclFolder, const char* pcName)
    {
        return static_cast<double>(std::filesystem::file_size(rclFolder.strPath() + "/" + pcName)) / 1e6;
    }

private:
    TestSupport::CBoardRoot m_clRoot;
    std::unique_ptr<CRecordObjectSet> m_pclRecords;
    int m_iRecords = 0;
    int m_iRun = 0;
};

CJob& rclJob()
{
    static CJob s_clJob;
    return s_clJob;
}

void BM_Kml(benchmark::State& state)
{
    CJob& rcl = rclJob();
    double dBuild = 0.0, dWrite = 0.0, dTree = 0.0, dFile = 0.0;
    for (auto _ : state) {
        StickFolder::CStickFolder clFolder = rcl.clFolder();
        const size_t uiHeap = uiHeapInUse();
        const auto t0 = std::chrono::steady_clock::now();
        auto pclMaker = std::make_unique<SowvanKML::KMLMaker>();
        pclMaker->vAddJobSummary(&rcl.rclRecords(), "Job Summary", "<b>Job Summary</b>");
        pclMaker->vOpenFolder("Applied");
        for (auto it = rcl.rclRecords().begin(0); it != rcl.rclRecords().end(); ++it)
            pclMaker->vAddGeoData(*it, nullptr, nullptr, nullptr);
        pclMaker->vCloseFolder();
        dBuild = dSeconds(t0);
        dTree = static_cast<double>(uiHeapInUse() - uiHeap) / 1e6;
        const auto t1 = std::chrono::steady_clock::now();
        StickFolder::COutFile clOut(clFolder.iCreateFile("report.kml"));
        const bool bWritten = pclMaker->bWriteKML(clOut) && clOut.bClose();
        dWrite = dSeconds(t1);
        if (!bWritten)
            state.SkipWithError("report.kml not written");
        pclMaker.reset();
        dFile = CJob::dMegabytes(clFolder, "report.kml");
    }
    state.counters["records"] = rcl.iRecords();
    state.counters["build_ms"] = dBuild * 1e3;
    state.counters["write_ms"] = dWrite * 1e3;
    state.counters["tree_mb"] = dTree;
    state.counters["kml_mb"] = dFile;
    state.counters["load1"] = dLoad1();
}
BENCHMARK(BM_Kml)->Unit(benchmark::kMillisecond)->Iterations(bFull() ? 3 : 5);

void BM_Shapefile(benchmark::State& state)
{
    CJob& rcl = rclJob();
    double dShp = 0.0, dDbf = 0.0;
    for (auto _ : state) {
        StickFolder::CStickFolder clFolder = rcl.clFolder();
        {
            SowvanShape::GeoData::CShapeExporter clExporter(clFolder, "report");
            for (auto it = rcl.rclRecords().begin(0); it != rcl.rclRecords().end(); ++it)
                clExporter.vAddGeoData(*it);
            try {
                clExporter.vFinish();
            } catch (const SowvanShape::CShapeException&) {
                state.SkipWithError("report_region not written");
            }
        }
        dShp = CJob::dMegabytes(clFolder, "report_region.shp");
        dDbf = CJob::dMegabytes(clFolder, "report_region.dbf") * 1e3;
    }
    state.counters["records"] = rcl.iRecords();
    state.counters["shp_mb"] = dShp;
    state.counters["dbf_kb"] = dDbf;
    state.counters["load1"] = dLoad1();
}
BENCHMARK(BM_Shapefile)->Unit(benchmark::kMillisecond)->Iterations(bFull() ? 3 : 5);

} // namespace
