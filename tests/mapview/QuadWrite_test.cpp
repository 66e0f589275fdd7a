// The quad rasteriser against a brute-force raster of the 0.3 m grid, and
// its edge cases. Each test keeps only the trees it checks alive, so the
// validity check can count every node.
#include "mapview/MVQuadDebugger.h"
#include "mapview/MVQuadWrite.h"

#include "QuadCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::Cell;
using TestSupport::CellSet;
using TestSupport::setCells;

namespace {

using Quad = std::array<double, 8>; // x0 y0 x1 y1 x2 y2 x3 y3

// The reference raster works in double throughout, so it does not repeat the rounding of the
// writer's float arithmetic.
constexpr double D_CELL = 0.3;
// Cells whose answer float arithmetic may tip (an edge within this many
// metres of a cell's corner, side or centre) are left out of comparisons.
constexpr double D_EPS = 1e-4;

// The random quads stay within about 45 m of the origin, where rounding to float moves a corner by
// a few millionths of a metre, far less than D_EPS.
void vWrite(CMVQuadWrite& clWrite, const Quad& q)
{
    clWrite.SetQuad(static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]),
                    static_cast<float>(q[3]), static_cast<float>(q[4]), static_cast<float>(q[5]),
                    static_cast<float>(q[6]), static_cast<float>(q[7]));
}

// Swaps whole points, so each x keeps its y: the same outline, walked the other way.
Quad qReversed(const Quad& q)
{
    return {q[6], q[7], q[4], q[5], q[2], q[3], q[0], q[1]};
}

std::string strQuad(const Quad& q)
{
    std::ostringstream cl;
    // Nine significant digits are what a float needs to survive being written as text, so a
    // failing quad can be taken from the trace.
    cl.precision(9);
    for (double d : q)
        cl << d << ' ';
    return cl.str();
}

// --- the brute-force raster, in double ---

double dArea(const std::vector<std::array<double, 2>>& ast)
{
    // Sums the cross products of neighbouring points. The sign depends on the turning direction,
    // which the absolute value removes.
    double d = 0;
    for (size_t i = 0; i < ast.size(); ++i) {
        const auto& a = ast[i];
        const auto& b = ast[(i + 1) % ast.size()];
        d += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(d) * 0.5;
}

// Area of the quad inside the box (the quad clipped by each box side in turn).
double dClippedArea(const Quad& q, double x0, double y0, double x1, double y1)
{
    std::vector<std::array<double, 2>> ast;
    for (int i = 0; i < 4; ++i)
        ast.push_back({q[2 * i], q[2 * i + 1]});
    const struct {
        int iAxis;
        double dLimit;
        bool bKeepBelow;
    } astSide[] = {{0, x0, false}, {0, x1, true}, {1, y0, false}, {1, y1, true}};
    // Each pass clips the polygon left by the one before against one side of the box. A concave
    // quad may leave strips of zero width along a side, but these add nothing to the area.
    for (const auto& stSide : astSide) {
        std::vector<std::array<double, 2>> astOut;
        auto bIn = [&](const std::array<double, 2>& p) {
            return stSide.bKeepBelow ? p[stSide.iAxis] <= stSide.dLimit : p[stSide.iAxis] >= stSide.dLimit;
        };
        for (size_t i = 0; i < ast.size(); ++i) {
            const auto& a = ast[i];
            const auto& b = ast[(i + 1) % ast.size()];
            if (bIn(a))
                astOut.push_back(a);
            if (bIn(a) != bIn(b)) {
                // Reached only when the two ends lie on different sides of the limit, so the
                // divisor is not zero.
                const double t = (stSide.dLimit - a[stSide.iAxis]) / (b[stSide.iAxis] - a[stSide.iAxis]);
                astOut.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        ast.swap(astOut);
        // Fewer than three points enclose no area, and the remaining sides need not be tried.
        if (ast.size() < 3)
            return 0;
    }
    return dArea(ast);
}

bool bInsideQuad(const Quad& q, double x, double y)
{
    bool b = false;
    // j trails i by one and starts at 3, so the first edge is the closing one from the last corner
    // to the first.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const double xi = q[2 * i], yi = q[2 * i + 1], xj = q[2 * j], yj = q[2 * j + 1];
        // Counts the edges crossed to the right of the point; an odd number means inside. A corner
        // at exactly this height counts as below, so two edges meeting there are not counted twice
        // by mistake, and a horizontal edge is skipped before the division by its height.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            b = !b;
    }
    return b;
}

double dDistanceToBoundary(const Quad& q, double x, double y)
{
    double d = 1e9;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ax = q[2 * i], ay = q[2 * i + 1], bx = q[2 * j], by = q[2 * j + 1];
        const double dx = bx - ax, dy = by - ay;
        // Projects the point on the edge's line and limits it to the edge, so beyond an end the
        // distance is to the corner. The corners of an edge must differ, or the division is by
        // zero.
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        d = std::min(d, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return d;
}

// Cells of one quad: surely marked, and those too close to call.
struct SRaster {
    CellSet setIn;
    // Cells in which the tree may go either way; the comparison accepts both answers.
    CellSet setUnsure;
};

// bCentres: a cell counts when its centre is inside (overlap recording);
// otherwise when its square meets the quad with positive area.
SRaster stRaster(const Quad& q, bool bCentres)
{
    double dMinX = q[0], dMaxX = q[0], dMinY = q[1], dMaxY = q[1];
    for (int i = 1; i < 4; ++i) {
        dMinX = std::min(dMinX, q[2 * i]);
        dMaxX = std::max(dMaxX, q[2 * i]);
        dMinY = std::min(dMinY, q[2 * i + 1]);
        dMaxY = std::max(dMaxY, q[2 * i + 1]);
    }
    SRaster st;
    // One cell of margin on each side brings in the neighbours that come within D_EPS of the quad
    // without being touched. Rounding down keeps negative coordinates in their proper cell.
    for (int64_t i = static_cast<int64_t>(std::floor(dMinX / D_CELL)) - 1; i <= std::floor(dMaxX / D_CELL) + 1; ++i) {
        for (int64_t j = static_cast<int64_t>(std::floor(dMinY / D_CELL)) - 1; j <= std::floor(dMaxY / D_CELL) + 1;
             ++j) {
            const double x0 = i * D_CELL, y0 = j * D_CELL, x1 = x0 + D_CELL, y1 = y0 + D_CELL;
            bool bIn, bUnsure;
            if (bCentres) {
                const double cx = x0 + D_CELL / 2, cy = y0 + D_CELL / 2;
                // A centre this close to an edge may fall on either side in float, whatever
                // bInsideQuad says in double.
                bUnsure = dDistanceToBoundary(q, cx, cy) < D_EPS;
                bIn = bInsideQuad(q, cx, cy);
            } else {
                // A cell is sure when even its square shrunk by D_EPS meets the quad, and unsure
                // when only the enlarged one does. A quad reaching 0.00005 m into a cell misses
                // the shrunk square and meets the enlarged one, so it is unsure.
                bIn = dClippedArea(q, x0 + D_EPS, y0 + D_EPS, x1 - D_EPS, y1 - D_EPS) > 1e-12;
                bUnsure = !bIn && dClippedArea(q, x0 - D_EPS, y0 - D_EPS, x1 + D_EPS, y1 + D_EPS) > 1e-14;
            }
            // Unsure has to be tested first, because with centres a cell can be inside and too
            // close to call at once.
            if (bUnsure)
                st.setUnsure.insert({i, j});
            else if (bIn)
                st.setIn.insert({i, j});
        }
    }
    return st;
}

// What a sequence of quads should leave: per cell the quads that surely
// count it and those that may.
struct SExpected {
    // Counts add up over the quads written so far, so one map serves both trees: one count for the
    // primary, two for the secondary.
    std::map<Cell, std::pair<int, int>> mapCounts; // sure, unsure

    void vAdd(const SRaster& st)
    {
        for (const Cell& c : st.setIn)
            ++mapCounts[c].first;
        for (const Cell& c : st.setUnsure)
            ++mapCounts[c].second;
    }
    // Compares the cells of a tree that marks cells counted at least iTimes.
    ::testing::AssertionResult arCompare(const CellSet& setTree, int iTimes) const
    {
        for (const auto& [c, st] : mapCounts) {
            // The true count lies between the sure ones and the sure plus unsure ones. With one of
            // each and iTimes = 2, the cell is neither required nor forbidden.
            const bool bSure = st.first >= iTimes, bMaybe = st.first + st.second >= iTimes;
            const bool bInTree = setTree.count(c) != 0;
            if (bSure && !bInTree)
                return ::testing::AssertionFailure() << "cell (" << c.first << ", " << c.second << ") missing";
            if (!bMaybe && bInTree)
                return ::testing::AssertionFailure() << "cell (" << c.first << ", " << c.second << ") extra";
        }
        // Catches marked cells that no quad came near; they have no entry in the map, so the loop
        // above cannot see them.
        for (const Cell& c : setTree)
            if (mapCounts.count(c) == 0)
                return ::testing::AssertionFailure() << "cell (" << c.first << ", " << c.second << ") far out";
        return ::testing::AssertionSuccess();
    }
};

// --- random quads ---

bool bOnCellEdge(double v)
{
    const double d = v / D_CELL;
    // Distance to the nearest multiple of the cell side, in metres; rounding to nearest makes it
    // work just below an edge as well as just above.
    return std::fabs(d - std::round(d)) * D_CELL < 1e-3;
}

// Convex ones (corners on a circle), concave darts and thin boom strips,
// up to 40 m across, in both turning directions, no vertex within 1 mm of a
// cell edge.
Quad qRandom(std::mt19937& clRandom, double dCentreRange, double dMaxRadius)
{
    std::uniform_real_distribution<double> clUnit(0.0, 1.0);
    // Tries again until a quad passes the edge test at the end. Roughly 0.002 / 0.3 of the
    // positions are too close for one coordinate, so with eight coordinates about one quad in
    // twenty is thrown away.
    for (;;) {
        const double cx = (clUnit(clRandom) * 2 - 1) * dCentreRange, cy = (clUnit(clRandom) * 2 - 1) * dCentreRange;
        const double r = 0.1 + clUnit(clRandom) * (dMaxRadius - 0.1);
        const int iKind = static_cast<int>(clUnit(clRandom) * 3);
        Quad q;
        if (iKind == 2) {
            const double a = clUnit(clRandom) * 6.283185307, w = 0.05 + clUnit(clRandom) * 0.45;
            const double ux = std::cos(a), uy = std::sin(a);
            const double l = r, h = w / 2;
            // The strip runs r to both sides of its centre along the unit vector and w / 2 across
            // it. The corners go round the outline, so the sides do not cross.
            q = {cx - ux * l - uy * h, cy - uy * l + ux * h, cx - ux * l + uy * h, cy - uy * l - ux * h,
                 cx + ux * l + uy * h, cy + uy * l - ux * h, cx + ux * l - uy * h, cy + uy * l + ux * h};
        } else {
            std::array<double, 4> ad;
            for (double& d : ad)
                d = clUnit(clRandom) * 6.283185307;
            // Sorted angles put the corners in order round the circle, which makes the quad
            // convex; unsorted, its sides could cross.
            std::sort(ad.begin(), ad.end());
            for (int i = 0; i < 4; ++i) {
                q[2 * i] = cx + r * std::cos(ad[i]);
                q[2 * i + 1] = cy + r * std::sin(ad[i]);
            }
            if (iKind == 1) {
                // Pull V3 into the triangle V0 V1 V2: a dart, concave at V3.
                const double mx = (q[0] + q[4]) / 2, my = (q[1] + q[5]) / 2, t = 0.1 + clUnit(clRandom) * 0.6;
                // V3 goes on the line from the middle of V0 V2 towards V1, between 0.1 and 0.7 of
                // the way, so it always ends up inside the triangle.
                q[6] = mx + t * (q[2] - mx);
                q[7] = my + t * (q[3] - my);
            }
        }
        if (clUnit(clRandom) < 0.5)
            q = qReversed(q);
        // Starts the outline at a random corner, so the concave one is not always the last.
        // Shifting by two values at a time keeps x and y together.
        const int iStart = static_cast<int>(clUnit(clRandom) * 4);
        Quad qTurned;
        for (int i = 0; i < 8; ++i)
            qTurned[i] = q[(i + 2 * iStart) % 8];
        if (std::none_of(qTurned.begin(), qTurned.end(), bOnCellEdge))
            return qTurned;
    }
}

// A writer with its own trees.
struct SCoverage {
    explicit SCoverage(bool bOverlap)
        : pclSecondary(bOverlap ? new CMVQuadTree : nullptr)
        , clWrite(&clPrimary, pclSecondary.get())
    {
    }
    // The trees must stay declared before the writer. Members are built in this order and
    // destroyed in reverse, so the writer gets pointers to trees that exist and goes before they
    // do.
    CMVQuadTree clPrimary;
    std::unique_ptr<CMVQuadTree> pclSecondary;
    CMVQuadWrite clWrite;
    const CMVQuadNode* pclSecondaryRoot() const { return pclSecondary ? pclSecondary->GetRoot() : nullptr; }
};

TEST(QuadWrite, RandomQuadsMatchTheRaster)
{
    std::mt19937 clRandom(31);
    for (int n = 0; n < 300; ++n) {
        const Quad q = qRandom(clRandom, 25.0, 20.0);
        for (bool bOverlap : {false, true}) {
            SCOPED_TRACE(strQuad(q) + (bOverlap ? "overlap" : "applied"));
            auto pst = std::make_unique<SCoverage>(bOverlap);
            vWrite(pst->clWrite, q);
            // Has to run before stReversed is created, since the check counts the nodes alive and
            // would meet those of another tree.
            ASSERT_TRUE(CMVQuadDebugger::CheckValidity(&pst->clPrimary, pst->pclSecondary.get()));
            SExpected stExpected;
            // With overlap recording a cell counts when its centre is inside, without it when any
            // area is met, so the mode also selects the raster's rule.
            stExpected.vAdd(stRaster(q, bOverlap));
            EXPECT_TRUE(stExpected.arCompare(setCells(pst->clPrimary.GetRoot()), 1));
            // A single quad covers nothing twice, so the secondary must not even have a root.
            EXPECT_EQ(pst->pclSecondaryRoot(), nullptr);
            // The other turning direction gives the same tree.
            SCoverage stReversed(bOverlap);
            vWrite(stReversed.clWrite, qReversed(q));
            EXPECT_TRUE(CMVQuadNode::Equal(pst->clPrimary.GetRoot(), stReversed.clPrimary.GetRoot()));
        }
    }
}

TEST(QuadWrite, SequencesMatchTheRasterAfterEveryWrite)
{
    std::mt19937 clRandom(32);
    for (int iSequence = 0; iSequence < 8; ++iSequence) {
        for (bool bOverlap : {false, true}) {
            // Each run gets its own generator seeded from the outer one, so the number of values
            // one run uses up does not shift the quads of the next.
            std::mt19937 clQuads(clRandom());
            SCoverage st(bOverlap);
            SExpected stExpected;
            CMVQuadAABB clUnion;
            // Centres within 8 m and radii up to 10 m make the quads overlap often, which fills
            // the secondary tree too.
            for (int n = 0; n < 15; ++n) {
                const Quad q = qRandom(clQuads, 8.0, 10.0);
                SCOPED_TRACE("sequence " + std::to_string(iSequence) + " quad " + std::to_string(n) + ": " +
                             strQuad(q) + (bOverlap ? "overlap" : "applied"));
                // Must be read before the write, which may create the root.
                const bool bHadRoot = st.clPrimary.GetRoot() != nullptr;
                vWrite(st.clWrite, q);
                ASSERT_TRUE(CMVQuadDebugger::CheckValidity(&st.clPrimary, st.pclSecondary.get()));
                stExpected.vAdd(stRaster(q, bOverlap));
                EXPECT_TRUE(stExpected.arCompare(setCells(st.clPrimary.GetRoot()), 1));
                if (bOverlap) {
                    EXPECT_TRUE(stExpected.arCompare(setCells(st.pclSecondaryRoot()), 2));
                }

                // Built from the values rounded to float, as the writer gets them, because the
                // boxes are compared for exact equality.
                CMVQuadAABB clShape(static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[0]),
                                    static_cast<float>(q[1]));
                for (int i = 1; i < 4; ++i)
                    clShape.Include(static_cast<float>(q[2 * i]), static_cast<float>(q[2 * i + 1]));
                // A shape written into an empty tree replaces the box, later ones grow it.
                if (!bHadRoot)
                    clUnion = clShape;
                // The two extreme corners are enough to make the union hold the whole shape.
                clUnion.Include(clShape.m_fMinX, clShape.m_fMinY);
                clUnion.Include(clShape.m_fMaxX, clShape.m_fMaxY);
                const CMVQuadAABB& clBox = *st.clPrimary.GetAABB();
                EXPECT_EQ(clBox.m_fMinX, clUnion.m_fMinX);
                EXPECT_EQ(clBox.m_fMinY, clUnion.m_fMinY);
                EXPECT_EQ(clBox.m_fMaxX, clUnion.m_fMaxX);
                EXPECT_EQ(clBox.m_fMaxY, clUnion.m_fMaxY);
                if (bOverlap) {
                    // Unlike the primary's box, the secondary's holds just the shape written last,
                    // not the union.
                    EXPECT_EQ(st.pclSecondary->GetAABB()->m_fMinX, clShape.m_fMinX);
                    EXPECT_EQ(st.pclSecondary->GetAABB()->m_fMaxY, clShape.m_fMaxY);
                }
            }
        }
    }
}

TEST(QuadWrite, SmallSquaresAroundTheFirstCell)
{
    const CellSet setFirst{{0, 0}};
    const CellSet setFour{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const struct {
        const char* pcName;
        float fMin, fMax;
        // The cells expected by area and by centre. The square from 0.01 to 0.05 touches cell 0
        // but not its centre at 0.15, so recording overlap marks nothing.
        CellSet setApplied, setCentres;
    } ast[] = {
        {"centre inside", 0.1f, 0.2f, setFirst, setFirst},
        {"centre outside", 0.01f, 0.05f, setFirst, {}},
        // The maximum lies in the next cell: the block holds both rows.
        {"over a cell edge", 0.05f, 0.55f, setFour, setFour},
    };
    for (const auto& st : ast) {
        for (bool bOverlap : {false, true}) {
            SCoverage stCoverage(bOverlap);
            stCoverage.clWrite.SetQuad(st.fMin, st.fMin, st.fMax, st.fMin, st.fMax, st.fMax, st.fMin, st.fMax);
            EXPECT_EQ(setCells(stCoverage.clPrimary.GetRoot()), bOverlap ? st.setCentres : st.setApplied)
                << st.pcName << (bOverlap ? " overlap" : " applied");
            EXPECT_TRUE(CMVQuadDebugger::CheckValidity(&stCoverage.clPrimary, stCoverage.pclSecondary.get()));
            // The box is kept even when no cell was marked.
            EXPECT_EQ(stCoverage.clPrimary.GetAABB()->m_fMaxX, st.fMax);
        }
    }
}

TEST(QuadWrite, DegenerateAndUnusableQuadsChangeNothing)
{
    const float fNaN = std::nanf("");
    const std::array<float, 8> aaf[] = {
        {1, 1, 1, 1, 1, 1, 1, 1},                 // one point
        {0.5f, 2, 3, 2, 7, 2, 1, 2},              // a horizontal line
        {2, 0.5f, 2, 3, 2, 9, 2, 1},              // a vertical line
        {0, 0, 3, 0, 3, fNaN, 0, 3},              // not a number
        {0, 0, 3, 0, 3, 3, 0, 2.0e6f},            // beyond the grid's float range
        {0, 0, 3, 0, 3, 3, -INFINITY, 3},
    };
    for (bool bOverlap : {false, true}) {
        SCoverage st(bOverlap), stReference(bOverlap);
        // Both coverages get the squares 0 to 3.1 and 2 to 5.1, which share 2 to 3.1. With overlap
        // recording the secondary is then not empty, and a change to either tree would show.
        for (SCoverage* pst : {&st, &stReference})
            for (float f : {0.0f, 2.0f})
                pst->clWrite.SetQuad(f, f, f + 3.1f, f, f + 3.1f, f + 3.1f, f, f + 3.1f);
        for (const auto& af : aaf) {
            // Only this coverage gets the unusable quads; the reference keeps the state from
            // before, nodes and boxes alike.
            st.clWrite.SetQuad(af[0], af[1], af[2], af[3], af[4], af[5], af[6], af[7]);
            EXPECT_TRUE(CMVQuadNode::Equal(st.clPrimary.GetRoot(), stReference.clPrimary.GetRoot()));
            EXPECT_TRUE(CMVQuadNode::Equal(st.pclSecondaryRoot(), stReference.pclSecondaryRoot()));
            for (CMVQuadTree* pcl : {&st.clPrimary, st.pclSecondary.get()}) {
                if (pcl == nullptr)
                    continue;
                const CMVQuadTree* pclRef = pcl == &st.clPrimary ? &stReference.clPrimary : stReference.pclSecondary.get();
                EXPECT_EQ(pcl->GetAABB()->m_fMinX, pclRef->GetAABB()->m_fMinX);
                EXPECT_EQ(pcl->GetAABB()->m_fMaxY, pclRef->GetAABB()->m_fMaxY);
            }
        }
    }
}

TEST(QuadWrite, WritingAgainRecordsTheOverlap)
{
    std::mt19937 clRandom(33);
    for (int n = 0; n < 20; ++n) {
        const Quad q = qRandom(clRandom, 10.0, 8.0);
        SCOPED_TRACE(strQuad(q));
        SCoverage stOnce(true), stTwice(true);
        // With overlap recording both trees follow the centre rule, so writing the same quad twice
        // must give a secondary equal to the primary of one write. The arithmetic is the same each
        // time, so no cell has to be left out.
        vWrite(stOnce.clWrite, q);
        vWrite(stTwice.clWrite, q);
        vWrite(stTwice.clWrite, q);
        EXPECT_TRUE(CMVQuadNode::Equal(stTwice.clPrimary.GetRoot(), stOnce.clPrimary.GetRoot()));
        EXPECT_TRUE(CMVQuadNode::Equal(stTwice.pclSecondaryRoot(), stOnce.clPrimary.GetRoot()));
    }
}

TEST(QuadWrite, CoveringAPartlyCoveredBlockMovesItIntoTheOverlap)
{
    // A triangle-like quad inside the block of cells 0..3, then a square over the whole block.
    SCoverage st(true);
    st.clWrite.SetQuad(0.05f, 0.05f, 1.1f, 0.07f, 0.6f, 0.5f, 0.08f, 1.0f);
    const CellSet setFirst = setCells(st.clPrimary.GetRoot());
    // Without any cells from the first quad the comparison with the secondary would prove nothing.
    ASSERT_FALSE(setFirst.empty());
    EXPECT_FALSE(st.clPrimary.GetRoot()->Packed());
    // Reaches 0.02 m past the block of 0 to 1.2 m. That takes in its 16 centres but not the
    // neighbouring ones at -0.15 and 1.35, so just this block is marked.
    st.clWrite.SetQuad(-0.02f, -0.02f, 1.22f, -0.02f, 1.22f, 1.22f, -0.02f, 1.22f);
    EXPECT_TRUE(CMVQuadDebugger::CheckValidity(&st.clPrimary, st.pclSecondary.get()));
    EXPECT_EQ(setCells(st.pclSecondaryRoot()), setFirst);
    // The block (level 2, lowest cell 0) is one packed node now.
    const CMVQuadNode* pcl = st.clPrimary.GetRoot();
    quadUint h = CMVQuadTree::HEAD_BIT;
    // Follows the path of cell 0 down from the root. At h = 2 the node is the one that splits by
    // that bit, so it spans 4 cells or 1.2 m. A missing child ends the walk with null, which the
    // assertion after it reports.
    while (h > 2 && pcl != nullptr && !pcl->Packed()) {
        bool x, y;
        CMVQuadTree::GetPath(0x80000000u, 0x80000000u, h, x, y);
        pcl = pcl->GetChild(x, y);
        h >>= 1;
    }
    ASSERT_NE(pcl, nullptr);
    EXPECT_TRUE(pcl->Packed());
}

TEST(QuadWrite, VertexOnACellCentresRay)
{
    // Cell (0, 0) has its centre at (0.15, 0.15); each quad has a vertex at y = 0.15 left of it.
    const struct {
        const char* pcName;
        std::array<float, 8> af;
        bool bMarked;
    } ast[] = {
        {"diamond through the ray", {-0.3f, 0.15f, 0.15f, -0.3f, 0.6f, 0.15f, 0.15f, 0.6f}, true},
        {"concave, through the ray", {-1, -1, 1, -1, 1, 1, -0.3f, 0.15f}, true},
        {"touching from above", {-0.3f, 0.15f, 0.2f, 0.5f, 0.1f, 0.9f, -0.5f, 0.5f}, false},
        {"touching from below", {-0.3f, 0.15f, -0.5f, -0.2f, 0.1f, -0.6f, 0.2f, -0.2f}, false},
    };
    for (const auto& st : ast) {
        SCoverage stCoverage(true);
        const auto& af = st.af;
        stCoverage.clWrite.SetQuad(af[0], af[1], af[2], af[3], af[4], af[5], af[6], af[7]);
        // In the first two quads the neighbours of that vertex lie on opposite sides of y = 0.15,
        // so the outline crosses the line there once and the centre is inside. In the touching
        // ones both lie on the same side, so the vertex must count as no crossing or as two.
        EXPECT_EQ(setCells(stCoverage.clPrimary.GetRoot()).count({0, 0}) != 0, st.bMarked) << st.pcName;
    }
}

} // namespace
