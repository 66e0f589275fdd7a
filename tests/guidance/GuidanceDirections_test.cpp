// The services of the direction computation: heading error, the mid-turn
// test, the circle pass and the contour search over recorded coverage.
#include "guidance/Guidance.h"

#include "fielddata/GuideCircle.h"
#include "fielddata/Guideline.h"
#include "fielddata/RecordMesh.h"
#include "geometry/Constants.h"
#include "modules/Vehicle.h"

#include "CoverageRecord.h"
#include "LocalPlane.h"

#include <gtest/gtest.h>

#include <cmath>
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
