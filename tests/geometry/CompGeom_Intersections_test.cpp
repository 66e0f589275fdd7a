/*
 * Checks a sweep that reports the points where segments meet, each with the segments that take
 * part. Fixed cases pin down the records and their order, and random sets compare the sweep with a
 * test of every pair. Further tests cover the parts below it: a comparer that orders segments from
 * left to right at a sweep point shared by its copies, the order of segments by their upper ends,
 * and the choice of the smallest turn. The sweep runs from larger to smaller y, and from left to
 * right at equal y.
 */
#include "geometry/CompGeom_Intersections.h"

#include "geometry/SegmentIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

using namespace CompGeom;
using namespace CompGeom::Intersections;

namespace {

// Orders by the raw coordinates of p0, then p1, so a segment and its reverse count as different.
// It only brings two lists into the same order for comparison and is not the sweep order.
bool bLineLess(const line& a, const line& b)
{
    return std::tie(a.p0.x, a.p0.y, a.p1.x, a.p1.y) < std::tie(b.p0.x, b.p0.y, b.p1.x, b.p1.y);
}

std::vector<line> clSorted(std::vector<line> cl)
{
    std::sort(cl.begin(), cl.end(), bLineLess);
    return cl;
}

CIntersections clSweep(const std::vector<line>& cl, bool bInteriorOnly)
{
    CFindIntersectionInputIterator<std::vector<line>::const_iterator> clInput(cl.begin(), cl.end());
    CIntersections clResult{SIntersection()}; // replaced, not appended to
    vFindIntersections(clResult, clInput, bInteriorOnly, 1e-10);
    return clResult;
}

std::string strRecords(const CIntersections& cl)
{
    std::ostringstream os;
    for (const SIntersection& st : cl) {
        os << "(" << st.clPoint.x << "," << st.clPoint.y << "):";
        for (const line& l : st.clSegments)
            os << " [" << l.p0.x << "," << l.p0.y << " " << l.p1.x << "," << l.p1.y << "]";
        os << "; ";
    }
    return os.str();
}

struct SRecord {
    xy clPoint;
    std::vector<line> clSegments;
};

} // namespace

TEST(Intersections, RecordsAndTheirOrder)
{
    const line D1(0, 0, 10, 10), D2(0, 10, 10, 0);
    const line A(0, 10, 30, 7), B(10, 20, 60, -80), C(25, 9, 25, 0);
    const line E(0, 4, 7, 1), F(3, 3, 1, 9), G(1, 2, 8, 4);
    struct SCase {
        const char* pcName;
        std::vector<line> clIn;
        bool bInteriorOnly;
        std::vector<SRecord> clOut;
    };
    // A is y = 10 - 0.1x and B is y = 40 - 2x, so they meet at x = 30 / 1.9 = 15.789474. With
    // bInteriorOnly a segment that merely ends at the point is not listed, but the point keeps its
    // record, even with an empty segment list as in the end-to-end case.
    const std::vector<SCase> astCases = {
        {"diagonals", {D1, D2}, false, {{xy(5, 5), {D1, D2}}}},
        {"three through one point", {D1, D2, line(5, 0, 5, 10)}, false, {{xy(5, 5), {D1, D2, line(5, 0, 5, 10)}}}},
        {"end to end", {line(0, 0, 5, 5), line(5, 5, 10, 0)}, false, {{xy(5, 5), {line(0, 0, 5, 5), line(5, 5, 10, 0)}}}},
        {"end to end, interior only", {line(0, 0, 5, 5), line(5, 5, 10, 0)}, true, {{xy(5, 5), {}}}},
        {"T-junction", {line(0, 0, 10, 0), line(5, 0, 5, 5)}, false, {{xy(5, 0), {line(0, 0, 10, 0), line(5, 0, 5, 5)}}}},
        {"T-junction, interior only", {line(0, 0, 10, 0), line(5, 0, 5, 5)}, true, {{xy(5, 0), {line(0, 0, 10, 0)}}}},
        {"diagonals and a horizontal",
         {D1, D2, line(0, 2, 10, 2)},
         false,
         {{xy(5, 5), {D1, D2}}, {xy(2, 2), {D1, line(0, 2, 10, 2)}}, {xy(8, 2), {D2, line(0, 2, 10, 2)}}}},
        // After the first crossing the steep B lies left of A, so A meets C as its neighbour.
        {"neighbours swap", {A, B, C}, false, {{xy(15.789474, 8.421053), {A, B}}, {xy(25, 7.5), {A, C}}}},
        // E and G become neighbours only when F ends at (3, 3).
        {"neighbours after an end", {E, F, G}, false, {{xy(3.2, 2.628571), {E, G}}}},
        {"parallel", {line(0, 0, 10, 0), line(0, 1, 10, 1), line(0, 5, 10, 15), line(2, 5, 12, 15)}, false, {}},
        {"empty", {}, false, {}},
    };
    for (const SCase& c : astCases) {
        const CIntersections cl = clSweep(c.clIn, c.bInteriorOnly);
        ASSERT_EQ(cl.size(), c.clOut.size()) << c.pcName << ": " << strRecords(cl);
        for (size_t i = 0; i < cl.size(); ++i) {
            EXPECT_NEAR(cl[i].clPoint.x, c.clOut[i].clPoint.x, 1e-5) << c.pcName << ": " << strRecords(cl);
            EXPECT_NEAR(cl[i].clPoint.y, c.clOut[i].clPoint.y, 1e-5) << c.pcName << ": " << strRecords(cl);
            // Sorting both lists makes the order of segments within a record irrelevant, while the
            // order of the records still counts.
            EXPECT_EQ(clSorted(cl[i].clSegments), clSorted(c.clOut[i].clSegments)) << c.pcName << ": " << strRecords(cl);
        }
    }
}

// Every pair of segments that meets, found by the sweep and by testing every
// pair, on random segment sets and random polylines with a fixed seed.
TEST(Intersections, CrossingsEqualBruteForce)
{
    std::mt19937 clRandom(1234u);
    std::uniform_real_distribution<double> clUnit(0.0, 1.0);
    for (int iSet = 0; iSet < 40; ++iSet) {
        std::vector<line> cl;
        // Sizes run from 20 to 800 segments. Every third set has long segments, up to 200 along
        // each axis, the others up to 30.
        const size_t uiCount = 20 + 20 * static_cast<size_t>(iSet);
        const double dLength = iSet % 3 == 0 ? 400.0 : 60.0;
        xy p(500.0 * clUnit(clRandom), 500.0 * clUnit(clRandom));
        for (size_t i = 0; i < uiCount; ++i) {
            const xy q = p + xy(dLength * (clUnit(clRandom) - 0.5), dLength * (clUnit(clRandom) - 0.5));
            cl.emplace_back(p, q);
            // Odd sets are polylines: each segment starts where the last ended.
            p = iSet % 2 == 1 ? q : xy(500.0 * clUnit(clRandom), 500.0 * clUnit(clRandom));
        }

        std::map<std::pair<size_t, size_t>, xy> clBrute;
        for (size_t i = 0; i < cl.size(); ++i) {
            // Starting at i + 1 tests each pair once and puts the smaller index first in the key,
            // as the swept keys do below.
            for (size_t j = i + 1; j < cl.size(); ++j) {
                xy X;
                if (eIntersectSegments(cl[i], cl[j], X, false) == Point)
                    clBrute[{i, j}] = X;
            }
        }

        // Turns a reported segment back into its input index by comparing values. One that is not
        // in the input gives cl.size(), which the check on the larger index catches.
        auto uiIndex = [&cl](const line& s) {
            return static_cast<size_t>(std::find(cl.begin(), cl.end(), s) - cl.begin());
        };
        std::map<std::pair<size_t, size_t>, xy> clSwept;
        const CIntersections clRecords = clSweep(cl, false);
        for (size_t k = 0; k < clRecords.size(); ++k) {
            const SIntersection& st = clRecords[k];
            if (k > 0) { // sweep order: larger y first, then smaller x
                EXPECT_TRUE(bSweepBefore(clRecords[k - 1].clPoint, st.clPoint));
            }
            // Three random segments through one point are practically impossible, so crossings and
            // polyline joints alike list two.
            ASSERT_EQ(st.clSegments.size(), 2u) << "set " << iSet;
            size_t a = uiIndex(st.clSegments[0]), b = uiIndex(st.clSegments[1]);
            ASSERT_LT(std::max(a, b), cl.size());
            // emplace gives false for a key already present, so a pair reported twice fails here.
            EXPECT_TRUE(clSwept.emplace(std::make_pair(std::min(a, b), std::max(a, b)), st.clPoint).second);
        }
        // With equal sizes, finding each brute-force pair among the swept ones shows that both
        // sets are the same.
        ASSERT_EQ(clSwept.size(), clBrute.size()) << "set " << iSet;
        for (const auto& st : clBrute) {
            const auto it = clSwept.find(st.first);
            ASSERT_NE(it, clSwept.end()) << "set " << iSet << ": " << st.first.first << "," << st.first.second;
            EXPECT_NEAR(it->second.x, st.second.x, 1e-9);
            EXPECT_NEAR(it->second.y, st.second.y, 1e-9);
        }
    }
}

TEST(Intersections, SegmentsThatAreNotFiniteAreLeftOut)
{
    // Ordered comparisons with NaN are false, so such a segment has no place in a sorted order.
    // The two finite diagonals must still give their crossing.
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const CIntersections cl = clSweep({line(0, 0, 10, 10), line(dNaN, 0, 5, 5), line(0, 10, 10, 0),
                                       line(0, std::numeric_limits<double>::infinity(), 3, 3)},
                                      false);
    ASSERT_EQ(cl.size(), 1u);
    EXPECT_EQ(cl[0].clPoint, xy(5, 5));
}

TEST(Intersections, ComparerCopiesShareTheSweepPoint)
{
    // Two segments crossing at (5, 5): their order flips with the sweep point.
    const line a(0, 10, 10, 0), b(0, 0, 10, 10);
    CStatusStructureComparer clFirst;
    *clFirst.pclSweepPoint() = xy(0, 8);
    {
        const CStatusStructureComparer clCopy(clFirst);
        CStatusStructureComparer clAssigned;
        clAssigned = clCopy;
        EXPECT_EQ(clAssigned.iCompare(a, b), 0); // at y = 8, a lies left
        // At y = 8, a is at x = 2 and b at x = 8; at y = 2 it is the other way round. The write
        // goes through a copy that is gone before clFirst is asked again, so the point must
        // outlive the copy.
        vWritePoint(clCopy.pclSweepPoint(), xy(0, 2));
    }
    EXPECT_EQ(clFirst.iCompare(a, b), 1); // moved through the copy
    EXPECT_EQ(clFirst.iCompare(a, a), 2);
    // Meeting on the sweep line: ordered as they lie just below it.
    vWritePoint(clFirst.pclSweepPoint(), xy(5, 5));
    // Just below y = 5 the falling a has x above 5 and b has x below 5, so b comes first.
    EXPECT_EQ(clFirst.iCompare(a, b), 1);
    EXPECT_EQ(clFirst.iCompare(b, a), 0);
    // A horizontal segment through the sweep point sorts after one crossing there.
    const line h(0, 5, 10, 5);
    EXPECT_EQ(clFirst.iCompare(h, a), 1);
    EXPECT_EQ(clFirst.iCompare(a, h), 0);
}

TEST(Intersections, SegmentOrderAndSmallestTurn)
{
    EXPECT_TRUE(bSegmentBefore(line(0, 0, 0, 10), line(1, 0, 1, 9)));   // upper end higher
    EXPECT_TRUE(bSegmentBefore(line(0, 10, 0, 0), line(1, 10, 1, 0)));  // same y, smaller x
    EXPECT_TRUE(bSegmentBefore(line(0, 10, 0, 5), line(0, 10, 5, 5)));  // same upper end: lower end first
    EXPECT_FALSE(bSegmentBefore(line(0, 10, 0, 5), line(0, 5, 0, 10))); // the same segment reversed

    const line s(0, 0, 10, 0);
    // The first two entries are s and its reverse, which must not be chosen. The last one points
    // up at 1.373, so its clockwise turn is 2 pi - 1.373 = 4.910, less pi = 1.768.
    const std::vector<line> cl{s, line(10, 0, 0, 0), line(5, 0, 5, 5), line(5, 0, 10, -5), line(5, 0, 6, 5)};
    // Clockwise turns (reduced by pi above pi): 1.571, 0.785, 1.768; counter-clockwise: 1.571, 2.356, 1.373.
    EXPECT_EQ(iSmallestTurn(s, cl, false, 0), 3);
    EXPECT_EQ(iSmallestTurn(s, cl, true, 0), 4);
    // The last argument is the index where the search starts: 4 leaves one candidate, 5 leaves
    // none.
    EXPECT_EQ(iSmallestTurn(s, cl, false, 4), 4);
    EXPECT_EQ(iSmallestTurn(s, cl, false, 5), -1);
    EXPECT_EQ(iSmallestTurn(s, {line(5, 0, 5, 5)}, false, 0), -1);
    EXPECT_EQ(iSmallestTurn(s, {s, line(10, 0, 0, 0)}, false, 0), -1);
}
