#include "guidance/AppliedSegments.h"

#include "geometry/CompGeom.h"

#include "CoverageRecord.h"
#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace Guidance;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr int I_NOW = 100000;

// One recorded 4 m strip through the points, laid long before I_NOW, with
// every segment listed as a candidate.
class CStrip {
public:
    explicit CStrip(const std::vector<xy>& clPoints)
        : m_pclRecord(m_clRecords.pclAdd(clPoints)), m_clCandidates(TestSupport::CCoverageRecords::clSegments(m_pclRecord))
    {
    }
    bool bApplied(double x, double y) const { return bIsPointApplied(m_clCandidates, xy(x, y), I_NOW); }
    void vSetTime(std::size_t i, int iMs) { TestSupport::CCoverageRecords::pstAt(m_pclRecord, i)->clPosition.iMsOfDay = iMs; }

private:
    TestSupport::CCoverageRecords m_clRecords;
    CPolylineRecord* m_pclRecord;
    std::vector<SCoverageCandidate> m_clCandidates;
};

TEST(AppliedSegments, StraightStripHasSquareEnds)
{
    const CStrip clStrip({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}});
    EXPECT_TRUE(clStrip.bApplied(1.0, 5.0));
    EXPECT_TRUE(clStrip.bApplied(-1.9, 15.0));
    EXPECT_FALSE(clStrip.bApplied(2.5, 5.0));
    EXPECT_FALSE(clStrip.bApplied(1.0, -1.0)); // before the free start
    EXPECT_FALSE(clStrip.bApplied(1.0, 21.0)); // beyond the free end
    EXPECT_TRUE(clStrip.bApplied(0.00005, 10.00005)); // on a recorded vertex
    EXPECT_FALSE(bIsPointApplied(std::vector<SCoverageCandidate>{}, xy(0.0, 5.0), I_NOW));
}

TEST(AppliedSegments, FreshStripIsNotAppliedUntilThreeSecondsOld)
{
    CStrip clStrip({{0.0, 0.0}, {0.0, 10.0}});
    clStrip.vSetTime(1, I_NOW - 2999);
    EXPECT_FALSE(clStrip.bApplied(1.0, 5.0));
    clStrip.vSetTime(1, I_NOW - 3000);
    EXPECT_TRUE(clStrip.bApplied(1.0, 5.0));
    clStrip.vSetTime(1, I_NOW + 2999); // absolute difference
    EXPECT_FALSE(clStrip.bApplied(1.0, 5.0));
}

TEST(AppliedSegments, OuterSideOfABendIsCoveredExceptWhereTheLastSegmentBegins)
{
    const CStrip clInner({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {20.0, 10.0}});
    EXPECT_TRUE(clInner.bApplied(-1.0, 11.0));
    EXPECT_FALSE(clInner.bApplied(-1.5, 11.5)); // outside the disc round the vertex
    const CStrip clLast({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}});
    EXPECT_FALSE(clLast.bApplied(-1.0, 11.0));
    EXPECT_TRUE(clLast.bApplied(1.0, 9.0)); // inside the bend
}

// Beside an inner vertex the two segments meeting there find the same nearest
// point, one clamped to its end and the other (a hair before or after the
// vertex) not: the point still lies over the strip.
TEST(AppliedSegments, BesideAnInnerVertexOfAStraightStripIsApplied)
{
    const CStrip clStrip({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}, {0.0, 30.0}});
    for (const double dAlong : {0.0, 1e-9, -1e-9, 5e-5, -5e-5}) {
        EXPECT_TRUE(clStrip.bApplied(1.9, 10.0 + dAlong)) << dAlong;
        EXPECT_TRUE(clStrip.bApplied(-1.9, 10.0 + dAlong)) << dAlong;
    }
}

// The test as the engine first had it, every candidate's box built for every
// point: the readied segments must answer exactly as it does.
bool bAppliedPerPoint(const std::vector<SCoverageCandidate>& clCandidates, const xy& q, int iLastRecordTime)
{
    const auto bSame = [](const xy& a, const xy& b) {
        return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4;
    };
    std::set<std::pair<double, double>> clReached;
    float fWidthUsed = 0.0f;
    double h = 0.0, hSq = 0.0;
    for (const SCoverageCandidate& stCandidate : clCandidates) {
        const SSegListElement* pstE1 = stCandidate.pstElement;
        const SSegListElement* pstE2 = pstE1 != nullptr ? pstE1->pstNext : nullptr;
        if (pstE2 == nullptr || stCandidate.pclRecord == nullptr)
            continue;
        if (std::fabs(stCandidate.pclRecord->fWidth - fWidthUsed) > 0.01f) {
            fWidthUsed = stCandidate.pclRecord->fWidth;
            h = fWidthUsed / 2.0;
            hSq = h * h;
        }
        const line clSegment(pstE1->stPoint(), pstE2->stPoint());
        if (!CompGeom::bInsideBox(CompGeom::stSegmentBox(clSegment, h), q))
            continue;
        long long llAge = std::llabs(static_cast<long long>(pstE2->clPosition.iMsOfDay) - iLastRecordTime);
        if (llAge > 43200000 && llAge <= 86400000)
            llAge = 86400000 - llAge;
        if (llAge <= 2999)
            continue;
        xy f;
        if (!(CompGeom::dSqDistToSegment(clSegment, q, &f) < hSq))
            continue;
        if (!bSame(f, clSegment.p0) && !bSame(f, clSegment.p1))
            return true;
        if (bSame(q, clSegment.p0) || bSame(q, clSegment.p1))
            return true;
        if (pstE2->pstNext == nullptr)
            continue;
        const xy& stVertex = bSame(f, clSegment.p0) ? clSegment.p0 : clSegment.p1;
        if (!clReached.insert(std::make_pair(stVertex.x, stVertex.y)).second)
            return true;
    }
    return false;
}

// A field driven through the engine across midnight: four passes with gaps
// and overlaps, of widths 12, 12.005 (within the 1 cm the half width holds
// on to), 8 (off centre) and 12 narrowed to 6 halfway. Over a grid across
// the field, on every recorded vertex and a hair beside it, and round the
// joints, and a hair either side of each strip's edge, the readied segments
// answer as the per-point test, with the candidates in recording order and
// reversed, for a time just after the drive (its last strip still fresh), one
// in its middle and one half a day on.
TEST(AppliedSegments, ReadiedSegmentsAnswerAsThePerPointTestOnADrivenField)
{
    using namespace TestSupport;
    constexpr double D_WIDTH = 12.0, D_LENGTH = 60.0, D_SPEED = 3.0, D_RATE = 10.0;
    constexpr int I_START = 86400000 - 30000;
    CGuidanceRig clRig(D_WIDTH);
    CGuidanceDrive clDrive(clRig.rclGuidance(), clRig.rclVehicle(), D_RATE, I_START);
    SPassPlan stPlan;
    stPlan.stOrigin = xy(I_ORIGIN_EAST, I_ORIGIN_NORTH);
    stPlan.dBearing = 0.5;
    stPlan.dLength = D_LENGTH;
    stPlan.dRunOut = 8.0;
    stPlan.clV = {0.0, 12.5, 23.0, 35.5};
    CDrivePath clPath = stPlan.clPath();
    clPath.vStraight(20.0, -2); // off the field: the last line ends
    int iMiddle = 0;
    for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
        const SDrivePose stPose = clWalk.stNext();
        const double u = stPlan.stToField(stPose.stPoint).x;
        SSpray stSpray;
        stSpray.bOn = stPose.iTag >= 0 && u >= 0.0 && u <= D_LENGTH;
        const float afWidth[] = {12.0f, 12.005f, 8.0f, u < D_LENGTH / 2.0 ? 12.0f : 6.0f};
        const float afOffset[] = {0.0f, 0.0f, 2.0f, 0.0f};
        if (stPose.iTag >= 0) {
            stSpray.fWidth = afWidth[stPose.iTag];
            stSpray.fOffset = afOffset[stPose.iTag];
        }
        if (stPose.iTag == 2 && iMiddle == 0 && u >= D_LENGTH / 2.0)
            iMiddle = clDrive.iNextMs();
        clDrive.stFix(stPose.stPoint, stSpray);
    }
    const int iEnd = clDrive.iNextMs();

    std::vector<SCoverageCandidate> clCandidates;
    std::vector<xy> clVertices;
    CRecordObjectSet* pclApplied = clRig.pclAppliedData();
    ASSERT_NE(pclApplied, nullptr);
    for (auto it = pclApplied->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclApplied->end(); ++it) {
        const auto* pclRecord = static_cast<const CPolylineRecord*>(*it);
        const std::vector<SCoverageCandidate> cl = CCoverageRecords::clSegments(pclRecord);
        clCandidates.insert(clCandidates.end(), cl.begin(), cl.end());
        for (const SSegListElement* pst = pclRecord->pstHead; pst != nullptr; pst = pst->pstNext)
            clVertices.push_back(pst->stPoint());
    }
    ASSERT_GE(pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD), 5u);
    ASSERT_GT(clCandidates.size(), 100u);

    std::vector<xy> clPoints;
    // Beside each segment's middle, a hair inside and outside its half width.
    for (const SCoverageCandidate& st : clCandidates) {
        const xy a = st.pstElement->stPoint(), b = st.pstElement->pstNext->stPoint();
        const double dLength = std::hypot(b.x - a.x, b.y - a.y);
        if (dLength < 1e-6)
            continue;
        const xy stNormal((a.y - b.y) / dLength, (b.x - a.x) / dLength);
        for (const double d : {-0.004, -0.001, 0.001})
            for (const double dSide : {-1.0, 1.0}) {
                const double r = dSide * (st.pclRecord->fWidth / 2.0 + d);
                clPoints.push_back(xy((a.x + b.x) / 2.0 + r * stNormal.x, (a.y + b.y) / 2.0 + r * stNormal.y));
            }
    }
    for (double u = -12.0; u <= D_LENGTH + 12.0; u += 0.9)
        for (double v = -10.0; v <= 46.0; v += 0.9)
            clPoints.push_back(stPlan.stToUtm(u, v));
    for (const xy& p : clVertices)
        for (const double d : {0.0, 1e-9, -1e-9, 5e-5, -5e-5, 1e-4})
            for (const double dAngle : {0.0, 1.0, 2.5, 4.0, 5.5}) {
                clPoints.push_back(xy(p.x + d * std::cos(dAngle), p.y + d * std::sin(dAngle)));
                for (const double r : {2.9, 3.95, 5.99, 6.0})
                    clPoints.push_back(xy(p.x + (r + d) * std::cos(dAngle), p.y + (r + d) * std::sin(dAngle)));
            }

    std::vector<SCoverageCandidate> clReversed(clCandidates.rbegin(), clCandidates.rend());
    for (const std::vector<SCoverageCandidate>* pcl : {&clCandidates, &clReversed}) {
        std::vector<SAppliedSegment> clSegments;
        vPrepareAppliedSegments(*pcl, clSegments);
        for (const int iNow : {iEnd, iMiddle, (iEnd + 43200000) % 86400000}) {
            size_t uiApplied = 0, uiDiffer = 0;
            for (const xy& q : clPoints) {
                const bool bWant = bAppliedPerPoint(*pcl, q, iNow);
                uiApplied += bWant ? 1 : 0;
                if (bIsPointApplied(clSegments, q, iNow) != bWant && ++uiDiffer <= 5)
                    ADD_FAILURE() << "at " << q.x << ", " << q.y << " time " << iNow << ": per point " << bWant;
            }
            EXPECT_EQ(uiDiffer, 0u) << "time " << iNow;
            // Neither answer throughout.
            EXPECT_GT(uiApplied, clPoints.size() / 10) << "time " << iNow;
            EXPECT_LT(uiApplied, clPoints.size() * 9 / 10) << "time " << iNow;
        }
    }
}

// A point beyond the ends of many lines reaches each end once (the segments
// after them too fresh to count): not applied, however many there are; a
// further line ending at one of those ends makes it a joint, also past the
// first eight reached.
TEST(AppliedSegments, AJointIsFoundAmongManyReachedEnds)
{
    TestSupport::CCoverageRecords clRecords;
    std::vector<SCoverageCandidate> clCandidates;
    const auto vAddLine = [&](const xy& stFrom, const xy& stEnd, const xy& stAfter) {
        CPolylineRecord* pcl = clRecords.pclAdd({stFrom, stEnd, stAfter}, 4.0f, 0);
        TestSupport::CCoverageRecords::pstAt(pcl, 2)->clPosition.iMsOfDay = I_NOW - 1000;
        for (const SCoverageCandidate& st : TestSupport::CCoverageRecords::clSegments(pcl))
            clCandidates.push_back(st);
    };
    const xy q(0.0, 0.0);
    std::vector<xy> clEnds;
    for (int i = 0; i < 9; ++i) {
        const double a = i * 40.0 * 3.14159265358979 / 180.0;
        const xy u(std::cos(a), std::sin(a));
        const xy stEnd(u.x, u.y); // 1 m from q, which lies beyond it
        clEnds.push_back(stEnd);
        vAddLine(xy(6.0 * u.x, 6.0 * u.y), stEnd, xy(stEnd.x - 3.0 * u.y, stEnd.y + 3.0 * u.x));
    }
    EXPECT_FALSE(bIsPointApplied(clCandidates, q, I_NOW));
    EXPECT_FALSE(bAppliedPerPoint(clCandidates, q, I_NOW));
    // Towards the ninth end from 30 degrees aside: q lies beyond it again.
    const xy& v = clEnds[8];
    const double a = (8 * 40.0 + 30.0) * 3.14159265358979 / 180.0;
    vAddLine(xy(v.x + 5.0 * std::cos(a), v.y + 5.0 * std::sin(a)), v, xy(v.x, v.y - 3.0));
    EXPECT_TRUE(bIsPointApplied(clCandidates, q, I_NOW));
    EXPECT_TRUE(bAppliedPerPoint(clCandidates, q, I_NOW));
}

} // namespace
