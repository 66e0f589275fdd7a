/*
 * Checks how a circle is turned into line segments limited to a rectangular window, from the
 * points of a full ring through the crossing angles with the window's edges to the finished
 * segments. The early tests fix the order of ring points and crossings and the wrapping of angles;
 * the later ones check segment counts and joints. The last test expects no counts: it samples the
 * circle densely and compares the samples with the drawn segments through the two distance
 * helpers.
 */
#include "guidance/CircleArcs.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/Constants.h"
#include "geometry/Primitives.h"

using CompGeom::I_HALF_PI;
using CompGeom::I_PI;
using CompGeom::I_TWO_PI;
using CompGeom::Primitives::dDistance;
using CompGeom::Primitives::dDistanceToSegment;
using Guidance::CPointList;
using Guidance::CSegmentList;
using Guidance::CWindow;

namespace {

// x 0..10, y -5..5.
CWindow clSquare() { return CWindow(line(xy(0.0, 0.0), xy(10.0, 0.0)), 10.0, true); }

// 4 m wide to the right of (0, 0) -> (10, 10).
CWindow clDiagonal() { return CWindow(line(xy(0.0, 0.0), xy(10.0, 10.0)), 4.0, false); }

// Fixes the resolution at 80 pieces to a full turn. The expected segment counts and the sagitta
// bound in the tests rest on it, so they must change together.
CSegmentList clArcs(const CWindow& clWindow, const xy& c, double r)
{
    CSegmentList clSegments;
    Guidance::vCircleArcsInWindow(clWindow, c, r, 80, clSegments);
    return clSegments;
}

// An empty list yields the largest double, which would satisfy any check that segments keep away
// from a point, so a caller must first make sure that something was drawn.
double dNearestSegment(const CSegmentList& clSegments, const xy& p)
{
    double dBest = std::numeric_limits<double>::max();
    for (const SLineSeg& s : clSegments)
        dBest = std::min(dBest, dDistanceToSegment(s, p, nullptr));
    return dBest;
}

// Distance of a point outside the window from it (0 inside), by its edges.
double dOutside(const CWindow& clWindow, const xy& p)
{
    // The edge distance is positive on both sides of an edge, so points inside have to be settled
    // first: (5, 0) in clSquare is 5 from each edge but must give 0.
    if (clWindow.bIsInside(p))
        return 0.0;
    double dBest = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i)
        dBest = std::min(dBest, dDistanceToSegment(line(clWindow.stGetCorner(i), clWindow.stGetCorner((i + 1) % 4)),
                                                   p, nullptr));
    return dBest;
}

} // namespace

TEST(CircleRing, PointsLieOnTheCircleAndTheRingCloses)
{
    // Near 5.2 million neighbouring doubles lie about 9.3e-10 apart, so the 1e-9 tolerance on the
    // radius leaves room for little more than rounding.
    const xy c(500123.25, 5200456.5);
    for (int n : {1, 20, 21}) {
        SCOPED_TRACE(n);
        const CPointList clRing = Guidance::clCircleRing(c, 250.0, n);
        ASSERT_EQ(static_cast<size_t>(4 * n), clRing.size());
        for (const xy& p : clRing)
            EXPECT_NEAR(250.0, dDistance(p, c), 1e-9);
        EXPECT_DOUBLE_EQ(c.x + 250.0, clRing.front().x);
        EXPECT_DOUBLE_EQ(c.y, clRing.front().y);
        EXPECT_TRUE(clRing.front().bNearlyEqual(clRing.back()));
        // One point is also held twice in the middle of the ring: with n = 20, indices 39 and 40
        // coincide.
        EXPECT_TRUE(clRing[static_cast<size_t>(2 * n - 1)].bNearlyEqual(clRing[static_cast<size_t>(2 * n)]));
    }
    // Counter-clockwise from east: the second point is above the first.
    const CPointList clRing = Guidance::clCircleRing(xy(0, 0), 1.0, 20);
    // With 20 points to a quarter, indices 1, 25, 45 and 65 fall one in each quadrant, which fixes
    // the direction all the way round.
    EXPECT_GT(clRing[1].y, 0.0);
    EXPECT_GT(clRing[1].x, 0.0);
    EXPECT_LT(clRing[25].x, 0.0);
    EXPECT_GT(clRing[25].y, 0.0);
    EXPECT_LT(clRing[45].y, 0.0);
    EXPECT_LT(clRing[45].x, 0.0);
    EXPECT_GT(clRing[65].x, 0.0);
    EXPECT_LT(clRing[65].y, 0.0);
}

TEST(CircleRing, PointAtAnAngleLiesAtThatAngle)
{
    const xy c(10.0, -20.0);
    for (double dAngle : {0.0, 0.1, 0.4, I_HALF_PI / 2, 1.5, I_HALF_PI, 2.0, 3.0, I_PI, -3.0, -2.0, -I_HALF_PI,
                          -0.7, 4.0, 5.5, 7.0, -7.0}) {
        SCOPED_TRACE(dAngle);
        const xy p = Guidance::stCirclePointAt(c, 3.0, dAngle);
        EXPECT_NEAR(3.0, dDistance(p, c), 1e-12);
        // The remainder brings the wanted angle into the range of atan2 before comparing, so 7.0
        // is expected as about 0.717 and -7.0 as about -0.717.
        EXPECT_NEAR(std::remainder(dAngle, I_TWO_PI), std::atan2(p.y - c.y, p.x - c.x), 1e-12);
        // Negative angles wrap into the upper part of the range instead of going below zero: -pi/2
        // gives 3.
        const double q = Guidance::dRingParameter(dAngle);
        EXPECT_GE(q, 0.0);
        EXPECT_LT(q, 4.0);
    }
    // The parameter's quarters are the ring's: whole values at the axes.
    EXPECT_NEAR(1.0, Guidance::dRingParameter(I_HALF_PI), 1e-12);
    EXPECT_NEAR(2.0, Guidance::dRingParameter(I_PI), 1e-12);
    EXPECT_NEAR(3.0, Guidance::dRingParameter(-I_HALF_PI), 1e-12);
}

TEST(CircleArcs, CrossingAnglesAscendAndTangentsCountNot)
{
    // Only the left edge is met, at y = -3 and y = 3; the other edges lie at least 5 from the
    // centre.
    const std::vector<double> clCrossings = Guidance::clWindowCrossings(clSquare(), xy(0.0, 0.0), 3.0);
    ASSERT_EQ(2u, clCrossings.size());
    EXPECT_NEAR(-I_HALF_PI, clCrossings[0], 1e-12);
    EXPECT_NEAR(I_HALF_PI, clCrossings[1], 1e-12);
    // Touches all four edges.
    EXPECT_TRUE(Guidance::clWindowCrossings(clSquare(), xy(5.0, 0.0), 5.0).empty());
    // Every edge twice.
    const std::vector<double> clEight = Guidance::clWindowCrossings(clSquare(), xy(5.0, 0.0), 5.5);
    // Each edge lies 5 from the centre and is cut sqrt(5.5^2 - 5^2), about 2.29, either side of
    // its middle, short of the corners; four edges give eight angles.
    ASSERT_EQ(8u, clEight.size());
    for (size_t i = 1; i < clEight.size(); ++i)
        EXPECT_LE(clEight[i - 1], clEight[i]);
}

TEST(CircleArcs, ArcIsLengthenedAtBothEnds)
{
    // Half the circle lies inside, from -pi/2 to pi/2.
    const xy c(0.0, 0.0);
    const CSegmentList clSegments = clArcs(clSquare(), c, 3.0);
    ASSERT_EQ(41u, clSegments.size()); // (int)(80 pi / 2 pi) + 1
    // The ends overshoot the crossings by D_ARC_EXTENSION radians, so they lie slightly beyond the
    // left edge, not on it.
    EXPECT_NEAR(-I_HALF_PI - Guidance::D_ARC_EXTENSION, std::atan2(clSegments.front().p0.y, clSegments.front().p0.x),
                1e-12);
    EXPECT_NEAR(I_HALF_PI + Guidance::D_ARC_EXTENSION, std::atan2(clSegments.back().p1.y, clSegments.back().p1.x),
                1e-12);
    for (size_t i = 0; i < clSegments.size(); ++i) {
        EXPECT_NEAR(3.0, dDistance(clSegments[i].p0, c), 1e-9);
        if (i > 0) {
            // Neighbours must share their joint exactly, without tolerance, so the arc has no
            // gaps.
            EXPECT_EQ(clSegments[i - 1].p1, clSegments[i].p0);
        }
    }
}

TEST(CircleArcs, WholeCircleOnlyWhenItLiesInsideTheWindow)
{
    struct SCase {
        const char* pcName;
        xy c;
        double r;
        size_t uiSegments;
    };
    // A circle inside the window, one around it and one beside it all lack crossings, so that
    // alone cannot decide whether to draw the whole circle. In the corner case r = sqrt(5^2 + 5^2)
    // is the distance from (5, 0) to all four corners: the circle encloses the window and nothing
    // is drawn.
    const SCase astCases[] = {
        {"inside", xy(5.0, 0.0), 2.0, 83u},
        {"touching every edge", xy(5.0, 0.0), 5.0, 83u},
        {"enclosing the window", xy(5.0, 0.0), 100.0, 0u},
        {"enclosing, centre outside", xy(50.0, 60.0), 500.0, 0u},
        {"outside", xy(30.0, 0.0), 5.0, 0u},
        {"window corner on the circle", xy(5.0, 0.0), std::sqrt(50.0), 0u},
    };
    for (const SCase& stCase : astCases) {
        SCOPED_TRACE(stCase.pcName);
        const CSegmentList clSegments = clArcs(clSquare(), stCase.c, stCase.r);
        ASSERT_EQ(stCase.uiSegments, clSegments.size());
        for (size_t i = 0; i < clSegments.size(); ++i) {
            EXPECT_NEAR(stCase.r, dDistance(clSegments[i].p0, stCase.c), 1e-9);
            if (i > 0) {
                EXPECT_EQ(clSegments[i - 1].p1, clSegments[i].p0);
            }
        }
        if (!clSegments.empty()) {
            EXPECT_TRUE(clSegments.front().p0.bNearlyEqual(clSegments.back().p1));
        }
    }
}

// The drawn segments follow the circle exactly where it lies inside the
// window and keep away from it elsewhere.
TEST(CircleArcs, SegmentsCoverTheInsideOfTheCircleOnly)
{
    struct SCase {
        const char* pcName;
        CWindow clWindow;
        xy c;
        double r;
    };
    // The arc about (10, 0) runs from pi/2 to 3 pi/2 and so passes pi, where atan2 jumps to -pi.
    // The circle about (13, -1) meets the corner (10, -5), since offsets of 3 and 4 give the
    // radius 5.
    const SCase astCases[] = {
        {"half, first arc inside", clSquare(), xy(0.0, 0.0), 3.0},
        {"half, wrapping arc", clSquare(), xy(10.0, 0.0), 3.0},
        {"four corner arcs", clSquare(), xy(5.0, 0.0), 5.5},
        {"through two edges", clSquare(), xy(-3.0, -6.0), 6.0},
        {"rotated window", clDiagonal(), xy(5.0, 3.0), 3.0},
        {"through a corner", clSquare(), xy(13.0, -1.0), 5.0},
        {"large circle, nearly straight", clSquare(), xy(5.0, -1000.0), 1002.0},
    };
    for (const SCase& stCase : astCases) {
        SCOPED_TRACE(stCase.pcName);
        const CSegmentList clSegments = clArcs(stCase.clWindow, stCase.c, stCase.r);
        ASSERT_FALSE(clSegments.empty());
        // Sagitta of a piece of 1/80 turn (the pieces are equal steps of the
        // ring parameter, within 20 % of equal angles), and the reach of the lengthening.
        const double dOnArc = stCase.r * (1.0 - std::cos(1.2 * I_PI / 80.0)) + 1e-9;
        // Lengthening by D_ARC_EXTENSION moves an end by at most r times that angle; the factor 2
        // leaves a margin.
        const double dReach = stCase.r * 2.0 * Guidance::D_ARC_EXTENSION;
        for (const SLineSeg& s : clSegments) {
            EXPECT_NEAR(stCase.r, dDistance(s.p0, stCase.c), 1e-6);
            EXPECT_LE(dOutside(stCase.clWindow, s.p0), dReach);
            EXPECT_LE(dOutside(stCase.clWindow, s.p1), dReach);
        }
        int iInside = 0;
        for (int i = 0; i < 3600; ++i) {
            const double dAngle = i * I_TWO_PI / 3600.0;
            const xy p(stCase.c.x + stCase.r * std::cos(dAngle), stCase.c.y + stCase.r * std::sin(dAngle));
            const double dOut = dOutside(stCase.clWindow, p);
            if (stCase.clWindow.bIsInside(p)) {
                ++iInside;
                // For r = 3 the bound is about 3.3 mm, so a missing piece of arc would show.
                EXPECT_LE(dNearestSegment(clSegments, p), dOnArc) << dAngle;
            } else if (dOut > 2.0 * dReach) {
                // Both ends of each segment lie within dReach of the window and, the window being
                // convex, so does everything between them. A sample more than 2 dReach out is
                // therefore more than dReach from the segments. Samples closer in are not judged,
                // as a lengthened end may reach them.
                EXPECT_GT(dNearestSegment(clSegments, p), dReach) << dAngle;
            }
        }
        // Makes sure the coverage check was applied to at least one sample.
        EXPECT_GT(iInside, 0);
    }
}
