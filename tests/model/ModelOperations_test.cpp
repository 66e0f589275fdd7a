// The model's guideline, data-set and steering operations: the pure-pursuit
// arithmetic, the exchange of data sets (who deletes what, how often
// Guidance fires), the nudge, boundary recording, the return-to-point and
// the pattern preconditions.
#include "GuidanceDrive.h"
#include "ModelRig.h"
#include "UtmFrame.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double E0 = 464000.0, N0 = 5539000.0;
constexpr int I_START_MS = 9 * 3600 * 1000;

// A set that tells when it is deleted.
template <typename TSet>
class CWatchedSet : public TSet {
public:
    explicit CWatchedSet(bool* pbDeleted) : TSet(0, 0), m_pbDeleted(pbDeleted) {}
    ~CWatchedSet() override { *m_pbDeleted = true; }

private:
    bool* m_pbDeleted;
};

class ModelOperations : public ::testing::Test {
protected:
    void SetUp() override { vResetCycleMemory(); }
    CModelRig m_clRig;
    CTestModel& rclModel() { return m_clRig.rclModel(); }

    // East at dSpeed along y, 10 Hz, the VTG speed exact and fast.
    void vDrive(CModelDrive& rclDrive, double y, double x0, int iFixes, double dSpeed)
    {
        for (int i = 0; i < iFixes; ++i) {
            rclModel().vNewVelocity(dSpeed, 0.1);
            rclDrive.vFix(xy(E0 + x0 + dSpeed * 0.1 * i, N0 + y));
        }
    }
};

TEST_F(ModelOperations, SteeringCurvatureTowardsTheLookAheadPoint)
{
    // The straight line along y = 0 eastwards, then parallel at 0.5 m.
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    vDrive(clDrive, 0.0, 0.0, 5, 2.0);
    rclModel().vStartAB();
    vDrive(clDrive, 0.0, 1.0, 150, 2.0);
    rclModel().vFinishAB();
    ASSERT_TRUE(rclModel().clGetGuidance().bHaveABLine());
    rclModel().vSetAutoSteerLookAhead(1.0);

    // At 2 m/s with 1 s of look-ahead and 0.5 m of cross-track: R = (4 + 0.25) / 1
    // = 4.25 m, above the 4.08 m of 0.981 m/s^2.
    vDrive(clDrive, 0.5, 40.0, 40, 2.0);
    ASSERT_EQ(rclModel().dGetSpeed(), 2.0);
    const double x = rclModel().dGetLookAheadCrossTrack();
    ASSERT_NEAR(std::fabs(x), 0.5, 1e-6);
    EXPECT_NEAR(rclModel().dGetSteeringCurvature(), (x > 0 ? 1.0 : -1.0) * 1000.0 / 4.25, 1e-3);
    EXPECT_TRUE(rclModel().bSteeringAllowed(false));

    // On the line: the curvature is nearly 0 (the cross-track becomes 1e-11).
    vDrive(clDrive, 0.0, 60.0, 40, 2.0);
    EXPECT_NEAR(rclModel().dGetSteeringCurvature(), 0.0, 1e-6);

    // A radius below v^2 / 0.981 is raised to it, keeping its sign.
    EXPECT_NEAR(rclModel().dLimitTurnRadius(-1.0), -4.0 / 0.981, 1e-12);
    EXPECT_EQ(rclModel().dLimitTurnRadius(10.0), 10.0);
}

TEST_F(ModelOperations, ExchangingDataSetsDeletesTheOldOnesAndNotifiesOnce)
{
    Guidance::CGuidanceDataSets& rclSets = m_clRig.rclSets();
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_GUIDANCE);

    bool bOldLinesDeleted = false, bNewLinesDeleted = false;
    delete rclSets.pclGuidelines; // watched from now on
    rclSets.pclGuidelines = new CWatchedSet<CGeoObjectSet>(&bOldLinesDeleted);
    auto* pclLines = new CWatchedSet<CGeoObjectSet>(&bNewLinesDeleted);
    rclModel().vSwitchGuidelineData(pclLines, false);
    EXPECT_EQ(clLog.iCount(CModel::I_NOTIFY_GUIDANCE), 1);
    EXPECT_TRUE(bOldLinesDeleted);
    EXPECT_FALSE(bNewLinesDeleted);
    EXPECT_EQ(rclSets.pclGuidelines, pclLines);
    EXPECT_EQ(rclModel().pclGetGuidelineSet(), pclLines);

    // The boundary variable is held like the others: the replaced set is
    // deleted, the owner holds the new one.
    bool bOldBoundaryDeleted = false;
    delete rclSets.pclBoundaries;
    rclSets.pclBoundaries = new CWatchedSet<CBoundaryObjectSet>(&bOldBoundaryDeleted);
    auto* pclBoundaries = new CBoundaryObjectSet(0, 0);
    clLog.m_aiKinds.clear();
    rclModel().vSwitchBoundaryData(pclBoundaries);
    EXPECT_TRUE(bOldBoundaryDeleted);
    EXPECT_EQ(rclSets.pclBoundaries, pclBoundaries);
    EXPECT_EQ(rclModel().pclGetBoundarySet(), pclBoundaries);
    EXPECT_EQ(clLog.iCount(CModel::I_NOTIFY_GUIDANCE), 1); // the clearing inside the deferral

    // Circles, headland polygons and applied records go into the owner's variables too.
    auto* pclCircles = new CGeoObjectSet(0, 0);
    rclModel().vSwitchGuideCircleData(pclCircles, false);
    EXPECT_EQ(rclSets.pclCircles, pclCircles);
    auto* pclNecklace = new CGuidePolygonSet(0, 0);
    rclModel().vSwitchNecklaceData(pclNecklace, false);
    EXPECT_EQ(rclSets.pclNecklace, pclNecklace);
    rclModel().vSwitchNecklaceData(pclNecklace, false); // the same set again stays
    EXPECT_EQ(rclSets.pclNecklace, pclNecklace);
    bool bOldRecordsDeleted = false;
    rclModel().vSwitchAppliedData(new CWatchedSet<CRecordObjectSet>(&bOldRecordsDeleted), false);
    auto* pclRecords = new CRecordObjectSet(0, 0);
    rclModel().vSwitchAppliedData(pclRecords, false);
    EXPECT_TRUE(bOldRecordsDeleted);
    EXPECT_EQ(rclSets.pclApplied, pclRecords);

    // With the keep flag the caller gets its set back undeleted.
    bool bKeptDeleted = false;
    auto* pclKept = new CWatchedSet<CGeoObjectSet>(&bKeptDeleted);
    rclModel().vSwitchGuidelineData(pclKept, false);
    rclModel().vSwitchGuidelineData(new CGeoObjectSet(0, 0), true);
    EXPECT_FALSE(bKeptDeleted);
    delete pclKept;
}

TEST_F(ModelOperations, NudgeWithoutDirectionsStillTellsTheViewers)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_GUIDANCE);
    ASSERT_FALSE(rclModel().clGetGuidance().bLastDirectionsValid());
    rclModel().vNudgeAB();
    EXPECT_EQ(clLog.m_aiKinds, (std::vector<int>{-1, CModel::I_NOTIFY_GUIDANCE}));

    // Ending a boundary that is not recorded still notifies Guidance.
    clLog.m_aiKinds.clear();
    rclModel().vEndBoundaryCollection();
    EXPECT_EQ(clLog.m_aiKinds, std::vector<int>{CModel::I_NOTIFY_GUIDANCE});
    EXPECT_FALSE(rclModel().bCollectingGuideline(-1));
    EXPECT_FALSE(rclModel().bCollectingAnyGuideline());
    EXPECT_EQ(rclModel().iGetCurvedABState(), 2);
}

TEST_F(ModelOperations, BoundaryRecordedWhileDrivingAndTheReturnToPoint)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_GUIDANCE);
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    vDrive(clDrive, 0.0, 0.0, 10, 3.0);
    rclModel().vStartBoundary(false);
    EXPECT_TRUE(rclModel().bBoundaryCollectionActive());
    // The cycle notifies Guidance when recording started (and when it stops).
    clLog.m_aiKinds.clear();
    vDrive(clDrive, 0.0, 3.0, 1, 3.0);
    EXPECT_EQ(clLog.iCount(CModel::I_NOTIFY_GUIDANCE), 1);
    vDrive(clDrive, 0.0, 3.3, 20, 3.0);
    EXPECT_EQ(clLog.iCount(CModel::I_NOTIFY_GUIDANCE), 1);
    EXPECT_GT(rclModel().pclGetBoundarySet()->clLastPosition.dEasting, E0 + 8.0);
    rclModel().vEndBoundaryCollection();
    EXPECT_FALSE(rclModel().bBoundaryCollectionActive());

    double dBearing = 0.0, dDistance = 0.0;
    EXPECT_FALSE(rclModel().bGetR2PGuidance(&dBearing, &dDistance));
    rclModel().vSetR2P(CPosition(E0, N0 + 10.0, -1, -1));
    ASSERT_TRUE(rclModel().bGetR2PGuidance(&dBearing, &dDistance));
    const double dEast = rclModel().clGetVehicle().dEast - E0;
    EXPECT_NEAR(dDistance, std::hypot(dEast, 10.0), 1e-6);
    rclModel().vClearR2P();
    EXPECT_FALSE(rclModel().bHaveR2P());
}

TEST(ModelOperationsDeathTest, MarkingUnderAnotherPatternStopsTheProgram)
{
    CModelRig clRig;
    EXPECT_DEATH(clRig.rclModel().vStartCircle(), "m_clGuidance.eGetPattern\\(\\)==Guidance::I_PATTERN_CIRCLE");
}

} // namespace
