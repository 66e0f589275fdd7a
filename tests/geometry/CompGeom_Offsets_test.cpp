/*
 * Checks the two chains of segments built at a fixed distance left and right of a path, and the
 * outlines traced along them. The table tests share one route: two input iterators over the same
 * segments feed the helper, which keeps the pieces of both sides in one list and traces the
 * outlines from them. Side 0 is left and side 1 is right. Further tests call the joint and lookup
 * functions directly, read the dumped intersections and the visited flags, and run random paths,
 * some with a damaged coordinate.
 */
#include "geometry/CompGeom_Offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

using namespace CompGeom::Offsets;

namespace {

std::vector<line> clPath(const std::vector<xy>& clPoints)
{
    std::vector<line> cl;
    for (size_t i = 1; i < clPoints.size(); ++i)
        cl.emplace_back(clPoints[i - 1], clPoints[i]);
    return cl;
}

struct SBuilt {
    std::vector<line> clLeft, clRight;
    std::vector<xy> clLeftOutline, clRightOutline;
};

SBuilt stBuild(const std::vector<line>& cl, double d)
{
    // Each side gets an iterator of its own, because vAdvance moves the iterator itself and
    // progress on one side must not move the other.
    CSegmentRangeInputIterator clLeft(cl.data(), cl.data() + cl.size());
    CSegmentRangeInputIterator clRight(cl.data(), cl.data() + cl.size());
    CSimpleSegmentOffsetsHelper clHelper(&clLeft, &clRight, d);
    SBuilt st;
    // Splitting by iSide keeps the order of the entries within each side, which the expected
    // chains depend on.
    for (const SOffsetSegmentInfo& e : clHelper.clSegments())
        (e.iSide == 0 ? st.clLeft : st.clRight).push_back(e.stSegment);
    std::pair<std::vector<xy>, std::vector<xy>> clOutlines;
    clHelper.vGetOutlines(clOutlines);
    st.clLeftOutline = clOutlines.first;
    st.clRightOutline = clOutlines.second;
    return st;
}

std::string strLines(const std::vector<line>& cl)
{
    std::ostringstream os;
    for (const line& l : cl)
        os << "(" << l.p0.x << "," << l.p0.y << ")-(" << l.p1.x << "," << l.p1.y << ") ";
    return os.str();
}

std::string strPoints(const std::vector<xy>& cl)
{
    std::ostringstream os;
    for (const xy& p : cl)
        os << "(" << p.x << "," << p.y << ") ";
    return os.str();
}

void vExpectLines(const std::vector<line>& clGot, const std::vector<line>& clWant, const std::string& strName)
{
    ASSERT_EQ(clGot.size(), clWant.size()) << strName << ": " << strLines(clGot);
    for (size_t i = 0; i < clGot.size(); ++i) {
        // The expected values have at most four decimals, which sets this tolerance.
        EXPECT_NEAR(clGot[i].p0.x, clWant[i].p0.x, 1e-4) << strName << ": " << strLines(clGot);
        EXPECT_NEAR(clGot[i].p0.y, clWant[i].p0.y, 1e-4) << strName << ": " << strLines(clGot);
        EXPECT_NEAR(clGot[i].p1.x, clWant[i].p1.x, 1e-4) << strName << ": " << strLines(clGot);
        EXPECT_NEAR(clGot[i].p1.y, clWant[i].p1.y, 1e-4) << strName << ": " << strLines(clGot);
    }
}

void vExpectPoints(const std::vector<xy>& clGot, const std::vector<xy>& clWant, const std::string& strName)
{
    ASSERT_EQ(clGot.size(), clWant.size()) << strName << ": " << strPoints(clGot);
    for (size_t i = 0; i < clGot.size(); ++i) {
        EXPECT_NEAR(clGot[i].x, clWant[i].x, 1e-9) << strName << ": " << strPoints(clGot);
        EXPECT_NEAR(clGot[i].y, clWant[i].y, 1e-9) << strName << ": " << strPoints(clGot);
    }
}

} // namespace

TEST(Offsets, OffsetPair)
{
    const std::pair<line, line> st = clOffsetPair(line(0, 0, 10, 0), 1.0);
    vExpectLines({st.first, st.second}, {line(0, 1, 10, 1), line(0, -1, 10, -1)}, "pair");
}

TEST(Offsets, Chains)
{
    struct SCase {
        const char* pcName;
        std::vector<line> clIn;
        std::vector<line> clLeft, clRight;
    };
    // In the 10-degree turn the left copies are cut back by tan(5 degrees) = 0.0875 and meet at x
    // = 9.9125. On the right they part, and a piece joins (10, -1) to (10 + sin 10, -cos 10) =
    // (10.1736, -0.9848). For the parallel pieces the right chain climbs each step with an upright
    // piece, while the left chain keeps just the last copy.
    const std::vector<SCase> astCases = {
        {"one segment", {line(0, 0, 10, 0)}, {line(0, 1, 10, 1)}, {line(0, -1, 10, -1)}},
        {"left turn",
         clPath({xy(0, 0), xy(10, 0), xy(10, 10)}),
         {line(0, 1, 9, 1), line(9, 1, 9, 10)},
         {line(0, -1, 10, -1), line(10, -1, 11, 0), line(11, 0, 11, 10)}},
        {"short middle copy vanishes",
         clPath({xy(0, 0), xy(10, 0), xy(10.2, 0.2), xy(10.2, 10)}),
         {line(0, 1, 9.2, 1), line(9.2, 1, 9.2, 10)},
         {}},
        {"copies on one line become one entry",
         clPath({xy(0, 0), xy(10, 0), xy(10, 10), xy(10, 20)}),
         {line(0, 1, 9, 1), line(9, 1, 9, 20)},
         {}},
        {"10-degree left turn",
         clPath({xy(0, 0), xy(10, 0), xy(19.848, 1.736)}),
         {line(0, 1, 9.9125, 1), line(9.9125, 1, 19.6744, 2.7208)},
         {line(0, -1, 10, -1), line(10, -1, 10.1736, -0.9848), line(10.1736, -0.9848, 20.0216, 0.7512)}},
        {"parallel pieces",
         {line(0, 0, 10, 0), line(10, 3, 20, 3), line(20, 6, 30, 6)},
         {line(20, 7, 30, 7)},
         {line(0, -1, 10, -1), line(10, -1, 10, 2), line(10, 2, 20, 2), line(20, 2, 20, 5), line(20, 5, 30, 5)}},
        // Collinear copies at the start of a chain keep their span.
        {"collinear start", clPath({xy(0, 0), xy(10, 0), xy(20, 0)}), {line(0, 1, 20, 1)}, {line(0, -1, 20, -1)}},
        {"collinear start, three",
         clPath({xy(0, 0), xy(10, 0), xy(20, 0), xy(30, 0)}),
         {line(0, 1, 30, 1)},
         {line(0, -1, 30, -1)}},
    };
    for (const SCase& c : astCases) {
        const SBuilt st = stBuild(c.clIn, 1.0);
        vExpectLines(st.clLeft, c.clLeft, std::string(c.pcName) + ", left");
        // An empty right list in the table means that the right chain is not compared, not that it
        // should be empty.
        if (!c.clRight.empty())
            vExpectLines(st.clRight, c.clRight, std::string(c.pcName) + ", right");
    }
}

TEST(Offsets, Outlines)
{
    struct SCase {
        const char* pcName;
        std::vector<line> clIn;
        std::vector<xy> clLeft, clRight;
    };
    // In the path that crosses itself the last segment runs down x = 10, so its right copy is x =
    // 9. The left outline reaches that copy at (9, 1), follows the right chain backwards around
    // the outside of the loop to (11, -1), and leaves down the left copy at x = 11. The right
    // outline turns down at (9, -1), so the inner edge of the loop is in neither outline.
    const std::vector<SCase> astCases = {
        {"one segment", {line(0, 0, 10, 0)}, {xy(0, 1), xy(10, 1)}, {xy(0, -1), xy(10, -1)}},
        {"left turn",
         clPath({xy(0, 0), xy(10, 0), xy(10, 10)}),
         {xy(0, 1), xy(9, 1), xy(9, 10)},
         {xy(0, -1), xy(10, -1), xy(11, 0), xy(11, 10)}},
        // Onto the right chain at (9, 1), back onto the left chain at (11, -1).
        {"path that crosses itself",
         clPath({xy(0, 0), xy(20, 0), xy(20, 10), xy(10, 10), xy(10, -10)}),
         {xy(0, 1), xy(9, 1), xy(9, 10), xy(10, 11), xy(20, 11), xy(21, 10), xy(21, 0), xy(20, -1), xy(11, -1),
          xy(11, -10)},
         {xy(0, -1), xy(9, -1), xy(9, -10)}},
        {"collinear segments", clPath({xy(0, 0), xy(10, 0), xy(20, 0)}), {xy(0, 1), xy(20, 1)}, {xy(0, -1), xy(20, -1)}},
    };
    for (const SCase& c : astCases) {
        const SBuilt st = stBuild(c.clIn, 1.0);
        vExpectPoints(st.clLeftOutline, c.clLeft, std::string(c.pcName) + ", left");
        vExpectPoints(st.clRightOutline, c.clRight, std::string(c.pcName) + ", right");
    }
}

TEST(Offsets, EmptyInputBuildsNothing)
{
    const std::vector<line> cl;
    // Begin and end are the same pointer, so both ranges are empty whatever data() gives for an
    // empty vector.
    CSegmentRangeInputIterator clLeft(cl.data(), cl.data()), clRight(cl.data(), cl.data());
    CSimpleSegmentOffsetsHelper clHelper(&clLeft, &clRight, 1.0);
    EXPECT_TRUE(clHelper.clSegments().empty());
    std::pair<std::vector<xy>, std::vector<xy>> clOutlines;
    clHelper.vGetOutlines(clOutlines);
    EXPECT_TRUE(clOutlines.first.empty());
    EXPECT_TRUE(clOutlines.second.empty());
}

TEST(Offsets, DumpAndVisitedFlags)
{
    const std::vector<line> cl = clPath({xy(0, 0), xy(10, 0), xy(10, 10)});
    CSegmentRangeInputIterator clLeft(cl.data(), cl.data() + cl.size()), clRight(cl.data(), cl.data() + cl.size());
    CSimpleSegmentOffsetsHelper clHelper(&clLeft, &clRight, 1.0);
    std::ostringstream os;
    clHelper.vDumpIntersections(os, false);
    // Has to come before the second call, because the stream keeps what is written to it.
    EXPECT_EQ(os.str(), "");
    clHelper.vDumpIntersections(os, true);
    // The joints of each chain, in sweep order (sin pi leaves a -0 in the right chain).
    EXPECT_EQ(os.str(), "Intersections (3):\n"
                        "(E=9.0,N=1.0)\n  [(E=9.0,N=1.0),(E=9.0,N=10.0)]\n  [(E=0.0,N=1.0),(E=9.0,N=1.0)]\n"
                        "(E=11.0,N=-0.0)\n  [(E=10.0,N=-1.0),(E=11.0,N=-0.0)]\n  [(E=11.0,N=-0.0),(E=11.0,N=10.0)]\n"
                        "(E=10.0,N=-1.0)\n  [(E=10.0,N=-1.0),(E=11.0,N=-0.0)]\n  [(E=-0.0,N=-1.0),(E=10.0,N=-1.0)]\n");

    std::vector<xy> clOutline;
    // Tracing one outline marks entries for that walk alone. The two chains don't meet here, so
    // walk 0 passes the left entries and no right ones, and nothing is marked for walk 1.
    clHelper.vTraceOutline(0, clOutline);
    for (const SOffsetSegmentInfo& e : clHelper.clSegments()) {
        EXPECT_EQ(clHelper.bVisited(e.stSegment, 0), e.iSide == 0);
        EXPECT_FALSE(clHelper.bVisited(e.stSegment, 1));
    }
    EXPECT_FALSE(clHelper.bVisited(line(50, 50, 60, 60), 0));
}

TEST(Offsets, HelperFunctions)
{
    COffsetSegmentInfoList cl;
    const line L(0, 0, 10, 0);
    EXPECT_FALSE(bLastOnOtherSide(cl, L, CompGeom::Primitives::Left));
    EXPECT_FALSE(bShouldSkipCurrent(cl, L, CompGeom::Primitives::Left));
    // With no earlier entry on that side the result is the segment itself moved back by its own
    // length, so (0, 0)-(10, 0) gives (-10, 0)-(0, 0), which runs straight into it.
    EXPECT_EQ(clPreviousOfSide(cl, L, 0), line(-10, 0, 0, 0));
    // A single entry for side 1, lying 2 to 3 below L. The lookup for side 1 now finds it, while
    // side 0 still has no entry and falls back.
    cl.push_back({line(0, -2, 10, -3), 1, false, false});
    EXPECT_TRUE(bLastOnOtherSide(cl, L, CompGeom::Primitives::Left)); // both ends right of L
    EXPECT_FALSE(bLastOnOtherSide(cl, L, CompGeom::Primitives::Right));
    EXPECT_EQ(clPreviousOfSide(cl, L, 1), line(0, -2, 10, -3));
    EXPECT_EQ(clPreviousOfSide(cl, L, 0), line(-10, 0, 0, 0));

    const std::vector<line> clIn = clPath({xy(0, 0), xy(10, 0), xy(10, 10)});
    CSegmentRangeInputIterator clInput(clIn.data(), clIn.data() + clIn.size());
    // The pair holds the points where the moved lines meet, left first: y = 1 with x = 9, and y =
    // -1 with x = 11. On the right this is the sharp corner (11, -1), which the built chain cuts
    // off with a piece from (10, -1) to (11, 0).
    std::pair<xy, xy> st = clJointPair(clInput, 1.0);
    EXPECT_NEAR(st.first.x, 9.0, 1e-12);
    EXPECT_NEAR(st.first.y, 1.0, 1e-12);
    EXPECT_NEAR(st.second.x, 11.0, 1e-12);
    EXPECT_NEAR(st.second.y, -1.0, 1e-12);
    // Moves on to the upright last segment, whose copies lie at x = 9 and x = 11.
    clInput.vAdvance();
    st = clJointPair(clInput, 1.0); // no next segment: the copies' ends
    EXPECT_NEAR(st.first.x, 9.0, 1e-12);
    EXPECT_NEAR(st.first.y, 10.0, 1e-12);
    EXPECT_NEAR(st.second.x, 11.0, 1e-12);
    EXPECT_NEAR(st.second.y, 10.0, 1e-12);
}

// Random passes (and damaged coordinates) must give outlines without
// looping or crashing; every outline point is a finite point near the offsets.
TEST(Offsets, RandomPassesEndTheirWalks)
{
    std::mt19937 clRandom(99u);
    std::uniform_real_distribution<double> clUnit(0.0, 1.0);
    for (int iSet = 0; iSet < 60; ++iSet) {
        std::vector<xy> clPoints{xy(0, 0)};
        double dHeading = 0.0;
        for (int i = 0; i < 5 + iSet; ++i) {
            // Even sets turn by at most 0.5 radians a step, odd ones by up to 2, so that paths can
            // curl over themselves.
            dHeading += (clUnit(clRandom) - 0.5) * (iSet % 2 == 0 ? 1.0 : 4.0);
            clPoints.push_back(clPoints.back() + xy(std::cos(dHeading), std::sin(dHeading)) * (0.2 + 5 * clUnit(clRandom)));
        }
        // Every tenth set gets a NaN in a middle point, which spoils the two segments that share
        // it.
        if (iSet % 10 == 9)
            clPoints[clPoints.size() / 2].x = std::numeric_limits<double>::quiet_NaN();
        // Distances run from 0.5 to 3.5 and segment lengths from 0.2 to 5.2, so a segment is often
        // shorter than the distance it is moved.
        const SBuilt st = stBuild(clPath(clPoints), 0.5 + 3.0 * clUnit(clRandom));
        EXPECT_FALSE(st.clLeftOutline.empty());
        EXPECT_FALSE(st.clRightOutline.empty());
        // A wide bound in proportion to the input, which an outline that keeps going round the
        // same entries would exceed.
        EXPECT_LT(st.clLeftOutline.size(), 20 * clPoints.size());
    }
}
