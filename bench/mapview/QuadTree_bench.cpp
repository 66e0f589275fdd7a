// The coverage trees on the synthetic 500 ha job (bench/support/CoverageJob.h:
// 2 km x 2.5 km in 2.5 km passes, an 18.288 m boom of 8 sections, all on:
// one strip per fix; its first 100 m in the short form); overlap recording on.
//
// - BM_RebuildJob: rasterising the whole job from scratch, as a rebuild does
//   (seconds), with the median and 99th percentile of one fix's write.
// - BM_FixWriteIntoFullJob: one more pass, half a boom off the job's passes,
//   written fix by fix into the full job's trees (median and p99).
// - BM_Recall*: one screen's worth through a renderer that only counts: the
//   running view at zoom 0 and 1 and the field review of the whole job.
// - BM_Memory: live nodes, bytes per node with the allocator's overhead,
//   MB per 100 ha for each tree, and the coverage file's size.
#include "mapview/MVBaseRenderer.h"
#include "mapview/MVQuadRecall.h"
#include "mapview/MVQuadSave.h"
#include "mapview/MVQuadWrite.h"
#include "mapview/MVScene.h"
#include "mapview/MVViewFRP.h"
#include "mapview/MVViewRTP.h"

#include "CoverageJob.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

constexpr int I_WIDTH = 640, I_HEIGHT = 480;

using Quad = std::array<float, 8>;

// The strip each fix sprays: previous ends V0 (left) and V3 (right), current ends V1 and V2.
std::vector<Quad> aPassQuads(const std::vector<SJobFix>& astFixes, bool bNorth)
{
    std::vector<Quad> a;
    for (size_t i = 1; i < astFixes.size(); ++i) {
        const SJobFix &p = astFixes[i - 1], &c = astFixes[i];
        a.push_back({fBoomLeft(p, bNorth), p.y, fBoomLeft(c, bNorth), c.y, fBoomRight(c, bNorth), c.y,
                     fBoomRight(p, bNorth), p.y});
    }
    return a;
}

struct SJob {
    std::vector<Quad> aFixes;
    std::vector<float> afPassCentres;
};

const SJob& stJob()
{
    static const SJob* s_pst = [] {
        SJob* pst = new SJob;
        vForEachJobPass(
            [pst](float x, bool bNorth, const std::vector<SJobFix>& astFixes) {
                const std::vector<Quad> a = aPassQuads(astFixes, bNorth);
                pst->aFixes.insert(pst->aFixes.end(), a.begin(), a.end());
                pst->afPassCentres.push_back(x);
            },
            fJobFieldX());
        return pst;
    }();
    return *s_pst;
}

struct STrees {
    CMVQuadTree clPrimary, clSecondary;
    CMVQuadWrite clWrite{&clPrimary, &clSecondary};
};

double dMicros(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Median and 99th percentile of the durations, microseconds.
std::pair<double, double> stPercentiles(std::vector<double> ad)
{
    std::sort(ad.begin(), ad.end());
    return {ad[ad.size() / 2], ad[static_cast<size_t>(static_cast<double>(ad.size()) * 0.99)]};
}

void vWrite(CMVQuadWrite& clWrite, const Quad& q)
{
    clWrite.SetQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
}

// Writes the whole job; per-fix durations into pad when given.
void vWriteJob(STrees& st, std::vector<double>* pad)
{
    for (const Quad& q : stJob().aFixes) {
        const auto t0 = std::chrono::steady_clock::now();
        vWrite(st.clWrite, q);
        if (pad != nullptr)
            pad->push_back(dMicros(std::chrono::steady_clock::now() - t0));
    }
}

// The full job's trees, built once.
STrees& stFull()
{
    static STrees* s_pst = [] {
        STrees* pst = new STrees;
        vWriteJob(*pst, nullptr);
        return pst;
    }();
    return *s_pst;
}

long lNodes(const CMVQuadNode* pcl)
{
    if (pcl == nullptr)
        return 0;
    return 1 + lNodes(pcl->pclChild00()) + lNodes(pcl->pclChild01()) + lNodes(pcl->pclChild10()) +
           lNodes(pcl->pclChild11());
}

void BM_Memory(benchmark::State& state)
{
    // Runs first, so the full job's trees are built here, and no freed node is waiting for reuse.
    stJob();
    const size_t uiBefore = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
    STrees& st = stFull();
    const size_t uiAfter = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
    const double dNodes = static_cast<double>(CMVQuadNode::TotalNodeCount());
    const double dBytesPerNode = static_cast<double>(uiAfter - uiBefore) / dNodes;
    const double dPrimary = static_cast<double>(lNodes(st.clPrimary.GetRoot()));
    const double dSecondary = static_cast<double>(lNodes(st.clSecondary.GetRoot()));
    std::string strFile = "/tmp/quadbench-XXXXXX";
    const int iFd = ::mkstemp(&strFile[0]);
    if (iFd >= 0)
        ::close(iFd);
    double dFileBytes = 0;
    for (auto _ : state) {
        if (CMVQuadSave().Save(strFile.c_str(), 500000.0, 6000000.0, &st.clPrimary, &st.clSecondary) == 0) {
            struct stat stInfo;
            if (::stat(strFile.c_str(), &stInfo) == 0)
                dFileBytes = static_cast<double>(stInfo.st_size);
        }
    }
    ::unlink(strFile.c_str());
    state.counters["nodes"] = dNodes;
    state.counters["primary_nodes"] = dPrimary;
    state.counters["secondary_nodes"] = dSecondary;
    state.counters["bytes_per_node"] = dBytesPerNode;
    state.counters["primary_MB_per_100ha"] = dPrimary * dBytesPerNode / 1e6 / (dJobHectares() / 100);
    state.counters["secondary_MB_per_100ha"] = dSecondary * dBytesPerNode / 1e6 / (dJobHectares() / 100);
    state.counters["file_MB"] = dFileBytes / 1e6;
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RebuildJob(benchmark::State& state)
{
    const SJob& stJ = stJob();
    std::vector<double> ad;
    ad.reserve(stJ.aFixes.size());
    for (auto _ : state) {
        ad.clear();
        auto pst = std::make_unique<STrees>();
        vWriteJob(*pst, &ad);
        state.PauseTiming();
        pst.reset();
        state.ResumeTiming();
    }
    const auto st = stPercentiles(ad);
    state.counters["fixes"] = static_cast<double>(stJ.aFixes.size());
    state.counters["passes"] = static_cast<double>(stJ.afPassCentres.size());
    state.counters["fix_median_us"] = st.first;
    state.counters["fix_p99_us"] = st.second;
}
BENCHMARK(BM_RebuildJob)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FixWriteIntoFullJob(benchmark::State& state)
{
    STrees& st = stFull();
    const SJob& stJ = stJob();
    // Between the two middle passes: half on each, every cell of it covered before.
    const std::vector<Quad> a = aPassQuads(astPassBetweenMiddlePasses(stJ.afPassCentres), true);
    std::vector<double> ad;
    size_t i = 0;
    for (auto _ : state) {
        if (i == a.size())
            break; // the pass is done: a second coat would write nothing new
        const auto t0 = std::chrono::steady_clock::now();
        vWrite(st.clWrite, a[i++]);
        ad.push_back(dMicros(std::chrono::steady_clock::now() - t0));
    }
    const auto stP = stPercentiles(ad);
    state.counters["fixes"] = static_cast<double>(ad.size());
    state.counters["fix_median_us"] = stP.first;
    state.counters["fix_p99_us"] = stP.second;
}
BENCHMARK(BM_FixWriteIntoFullJob)->Iterations(7500)->Unit(benchmark::kMicrosecond);

// Counts what the recall draws; draws nothing.
class CCountingRenderer : public IMVBaseRenderer {
public:
    long lPolygons = 0, lVertices = 0;
    void LoadWorldMatrix(const float*) override {}
    void LoadWorldIdentity() override {}
    void LoadProjectionMatrix(const float*) override {}
    void LoadProjectionIdentity() override {}
    void SetColor(const float*) override {}
    void SetLineWidth(float) override {}
    void TranslateWorld(float, float) override {}
    void TranslateWorld(float, float, float) override {}
    void ZRotateWorld(float) override {}
    void SetXYVertexPointer(const float*) override {}
    void SetXYZVertexPointer(const float*) override {}
    void DrawTriangleFan(int, int count) override
    {
        ++lPolygons;
        lVertices += count;
    }
    void DrawTriangles(int, int) override {}
    void DrawTriangles(const uint8_t*, int) override {}
    void DrawLineLoop(int, int) override {}
    void DrawLineStrip(int, int) override {}
    void DrawLines(int, int) override {}
    bool CheckForErrors() override { return false; }
};

void vCountRecall(benchmark::State& state, const CMVBaseView& clView, bool bPlan, float fVehicleX, float fVehicleY)
{
    STrees& st = stFull();
    CMVQuadRecall clRecall(&st.clPrimary, &st.clSecondary);
    const float* pfBox = clView.GetVisibleBox();
    const CMVQuadAABB clWindow(pfBox[0], pfBox[1], pfBox[2], pfBox[3]);
    const float fEyeHeight = clView.GetEyePosition()[2];
    CCountingRenderer clRenderer;
    for (auto _ : state) {
        clRenderer.lPolygons = 0;
        if (bPlan)
            clRecall.Render(&clRenderer, 0, 0, &clWindow, fEyeHeight * 0.01f);
        else
            clRecall.Render(&clRenderer, 0, 0, &clWindow, fVehicleX, fVehicleY, fEyeHeight);
    }
    state.counters["polygons"] = static_cast<double>(clRenderer.lPolygons);
    state.counters["window_w_m"] = pfBox[2] - pfBox[0];
    state.counters["window_h_m"] = pfBox[3] - pfBox[1];
}

void BM_RecallRunningView(benchmark::State& state)
{
    CMVScene clScene;
    CMVViewRTP clView;
    // In the middle of the field, heading north along a pass.
    const float x = stJob().afPassCentres[stJob().afPassCentres.size() / 2], y = F_FIELD_Y / 2;
    clScene.SetSwathWidth(F_BOOM);
    clScene.SetPosition(x, y);
    clScene.SetVelocity(3, 1.5707964f);
    clScene.vSetView(&clView);
    clScene.SetViewportSize(I_WIDTH, I_HEIGHT);
    clView.SetZoomLevel(static_cast<float>(state.range(0)));
    clView.Update();
    vCountRecall(state, clView, false, x, y);
    state.counters["zoom"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RecallRunningView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecallFieldReview(benchmark::State& state)
{
    CMVScene clScene;
    CMVViewFRP clView;
    clScene.SetSwathWidth(F_BOOM);
    clScene.SetExtents(0, 0, fJobFieldX(), F_FIELD_Y);
    clScene.SetPosition(fJobFieldX() / 2, F_FIELD_Y / 2);
    clScene.vSetView(&clView);
    clScene.SetViewportSize(I_WIDTH, I_HEIGHT);
    clView.ZoomExtents();
    clView.Update();
    vCountRecall(state, clView, true, 0, 0);
}
BENCHMARK(BM_RecallFieldReview)->Unit(benchmark::kMillisecond);


} // namespace
