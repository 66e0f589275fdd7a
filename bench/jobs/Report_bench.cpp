// The PDF report and the reports page's save-all on the synthetic 500 ha job
// (bench/support/CoverageJob.h): its records in the console model, current
// in the signaller, and its coverage rebuilt from them in the map driver's
// scene, as the console has it when the job opens without a coverage file.
// The stick is a folder under a temporary board root.
//
// - BM_Pdf/<paper>: CPDFReport::bGenerate of both pages on A4 (0) or US
//   Letter (1), the reports page drawing page 2. Counters: p50_ms and
//   cpu_ms (this thread's CPU time, the median run), pdf_kb.
// - BM_PaintCoverage: page 2's drawing alone on a high-resolution PDF page
//   (the fit, the 1200 px picture of the coverage, the tiles): p50_ms; the
//   PDF's end after it (its streams written) in finish_ms.
// - BM_SaveAll: Yes to "Save all data to thumb drive?": a new date folder,
//   the PDF, the KML file and the region shapefiles, each flushed to the
//   stick, each with its wait message and popup. Counters: p50_ms, the
//   files' sizes (pdf_kb, kml_mb, shp_mb, dbf_kb).
//
// Every benchmark reports the 1-minute load average (load1): the machine is
// shared. CTest runs the job's first 100 m of passes; ORVANE_BENCH_FULL=1
// runs all 500 ha.
#include "jobs/JobReportsGui.h"
#include "jobs/PDFReport.h"

#include "fielddata/RecordObjectSet.h"
#include "guidance/GuidanceDataSets.h"
#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/IdPushButton.h"
#include "guikit/ImageCache.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupQuery.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include "BenchApp.h"
#include "BenchRun.h"
#include "BenchTimes.h"
#include "BoardRoot.h"
#include "CoverageJob.h"
#include "CoverageRecords.h"
#include "OverlayQueue.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Q_INIT_RESOURCE declares its function in the enclosing namespace: global here.
static void vInitConsoleResources()
{
    Q_INIT_RESOURCE(orvane);
}

namespace {

using namespace BenchSupport;
namespace fs = std::filesystem;
using JobReportsGui::CJobReportsGui;

double dMillisSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The board root with its stick, the model holding the job, the map
// driver with its coverage, and the reports page in a shown window with
// the overlay manager on it. Made once.
class CReportRig {
public:
    CReportRig()
    {
        vInitConsoleResources();
        fs::create_directories(m_clRoot.strPath("/media/sda1"));
        const xy stCorner = stJobCorner(); // sets the program's frame
        if (m_clSets.pclApplied == nullptr)
            m_clSets.pclApplied = new CRecordObjectSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
        m_lRecordPoints = lAddJobRecords(*m_clSets.pclApplied, stCorner, fJobFieldX());
        clSignaller().vSetCurrentModel(&m_clModel);
        CMVDriver::pclGetInstance(); // on the model made current
        emit clSignaller().LoadAppliedQuadtree();

        GuiHelpers::vSetScreenType(GuiHelpers::Vga);
        ImageCache::bInitCacheDirectory();
        m_clWindow.resize(GuiHelpers::clGetScaledSize(2));
        m_clWindow.show();
        COverlayManager::vInitialize(&m_clWindow);
        const QSize clFull = GuiHelpers::clGetScaledSize(2);
        COverlayManager::pclGetInstance()->vSetScreenSize(clFull.width(), clFull.height());
        m_pclPage = new CJobReportsGui(&m_clWindow);
        m_pclPage->show();
        QCoreApplication::processEvents();
    }

    CJobReportsGui& rclPage() { return *m_pclPage; }
    long lRecordPoints() const { return m_lRecordPoints; }
    double dAppliedSide() const
    {
        const CMVLayerApplied* pcl = CMVDriver::pclGetInstance()->pclGetAppliedLayer();
        return pcl != nullptr ? std::max(pcl->GetAppliedWidth(), pcl->GetAppliedHeight()) : 0.0;
    }
    std::string strStickFile(const std::string& strName) const
    {
        return m_clRoot.strPath("/media/sda1/bench-" + strName);
    }
    // The folder the last save made: the newest below Reports.
    fs::path clLastFolder() const
    {
        fs::path clLast;
        fs::file_time_type clNewest;
        std::error_code ec;
        for (const fs::directory_entry& cl : fs::directory_iterator(m_clRoot.strPath("/media/sda1/Reports"), ec))
            if (clLast.empty() || cl.last_write_time() > clNewest)
                clLast = cl.path(), clNewest = cl.last_write_time();
        return clLast;
    }

private:
    TestSupport::CBoardRoot m_clRoot; // first: everything below writes under it
    QApplication& m_rclApp = rclOffscreenApp(); // before every object of Qt's
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel{m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                           m_clSets.pclBoundaries, false, false};
    long m_lRecordPoints = 0;
    QWidget m_clWindow;
    CJobReportsGui* m_pclPage = nullptr; // child of the window
};

CReportRig& rclRig()
{
    static CReportRig s_cl; // before the application goes, which it makes first
    return s_cl;
}

double dKilobytes(const fs::path& cl)
{
    std::error_code ec;
    const auto ui = fs::file_size(cl, ec);
    return ec ? -1.0 : static_cast<double>(ui) / 1e3;
}

void vCommonCounters(benchmark::State& state, const std::vector<double>& adMs)
{
    CReportRig& rcl = rclRig();
    state.counters["p50_ms"] = dPercentile(adMs, 0.5);
    state.counters["record_points"] = static_cast<double>(rcl.lRecordPoints());
    state.counters["applied_side_m"] = rcl.dAppliedSide();
    state.counters["load1"] = dLoad1();
}

void BM_Pdf(benchmark::State& state)
{
    CReportRig& rcl = rclRig();
    const bool bLetter = state.range(0) != 0;
    const std::string strFile = rcl.strStickFile(bLetter ? "letter.pdf" : "a4.pdf");
    std::vector<double> adMs, adCpuMs;
    for (auto _ : state) {
        fs::remove(strFile);
        OrvaneReports::CPDFReport clReport(false);
        clReport.vSetMakerInfo(QLatin1String(CJobReportsGui::PC_COMPANY),
                               QLatin1String(CJobReportsGui::PC_WEB_ADDRESS), QLatin1String(CJobReportsGui::PC_LOGO));
        clReport.vSetAppliedPainter(&rcl.rclPage());
        const double dCpu0 = dThreadCpuMicros();
        const auto t0 = std::chrono::steady_clock::now();
        if (!clReport.bGenerate(QString::fromStdString(strFile), bLetter))
            state.SkipWithError("report not written");
        adMs.push_back(dMillisSince(t0));
        adCpuMs.push_back((dThreadCpuMicros() - dCpu0) / 1e3);
    }
    vCommonCounters(state, adMs);
    state.counters["cpu_ms"] = dPercentile(adCpuMs, 0.5);
    state.counters["pdf_kb"] = dKilobytes(strFile);
}
BENCHMARK(BM_Pdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bFull() ? 3 : 2);

void BM_PaintCoverage(benchmark::State& state)
{
    CReportRig& rcl = rclRig();
    const std::string strFile = rcl.strStickFile("page2.pdf");
    std::vector<double> adMs, adFinishMs;
    for (auto _ : state) {
        QPrinter clPrinter(QPrinter::HighResolution);
        clPrinter.setOutputFormat(QPrinter::PdfFormat);
        clPrinter.setOutputFileName(QString::fromStdString(strFile));
        clPrinter.setPageSize(QPageSize(QPageSize::A4));
        QPainter clPainter;
        if (!clPainter.begin(&clPrinter)) {
            state.SkipWithError("no PDF page");
            break;
        }
        const QRectF clPage = clPrinter.pageRect(QPrinter::DevicePixel);
        const double dMm = clPrinter.resolution() / 25.4;
        const auto t0 = std::chrono::steady_clock::now();
        rcl.rclPage().vPaint(&clPainter, clPage.adjusted(dMm, dMm, -dMm, -dMm), dMm);
        adMs.push_back(dMillisSince(t0));
        const auto t1 = std::chrono::steady_clock::now();
        clPainter.end();
        adFinishMs.push_back(dMillisSince(t1));
    }
    vCommonCounters(state, adMs);
    state.counters["finish_ms"] = dPercentile(adFinishMs, 0.5);
}
BENCHMARK(BM_PaintCoverage)->Unit(benchmark::kMillisecond)->Iterations(bFull() ? 3 : 2);

void BM_SaveAll(benchmark::State& state)
{
    CReportRig& rcl = rclRig();
    std::vector<double> adMs;
    for (auto _ : state) {
        rcl.rclPage().vStartSaveAll();
        auto* pclQuery = qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
        if (pclQuery == nullptr) {
            state.SkipWithError("no question");
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        pclQuery->pclGetFormWidget()->pclGetButton(CJobReportsGui::I_YES)->click();
        adMs.push_back(dMillisSince(t0));
        state.PauseTiming();
        TestSupport::vCloseOverlays();
        state.ResumeTiming();
    }
    vCommonCounters(state, adMs);
    const fs::path clFolder = rcl.clLastFolder();
    state.counters["pdf_kb"] = dKilobytes(clFolder / "report.pdf");
    state.counters["kml_mb"] = dKilobytes(clFolder / "report.kml") / 1e3;
    state.counters["shp_mb"] = dKilobytes(clFolder / "report_region.shp") / 1e3;
    state.counters["dbf_kb"] = dKilobytes(clFolder / "report_region.dbf");
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond)->Iterations(bFull() ? 3 : 2);

} // namespace
