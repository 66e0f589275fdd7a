// Per-fix cost of the section decision over recorded coverage of 10k, 100k
// and 1M segments, for booms of 8, 24 and 32 sections. The coverage stands in
// for the guidance engine's record: swath rectangles found through a uniform
// grid. Reports the median and 99th percentile per fix (p50_us, p99_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/Position.h"
#include "guidance/AppliedAreaTest.h"
#include "guidance/BoundaryTest.h"
#include "guidance/SwathManager.h"

// The motion, boom-status and polygon doubles of the section-control tests.
#include "../../tests/guidance/SectionControlDoubles.h"

namespace {

const double D_BOOM = 36.0;        // m, boom and recorded swath width
const double D_SEGMENT = 1.5;      // m, length of a recorded segment
const double D_CELL = 16.0;        // m, grid cell
const double D_GRID0 = -D_BOOM;    // m, grid corner in the field frame (swaths reach past 0)
const double D_EAST0 = 500000.0;   // UTM origin of the field
const double D_NORTH0 = 5400000.0;

// Recorded coverage: passes of rectangles D_BOOM wide laid along gently
// wavy east-west lines, found through a grid of the cells each overlaps.
class CGridCoverage : public Guidance::CAppliedAreaTest {
public:
    // Chooses the number of passes so that the field comes out nearly square. For 10000 segments
    // sqrt(10000 * 1.5 / 36) = 20.4 gives 20 passes of 500 segments, a field of 750 m by 720 m.
    explicit CGridCoverage(size_t uiSegments)
        : Guidance::CAppliedAreaTest(100)
    {
        const int iPasses = std::max(1, static_cast<int>(std::lround(std::sqrt(uiSegments * D_SEGMENT / D_BOOM))));
        // Rounded up so the passes can hold every segment; the last one may end early. 100000
        // segments make 65 passes of 1539, room for 100035, so the last pass is 35 short.
        const size_t uiPerPass = (uiSegments + iPasses - 1) / iPasses;
        m_dFieldLength = uiPerPass * D_SEGMENT;
        m_dFieldWidth = iPasses * D_BOOM;
        m_clSegments.reserve(uiSegments);
        for (int p = 0; p < iPasses && m_clSegments.size() < uiSegments; ++p) {
            const double dLine = (p + 0.5) * D_BOOM;
            for (size_t k = 0; k < uiPerPass && m_clSegments.size() < uiSegments; ++k) {
                const double x0 = k * D_SEGMENT, x1 = x0 + D_SEGMENT;
                m_clSegments.push_back(stMake(x0, dLine + dWave(x0, p), x1, dLine + dWave(x1, p)));
            }
        }
        // Needs the finished segment list and both field dimensions, which size the grid.
        vBuildGrid();
    }

    // Looks only at the segments listed for the one cell that holds the point. That is enough
    // because vBuildGrid enters a segment in every cell its bounding box touches.
    bool bTestApplied(const xy& stPoint) override
    {
        const double x = stPoint.x - D_EAST0, y = stPoint.y - D_NORTH0;
        // Floor, not a bare cast: x = -37 gives -0.06, which a cast would turn into column 0,
        // while floor gives -1 and the point is rejected below.
        const long lCol = static_cast<long>(std::floor((x - D_GRID0) / D_CELL));
        const long lRow = static_cast<long>(std::floor((y - D_GRID0) / D_CELL));
        if (lCol < 0 || lRow < 0 || lCol >= m_iCols || lRow >= m_iRows)
            return false;
        const size_t uiCell = static_cast<size_t>(lRow) * m_iCols + lCol;
        for (uint32_t i = m_clCellStart[uiCell]; i < m_clCellStart[uiCell + 1]; ++i)
            if (bCovers(m_clSegments[m_clItems[i]], x, y))
                return true;
        return false;
    }

    // Every segment, for checking the grid.
    bool bBruteForce(const xy& stPoint) const
    {
        const double x = stPoint.x - D_EAST0, y = stPoint.y - D_NORTH0;
        for (const SSegment& s : m_clSegments)
            if (bCovers(s, x, y))
                return true;
        return false;
    }

    double dFieldLength() const { return m_dFieldLength; }
    double dFieldWidth() const { return m_dFieldWidth; }
    size_t uiSegments() const { return m_clSegments.size(); }

private:
    struct SSegment {
        double x0, y0; // start, field frame (m)
        double ux, uy; // unit direction
        double dLength;
    };

    // The pass number shifts the phase, so neighbouring passes are not parallel: their lines come
    // up to about 0.38 m closer together or further apart than D_BOOM, which leaves narrow
    // overlaps and gaps.
    static double dWave(double x, int iPass) { return 0.4 * std::sin(x / 37.0 + iPass); }

    // The two ends must differ, as the direction is divided by their distance. The constructor
    // keeps them D_SEGMENT apart in x.
    static SSegment stMake(double x0, double y0, double x1, double y1)
    {
        const double dLength = std::hypot(x1 - x0, y1 - y0);
        return SSegment{x0, y0, (x1 - x0) / dLength, (y1 - y0) / dLength, dLength};
    }

    // Splits the offset from the start into a part along the segment and a part across it, which
    // works because (ux, uy) has length 1. For a segment running east from (0, 18), the point (1,
    // 30) lies 1 m along and 12 m across and is covered; (1, 37) is 19 m across and is not. Points
    // on the edge count as covered.
    static bool bCovers(const SSegment& s, double x, double y)
    {
        const double dx = x - s.x0, dy = y - s.y0;
        const double dAlong = dx * s.ux + dy * s.uy;
        if (dAlong < 0.0 || dAlong > s.dLength)
            return false;
        return std::fabs(dx * s.uy - dy * s.ux) <= D_BOOM / 2.0;
    }

    // Calls fnCell for each cell under the bounding box of the rectangle's four corners, clamped
    // to the grid. A slanted rectangle may be entered in cells it does not touch; that costs time
    // but no wrong answer, since bCovers decides in the end.
    template <typename F>
    void vForCells(const SSegment& s, F fnCell) const
    {
        const double hx = -s.uy * D_BOOM / 2.0, hy = s.ux * D_BOOM / 2.0;
        const double x1 = s.x0 + s.ux * s.dLength, y1 = s.y0 + s.uy * s.dLength;
        const double dMinX = std::min({s.x0 + hx, s.x0 - hx, x1 + hx, x1 - hx});
        const double dMaxX = std::max({s.x0 + hx, s.x0 - hx, x1 + hx, x1 - hx});
        const double dMinY = std::min({s.y0 + hy, s.y0 - hy, y1 + hy, y1 - hy});
        const double dMaxY = std::max({s.y0 + hy, s.y0 - hy, y1 + hy, y1 - hy});
        const int c0 = std::max(0, static_cast<int>(std::floor((dMinX - D_GRID0) / D_CELL)));
        const int c1 = std::min(m_iCols - 1, static_cast<int>(std::floor((dMaxX - D_GRID0) / D_CELL)));
        const int r0 = std::max(0, static_cast<int>(std::floor((dMinY - D_GRID0) / D_CELL)));
        const int r1 = std::min(m_iRows - 1, static_cast<int>(std::floor((dMaxY - D_GRID0) / D_CELL)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                fnCell(static_cast<size_t>(r) * m_iCols + c);
    }

    // Packs the lists of all cells into one array in two walks over the segments: the first counts
    // the items per cell, the second places them. Both must visit the same cells, or items would
    // land in a neighbour's range.
    void vBuildGrid()
    {
        // The margin of 36 m on both sides plus two spare cells keeps the far edge inside: a 750 m
        // field gives 822 / 16 = 51, plus 2 = 53 columns, reaching from -36 m to 812 m.
        m_iCols = static_cast<int>((m_dFieldLength - 2.0 * D_GRID0) / D_CELL) + 2;
        m_iRows = static_cast<int>((m_dFieldWidth - 2.0 * D_GRID0) / D_CELL) + 2;
        m_clCellStart.assign(static_cast<size_t>(m_iCols) * m_iRows + 1, 0);
        // Each count goes one slot higher than its cell, so that the running sum below turns
        // counts into starts: counts 2, 0, 3 become 0, 2, 2, 5, and an empty cell has equal start
        // and end.
        for (const SSegment& s : m_clSegments)
            vForCells(s, [&](size_t uiCell) { ++m_clCellStart[uiCell + 1]; });
        for (size_t i = 1; i < m_clCellStart.size(); ++i)
            m_clCellStart[i] += m_clCellStart[i - 1];
        m_clItems.resize(m_clCellStart.back());
        // A copy of the starts serves as write positions, because bTestApplied still needs
        // m_clCellStart unchanged.
        std::vector<uint32_t> clFill(m_clCellStart.begin(), m_clCellStart.end() - 1);
        for (uint32_t i = 0; i < m_clSegments.size(); ++i)
            vForCells(m_clSegments[i], [&](size_t uiCell) { m_clItems[clFill[uiCell]++] = i; });
    }

    std::vector<SSegment> m_clSegments;
    std::vector<uint32_t> m_clCellStart; // per cell, its first item; one more at the end
    std::vector<uint32_t> m_clItems;     // segment indices, cell by cell
    int m_iCols = 0, m_iRows = 0;
    double m_dFieldLength = 0.0, m_dFieldWidth = 0.0;
};

// The field: twice as wide as the coverage so far, one edge at an angle.
class CFieldOutline : public Guidance::CBoundaryTest {
public:
    CFieldOutline(double dLength, double dWidth)
        : Guidance::CBoundaryTest(100)
        , m_clOutline{xy(-20, -20), xy(dLength + 20, -20), xy(dLength + 80, 2.0 * dWidth), xy(-20, 2.0 * dWidth)}
    {
    }

    bool bTestInside(const xy& stPoint) override
    {
        return TestDoubles::bInsidePolygon(m_clOutline, xy(stPoint.x - D_EAST0, stPoint.y - D_NORTH0));
    }

private:
    // Corners in the field frame, which is why bTestInside takes the UTM origin off the point
    // first.
    std::vector<xy> m_clOutline;
};

// One position of the route in UTM metres. The direction is in radians, counted from east towards
// north, as rWorld steps x by its cosine and y by its sine.
struct SFix {
    xy stPoint;
    double dDirection;
};

// Built once per coverage size; the previous one is freed first.
struct SWorld {
    size_t uiSegments = 0;
    std::unique_ptr<CGridCoverage> pclCoverage;
    std::unique_ptr<CFieldOutline> pclField;
    std::vector<SFix> clRoute;
    bool bGridChecked = false;
};

// Returns the cached world when the size is unchanged. A call with another size replaces the
// contents behind every reference handed out before. The size must not be 0, since the empty
// initial world would match it and has no coverage or field.
SWorld& rWorld(size_t uiSegments)
{
    static SWorld s_stWorld;
    if (s_stWorld.uiSegments == uiSegments)
        return s_stWorld;
    s_stWorld = SWorld();
    s_stWorld.uiSegments = uiSegments;
    s_stWorld.pclCoverage = std::make_unique<CGridCoverage>(uiSegments);
    const double dLength = s_stWorld.pclCoverage->dFieldLength();
    const double dWidth = s_stWorld.pclCoverage->dFieldWidth();
    s_stWorld.pclField = std::make_unique<CFieldOutline>(dLength, dWidth);

    // Straight runs at 3 m/s and 10 Hz in random directions over the field,
    // across and along the recorded passes and over the unapplied half.
    std::mt19937 clRandom(20240611u);
    std::uniform_real_distribution<double> clX(0.0, dLength), clY(0.0, 2.0 * dWidth), clAngle(-3.14159, 3.14159);
    // 64 runs of 256 fixes make 16384 in all. A step is 3 m/s / 10 Hz = 0.3 m, so a run is 76.5 m
    // long and may leave the field when it starts near an edge.
    for (int iRun = 0; iRun < 64; ++iRun) {
        double x = clX(clRandom), y = clY(clRandom);
        const double a = clAngle(clRandom);
        for (int k = 0; k < 256; ++k) {
            s_stWorld.clRoute.push_back(SFix{xy(D_EAST0 + x, D_NORTH0 + y), a});
            x += 0.3 * std::cos(a);
            y += 0.3 * std::sin(a);
        }
    }

    // The grid must answer as a walk over every segment would.
    if (uiSegments <= 10000) {
        s_stWorld.bGridChecked = true;
        // The 40 m margin reaches beyond the grid corner at -36 m, so points outside the grid are
        // compared too.
        std::uniform_real_distribution<double> clAnyX(-40.0, dLength + 40.0), clAnyY(-40.0, dWidth + 40.0);
        for (int i = 0; i < 2000 && s_stWorld.bGridChecked; ++i) {
            const xy p(D_EAST0 + clAnyX(clRandom), D_NORTH0 + clAnyY(clRandom));
            s_stWorld.bGridChecked = s_stWorld.pclCoverage->bTestApplied(p) == s_stWorld.pclCoverage->bBruteForce(p);
        }
    } else {
        // A walk over every segment would take too long here, so larger sizes are marked as
        // checked without a comparison; otherwise the benchmark would skip them.
        s_stWorld.bGridChecked = true;
    }
    return s_stWorld;
}

void BM_SwathManagerUpdate(benchmark::State& state)
{
    const size_t uiSegments = static_cast<size_t>(state.range(0));
    const int iSections = static_cast<int>(state.range(1));
    SWorld& stWorld = rWorld(uiSegments);
    if (!stWorld.bGridChecked) {
        state.SkipWithError("grid and brute force disagree");
        return;
    }
    TestDoubles::CSteadyMotion clMotion;
    clMotion.m_dSpeed = 3.0;
    TestDoubles::CFixedBoomStatus clBoom;
    CSwathManager clManager(CSwathManager::I_OVERLAP_0, 1.0, 0.5, D_BOOM, stWorld.pclCoverage.get(),
                            stWorld.pclField.get(), &clMotion, &clMotion, &clBoom);
    // Equal widths that add up to the boom: 4.5 m for 8 sections, 1.5 m for 24 and 1.125 m for 32.
    clManager.vSetSectionsData(CSwathManager::CSpanWidths(iSections, static_cast<float>(D_BOOM / iSections)), 2.0);

    std::vector<double> clMicros;
    clMicros.reserve(1 << 16);
    size_t uiNext = 0;
    uint64_t ulSectionsOn = 0;
    CPosition clFix;
    for (auto _ : state) {
        const SFix& stFix = stWorld.clRoute[uiNext];
        // Wraps to the start of the route, so the number of iterations may exceed its length.
        uiNext = (uiNext + 1) % stWorld.clRoute.size();
        // The manager was given pointers to clMotion, so heading and location must be set before
        // uiUpdate to match the fix passed in.
        clMotion.m_dDirection = stFix.dDirection;
        clMotion.m_stLocation = stFix.stPoint;
        clFix.dEasting = stFix.stPoint.x;
        clFix.dNorthing = stFix.stPoint.y;
        const auto clStart = std::chrono::steady_clock::now();
        const uint32_t uiMask = clManager.uiUpdate(clFix);
        const auto clEnd = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(uiMask);
        // Feeds the decision back as the boom's state, so the next update finds the sections as
        // this one left them. Like the bookkeeping below, it stays outside the two clock readings.
        clBoom.m_uiStates = uiMask;
        ulSectionsOn += static_cast<uint64_t>(__builtin_popcount(uiMask));
        clMicros.push_back(std::chrono::duration<double, std::micro>(clEnd - clStart).count());
    }
    if (clMicros.empty())
        return;
    std::sort(clMicros.begin(), clMicros.end());
    state.counters["p50_us"] = clMicros[clMicros.size() / 2];
    // With 1000 timings this is index 990 of the sorted list; with a single one it is index 0.
    state.counters["p99_us"] = clMicros[std::min(clMicros.size() - 1, clMicros.size() * 99 / 100)];
    // Mean share of sections switched on: 12000 set bits over 1000 fixes of 24 sections give 0.5.
    state.counters["on_share"] = static_cast<double>(ulSectionsOn) / (static_cast<double>(clMicros.size()) * iSections);
}

// Sizes form the outer loop so that, run in this order, the three section counts of a size share
// one world from rWorld; swapping the loops would rebuild it for every case. The order within Args
// must match range(0) and range(1) in the benchmark.
void vRegister(benchmark::internal::Benchmark* pclBench)
{
    for (const long lSegments : {10000L, 100000L, 1000000L})
        for (const long lSections : {8L, 24L, 32L})
            pclBench->Args({lSegments, lSections});
    pclBench->ArgNames({"segments", "sections"});
}

} // namespace

BENCHMARK(BM_SwathManagerUpdate)->Apply(vRegister);
