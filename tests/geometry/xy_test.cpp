/*
 * Checks a plane vector's angle, comparison, quadrant and arithmetic, and the value behaviour of
 * the line and circle built on it. Where a test changes a vector in place, the steps form a chain:
 * each expected value rests on the step before, so inserting or reordering steps alters the later
 * ones. Results that pass through sine and cosine get a small tolerance, while whole-number
 * results are compared exactly.
 */
#include "geometry/circle.h"
#include "geometry/line.h"
#include "geometry/xy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double PI = 3.141592653589793;
}

TEST(xy, AngleInZeroToTwoPi)
{
    struct {
        double x, y, dAngle;
    } const astCases[] = {
        {0, 0, 3 * PI / 2},        // a vector with |x| < 1e-5 and y <= 0 points down
        {0.000001, 1, PI / 2},
        {-0.000001, -1, 3 * PI / 2},
        {-1, 0, PI},
        {1, 0, 0},
        {1, 1, PI / 4},
        {-1, 1, 3 * PI / 4},
        {-1, -1, 5 * PI / 4},
        {1, -1, 7 * PI / 4},
    };
    for (const auto& c : astCases)
        EXPECT_NEAR(xy(c.x, c.y).dAngle(), c.dAngle, 1e-12) << c.x << "," << c.y;
}

TEST(xy, ToleranceOfEqualityAndTheExactOperator)
{
    const xy a(100.0, 200.0);
    EXPECT_TRUE(a.bNearlyEqual(xy(100.000009, 200.000009)));
    EXPECT_FALSE(a.bNearlyEqual(xy(100.00001, 200.0)));
    EXPECT_FALSE(a != xy(100.000009, 199.999991)); // the tolerant inequality
    EXPECT_TRUE(a != xy(100.0, 200.00002));
    // A point this close is neither == nor != to a, so neither operator can stand in for the
    // negation of the other.
    EXPECT_FALSE(a == xy(100.000009, 200.0)); // equality is exact
    EXPECT_TRUE(a == xy(100.0, 200.0));
}

TEST(xy, Quadrants)
{
    EXPECT_EQ(xy(-1, 1).iQuadrant(), 2);
    EXPECT_EQ(xy(-1, -1).iQuadrant(), 3);
    EXPECT_EQ(xy(1, -1).iQuadrant(), 4);
    EXPECT_EQ(xy(1, 1).iQuadrant(), 1);
    // A zero coordinate gives quadrant 1 even on the negative half axes.
    EXPECT_EQ(xy(0, -1).iQuadrant(), 1); // on an axis
    EXPECT_EQ(xy(-1, 0).iQuadrant(), 1);
}

TEST(xy, InPlaceOperations)
{
    xy v(3, 4);
    EXPECT_EQ(v.dLength(), 5.0);
    v.vNormalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    xy z;
    z.vNormalize(); // no NaN from the zero vector
    EXPECT_EQ(z, xy(0, 1));

    xy r(1, 0);
    r.vRotate(PI / 2);
    EXPECT_NEAR(r.x, 0.0, 1e-15);
    EXPECT_NEAR(r.y, 1.0, 1e-15);

    xy p(2, 3);
    // 10 - 3 = 7: y is mirrored about half the argument, and x stays.
    p.vReflectY(10);
    EXPECT_EQ(p, xy(2, 7));
    p.vNegate();
    EXPECT_EQ(p, xy(-2, -7));
    p -= xy(1, 1);
    EXPECT_EQ(p, xy(-3, -8));
    p += xy(3, 8);
    p *= 2;
    EXPECT_EQ(p, xy(0, 0));
    xy q(4, 8);
    q /= 4;
    EXPECT_EQ(q, xy(1, 2));

    const xy f = xy::clFromPolar(PI, 2.0);
    EXPECT_NEAR(f.x, -2.0, 1e-15);
    EXPECT_NEAR(f.y, 0.0, 1e-15);
    EXPECT_EQ(2.0 * xy(1, 2), xy(2, 4));
    EXPECT_EQ(xy(1, 2) * 2.0 - xy(1, 1), xy(1, 3));
    EXPECT_EQ(-xy(1, 2) / 2.0, xy(-0.5, -1));
}

TEST(line, ValueSemantics)
{
    const line l(1, 2, 3, 4);
    EXPECT_EQ(l.p0, xy(1, 2));
    EXPECT_EQ(l.p1, xy(3, 4));
    EXPECT_EQ(l, line(xy(1, 2), xy(3, 4)));
    // Line equality is exact too: 1e-7 is far inside the tolerance of xy's != and still tells the
    // lines apart.
    EXPECT_FALSE(l == line(1, 2, 3, 4.0000001));
    EXPECT_EQ(l + xy(1, 1), line(2, 3, 4, 5));
    EXPECT_EQ(xy(1, 1) + l, line(2, 3, 4, 5));
    EXPECT_EQ(line(), line(0, 0, 0, 0));

    const circle a(xy(1, 2), 3.0), b(3.0, xy(1, 2));
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.c, b.c);
}
