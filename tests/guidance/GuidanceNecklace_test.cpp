// Necklace points collected through the engine's fix cycle: at most one a
// second, and none while the vehicle stands. The throttle is process-wide,
// so this file holds one scenario.
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/PolygonBoundary.h"
#include "guidance/Guidance.h"

#include "EngineFixes.h"
#include "EngineOnSets.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

using EngineFixes::clFix;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

} // namespace

TEST(GuidanceNecklace, FixesAddAPointOnlyASecondAndThreeMetresOn)
{
    EngineFixes::CFixedBoomOffset clBoom(2.0, 0.0, M_PI); // the boom 2 m north of the antenna
    TestSupport::CEngineOnSets clSets(&clBoom);
    CGuidance& cl = clSets.clGuidance();
    cl.vStartNecklace();
    ASSERT_TRUE(cl.bCollectingNecklacePoints());
    const auto uiPoints = [&clSets]() {
        const CGuidePolygonSet* pclSet = clSets.pclGetNecklaceSet();
        return pclSet != nullptr && pclSet->m_pclHeadland != nullptr ? pclSet->m_pclHeadland->uiGetCount() : 0u;
    };
    const struct {
        double dX, dY;
        int iMs;
        unsigned int uiPoints;
    } astFixes[] = {
        {0.0, 0.0, 1000, 1},  // the first
        {10.0, 0.0, 1500, 1}, // far enough, but within the second
        {10.0, 0.0, 2100, 2},
        {10.0, 0.0, 3500, 2}, // standing
        {10.0, 0.0, 5000, 2},
        {11.0, 1.0, 6000, 2}, // 2 m east plus north
        {12.0, 1.5, 7000, 3},
    };
    for (const auto& st : astFixes) {
        cl.vNewPosition(clFix(st.dX, st.dY, st.iMs), false, false);
        EXPECT_EQ(uiPoints(), st.uiPoints) << st.iMs;
    }
    // The boom position is collected, not the antenna's.
    ASSERT_NE(clSets.pclGetNecklaceSet()->m_pclHeadland, nullptr);
    EXPECT_NEAR(clSets.pclGetNecklaceSet()->m_pclHeadland->pstLast->clPosition.dNorthing,
                EngineFixes::D_N0 + 3.5, 1e-9);
}
