/*
 * Tests a binary tree over a polyline in which each node covers a run of points with a chord and
 * the widths of a strip to its left and right. Small shapes fix the strips, the splits, the leaf
 * walks and the dump text; larger ones compare the nearest-chord search with a pass over all
 * segments. The search returns the distance and fills in the chord and the foot point, which the
 * tests check against each other. Signed distances follow the side of the reported chord, with
 * right being negative.
 */
#include "geometry/StripTree.h"

#include "geometry/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

using CompGeom::StripTree::CLeafIterator;
using CompGeom::StripTree::CStripTree;
namespace P = CompGeom::Primitives;

namespace {

// Compares each coordinate separately; a mismatch is recorded and the calling test goes on.
void vExpectPoint(const xy& a, const xy& b, double dTol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, dTol);
    EXPECT_NEAR(a.y, b.y, dTol);
}

void vExpectLine(const line& a, const line& b, double dTol = 1e-12)
{
    vExpectPoint(a.p0, b.p0, dTol);
    vExpectPoint(a.p1, b.p1, dTol);
}

// Collects the leaf chords in walking order. The resolution 0.0 makes the walk go down to the
// leaves instead of stopping at a thin inner node.
std::vector<line> clLeaves(const CStripTree& clTree, bool bReverse = false)
{
    std::vector<line> cl;
    for (CLeafIterator it(&clTree, 0.0, bReverse); it != CLeafIterator::clEnd(); ++it)
        cl.push_back(it->stChord());
    return cl;
}

// Builds a tree from a first and a past-the-end pointer. Callers often pass a temporary list that
// is gone before the tree is used, so the tree must not depend on the points after construction.
CStripTree clTree(const std::vector<xy>& clPoints, double dTolerance = 0.05)
{
    return CStripTree(clPoints.data(), clPoints.data() + clPoints.size(), dTolerance);
}

} // namespace

TEST(StripTree, TwoPointsMakeOneLeaf)
{
    const CStripTree t = clTree({xy(1, 1), xy(4, 5)});
    EXPECT_TRUE(t.bIsLeaf());
    EXPECT_EQ(t.stChord(), line(1, 1, 4, 5));
    EXPECT_EQ(t.fWidthLeft(), 0.0f);
    EXPECT_EQ(t.fWidthRight(), 0.0f);
    // The chord spans 3 by 4, so its length is 5. A lone leaf has depth 1, not 0.
    EXPECT_FLOAT_EQ(t.fLength(), 5.0f);
    EXPECT_EQ(t.uiLeafCount(), 1u);
    EXPECT_EQ(t.uiDepth(), 1u);
}

TEST(StripTree, PointsInOrderOnALineMakeOneLeaf)
{
    std::vector<xy> cl;
    for (int i = 0; i <= 50; ++i)
        cl.emplace_back(2.0 * i, -1.0 * i);
    const CStripTree t = clTree(cl, 0.0);
    // Even at tolerance 0 the 51 points collapse into one leaf, since none lies off the chord.
    // Inputs meant to give a leaf per segment must therefore avoid collinear runs.
    EXPECT_EQ(t.uiLeafCount(), 1u);
    EXPECT_EQ(t.dWidth(), 0.0);
    EXPECT_EQ(t.stChord(), line(0, 0, 100, -50));
}

TEST(StripTree, ClosedRunEndsItsChordAtTheLastPointOffTheStart)
{
    {
        CStripTree t;
        const std::vector<xy> cl{xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10), xy(0, 0)};
        int iSplit = 0;
        // Called directly on an empty tree; both indices are inclusive. Joining the first and last
        // points would give a chord without length or direction, so the end is moved back to a
        // point that differs from the start.
        t.vComputeStrip(cl.data(), 0, 4, &iSplit);
        EXPECT_EQ(t.stChord(), line(0, 0, 0, 10));
        EXPECT_EQ(iSplit, 1); // the only point right of the chord
    }
    {
        // Points equal to the start at the end of the run are passed over.
        CStripTree t;
        const std::vector<xy> cl{xy(0, 0), xy(10, 0), xy(5, 5), xy(0, 0), xy(0, 0)};
        int iSplit = 0;
        t.vComputeStrip(cl.data(), 0, 4, &iSplit);
        EXPECT_EQ(t.stChord(), line(0, 0, 5, 5));
    }
}

TEST(StripTree, RightAngleCorner)
{
    const CStripTree t = clTree({xy(0, 0), xy(10, 0), xy(10, 10)});
    // The child nodes read below exist only when the root is not a leaf.
    ASSERT_FALSE(t.bIsLeaf());
    EXPECT_EQ(t.uiLeafCount(), 2u);
    EXPECT_EQ(t.uiDepth(), 2u);
    EXPECT_EQ(t.pclFront()->stChord(), line(0, 0, 10, 0));
    EXPECT_EQ(t.pclBack()->stChord(), line(10, 0, 10, 10));
    // The root chord runs from (0, 0) to (10, 10). The corner (10, 0) lies 10 / sqrt(2) = sqrt(50)
    // to its right, and nothing lies to its left.
    EXPECT_FLOAT_EQ(t.fWidthRight(), static_cast<float>(std::sqrt(50.0)));
    EXPECT_EQ(t.fWidthLeft(), 0.0f);

    line s;
    xy f;
    EXPECT_NEAR(t.dDistanceTo(xy(5, 1), s, f, false), 1.0, 1e-12);
    EXPECT_EQ(s, line(0, 0, 10, 0));
    vExpectPoint(f, xy(5, 0));
    // (11, 5) is right of the chord heading up, hence -1. The last argument set to true drops the
    // sign.
    EXPECT_NEAR(t.dDistanceTo(xy(11, 5), s, f, false), -1.0, 1e-12);
    EXPECT_EQ(s, line(10, 0, 10, 10));
    EXPECT_NEAR(t.dDistanceTo(xy(11, 5), s, f, true), 1.0, 1e-12);
}

TEST(StripTree, EquallyNearChordsReportTheLaterOne)
{
    // (5, 5) is 5 m from all three sides of the U.
    const CStripTree t = clTree({xy(0, 10), xy(0, 0), xy(10, 0), xy(10, 10)});
    line s;
    xy f;
    // The search must replace its best chord on an equal distance too, or an earlier side would be
    // reported.
    EXPECT_DOUBLE_EQ(t.dDistanceTo(xy(5, 5), s, f, true), 5.0);
    EXPECT_EQ(s, line(10, 0, 10, 10));
    vExpectPoint(f, xy(10, 5));
}

TEST(StripTree, AnswersBeyondBothEnds)
{
    const CStripTree t = clTree({xy(0, 0), xy(10, 0.5), xy(20, 0)});
    line s;
    xy f;
    struct SCase {
        xy p;
        double dSigned;
        line stSegment;
        xy clFoot;
    } const astCases[] = {
        {xy(-5, 3), std::sqrt(34.0), line(0, 0, 10, 0.5), xy(0, 0)},
        {xy(-5, -3), -std::sqrt(34.0), line(0, 0, 10, 0.5), xy(0, 0)},
        {xy(25, 3), std::sqrt(34.0), line(10, 0.5, 20, 0), xy(20, 0)},
        {xy(25, -3), -std::sqrt(34.0), line(10, 0.5, 20, 0), xy(20, 0)},
        {xy(30, 0), 10.0, line(10, 0.5, 20, 0), xy(20, 0)}, // on the end chord's line: positive
    };
    // Beyond an end the foot is the end point, 5 along and 3 across, so the distance is sqrt(34).
    // The sign still comes from the side of the end chord extended past its end.
    for (const SCase& c : astCases) {
        EXPECT_NEAR(t.dDistanceTo(c.p, s, f, false), c.dSigned, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_EQ(s, c.stSegment);
        vExpectPoint(f, c.clFoot);
    }
}

TEST(StripTree, StripDistance)
{
    // The strip lies wholly to the right of the chord from (0, 0) to (10, 10) and is sqrt(50)
    // wide. A point left of the chord is thus measured to the chord itself: (2, 4) is 2 / sqrt(2)
    // away.
    const CStripTree t = clTree({xy(0, 0), xy(10, 0), xy(10, 10)});
    EXPECT_EQ(t.dDistanceToStrip(xy(6, 3)), 0.0);   // inside
    EXPECT_EQ(t.dDistanceToStrip(xy(9, 0.5)), 0.0);  // inside, near the corner
    EXPECT_NEAR(t.dDistanceToStrip(xy(12, 12)), std::sqrt(8.0), 1e-6); // beyond the end: to the end edge
    EXPECT_NEAR(t.dDistanceToStrip(xy(-1, -1)), std::sqrt(2.0), 1e-6); // behind the start edge
    EXPECT_NEAR(t.dDistanceToStrip(xy(2, 4)), std::sqrt(2.0), 1e-6);   // beside, left of the chord
    // A leaf without width measures to its chord.
    EXPECT_DOUBLE_EQ(t.pclFront()->dDistanceToStrip(xy(12, 3)), std::sqrt(13.0));
}

TEST(StripTree, ShiftMovesChordsAndEdgesOnly)
{
    const std::vector<xy> cl{xy(0, 0), xy(10, 0), xy(10, 10), xy(3, 14)};
    // The shift changes a tree in place, so a second tree of the same points serves as reference.
    const CStripTree a = clTree(cl);
    CStripTree b = clTree(cl);
    b.vShift(xy(1, 2));
    // Walks both trees in step with an explicit stack, so that matching nodes are compared at each
    // level.
    std::vector<std::pair<const CStripTree*, const CStripTree*>> clPairs{{&a, &b}};
    size_t uiNodes = 0;
    while (!clPairs.empty()) {
        const auto st = clPairs.back();
        clPairs.pop_back();
        ++uiNodes;
        vExpectLine(st.second->stChord(), st.first->stChord() + xy(1, 2));
        vExpectLine(st.second->stStartEdge(), st.first->stStartEdge() + xy(1, 2));
        vExpectLine(st.second->stEndEdge(), st.first->stEndEdge() + xy(1, 2));
        EXPECT_EQ(st.second->fWidthLeft(), st.first->fWidthLeft());
        EXPECT_EQ(st.second->fWidthRight(), st.first->fWidthRight());
        EXPECT_EQ(st.second->fLength(), st.first->fLength());
        // Must hold before the children are pushed, because both trees are assumed to have them.
        ASSERT_EQ(st.first->bIsLeaf(), st.second->bIsLeaf());
        if (!st.first->bIsLeaf()) {
            clPairs.push_back({st.first->pclFront(), st.second->pclFront()});
            clPairs.push_back({st.first->pclBack(), st.second->pclBack()});
        }
    }
    // Three segments give three leaves, and a binary tree with three leaves has two inner nodes.
    // The count shows that the walk covered the whole tree.
    EXPECT_EQ(uiNodes, 5u);
}

TEST(StripTree, LeafWalks)
{
    const std::vector<xy> cl{xy(0, 0), xy(10, 0), xy(10, 10), xy(20, 10), xy(20, 20)};
    const CStripTree t = clTree(cl);
    const std::vector<line> clForward = clLeaves(t);
    ASSERT_EQ(clForward.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(clForward[i], line(cl[i], cl[i + 1]));
    // Reversal changes the order of the leaves but not the direction of their chords, so turning
    // the list around must reproduce the forward walk exactly.
    const std::vector<line> clBackward = clLeaves(t, true);
    EXPECT_EQ(std::vector<line>(clBackward.rbegin(), clBackward.rend()), clForward);

    // A rectangle that meets no strip ends the walk at once.
    EXPECT_TRUE(CLeafIterator(&t, 0.0, line(30, 30, 40, 40)).bAtEnd());
    EXPECT_TRUE(CLeafIterator(&t, 0.0, line(30, 30, 40, 40)) == CLeafIterator::clEnd());
    // A rectangle around the middle of the third chord yields that one only.
    std::vector<line> clHit;
    for (CLeafIterator it(&t, 0.0, line(14, 9, 16, 11)); it != CLeafIterator::clEnd(); ++it)
        clHit.push_back(it->stChord());
    ASSERT_EQ(clHit.size(), 1u);
    EXPECT_EQ(clHit[0], line(10, 10, 20, 10));
    // A coarse resolution stops at the first node thinner than it.
    size_t uiCoarse = 0;
    for (CLeafIterator it(&t, 1e9); it != CLeafIterator::clEnd(); ++it)
        ++uiCoarse;
    // The root itself is thinner than 1e9, so it is the only node delivered.
    EXPECT_EQ(uiCoarse, 1u);
}

TEST(StripTree, DumpFormat)
{
    const CStripTree t = clTree({xy(0, 0), xy(10, 0), xy(10, 10)});
    std::ostringstream os;
    t.vDump(os, 0);
    // The text is compared whole: a node comes before its children, each level is indented by two
    // blanks, and the root's width sqrt(50) is printed with six digits.
    EXPECT_EQ(os.str(),
              "[(E=0.0,N=0.0),(E=10.0,N=10.0)],wl=0,wr=7.07107,{d=2,leaves=2}\n"
              "  [(E=0.0,N=0.0),(E=10.0,N=0.0)],wl=0,wr=0,{d=1,leaves=1}\n"
              "  [(E=10.0,N=0.0),(E=10.0,N=10.0)],wl=0,wr=0,{d=1,leaves=1}\n");
}

TEST(StripTree, DamagedPointsGiveAnAnswerWithoutLooping)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    const std::vector<xy> cl{xy(0, 0), xy(dNaN, 1), xy(5, dInf), xy(10, 0), xy(10, 10)};
    const CStripTree t = clTree(cl);
    line s;
    xy f;
    // The result is not checked, since no distance is meaningful here; the point is that building
    // and searching come to an end.
    t.dDistanceTo(xy(3, 3), s, f, false);
    EXPECT_GE(t.uiLeafCount(), 1u);
}

TEST(StripTree, DeepTreeOfASpiral)
{
    // An outward spiral splits close to one point at a time: a deep tree
    // must neither exhaust the stack nor lose the nearest chord.
    std::vector<xy> cl;
    for (int i = 0; i < 20000; ++i) {
        // The radius grows from 1 to about 201 while each step turns by 0.05, so neighbouring
        // turns lie close together and many chords compete to be nearest.
        const double a = 0.05 * i;
        cl.emplace_back((1.0 + 0.01 * i) * std::cos(a), (1.0 + 0.01 * i) * std::sin(a));
    }
    const CStripTree t = clTree(cl, 0.0);
    // At tolerance 0 each of the 19999 segments must keep a leaf of its own.
    EXPECT_EQ(t.uiLeafCount(), cl.size() - 1);
    line s;
    xy f;
    // About 38.9 from the centre, between the turns rather than outside them.
    const xy p(37.0, -12.0);
    double dBrute = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < cl.size(); ++i)
        dBrute = std::min(dBrute, P::dDistanceToSegment(line(cl[i - 1], cl[i]), p, nullptr));
    EXPECT_NEAR(t.dDistanceTo(p, s, f, true), dBrute, 1e-9);
    std::ostringstream os;
    // The dump visits the same deep tree, so it is held to the same demand on the stack.
    t.vDump(os, 0);
    EXPECT_FALSE(os.str().empty());
}

// Nearest chord by the tree against a pass over every segment, on random
// polylines with a fixed seed: a wandering pass near the origin, the same
// kind of pass at UTM coordinates (where products of whole coordinates lose
// micrometres) and a scatter of points.
TEST(StripTree, NearestSegmentEqualsBruteForce)
{
    std::mt19937 clRandom(20240611u);
    std::uniform_real_distribution<double> clUnit(0.0, 1.0);
    // At least ten points, so the second and the last but one used for the queries exist.
    for (const size_t uiCount : {10u, 100u, 1000u, 10000u}) {
        for (int iShape = 0; iShape < 3; ++iShape) {
            std::vector<xy> cl;
            xy p = iShape == 1 ? xy(500000.0, 5500000.0) : xy(500.0, 500.0);
            double dHeading = 0.0;
            for (size_t i = 0; i < uiCount; ++i) {
                if (iShape < 2) {
                    // Each step turns by at most 0.3 and is 0.5 to 3.5 long, so the line bends
                    // gently like a driven track.
                    dHeading += (clUnit(clRandom) - 0.5) * 0.6;
                    p += xy(std::cos(dHeading), std::sin(dHeading)) * (0.5 + 3.0 * clUnit(clRandom));
                } else {
                    p = xy(1000.0 * clUnit(clRandom), 1000.0 * clUnit(clRandom));
                }
                cl.push_back(p);
            }
            double dMinX = 1e300, dMinY = 1e300, dMaxX = -1e300, dMaxY = -1e300;
            for (const xy& q : cl) {
                dMinX = std::min(dMinX, q.x);
                dMaxX = std::max(dMaxX, q.x);
                dMinY = std::min(dMinY, q.y);
                dMaxY = std::max(dMaxY, q.y);
            }
            // The fixed 5 keeps some room around a line that has almost no extent in one
            // direction.
            const double dMarginX = 0.3 * (dMaxX - dMinX) + 5.0, dMarginY = 0.3 * (dMaxY - dMinY) + 5.0;

            // Tolerance 0: every segment is a leaf. Tolerance 0.05: the leaves
            // are the tree's own chords, and the brute force runs over those.
            for (const double dTolerance : {0.0, 0.05}) {
                const CStripTree t = clTree(cl, dTolerance);
                std::vector<line> clChords;
                if (dTolerance == 0.0) {
                    for (size_t i = 1; i < cl.size(); ++i)
                        clChords.emplace_back(cl[i - 1], cl[i]);
                    // Exact equality in order: the leaves take their end points over unrounded,
                    // and no segment is merged, lost or swapped.
                    ASSERT_EQ(clLeaves(t), clChords);
                } else {
                    clChords = clLeaves(t);
                }
                for (int iQuery = 0; iQuery < 400; ++iQuery) {
                    // Anywhere around the line, beyond one of its two ends, or
                    // a vehicle's distance from a vertex.
                    xy q(dMinX - dMarginX + (dMaxX - dMinX + 2 * dMarginX) * clUnit(clRandom),
                         dMinY - dMarginY + (dMaxY - dMinY + 2 * dMarginY) * clUnit(clRandom));
                    // The remaining quarter of the queries keeps the point drawn above. The other
                    // three aim at spots that a uniform draw would seldom hit, namely past either
                    // end, by up to five lengths of the end segment, and close to a vertex.
                    if (iQuery % 4 == 1)
                        q = cl.front() + (cl.front() - cl[1]) * (5.0 * clUnit(clRandom)) + xy(clUnit(clRandom), 0.0);
                    else if (iQuery % 4 == 2)
                        q = cl.back() + (cl.back() - cl[cl.size() - 2]) * (5.0 * clUnit(clRandom)) + xy(0.0, clUnit(clRandom));
                    else if (iQuery % 4 == 3)
                        q = cl[static_cast<size_t>(clUnit(clRandom) * (cl.size() - 1))] +
                            xy(30.0 * clUnit(clRandom) - 15.0, 30.0 * clUnit(clRandom) - 15.0);

                    double dBrute = std::numeric_limits<double>::infinity();
                    // The reference knows nothing of strips, so a subtree wrongly skipped by the
                    // search shows up as a larger distance there.
                    for (const line& s : clChords)
                        dBrute = std::min(dBrute, P::dDistanceToSegment(s, q, nullptr));
                    line s;
                    xy f;
                    const double d = t.dDistanceTo(q, s, f, false);
                    ASSERT_NEAR(std::fabs(d), dBrute, 1e-9) << uiCount << " points, shape " << iShape << ", tolerance " << dTolerance << ", query " << iQuery;
                    // The segment reported is one of the nearest, the foot lies on
                    // it, and the sign is the side of that segment.
                    EXPECT_NEAR(P::dDistanceToSegment(s, q, nullptr), dBrute, 1e-9);
                    // Recomputed from the reported segment, so the foot and the segment cannot
                    // come from different chords.
                    vExpectPoint(f, P::clClosestPoint(s, q), 1e-9);
                    // A point exactly on the line of the segment counts as not right, so its
                    // distance must not be negative.
                    EXPECT_EQ(d < 0.0, P::eSide(q, s) == P::Right);
                }
            }
        }
    }
}
