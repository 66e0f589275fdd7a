// The model's position cycle: which fixes it accepts, what a refused fix
// leaves alone, the section-control modes and the fix-period rule, the
// notification tail's thresholds, lost messages, VTG and the recording timer.
#include "FakeClock.h"
#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "ModelRig.h"
#include "UtmFrame.h"

#include "core/TimeStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr int I_START_MS = 9 * 3600 * 1000;

class ModelCycle : public ::testing::Test {
protected:
    void SetUp() override { vResetCycleMemory(); }
    CModelRig m_clRig;
    CTestModel& rclModel() { return m_clRig.rclModel(); }

    // Fixes east at 3 m/s from the local origin, 10 Hz.
    void vDriveEast(CModelDrive& rclDrive, int iFixes, double dFromX = 0.0)
    {
        for (int i = 0; i < iFixes; ++i)
            rclDrive.vFix(xy(I_ORIGIN_EAST + dFromX + 0.3 * i, I_ORIGIN_NORTH));
    }
};

TEST_F(ModelCycle, GpsAcceptanceByRequirementAndQuality)
{
    // Estimated (6), manual (7) and simulator (8) positions, and any other
    // value, are no fixes; 2 to 5 are corrected, 1 is not.
    struct {
        bool bUncorr, bDiff;
        int iQuality;
        bool bAccepted;
    } astCases[] = {
        {true, false, 2, false}, {true, false, 1, true},   {true, false, 0, false},  {false, true, 1, false},
        {false, true, 2, true},  {false, true, 5, true},   {false, true, 6, false},  {false, false, 0, false},
        {false, false, 1, true}, {false, false, 4, true},  {false, false, 7, false}, {false, false, 8, false},
        {false, false, 9, false}, {false, false, -1, false},
    };
    for (const auto& c : astCases) {
        rclModel().vSetGpsRequirements(c.bUncorr, c.bDiff);
        rclModel().vNewPosition(clAt(0, 0), c.iQuality, 0, 100);
        EXPECT_EQ(c.bAccepted, rclModel().bGpsQualityAcceptable())
            << "uncorrected only " << c.bUncorr << ", differential only " << c.bDiff << ", quality " << c.iQuality;
        EXPECT_EQ(c.bAccepted, rclModel().bHaveAcceptableGps());
    }
    // A fix period of 450 ms keeps the fix but not the acceptable GPS.
    rclModel().vNewPosition(clAt(0, 0), 2, 0, 450);
    EXPECT_TRUE(rclModel().bGpsQualityAcceptable());
    EXPECT_FALSE(rclModel().bHaveAcceptableGps());
    // A record that could not become a position is no fix.
    rclModel().vNewPosition(CPosition(), 2, 0, 100);
    EXPECT_FALSE(rclModel().bGpsQualityAcceptable());
}

TEST_F(ModelCycle, RefusedFixNotifiesPositionAndLeavesVehicleAndEngineAlone)
{
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS, 0);
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_ALL);
    rclModel().vSetDesiredSectionStatus(0x1u);
    clDrive.vFix(xy(I_ORIGIN_EAST + 10.0, I_ORIGIN_NORTH));
    EXPECT_EQ(clLog.m_aiKinds, (std::vector<int>{CModel::I_NOTIFY_APPLICATION, CModel::I_NOTIFY_POSITION}));
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
    EXPECT_EQ(rclModel().clGetPosition().dEasting, I_ORIGIN_EAST + 10.0); // the position is still copied
    EXPECT_EQ(rclModel().rclVehicle().pstKinList, nullptr);
    EXPECT_FALSE(rclModel().clGetGuidance().clGetPosition().bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_EQ(rclModel().pclGetRecordObjectSet(), nullptr); // the engine makes it at its first fix
}

TEST_F(ModelCycle, ModeOnSwitchesEverySectionWiderThanThreeCentimetres)
{
    const double adWidths[] = {0.03, 0.031, 3.0, 0.0, 3.0};
    for (int i = 0; i < 5; ++i)
        rclModel().vSetSectionWidth(i, adWidths[i]);
    rclModel().vSetNumSections(5);
    rclModel().vSetSwmMode(CModel::I_SWM_MODE_ON);
    {
        CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
        vDriveEast(clDrive, 30);
        ASSERT_TRUE(rclModel().bVehicleMoving());
        EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0b10110u);
    }
    // Fixes 450 ms apart: nothing sprays.
    CModelDrive clSlow(rclModel(), 1000.0 / 450.0, I_START_MS + 10000);
    for (int i = 0; i < 10; ++i)
        clSlow.vFix(xy(I_ORIGIN_EAST + 20.0 + 1.35 * i, I_ORIGIN_NORTH));
    ASSERT_TRUE(rclModel().bVehicleMoving());
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
    // Mode off: nothing either.
    rclModel().vSetSwmMode(CModel::I_SWM_MODE_OFF);
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS + 20000);
    vDriveEast(clDrive, 30, 40.0);
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
}

// The tail's thresholds, with the speed and heading scripted.
class CScriptedMotion : public CTestModel {
public:
    using CTestModel::CTestModel;
    double m_dSpeed = 0.0, m_dHeading = 0.0;
    bool m_bVelocity = true;
    double dGetSpeed() const override { return m_dSpeed; }
    double dGetHeading() const override { return m_dHeading; }
    bool bHaveVelocity() const override { return m_bVelocity; }
};

TEST_F(ModelCycle, SpeedAndHeadingChangesOfExactlyTheStepAreNotNotified)
{
    Guidance::CGuidanceDataSets clSets;
    CScriptedMotion clModel(clSets.pclGuidelines, clSets.pclApplied, clSets.pclCircles, clSets.pclNecklace,
                            clSets.pclBoundaries, false, false);
    CKindLog clLog;
    clModel.vAddViewer(&clLog, CModel::I_NOTIFY_SPEED);
    struct {
        double dSpeed, dHeading;
        bool bVelocity, bNotified;
    } astSteps[] = {
        {0.1, 0.0, true, false},        // exactly 0.1 from the last notified 0
        {0.1, 0.01, true, false},       // exactly 0.01
        {0.1000001, 0.01, true, true},  // more: stored
        {0.1000001, 0.0100001, true, true},
        {0.1000001, 0.0100001, true, false}, // unchanged
        {0.5, 0.5, false, false},       // a change, but no velocity
        {0.5, 0.5, true, false},        // stored when it was seen
    };
    for (const auto& st : astSteps) {
        clModel.m_dSpeed = st.dSpeed;
        clModel.m_dHeading = st.dHeading;
        clModel.m_bVelocity = st.bVelocity;
        clLog.m_aiKinds.clear();
        clModel.vNewPosition(clAt(0, 0), 0, 0, 100); // refused: only the tail
        EXPECT_EQ(st.bNotified ? 1 : 0, clLog.iCount(CModel::I_NOTIFY_SPEED)) << st.dSpeed << " " << st.dHeading;
    }
}

TEST_F(ModelCycle, LostGgaNotifiesOnceButClearsTheMaskEveryTime)
{
    CKindLog clLog;
    rclModel().vNewPosition(clAt(0, 0), 2, 0, 100);
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_ALL);
    rclModel().vSetDesiredSectionStatus(0x1u);
    rclModel().vGpsMessageLost(0);
    EXPECT_EQ(clLog.m_aiKinds,
              (std::vector<int>{CModel::I_NOTIFY_POSITION, CModel::I_NOTIFY_SPEED, CModel::I_NOTIFY_APPLICATION}));
    EXPECT_FALSE(rclModel().bGpsQualityAcceptable());
    EXPECT_EQ(rclModel().iGetGpsQuality(), 0);
    EXPECT_EQ(rclModel().dGetSpeed(), 0.0);
    clLog.m_aiKinds.clear();
    rclModel().vSetDesiredSectionStatus(0x1u);
    rclModel().vGpsMessageLost(0);
    EXPECT_EQ(clLog.m_aiKinds, std::vector<int>{CModel::I_NOTIFY_APPLICATION});
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
    // ZDA and unknown messages notify nothing.
    clLog.m_aiKinds.clear();
    rclModel().vGpsMessageLost(2);
    rclModel().vGpsMessageLost(3);
    EXPECT_TRUE(clLog.m_aiKinds.empty());
}

TEST_F(ModelCycle, EachVtgRecordIsJudgedByItsOwnInterval)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_SPEED);
    // The console's first record carries the time since 1970; an interval of
    // 0 or less is none: neither comes fast.
    struct {
        double dSpeed, dInterval;
        bool bFast;
    } astRecords[] = {{2.0, 1.7e9, false}, {2.0, 0.0, false}, {2.0, -0.1, false}, {2.5, 0.2, true},
                      {3.0, 0.25, false}, {3.5, 0.1, true}};
    for (const auto& st : astRecords) {
        rclModel().vNewVelocity(st.dSpeed, st.dInterval);
        // Without a fix the speed is the VTG one only while it comes fast.
        EXPECT_EQ(rclModel().dGetSpeed(), st.bFast ? st.dSpeed : 0.0) << st.dInterval;
    }
    EXPECT_TRUE(clLog.m_aiKinds.empty());
    rclModel().vGpsMessageLost(1);
    EXPECT_EQ(clLog.m_aiKinds, std::vector<int>{CModel::I_NOTIFY_SPEED});
    EXPECT_EQ(rclModel().dGetSpeed(), 0.0);
    rclModel().vGpsMessageLost(1);
    EXPECT_EQ(clLog.m_aiKinds.size(), 1u);
}

TEST_F(ModelCycle, RecordingTimerHalfASecondOrOneSwathWidth)
{
    CFakeClock clClock;
    TimeStuff::stFakeTime = {1700000000, 0};
    EXPECT_TRUE(rclModel().bRecordIntervalElapsed(true)); // never recorded yet
    CFakeClock::vAdvanceMs(499);
    EXPECT_FALSE(rclModel().bRecordIntervalElapsed(true));
    CFakeClock::vAdvanceMs(1);
    EXPECT_TRUE(rclModel().bRecordIntervalElapsed(false));
    EXPECT_TRUE(rclModel().bRecordIntervalElapsed(true)); // the first did not restart
    // 5 m of swath at 20 m/s: a point every 0.25 s.
    rclModel().vNewVelocity(20.0, 0.1);
    CFakeClock::vAdvanceMs(250);
    EXPECT_TRUE(rclModel().bRecordIntervalElapsed(true));
    CFakeClock::vAdvanceMs(249);
    EXPECT_FALSE(rclModel().bRecordIntervalElapsed(true));
    // The wall clock set back (from GPS time): recording goes on.
    TimeStuff::stFakeTime.tv_sec -= 3600;
    EXPECT_TRUE(rclModel().bRecordIntervalElapsed(true));
}

TEST_F(ModelCycle, PositionOncePerFixWhileDrivingAndTheBoomLinesFollow)
{
    rclModel().vSetBoomBackset(2.0);
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_POSITION);
    vDriveEast(clDrive, 40);
    EXPECT_EQ(clLog.iCount(CModel::I_NOTIFY_POSITION), 40);
    ASSERT_TRUE(rclModel().bVehicleMoving());
    ASSERT_EQ(rclModel().clGetSectionLines().size(), 1u);
    // Driving east: the boom 2 m behind the antenna, from its left (north) end.
    const line& stLine = rclModel().clGetSectionLines()[0];
    const CPosition& clFix = rclModel().clGetPosition();
    EXPECT_NEAR(stLine.p0.x, clFix.dEasting - 2.0, 1e-6);
    EXPECT_NEAR(stLine.p0.y, clFix.dNorthing + 2.5, 1e-6);
    EXPECT_NEAR(stLine.p1.x, clFix.dEasting - 2.0, 1e-6);
    EXPECT_NEAR(stLine.p1.y, clFix.dNorthing - 2.5, 1e-6);
}

} // namespace
