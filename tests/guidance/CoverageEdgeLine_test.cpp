#include "guidance/CoverageEdgeLine.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

namespace {

using namespace Guidance;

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
