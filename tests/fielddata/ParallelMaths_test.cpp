#include "fielddata/ParallelMaths.h"

#include "LocalPlane.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Guidance;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;

} // namespace

TEST(ParallelMaths, ApproachBearings)
{
    struct {
        double d;
        CGuidelineBase::EDirection e;
        double H, L;
        double c1, c2;
    } const astCases[] = {
        {5, CGuidelineBase::MoveToLeft, 0, 10, PI / 3, 2 * PI / 3},
        {5, CGuidelineBase::MoveToRight, 0, 10, 5 * PI / 3, 4 * PI / 3},
        {5, CGuidelineBase::MoveAhead, 0, 10, 5 * PI / 3, 4 * PI / 3}, // any other direction: as right
        {0.5, CGuidelineBase::MoveToLeft, 1.0, 10, 1.0, 1.0 + PI},      // closer than 1 m: along the line
        {10, CGuidelineBase::OnLine, 2 * PI - 0.5, 10, 2 * PI - 0.5, PI - 0.5},
        {5, CGuidelineBase::MoveToLeft, 3 * PI / 2, 10, 3 * PI / 2 + PI / 3, PI / 2 - PI / 3},
        // Farther than the look-ahead reaches, or standing: the ratio is held
        // at 1 and the bearings run along the line, never NaN.
        {25, CGuidelineBase::MoveToLeft, 0.3, 10, 0.3, 0.3 + PI},
        {25, CGuidelineBase::MoveToRight, 0.3, 0, 0.3, 0.3 + PI},
    };
    for (const auto& c : astCases) {
        double c1 = -1, c2 = -1;
        vGetApproachBearings(c.d, c.e, c.H, c.L, c1, c2);
        EXPECT_NEAR(c1, c.c1, 1e-12) << c.d << " " << c.e << " " << c.L;
        EXPECT_NEAR(c2, c.c2, 1e-12) << c.d << " " << c.e << " " << c.L;
    }
}

TEST(ParallelMaths, CrossingLines)
{
    // Lines running north through x = 0, 4, 8 ... (W = 4); the position 1.5 m
    // west of one, so its value in the normal form is 1.5 (left positive).
    const SDistPrecomputes stLine = stMakePrecomputes(TestSupport::clAt(0, 0), TestSupport::clAt(0, 100));
    const CPosition clP = TestSupport::clAt(-1.5, 50);
    double r = -7;
    EXPECT_FALSE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, clP, 0.0, 2.0, r)); // along the lines
    EXPECT_FALSE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, clP, PI, 2.0, r));
    EXPECT_FALSE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, clP, PI / 4, 2.0, r)); // not more than A off
    EXPECT_EQ(r, -7); // untouched when false
    ASSERT_TRUE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, clP, PI / 2, 2.0, r)); // east, towards x = 0
    EXPECT_NEAR(r, 1.5, 1e-9);
    ASSERT_TRUE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, clP, 3 * PI / 2, 2.0, r)); // west, away
    EXPECT_NEAR(r, 2.5, 1e-9);
    // An offset moves the position to the left of the line direction first.
    ASSERT_TRUE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 1.0, clP, PI / 2, 2.0, r));
    EXPECT_NEAR(r, 2.5, 1e-9);
    // Farther than one width: modulo the width.
    ASSERT_TRUE(bCrossingLines(PI / 4, 0.0, 4.0, stLine, 0.0, TestSupport::clAt(9.0, 5), 3 * PI / 2, 2.0, r));
    EXPECT_NEAR(r, 1.0, 1e-9);
}
