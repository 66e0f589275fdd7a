#include "guidance/CoverageEdgeLine.h"

#include "fielddata/RecordMesh.h"
#include "geometry/Constants.h"

#include "CoverageRecord.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Guidance;
using TestSupport::CCoverageRecords;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

SCoverageSegment stSegment(const CPolylineRecord* pclRecord, const xy& a, const xy& b)
{
    SCoverageSegment st;
    st.bFound = true;
    st.pclRecord = pclRecord;
    st.stA = a;
    st.stB = b;
    return st;
}

CPosition clAt(double x, double y) { return CPosition(x, y, -1, -1); }

// The line step and the driver with their results as values.
CCoverageEdgeLine::SLine stMake(CCoverageEdgeLine& rclEdge, const SCoverageSegment& stSegment,
                                const SCoverageEnd& stEnd, double dSwathWidth, const CPosition& clReference,
                                double dHeading, int iZone, int iHemisphere)
{
    CCoverageEdgeLine::SLine st;
    rclEdge.vMakeCoverageEdgeLine(stSegment, stEnd, dSwathWidth, clReference, dHeading, iZone, iHemisphere, st);
    return st;
}

bool bCompute(CCoverageEdgeLine& rclEdge, CRecordMesh* pclMesh, CGeoObjectSet* pclRecords,
              const CPolylineRecord* pclRecording, double dSwathWidth, const CCoverageEdgeLine::SFix& stFix,
              int iZone, int iHemisphere, CGuidelineBase*& rpclLine, CPointList& rclPoints)
{
    bool bNear = true;
    rclEdge.vComputeCoverageEdgeStuff(pclMesh, pclRecords, pclRecording, dSwathWidth, stFix, iZone, iHemisphere, bNear,
                                      rpclLine, rclPoints);
    return bNear;
}

TEST(CoverageEdgeLine, LinePointsTheWayTheVehicleDrives)
{
    CCoverageRecords clRecords;
    const CPolylineRecord* pclRecord = clRecords.pclAdd({{0, 0}, {0, 10}});
    CCoverageEdgeLine clEdge;
    // Segment runs north, vehicle heads south 5 m west of it (to the right
    // of its way): ends swapped, walking order 0, side 1, pass +1.
    CCoverageEdgeLine::SLine st = stMake(clEdge, stSegment(pclRecord, xy(0, 0), xy(0, 10)), SCoverageEnd(), 6.0,
                                         clAt(-5.0, 5.0), CompGeom::I_PI, CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    ASSERT_TRUE(st.pclLine);
    EXPECT_EQ(st.pclLine->clGetPointA().dNorthing, 10.0);
    EXPECT_EQ(st.pclLine->clGetPointB().dNorthing, 0.0);
    EXPECT_DOUBLE_EQ(st.dOffset, 5.0);
    EXPECT_DOUBLE_EQ(st.pclLine->dGetBoomWidth(), 5.0);
    EXPECT_EQ(st.pclLine->uiGetID(), 1u);
    EXPECT_TRUE(st.pclLine->bIsActive());
    EXPECT_EQ(st.iForward, 0);
    EXPECT_EQ(st.iSide, 1);
    EXPECT_EQ(st.pclLine->lGetCurrentPass(), 1);
    // On the pass: no distance left to steer.
    double dDistance = -1.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::MoveAhead;
    st.pclLine->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
    EXPECT_NEAR(dDistance, 0.0, 1e-9);
    EXPECT_EQ(clEdge.pclLastRecord(), pclRecord);
}

TEST(CoverageEdgeLine, SideDebounceFollowsTheSegmentsAlongTheRecord)
{
    // One record up x = 0 in 10 m segments; the vehicle drives north.
    std::vector<xy> clPoints;
    for (int i = 0; i <= 10; ++i)
        clPoints.emplace_back(0.0, 10.0 * i);
    CCoverageRecords clRecords;
    const CPolylineRecord* pclRecord = clRecords.pclAdd(clPoints);
    CCoverageEdgeLine clEdge;
    auto iSide = [&](size_t uiSegment, double x) {
        SCoverageSegment st = stSegment(pclRecord, clPoints[uiSegment], clPoints[uiSegment + 1]);
        st.pstElement = CCoverageRecords::pstAt(pclRecord, uiSegment);
        const double y = 10.0 * static_cast<double>(uiSegment) + 5.0;
        return stMake(clEdge, st, SCoverageEnd(), 6.0, clAt(x, y), 0.0, CPosition::iUTMZONE, CPosition::iHEMISPHERE)
            .iSide;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(iSide(0, 5.0), 1);
    // The next segments, and those two on: still the latched side.
    EXPECT_EQ(iSide(1, -5.0), 1);
    EXPECT_EQ(iSide(3, -5.0), 1);
    EXPECT_EQ(iSide(1, -5.0), 1);
    // Three segments away is another part of the record: its answer at once,
    // and nothing latched until it has come four times.
    EXPECT_EQ(iSide(4, -5.0), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(iSide(5, 5.0), 1);
    EXPECT_EQ(iSide(5, -5.0), 1);
}

TEST(CoverageEdgeLine, SideIsDebouncedPerRecordAndResetByAnEnd)
{
    CCoverageRecords clRecords;
    const CPolylineRecord* apclRecords[2] = {clRecords.pclAdd({{0, 0}, {0, 10}}), clRecords.pclAdd({{0, 0}, {0, 10}})};
    CCoverageEdgeLine clEdge;
    // Driving north: east of the strip is the right (side 1), west the left (side 0).
    auto iSide = [&](int iRecord, double x) {
        return stMake(clEdge, stSegment(apclRecords[iRecord], xy(0, 0), xy(0, 10)), SCoverageEnd(), 6.0,
                      clAt(x, 5.0), 0.0, CPosition::iUTMZONE, CPosition::iHEMISPHERE)
            .iSide;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(iSide(0, 5.0), 1);
    // Latched on side 1: three left answers do not move it, the fourth does.
    EXPECT_EQ(iSide(0, -5.0), 1);
    EXPECT_EQ(iSide(0, -5.0), 1);
    EXPECT_EQ(iSide(0, -5.0), 1);
    EXPECT_EQ(iSide(0, -5.0), 0);
    // Another record takes its first answer at once.
    EXPECT_EQ(iSide(1, 5.0), 1);
    EXPECT_EQ(iSide(1, 5.0), 1);

    // Nothing beside the vehicle: an end joined, or no line; either forgets the record.
    SCoverageEnd stEnd;
    stEnd.bFound = true;
    stEnd.iSide = 0;
    stEnd.iForward = 0;
    stEnd.dOffset = 5.0;
    stEnd.stA = xy(0, 100);
    stEnd.stB = xy(0, 90);
    CCoverageEdgeLine::SLine st =
        stMake(clEdge, SCoverageSegment(), stEnd, 6.0, clAt(5.0, 106.0), 0.0, CPosition::iUTMZONE,
               CPosition::iHEMISPHERE);
    ASSERT_TRUE(st.pclLine);
    EXPECT_EQ(st.pclLine->lGetCurrentPass(), -1);
    EXPECT_EQ(st.iForward, 0);
    EXPECT_EQ(clEdge.pclLastRecord(), nullptr);
    EXPECT_FALSE(stMake(clEdge, SCoverageSegment(), SCoverageEnd(), 6.0, clAt(5.0, 106.0), 0.0,
                        CPosition::iUTMZONE, CPosition::iHEMISPHERE)
                     .pclLine);
}

TEST(CoverageEdgeLine, PerFixStepAlongAStraightStrip)
{
    // A 4 m strip recorded northwards long ago, 11 points 10 m apart, in a mesh.
    CCoverageRecords clRecords;
    std::vector<xy> clPoints;
    for (int i = 0; i <= 10; ++i)
        clPoints.emplace_back(0.0, 10.0 * i);
    CPolylineRecord* pclRecord = clRecords.pclAdd(clPoints, 4.0f, 0, 4.0, 5.0);
    EXPECT_DOUBLE_EQ(CCoverageRecords::pstAt(pclRecord, 3)->clPosition.dSegmentBearing, 0.0);
    CRecordMesh clMesh(1.25 * 6.0);
    clMesh.vAddRecords(&clRecords.rclSet(), 0.0, 0.5);

    CCoverageEdgeLine clEdge;
    CCoverageEdgeLine::SFix stFix;
    stFix.clReference = clAt(5.0, 45.0);
    stFix.dSpeed = 10.0;
    stFix.uiNowMs = 100000;
    stFix.bBoomOffset = true;
    CGuidelineBase* pclLine = nullptr;
    CPointList clPoints4;
    EXPECT_TRUE(bCompute(clEdge, &clMesh, &clRecords.rclSet(), nullptr, 6.0, stFix, CPosition::iUTMZONE,
                         CPosition::iHEMISPHERE, pclLine, clPoints4));
    ASSERT_NE(pclLine, nullptr);
    EXPECT_DOUBLE_EQ(pclLine->dGetBoomWidth(), 5.0);
    EXPECT_EQ(pclLine->lGetCurrentPass(), 1);
    EXPECT_EQ(clEdge.pclLastRecord(), pclRecord);
    ASSERT_EQ(clPoints4.size(), 4u);
    const xy astExpected[4] = {{5.0, 60.0}, {5.0, 80.0}, {5.0, 100.0}, {5.0, 124.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(clPoints4[k].x, astExpected[k].x, 1e-9) << k;
        EXPECT_NEAR(clPoints4[k].y, astExpected[k].y, 1e-9) << k;
    }
    // The bare near test agrees.
    EXPECT_TRUE(clEdge.bNear(&clMesh, 6.0, stFix));

    // No coverage records: no points, and the line is left to its holder.
    CRecordObjectSet clEmpty(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    CGuidelineBase* const pclKept = pclLine;
    EXPECT_FALSE(bCompute(clEdge, &clMesh, &clEmpty, nullptr, 6.0, stFix, CPosition::iUTMZONE,
                          CPosition::iHEMISPHERE, pclLine, clPoints4));
    EXPECT_TRUE(clPoints4.empty());
    EXPECT_EQ(pclLine, pclKept);
    // Far from the strip: the old line is replaced by none.
    stFix.clReference = clAt(50.0, 50.0);
    EXPECT_FALSE(bCompute(clEdge, &clMesh, &clRecords.rclSet(), nullptr, 6.0, stFix, CPosition::iUTMZONE,
                          CPosition::iHEMISPHERE, pclLine, clPoints4));
    EXPECT_EQ(pclLine, nullptr);
    EXPECT_EQ(clPoints4.size(), 4u);
}

} // namespace
