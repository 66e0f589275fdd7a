/*
 * Checks the free geometry and time helpers in Guidance with small hand-computed inputs, then its
 * point searches over a mixed object set. The geometry tests share no state and pin down the
 * tolerances, argument order and result conventions that callers depend on. The search test builds
 * one set step by step: it is searched empty, then filled, walked with a cursor, and searched
 * again with a wide and a narrow class range. Positions are built around E0 and N0.
 */
#include "fielddata/GuidanceUtil.h"

#include "fielddata/AgPoint.h"
#include "fielddata/AgPointSample.h"

#include "TestKinds.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

// The pointer is kept just to run the registration during static initialisation, before main.
// GoogleTest takes ownership of the environment and deletes it, so it must not be freed here.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestKinds::clAt;

namespace {

using TestKinds::E0;
using TestKinds::N0;

CPosition clAtMs(int iMs)
{
    // The place is the same for all callers, so a test that compares two such positions sees
    // nothing but the time of day.
    CPosition cl = clAt(E0, N0);
    cl.vSetMsOfDay(iMs);
    return cl;
}

} // namespace

TEST(GuidanceUtil, NearnessAndEquality)
{
    // The tolerance is about 1e-4: an offset of 0.00009 still counts as near, 0.0001 in the next
    // line does not.
    EXPECT_TRUE(Guidance::bNearlyEqual(xy(1.0, 2.0), xy(1.00009, 2.0)));
    EXPECT_FALSE(Guidance::bNearlyEqual(xy(1.0, 2.0), xy(1.0, 2.0001)));
    EXPECT_TRUE(Guidance::bEqual(xy(1.0, 2.0), xy(1.0, 2.0)));
    // 1e-12 is far above the spacing of doubles near 2.0, so the two values really differ and the
    // comparison has to be exact.
    EXPECT_FALSE(Guidance::bEqual(xy(1.0, 2.0), xy(1.0, 2.0 + 1e-12)));
    const line a(0, 0, 1, 1);
    EXPECT_TRUE(Guidance::bSegmentsEqual(a, line(0, 0, 1, 1)));
    EXPECT_FALSE(Guidance::bSegmentsDiffer(a, line(0, 0, 1, 1)));
    // The same segment with its ends swapped counts as different, so direction is part of segment
    // equality.
    EXPECT_TRUE(Guidance::bSegmentsDiffer(a, line(1, 1, 0, 0)));

    const CPosition clA = clAt(E0, N0);
    const CPosition clB = clAt(E0 + 0.00005, N0);
    EXPECT_EQ(Guidance::iWhichEnd(xy(E0, N0), clA, clB), 1); // near both: the first wins
    // The point is 0.00014 from the first end and 0.00009 from the second, so just the second is
    // within tolerance.
    EXPECT_EQ(Guidance::iWhichEnd(xy(E0 + 0.00014, N0), clA, clB), 2);
    EXPECT_EQ(Guidance::iWhichEnd(xy(E0 + 1, N0), clA, clB), 0);

    const CPosition clFar = clAt(E0 + 10, N0 + 4);
    // With a margin of 1 the box runs from E0 - 1 to E0 + 11 and from N0 - 1 to N0 + 5, and its
    // border belongs to it.
    EXPECT_TRUE(Guidance::bInExtent(xy(E0 + 11, N0 - 1), clA, clFar, 1.0)); // corner of the grown box
    EXPECT_FALSE(Guidance::bInExtent(xy(E0 + 11.01, N0), clA, clFar, 1.0));
    // The corners are given in reverse order here, so the box must sort them itself.
    EXPECT_TRUE(Guidance::bInExtent(xy(E0 + 5, N0 + 2), clFar, clA, 0.0));
}

TEST(GuidanceUtil, RecentFixes)
{
    struct SCase {
        int iPositionMs;
        unsigned int uiNowMs;
        bool bRecent;
    };
    // The last two rows straddle the limit: an age of 2999 ms is recent, 3000 ms is not. In the
    // fourth row 4000 - 5000 wraps to 4294966296.
    const SCase astCases[] = {
        {86399000, 1000, true},   // 2 s across midnight
        {86399000, 2000, false},  // not counted as across midnight
        {86397000, 1000, false},  // 4.6 s before midnight is too far in any case
        {5000, 4000, false},      // in the future: the unsigned difference is huge
        {1000, 3999, true},
        {1000, 4000, false},
    };
    for (const SCase& st : astCases)
        EXPECT_EQ(Guidance::bIsRecent(clAtMs(st.iPositionMs), st.uiNowMs), st.bRecent)
            << st.iPositionMs << " " << st.uiNowMs;
}

TEST(GuidanceUtil, SmallConstructions)
{
    EXPECT_DOUBLE_EQ(Guidance::dDistanceSquared(1, 1, 4, 5), 25.0);
    // Straight up gives a quarter turn, so this angle is measured from the x axis and is not a
    // compass bearing.
    EXPECT_DOUBLE_EQ(Guidance::dDirection(0, 0, 0, 2), CompGeom::I_HALF_PI);
    EXPECT_DOUBLE_EQ(Guidance::dDistanceBetween(clAt(E0, N0), clAt(E0 + 3, N0 + 4)), 5.0);

    const line clSeg = Guidance::clSegmentFromPositions(clAt(E0, N0), clAt(E0 + 1, N0 + 2));
    EXPECT_EQ(clSeg.p0.x, E0);
    EXPECT_EQ(clSeg.p1.y, N0 + 2);

    // p0 collects the smallest x and y of all four ends, p1 the largest, whichever segment they
    // come from.
    const line clBox = Guidance::clBoxOfSegments(line(3, 9, -1, 2), line(4, -5, 0, 0));
    EXPECT_EQ(clBox.p0.x, -1.0);
    EXPECT_EQ(clBox.p0.y, -5.0);
    EXPECT_EQ(clBox.p1.x, 4.0);
    EXPECT_EQ(clBox.p1.y, 9.0);

    // A segment pointing north turned a quarter left points west.
    const line clPerp = Guidance::clPerpendicularSegment(xy(10, 10), line(0, 0, 0, 5));
    // The result starts at the given point and keeps the segment's length: (0, 5) turned left is
    // (-5, 0), so it ends at (5, 10).
    EXPECT_EQ(clPerp.p0.x, 10.0);
    EXPECT_NEAR(clPerp.p1.x, 5.0, 1e-12);
    EXPECT_NEAR(clPerp.p1.y, 10.0, 1e-12);
    const line clPerpEast = Guidance::clPerpendicularSegment(xy(0, 0), line(0, 0, 2, 0));
    EXPECT_NEAR(clPerpEast.p1.x, 0.0, 1e-12);
    EXPECT_NEAR(clPerpEast.p1.y, 2.0, 1e-12);

    const xy astCorners[4] = {{0, 0}, {10, 5}, {10, 15}, {0, 10}};
    // The offset is measured along y, not at right angles to the edge: at x = 4 the edge is at y =
    // 2, and 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(Guidance::dEdgeOffset(astCorners, 0, xy(4, 5)), 3.0); // line y = x / 2
    // Indexes wrap round the four corners, so 6 means edge 2. At x = 5 it lies at 12.5, and 20 -
    // 12.5 = 7.5.
    EXPECT_DOUBLE_EQ(Guidance::dEdgeOffset(astCorners, 6, xy(5, 20)), 7.5); // edge 2: y = 10 + x / 2
    CPosition::SUTMPos stUTM;
    Guidance::vSetUTMFromXY(&stUTM, xy(7, 8));
    EXPECT_EQ(stUTM.dEasting, 7.0);
    EXPECT_EQ(stUTM.dNorthing, 8.0);
}

TEST(GuidanceUtil, DistancesToSegments)
{
    xy clNear;
    EXPECT_DOUBLE_EQ(Guidance::dDistanceToSegment(line(0, 0, 10, 0), xy(5, 3), &clNear), 3.0);
    EXPECT_EQ(clNear.x, 5.0);
    // Beyond the end the nearest point is the end itself, (10, 0), which gives a 3-4-5 triangle.
    // The output pointer may be null.
    EXPECT_DOUBLE_EQ(Guidance::dDistanceToSegment(line(0, 0, 10, 0), xy(13, 4), nullptr), 5.0);

    const CPosition clA = clAt(E0, N0);
    const CPosition clB = clAt(E0 + 10, N0);
    double dX = 0, dY = 0;
    // This variant returns the squared distance, 9 + 16 = 25, unlike dDistanceToSegment above.
    EXPECT_DOUBLE_EQ(Guidance::dDistanceToPositions(clA, clB, E0 - 3, N0 + 4, &dX, &dY), 25.0);
    EXPECT_EQ(dX, E0);
    EXPECT_EQ(dY, N0);
    EXPECT_DOUBLE_EQ(Guidance::dDistanceToPositionSegment(clA, clB, xy(E0 + 4, N0 - 2), &clNear), 4.0);
    EXPECT_EQ(clNear.x, E0 + 4);
}

TEST(GuidanceUtil, PointSearchesOverASet)
{
    CGeoObjectSet clSet(0, 0);
    EXPECT_EQ(clSet.uiGetObjCount(), 0u);
    double dDistance = 0;
    // A non-null start value, never dereferenced, proves that a search without a hit writes null
    // rather than leaving the caller's pointer alone.
    CAgPointBase* pclNearest = reinterpret_cast<CAgPointBase*>(&clSet);
    Guidance::vFindNearestPointObject(clSet, 0, 58, E0, N0, &dDistance, &pclNearest);
    EXPECT_EQ(pclNearest, nullptr);
    EXPECT_EQ(dDistance, DBL_MAX);

    auto* pclFar = new CAgPoint;
    pclFar->vSetPosition(clAt(E0 + 30, N0));
    auto* pclSample = new CAgPointSample;
    pclSample->vSetPosition(clAt(E0 + 2, N0));
    auto* pclNear = new CAgPoint;
    pclNear->vSetPosition(clAt(E0 + 5, N0));
    // The chain's vertex lies exactly at the search position, so it would win with distance 0 if
    // objects that are not points were considered.
    auto* pclChain = new TestKinds::CTestChain(CGeoData::I_CLASS_POLYGON);
    pclChain->vAddElement(clAt(E0, N0));
    clSet.vAddElement(pclFar);
    clSet.vAddElement(pclChain);
    clSet.vAddElement(pclSample);
    clSet.vAddElement(pclNear);

    CGeoObjectSet::SObjectNode* pstCursor = nullptr;
    // The cursor has to be placed at the head first; bNextPointObject then moves it on, passes
    // over the chain and returns false at the end.
    clSet.vGetHead(&pstCursor);
    CAgPointBase* pclPoint = nullptr;
    std::vector<CAgPointBase*> apclSeen;
    while (Guidance::bNextPointObject(&pstCursor, &pclPoint))
        apclSeen.push_back(pclPoint);
    EXPECT_EQ(apclSeen, (std::vector<CAgPointBase*>{pclFar, pclSample, pclNear}));

    Guidance::vFindNearestPointObject(clSet, 0, 58, E0, N0, &dDistance, &pclNearest);
    EXPECT_EQ(pclNearest, pclSample);
    EXPECT_DOUBLE_EQ(dDistance, 2.0);
    // Narrowing the class range to plain points drops the sample at 2 m, so the point at 5 m is
    // now the nearest.
    Guidance::vFindNearestPointObject(clSet, CGeoData::I_CLASS_POINT, CGeoData::I_CLASS_POINT, E0, N0, &dDistance,
                                      &pclNearest);
    EXPECT_EQ(pclNearest, pclNear);
    EXPECT_DOUBLE_EQ(dDistance, 5.0);
}
