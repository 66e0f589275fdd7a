// A vehicle drives an S-shaped first pass and five more up and back on its
// true parallels, one swath apart with U-turns between them, through the
// guidance engine with the adaptive curve: each pass must be guided by the
// one before it, so the distance to the guide line stays within a few
// centimetres all along every pass, however many passes were driven.
#include "guidance/Guidance.h"

#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "UtmFrame.h"

#include "fielddata/GuideAdaptiveCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double D_WIDTH = 12.0;    // m, swath and boom
constexpr double D_STRAIGHT = 160.0; // m, at each end of the S
constexpr double D_RADIUS = 200.0;  // m, of both bends of the first pass
constexpr double D_BEND = 0.8;      // rad, turned by each bend
constexpr int I_PASSES = 6;
constexpr double D_SPEED = 3.0; // m/s
constexpr double D_RATE = 10.0; // Hz
constexpr int I_TAG_TURN = -1;

// The serpentine: pass k lies k widths right of the first, driven along it
// for even k and back for odd k. A parallel of a bend is a bend about the
// same centre, so each pass is exact: the first bend turns right (its right
// parallels are tighter), the second left.
CDrivePath clSerpentine()
{
    CDrivePath clPath(xy(I_ORIGIN_EAST, I_ORIGIN_NORTH), 0.3);
    for (int k = 0; k < I_PASSES; ++k) {
        const double v = k * D_WIDTH;
        clPath.vStraight(D_STRAIGHT, k);
        if (k % 2 == 0) {
            clPath.vTurn(D_RADIUS - v, D_BEND, k);
            clPath.vTurn(D_RADIUS + v, -D_BEND, k);
        } else {
            clPath.vTurn(D_RADIUS + v, D_BEND, k);
            clPath.vTurn(D_RADIUS - v, -D_BEND, k);
        }
        clPath.vStraight(D_STRAIGHT, k);
        // The next pass lies right of travel on the way out, left of it on the way back.
        if (k + 1 < I_PASSES)
            clPath.vTurn(D_WIDTH / 2.0, k % 2 == 0 ? D_PI : -D_PI, I_TAG_TURN);
    }
    clPath.vStraight(30.0, I_TAG_TURN);
    return clPath;
}

TEST(DrivenAdaptiveCurve, EveryPassIsGuidedByTheOneBefore)
{
    CGuidanceRig clRig(D_WIDTH);
    CGuidance& rclEngine = clRig.rclGuidance();
    rclEngine.vSetPattern(Guidance::I_PATTERN_ADAPTIVECURVE);
    ASSERT_EQ(rclEngine.eGetPattern(), Guidance::I_PATTERN_ADAPTIVECURVE);
    CGuidanceDrive clDrive(rclEngine, clRig.rclVehicle(), D_RATE, 9 * 3600 * 1000);

    const CDrivePath clPath = clSerpentine();
    const double dPassLength = 2.0 * D_STRAIGHT + 2.0 * D_RADIUS * D_BEND;
    std::vector<double> clWorst(I_PASSES, 0.0);
    std::vector<int> clChecked(I_PASSES, 0);
    std::vector<double> clPassStart(I_PASSES, -1.0);
    bool bRecording = false;

    for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
        const SDrivePose stPose = clWalk.stNext();
        const int k = stPose.iTag;
        if (k >= 0 && clPassStart[k] < 0.0)
            clPassStart[k] = stPose.dDistance;
        // The operator records the first pass from its start to its end.
        if (k == 0 && !bRecording && !rclEngine.bHaveAdaptiveCurve()) {
            rclEngine.vStartAdaptiveCurve();
            bRecording = true;
        } else if (k != 0 && bRecording) {
            ASSERT_TRUE(rclEngine.bHaveEnoughToDefineAdaptiveCurve());
            rclEngine.vFinishAdaptiveCurve();
            ASSERT_TRUE(rclEngine.bHaveAdaptiveCurve());
            bRecording = false;
        }
        const SDriveStep& stStep = clDrive.stFix(stPose.stPoint, SSpray());
        if (k < 1)
            continue;
        // Along the pass, clear of its ends: over its first four widths the
        // guide line closes with the turn that ended the pass before (the
        // track within three widths of the switch gives way to one straight
        // segment), and the track of that pass began in the turn before it.
        const double s = stPose.dDistance - clPassStart[k];
        if (s < 4.0 * D_WIDTH || s > dPassLength - D_WIDTH / 2.0)
            continue;
        ASSERT_TRUE(stStep.bDirections) << "pass " << k << " at " << s << " m";
        const double d = std::fabs(rclEngine.dGetLastDistanceToLine());
        clWorst[k] = std::max(clWorst[k], d);
        ++clChecked[k];
    }
    for (int k = 1; k < I_PASSES; ++k) {
        EXPECT_GT(clChecked[k], 1950) << "pass " << k;
        EXPECT_LT(clWorst[k], 0.08) << "pass " << k; // thinned track and strip, 5 cm each
    }
    const CGuideAdaptiveCurve* pclCurve = rclEngine.pclGetAdaptiveCurve();
    ASSERT_NE(pclCurve, nullptr);
    // One switch at the end of every guided pass but the last.
    EXPECT_EQ(pclCurve->m_lLeftPasses + pclCurve->m_lRightPasses, 2 + (I_PASSES - 2));
}

} // namespace
