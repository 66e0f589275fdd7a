/*
 * Checks the plane geometry, angle and allocation helpers of CCogo. Bearings are in radians,
 * clockwise from the positive y axis, and lie from 0 up to but not including TWOPI. The point
 * returned by stPointAt is fed back into dBearing, so the two have to agree on direction. Memory
 * from pvAllocate belongs to the caller, and the tests release it with std::free.
 */
#include "core/Cogo.h"
#include "core/Define.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(Cogo, BearingsClockwiseFromNorth)
{
    // Directions west of north come out near a full turn rather than negative, so (-1, 1) gives
    // 7/4 pi. Coinciding points have no direction and give 0.
    struct {
        double dX, dY, dBearing;
    } const astCases[] = {
        {0, 1, 0.0}, {1, 0, CDefine::HALFPI}, {0, -1, CDefine::PI}, {-1, 0, 3 * CDefine::HALFPI},
        {1, 1, CDefine::PI / 4}, {-1, 1, 7 * CDefine::PI / 4}, {0, 0, 0.0},
    };
    for (const auto& c : astCases) {
        const double b = CCogo::dBearing(0, 0, c.dX, c.dY);
        EXPECT_NEAR(b, c.dBearing, 1e-12) << c.dX << "," << c.dY;
        EXPECT_GE(b, 0.0);
        EXPECT_LT(b, CDefine::TWOPI);
    }
    double dDist = 0, dBearing = -1;
    EXPECT_EQ(CCogo::iBearingDistance(1, 1, 4, 5, &dDist, &dBearing), 0);
    EXPECT_DOUBLE_EQ(dDist, 5.0);
    // The x difference of 3 comes first in atan2 because the angle is measured from the y axis.
    EXPECT_NEAR(dBearing, std::atan2(3.0, 4.0), 1e-12);
}

TEST(Cogo, PointAtIsWhereTravellingStarts)
{
    // Travelling 10 m north-east from the point found reaches p again.
    const xy p(100, 200);
    // The step goes backwards from p: 10 at 45 degrees takes about 7.07 off each coordinate,
    // giving roughly (92.93, 192.93).
    const xy q = CCogo::stPointAt(p, CDefine::PI / 4, 10.0);
    EXPECT_NEAR(q.x, 100 - 10 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(q.y, 200 - 10 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(CCogo::dBearing(q.x, q.y, p.x, p.y), CDefine::PI / 4, 1e-12);
    const xy m = CCogo::stMidPoint(xy(0, 0), xy(3, -5));
    EXPECT_EQ(m.x, 1.5);
    EXPECT_EQ(m.y, -2.5);
}

TEST(Cogo, NormalizeAngleTakesOneStepOnly)
{
    EXPECT_NEAR(CCogo::dNormalizeAngle(7.0), 7.0 - CDefine::TWOPI, 1e-15);   // 0.7168...
    // Just one turn is added or taken away, so a caller with larger angles cannot count on a
    // result within pi.
    EXPECT_NEAR(CCogo::dNormalizeAngle(13.0), 13.0 - CDefine::TWOPI, 1e-15); // 6.716..., still above pi
    EXPECT_NEAR(CCogo::dNormalizeAngle(-4.0), -4.0 + CDefine::TWOPI, 1e-15);
    EXPECT_EQ(CCogo::dNormalizeAngle(CDefine::PI), CDefine::PI);
    EXPECT_EQ(CCogo::dNormalizeAngle(-1.0), -1.0);
}

TEST(Cogo, MaxAndMinKeepTheFirstOnATie)
{
    EXPECT_EQ(CCogo::dMax(1, 2), 2);
    EXPECT_EQ(CCogo::dMin(1, 2), 1);
    // The two zeros compare equal, so only the sign bit shows which argument was returned.
    const double dPos = 0.0, dNeg = -0.0;
    EXPECT_FALSE(std::signbit(CCogo::dMax(dPos, dNeg)));
    EXPECT_TRUE(std::signbit(CCogo::dMin(dNeg, dPos)));
}

TEST(Cogo, ParseDegreesMinutesSeconds)
{
    // 10 + 30/60 + 36/3600 makes 10.51. Exactly 60 minutes or seconds is accepted, anything above
    // is refused.
    struct {
        const char* pcText;
        int iResult;
        double dDegrees;
    } const astCases[] = {
        {"10 30 36", 0, 10.51},
        {"0 60 60", 0, 1.0 + 1.0 / 60},
        {"10 61 0", 1, 0},
        {"10 0 60.5", 1, 0},
        {"10 30", 1, 0},      // too few numbers
        {"", 1, 0},
        {"north 1 2", 1, 0},
        {"nan 0 0", 1, 0},
        {"1e999 0 0", 1, 0},
    };
    for (const auto& c : astCases) {
        // The preset -99 shows that a failed parse leaves the output untouched.
        double d = -99.0;
        EXPECT_EQ(CCogo::iParseDMS(c.pcText, &d), c.iResult) << c.pcText;
        EXPECT_NEAR(d, c.iResult == 0 ? c.dDegrees : -99.0, 1e-12) << c.pcText;
    }
    double d = -99.0;
    EXPECT_EQ(CCogo::iParseDMS(nullptr, &d), 1);
}

TEST(Cogo, AllocateRowsOrBlock)
{
    // Two nonzero dimensions give a table of row pointers, released here with a single free.
    auto** ppiRows = static_cast<int**>(CCogo::pvAllocate(3, 4, sizeof(int)));
    ASSERT_NE(ppiRows, nullptr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            ppiRows[r][c] = 10 * r + c; // every row is usable and distinct
    EXPECT_EQ(ppiRows[2][3], 23);
    EXPECT_EQ(ppiRows[0][0], 0);
    CCogo::vZeroMatrix(ppiRows, 3, 4);
    EXPECT_EQ(ppiRows[2][3], 0);
    std::free(ppiRows);

    // A second dimension of zero asks for a plain array of five elements instead of rows.
    auto* piBlock = static_cast<int*>(CCogo::pvAllocate(5, 0, sizeof(int)));
    ASSERT_NE(piBlock, nullptr);
    piBlock[4] = 7;
    CCogo::vZeroArray(piBlock, 5);
    EXPECT_EQ(piBlock[4], 0);
    std::free(piBlock);

    EXPECT_EQ(CCogo::pvAllocate(0, 4, 4), nullptr);
    // The product is 2 to the power 80, beyond a 64-bit size; a wrapped product would give a block
    // far too small.
    EXPECT_EQ(CCogo::pvAllocate(1 << 30, 1 << 30, 1 << 20), nullptr); // would overflow
}
