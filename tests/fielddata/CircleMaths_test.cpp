#include "fielddata/CircleMaths.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Guidance;

namespace {
constexpr double PI = CompGeom::I_PI;
}

TEST(CircleMaths, LookAheadArcLengths)
{
    struct {
        double dSpeed;
        std::array<double, 4> adArcs;
    } const astCases[] = {
        {5.0, {6, 12, 24, 48}}, // capped at 3 m/s
        {3.0, {6, 12, 24, 48}},
        {1.0, {2, 4, 8, 16}},
        {0.0, {0, 0, 0, 0}},
    };
    for (const auto& c : astCases)
        EXPECT_EQ(astCircleLookAheadArcs(c.dSpeed), c.adArcs) << c.dSpeed;
}

TEST(CircleMaths, DirectionOfTravelAndChord)
{
    // Centre (0, 0), R = 100, vehicle due south of it.
    const xy c(0, 0);
    const xy p(0, -100);
    struct {
        double dHeading;
        bool bClockwise;
    } const astCases[] = {
        {3 * PI / 2, true}, {PI / 2, false}, {PI, true}, {PI + 0.1, true}, {0.1, false},
        {0.0, true}, // straight at the centre: a turn of exactly pi counts as clockwise
    };
    for (const auto& t : astCases)
        EXPECT_EQ(bClockwiseAround(c, p, t.dHeading), t.bClockwise) << t.dHeading;

    xy clAhead, clBehind;
    vCircleChord(c, 100.0, PI, 3.0, true, clAhead, clBehind); // heading west
    EXPECT_LT(clAhead.x, -1.0);
    EXPECT_GT(clBehind.x, 1.0);
    EXPECT_NEAR(std::hypot(clAhead.x, clAhead.y), 100.0, 1e-9);
    EXPECT_NEAR(clAhead.y, clBehind.y, 1e-9); // symmetric about the radial: a tangent chord
    EXPECT_NEAR(std::hypot(clAhead.x - clBehind.x, clAhead.y - clBehind.y), 3.0, 1e-3);
    vCircleChord(c, 100.0, PI, 3.0, false, clAhead, clBehind); // heading east
    EXPECT_GT(clAhead.x, 1.0);
    // Standing still still gives a tangent, not two equal points.
    vCircleChord(c, 100.0, PI, 0.0, true, clAhead, clBehind);
    EXPECT_GT(std::hypot(clAhead.x - clBehind.x, clAhead.y - clBehind.y), 0.05);
    EXPECT_NEAR(clAhead.y, clBehind.y, 1e-9);

    // Clockwise from the south the look-ahead runs west, then north.
    const xy q1 = clPointOnCircle(c, 100.0, PI, 0.5 * PI * 100.0, true);
    EXPECT_NEAR(q1.x, -100.0, 1e-9);
    EXPECT_NEAR(q1.y, 0.0, 1e-9);
    const xy q2 = clPointOnCircle(c, 100.0, PI, 0.5 * PI * 100.0, false);
    EXPECT_NEAR(q2.x, 100.0, 1e-9);
}
