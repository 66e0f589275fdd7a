// The engine's directions, cross-track, pass and proper-area answers, and
// the services they rest on: heading error, the mid-turn test, the circle
// pass and the contour search over recorded coverage.
#include "guidance/Guidance.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "geometry/Constants.h"
#include "modules/Vehicle.h"

#include "CoverageRecord.h"
#include "LocalPlane.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using TestSupport::clAt;
using TestSupport::stLocal;
constexpr double PI = CompGeom::I_PI;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

TEST(GuidanceServices, HeadingErrorFoldsIntoAQuarterTurnEitherWay)
{
    struct SCase {
        double dLine, dVehicle, dError;
    };
    const SCase astCases[] = {
        {0.1, 0.1 + PI, 0.0},                 // driving against the line
        {0.1, 6.2, 0.1 - 6.2 + 2.0 * PI},     // across north, positive
        {1.0, 0.5, 0.5},
        {0.5, 1.0, -0.5},
        {0.0, PI / 2.0 + 0.1, PI / 2.0 - 0.1}, // more than a quarter turn folds back
        {6.0, 0.2, 6.0 - 0.2 - 2.0 * PI},
    };
    for (const SCase& st : astCases)
        EXPECT_NEAR(Guidance::dHeadingError(st.dLine, st.dVehicle), st.dError, 1e-12)
            << st.dLine << " " << st.dVehicle;
}

TEST(GuidanceServices, MidTurnWhenHeadingAcrossTheRows)
{
    // Reference line northwards through the origin, rows 10 m apart.
    const Guidance::SDistPrecomputes stLine = Guidance::stMakePrecomputes(clAt(0, 0), clAt(0, 100));
    double dNext = -1.0;
    // 3 m east of the line heading east: the next row (x = 10) is 7 m ahead.
    EXPECT_TRUE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), PI / 2.0, 3.0, dNext));
    EXPECT_NEAR(dNext, 7.0, 1e-9);
    // Heading west the line itself is 3 m ahead.
    EXPECT_TRUE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), 3.0 * PI / 2.0, 3.0, dNext));
    EXPECT_NEAR(dNext, 3.0, 1e-9);
    // On the line (distance 0) the test still looks ahead.
    EXPECT_TRUE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(0, 50), PI / 2.0, 0.0, dNext));
    EXPECT_NEAR(dNext, 0.0, 1e-9);
    // Along the rows, either way, or within the threshold: not turning; the output stays.
    dNext = -1.0;
    EXPECT_FALSE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), 0.0, 3.0, dNext));
    EXPECT_FALSE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), PI, 3.0, dNext));
    EXPECT_FALSE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), PI / 7.0 - 0.01, 3.0, dNext));
    EXPECT_TRUE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, stLine, 0.0, clAt(3, 50), PI / 7.0 + 0.01, 3.0, dNext));
    // No width, no line: never mid-turn.
    dNext = -1.0;
    EXPECT_FALSE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 0.0, stLine, 0.0, clAt(3, 50), PI / 2.0, 3.0, dNext));
    EXPECT_FALSE(Guidance::bTestMidTurn(PI / 7.0, 0.0, 10.0, Guidance::SDistPrecomputes(), 0.0, clAt(3, 50),
                                        PI / 2.0, 3.0, dNext));
    EXPECT_EQ(dNext, -1.0);
}

CVehicle* pclVehicle(double dHeading, double dSpeed, const xy& stHeld = xy(0, 0))
{
    CVehicle* pcl = new CVehicle();
    pcl->iKnowHeading = 1;
    pcl->iKnowPosition = 1;
    pcl->dCompassHeading = dHeading;
    pcl->stVelocity.dSpeed = dSpeed;
    pcl->dHeldEast = stHeld.x;
    pcl->dHeldNorth = stHeld.y;
    return pcl;
}

TEST(GuidanceServices, CirclePassReplacesTheSlot)
{
    std::unique_ptr<CVehicle> pclV(pclVehicle(3.0 * PI / 2.0, 1.0));
    CGuideCircle clCircle;
    clCircle.vSetCircle(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH, 100.0);
    clCircle.vSetBoomWidth(10.0);
    clCircle.vSetActive(1);

    Guidance::CPointList clPoints(7, xy(1, 1));
    CGuidelineBase* pclSlot = new CGuideline(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    Guidance::vUpdateCirclePass(clPoints, pclSlot, &clCircle, *pclV, clAt(0, -100), nullptr, CPosition::iUTMZONE,
                                CPosition::iHEMISPHERE, 8.0);
    ASSERT_NE(pclSlot, nullptr);
    EXPECT_EQ(clPoints.size(), 4u);
    EXPECT_DOUBLE_EQ(pclSlot->dGetBoomWidth(), 4.0 + 5.0);
    double dDistance = -1.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::MoveAhead;
    pclSlot->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
    EXPECT_NEAR(dDistance, 0.0, 0.01); // the chord is 1 m long
    // Heading west round the south of the centre: the look-ahead goes west.
    EXPECT_LT(stLocal(CPosition(clPoints[3].x, clPoints[3].y, -1, -1)).x, 0.0);

    // An inactive or missing circle: the old line goes, no new one, the points stay.
    clPoints.assign(4, xy(2, 2));
    clCircle.vSetActive(0);
    Guidance::vUpdateCirclePass(clPoints, pclSlot, &clCircle, *pclV, clAt(0, -100), nullptr, CPosition::iUTMZONE,
                                CPosition::iHEMISPHERE, 8.0);
    EXPECT_EQ(pclSlot, nullptr);
    EXPECT_EQ(clPoints, Guidance::CPointList(4, xy(2, 2)));
    Guidance::vUpdateCirclePass(clPoints, pclSlot, nullptr, *pclV, clAt(0, -100), nullptr, CPosition::iUTMZONE,
                                CPosition::iHEMISPHERE, 8.0);
    EXPECT_EQ(pclSlot, nullptr);
}

// A 4 m pass recorded northwards along x = 0 (11 points 10 m apart), with
// the engine's search margins for a 6 m swath, in its mesh.
struct SRecordedPass {
    explicit SRecordedPass(int iMsOfDay) : clMesh(1.25 * 6.0)
    {
        std::vector<xy> clPoints;
        for (int i = 0; i <= 10; ++i)
            clPoints.push_back(xy(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH + 10.0 * i));
        pclRecord = clRecords.pclAdd(clPoints, 4.0f, iMsOfDay, 0.25 * 6.0, 1.25 * 6.0);
        clMesh.vAddRecords(&clRecords.rclSet(), 0.0, 0.5);
    }
    TestSupport::CCoverageRecords clRecords;
    CPolylineRecord* pclRecord = nullptr;
    CRecordMesh clMesh;
};

struct SContour {
    Guidance::CCoverageEdgeLine clState;
    Guidance::CPointList clPoints = Guidance::CPointList(4, xy(9, 9));
    CGuidelineBase* pclSlot = nullptr;
    bool bFlag = true;
    ~SContour() { delete pclSlot; }

    bool bRun(CRecordObjectSet* pclSet, CRecordMesh* pclMesh, bool bContour, const CPosition& clBoom,
              const CVehicle& clVehicle, int iNow)
    {
        return Guidance::bFindContourGuide(clPoints, clBoom, clBoom, 6.0, CPosition::iHEMISPHERE,
                                           CPosition::iUTMZONE, clState, bFlag, bContour, pclSet, pclSlot, nullptr,
                                           pclMesh, clVehicle, iNow);
    }
};

TEST(GuidanceServices, ContourSearchWithoutCoverageEmptiesThePointsOnly)
{
    std::unique_ptr<CVehicle> pclV(pclVehicle(0.0, 2.0));
    SContour st;
    CGuideline* pclKept = new CGuideline(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    st.pclSlot = pclKept;
    EXPECT_FALSE(st.bRun(nullptr, nullptr, true, clAt(5, 45), *pclV, 100000));
    EXPECT_FALSE(st.bFlag);
    EXPECT_TRUE(st.clPoints.empty());
    EXPECT_EQ(st.pclSlot, pclKept);

    CRecordObjectSet clEmpty(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    st.bFlag = true;
    st.clPoints.assign(4, xy(9, 9));
    EXPECT_FALSE(st.bRun(&clEmpty, nullptr, true, clAt(5, 45), *pclV, 100000));
    EXPECT_FALSE(st.bFlag);
    EXPECT_TRUE(st.clPoints.empty());
    EXPECT_EQ(st.pclSlot, pclKept);
}

TEST(GuidanceServices, ContourSearchBesideARecordedPass)
{
    SRecordedPass stPass(0);
    std::unique_ptr<CVehicle> pclV(pclVehicle(0.0, 1.0));
    SContour st;
    // 3 m east of the strip's centre, driving north, within its near radius
    // (2 + 1.5 m): the pass beside it on its right lies 2 m further right.
    EXPECT_TRUE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(3, 45), *pclV, 100000));
    EXPECT_TRUE(st.bFlag);
    ASSERT_NE(st.pclSlot, nullptr);
    EXPECT_EQ(st.pclSlot->lGetCurrentPass(), 1);
    EXPECT_DOUBLE_EQ(st.pclSlot->dGetBoomWidth(), 5.0);
    double dDistance = -1.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::MoveAhead;
    st.pclSlot->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
    EXPECT_NEAR(dDistance, 2.0, 1e-6);
    EXPECT_EQ(eDirection, CGuidelineBase::MoveToRight);
    ASSERT_EQ(st.clPoints.size(), 4u);
    for (const xy& p : st.clPoints)
        EXPECT_NEAR(stLocal(CPosition(p.x, p.y, -1, -1)).x, 5.0, 1e-6);

    // On that pass: nothing left to steer, and no longer near the strip.
    EXPECT_FALSE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(5, 45), *pclV, 100000));
    ASSERT_NE(st.pclSlot, nullptr);
    st.pclSlot->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
    EXPECT_NEAR(dDistance, 0.0, 1e-6);
    EXPECT_TRUE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(3, 45), *pclV, 100000));

    // Another pattern: the near flag alone; slot and points are left alone.
    CGuidelineBase* const pclLine = st.pclSlot;
    st.clPoints.assign(4, xy(9, 9));
    st.bFlag = false;
    EXPECT_TRUE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, false, clAt(3, 45), *pclV, 100000));
    EXPECT_TRUE(st.bFlag);
    EXPECT_EQ(st.pclSlot, pclLine);
    EXPECT_EQ(st.clPoints, Guidance::CPointList(4, xy(9, 9)));

    // Far from any coverage: the pass guideline goes.
    EXPECT_FALSE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(40, 45), *pclV, 100000));
    EXPECT_EQ(st.pclSlot, nullptr);
}

TEST(GuidanceServices, ContourSearchIgnoresTheStripJustLaid)
{
    // Laid 1 s before the latest fix: the vehicle's own fresh strip.
    SRecordedPass stPass(99000);
    std::unique_ptr<CVehicle> pclV(pclVehicle(0.0, 1.0));
    SContour st;
    EXPECT_FALSE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(3, 45), *pclV, 100000));
    EXPECT_EQ(st.pclSlot, nullptr);
    // 3 s later it counts.
    EXPECT_TRUE(st.bRun(&stPass.clRecords.rclSet(), &stPass.clMesh, true, clAt(3, 45), *pclV, 102000));
    EXPECT_NE(st.pclSlot, nullptr);
}

} // namespace

// ---- the engine's answers ---------------------------------------------

namespace {

constexpr double WIDTH = 5.0;

xy stLocalXY(const xy& p) { return xy(p.x - TestSupport::I_ORIGIN_EAST, p.y - TestSupport::I_ORIGIN_NORTH); }

CPosition clFix(double x, double y, int iMsOfDay)
{
    CPosition cl = clAt(x, y);
    cl.vSetMsOfDay(iMsOfDay);
    return cl;
}

// A straight line northwards through the origin, as a stored set holds it.
CGuideline* pclNorthLine()
{
    CGuideline* pcl = new CGuideline(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    pcl->vSetBoomWidth(WIDTH);
    CPosition clA = clAt(0, 0);
    CPosition clB = clAt(0, 100);
    pcl->vAddElement(&clA, true);
    pcl->vAddElement(&clB, true);
    pcl->vSetID(2);
    pcl->vSetActive(true);
    return pcl;
}

CGuideCurvedAB* pclNorthCurve()
{
    CGuideCurvedAB* pcl = new CGuideCurvedAB();
    pcl->vSetID(3);
    pcl->vSetBoomWidth(WIDTH);
    pcl->vClearCurve();
    for (int i = 0; i <= 10; ++i) {
        CPosition cl = clAt(0, 10.0 * i);
        pcl->vAddElement(&cl, true);
    }
    pcl->vEndCurve();
    pcl->vSetActive(true);
    return pcl;
}

// A record far from the tests' lines: coverage exists, so the contour
// search leaves the guide points in place.
CRecordObjectSet* pclFarCoverage()
{
    CRecordObjectSet* pcl = new CRecordObjectSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    CPolylineRecord* pclRecord = new CPolylineRecord();
    pclRecord->fWidth = static_cast<float>(WIDTH);
    pclRecord->fActualRate = 1.0f;
    pclRecord->vAddElementCopy(clAt(1000, 0));
    pclRecord->vAddElementCopy(clAt(1000, 50));
    pcl->vAddElement(pclRecord);
    return pcl;
}

// The engine with the data sets its creator owns, and a vehicle.
class CEngine {
public:
    explicit CEngine(CGuideline* pclLine = nullptr, CGuideCurvedAB* pclCurve = nullptr,
                     CRecordObjectSet* pclRecords = nullptr, CGuideCircle* pclCircle = nullptr)
        : m_pclGuidelines(new CGeoObjectSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE)), m_pclRecords(pclRecords),
          m_pclLine(pclLine), m_pclCurve(pclCurve)
    {
        if (pclCircle != nullptr) {
            m_pclCircles = new CGeoObjectSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
            m_pclCircles->vAddElement(pclCircle);
        }
        if (pclLine != nullptr)
            m_pclGuidelines->vAddElement(pclLine);
        if (pclCurve != nullptr)
            m_pclGuidelines->vAddElement(pclCurve);
        m_pclEngine.reset(new CGuidance(true, WIDTH, m_pclGuidelines, m_pclRecords, m_pclCircles, pclLine, pclCircle,
                                        pclCurve, nullptr, 1, 0, m_pclNecklace, nullptr, nullptr));
        m_clVehicle.iKnowHeading = 1;
        m_clVehicle.iKnowPosition = 1;
    }
    ~CEngine()
    {
        m_pclEngine.reset(); // deletes the applied record set
        delete m_pclGuidelines;
        delete m_pclCircles;
        delete m_pclNecklace;
    }

    // A fix at (x, y) with the vehicle heading and speed; no spraying.
    void vFix(double x, double y, double dHeading, double dSpeed, int iMsOfDay = 100000, bool bSpray = false)
    {
        const CPosition cl = clFix(x, y, iMsOfDay);
        m_clVehicle.dCompassHeading = dHeading;
        m_clVehicle.stVelocity.dSpeed = dSpeed;
        m_clVehicle.dEast = cl.dEasting;
        m_clVehicle.dNorth = cl.dNorthing;
        m_clVehicle.dHeldEast = cl.dEasting;
        m_clVehicle.dHeldNorth = cl.dNorthing;
        m_pclEngine->vNewPosition(cl, bSpray, bSpray);
    }

    bool bDirections()
    {
        return m_pclEngine->bGetDirections(m_dParallel, m_dDistance, m_eDirection, m_clPoints, m_bFlag, m_clVehicle);
    }

    CGuidance& rclEngine() { return *m_pclEngine; }

    CGeoObjectSet* m_pclGuidelines;
    CRecordObjectSet* m_pclRecords;
    CGeoObjectSet* m_pclCircles = nullptr;
    CGuidePolygonSet* m_pclNecklace = nullptr;
    CGuideline* m_pclLine;
    CGuideCurvedAB* m_pclCurve;
    std::unique_ptr<CGuidance> m_pclEngine;
    CVehicle m_clVehicle;
    double m_dParallel = -1.0;
    double m_dDistance = -1.0;
    CGuidelineBase::EDirection m_eDirection = CGuidelineBase::MoveAhead;
    Guidance::CPointList m_clPoints;
    bool m_bFlag = true;
};

TEST(GuidanceDirections, NoFixGivesNoDirectionsAndKeepsTheRecord)
{
    CEngine st(pclNorthLine());
    st.m_clPoints.assign(2, xy(7, 7));
    EXPECT_FALSE(st.bDirections());
    EXPECT_EQ(st.m_eDirection, CGuidelineBase::OnLine);
    EXPECT_EQ(st.m_dDistance, 0.0);
    EXPECT_EQ(st.m_dParallel, 0.0);
    EXPECT_FALSE(st.m_bFlag);
    EXPECT_EQ(st.m_clPoints.size(), 2u);
    EXPECT_FALSE(st.rclEngine().bHaveLastDirections());
    double dP = 0.0, dD = 0.0;
    CGuidelineBase::EDirection e = CGuidelineBase::MoveAhead;
    bool bF = true;
    EXPECT_FALSE(st.rclEngine().bGetLastDirections(dP, dD, e, bF));

    // After a fix the record is filled and read back.
    st.vFix(-2, 20, 0.0, 2.0);
    EXPECT_TRUE(st.bDirections());
    EXPECT_TRUE(st.rclEngine().bHaveLastDirections());
    EXPECT_TRUE(st.rclEngine().bGetLastDirections(dP, dD, e, bF));
    EXPECT_EQ(dD, st.m_dDistance);
    EXPECT_EQ(e, st.m_eDirection);
    EXPECT_EQ(st.rclEngine().eGetLastDirection(), CGuidelineBase::MoveToRight);
}

TEST(GuidanceDirections, StraightPatternAtStandstillProjectsTheFix)
{
    CEngine st(pclNorthLine(), nullptr, pclFarCoverage());
    st.vFix(1, 20, 0.3, 0.0);
    EXPECT_TRUE(st.bDirections());
    ASSERT_EQ(st.m_clPoints.size(), 4u);
    for (const xy& p : st.m_clPoints) {
        EXPECT_NEAR(stLocalXY(p).x, 0.0, 1e-6);
        EXPECT_NEAR(stLocalXY(p).y, 20.0, 1e-6);
    }
    EXPECT_NEAR(st.m_dDistance, 1.0, 1e-6);
    EXPECT_NEAR(st.rclEngine().dGetLastHeadingError(), -0.3, 1e-9);
    EXPECT_EQ(st.rclEngine().iGetCurrentPass(), 0);
    EXPECT_TRUE(st.rclEngine().bHaveCurrentPass());
}

TEST(GuidanceDirections, BeforeAnyCoverageNoGuidePointsAreStored)
{
    CEngine st(pclNorthLine(), pclNorthCurve());
    st.vFix(1, 20, 0.0, 2.0);
    st.m_clPoints.assign(4, xy(7, 7));
    EXPECT_TRUE(st.bDirections());
    EXPECT_TRUE(st.m_clPoints.empty());
    EXPECT_FALSE(st.m_bFlag);

    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    st.m_clPoints.assign(4, xy(7, 7));
    EXPECT_TRUE(st.bDirections());
    EXPECT_TRUE(st.m_clPoints.empty());

    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CONTOUR);
    st.m_clPoints.assign(4, xy(7, 7));
    EXPECT_FALSE(st.bDirections());
    EXPECT_TRUE(st.m_clPoints.empty());
    EXPECT_EQ(st.m_dParallel, 0.0);
    EXPECT_TRUE(st.rclEngine().bHaveLastDirections());
    EXPECT_FALSE(st.rclEngine().bLastDirectionsValid());
}

TEST(GuidanceDirections, CurvedGuidePointsBelowThreeMetresPerSecond)
{
    CEngine st(nullptr, pclNorthCurve(), pclFarCoverage());
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    st.vFix(1, 20, 0.0, 1.0);
    EXPECT_TRUE(st.bDirections());
    EXPECT_EQ(st.m_eDirection, CGuidelineBase::MoveToLeft);
    ASSERT_EQ(st.m_clPoints.size(), 4u);
    // 6, 12, 24 and 48 m from the boom, each turned towards the curve by atan(1 m / s).
    const double adS[4] = {6.0, 12.0, 24.0, 48.0};
    for (int i = 0; i < 4; ++i) {
        const xy p = stLocalXY(st.m_clPoints[i]);
        const double a = std::atan2(1.0, adS[i]);
        EXPECT_NEAR(p.x, 1.0 - adS[i] * std::sin(a), 1e-6) << i;
        EXPECT_NEAR(p.y, 20.0 + adS[i] * std::cos(a), 1e-6) << i;
    }
    // The probes do not move the pass.
    EXPECT_EQ(st.rclEngine().iGetCurrentPass(), 0);
    EXPECT_FALSE(st.rclEngine().bInMidTurn());
}

TEST(GuidanceDirections, CrossTrackIsPositiveWhenTheLineLiesToTheRight)
{
    CEngine st(pclNorthLine());
    st.vFix(0, 10, 0.0, 2.0);
    ASSERT_TRUE(st.bDirections());
    struct SCase {
        double x, dHeading, dCrossTrack;
    };
    const SCase astCases[] = {
        {-2.0, 0.0, 2.0},  // left of the line driving north: MoveToRight
        {2.0, 0.0, -2.0},  // right of it
        {2.0, PI, 2.0},    // right of it driving south: the line is on the vehicle's right
        {0.0, 0.0, 0.0},   // on the line: not positive
    };
    for (const SCase& c : astCases)
        EXPECT_NEAR(st.rclEngine().dCalculateCrossTrack(clAt(c.x, 30), c.dHeading), c.dCrossTrack, 1e-6) << c.x;
    EXPECT_LE(st.rclEngine().dCalculateCrossTrack(clAt(0, 30), 0.0), 0.0);
    // No line of the pattern: 0.
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    EXPECT_EQ(st.rclEngine().dCalculateCrossTrack(clAt(-2, 30), 0.0), 0.0);
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CONTOUR);
    EXPECT_EQ(st.rclEngine().dCalculateCrossTrack(clAt(-2, 30), 0.0), 0.0);
    // No circle: 0.
    Guidance::CPointList cl;
    EXPECT_EQ(st.rclEngine().dCalculateCircleCrossTrack(clAt(-2, 30), cl, st.m_clVehicle), 0.0);
}

TEST(GuidanceDirections, CurrentPassPerPattern)
{
    CEngine st(pclNorthLine());
    st.vFix(11, 10, 0.0, 0.0);
    ASSERT_TRUE(st.bDirections());
    EXPECT_EQ(st.rclEngine().iGetCurrentPass(), 2);
    struct SCase {
        Guidance::EGuidePattern e;
        int iPass;
    };
    const SCase astCases[] = {
        {Guidance::I_PATTERN_ADAPTIVECURVE, INT_MAX}, {Guidance::I_PATTERN_CURVE_AB, INT_MAX},
        {Guidance::I_PATTERN_CIRCLE, INT_MAX},        {Guidance::I_PATTERN_NECKLACE, INT_MAX},
        {Guidance::I_PATTERN_CONTOUR, INT_MAX},       {Guidance::I_PATTERN_NONE, INT_MAX},
    };
    for (const SCase& c : astCases) {
        st.rclEngine().vSetPattern(c.e);
        EXPECT_EQ(st.rclEngine().iGetCurrentPass(), c.iPass) << c.e;
        EXPECT_FALSE(st.rclEngine().bHaveCurrentPass()) << c.e;
    }
    // Adaptive curve without a curve: no directions, so no proper area either.
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_ADAPTIVECURVE);
    EXPECT_FALSE(st.bDirections());
    EXPECT_FALSE(st.rclEngine().bInProperArea(xy(0, 0)));
}

TEST(GuidanceDirections, ProperAreaAndWayBack)
{
    CEngine st(nullptr, pclNorthCurve());
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    st.vFix(1, 20, 0.0, 1.0);
    ASSERT_TRUE(st.bDirections());
    const CPosition clIn = clAt(3, 50), clBeyond = clAt(3, 120);
    EXPECT_TRUE(st.rclEngine().bInProperArea(xy(clIn.dEasting, clIn.dNorthing)));
    EXPECT_FALSE(st.rclEngine().bInProperArea(xy(clBeyond.dEasting, clBeyond.dNorthing)));
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_AB);
    EXPECT_TRUE(st.rclEngine().bInProperArea(xy(clBeyond.dEasting, clBeyond.dNorthing)));

    double dBearing = -1.0, dDistance = -1.0;
    EXPECT_TRUE(st.rclEngine().bGetDistanceAndBearing(dBearing, dDistance, clAt(4, 24), st.m_clVehicle));
    EXPECT_NEAR(dDistance, 5.0, 1e-6);
    EXPECT_NEAR(dBearing, std::atan2(3.0, 4.0), 1e-9);
    st.m_clVehicle.iKnowPosition = 0;
    dBearing = dDistance = -1.0;
    EXPECT_FALSE(st.rclEngine().bGetDistanceAndBearing(dBearing, dDistance, clAt(4, 24), st.m_clVehicle));
    EXPECT_EQ(dDistance, -1.0);
}

TEST(GuidanceDirections, MidTurnOnlyAcrossTheRows)
{
    CEngine st(pclNorthLine(), nullptr, pclFarCoverage());
    st.vFix(3, 20, PI / 2.0, 2.0);
    ASSERT_TRUE(st.bDirections());
    EXPECT_TRUE(st.rclEngine().bInMidTurn());
    EXPECT_GE(st.rclEngine().dDistToNextRow(), 0.0);
    EXPECT_LT(st.rclEngine().dDistToNextRow(), WIDTH);
    st.vFix(3, 22, 0.0, 2.0);
    ASSERT_TRUE(st.bDirections());
    EXPECT_FALSE(st.rclEngine().bInMidTurn());
}

TEST(GuidanceDirections, ContourAlongARecordedPass)
{
    CEngine st;
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CONTOUR);
    // Spray a pass northwards along x = 0, one fix a second.
    int iMs = 100000;
    for (int y = 0; y <= 100; y += 2, iMs += 1000)
        st.vFix(0, y, 0.0, 2.0, iMs, true);
    st.rclEngine().vFinishSprayLine();
    ASSERT_NE(st.m_pclRecords, nullptr);
    ASSERT_EQ(st.m_pclRecords->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD), 1u);

    // Back south one swath to the west (offset 2.5 + 2.5 m), well after the strip was laid.
    iMs += 10000;
    st.vFix(-4, 60, PI, 2.0, iMs);
    EXPECT_TRUE(st.bDirections());
    EXPECT_NEAR(st.m_dDistance, 1.0, 1e-6);
    EXPECT_EQ(st.m_eDirection, CGuidelineBase::MoveToRight);
    ASSERT_EQ(st.m_clPoints.size(), 4u);
    // The look-ahead follows the edge southwards 5 m west of the strip; the
    // parallel distance is the bearing to the first point (south).
    for (const xy& p : st.m_clPoints) {
        EXPECT_NEAR(stLocalXY(p).x, -5.0, 1e-6);
        EXPECT_LT(stLocalXY(p).y, 60.0);
    }
    EXPECT_NEAR(st.m_dParallel, PI, 0.3);
    EXPECT_GT(st.rclEngine().dCalculateCrossTrack(clAt(-4, 60), PI), 0.0);
    EXPECT_NEAR(st.rclEngine().dGetLastHeadingError(), 0.0, 1e-9);

    // Far from the coverage: no pass line, no directions.
    st.vFix(-40, 60, PI, 2.0, iMs + 1000);
    EXPECT_FALSE(st.bDirections());
    EXPECT_EQ(st.rclEngine().dCalculateCrossTrack(clAt(-40, 60), PI), 0.0);
}

TEST(GuidanceDirections, ContourWithoutCoverageDropsThePassLineOfTheCircle)
{
    CGuideCircle* pclCircle = new CGuideCircle();
    pclCircle->vSetCircle(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH, 100.0);
    pclCircle->vSetBoomWidth(WIDTH);
    pclCircle->vSetActive(1);
    CEngine st(nullptr, nullptr, nullptr, pclCircle);
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CIRCLE);
    st.vFix(0, -98, 3.0 * PI / 2.0, 1.0);
    ASSERT_TRUE(st.bDirections());
    EXPECT_NEAR(st.m_dDistance, 2.0, 0.01);
    EXPECT_EQ(st.rclEngine().iGetCurrentPass(), 0);
    EXPECT_EQ(st.m_eDirection, CGuidelineBase::MoveToLeft);
    // Inside the circle heading west: the pass lies to the vehicle's left.
    Guidance::CPointList cl;
    EXPECT_NEAR(st.rclEngine().dCalculateCircleCrossTrack(clAt(0, -98), cl, st.m_clVehicle), -2.0, 0.01);

    // The chord of the circle pass is no contour guide.
    st.rclEngine().vSetPattern(Guidance::I_PATTERN_CONTOUR);
    EXPECT_FALSE(st.bDirections());
    EXPECT_EQ(st.rclEngine().dCalculateCrossTrack(clAt(0, -98), 3.0 * PI / 2.0), 0.0);
}

} // namespace
