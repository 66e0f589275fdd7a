/*
 * Checks the plane geometry helpers against values worked out by hand: signed distance from a
 * line, angle differences and wrapping, points at an angle, and projection. The tests share no
 * state, and each builds its own inputs, so they can run in any order.
 */
#include "fielddata/LineMaths.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Guidance;

namespace {
constexpr double PI = CompGeom::I_PI;
}

TEST(LineMaths, NormalFormSignedDistance)
{
    const SDistPrecomputes stDefault;
    EXPECT_EQ(stDefault.dA, 42.0);
    EXPECT_EQ(stDefault.dLength, 42.0);
    EXPECT_EQ(stDefault.dX1, 0.0);

    const SDistPrecomputes st = stMakePrecomputes(xy(0, 0), xy(10, 0)); // due east
    EXPECT_EQ(st.dLength, 10.0);
    EXPECT_DOUBLE_EQ(dLineValue(xy(3, 4), st), 4.0);   // left is positive
    EXPECT_DOUBLE_EQ(dLineValue(xy(-30, -2), st), -2.0); // the infinite line
    CPosition clP;
    clP.dEasting = 5;
    clP.dNorthing = -7;
    EXPECT_DOUBLE_EQ(dLineValue(clP, st), -7.0);
    EXPECT_DEATH(stMakePrecomputes(1.0, 2.0, 1.0, 2.0), "x0==x1");
}

TEST(LineMaths, AngleHelpers)
{
    // Lines have no sense of travel, so differences wrap by half turns: 0.0 - 3.0 is -3.0, and
    // adding pi gives about 0.14. The sign shows which angle is ahead.
    struct {
        double a, b, dDiff;
    } const astLineDiff[] = {
        {0.1, 2 * PI - 0.1, 0.2}, {PI + 0.3, 0.1, 0.2}, {0.1, 0.3, -0.2}, {PI / 2, 0.0, PI / 2}, {0.0, 3.0, PI - 3.0},
    };
    for (const auto& c : astLineDiff)
        EXPECT_NEAR(dLineAngleDifference(c.a, c.b), c.dDiff, 1e-12) << c.a << " " << c.b;

    EXPECT_NEAR(dAngleBetween(0.1, 6.2), 0.1 + 2 * PI - 6.2, 1e-12);
    EXPECT_NEAR(dAngleBetween(0.0, PI), PI, 1e-12);
    EXPECT_NEAR(dAngleBetween(-0.1, 0.1), 0.2, 1e-12); // wrapped first
    EXPECT_NEAR(dAngleFromTo(3 * PI / 2, PI / 2), PI, 1e-12);
    EXPECT_NEAR(dAngleFromTo(PI / 2, 3 * PI / 2), PI, 1e-12);
    EXPECT_NEAR(dAngleFromTo(1.0, 1.5), 0.5, 1e-12);
    EXPECT_NEAR(dNormalizeAngle(-0.5), 2 * PI - 0.5, 1e-12);
    EXPECT_NEAR(dNormalizeAngle(7 * PI), PI, 1e-9);
    // The range excludes 2 pi itself, so a full turn must come back as exactly 0.
    EXPECT_EQ(dNormalizeAngle(2 * PI), 0.0);
}

TEST(LineMaths, PointsAndProjection)
{
    // A bearing runs clockwise from north and a direction starts at east, so angle 0 gives (0, 1)
    // here and (1, 0) below.
    const xy a = clPointAt(xy(0, 0), 0.0, 1.0, I_BEARING);
    EXPECT_NEAR(a.x, 0.0, 1e-15);
    EXPECT_NEAR(a.y, 1.0, 1e-15);
    const xy b = clPointAt(xy(0, 0), 0.0, 1.0, I_DIRECTION);
    EXPECT_NEAR(b.x, 1.0, 1e-15);
    EXPECT_NEAR(b.y, 0.0, 1e-15);
    const xy c = clPointAt(xy(1, 1), PI / 2, 2.0, I_BEARING); // east
    EXPECT_NEAR(c.x, 3.0, 1e-12);
    EXPECT_NEAR(c.y, 1.0, 1e-12);
    EXPECT_EQ(clPointAt(xy(5, 5), 1.0, 1.0, 2), xy(0, 0));
    xy stOut(9, 9);
    vPointAt(xy(5, 5), 1.0, 1.0, &stOut, 7);
    EXPECT_EQ(stOut, xy(9, 9)); // unknown convention: untouched
    vPointAt(xy(5, 5), 0.0, 1.0, &stOut, I_DIRECTION);
    EXPECT_EQ(stOut, xy(6, 5));

    const line l(0, 0, 10, 10);
    EXPECT_EQ(clProjectOntoLine(l, xy(0, 10)), xy(5, 5));
    xy stFoot;
    // The result is the squared distance: from (20, 0) to the foot (10, 10) is 100 + 100 = 200,
    // not 14.14.
    EXPECT_DOUBLE_EQ(dProjectOntoLine(l, xy(20, 0), &stFoot), 200.0); // beyond the end: the infinite line
    EXPECT_EQ(stFoot, xy(10, 10));
}
