// Cost of one nearest-chord query on the strip tree of a recorded pass, and
// of the same answer found by a pass over every segment.
#include "geometry/Primitives.h"
#include "geometry/StripTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A wandering pass of 10 000 vertices, 0.5 to 3.5 m apart.
const std::vector<xy>& clPass()
{
    static const std::vector<xy> s_cl = [] {
        std::mt19937 clRandom(7u);
        std::uniform_real_distribution<double> clUnit(0.0, 1.0);
        std::vector<xy> cl;
        xy p(500000.0, 5500000.0);
        double dHeading = 0.0;
        for (int i = 0; i < 10000; ++i) {
            dHeading += (clUnit(clRandom) - 0.5) * 0.3;
            p += xy(std::cos(dHeading), std::sin(dHeading)) * (0.5 + 3.0 * clUnit(clRandom));
            cl.push_back(p);
        }
        return cl;
    }();
    return s_cl;
}

// Points up to 15 m from random vertices of the pass, in random order.
std::vector<xy> clScattered()
{
    std::mt19937 clRandom(11u);
    std::uniform_int_distribution<size_t> clIndex(0, clPass().size() - 1);
    std::uniform_real_distribution<double> clOffset(-15.0, 15.0);
    std::vector<xy> cl;
    for (int i = 0; i < 1024; ++i)
        cl.push_back(clPass()[clIndex(clRandom)] + xy(clOffset(clRandom), clOffset(clRandom)));
    return cl;
}

// A vehicle on the next pass: 12 m left of the pass, one position per 0.5 m.
std::vector<xy> clAlongside()
{
    const std::vector<xy>& cl = clPass();
    std::vector<xy> clQ;
    for (size_t i = 1; i < cl.size(); ++i) {
        const xy d = cl[i] - cl[i - 1];
        const double dLength = d.dLength();
        const xy n(-d.y / dLength, d.x / dLength);
        for (double s = 0.0; s < dLength; s += 0.5)
            clQ.push_back(cl[i - 1] + d * (s / dLength) + n * 12.0);
    }
    return clQ;
}

// range(0): the build tolerance in cm, 0 (a curve read back from a file) or
// 5 (built from a pass); range(1): 0 scattered queries, 1 along the next pass.
void BM_StripTreeQuery(benchmark::State& state)
{
    const std::vector<xy>& cl = clPass();
    const CompGeom::StripTree::CStripTree t(cl.data(), cl.data() + cl.size(), state.range(0) / 100.0);
    const std::vector<xy> clQ = state.range(1) == 0 ? clScattered() : clAlongside();
    size_t i = 0;
    for (auto _ : state) {
        line s;
        xy f;
        benchmark::DoNotOptimize(t.dDistanceTo(clQ[i], s, f, false));
        if (++i == clQ.size())
            i = 0;
    }
    state.counters["leaves"] = t.uiLeafCount();
    state.counters["depth"] = t.uiDepth();
}
BENCHMARK(BM_StripTreeQuery)->Args({0, 0})->Args({5, 0})->Args({0, 1})->Args({5, 1});

void BM_BruteForceQuery(benchmark::State& state)
{
    const std::vector<xy>& cl = clPass();
    const std::vector<xy> clQ = clScattered();
    size_t i = 0;
    for (auto _ : state) {
        const xy& q = clQ[i++ & 1023];
        double dBest = 1e300;
        for (size_t k = 1; k < cl.size(); ++k)
            dBest = std::min(dBest, CompGeom::Primitives::dDistanceToSegmentSquared(line(cl[k - 1], cl[k]), q, nullptr));
        benchmark::DoNotOptimize(dBest);
    }
}
BENCHMARK(BM_BruteForceQuery);

void BM_StripTreeBuild(benchmark::State& state)
{
    const std::vector<xy>& cl = clPass();
    for (auto _ : state) {
        const CompGeom::StripTree::CStripTree t(cl.data(), cl.data() + cl.size(), 0.05);
        benchmark::DoNotOptimize(t.dWidth());
    }
}
BENCHMARK(BM_StripTreeBuild)->Unit(benchmark::kMillisecond);

} // namespace
