// The model's boom: section widths and masks, how configuration changes
// rebuild section control, settings out of range, the edge-inset ratio of the
// test points, the record mesh's cells, the steering module's status word and
// the area counters.
#include "GuidanceDrive.h"
#include "ModelRig.h"
#include "UtmFrame.h"

#include "fielddata/RecordMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double E0 = 464000.0, N0 = 5539000.0; // the local origin (zone 32 north)
constexpr int I_START_MS = 9 * 3600 * 1000;

CPosition clAt(double x, double y, int iMs)
{
    CPosition cl(E0 + x, N0 + y, -1, -1);
    cl.vSetMsOfDay(iMs);
    return cl;
}

class ModelSections : public ::testing::Test {
protected:
    void SetUp() override { vResetCycleMemory(); }
    CModelRig m_clRig;
    CTestModel& rclModel() { return m_clRig.rclModel(); }

    void vSetBoom(const std::vector<double>& adWidths)
    {
        for (size_t i = 0; i < adWidths.size(); ++i)
            rclModel().vSetSectionWidth(static_cast<int>(i), adWidths[i]);
        rclModel().vSetNumSections(static_cast<int>(adWidths.size()));
    }
    // A strip recorded by the engine along y from x0 to x1 (1 h before the drives).
    void vRecordStrip(double y, double x0, double x1, float fWidth)
    {
        CGuidance& rcl = rclModel().rclEngine();
        rcl.bSetNewActiveState(fWidth, 0.0f, CDefine::HALFPI);
        int iMs = I_START_MS - 3600 * 1000;
        for (double x = x0; x <= x1; x += 2.0, iMs += 1000)
            rcl.vNewPosition(clAt(x, y, iMs), true, true);
        rcl.vFinishSprayLine();
    }
    // East at 3 m/s along y = 0, 10 Hz, from x0.
    void vDriveEast(CModelDrive& rclDrive, double x0, int iFixes)
    {
        for (int i = 0; i < iFixes; ++i)
            rclDrive.vFix(xy(E0 + x0 + 0.3 * i, N0));
    }
    // Three fixes: the vehicle holds a position and the valves take the
    // current spray status as their first command (carried out at once).
    void vCommandValves(uint32_t uiStatus)
    {
        rclModel().vSetCurrentSprayStatus(uiStatus);
        CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
        for (int i = 0; i < 3; ++i)
            clDrive.vFixOnly(xy(E0 + 0.3 * i, N0));
    }
};

TEST_F(ModelSections, WidthsMasksAndFractions)
{
    vSetBoom({3.0, 0.0, 3.0});
    EXPECT_EQ(rclModel().dGetBoomWidth(), 6.0);
    EXPECT_EQ(rclModel().uiGetRealSectionMask(), 0b111u);
    EXPECT_EQ(rclModel().uiGetDeadSectionMask(), ~0b101u); // bit 1 and every bit from 3 up
    ASSERT_EQ(rclModel().clGetSectionEndFractions().size(), 3u);
    EXPECT_EQ(rclModel().clGetSectionEndFractions()[0], 0.5f);
    EXPECT_EQ(rclModel().clGetSectionEndFractions()[1], 0.5f);
    EXPECT_EQ(rclModel().clGetSectionWidths(), (CSwathManager::CSpanWidths{3.0f, 0.0f, 3.0f}));
    // A spray status beyond the sections keeps only theirs.
    rclModel().vSetCurrentSprayStatus(0xFFu);
    EXPECT_EQ(rclModel().uiGetCurrentSprayStatus(), 0b111u);
    EXPECT_EQ(rclModel().uiGetEstimatedSectionStatus(), 0u); // the valves opened nothing yet

    rclModel().vSetSwathWidth(12.0);
    EXPECT_EQ(rclModel().iGetNumSections(), 1);
    EXPECT_EQ(rclModel().dGetSectionWidth(0), 12.0);
    EXPECT_EQ(rclModel().uiGetRealSectionMask(), 1u);
    ASSERT_NE(rclModel().pclGetSwathManager(), nullptr);
    EXPECT_EQ(rclModel().pclGetSwathManager()->dGetSwathWidth(), 12.0);
    EXPECT_EQ(rclModel().clGetGuidance().dGetSwathWidth(), 12.0);
}

TEST_F(ModelSections, SprayingPartOfTheBoom)
{
    // Widths 2, 3, 4, 5 from the left (14 m); offsets right of the boom centre.
    vSetBoom({2.0, 3.0, 4.0, 5.0});
    const struct {
        uint32_t uiMask;
        float fWidth, fOffset;
    } astCases[] = {{0b0001u, 2.0f, -6.0f}, {0b1000u, 5.0f, 4.5f}, {0b0110u, 7.0f, -1.5f},
                    {0b1001u, 14.0f, 0.0f},  {0b1111u, 14.0f, 0.0f}, {0u, 0.0f, 0.0f}};
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    for (const auto& st : astCases) {
        rclModel().vSetCurrentSprayStatus(st.uiMask);
        clDrive.vFixOnly(xy(E0 + 0.3 * static_cast<double>(clDrive.lFixes()), N0)); // the valves follow at once
        if (clDrive.lFixes() < 3)
            clDrive.vFixOnly(xy(E0 + 0.3 * static_cast<double>(clDrive.lFixes()), N0));
        if (clDrive.lFixes() < 3)
            clDrive.vFixOnly(xy(E0 + 0.3 * static_cast<double>(clDrive.lFixes()), N0));
        ASSERT_EQ(rclModel().uiGetEstimatedSectionStatus(), st.uiMask);
        EXPECT_FLOAT_EQ(rclModel().fGetActiveWidth(), st.fWidth) << st.uiMask;
        EXPECT_FLOAT_EQ(rclModel().fGetActiveOffset(), st.fOffset) << st.uiMask;
    }
}

TEST_F(ModelSections, CountAndIndexOutOfRangeWriteNoPastTheWidths)
{
    vSetBoom({2.0, 2.0});
    rclModel().vSetNumSections(20);
    EXPECT_EQ(rclModel().iGetNumSections(), 15);
    EXPECT_EQ(rclModel().uiGetRealSectionMask(), 0x7FFFu);
    EXPECT_EQ(rclModel().clGetSectionWidths().size(), 15u);
    rclModel().vSetNumSections(-3);
    EXPECT_EQ(rclModel().iGetNumSections(), 0);
    rclModel().vSetNumSections(2);
    rclModel().vSetSectionWidth(15, 9.0);
    rclModel().vSetSectionWidth(-1, 9.0);
    EXPECT_EQ(rclModel().dGetBoomWidth(), 4.0);
    EXPECT_EQ(rclModel().dGetSectionWidth(15), 0.0);
    EXPECT_EQ(rclModel().dGetSectionWidth(-1), 0.0);
}

TEST_F(ModelSections, RebuildsAndTheirDeferral)
{
    vSetBoom({3.0, 3.0});
    vCommandValves(0b11u);
    ASSERT_EQ(rclModel().uiGetSectionStates(), 0b11u);

    // Inside the scopes no rebuild (the valves stay); the outer end rebuilds once.
    {
        CModel::CDeferUpdateSWM clOuter(&rclModel());
        {
            CModel::CDeferUpdateSWM clInner(&rclModel());
            rclModel().vSetDelayOnTime(1.0);
        }
        rclModel().vSetBoomBackset(2.0);
        EXPECT_EQ(rclModel().uiGetSectionStates(), 0b11u);
    }
    EXPECT_EQ(rclModel().uiGetSectionStates(), 0u); // new valves
    EXPECT_EQ(rclModel().clGetVehicle().dBoomOffset, 2.0);

    // No sections: no manager, and the valves of the last configuration stay.
    vCommandValves(0b11u);
    ASSERT_EQ(rclModel().uiGetSectionStates(), 0b11u);
    rclModel().vSetNumSections(0);
    EXPECT_EQ(rclModel().pclGetSwathManager(), nullptr);
    EXPECT_EQ(rclModel().uiGetSectionStates(), 0b11u);
    EXPECT_EQ(rclModel().uiGetEstimatedSectionStatus(), 0u); // no section is alive
}

TEST_F(ModelSections, EdgeInsetRatioReachesEveryManager)
{
    // One section of 10 m, judged at any of its three test points; a strip
    // applied along its right edge, 0.5 m wide. With the default inset (1 m,
    // the most it may be) the right test point misses the strip; with the
    // ratio 0.02 (0.2 m) it falls on it: the section stays off, also after a
    // rebuild.
    rclModel().vSetHaveBoomControl(true);
    rclModel().vSetSwathWidth(10.0);
    rclModel().vSetOverlapMode(CSwathManager::I_OVERLAP_0);
    rclModel().vSetDelayOnTime(1.0);
    rclModel().vSetDelayOffTime(0.5);
    rclModel().vSetSwmMode(CModel::I_SWM_MODE_AUTO);
    vRecordStrip(-4.75, -50.0, 300.0, 0.5f);

    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    vDriveEast(clDrive, 0.0, 40);
    ASSERT_TRUE(rclModel().bVehicleMoving());
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 1u);

    rclModel().vSetAbscTestPointMultiplier(0.02);
    vDriveEast(clDrive, 12.0, 20);
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
    rclModel().vSetDelayOnTime(1.0); // a rebuild: a new manager
    vDriveEast(clDrive, 18.0, 20);
    EXPECT_EQ(rclModel().uiGetDesiredSectionStatus(), 0u);
    EXPECT_EQ(rclModel().dGetEdgeInsetRatio(), 0.02);
}

TEST_F(ModelSections, RecordMeshCellsFollowTheWidthOncePerChange)
{
    vRecordStrip(0.0, 0.0, 40.0, 5.0f);
    const CRecordMesh* pclMesh = rclModel().clGetGuidance().pclGetRecordMesh();
    ASSERT_NE(pclMesh, nullptr);
    EXPECT_EQ(pclMesh->dCellSize, 1.25 * 5.0);
    const xy stOnStrip(E0 + 20.0, N0 + 1.0);

    rclModel().vSetHaveBoomControl(true);
    vSetBoom({6.0, 6.0, 6.0});
    pclMesh = rclModel().clGetGuidance().pclGetRecordMesh();
    EXPECT_EQ(pclMesh->dCellSize, 1.25 * 18.0);
    EXPECT_GT(pclMesh->uiGetEntryCount(), 0u); // the records are in the new cells
    EXPECT_TRUE(rclModel().rclEngine().bIsApplied(stOnStrip));

    // The same width again, and fixes: the mesh stays the one it is.
    rclModel().vSetSectionWidth(1, 6.0);
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    vDriveEast(clDrive, 100.0, 30);
    EXPECT_EQ(rclModel().clGetGuidance().pclGetRecordMesh(), pclMesh);

    // No sections, no width: the cells there are stay and answer.
    rclModel().vSetNumSections(0);
    EXPECT_EQ(rclModel().clGetGuidance().pclGetRecordMesh()->dCellSize, 1.25 * 18.0);
    EXPECT_TRUE(rclModel().rclEngine().bIsApplied(stOnStrip));
}

TEST_F(ModelSections, SteeringStatusWordWithoutItsReverseBit)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_AUTOSTEER);
    bool bOld = true, bNew = false;
    rclModel().vSetAutoSteerStatus(0x41u, &bOld, &bNew);
    EXPECT_FALSE(bOld);
    EXPECT_TRUE(bNew);
    EXPECT_EQ(clLog.m_aiKinds.size(), 1u);
    // Only bit 5 differs: stored word and notification unchanged, but the
    // vehicle model is told that it reverses.
    rclModel().vSetAutoSteerStatus(0x61u, &bOld, &bNew);
    EXPECT_EQ(clLog.m_aiKinds.size(), 1u);
    EXPECT_EQ(rclModel().ulGetAutoSteerStatus(), 0x41u);
    EXPECT_TRUE(rclModel().bVehicleReversing());

    // Backing west at 3 m/s: the vehicle model's speed is negative and it
    // faces east.
    CModelDrive clDrive(rclModel(), 10.0, I_START_MS);
    for (int i = 0; i < 30; ++i)
        clDrive.vFix(xy(E0 - 0.3 * i, N0));
    EXPECT_LT(rclModel().clGetVehicle().dGetSpeed(), -2.9);
    EXPECT_NEAR(rclModel().dGetHeading(), CDefine::HALFPI, 1e-6);
    rclModel().vSetAutoSteerStatus(0x41u, &bOld, &bNew);
    EXPECT_FALSE(rclModel().bVehicleReversing());

    // The disengage report notifies when any field changes.
    SkardenProtocol::SDisengageInfo st;
    rclModel().vSetAutoSteerDisengageInfo(st);
    EXPECT_EQ(clLog.m_aiKinds.size(), 1u);
    st.cDetail = 3;
    rclModel().vSetAutoSteerDisengageInfo(st);
    EXPECT_EQ(clLog.m_aiKinds.size(), 2u);
}

TEST_F(ModelSections, AreaCountersKeepTheirValuesOverClearedData)
{
    vRecordStrip(0.0, 0.0, 40.0, 5.0f);
    const double dFirst = rclModel().dGetAreaCounter(0);
    ASSERT_GT(dFirst, 150.0);
    rclModel().vResetAreaCounter(1);
    EXPECT_EQ(rclModel().dGetAreaCounter(1), 0.0);
    vRecordStrip(20.0, 0.0, 40.0, 5.0f);
    const double dSecond = rclModel().dGetAreaCounter(1);
    ASSERT_GT(dSecond, 150.0);
    const double dTotal = rclModel().dGetAreaCounter(0);
    rclModel().vClearAppliedData();
    EXPECT_NEAR(rclModel().dGetAreaCounter(1), dSecond, 1e-9);
    EXPECT_NEAR(rclModel().dGetAreaCounter(0), dTotal, 1e-9);

    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_APPLICATION);
    rclModel().vResetAreaCounter(2); // no such counter: nothing changes, still notified
    EXPECT_NEAR(rclModel().dGetAreaCounter(1), dSecond, 1e-9);
    EXPECT_EQ(clLog.m_aiKinds.size(), 1u);
}

} // namespace
