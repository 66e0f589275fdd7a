#include "guidance/CoverageEdgeLine.h"

#include "geometry/Constants.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Guidance;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

SCoverageSegment stSegment(const void* pvRecord, const xy& a, const xy& b)
{
    SCoverageSegment st;
    st.bFound = true;
    st.pvRecord = pvRecord;
    st.stA = a;
    st.stB = b;
    return st;
}

TEST(CoverageEdgeLine, LinePointsTheWayTheVehicleDrives)
{
    CCoverageEdgeLine clEdge;
    int iRecord = 0;
    xy stSeenA, stSeenB;
    double dSeenOffset = 0.0;
    const auto fnPass = [&](const xy& a, const xy& b, double d) {
        stSeenA = a;
        stSeenB = b;
        dSeenOffset = d;
        return 0;
    };
    // Segment runs north, vehicle heads south: ends swapped, walking order 0.
    CCoverageEdgeLine::SLine st =
        clEdge.stMake(stSegment(&iRecord, xy(0, 0), xy(0, 10)), 4.0f, SCoverageEnd(), 6.0, CompGeom::I_PI, fnPass);
    ASSERT_TRUE(st.bValid);
    EXPECT_EQ(st.stA.y, 10.0);
    EXPECT_EQ(st.stB.y, 0.0);
    EXPECT_EQ(stSeenA.y, 10.0);
    EXPECT_DOUBLE_EQ(st.dOffset, 5.0);
    EXPECT_DOUBLE_EQ(dSeenOffset, 5.0);
    EXPECT_EQ(st.iForward, 0);
    EXPECT_EQ(st.iSide, 1);
    EXPECT_EQ(st.iPass, 1);
    EXPECT_EQ(clEdge.pvLastRecord(), &iRecord);
}

TEST(CoverageEdgeLine, SideIsDebouncedPerRecordAndResetByAnEnd)
{
    CCoverageEdgeLine clEdge;
    int aiRecords[2] = {0, 0};
    int iPass = 0;
    const auto fnPass = [&](const xy&, const xy&, double) { return iPass; };
    auto iSide = [&](int iRecord, int iNewPass) {
        iPass = iNewPass;
        return clEdge.stMake(stSegment(&aiRecords[iRecord], xy(0, 0), xy(0, 10)), 4.0f, SCoverageEnd(), 6.0, 0.0,
                             fnPass)
            .iSide;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(iSide(0, 0), 1);
    // Latched on side 1: three left-pass answers do not move it, the fourth does.
    EXPECT_EQ(iSide(0, -1), 1);
    EXPECT_EQ(iSide(0, -1), 1);
    EXPECT_EQ(iSide(0, -1), 1);
    EXPECT_EQ(iSide(0, -1), 0);
    // Another record takes its first answer at once.
    EXPECT_EQ(iSide(1, 0), 1);
    EXPECT_EQ(iSide(1, 0), 1);

    // Nothing beside the vehicle: an end joined, or no line; either forgets the record.
    SCoverageEnd stEnd;
    stEnd.bFound = true;
    stEnd.iSide = 0;
    stEnd.iForward = 0;
    stEnd.dOffset = 5.0;
    CCoverageEdgeLine::SLine st = clEdge.stMake(SCoverageSegment(), 0.0f, stEnd, 6.0, 0.0, fnPass);
    EXPECT_TRUE(st.bValid);
    EXPECT_EQ(st.iPass, -1);
    EXPECT_EQ(st.iForward, 0);
    EXPECT_EQ(clEdge.pvLastRecord(), nullptr);
    EXPECT_FALSE(clEdge.stMake(SCoverageSegment(), 0.0f, SCoverageEnd(), 6.0, 0.0, fnPass).bValid);
}

} // namespace

namespace {

TEST(CoverageEdgeLine, PerFixStepAlongAStraightStrip)
{
    // A 4 m strip recorded northwards long ago, 11 points 10 m apart.
    std::vector<SSegListElement> clElements(11);
    for (int i = 0; i <= 10; ++i) {
        clElements[i].clPosition = CPosition(0.0, 10.0 * i, -1, -1);
        if (i > 0) {
            clElements[i].pstPrev = &clElements[i - 1];
            clElements[i - 1].pstNext = &clElements[i];
        }
    }
    vPrepareCoverageChain(&clElements[0]);
    EXPECT_DOUBLE_EQ(clElements[3].clPosition.dSegmentBearing, 0.0);
    const SCoverageSearchValues stValues = stCoverageSearchValues(4.0f, 4.0, 5.0);
    std::vector<SCoverageCandidate> clCandidates;
    for (int i = 0; i < 10; ++i)
        clCandidates.push_back({&clElements, &stValues, &clElements[i], 4.0f});
    const std::vector<SCoverageRecordEnds> clRecords = {{&clElements, &clElements[0], &clElements[10], 11, 4.0f}};

    CCoverageEdgeLine clEdge;
    CCoverageEdgeLine::SFix stFix;
    stFix.stReference = xy(5.0, 50.0);
    stFix.dSpeed = 10.0;
    stFix.uiNowMs = 100000;
    stFix.bBoomOffset = true;
    const auto fnPass = [](const xy&, const xy&, double) { return 0; };
    CCoverageEdgeLine::SLine stLine;
    CPointList clPoints;
    EXPECT_TRUE(clEdge.bCompute(clCandidates, clRecords, nullptr, 6.0, stFix, fnPass, stLine, clPoints));
    ASSERT_TRUE(stLine.bValid);
    EXPECT_EQ(stLine.pstStart, &clElements[4]);
    EXPECT_DOUBLE_EQ(stLine.dOffset, 5.0);
    EXPECT_EQ(stLine.iSide, 1);
    ASSERT_EQ(clPoints.size(), 4u);
    const xy astExpected[4] = {{5.0, 60.0}, {5.0, 80.0}, {5.0, 100.0}, {5.0, 124.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(clPoints[k].x, astExpected[k].x, 1e-9) << k;
        EXPECT_NEAR(clPoints[k].y, astExpected[k].y, 1e-9) << k;
    }

    // No coverage records: no line and no points.
    EXPECT_FALSE(clEdge.bCompute({}, {}, nullptr, 6.0, stFix, fnPass, stLine, clPoints));
    EXPECT_FALSE(stLine.bValid);
    EXPECT_TRUE(clPoints.empty());
}

} // namespace
