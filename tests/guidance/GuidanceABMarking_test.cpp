// Marking an A-B line by driving: A, fixes, B.
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"
#include "guidance/Guidance.h"

#include "../fielddata/FieldFixtures.h"
#include "BoardRoot.h"
#include "EngineFixes.h"
#include "EngineOnSets.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using EngineFixes::clFix;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

class GuidanceABMarking : public ::testing::Test {
protected:
    TestSupport::CEngineOnSets m_clSets{nullptr};
    CGuidance& m_clEngine = m_clSets.clGuidance();

    // A, the fixes (metres from the origin, north), B at the last fix (or at A).
    void vMark(const std::vector<double>& adNorth, double dRecordWidth = 1.0)
    {
        const CPosition clA = clFix(0.0, 0.0, 1000);
        m_clEngine.vStartMarkCurvedAB(dRecordWidth);
        int iMs = 1000;
        CPosition clB = clA;
        for (double d : adNorth) {
            clB = clFix(0.0, d, iMs += 1000);
            m_clEngine.vNewPosition(clB, false, false);
        }
        if (clB.dNorthing == clA.dNorthing)
            clB = clFix(0.0, 50.0, iMs + 1000); // B pressed before any fix came
        m_clEngine.vMakeABLine(clA, clB);
        m_clEngine.vFinishMarkCurvedAB();
    }
    unsigned int uiCount(int iClass) const { return m_clSets.pclGetGuidelineSet()->uiGetObjCount(iClass); }
};

} // namespace

TEST_F(GuidanceABMarking, CollectsPointsThreeMetresApartAndInstallsBothLines)
{
    // Recording width 0: every collected point stays in the curve.
    vMark({0.0, 1.0, 2.9, 3.0, 5.0, 6.5, 20.0}, 0.0);
    ASSERT_TRUE(m_clEngine.bHaveABLine());
    ASSERT_TRUE(m_clEngine.bHaveCurvedAB());
    EXPECT_FALSE(m_clEngine.bCollectingCurve());
    // 0, 3, 6.5, 20: steps under 3 m are not collected.
    EXPECT_EQ(m_clEngine.pclGetCurvedAB()->uiGetCount(), 4u);
    EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDELINE), 1u);
    EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDETURN), 1u);
    EXPECT_TRUE(m_clEngine.pclGetABLine()->bIsActive());
    EXPECT_NEAR(m_clEngine.pclGetABLine()->dGetHeading(), 0.0, 1e-9);
    // Ids: the curved line took 2 when collecting began, the straight line 3,
    // and the curved line 4 when it was installed.
    EXPECT_EQ(m_clEngine.pclGetABLine()->uiGetID(), 3u);
    EXPECT_EQ(m_clEngine.pclGetCurvedAB()->uiGetID(), 4u);
    EXPECT_EQ(m_clEngine.uiGetGuidelineCounter(), 4u);
}

TEST_F(GuidanceABMarking, SecondMarkingLeavesOnlyTheNewLinesActive)
{
    vMark({0.0, 10.0, 20.0});
    const CGuideCurvedAB* pclFirstCurve = m_clEngine.pclGetCurvedAB();
    const CGuideline* pclFirstLine = m_clEngine.pclGetABLine();
    vMark({0.0, 12.0, 30.0});
    EXPECT_NE(m_clEngine.pclGetCurvedAB(), pclFirstCurve);
    EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDETURN), 2u);
    EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDELINE), 2u);
    EXPECT_FALSE(pclFirstCurve->bIsActive());
    EXPECT_FALSE(pclFirstLine->bIsActive());
    EXPECT_TRUE(m_clEngine.pclGetCurvedAB()->bIsActive());
    EXPECT_GT(m_clEngine.pclGetABLine()->uiGetID(), pclFirstCurve->uiGetID());

    // A reload follows the line marked last.
    TestSupport::CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/guidelines.gln");
    ASSERT_EQ(FieldFixtures::iSaveSet(strFile, CKeyword::I_FT_GLN, *m_clSets.pclGetGuidelineSet()), 0);
    auto* pclLoaded = new CGeoObjectSet(0, 0);
    pclLoaded->vSetFileType(CKeyword::I_FT_GLN);
    ASSERT_EQ(FieldFixtures::iLoadSet(strFile, CKeyword::I_FT_GLN, pclLoaded), Guidance::I_LOAD_SUCCESS);
    m_clSets.vSwitchGuidelineData(pclLoaded);
    ASSERT_TRUE(m_clEngine.bHaveCurvedAB());
    EXPECT_NEAR(m_clEngine.pclGetCurvedAB()->pstLast->clPosition.dNorthing, EngineFixes::D_N0 + 30.0, 0.03);
}

// B before any fix, or after a single one, gives a straight line but no
// curved line; an earlier curved line is no longer used.
TEST_F(GuidanceABMarking, NoCurvedLineOfFewerThanTwoPoints)
{
    vMark({0.0, 10.0, 20.0});
    ASSERT_TRUE(m_clEngine.bHaveCurvedAB());
    const unsigned int uiCurves = uiCount(CGeoData::I_CLASS_GUIDETURN);
    for (const std::vector<double>& adFixes : {std::vector<double>{}, std::vector<double>{0.0}}) {
        vMark(adFixes);
        EXPECT_TRUE(m_clEngine.bHaveABLine());
        EXPECT_FALSE(m_clEngine.bHaveCurvedAB());
        EXPECT_EQ(m_clEngine.pclGetCurvedAB(), nullptr);
        EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDETURN), uiCurves);
        EXPECT_FALSE(m_clEngine.bCollectingCurve());
    }
}

TEST_F(GuidanceABMarking, BAtAMakesNoLineAndMarkingTwiceIsRefused)
{
    const CPosition clA = clFix(0.0, 0.0, 1000);
    m_clEngine.vMakeABLine(clA, clA);
    EXPECT_FALSE(m_clEngine.bHaveABLine());
    EXPECT_EQ(uiCount(CGeoData::I_CLASS_GUIDELINE), 0u);

    m_clEngine.vStartMarkCurvedAB(1.0);
    EXPECT_DEATH(m_clEngine.vStartMarkCurvedAB(1.0), "! m_bCollectCurve");
}
