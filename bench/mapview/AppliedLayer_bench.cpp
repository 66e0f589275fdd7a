// The applied layer's per-fix hook on the synthetic 500 ha job
// (bench/support/CoverageJob.h, its first 100 m in the short form; overlap
// recording on), the sections given
// as the map driver hands them to OnBoomSections: four floats per section.
//
// - BM_BoomHookIntoFullJob: one more pass, half a boom off the job's passes,
//   fed fix by fix through OnBoomSections into the full job's trees: the
//   strip merge plus the write (median and 99th percentile).
#include "mapview/MVLayerApplied.h"

#include "CoverageJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace BenchSupport;

struct SJob {
    CMVLayerApplied clLayer{true, CMVLayerApplied::GetLayerId()};
    std::vector<float> afPassCentres;
};

// The whole job through the hook, built once; the turn between two passes
// loses no position, but a new pass starts its strip memory afresh.
SJob& stFullJob()
{
    static SJob* s_pst = [] {
        SJob* pst = new SJob;
        vForEachJobPass(
            [pst](float x, bool bNorth, const std::vector<SJobFix>& astFixes) {
                pst->clLayer.OnPositionLost();
                for (const SJobFix& st : astFixes)
                    pst->clLayer.OnBoomSections(afSectionEnds(st, bNorth), 0xFF, 0xFF);
                pst->afPassCentres.push_back(x);
            },
            fJobFieldX());
        return pst;
    }();
    return *s_pst;
}

void BM_BoomHookIntoFullJob(benchmark::State& state)
{
    SJob& st = stFullJob();
    std::vector<std::vector<float>> aaf;
    for (const SJobFix& stFix : astPassBetweenMiddlePasses(st.afPassCentres))
        aaf.push_back(afSectionEnds(stFix, true));
    st.clLayer.OnPositionLost();
    std::vector<double> ad;
    size_t i = 0;
    for (auto _ : state) {
        if (i == aaf.size())
            break;
        const auto t0 = std::chrono::steady_clock::now();
        st.clLayer.OnBoomSections(aaf[i++], 0xFF, 0xFF);
        ad.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ad.begin(), ad.end());
    state.counters["fixes"] = static_cast<double>(ad.size());
    state.counters["fix_median_us"] = ad[ad.size() / 2];
    state.counters["fix_p99_us"] = ad[static_cast<size_t>(static_cast<double>(ad.size()) * 0.99)];
    state.counters["job_width_m"] = st.clLayer.GetAppliedWidth();
}
BENCHMARK(BM_BoomHookIntoFullJob)->Iterations(7500)->Unit(benchmark::kMicrosecond);

} // namespace
