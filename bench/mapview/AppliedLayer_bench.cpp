// The applied layer's per-fix hook on the coverage benchmark's synthetic
// 500 ha job (2 km x 2.5 km in 2.5 km passes, an 18.288 m boom of 8
// sections, a fix every 0.33 m with 2 cm of jitter, adjacent passes
// overlapping by 0 to 0.5 m, overlap recording on), the sections given as
// the map driver hands them to OnBoomSections: four floats per section.
//
// - BM_BoomHookIntoFullJob: one more pass, half a boom off the job's passes,
//   fed fix by fix through OnBoomSections into the full job's trees: the
//   strip merge plus the write (median and 99th percentile).
#include "mapview/MVLayerApplied.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr float F_FIELD_X = 2000.0f, F_FIELD_Y = 2500.0f; // metres
constexpr int I_SECTIONS = 8;
constexpr float F_BOOM = 18.288f;
constexpr float F_FIX_STEP = 0.33f;
constexpr float F_JITTER = 0.02f;
constexpr float F_MAX_OVERLAP = 0.5f;

// The section ends of every fix of a pass along y at x, left to right of travel.
std::vector<std::vector<float>> aafPass(float fCentreX, bool bNorth, std::mt19937& clRandom)
{
    std::uniform_real_distribution<float> clJitter(-F_JITTER, F_JITTER);
    const float fSide = bNorth ? 1.0f : -1.0f;
    const float fSection = F_BOOM / I_SECTIONS;
    std::vector<std::vector<float>> aaf;
    const int iFixes = static_cast<int>(F_FIELD_Y / F_FIX_STEP);
    for (int i = 0; i <= iFixes; ++i) {
        const float fAlong = static_cast<float>(i) * F_FIX_STEP;
        const float y = (bNorth ? fAlong : F_FIELD_Y - fAlong) + clJitter(clRandom);
        const float x = fCentreX + clJitter(clRandom);
        std::vector<float> af;
        for (int k = 0; k < I_SECTIONS; ++k)
            for (int e = k; e <= k + 1; ++e)
                af.insert(af.end(), {x + fSide * (static_cast<float>(e) * fSection - F_BOOM / 2), y});
        aaf.push_back(std::move(af));
    }
    return aaf;
}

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
        std::mt19937 clRandom(500);
        std::uniform_real_distribution<float> clOverlap(0.0f, F_MAX_OVERLAP);
        bool bNorth = true;
        for (float x = F_BOOM / 2; x - F_BOOM / 2 < F_FIELD_X; x += F_BOOM - clOverlap(clRandom)) {
            pst->clLayer.OnPositionLost();
            for (const std::vector<float>& af : aafPass(x, bNorth, clRandom))
                pst->clLayer.OnBoomSections(af, 0xFF, 0xFF);
            pst->afPassCentres.push_back(x);
            bNorth = !bNorth;
        }
        return pst;
    }();
    return *s_pst;
}

void BM_BoomHookIntoFullJob(benchmark::State& state)
{
    SJob& st = stFullJob();
    std::mt19937 clRandom(7);
    const size_t uiMid = st.afPassCentres.size() / 2;
    const std::vector<std::vector<float>> aaf =
        aafPass((st.afPassCentres[uiMid] + st.afPassCentres[uiMid + 1]) / 2, true, clRandom);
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
