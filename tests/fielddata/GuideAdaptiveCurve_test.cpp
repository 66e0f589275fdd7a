#include "fielddata/GuideAdaptiveCurve.h"

#include "LocalPlane.h"
#include "geometry/CompGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using CompGeom::I_PI;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestSupport::clAt;
constexpr double E0 = TestSupport::I_ORIGIN_EAST;
constexpr double N0 = TestSupport::I_ORIGIN_NORTH;
constexpr double NORTH = 0.0, EAST = I_PI / 2, SOUTH = I_PI, WEST = 3 * I_PI / 2;

double dDistanceFrom(const CStripTreeGuidance& clLine, double x, double y)
{
    line s;
    xy f;
    return clLine.dDistanceTo(xy(E0 + x, N0 + y), s, f, true);
}

std::unique_ptr<CGuideAdaptiveCurve> pclRecording(double dWidth)
{
    auto pcl = std::make_unique<CGuideAdaptiveCurve>();
    pcl->vSetID(1);
    pcl->vSetBoomWidth(dWidth);
    pcl->vStartCurve();
    return pcl;
}

// The first pass: east along y = 0 from x = 0 to 198 in 3 m steps.
std::unique_ptr<CGuideAdaptiveCurve> pclEastPass(double dWidth)
{
    auto pcl = pclRecording(dWidth);
    for (int x = 0; x <= 198; x += 3)
        pcl->vAddElement(clAt(x, 0));
    pcl->vEndCurve();
    return pcl;
}

struct SFix {
    double x, y, dHeading;
};

// Every fix with switching allowed; true when the curve switched at the last one.
bool bDrive(CGuideAdaptiveCurve& cl, const std::vector<SFix>& clFixes)
{
    const long lBefore = cl.m_lLeftPasses + cl.m_lRightPasses;
    for (const SFix& st : clFixes)
        EXPECT_FALSE(cl.bUpdatePositionSwitchPass(clAt(st.x, st.y), st.dHeading));
    return cl.m_lLeftPasses + cl.m_lRightPasses != lBefore;
}

// Latches at the east end of the pass from the north side of the right
// line, drives back west along it.
std::vector<SFix> clSecondPass()
{
    std::vector<SFix> cl{{200, -3, SOUTH}, {198, -8, 5 * I_PI / 4}, {195, -10, WEST}};
    for (int x = 192; x >= 0; x -= 3)
        cl.push_back({static_cast<double>(x), -10, WEST});
    return cl;
}

} // namespace

TEST(GuideAdaptiveCurve, EndTrimRadiusFollowsTheWidth)
{
    CGuideAdaptiveCurve cl;
    EXPECT_EQ(cl.m_dEndTrimRadius, 1.5);
    cl.vSetBoomWidth(12.0);
    EXPECT_DOUBLE_EQ(cl.m_dEndTrimRadius, 36.0);
    EXPECT_DOUBLE_EQ(cl.dGetBoomWidth(), 12.0);
    cl.vSetBoomWidth(0.4);
    EXPECT_DOUBLE_EQ(cl.m_dEndTrimRadius, 1.5);
    EXPECT_EQ(cl.ucClass, static_cast<unsigned>(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE));
}

TEST(GuideAdaptiveCurve, RecordingAStraightDrive)
{
    auto pcl = pclRecording(12.0);
    pcl->vAddElement(clAt(0, 0));
    EXPECT_EQ(pcl->uiGetCount(), 1u); // the first point always enters
    for (int x = 1; x <= 40; ++x) {
        pcl->vAddElement(clAt(x, 0));
        EXPECT_EQ(pcl->bHaveEnoughToDefineCurve(), x > 12) << x;
    }
    // Updates while recording change nothing.
    pcl->vUpdatePosition(clAt(20, 5), NORTH, true);
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Recording);
    EXPECT_EQ(pcl->m_dDistance, -100.0);
    EXPECT_EQ(pcl->pclCurrentStrip(), nullptr);
    EXPECT_EQ(pcl->clOffsetToLine(xy(E0, N0)), xy(0, 0));

    pcl->vEndCurve();
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Ended);
    EXPECT_EQ(pcl->m_lLeftPasses, 1);
    EXPECT_EQ(pcl->m_lRightPasses, 1);
    EXPECT_FALSE(pcl->bHaveEnoughToDefineCurve());
    EXPECT_EQ(pcl->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(pcl->uiGetCount(), pcl->m_pclLeft->uiLeafCount() + pcl->m_pclRight->uiLeafCount());
    // The guide lines lie a width to each side of the pass.
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, 20, 12), 0.0, 1e-6);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclRight, 20, -12), 0.0, 1e-6);
}

TEST(GuideAdaptiveCurve, EndingRightAfterItHasEnoughPoints)
{
    // Two positions a width apart give a track of one segment: enough.
    auto pcl = pclRecording(12.0);
    pcl->vAddElement(clAt(0, 0));
    pcl->vAddElement(clAt(13, 0));
    ASSERT_TRUE(pcl->bHaveEnoughToDefineCurve());
    pcl->vEndCurve();
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Ended);
    ASSERT_NE(pcl->m_pclLeft, nullptr);
    ASSERT_NE(pcl->m_pclRight, nullptr);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, 6, 12), 0.0, 1e-6);

    // A single position cannot end: the curve stays a recording, unused.
    auto pclShort = pclRecording(12.0);
    pclShort->vAddElement(clAt(0, 0));
    pclShort->vEndCurve();
    EXPECT_EQ(pclShort->m_eState, CGuideAdaptiveCurve::Recording);
    EXPECT_EQ(pclShort->pclCurrentStrip(), nullptr);
    EXPECT_EQ(pclShort->iInitialized(), 0);
    pclShort->vUpdatePosition(clAt(0, 5), NORTH, true);
}

TEST(GuideAdaptiveCurve, CornerOfThePassIsKept)
{
    // East for 60 m, then north: the simplifier holds (60, 0) back until the
    // turn shows; the guide line must still pass the corner a width inside.
    auto pcl = pclRecording(4.0);
    for (int x = 0; x <= 60; x += 3)
        pcl->vAddElement(clAt(x, 0));
    for (int y = 3; y <= 60; y += 3)
        pcl->vAddElement(clAt(60, y));
    pcl->vEndCurve();
    ASSERT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Ended);
    for (const double x : {10.0, 30.0, 50.0})
        EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, x, 4), 0.0, 1e-6) << x;
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, 56, 20), 0.0, 1e-6);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclRight, 30, -4), 0.0, 1e-6);
}

TEST(GuideAdaptiveCurve, EndTrim)
{
    // A zig-zag pass (every vertex a corner) that hooks away in its last
    // metres: the vertices within the trim radius (3 widths, 6 m) of the end
    // give way to one straight segment to the end, from where the track
    // enters the radius on its way from (60, 0) to (62, 2): (60 + c, c) with
    // (c - 3.5)^2 + (c - 6)^2 = 36.
    auto pcl = pclRecording(2.0);
    const std::vector<xy> clPass{xy(0, 0),  xy(10, 1), xy(20, 0), xy(30, 1), xy(40, 0),
                                 xy(50, 1), xy(60, 0), xy(62, 2), xy(63, 4), xy(63.5, 6)};
    for (const xy& p : clPass)
        pcl->vAddElement(clAt(p.x, p.y));
    EXPECT_EQ(pcl->uiGetCount(), clPass.size());
    pcl->vEndCurve();
    ASSERT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Ended);
    for (const CStripTreeGuidance* pclLine : {pcl->m_pclLeft.get(), pcl->m_pclRight.get()}) {
        const line stLast = pclLine->stEndSegment(true, 0.0);
        const double c = (19.0 - std::sqrt(19.0 * 19.0 - 8.0 * 12.25)) / 4.0;
        EXPECT_NEAR(CompGeom::dDirection(stLast.p0, stLast.p1), std::atan2(6.0 - c, 3.5 - c), 1e-9);
        EXPECT_GT(CompGeom::dLength(stLast), 5.0);
    }
    // Before the hook the zig-zag stays: a width left of (30, 1) on the line.
    EXPECT_LT(dDistanceFrom(*pcl->m_pclLeft, 30 - 0.2, 1 + 2 * 0.98), 0.05);
}

TEST(GuideAdaptiveCurve, EndTrimOfAThinnedStraightRun)
{
    // A straight run of 100 m is one segment of the thinned track, and it ends
    // within the trim radius (6 m) of the hook's end: the track keeps its
    // course up to the radius rather than slanting from (30, 1) to the end.
    auto pcl = pclRecording(2.0);
    for (const xy& p : {xy(0, 0), xy(10, 1), xy(20, 0)})
        pcl->vAddElement(clAt(p.x, p.y));
    for (int x = 30; x <= 130; x += 2)
        pcl->vAddElement(clAt(x, 1));
    pcl->vAddElement(clAt(131, 2));
    pcl->vAddElement(clAt(132, 4));
    pcl->vEndCurve();
    ASSERT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Ended);
    for (const double x : {40.0, 80.0, 120.0, 126.0})
        EXPECT_LT(dDistanceFrom(*pcl->m_pclLeft, x, 3), 0.05) << x;
}

TEST(GuideAdaptiveCurve, EndedLatchesAtOnceAndTiesChooseTheRightLine)
{
    auto pcl = pclEastPass(10.0);
    pcl->vUpdatePosition(clAt(100, 0), EAST, true); // on the pass: both lines 10 m away
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(pcl->m_iCurrentSide, 1);
    EXPECT_EQ(pcl->pclCurrentStrip(), pcl->m_pclRight.get());
    EXPECT_DOUBLE_EQ(pcl->m_dDistance, 10.0);
    EXPECT_EQ(pcl->m_eSide, CGuidelineBase::Right); // left of the right line

    auto pclFar = pclEastPass(10.0);
    pclFar->vUpdatePosition(clAt(100, 300), EAST, true); // however far
    EXPECT_EQ(pclFar->m_eState, CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(pclFar->m_iCurrentSide, 0);
}

TEST(GuideAdaptiveCurve, SwitchedLatchesOnlyNearALine)
{
    auto pcl = pclEastPass(12.0);
    pcl->vUpdatePosition(clAt(20, -12), EAST, true); // latch on the right line, travel along it
    ASSERT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
    // Turned back and 8 m across the line before any track was recorded: the
    // switch has no pass to build from and leaves the old lines.
    pcl->vUpdatePosition(clAt(20, -20), WEST, true);
    ASSERT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Switched);
    EXPECT_EQ(pcl->m_lRightPasses, 1);
    pcl->vUpdatePosition(clAt(20, -17), WEST, true); // 5 m: 0.33 w is 3.96
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Switched);
    pcl->vUpdatePosition(clAt(20, -15.9), WEST, true); // 3.9 m
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
}

TEST(GuideAdaptiveCurve, LatchAndSwitchAtTheEndOfThePass)
{
    auto pcl = pclEastPass(10.0);
    EXPECT_FALSE(bDrive(*pcl, clSecondPass()));
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(pcl->m_iCurrentSide, 1);
    EXPECT_EQ(pcl->m_bRightNegative, 0); // latched from the north side of the right line
    EXPECT_NEAR(pcl->pclCurrentStrip()->m_dHeadingError, 0.0, 1e-9);
    EXPECT_EQ(pcl->m_eDirection, CGuidelineBase::OnLine);

    // Turning south round the west end: heading back east and 7 m beyond the
    // line, on its other side.
    EXPECT_FALSE(bDrive(*pcl, {{-3, -13, SOUTH}}));
    EXPECT_TRUE(bDrive(*pcl, {{0, -17, 3 * I_PI / 4}}));
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(pcl->m_lRightPasses, 2);
    EXPECT_EQ(pcl->m_lLeftPasses, 1);
    // Only the line followed moved on: to the far side of the pass just driven.
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclRight, 100, -20), 0.0, 1e-6);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, 100, 10), 0.0, 1e-6);
    EXPECT_EQ(pcl->pclCurrentStrip(), pcl->m_pclRight.get());

    // The new line's travel direction is fixed afresh on the third pass.
    EXPECT_FALSE(bDrive(*pcl, {{3, -20, EAST}, {6, -20, EAST}, {30, -20, EAST}}));
    EXPECT_EQ(pcl->pclCurrentStrip()->m_eTravel, CStripTreeGuidance::I_TRAVEL_AGAINST);
    EXPECT_NEAR(pcl->m_dDistance, 0.0, 1e-6);
}

TEST(GuideAdaptiveCurve, SwitchNeedsTheOtherSideThanAtLatching)
{
    // Turning back north at the west end crosses nothing: the vehicle stays
    // on the side it latched from, so there is no switch however it turns.
    auto pcl = pclEastPass(10.0);
    bDrive(*pcl, clSecondPass());
    EXPECT_FALSE(bDrive(*pcl, {{-3, -7, NORTH}, {0, -3, I_PI / 4}, {3, 0, EAST}}));
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(pcl->m_lRightPasses, 1);
    // Turned back (heading error pi) and 10 m from the right line it followed.
    EXPECT_EQ(pcl->pclCurrentStrip(), pcl->m_pclRight.get());
    EXPECT_NEAR(std::fabs(pcl->m_pclRight->m_dHeadingError), I_PI, 1e-9);
    EXPECT_NEAR(pcl->m_pclRight->m_dSegmentDistance, 10.0, 1e-9);
}

TEST(GuideAdaptiveCurve, DriftingAlongTheLineNeverSwitches)
{
    auto pcl = pclEastPass(10.0);
    bDrive(*pcl, clSecondPass());
    std::vector<SFix> clDrift;
    for (int x = 0; x <= 150; x += 3)
        clDrift.push_back({static_cast<double>(x), -10.0 - x / 5.0, EAST + I_PI}); // west, drifting south
    EXPECT_FALSE(bDrive(*pcl, clDrift));
    EXPECT_EQ(pcl->m_lRightPasses, 1);
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Latched);
}

TEST(GuideAdaptiveCurve, NoSwitchUntilTheVehicleHasBeenNearTheLine)
{
    // Latched 4 m from the right line (more than w / 4) and never nearer:
    // the travel direction stays undecided, the heading error 0.
    auto pcl = pclEastPass(10.0);
    std::vector<SFix> cl;
    for (int x = 150; x >= 0; x -= 3)
        cl.push_back({static_cast<double>(x), -14, WEST});
    cl.push_back({-3, -10, NORTH});
    cl.push_back({0, -3, EAST}); // back east, 7 m across the line
    cl.push_back({10, -2, EAST});
    EXPECT_FALSE(bDrive(*pcl, cl));
    EXPECT_EQ(pcl->pclCurrentStrip()->m_eTravel, CStripTreeGuidance::I_TRAVEL_UNDECIDED);
    EXPECT_EQ(pcl->pclCurrentStrip()->m_dHeadingError, 0.0);
    EXPECT_EQ(pcl->m_lRightPasses, 1);
}

TEST(GuideAdaptiveCurve, UpdatesWithoutSwitchingOnlyGuide)
{
    auto pcl = pclEastPass(10.0);
    for (const SFix& st : clSecondPass())
        pcl->vUpdatePositionOnPass(clAt(st.x, st.y), st.dHeading);
    pcl->vUpdatePositionOnPass(clAt(0, -17), 3 * I_PI / 4);
    EXPECT_EQ(pcl->m_lRightPasses, 1);
    EXPECT_TRUE(pcl->m_clRawData.empty()); // nothing recorded either
    EXPECT_EQ(pcl->pclCurrentStrip()->m_eTravel, CStripTreeGuidance::I_TRAVEL_UNDECIDED);
}

TEST(GuideAdaptiveCurve, QueriesShiftAndRemove)
{
    auto pcl = pclEastPass(10.0);
    pcl->vUpdatePosition(clAt(100, -7), WEST, true);
    ASSERT_EQ(pcl->pclCurrentStrip(), pcl->m_pclRight.get());
    EXPECT_NEAR(pcl->dDistanceToPoint(clAt(50, -13)), 3.0, 1e-6);
    const xy v = pcl->clOffsetToLine(xy(E0 + 50, N0 - 13));
    EXPECT_NEAR(v.x, 0.0, 1e-6);
    EXPECT_NEAR(v.y, 3.0, 1e-6);
    EXPECT_TRUE(pcl->bInProperArea(xy(E0 + 50, N0 - 13)));
    EXPECT_FALSE(pcl->bInProperArea(xy(E0 + 250, N0 - 13)));

    // Shifting 3 m north (bearing 0) moves the pass and both lines.
    const double dFirstNorthing = pcl->pstFirst->clPosition.dNorthing;
    EXPECT_TRUE(pcl->bShift(NORTH, 3.0));
    EXPECT_NEAR(pcl->pstFirst->clPosition.dNorthing, dFirstNorthing + 3.0, 1e-6);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclRight, 50, -7), 0.0, 1e-6);
    EXPECT_NEAR(dDistanceFrom(*pcl->m_pclLeft, 50, 13), 0.0, 1e-6);

    pcl->vRemoveAll();
    EXPECT_EQ(pcl->m_eState, CGuideAdaptiveCurve::Idle);
    EXPECT_EQ(pcl->m_pclLeft, nullptr);
    EXPECT_EQ(pcl->m_pclRight, nullptr);
    EXPECT_EQ(pcl->m_lLeftPasses, 0);
    EXPECT_EQ(pcl->uiGetCount(), 0u);
    EXPECT_FALSE(pcl->bShift(NORTH, 3.0));
}
