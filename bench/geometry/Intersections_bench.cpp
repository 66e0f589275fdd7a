// All meeting points of 10 000 segments: one sweep against testing every pair.
#include "geometry/CompGeom_Intersections.h"
#include "geometry/SegmentIntersection.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Segments up to 20 m long scattered over a square kilometre (a few
// thousand crossings).
const std::vector<line>& clSegments()
{
    // The static is filled on the first call, before either benchmark enters its timed loop, so
    // both measure the same list and neither pays for building it. The fixed seed gives the same
    // segments on each run with the same standard library.
    static const std::vector<line> s_cl = [] {
        std::mt19937 clRandom(5u);
        std::uniform_real_distribution<double> clField(0.0, 1000.0);
        std::uniform_real_distribution<double> clStep(-10.0, 10.0);
        std::vector<line> cl;
        for (int i = 0; i < 10000; ++i) {
            const xy p(clField(clRandom), clField(clRandom));
            // Each component of the step stays within 10 m, so a segment is at most about 14.1 m
            // long.
            cl.emplace_back(p, p + xy(clStep(clRandom), clStep(clRandom)));
        }
        return cl;
    }();
    return s_cl;
}

void BM_Sweep(benchmark::State& state)
{
    const std::vector<line>& cl = clSegments();
    CompGeom::Intersections::CIntersections clResult;
    for (auto _ : state) {
        // Built anew in each iteration so that every sweep starts again from cl.begin().
        CompGeom::Intersections::CFindIntersectionInputIterator<std::vector<line>::const_iterator> clInput(cl.begin(),
                                                                                                           cl.end());
        CompGeom::Intersections::vFindIntersections(clResult, clInput, false, 1e-10);
        benchmark::DoNotOptimize(clResult.data());
    }
    state.counters["points"] = static_cast<double>(clResult.size());
}
BENCHMARK(BM_Sweep)->Unit(benchmark::kMillisecond);

void BM_EveryPair(benchmark::State& state)
{
    const std::vector<line>& cl = clSegments();
    size_t uiPoints = 0;
    for (auto _ : state) {
        // Restarted per iteration, so the counter reports the points of one pass and not a sum
        // over all iterations.
        uiPoints = 0;
        for (size_t i = 0; i < cl.size(); ++i) {
            // Starting at i + 1 tests each pair once and no segment against itself: 10000 * 9999 /
            // 2 = 49 995 000 tests.
            for (size_t j = i + 1; j < cl.size(); ++j) {
                xy X;
                if (CompGeom::eIntersectSegments(cl[i], cl[j], X, false) == CompGeom::Point)
                    ++uiPoints;
            }
        }
        benchmark::DoNotOptimize(uiPoints);
    }
    state.counters["points"] = static_cast<double>(uiPoints);
}
BENCHMARK(BM_EveryPair)->Unit(benchmark::kMillisecond);

} // namespace
