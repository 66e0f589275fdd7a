#include "guidance/CoverageEdge.h"

#include "geometry/Constants.h"

#include "CoverageRecord.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Guidance;
using CompGeom::I_HALF_PI;
using CompGeom::I_PI;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// A recorded 4 m line through the given points, laid long before the tests'
// "now", with segment bearings and search values (margins 1 m and 5 m) filled.
class CChain {
public:
    explicit CChain(const std::vector<xy>& clPoints) : m_pclRecord(m_clRecords.pclAdd(clPoints)) {}
    SSegListElement* operator[](std::size_t i) { return TestSupport::CCoverageRecords::pstAt(m_pclRecord, i); }
    const CPolylineRecord* pclRecord() const { return m_pclRecord; }
    CRecordObjectSet* pclSet() { return &m_clRecords.rclSet(); }
    std::vector<SCoverageCandidate> clSegments() const { return TestSupport::CCoverageRecords::clSegments(m_pclRecord); }

private:
    TestSupport::CCoverageRecords m_clRecords;
    CPolylineRecord* m_pclRecord;
};

void vExpectNear(const xy& a, const xy& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

// The search results as values; the answer agrees with the found flag.
SCoverageSegment stNearest(const std::vector<SCoverageCandidate>& clCandidates, const xy& p, double dHeading,
                           unsigned int uiNowMs)
{
    SCoverageSegment st;
    EXPECT_EQ(bFindNearestCoverageSegment(clCandidates, p, dHeading, uiNowMs, st), st.bFound);
    return st;
}

SCoverageEnd stEnd(CGeoObjectSet* pclRecords, double dSwathWidth, const xy& p, double dHeading,
                   const CPolylineRecord* pclRecording)
{
    SCoverageEnd st;
    EXPECT_EQ(bFindCoverageEnd(pclRecords, dSwathWidth, p, dHeading, pclRecording, st), st.bFound);
    return st;
}

xy stOffset(const SSegListElement* pstElement, int iSide, int iForward, double dOffset)
{
    xy st(-1e9, -1e9);
    vOffsetVertex(pstElement, iSide, iForward, dOffset, st);
    return st;
}

TEST(CoverageEdge, SegmentsYoungerThanThreeSecondsAreTooRecent)
{
    struct SCase {
        unsigned int uiEnd, uiNow;
        bool bRecent;
    };
    const SCase astCases[] = {
        {1000, 3999, true},       // 2999 ms
        {1000, 4000, false},      // 3000 ms
        {10000, 12500, true},     // 2.5 s
        {10000, 13500, false},    // 3.5 s
        {86399500, 1000, true},   // 1.5 s across midnight
        {86399000, 1999, true},   // 2999 ms across midnight
        {86398500, 1000, true},   // 2.5 s across midnight
        {86398100, 1999, false},  // 3.9 s across midnight
        {86399500, 2500, false},  // now too late for the midnight rule: wraps, counts as old
        {86397000, 500, false},   // end too early for the midnight rule
        {5000, 4000, false},      // end later than now: huge difference
    };
    for (const SCase& st : astCases)
        EXPECT_EQ(bTooRecent(st.uiEnd, st.uiNow), st.bRecent) << st.uiEnd << " at " << st.uiNow;
}

TEST(CoverageEdge, WedgeAtRightHandBendAcceptsOnlyTheOuterGap)
{
    // North, then east: the outer gap at the vertex lies between west and north.
    struct SCase {
        double dToPoint;
        EWedge eResult;
    };
    const SCase astCases[] = {
        {3.0 * I_HALF_PI + 0.1, WEDGE_CURRENT}, {7.0 * I_PI / 4.0 - 0.01, WEDGE_CURRENT},
        {7.0 * I_PI / 4.0 + 0.01, WEDGE_NEXT},  {2.0 * I_PI - 0.1, WEDGE_NEXT},
        {0.0, WEDGE_NEXT},                      {I_HALF_PI, WEDGE_SKIP},
        {I_PI, WEDGE_SKIP},                     {3.0 * I_HALF_PI - 0.1, WEDGE_SKIP},
        {0.1, WEDGE_SKIP},
    };
    for (const SCase& st : astCases)
        EXPECT_EQ(eWedgeAt(0.0, I_HALF_PI, st.dToPoint), st.eResult) << st.dToPoint;
}

TEST(CoverageEdge, WedgeAtLeftHandBend)
{
    // North, then west: the outer gap lies between north and east.
    EXPECT_EQ(eWedgeAt(0.0, 3.0 * I_HALF_PI, 0.1), WEDGE_NEXT);
    EXPECT_EQ(eWedgeAt(0.0, 3.0 * I_HALF_PI, 1.4), WEDGE_CURRENT);
    EXPECT_EQ(eWedgeAt(0.0, 3.0 * I_HALF_PI, 4.0), WEDGE_SKIP);
    EXPECT_EQ(eWedgeAt(0.0, 3.0 * I_HALF_PI, 2.0), WEDGE_SKIP);
}

TEST(CoverageEdge, SideChangesOnlyAfterFourEqualAnswersOnOneRecord)
{
    CDebounce clSide;
    EXPECT_EQ(clSide.iUpdate(false, 1), 1);
    // Nothing latched yet: every answer is used as it comes.
    EXPECT_EQ(clSide.iUpdate(true, 0), 0);
    EXPECT_EQ(clSide.iUpdate(true, 1), 1);
    EXPECT_EQ(clSide.iUpdate(true, 1), 1);
    EXPECT_EQ(clSide.iUpdate(true, 1), 1);
    EXPECT_EQ(clSide.iUpdate(true, 1), 1); // fourth in a row: latched
    EXPECT_EQ(clSide.iUpdate(true, 0), 1);
    EXPECT_EQ(clSide.iUpdate(true, 0), 1);
    EXPECT_EQ(clSide.iUpdate(true, 0), 1);
    EXPECT_EQ(clSide.iUpdate(true, 0), 0); // fourth 0 in a row
    EXPECT_EQ(clSide.iUpdate(true, 1), 0);
    // Another record: the latch is gone.
    EXPECT_EQ(clSide.iUpdate(false, 1), 1);
    EXPECT_EQ(clSide.iUpdate(true, 0), 0);
}

TEST(CoverageEdge, PerpendicularTests)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}});
    EXPECT_TRUE(bIsNearlyPerpendicular(clChain[0], I_HALF_PI));
    EXPECT_TRUE(bIsNearlyPerpendicular(clChain[0], 3.0 * I_HALF_PI + I_PI / 8.0 - 0.01));
    EXPECT_FALSE(bIsNearlyPerpendicular(clChain[0], I_HALF_PI + I_PI / 8.0 + 0.01));
    EXPECT_FALSE(bIsNearlyPerpendicular(clChain[0], 0.0));

    const xy a(0.0, 0.0), b(0.0, 10.0);
    EXPECT_TRUE(bIsPerpendicular(a, b, xy(5.0, 10.0), b));
    EXPECT_TRUE(bIsPerpendicular(a, b, xy(-5.0, 0.0), a));
    EXPECT_FALSE(bIsPerpendicular(a, b, xy(5.0, 10.2), b));
}

TEST(CoverageEdge, EndIsJoinedOnlyAheadAndRunningAway)
{
    // Polyline north from (0,0) to (0,10); its last end points north.
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}});
    double dSq = 0.0;
    xy stCandidate;
    // Vehicle north of the end, driving south along the line: joins 3 m east of the end for side 0.
    ASSERT_TRUE(bTestCoverageEnd(clChain[1], 0, 3.0, 100.0, xy(3.0, 15.0), I_PI, dSq, stCandidate));
    vExpectNear(stCandidate, xy(3.0, 10.0));
    EXPECT_NEAR(dSq, 25.0, 1e-9);
    EXPECT_TRUE(bTestCoverageEnd(clChain[1], 1, 3.0, 100.0, xy(-3.0, 15.0), I_PI, dSq, stCandidate));
    vExpectNear(stCandidate, xy(-3.0, 10.0));
    // Not better than the best so far.
    EXPECT_FALSE(bTestCoverageEnd(clChain[1], 0, 3.0, 25.0, xy(3.0, 15.0), I_PI, dSq, stCandidate));
    // Candidate behind the vehicle.
    EXPECT_FALSE(bTestCoverageEnd(clChain[1], 0, 3.0, 100.0, xy(3.0, 5.0), I_PI, dSq, stCandidate));
    // Polyline runs towards the vehicle, not away along the heading.
    EXPECT_FALSE(bTestCoverageEnd(clChain[1], 0, 3.0, 100.0, xy(3.0, 5.0), 0.0, dSq, stCandidate));
    // The first end points south; a vehicle south of it driving north joins it.
    EXPECT_TRUE(bTestCoverageEnd(clChain[0], 0, 3.0, 100.0, xy(-3.0, -5.0), 0.0, dSq, stCandidate));
    vExpectNear(stCandidate, xy(-3.0, 0.0));
}

TEST(CoverageEdge, OffsetVertexSidesAndEndHeading)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}});
    vExpectNear(stOffset(clChain[0], 0, 1, 2.0), xy(-2.0, 0.0)); // left of north
    vExpectNear(stOffset(clChain[0], 1, 1, 2.0), xy(2.0, 0.0));
    vExpectNear(stOffset(clChain[2], 1, 1, 2.0), xy(10.0, 8.0)); // last: bearing of the segment into it
    vExpectNear(stOffset(clChain[2], 0, 0, 2.0), xy(10.0, 8.0)); // walking back west, left is south
    EXPECT_NEAR(dGetExtHeading(clChain[2], 3), I_PI / 4.0, 1e-12);
    EXPECT_NEAR(dGetExtHeading(clChain[2], 2), I_HALF_PI, 1e-12);
    EXPECT_NEAR(dGetExtHeading(clChain[0], 2), I_PI, 1e-12); // outward at the first end
}

TEST(CoverageEdge, LookAheadDistancesFollowSpeed)
{
    // Long straight line north; with zero offset each point lies on the line.
    std::vector<xy> clPoints;
    for (int i = 0; i <= 100; ++i)
        clPoints.emplace_back(0.0, i * 1.0);
    CChain clChain(clPoints);
    CPointList clAhead;
    struct SCase {
        double dSpeed;
        double adNorth[4];
    };
    const SCase astCases[] = {{1.0, {2.0, 4.0, 8.0, 16.0}}, {10.0, {6.0, 12.0, 24.0, 48.0}}};
    for (const SCase& st : astCases) {
        vFillCoverageEdgePoints(st.dSpeed, 0.0, clChain[0], true, 1, 1, 0.0, xy(0.0, 0.0), xy(50.0, 50.0), clAhead);
        ASSERT_EQ(clAhead.size(), 4u);
        for (int k = 0; k < 4; ++k)
            vExpectNear(clAhead[k], xy(0.0, st.adNorth[k]));
    }
    // No start element: every point is the start, the reference position with
    // a boom-offset provider, else the held antenna position.
    vFillCoverageEdgePoints(1.0, 0.0, nullptr, true, 1, 1, 0.0, xy(3.0, 4.0), xy(5.0, 6.0), clAhead);
    for (const xy& p : clAhead)
        vExpectNear(p, xy(3.0, 4.0));
    vFillCoverageEdgePoints(1.0, 0.0, nullptr, false, 1, 1, 0.0, xy(3.0, 4.0), xy(5.0, 6.0), clAhead);
    for (const xy& p : clAhead)
        vExpectNear(p, xy(5.0, 6.0));
}

TEST(CoverageEdge, WalkRunsOffTheEndStraightAndSideways)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}});
    CPointList clAhead;
    vFillCoverageEdgePoints(10.0, 0.0, clChain[0], true, 1, 1, 2.0, xy(2.0, 0.0), xy(0.0, 0.0), clAhead);
    vExpectNear(clAhead[0], xy(2.0, 20.0));
    vExpectNear(clAhead[1], xy(2.0, 26.0));
    vExpectNear(clAhead[2], xy(2.0, 32.0));
    vExpectNear(clAhead[3], xy(2.0, 44.0));
}

TEST(CoverageEdge, LookAheadNeverTurnsBack)
{
    // A U-turn: the third point would come back nearer to the start.
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}, {0.0, 30.0}, {20.0, 30.0}, {20.0, 20.0}, {20.0, 10.0},
                    {20.0, 0.0}});
    CPointList clAhead;
    vFillCoverageEdgePoints(10.0, 0.0, clChain[0], true, 0, 1, 0.0, xy(0.0, 0.0), xy(0.0, 0.0), clAhead);
    vExpectNear(clAhead[0], xy(0.0, 20.0));
    vExpectNear(clAhead[1], xy(20.0, 30.0));
    vExpectNear(clAhead[2], xy(20.0, 30.0));
    vExpectNear(clAhead[3], xy(20.0, 30.0));
}

} // namespace

namespace {

constexpr unsigned int I_NOW = 100000;

TEST(CoverageSearch, NearestSegmentBesideAStraightStrip)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}});
    // 4 m strip: near radius 3 m, search margin 7 m.
    EXPECT_FLOAT_EQ(clChain.pclRecord()->fInnerRadiusSq, 9.0f);
    EXPECT_FLOAT_EQ(clChain.pclRecord()->fOuterRadius, 7.0f);
    EXPECT_FLOAT_EQ(clChain.pclRecord()->fHalfWidthSq, 4.0f);
    const auto clCandidates = clChain.clSegments();

    SCoverageSegment st = stNearest(clCandidates, xy(2.5, 5.0), 0.0, I_NOW);
    ASSERT_TRUE(st.bFound);
    EXPECT_TRUE(st.bNear);
    EXPECT_EQ(st.pstElement, clChain[0]);
    EXPECT_EQ(st.pclRecord, clChain.pclRecord());
    EXPECT_NEAR(st.dDistanceSq, 6.25, 1e-9);

    st = stNearest(clCandidates, xy(5.0, 15.0), 0.0, I_NOW);
    ASSERT_TRUE(st.bFound);
    EXPECT_FALSE(st.bNear);
    EXPECT_EQ(st.pstElement, clChain[1]);

    // Crossing the strip at right angles counts as near only within half a width.
    st = stNearest(clCandidates, xy(2.5, 5.0), I_HALF_PI, I_NOW);
    EXPECT_TRUE(st.bFound);
    EXPECT_FALSE(st.bNear);

    EXPECT_FALSE(stNearest(clCandidates, xy(7.5, 5.0), 0.0, I_NOW).bFound);

    // On a vertex where the chain goes on: taken outright.
    st = stNearest(clCandidates, xy(0.0, 10.0), 0.0, I_NOW);
    EXPECT_TRUE(st.bFound && st.bNear);
    EXPECT_EQ(st.pstElement, clChain[0]);
}

TEST(CoverageSearch, FreshlyRecordedSegmentIsPassedOver)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}});
    const auto clCandidates = clChain.clSegments();
    clChain[1]->clPosition.iMsOfDay = I_NOW - 2500;
    EXPECT_FALSE(stNearest(clCandidates, xy(2.5, 5.0), 0.0, I_NOW).bFound);
    clChain[1]->clPosition.iMsOfDay = I_NOW - 3500;
    EXPECT_TRUE(stNearest(clCandidates, xy(2.5, 5.0), 0.0, I_NOW).bFound);
}

TEST(CoverageSearch, WedgeAtABendPicksTheNearerPerpendicular)
{
    CChain clChain({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}});
    const auto clCandidates = clChain.clSegments();
    SCoverageSegment st = stNearest(clCandidates, xy(-1.0, 13.0), 0.0, I_NOW);
    ASSERT_TRUE(st.bFound);
    EXPECT_EQ(st.pstElement, clChain[1]);
    vExpectNear(st.stA, xy(0.0, 10.0));
    vExpectNear(st.stB, xy(10.0, 10.0));
    st = stNearest(clCandidates, xy(-3.0, 11.0), 0.0, I_NOW);
    ASSERT_TRUE(st.bFound);
    EXPECT_EQ(st.pstElement, clChain[0]);
    // Inside the bend, the nearest point is within a segment.
    st = stNearest(clCandidates, xy(2.0, 7.0), 0.0, I_NOW);
    ASSERT_TRUE(st.bFound);
    EXPECT_EQ(st.pstElement, clChain[0]);
}

} // namespace

namespace {

TEST(CoverageSearch, JoiningAPolylineEnd)
{
    std::vector<xy> clPoints;
    for (int i = 0; i <= 10; ++i)
        clPoints.emplace_back(0.0, 10.0 * i);
    CChain clChain(clPoints);
    // Swath 6 m: joining points 5 m beside the ends, searched within 9 m.
    SCoverageEnd st = stEnd(clChain.pclSet(), 6.0, xy(5.0, 106.0), I_PI, nullptr);
    ASSERT_TRUE(st.bFound);
    EXPECT_EQ(st.pstEnd, clChain[10]);
    EXPECT_EQ(st.iSide, 0);
    EXPECT_EQ(st.iForward, 0);
    EXPECT_DOUBLE_EQ(st.dOffset, 5.0);
    vExpectNear(st.stA, xy(0.0, 100.0));
    vExpectNear(st.stB, xy(0.0, 90.0));

    // The other side, at the first end, driving north.
    st = stEnd(clChain.pclSet(), 6.0, xy(5.0, -6.0), 0.0, nullptr);
    ASSERT_TRUE(st.bFound);
    EXPECT_EQ(st.pstEnd, clChain[0]);
    EXPECT_EQ(st.iSide, 1);
    EXPECT_EQ(st.iForward, 1);

    // Too far, the line being recorded, an end nearer than its joining point, too few points.
    EXPECT_FALSE(stEnd(clChain.pclSet(), 6.0, xy(5.0, 110.0), I_PI, nullptr).bFound);
    EXPECT_FALSE(stEnd(clChain.pclSet(), 6.0, xy(5.0, 106.0), I_PI, clChain.pclRecord()).bFound);
    EXPECT_FALSE(stEnd(clChain.pclSet(), 6.0, xy(1.0, 103.0), I_PI, nullptr).bFound);
    clPoints.pop_back();
    CChain clShort(clPoints);
    EXPECT_FALSE(stEnd(clShort.pclSet(), 6.0, xy(5.0, 96.0), I_PI, nullptr).bFound);
    EXPECT_FALSE(stEnd(nullptr, 6.0, xy(5.0, 106.0), I_PI, nullptr).bFound);
}

} // namespace
