// Guidance along recorded coverage in the gap between two sprayed legs: a
// strip is sprayed up, through a U-turn and back down two widths over, then
// the vehicle fills the gap going up with the coverage-edge pattern, its
// fixes jittered by 2 cm. Both legs lie a width away, so the nearest segment
// jumps between them; whichever it is, the guide line must lie beside it on
// the near side, where the vehicle drives, whether the legs are one record or
// two.
#include "guidance/Guidance.h"

#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double D_WIDTH = 12.0;  // m, swath and boom
constexpr double D_LEG = 300.0;   // m
constexpr double D_SPEED = 3.0;   // m/s
constexpr double D_RATE = 10.0;   // Hz
constexpr double D_NOISE = 0.02;  // m, standard deviation of each coordinate
constexpr double D_BEARING = 0.4; // rad, of the legs going up
// Legs of the drive; the vehicle sprays on UP, DOWN and GAP (and TURN when the case says so).
enum ETags { I_TAG_UP, I_TAG_TURN, I_TAG_DOWN, I_TAG_OUT, I_TAG_ROUND, I_TAG_IN, I_TAG_GAP };

struct SCase {
    const char* pcName;
    bool bSprayTheTurn; // one record through the U-turn, else one per leg
};

void PrintTo(const SCase& st, std::ostream* pclOut) { *pclOut << st.pcName; }

class DrivenCoverageEdge : public ::testing::TestWithParam<SCase> {};

TEST_P(DrivenCoverageEdge, TheGapBetweenTwoLegsIsGuidedOnItsNearSide)
{
    CGuidanceRig clRig(D_WIDTH);
    CGuidance& rclEngine = clRig.rclGuidance();
    rclEngine.vSetPattern(Guidance::I_PATTERN_CONTOUR);
    CGuidanceDrive clDrive(rclEngine, clRig.rclVehicle(), D_RATE, 14 * 3600 * 1000);

    // Up, a U-turn to the right two widths across, down; out and round
    // unsprayed into the middle of the gap, and up it.
    CDrivePath clPath(xy(I_ORIGIN_EAST, I_ORIGIN_NORTH), D_BEARING);
    clPath.vStraight(D_LEG, I_TAG_UP);
    clPath.vTurn(D_WIDTH, CompGeom::I_PI, I_TAG_TURN);
    clPath.vStraight(D_LEG, I_TAG_DOWN);
    clPath.vStraight(20.0, I_TAG_OUT);
    clPath.vTurn(D_WIDTH / 2.0, CompGeom::I_PI, I_TAG_ROUND);
    clPath.vStraight(20.0, I_TAG_IN);
    const double dGapStart = clPath.dLength();
    const xy stGapStart = clPath.stEnd();
    clPath.vStraight(D_LEG, I_TAG_GAP);
    // A point as metres along the gap's middle line and to the right of it.
    const xy stUp(std::sin(D_BEARING), std::cos(D_BEARING));
    auto stInGap = [&](const xy& p) {
        const xy d = p - stGapStart;
        return xy(CompGeom::Primitives::dDot(d, stUp), -CompGeom::Primitives::dCross(stUp, d));
    };

    std::mt19937 clRandom(22);
    std::normal_distribution<double> clNoise(0.0, D_NOISE);
    int iChecked = 0, iFar = 0;
    double dWorst = 0.0;
    for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
        const SDrivePose stPose = clWalk.stNext();
        const int k = stPose.iTag;
        SSpray stSpray;
        stSpray.fWidth = static_cast<float>(D_WIDTH);
        stSpray.bOn = k == I_TAG_UP || k == I_TAG_DOWN || k == I_TAG_GAP ||
                      (k == I_TAG_TURN && GetParam().bSprayTheTurn);
        const xy stFix(stPose.stPoint.x + clNoise(clRandom), stPose.stPoint.y + clNoise(clRandom));
        const SDriveStep& stStep = clDrive.stFix(stFix, stSpray);
        // Up the gap, clear of its ends: the legs lie a width to each side.
        const double dUp = stPose.dDistance - dGapStart;
        if (k != I_TAG_GAP || dUp < 20.0 || dUp > D_LEG - 20.0)
            continue;
        ASSERT_TRUE(stStep.bDirections) << dUp << " m up the gap";
        const double d = std::fabs(rclEngine.dGetLastDistanceToLine());
        dWorst = std::max(dWorst, d);
        iFar += d > 1.0 ? 1 : 0;
        // The path drawn ahead follows the gap too, whichever leg it walks.
        const xy stAhead = stInGap(clDrive.rclGuidePoints().at(0));
        EXPECT_GT(stAhead.x, dUp + 1.0) << dUp << " m up the gap";
        EXPECT_LT(std::fabs(stAhead.y), 0.5) << dUp << " m up the gap";
        ++iChecked;
    }
    EXPECT_GT(iChecked, 800);
    EXPECT_EQ(iFar, 0) << "fixes guided to a line far from the gap";
    EXPECT_LT(dWorst, 0.15); // the jitter of the fixes
}

INSTANTIATE_TEST_SUITE_P(Legs, DrivenCoverageEdge,
                         ::testing::Values(SCase{"OneRecordThroughTheTurn", true}, SCase{"OneRecordPerLeg", false}),
                         [](const ::testing::TestParamInfo<SCase>& st) { return std::string(st.param.pcName); });

} // namespace
