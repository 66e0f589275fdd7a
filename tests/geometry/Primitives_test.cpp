/*
 * Pins down the exact answers of the small plane-geometry helpers: side of a line, closest points,
 * normals, angles, sweep order, boxes and circle crossings. Most cases use numbers that can be
 * worked out by hand, and many inputs are degenerate, such as zero vectors, point segments and
 * touching boxes, because their answers are conventions that callers may lean on. Exact comparison
 * is used where the result must not be rounded, a tolerance where trigonometry or square roots
 * come in. The tests share no state, so each can run alone; the random one has a fixed seed.
 */
#include "geometry/CompGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace CompGeom::Primitives;

namespace {
constexpr double PI = CompGeom::I_PI;
}

TEST(Primitives, SideAndSignedDistance)
{
    // Looking along the line from p0 to p1, larger y is on the left and counts as positive.
    // Reversing the line flips the sign, as the last case here shows: (4, 5) lies right of a line
    // heading west, so -5.
    const line east(0, 0, 10, 0);
    EXPECT_EQ(eSide(xy(5, 0), east), Same);
    EXPECT_EQ(eSide(xy(5, 1), east), Left);
    EXPECT_EQ(eSide(xy(5, -1), east), Right);
    // These coordinates have no exact binary form, so a plain cross product could come out
    // slightly off zero; an end point must still be Same.
    EXPECT_EQ(eSide(xy(10, 0), line(0.1, 0.3, 10, 0)), Same); // an end point of the line itself
    EXPECT_EQ(dDistanceToLine(xy(3, -4), east), -4.0);
    EXPECT_EQ(dDistanceToLine(xy(3, 4), east), 4.0);
    EXPECT_EQ(dDistanceToLine(xy(4, 5), line(1, 1, 1, 1)), 5.0); // point segment: plain distance
    EXPECT_EQ(dDistanceToLine(xy(4, 5), line(10, 0, 0, 0)), -5.0);
}

TEST(Primitives, ClosestPointOnSegment)
{
    const line l(0, 0, 10, 0);
    struct {
        xy p, clNearest;
    } const astCases[] = {
        {xy(3, 4), xy(3, 0)}, {xy(-3, 4), xy(0, 0)}, {xy(13, 4), xy(10, 0)}, {xy(10, 0), xy(10, 0)},
    };
    for (const auto& c : astCases) {
        EXPECT_EQ(clClosestPoint(l, c.p), c.clNearest);
        xy out;
        // The three functions must agree on one foot point. For (13, 4) that is the end (10, 0),
        // giving sqrt(9 + 16) = 5, and 25 for the squared form.
        EXPECT_DOUBLE_EQ(dDistanceToSegment(l, c.p, &out), dDistance(c.p, c.clNearest));
        EXPECT_EQ(out, c.clNearest);
        EXPECT_DOUBLE_EQ(dDistanceToSegmentSquared(l, c.p, &out), dDistanceSquared(c.p, c.clNearest));
    }
    // A segment without length has no direction to project on; the answer is its single point.
    EXPECT_EQ(clClosestPoint(line(2, 2, 2, 2), xy(5, 5)), xy(2, 2));
}

TEST(Primitives, VectorsAndNormals)
{
    // The zero vector gets a fixed unit direction instead of NaN from a division by zero.
    EXPECT_EQ(clNormalize(xy(0, 0)), xy(0, 1));
    EXPECT_EQ(clNormalize(xy(3, 4)), xy(0.6, 0.8));
    xy z;
    vNormalize(z);
    EXPECT_EQ(z, xy(0, 1));
    EXPECT_EQ(clOffsetVector(line(0, 0, 10, 0), 2, Left), xy(0, 2));
    EXPECT_EQ(clOffsetVector(line(0, 0, 10, 0), 2, Right), xy(0, -2));
    EXPECT_EQ(clOffsetVector(line(0, 0, 10, 0), 2, Same), xy(0, -2)); // anything but Left is right
    // A point line takes the direction (0, 1) that normalizing a zero vector gives; its left
    // normal (-1, 0) times 2 is (-2, 0).
    EXPECT_EQ(clOffsetVector(line(1, 1, 1, 1), 2, Left), xy(-2, 0));
    // The integer form of the side: 0 is left, 1 is right.
    EXPECT_EQ(clOffsetVector(line(0, 0, 10, 0), 2, 0), xy(0, 2));
    EXPECT_EQ(clOffsetVector(line(0, 0, 10, 0), 2, 1), xy(0, -2));
    EXPECT_EQ(clPerpendicular(xy(1, 2)), xy(-2, 1));
    EXPECT_DOUBLE_EQ(dDot(xy(1, 2), xy(3, 4)), 11.0);
    EXPECT_DOUBLE_EQ(dCross(xy(1, 2), xy(3, 4)), -2.0);
    EXPECT_EQ(dManhattanDistance(xy(1, 2), xy(-2, 6)), 7.0);
    // The limit is inclusive: the distance is exactly 5.
    EXPECT_TRUE(bWithinDistance(xy(0, 0), xy(3, 4), 5.0));
    EXPECT_FALSE(bWithinDistance(xy(0, 0), xy(3, 4), 4.999));

    // The left normals of the two directions are (0, 1) and (-1, 0), and their plain sum is (-1,
    // 1). The first flag picks the left side, the second scales the sum to length 1.
    const xy n = clJoinNormal(xy(1, 0), xy(0, 1), true, false);
    EXPECT_EQ(n, xy(-1, 1));
    const xy nr = clJoinNormal(xy(1, 0), xy(0, 1), false, true);
    EXPECT_NEAR(nr.x, 1 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(nr.y, -1 / std::sqrt(2.0), 1e-15);
    EXPECT_EQ(clJoinNormal(xy(1, 0), xy(-1, 0), true, true), xy(0, 1)); // normals cancel

    // Both pairs of ends are about 0.1 apart, so 0.11 leaves room for rounding. The last flag also
    // accepts the segment with its ends swapped.
    EXPECT_TRUE(bSameSegment(line(0, 0, 1, 1), line(0.1, 0, 1, 1.1), 0.11, false));
    EXPECT_FALSE(bSameSegment(line(0, 0, 1, 1), line(1, 1, 0, 0), 0.1, false));
    EXPECT_TRUE(bSameSegment(line(0, 0, 1, 1), line(1, 1, 0, 0), 0.1, true));
}

TEST(Primitives, Angles)
{
    // The shorter way round is reported: 6.1 apart directly, but 2 * PI - 6.1 = 0.1832 across
    // zero.
    EXPECT_NEAR(dAngleDifference(0.1, 6.2), 0.1832, 1e-4);
    EXPECT_NEAR(dAngleDifference(0.0, 3.5), 2.7832, 1e-4);
    EXPECT_DOUBLE_EQ(dNormalizeAngle(-0.5), 2 * PI - 0.5);
    // The range is half open: 0 belongs to it, a whole turn does not.
    EXPECT_EQ(dNormalizeAngle(2 * PI), 0.0);
    EXPECT_NEAR(dNormalizeAngle(5 * PI), PI, 1e-12);
    EXPECT_NEAR(dNormalizeAngle(-1e12), std::fmod(-1e12, 2 * PI) + 2 * PI, 1e-3); // ends for far-off values
    EXPECT_TRUE(std::isnan(dNormalizeAngle(INFINITY)));
    EXPECT_EQ(dNormalizeAngle(-1e-20), 0.0); // rounds up to a whole turn, which is 0
    // The same wrap for any period: remainders.
    EXPECT_EQ(dWrapPeriodic(7.0, 5.0), 2.0);
    // The remainder of -7 by 5 is -2, and one period is added to reach 3. A result is never
    // negative, unlike that of fmod.
    EXPECT_EQ(dWrapPeriodic(-7.0, 5.0), 3.0);
    EXPECT_EQ(dWrapPeriodic(-10.0, 5.0), 0.0);
    // A period that is zero, negative or NaN has no meaningful wrap, so the answer is NaN.
    EXPECT_TRUE(std::isnan(dWrapPeriodic(1.0, 0.0)));
    EXPECT_TRUE(std::isnan(dWrapPeriodic(1.0, -5.0)));
    EXPECT_TRUE(std::isnan(dWrapPeriodic(1.0, NAN)));
    EXPECT_NEAR(dHeadingToAngle(0.0), PI / 2, 1e-15);       // north
    EXPECT_NEAR(dHeadingToAngle(PI / 2), 0.0, 1e-15);       // east
    // The conversion is PI / 2 minus the heading, brought into one turn, so applying it twice
    // gives the start value back.
    EXPECT_NEAR(dHeadingToAngle(dHeadingToAngle(1.0)), 1.0, 1e-15);
    EXPECT_NEAR(CompGeom::dBearingToAngle(PI), 3 * PI / 2, 1e-15);
    EXPECT_NEAR(CompGeom::dAngleToBearing(PI), 3 * PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(dTurnAngle(line(0, 0, 1, 0), line(0, 0, 0, 1), true), PI / 2);
    EXPECT_DOUBLE_EQ(dTurnAngle(line(0, 0, 1, 0), line(0, 0, 0, 1), false), -PI / 2);
    // The turn is the plain difference of the two directions and is not wrapped: here nearly -2 *
    // PI, although the vectors are only 0.0002 apart.
    EXPECT_DOUBLE_EQ(dTurnAngle(xy(-1, 0.0001), xy(-1, -0.0001), true), std::atan2(-0.0001, -1) - std::atan2(0.0001, -1));
    EXPECT_DOUBLE_EQ(dDirection(xy(1, 1), xy(1, 3)), PI / 2);
    EXPECT_NEAR(clPolarPoint(xy(1, 1), PI, 2).x, -1.0, 1e-15);
}

TEST(Primitives, EndsInSweepOrder)
{
    const line up(1, 0, 0, 5);
    // Addresses are compared, not values: the result points into the line passed in, so that line
    // must outlive it.
    EXPECT_EQ(pclUpperEnd(up), &up.p1);
    EXPECT_EQ(pclLowerEnd(up), &up.p0);
    const line flat(3, 2, 1, 2);
    EXPECT_EQ(pclUpperEnd(flat), &flat.p1); // equal y: the smaller x is upper
    EXPECT_EQ(pclLowerEnd(flat), &flat.p0);
    const line dot(1, 1, 1, 1);
    // When both ends are equal the two functions return the same end, p1.
    EXPECT_EQ(pclUpperEnd(dot), &dot.p1);
    EXPECT_EQ(pclLowerEnd(dot), &dot.p1);
}

TEST(Primitives, BoxesAndEdges)
{
    // The corners may come in any order. They are sorted to x 2..5 and y 1..7, then each side
    // moves out by 0.5.
    EXPECT_EQ(clBox(xy(5, 1), xy(2, 7), 0.5), line(1.5, 0.5, 5.5, 7.5));
    EXPECT_EQ(clBox(5, 1, 2, 7), line(2, 1, 5, 7));
    EXPECT_EQ(CompGeom::stSegmentBox(line(5, 1, 2, 7), 1.0), line(1, 0, 6, 8));
    const line b(0, 0, 2, 2);
    EXPECT_TRUE(bInsideBox(b, xy(1, 1)));
    // Inside is strict, so a point on the border belongs to an edge or is a corner.
    EXPECT_FALSE(bInsideBox(b, xy(0, 1)));
    EXPECT_TRUE(bOnLeftEdge(b, xy(0, 1)));
    EXPECT_TRUE(bOnRightEdge(b, xy(2, 1)));
    EXPECT_TRUE(bOnTopEdge(b, xy(1, 2)));
    EXPECT_TRUE(bOnBottomEdge(b, xy(1, 0)));
    EXPECT_FALSE(bOnBottomEdge(b, xy(0, 0))); // corners belong to no edge
}

TEST(Primitives, BoxOverlapCases)
{
    const line a(0, 0, 2, 2);
    // Touching is not treated uniformly: boxes that share a whole edge overlap, boxes that meet in
    // a corner or along part of an edge do not. In the plus sign no corner of either box lies in
    // the other, so a test of corners alone would miss it.
    struct {
        const char* pcName;
        line b;
        bool bOverlap;
    } const astCases[] = {
        {"itself (equal)", line(0, 0, 2, 2), true},
        {"corner inside", line(1, 1, 3, 3), true},
        {"contained", line(0.5, 0.5, 1.5, 1.5), true},
        {"plus sign", line(0.5, -1, 1.5, 3), true},
        {"touching at a corner", line(2, 2, 4, 4), false},
        {"sharing the right edge", line(2, 0, 4, 2), true},
        {"touching the top edge only in part", line(1, 2, 3, 4), false},
        {"same bottom line", line(1, 0, 3, 1), true},
        {"same left line", line(0, 1, 1, 3), true},
        {"apart", line(3, 3, 4, 4), false},
    };
    for (const auto& c : astCases) {
        EXPECT_EQ(bBoxesOverlap(a, c.b), c.bOverlap) << c.pcName;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(bBoxesOverlap(c.b, a), c.bOverlap) << c.pcName << " (swapped)";
    }
    EXPECT_TRUE(bBoxesOverlap(a, a));
    EXPECT_TRUE(CompGeom::bOverlaps(a, line(0.5, -1, 1.5, 3)));
}

// Against the plain interval test on random integer boxes: interiors that meet
// must overlap, boxes with a gap must not.
TEST(Primitives, BoxOverlapAgreesWithIntervalsOnRandomBoxes)
{
    std::mt19937 rng(20240611);
    // The small range makes shared edges and boxes of zero width or height frequent.
    std::uniform_int_distribution<int> coord(0, 8);
    auto clRandomBox = [&]() {
        return clBox(coord(rng), coord(rng), coord(rng), coord(rng));
    };
    int iChecked = 0;
    for (int i = 0; i < 20000; ++i) {
        const line a = clRandomBox(), b = clRandomBox();
        const bool bInteriorsMeet = a.p0.x < b.p1.x && b.p0.x < a.p1.x && a.p0.y < b.p1.y && b.p0.y < a.p1.y;
        // Boxes that merely touch are neither meeting nor apart. They are left out of the two
        // checks here and tested only for symmetry.
        const bool bApart = a.p1.x < b.p0.x || b.p1.x < a.p0.x || a.p1.y < b.p0.y || b.p1.y < a.p0.y;
        if (bInteriorsMeet) {
            ASSERT_TRUE(bBoxesOverlap(a, b)) << a.p0.x << "," << a.p0.y << " " << b.p0.x << "," << b.p0.y;
            ++iChecked;
        } else if (bApart) {
            ASSERT_FALSE(bBoxesOverlap(a, b));
            ++iChecked;
        }
        ASSERT_EQ(bBoxesOverlap(a, b), bBoxesOverlap(b, a));
    }
    // Guards against a run in which hardly any pair reached a check.
    EXPECT_GT(iChecked, 10000);
}

TEST(Primitives, CircleAndLine)
{
    const circle k(xy(0, 0), 5.0);
    const std::vector<xy> two = clIntersectCircle(k, line(-10, 3, 10, 3), false);
    // Stops the test before the elements are read if the count is wrong.
    ASSERT_EQ(two.size(), 2u);
    // At y = 3 a circle of radius 5 has x = 4 and x = -4. The order of the two points is left
    // open, hence the absolute value and the sum.
    EXPECT_NEAR(std::fabs(two[0].x), 4.0, 1e-12);
    EXPECT_NEAR(two[0].x + two[1].x, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(two[0].y, 3.0);

    // A segment that stops short of the circle.
    const line shortOne(-10, 3, -8, 3);
    EXPECT_TRUE(clIntersectCircle(k, shortOne, false).empty());
    // With the last flag set the segment stands for its infinite line, which does reach the
    // circle.
    EXPECT_EQ(clIntersectCircle(k, shortOne, true).size(), 2u);

    const std::vector<xy> tangent = clIntersectCircle(k, line(-10, 5, 10, 5), false);
    ASSERT_EQ(tangent.size(), 1u);
    EXPECT_EQ(tangent[0], xy(0, 5));

    EXPECT_TRUE(clIntersectCircle(k, line(-10, 6, 10, 6), true).empty());
    // Vertical segment: only the y range is tested.
    const std::vector<xy> half = clIntersectCircle(k, line(3, 0, 3, 10), false);
    // The line x = 3 cuts the circle at y = 4 and y = -4; only 4 lies within 0..10.
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NEAR(half[0].y, 4.0, 1e-12);

    // A point segment meets the circle only when it lies on it, and never gives NaN.
    EXPECT_TRUE(clIntersectCircle(k, line(1, 1, 1, 1), false).empty());
    EXPECT_EQ(clIntersectCircle(k, line(3, 4, 3, 4), true).size(), 1u);
}
