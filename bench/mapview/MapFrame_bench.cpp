// The console's map on the synthetic 500 ha job (bench/support/CoverageJob.h)
// with its field boundary and an A-B line along the middle pass, through the
// map driver on the signaller and a console model, as the console runs it.
//
// - BM_StartupRebuild: the job's coverage rebuilt from its applied records
//   (a point every 0.5 s at 10 Hz, one record per pass) when the job opens
//   without a coverage file, lightbar progress through boardsim included.
//   Runs first; the other benchmarks draw the coverage it built.
// - BM_Frame/<buffer>/<width>/<view>: one frame, render plus flush, of the
//   QImage buffer (0) or the pbuffer bridge (1) in an offscreen map widget:
//   the running view at zoom 0, 0.5 and 1 (views 0, 1, 2), the vehicle moving
//   0.33 m along a pass in the middle of the field at every frame, or the
//   field review of the whole field (view 3). Median and 99th percentile of
//   the frame (p50_ms, p99_ms) and the widget's paint of the finished frame
//   afterwards (paint_ms, not in the frame time).
// - BM_FixSlots: the driver's slots for one fix (Position, Velocity,
//   BoomSectionsMoved, PositionHandled; SectionStatusChanged once), emitted
//   by the signaller and the model: one more pass half a boom off the job's
//   passes, into the full coverage. Median and 99th percentile per fix
//   (p50_us, p99_us) and of this thread's CPU time (p99_cpu_us). The event
//   loop's turn after each fix, with the deferred coverage write (no buffer
//   is bound: no render), is timed apart (deferred_p50_us, deferred_p99_us).
//
// Every benchmark reports the 1-minute load average (load1): the machine is
// shared. Times are wall times; the CPU column is the process's CPU time
// (the GL rasteriser runs in threads of its own).
//
// CTest runs a short form: the job's first 100 m of passes, 320 x 240 only,
// 1000 fixes. ORVANE_BENCH_FULL=1 runs the whole job, 320 x 240, 640 x 480
// and 800 x 600 and a full pass of fixes. With ORVANE_BINARY_DIR set, the
// last frame of each run goes to pictures/MapFrame_bench/ there.
#include "mapview/MVBaseLayer.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVQuadTree.h"

#include "core/Position.h"
#include "devices/OrvaneLED.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/GuidanceDataSets.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include "BenchApp.h"
#include "BenchRun.h"
#include "BenchTimes.h"
#include "BoardRoot.h"
#include "CoverageJob.h"
#include "CoverageRecords.h"
#include "GuidanceDrive.h"
#include "MapWidget.h"
#include "StandIns.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
using namespace TestSupport;

constexpr double D_RATE_HZ = 10.0;
constexpr int I_SHORT_FIXES = 1000;

// Counts the guide polylines the driver hands out for a frame; draws nothing.
class CGuideCount : public CMVBaseLayer {
public:
    CGuideCount() : CMVBaseLayer("guide count", 0x40000000u) {}
    void Draw(const CMVBaseView*, IMVBaseRenderer*) override {}
    void Reset() override {}
    void OnGuideLinesCleared() override { m_iPolylines = 0; }
    void OnGuidePolyline(int, const std::vector<float>&) override { ++m_iPolylines; }
    int m_iPolylines = 0;
};

// The console's side of the map: a board root with boardsim for the
// lightbar, the console model holding the job (records, boundary, A-B line)
// and the driver on the signaller and that model. Made once.
class CMapRig {
public:
    CMapRig()
    {
        rclOffscreenApp();
        // The program-wide frame, zone 32 north; the field's south-west corner near it.
        CPosition::SLatLonPos stOrigin;
        stOrigin.dLatitude = 50.0;
        stOrigin.dLongitude = 8.5;
        const CPosition clOrigin(&stOrigin);
        m_dE0 = std::floor(clOrigin.dEasting);
        m_dN0 = std::floor(clOrigin.dNorthing);

        ::setenv("ORVANE_BINARY_DIR", ORVANE_BENCH_BINARY_DIR, 0);
        m_pclSim = std::make_unique<CBoardSim>();
        m_bLightbar = m_pclSim->bReady() && Orvane::LED::bOpen();
        Orvane::LED::vSetBrightness(70);

        // The A-B line along the middle pass, where the running view drives,
        // marked while driving north on it.
        vForEachJobPass([this](float x, bool, const std::vector<SJobFix>&) { m_afPassCentres.push_back(x); },
                        m_fJobWidth);
        m_clModel.vSetSwathWidth(F_BOOM); // the guide lines' spacing
        CModelDrive clDrive(m_clModel, D_RATE_HZ, 8 * 3600 * 1000);
        const double dLineX = m_dE0 + m_afPassCentres[m_afPassCentres.size() / 2];
        for (int i = 0; i < 10; ++i)
            clDrive.vFix(xy(dLineX, m_dN0 - 10.0 + i));
        m_clModel.vStartAB();
        for (int i = 0; i <= 200; ++i)
            clDrive.vFix(xy(dLineX, m_dN0 + i));
        m_clModel.vFinishAB();
        for (int i = 1; i <= 5; ++i) // the directions along the new line
            clDrive.vFix(xy(dLineX, m_dN0 + 200 + i));
        m_bGuideline = m_clModel.bHaveGuideline();

        vAddBoundary();
        vAddRecords();

        m_pclDriver = std::make_unique<CMVDriver>(&clSignaller(), &m_clModel, &m_clModel, SMVMapOptions{});
        m_pclGuides = new CGuideCount;
        m_pclDriver->AddLayer(m_pclGuides); // the scene owns it
        emit clSignaller().SwathWidth(F_BOOM);
        emit m_clModel.BoundaryDataSwitched();
        emit clSignaller().GuidelinePointsChanged(true, m_clModel.clStartOfLine(), true, m_clModel.clEndOfLine());
    }

    CMVDriver& rclDriver() { return *m_pclDriver; }
    COrvaneModel& rclModel() { return m_clModel; }
    const std::vector<float>& afPassCentres() const { return m_afPassCentres; }
    float fFieldX() const { return m_afPassCentres.back() + F_BOOM / 2; }
    bool bLightbar() const { return m_bLightbar; }
    bool bGuideline() const { return m_bGuideline; }
    int iGuidePolylines() const { return m_pclGuides->m_iPolylines; }
    long lRecordPoints() const { return m_lRecordPoints; }
    // A field point in UTM and in the scene.
    CPosition clUtm(float x, float y) const { return CPosition(m_dE0 + x, m_dN0 + y, -1, -1); }
    float fSceneX(float x) const { return static_cast<float>(m_dE0 + x - m_pclDriver->dGetOriginEasting()); }
    float fSceneY(float y) const { return static_cast<float>(m_dN0 + y - m_pclDriver->dGetOriginNorthing()); }

    // The job opens without a coverage file: the driver rebuilds it from the records.
    void vRebuild()
    {
        emit clSignaller().LoadAppliedQuadtree();
        m_bCovered = true;
    }
    void vEnsureCoverage()
    {
        if (!m_bCovered)
            vRebuild();
    }

private:
    void vAddBoundary()
    {
        auto* pclField = new CPolygonBoundary;
        pclField->iRingType = 1;
        const float fX = fFieldX();
        for (const auto& st : {std::make_pair(0.0f, 0.0f), std::make_pair(fX, 0.0f), std::make_pair(fX, F_FIELD_Y),
                               std::make_pair(0.0f, F_FIELD_Y)}) {
            CPosition cl = clUtm(st.first, st.second);
            pclField->vAddElement(&cl);
        }
        pclField->vClose();
        m_clModel.pclGetBoundarySet()->vAddElement(pclField);
    }

    void vAddRecords()
    {
        if (m_clSets.pclApplied == nullptr)
            m_clSets.pclApplied = new CRecordObjectSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
        m_lRecordPoints = lAddJobRecords(*m_clSets.pclApplied, xy(m_dE0, m_dN0), m_fJobWidth);
    }

    CBoardRoot m_clRoot;
    std::unique_ptr<CBoardSim> m_pclSim;
    bool m_bLightbar = false;
    const float m_fJobWidth = fJobFieldX(); // passes start left of it
    double m_dE0 = 0.0, m_dN0 = 0.0;
    std::vector<float> m_afPassCentres;
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel{m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                           m_clSets.pclBoundaries, false, false};
    std::unique_ptr<CMVDriver> m_pclDriver;
    CGuideCount* m_pclGuides = nullptr;
    bool m_bGuideline = false;
    bool m_bCovered = false;
    long m_lRecordPoints = 0;
};

CMapRig& rclRig()
{
    static CMapRig s_cl; // before the application goes, which it makes first
    return s_cl;
}

void BM_StartupRebuild(benchmark::State& state)
{
    CMapRig& rcl = rclRig();
    for (auto _ : state)
        rcl.vRebuild();
    CMVLayerApplied* pclApplied = rcl.rclDriver().pclGetAppliedLayer();
    state.counters["records"] = static_cast<double>(rcl.afPassCentres().size());
    state.counters["record_points"] = static_cast<double>(rcl.lRecordPoints());
    state.counters["nodes"] = static_cast<double>(CMVQuadNode::TotalNodeCount());
    state.counters["applied_w_m"] = pclApplied->GetAppliedWidth();
    state.counters["applied_h_m"] = pclApplied->GetAppliedHeight();
    state.counters["lightbar"] = rcl.bLightbar() ? 1.0 : 0.0;
    state.counters["ab_line"] = rcl.bGuideline() ? 1.0 : 0.0;
    state.counters["load1"] = dLoad1();
}

constexpr int AI_SIZES[][2] = {{320, 240}, {640, 480}, {800, 600}};
constexpr float AF_ZOOMS[] = {0.0f, 0.5f, 1.0f};
constexpr int I_REVIEW = 3;

void vSavePicture(const QImage& clImage, const std::string& strName)
{
    const char* pcDir = std::getenv("ORVANE_BINARY_DIR");
    if (pcDir == nullptr)
        return;
    const QString strFolder = QString::fromUtf8(pcDir) + "/pictures/MapFrame_bench";
    QDir().mkpath(strFolder);
    clImage.save(strFolder + "/" + QString::fromStdString(strName) + ".png");
}

void BM_Frame(benchmark::State& state)
{
    CMapRig& rcl = rclRig();
    rcl.vEnsureCoverage();
    CMVDriver& rclDriver = rcl.rclDriver();
    const bool bBridge = state.range(0) != 0;
    const int iWidth = static_cast<int>(state.range(1));
    const int iHeight = iWidth * 3 / 4;
    const int iView = static_cast<int>(state.range(2));

    CMapWidget clWidget;
    clWidget.resize(iWidth, iHeight);
    std::unique_ptr<IMVBaseBuffer> pclBuffer;
    if (bBridge)
        pclBuffer = std::make_unique<CMVBufferQGLBridge>(&clWidget, false);
    else
        pclBuffer = std::make_unique<CMVBufferQImage>(&clWidget);
    std::unique_ptr<CMVControlRTP> pclRunning;
    std::unique_ptr<CMVControlFRP> pclReview;
    CMVBaseControl* pclControl = nullptr;
    if (iView == I_REVIEW) {
        pclReview = std::make_unique<CMVControlFRP>(&rclDriver, pclBuffer.get(), bBridge);
        pclControl = pclReview.get();
    } else {
        pclRunning = std::make_unique<CMVControlRTP>(&rclDriver, pclBuffer.get(), bBridge);
        pclControl = pclRunning.get();
    }
    clWidget.m_pclControl = pclControl;
    pclControl->vSetDelayInRenderLoop(-1); // render and flush in one go
    clWidget.show();
    QCoreApplication::processEvents();

    // The vehicle on the middle pass, half-way up the field, driving north.
    const std::vector<float>& afCentres = rcl.afPassCentres();
    const float fX = rcl.fSceneX(afCentres[afCentres.size() / 2]);
    float fY = rcl.fSceneY(F_FIELD_Y / 2);
    rclDriver.SetVelocity(3.3f, static_cast<float>(D_PI / 2));
    rclDriver.SetPosition(fX, fY);
    pclControl->vActivate();
    if (pclReview)
        pclReview->bZoomExtents();
    else
        pclRunning->bSetZoomLevel(AF_ZOOMS[iView]);
    QCoreApplication::processEvents();

    std::vector<double> adFrame, adPaint;
    for (auto _ : state) {
        if (pclReview)
            rclDriver.SetDirty(true);
        else
            rclDriver.SetPosition(fX, fY += F_FIX_STEP);
        const auto t0 = std::chrono::steady_clock::now();
        rclDriver.vRequestRender();
        const auto t1 = std::chrono::steady_clock::now();
        QCoreApplication::processEvents(); // the widget shows the frame
        const auto t2 = std::chrono::steady_clock::now();
        adFrame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        adPaint.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    vSavePicture(clWidget.grab().toImage(), std::string(bBridge ? "bridge" : "qimage") + "-" +
                                                std::to_string(iWidth) + "x" + std::to_string(iHeight) + "-" +
                                                (iView == I_REVIEW ? std::string("review")
                                                                   : "zoom" + std::to_string(iView * 5)));
    pclControl->vDeactivate();
    clWidget.m_pclControl = nullptr;
    state.counters["p50_ms"] = dPercentile(adFrame, 0.5);
    state.counters["p99_ms"] = dPercentile(adFrame, 0.99);
    state.counters["paint_ms"] = dPercentile(adPaint, 0.5);
    state.counters["guide_polylines"] = rcl.iGuidePolylines();
    state.counters["load1"] = dLoad1();
}

void BM_FixSlots(benchmark::State& state)
{
    CMapRig& rcl = rclRig();
    rcl.vEnsureCoverage();
    COrvaneModel& rclModel = rcl.rclModel();
    OrvaneSignaller::CSignaller& rclSignaller = clSignaller();
    if (!rclModel.bHaveAcceptableGps() || !rclModel.bHaveVehiclePosition()) {
        state.SkipWithError("the model holds no acceptable fix");
        return;
    }
    const std::vector<SJobFix> astPass = astPassBetweenMiddlePasses(rcl.afPassCentres());
    const size_t uiFixes = bFull() ? astPass.size() - 1 : static_cast<size_t>(I_SHORT_FIXES);
    const float fSection = F_BOOM / I_SECTIONS;
    std::vector<double> adWall, adCpu, adDeferred;
    adWall.reserve(uiFixes);
    adCpu.reserve(uiFixes);
    adDeferred.reserve(uiFixes);
    size_t i = 0;
    for (auto _ : state) {
        if (i >= uiFixes)
            break;
        const SJobFix& st = astPass[++i];
        const CPosition clFix = rcl.clUtm(st.x, st.y);
        std::vector<line> aclSections;
        aclSections.reserve(I_SECTIONS);
        const double dLeft = clFix.dEasting - F_BOOM / 2, dBoomY = clFix.dNorthing;
        for (int k = 0; k < I_SECTIONS; ++k)
            aclSections.push_back(line(dLeft + k * fSection, dBoomY, dLeft + (k + 1) * fSection, dBoomY));

        const double dCpu0 = dThreadCpuMicros();
        const auto t0 = std::chrono::steady_clock::now();
        emit rclSignaller.Position(clFix);
        emit rclSignaller.Velocity(3.3, D_PI / 2);
        emit rclSignaller.BoomSectionsMoved(rclModel, aclSections, 0xFF, 0xFF, 0xFF);
        if (i == 1)
            emit rclSignaller.SectionStatusChanged(0xFF);
        emit rclModel.PositionHandled();
        const auto t1 = std::chrono::steady_clock::now();
        const double dCpu1 = dThreadCpuMicros();
        QCoreApplication::processEvents(); // the deferred step, as the console's loop runs it
        const auto t2 = std::chrono::steady_clock::now();
        adWall.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        adCpu.push_back(dCpu1 - dCpu0);
        adDeferred.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["fixes"] = static_cast<double>(adWall.size());
    state.counters["p50_us"] = dPercentile(adWall, 0.5);
    state.counters["p99_us"] = dPercentile(adWall, 0.99);
    state.counters["p99_cpu_us"] = dPercentile(adCpu, 0.99);
    state.counters["deferred_p50_us"] = dPercentile(adDeferred, 0.5);
    state.counters["deferred_p99_us"] = dPercentile(adDeferred, 0.99);
    state.counters["max_us"] = adWall.empty() ? 0.0 : *std::max_element(adWall.begin(), adWall.end());
    state.counters["load1"] = dLoad1();
}

// Registered at start-up: the sizes and fixes depend on ORVANE_BENCH_FULL.
const bool g_bRegistered = [] {
    benchmark::RegisterBenchmark("BM_StartupRebuild", BM_StartupRebuild)
        ->Iterations(1)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kSecond);
    auto* pclFrame = benchmark::RegisterBenchmark("BM_Frame", BM_Frame);
    pclFrame->ArgNames({"bridge", "width", "view"})->UseManualTime()->MeasureProcessCPUTime()->Unit(
        benchmark::kMillisecond);
    if (!bFull())
        pclFrame->Iterations(10);
    for (int iBuffer = 0; iBuffer < 2; ++iBuffer)
        for (const auto& ai : AI_SIZES) {
            if (!bFull() && ai[0] != 320)
                continue;
            for (int iView = 0; iView <= I_REVIEW; ++iView)
                pclFrame->Args({iBuffer, ai[0], iView});
        }
    benchmark::RegisterBenchmark("BM_FixSlots", BM_FixSlots)
        ->Iterations(bFull() ? 7575 : I_SHORT_FIXES)
        ->UseManualTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
