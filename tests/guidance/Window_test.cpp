/*
 * Checks the rectangle that CWindow lays along a segment: its corners, its inside test, its
 * clipping of segments and endless lines, and the mapping of points from one window to another. A
 * last test covers the boom line set across a direction of travel. Mapping relies on the corner
 * order that the first test pins down. The clip calls append to a list owned by the caller, so a
 * result depends on what earlier calls left there, while mapping rewrites its list in place. The
 * inside and clip tests share the same square and tilted window, so changing either one moves the
 * expected numbers of both.
 */
#include "guidance/Window.h"

#include <cmath>

#include <gtest/gtest.h>

#include "guidance/BoomLine.h"

using Guidance::CPointList;
using Guidance::CSegmentList;
using Guidance::CWindow;

namespace {

const double D_PI = 3.141592653589793;

// The default tolerance absorbs rounding from roots and angles, yet is far below the 5e-6 offset
// used in PointListSkipsRepeatedPoints, so that test can still tell which of two close points was
// kept.
void vExpectNear(const xy& stExpected, const xy& stActual, double dTol = 1e-9)
{
    EXPECT_NEAR(stExpected.x, stActual.x, dTol);
    EXPECT_NEAR(stExpected.y, stActual.y, dTol);
}

void vExpectPoints(const std::vector<xy>& clExpected, const CPointList& clActual)
{
    // A size mismatch returns from this helper only, which keeps the loop from indexing past the
    // shorter list; the calling test carries on with its next case.
    ASSERT_EQ(clExpected.size(), clActual.size());
    for (size_t i = 0; i < clExpected.size(); ++i) {
        SCOPED_TRACE(i);
        vExpectNear(clExpected[i], clActual[i]);
    }
}

// The square x 0..10, y -5..5 built on an eastward segment.
CWindow clSquare()
{
    // Centred, so the width of 10 is split into 5 on each side of y = 0.
    return CWindow(line(xy(0.0, 0.0), xy(10.0, 0.0)), 10.0, true);
}

// A window at 45 degrees: corners (0,0), (10,10), (12,8), (2,-2).
CWindow clDiagonal()
{
    // Not centred, so the whole width lies to the right of the segment: the unit vector (1, -1) /
    // sqrt(2) times 2 * sqrt(2) gives the offset (2, -2) from corners 0 and 1 to corners 3 and 2.
    return CWindow(line(xy(0.0, 0.0), xy(10.0, 10.0)), 2.0 * std::sqrt(2.0), false);
}

} // namespace

// Corners 0 and 1 are the segment's start and end, 2 and 3 the same ends moved to the right of its
// direction by the width. For (0,0) to (3,-4) with width 5 the offset is (-4,-3), so corner 2 is
// (-1,-7) and corner 3 is (-4,-3). Centring first shifts everything left by half the width.
TEST(Window, CornersOfTheThreeConstructions)
{
    struct SCase {
        const char* pcName;
        line clSegment;
        double dWidth;
        bool bCentred;
        xy astCorners[4];
    };
    const double dDiag = 2.0 * std::sqrt(2.0);
    // A segment without length still gets a width: its offset runs along -x, although the
    // direction expected further down is atan2(0, 0), which is 0.
    const std::vector<SCase> aCases = {
        {"north", line(xy(0, 0), xy(0, 10)), 4.0, false, {xy(0, 0), xy(0, 10), xy(4, 10), xy(4, 0)}},
        {"north centred", line(xy(0, 0), xy(0, 10)), 4.0, true, {xy(-2, 0), xy(-2, 10), xy(2, 10), xy(2, 0)}},
        {"south", line(xy(0, 10), xy(0, 0)), 4.0, false, {xy(0, 10), xy(0, 0), xy(-4, 0), xy(-4, 10)}},
        {"east", line(xy(0, 0), xy(10, 0)), 4.0, false, {xy(0, 0), xy(10, 0), xy(10, -4), xy(0, -4)}},
        {"west centred", line(xy(10, 0), xy(0, 0)), 4.0, true, {xy(10, -2), xy(0, -2), xy(0, 2), xy(10, 2)}},
        {"north-east", line(xy(0, 0), xy(10, 10)), dDiag, false, {xy(0, 0), xy(10, 10), xy(12, 8), xy(2, -2)}},
        {"south-west centred", line(xy(10, 10), xy(0, 0)), dDiag, true,
         {xy(11, 9), xy(1, -1), xy(-1, 1), xy(9, 11)}},
        {"south-east", line(xy(0, 0), xy(3, -4)), 5.0, false, {xy(0, 0), xy(3, -4), xy(-1, -7), xy(-4, -3)}},
        {"no length", line(xy(1, 1), xy(1, 1)), 2.0, false, {xy(1, 1), xy(1, 1), xy(-1, 1), xy(-1, 1)}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pcName);
        const CWindow clWindow(c.clSegment, c.dWidth, c.bCentred);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            vExpectNear(c.astCorners[i], clWindow.stGetCorner(i));
        }
        // Centring moves the corners but must leave width, length and direction equal to those of
        // the segment passed in.
        EXPECT_DOUBLE_EQ(c.dWidth, clWindow.dGetWidth());
        EXPECT_DOUBLE_EQ(std::hypot(c.clSegment.p1.x - c.clSegment.p0.x, c.clSegment.p1.y - c.clSegment.p0.y),
                         clWindow.dGetLength());
        EXPECT_DOUBLE_EQ(std::atan2(c.clSegment.p1.y - c.clSegment.p0.y, c.clSegment.p1.x - c.clSegment.p0.x),
                         clWindow.dGetDirection());
    }
}

// The tilted window holds the points with 0 <= x - y <= 4 and 0 <= x + y <= 20. So (5, 1) with x -
// y = 4 lies on its edge and is inside, while (5, 0.999) with 4.001 is outside.
TEST(Window, InsideTestCountsEdgesAsInside)
{
    struct SCase {
        xy stPoint;
        bool bInSquare;
        bool bInDiagonal;
    };
    const std::vector<SCase> aCases = {
        {xy(5, 0), true, false},    {xy(0, 3), true, false},  {xy(10, 5), true, false},
        {xy(-0.001, 0), false, false}, {xy(5, 5.001), false, false}, {xy(5, 5), true, true},
        {xy(6, 4), true, true},     {xy(2, -2), true, true},  {xy(12, 8), false, true},
        {xy(5, 0.999), true, false}, {xy(5, 1), true, true},  {xy(0, 5), true, false},
        {xy(-1, -1), false, false}, {xy(11, 11), false, false},
    };
    const CWindow clA = clSquare();
    const CWindow clB = clDiagonal();
    for (const SCase& c : aCases) {
        EXPECT_EQ(c.bInSquare, clA.bIsInside(c.stPoint)) << c.stPoint.x << "," << c.stPoint.y;
        EXPECT_EQ(c.bInDiagonal, clB.bIsInside(c.stPoint)) << c.stPoint.x << "," << c.stPoint.y;
    }
}

// With bLine set the segment is extended without end in both directions. Two crossings come out
// with the one nearer the segment's start first, not in its direction: from (20, 8) towards (22,
// 9) the line meets x = 10 at y = 3 and x = 0 at y = -2, and (10, 3) comes first. A miss appends
// nothing.
TEST(Window, ClipToPointList)
{
    struct SCase {
        const char* pcName;
        const CWindow clWindow;
        SLineSeg clSegment;
        bool bLine;
        std::vector<xy> clExpected;
    };
    const std::vector<SCase> aCases = {
        {"both ends inside", clSquare(), SLineSeg(xy(2, 1), xy(8, 2)), false, {xy(2, 1), xy(8, 2)}},
        {"leaves the window", clSquare(), SLineSeg(xy(5, 0), xy(15, 0)), false, {xy(5, 0), xy(10, 0)}},
        {"enters the window", clSquare(), SLineSeg(xy(-5, 1), xy(5, 1)), false, {xy(0, 1), xy(5, 1)}},
        {"crosses, ordered from its start", clSquare(), SLineSeg(xy(-5, -2), xy(15, 2)), false,
         {xy(0, -1), xy(10, 1)}},
        {"crosses the other way", clSquare(), SLineSeg(xy(15, 2), xy(-5, -2)), false, {xy(10, 1), xy(0, -1)}},
        {"misses the window", clSquare(), SLineSeg(xy(-5, 6), xy(15, 8)), false, {}},
        {"stops short of the window", clSquare(), SLineSeg(xy(-9, -2), xy(-1, 0)), false, {}},
        {"line through a short inner segment", clSquare(), SLineSeg(xy(4, 0), xy(6, 0)), true,
         {xy(0, 0), xy(10, 0)}},
        {"line through an outer segment", clSquare(), SLineSeg(xy(20, 8), xy(22, 9)), true, {xy(10, 3), xy(0, -2)}},
        {"line through a corner counts it once", clSquare(), SLineSeg(xy(2, 1), xy(4, 2)), true, {xy(10, 5)}},
        {"vertical segment across a tilted window", clDiagonal(), SLineSeg(xy(5, -5), xy(5, 15)), false,
         {xy(5, 1), xy(5, 5)}},
        {"leaves a tilted window", clDiagonal(), SLineSeg(xy(6, 4), xy(6, 20)), false, {xy(6, 4), xy(6, 6)}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pcName);
        // A fresh list for each case, since the call appends and leaves out a point that repeats
        // the last one stored.
        CPointList clPoints;
        c.clWindow.vClipAndAppend(c.clSegment, c.bLine, clPoints);
        vExpectPoints(c.clExpected, clPoints);
    }
}

TEST(Window, ClipToSegmentList)
{
    // Five calls leave three segments: the repeated one and the one that misses add nothing.
    const CWindow clWindow = clSquare();
    CSegmentList clSegments;
    clWindow.vClipAndAppend(SLineSeg(xy(-5, -2), xy(15, 2)), false, clSegments);
    clWindow.vClipAndAppend(SLineSeg(xy(-5, -2), xy(15, 2)), false, clSegments); // the same again
    clWindow.vClipAndAppend(SLineSeg(xy(-5, 6), xy(15, 8)), false, clSegments);  // misses
    clWindow.vClipAndAppend(SLineSeg(xy(5, 0), xy(15, 0)), false, clSegments);
    clWindow.vClipAndAppend(SLineSeg(xy(4, 3), xy(6, 3)), true, clSegments);
    ASSERT_EQ(3u, clSegments.size());
    vExpectNear(xy(0, -1), clSegments[0].p0);
    vExpectNear(xy(10, 1), clSegments[0].p1);
    vExpectNear(xy(5, 0), clSegments[1].p0);
    vExpectNear(xy(10, 0), clSegments[1].p1);
    vExpectNear(xy(0, 3), clSegments[2].p0);
    vExpectNear(xy(10, 3), clSegments[2].p1);
}

// The point at y = 1 + 5e-6 counts as a repeat of (3, 1), and the stored (3, 1) stays as it was.
// Only the end of that second segment is added.
TEST(Window, PointListSkipsRepeatedPoints)
{
    const CWindow clWindow = clSquare();
    CPointList clPoints;
    clWindow.vClipAndAppend(SLineSeg(xy(1, 1), xy(3, 1)), false, clPoints);
    clWindow.vClipAndAppend(SLineSeg(xy(3, 1 + 5e-6), xy(4, 2)), false, clPoints); // starts where the last ended
    clWindow.vClipAndAppend(SLineSeg(xy(4, 2), xy(12, 2)), false, clPoints);
    vExpectPoints({xy(1, 1), xy(3, 1), xy(4, 2), xy(10, 2)}, clPoints);
}

// A's corners go to B's corners; in between, distances scale by the length
// ratio along the first edge and by the width ratio across it.
TEST(Window, MappingBetweenWindows)
{
    const CWindow clA(line(xy(0, 0), xy(0, 10)), 4.0, false);          // corners (0,0) (0,10) (4,10) (4,0)
    const CWindow clB(line(xy(100, 100), xy(120, 100)), 2.0, false);   // corners (100,100) (120,100) (120,98) (100,98)
    const CWindow clC(line(xy(-5, -5), xy(-5 + 6, -5 + 8)), 1.0, true); // tilted, centred

    // The four corners show that corner order carries over. For (2, 5), half of A's length of 10
    // becomes 10 of B's 20, and half of A's width of 4 becomes 1 of B's 2, giving (110, 99).
    CPointList clPoints = {clA.stGetCorner(0), clA.stGetCorner(1), clA.stGetCorner(2), clA.stGetCorner(3),
                           xy(2, 5), xy(1, 2.5)};
    Guidance::vMapBetweenWindows(clPoints, clA, clB);
    vExpectPoints({xy(100, 100), xy(120, 100), xy(120, 98), xy(100, 98), xy(110, 99), xy(105, 99.5)}, clPoints);

    // Then on into a third window at another angle.
    Guidance::vMapBetweenWindows(clPoints, clB, clC);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        vExpectNear(clC.stGetCorner(i), clPoints[i]);
    }

    // Both ends of a segment are mapped like single points; (4, 0) is A's corner 3 and so lands on
    // B's corner 3, (100, 98).
    CSegmentList clSegments = {SLineSeg(clA.stGetCorner(0), clA.stGetCorner(2)), SLineSeg(xy(2, 5), xy(4, 0))};
    Guidance::vMapSegmentsBetweenWindows(clSegments, clA, clB);
    vExpectNear(xy(100, 100), clSegments[0].p0);
    vExpectNear(xy(120, 98), clSegments[0].p1);
    vExpectNear(xy(110, 99), clSegments[1].p0);
    vExpectNear(xy(100, 98), clSegments[1].p1);
}

// The direction is in radians counted anticlockwise from +x, and p0 is the left end. A positive
// backset moves the line behind the point, a negative one ahead of it: heading along +y with -1,
// the point (10, 20) gives a line at y = 21, from x = 8 to x = 12.
TEST(BoomLine, LeftToRightAcrossTheDirectionOfTravel)
{
    struct SCase {
        xy stPoint;
        double dDirection, dWidth, dBackset;
        xy stLeft, stRight;
    };
    const std::vector<SCase> aCases = {
        {xy(0, 0), 0.0, 10.0, 2.0, xy(-2, 5), xy(-2, -5)},
        {xy(10, 20), D_PI / 2.0, 4.0, -1.0, xy(8, 21), xy(12, 21)},
        {xy(0, 0), D_PI / 4.0, 2.0 * std::sqrt(2.0), 0.0, xy(-1, 1), xy(1, -1)},
        {xy(5, 5), D_PI, 6.0, 0.0, xy(5, 2), xy(5, 8)},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dDirection);
        const SLineSeg clBoom = Guidance::clGetBoomLine(c.stPoint, c.dDirection, c.dWidth, c.dBackset);
        vExpectNear(c.stLeft, clBoom.p0, 1e-12);
        vExpectNear(c.stRight, clBoom.p1, 1e-12);
    }
}
