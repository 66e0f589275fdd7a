// The engine's position cycle: spray lines recorded from fixes, the record
// set and the mesh, the applied-area test and the applied area, the
// working-swath change, and live writing into the applied-records file.
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/Guidance.h"

#include "../fielddata/AppliedFile.h"
#include "BoardRoot.h"
#include "EngineFixes.h"
#include "EngineOnSets.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using EngineFixes::clFix;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

class GuidanceRecording : public ::testing::Test {
protected:
    TestSupport::CEngineOnSets m_clSets{nullptr};
    CGuidance& m_clEngine = m_clSets.clGuidance();

    // A spraying fix that asks for a point.
    void vSpray(double dX, double dY, int iMs) { m_clEngine.vNewPosition(clFix(dX, dY, iMs), true, true); }
    void vIdle(double dX, double dY, int iMs) { m_clEngine.vNewPosition(clFix(dX, dY, iMs), false, false); }

    unsigned int uiRecords() const
    {
        const CRecordObjectSet* pcl = m_clSets.pclGetRecordObjectSet();
        return pcl != nullptr ? pcl->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD) : 0;
    }
    unsigned int uiLinePoints() const
    {
        const CPolylineRecord* pcl = m_clEngine.pclGetCurrSprayLine();
        return pcl != nullptr ? pcl->uiCount : 0;
    }
    bool bApplied(double dX, double dY) { return m_clEngine.bIsApplied(clFix(dX, dY, 0)); }
};

} // namespace

TEST_F(GuidanceRecording, FirstPointAlwaysRecordedLineEntersTheSetAtItsSecond)
{
    vSpray(0.0, 0.0, 1000);
    ASSERT_NE(m_clEngine.pclGetCurrSprayLine(), nullptr);
    EXPECT_EQ(uiLinePoints(), 1u);
    EXPECT_EQ(uiRecords(), 0u);
    EXPECT_EQ(m_clEngine.uiGetRecordCounter(), 1u);
    EXPECT_EQ(m_clEngine.pclGetCurrSprayLine()->uiID, 1u);

    vSpray(0.9, 0.4, 1100); // within 1 m of the last recorded point
    EXPECT_EQ(uiLinePoints(), 1u);
    vSpray(1.1, 0.0, 1200);
    EXPECT_EQ(uiLinePoints(), 2u);
    EXPECT_EQ(uiRecords(), 1u);
    EXPECT_EQ(m_clEngine.pclGetRecordMesh()->uiGetEntryCount() > 0, true);

    // Spraying without a point due records nothing and keeps the line open.
    m_clEngine.vNewPosition(clFix(5.0, 0.0, 1300), true, false);
    EXPECT_EQ(uiLinePoints(), 2u);
    ASSERT_NE(m_clEngine.pclGetCurrSprayLine(), nullptr);
    EXPECT_NE(m_clEngine.pclGetCurrSprayLine()->eState, CGeoData::I_DATA_CLOSED);

    // Spraying stops: the line is closed and stays in the set.
    vIdle(6.0, 0.0, 1400);
    EXPECT_EQ(m_clEngine.pclGetCurrSprayLine(), nullptr);
    ASSERT_EQ(uiRecords(), 1u);
    EXPECT_EQ(AppliedFile::vpRecords(*m_clSets.pclGetRecordObjectSet())[0]->eState, CGeoData::I_DATA_CLOSED);
}

TEST_F(GuidanceRecording, LineEndingWithOnePointLeavesNoRecord)
{
    vSpray(0.0, 0.0, 1000);
    vSpray(0.5, 0.0, 1100);
    vIdle(0.5, 0.0, 1200);
    EXPECT_EQ(m_clEngine.pclGetCurrSprayLine(), nullptr);
    EXPECT_EQ(uiRecords(), 0u);
    EXPECT_EQ(m_clEngine.pclGetRecordMesh()->uiGetEntryCount(), 0u);
    // The next line takes the next id.
    vSpray(10.0, 0.0, 2000);
    EXPECT_EQ(m_clEngine.pclGetCurrSprayLine()->uiID, 2u);
}

TEST_F(GuidanceRecording, SimplifierDecidesFromTheFourthPointWithATolerance)
{
    m_clEngine.vSetAppliedDataTolerance(0.2);
    // Collinear points 2 m apart: the first three by the distance rule, then
    // the simplifier holds the run back until the line ends.
    for (int i = 0; i < 8; ++i)
        vSpray(2.0 * i, 0.0, 1000 + 100 * i);
    EXPECT_LT(uiLinePoints(), 8u);
    EXPECT_GE(uiLinePoints(), 3u);
    const CPolylineRecord* pclLine = m_clEngine.pclGetCurrSprayLine();
    vIdle(20.0, 0.0, 2000);
    // The last point the simplifier held back closes the line.
    ASSERT_EQ(uiRecords(), 1u);
    EXPECT_NEAR(pclLine->pstTail->clPosition.dEasting, EngineFixes::D_E0 + 14.0, 1e-9);
}

TEST_F(GuidanceRecording, SegmentsYoungerThanThreeSecondsAreNotApplied)
{
    // A strip 5 m wide along the x axis; its last point is laid at 1000 ms.
    vSpray(0.0, 0.0, 0);
    vSpray(10.0, 0.0, 1000);
    vIdle(20.0, 0.0, 1000 + 2999);
    EXPECT_FALSE(bApplied(5.0, 1.0));
    vIdle(20.0, 0.0, 1000 + 3000);
    EXPECT_TRUE(bApplied(5.0, 1.0));
    // Beside the strip, beyond its free end and on the far side of the width.
    const struct {
        double dX, dY;
        bool bApplied;
    } astCases[] = {{5.0, 2.4, true}, {5.0, -2.4, true}, {5.0, 2.6, false}, {10.5, 0.0, false}, {-0.5, 0.0, false},
                    {0.0, 0.0, true}};
    for (const auto& st : astCases)
        EXPECT_EQ(bApplied(st.dX, st.dY), st.bApplied) << st.dX << "," << st.dY;
}

TEST_F(GuidanceRecording, ThreeSecondRuleHoldsAcrossMidnight)
{
    constexpr int I_DAY = 86400000;
    vSpray(0.0, 0.0, I_DAY - 2000);
    vSpray(10.0, 0.0, I_DAY - 500);
    vIdle(20.0, 0.0, 1000); // 1.5 s after the strip's end
    EXPECT_FALSE(bApplied(5.0, 1.0));
    vIdle(20.0, 0.0, 2500);
    EXPECT_TRUE(bApplied(5.0, 1.0));
}

TEST_F(GuidanceRecording, ActiveStateChangeWithinAHundredthIsNoChangeButRenewsTheSwath)
{
    vSpray(0.0, 0.0, 1000);
    vSpray(5.0, 0.0, 2000);
    const CPolylineRecord* pclFirst = m_clEngine.pclGetCurrSprayLine();
    // The heading is a compass bearing: pi/2 drives east.
    EXPECT_FALSE(m_clEngine.bSetNewActiveState(5.005f, 0.005f, M_PI / 2));
    vSpray(10.0, 0.0, 3000);
    // The offset moved by more than 0.0001: a new line with the new offset,
    // started one fix back so that the strips leave no gap.
    const CPolylineRecord* pclSecond = m_clEngine.pclGetCurrSprayLine();
    ASSERT_NE(pclSecond, pclFirst);
    EXPECT_EQ(pclFirst->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_FLOAT_EQ(pclSecond->fActiveOffset, 0.005f);
    EXPECT_FLOAT_EQ(pclSecond->fWidth, 5.005f);
    EXPECT_NEAR(pclSecond->pstHead->clPosition.dEasting, EngineFixes::D_E0 + 5.0, 1e-9);
    EXPECT_NEAR(pclSecond->pstHead->clPosition.dNorthing, EngineFixes::D_N0 - 0.005, 1e-9);

    const struct {
        float fWidth, fOffset;
        bool bChanged;
    } astCases[] = {{5.005f, 0.005f, false}, {5.02f, 0.005f, true}, {5.02f, -0.01f, true}, {5.02f, -0.0001f, false}};
    for (const auto& st : astCases)
        EXPECT_EQ(m_clEngine.bSetNewActiveState(st.fWidth, st.fOffset, 0.0), st.bChanged) << st.fWidth;
}

TEST_F(GuidanceRecording, SectionsSwitchingNarrowerShiftTheRecordedStrip)
{
    // Driving east; the right half of a 5 m boom stays on.
    EXPECT_TRUE(m_clEngine.bSetNewActiveState(2.5f, 1.25f, M_PI / 2));
    vSpray(0.0, 0.0, 1000);
    const CPolylineRecord* pclLine = m_clEngine.pclGetCurrSprayLine();
    ASSERT_NE(pclLine, nullptr);
    EXPECT_FLOAT_EQ(pclLine->fWidth, 2.5f);
    EXPECT_NEAR(pclLine->pstHead->clPosition.dNorthing, EngineFixes::D_N0 - 1.25, 1e-9);
    EXPECT_NEAR(m_clEngine.clGetSprayPosition().dEasting, EngineFixes::D_E0, 1e-9);
}

TEST_F(GuidanceRecording, AppliedAreaSumsTheRecordsAndIsCachedPerFix)
{
    vSpray(0.0, 0.0, 1000);
    vSpray(10.0, 0.0, 2000);
    EXPECT_NEAR(m_clEngine.dGetAppliedArea(), 50.0, 1e-4);
    vSpray(30.0, 0.0, 3000);
    EXPECT_NEAR(m_clEngine.dGetAppliedArea(), 150.0, 1e-3);
    vIdle(30.0, 0.0, 4000);
    m_clEngine.vClearAppliedData();
    EXPECT_EQ(m_clEngine.dGetAppliedArea(), 0.0);
}

TEST_F(GuidanceRecording, BoomOffsetMovesWhatIsRecorded)
{
    EngineFixes::CFixedBoomOffset clBoom(3.0, M_PI, M_PI); // 3 m behind when driving north
    TestSupport::CEngineOnSets clSets(&clBoom);
    CGuidance& clEngine = clSets.clGuidance();
    EXPECT_TRUE(clEngine.bBoomBehindAntenna());
    clEngine.vNewPosition(clFix(0.0, 10.0, 1000), true, true);
    EXPECT_NEAR(clEngine.clGetBoomPosition().dNorthing, EngineFixes::D_N0 + 7.0, 1e-9);
    EXPECT_NEAR(clEngine.clGetPosition().dNorthing, EngineFixes::D_N0 + 10.0, 1e-9);
    EXPECT_NEAR(clEngine.pclGetCurrSprayLine()->pstHead->clPosition.dNorthing, EngineFixes::D_N0 + 7.0, 1e-9);
}

TEST_F(GuidanceRecording, FixWithoutLocationIsSkipped)
{
    vSpray(0.0, 0.0, 1000);
    CPosition clNoData;
    clNoData.vSetMsOfDay(2000);
    ASSERT_FALSE(clNoData.iFlagState(CPosition::BIT_HAVE_DATA));
    m_clEngine.vNewPosition(clNoData, true, true);
    EXPECT_NEAR(m_clEngine.clGetPosition().dEasting, EngineFixes::D_E0, 1e-9);
    EXPECT_EQ(uiLinePoints(), 1u);
}

// A line that ends with one point must leave file and memory in agreement:
// after a restart the file reads back exactly the records the engine kept.
TEST_F(GuidanceRecording, OnePointLineLeavesNothingInTheAppliedFile)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/applied.rcd");
    ASSERT_TRUE(AppliedFile::bCreate(strFile));
    {
        CGMFile clFile(strFile.c_str(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        TestSupport::CEngineOnSets clSets(nullptr);
        CGuidance& clEngine = clSets.clGuidance();
        clEngine.vSetRecordFile(&clFile);

        clEngine.vNewPosition(clFix(0.0, 0.0, 1000), true, true); // one point only
        clEngine.vNewPosition(clFix(0.2, 0.0, 1100), false, false);
        clEngine.vNewPosition(clFix(0.0, 20.0, 5000), true, true);
        clEngine.vNewPosition(clFix(0.0, 30.0, 6000), true, true);
        clEngine.vNewPosition(clFix(0.0, 40.0, 7000), true, true);
        clEngine.vNewPosition(clFix(0.0, 41.0, 8000), false, false);
        clEngine.vNewPosition(clFix(0.0, 60.0, 9000), true, true); // open at "power cut"

        const auto vpMemory = AppliedFile::vpRecords(*clSets.pclGetRecordObjectSet());
        ASSERT_EQ(vpMemory.size(), 1u);
        EXPECT_EQ(vpMemory[0]->uiID, 2u);
        EXPECT_EQ(vpMemory[0]->uiCount, 3u);
        EXPECT_EQ(clFile.iClose(), 0);
    }
    int iLoad = 0;
    auto pclLoaded = AppliedFile::pclLoad(strFile, &iLoad);
    EXPECT_EQ(iLoad, 3);
    const auto vpFile = AppliedFile::vpRecords(*pclLoaded);
    ASSERT_EQ(vpFile.size(), 1u);
    EXPECT_EQ(vpFile[0]->uiID, 2u);
    EXPECT_EQ(vpFile[0]->uiCount, 3u);
    EXPECT_EQ(vpFile[0]->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_NEAR(vpFile[0]->pstHead->clPosition.dNorthing, EngineFixes::D_N0 + 20.0, 0.02);

    // The reloaded records feed a fresh engine's mesh and applied test.
    TestSupport::CEngineOnSets clRestarted(nullptr);
    clRestarted.vSwitchAppliedData(pclLoaded.release());
    clRestarted.clGuidance().vRaiseRecordCounter(2);
    clRestarted.clGuidance().vNewPosition(clFix(50.0, 50.0, 60000), false, false);
    EXPECT_TRUE(clRestarted.clGuidance().bIsApplied(clFix(1.0, 25.0, 0)));
    EXPECT_FALSE(clRestarted.clGuidance().bIsApplied(clFix(0.0, 1.0, 0)));
    clRestarted.clGuidance().vNewPosition(clFix(50.0, 50.0, 61000), true, true);
    EXPECT_EQ(clRestarted.clGuidance().pclGetCurrSprayLine()->uiID, 3u);
}

// The records file going away under a live line (a failed reopen after a
// save): the line ends where the file ends, and nothing more is written.
TEST_F(GuidanceRecording, LineStopsWritingWhenItsFileIsWithdrawn)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/applied.rcd");
    ASSERT_TRUE(AppliedFile::bCreate(strFile));
    CGMFile clFile(strFile.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
    m_clEngine.vSetRecordFile(&clFile);
    for (int i = 0; i < 3; ++i)
        vSpray(0.0, 10.0 * i, 1000 * (i + 1));
    EXPECT_EQ(clFile.iClose(), 0);
    m_clEngine.vSetRecordFile(nullptr);
    EXPECT_EQ(m_clEngine.pclGetCurrSprayLine(), nullptr);
    vSpray(0.0, 40.0, 5000);
    vSpray(0.0, 50.0, 6000);
    vIdle(0.0, 60.0, 7000);

    const auto vpMemory = AppliedFile::vpRecords(*m_clSets.pclGetRecordObjectSet());
    ASSERT_EQ(vpMemory.size(), 2u);
    EXPECT_EQ(vpMemory[0]->uiCount, 3u);
    const auto pclLoaded = AppliedFile::pclLoad(strFile);
    const auto vpFile = AppliedFile::vpRecords(*pclLoaded);
    ASSERT_EQ(vpFile.size(), 1u);
    EXPECT_EQ(vpFile[0]->uiID, vpMemory[0]->uiID);
    EXPECT_EQ(vpFile[0]->uiCount, 3u);
}
