// The boom layers against the recording renderer, in a scene that gives
// them the swath width.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerBoom.h"
#include "mapview/MVLayerBoomShadow.h"
#include "mapview/MVLayerFixedBoom.h"
#include "mapview/MVLayerSolidBoom.h"
#include "mapview/MVSceneEx.h"

#include "geometry/Constants.h"

#include "LayerRig.h"
#include "PlanView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;

using TestSupport::afColourOf;

const std::vector<float> G_AFWHITE = {1, 1, 1}, G_AFBLACK = {0, 0, 0};

// Vertices of a draw as (x, y) pairs, z dropped.
std::vector<float> afXY(const SRendererCall& st)
{
    std::vector<float> af;
    // The step is the draw's own vertex size, so draws of 2 and of 3 floats a vertex both give
    // pairs: (6, 1, 0.5) adds 6 and 1 and skips 0.5. The i + 1 bound keeps the second read inside
    // the array.
    for (size_t i = 0; i + 1 < st.afVertices.size(); i += static_cast<size_t>(st.iVertexSize)) {
        af.push_back(st.afVertices[i]);
        af.push_back(st.afVertices[i + 1]);
    }
    return af;
}

void vExpectNear(const std::vector<float>& afActual, const std::vector<float>& afExpected, const char* pcWhat)
{
    // The loop below indexes both arrays with one counter, so a size mismatch has to end the
    // helper first. ASSERT_EQ returns from this helper only; the calling test goes on.
    ASSERT_EQ(afActual.size(), afExpected.size()) << pcWhat;
    for (size_t i = 0; i < afActual.size(); ++i)
        EXPECT_NEAR(afActual[i], afExpected[i], 1e-5) << pcWhat << " at " << i;
}

class BoomLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clScene.SetSwathWidth(12);
        TestSupport::vLookDownOn(m_clRig.clView, 6, 0, 20);
    }
    template <class L>
    L* pclAdd()
    {
        return m_clRig.pclAdd<L>();
    }
    CRecordingRenderer clDraw(CMVBaseLayer* pclLayer) { return m_clRig.clDraw(pclLayer); }

    // Two 6 m sections along x, the boom 12 m long.
    const std::vector<float> m_afTwoSections = {0, 0, 6, 0, 6, 0, 12, 0};
    TestSupport::CLayerRig m_clRig;
    // Bound to a member of m_clRig, so it has to stay declared after it: members are initialised
    // in the order of declaration.
    CMVSceneEx& m_clScene = m_clRig.clScene;
};

TEST_F(BoomLayers, SolidBoomFillsTheSprayingSectionsByTheirShareOfTheSwath)
{
    CMVLayerSolidBoom* pclBoom = pclAdd<CMVLayerSolidBoom>();
    // A new layer stays hidden until the scene reports a boom, and hidden means no renderer call
    // whatever, not even the closing CheckForErrors.
    EXPECT_TRUE(pclBoom->IsHidden());
    EXPECT_EQ(clDraw(pclBoom).astCalls.size(), 0u);

    // The bar is 0.025 x 12 + 2 = 2.3 m thick; section 0 ends at t = 0.5, section 1 at t = 1.
    const float h = 1.15f;
    // Bit i of the mask stands for section i: 1 fills x 0 to 6, 2 fills 6 to 12, and 3 gives both
    // as separate fans in section order.
    struct {
        uint32_t uiMask;
        std::vector<std::vector<float>> aafFills;
    } const astCases[] = {
        {1, {{0, -h, 0, h, 6, h, 6, -h}}},
        {3, {{0, -h, 0, h, 6, h, 6, -h}, {6, -h, 6, h, 12, h, 12, -h}}},
        {2, {{6, -h, 6, h, 12, h, 12, -h}}},
    };
    for (const auto& c : astCases) {
        // Cleared in each round, so that the flag tested after the notice can only come from that
        // notice.
        m_clScene.SetDirty(false);
        m_clScene.NotifyBoomSections(m_afTwoSections, c.uiMask, 0);
        EXPECT_TRUE(m_clScene.IsDirty());
        const CRecordingRenderer clRec = clDraw(pclBoom);
        ASSERT_EQ(clRec.uiCount("DrawTriangleFan"), c.aafFills.size()) << c.uiMask;
        for (size_t i = 0; i < c.aafFills.size(); ++i) {
            vExpectNear(afXY(clRec.stCall("DrawTriangleFan", i)), c.aafFills[i], "fill");
            EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan", i)), G_AFWHITE);
        }
        // One divider between the two sections, then the outline of the whole bar.
        ASSERT_EQ(clRec.uiCount("DrawLines"), 1u);
        vExpectNear(afXY(clRec.stCall("DrawLines")), {6, -h, 6, h}, "divider");
        EXPECT_EQ(afColourOf(clRec.stCall("DrawLines")), G_AFBLACK);
        const SRendererCall& stOutline = clRec.stCall("DrawLineLoop");
        vExpectNear(afXY(stOutline), {0, h, 0, -h, 12, -h, 12, h}, "outline");
        EXPECT_EQ(afColourOf(stOutline), G_AFBLACK);
        EXPECT_EQ(stOutline.iVertexSize, 3);
        EXPECT_EQ(clRec.astCalls.back().strName, "CheckForErrors");
    }
}

TEST_F(BoomLayers, SectionsShorterThanTheSwathLeaveTheBarsEndWithoutAnEdge)
{
    CMVLayerSolidBoom* pclBoom = pclAdd<CMVLayerSolidBoom>();
    // 10 m of sections on a 12 m swath: the bar is 10 m long, section 1 ends at t = 10/12.
    m_clScene.NotifyBoomSections({0, 0, 5, 0, 5, 0, 10, 0}, 2, 0);
    const CRecordingRenderer clRec = clDraw(pclBoom);
    const std::vector<float> af = afXY(clRec.stCall("DrawTriangleFan"));
    // Section ends are shares of the swath laid on the bar's real length: 10 m x 10/12 = 8.33 for
    // the far edge (third vertex) and 10 m x 5/12 = 4.17 for the near one. The outline still runs
    // to 10, so the last 1.67 m stay unfilled.
    EXPECT_NEAR(af[4], 100.0f / 12.0f, 1e-5);
    EXPECT_NEAR(af[0], 50.0f / 12.0f, 1e-5);
    vExpectNear(afXY(clRec.stCall("DrawLineLoop")), {0, 1.15f, 0, -1.15f, 10, -1.15f, 10, 1.15f}, "outline");
}

TEST_F(BoomLayers, SolidBoomHidesUntilTheNextBoomWithSections)
{
    CMVLayerSolidBoom* pclBoom = pclAdd<CMVLayerSolidBoom>();
    m_clScene.NotifyBoomSections(m_afTwoSections, 1, 0);
    EXPECT_FALSE(pclBoom->IsHidden());
    // An empty list hides the bar and keeps the mask.
    m_clScene.NotifyBoomSections({}, 3, 3);
    EXPECT_TRUE(pclBoom->IsHidden());
    EXPECT_EQ(pclBoom->GetMask(), 1);
    EXPECT_EQ(clDraw(pclBoom).astCalls.size(), 0u);
    m_clScene.NotifyBoomSections(m_afTwoSections, 2, 0);
    EXPECT_FALSE(pclBoom->IsHidden());
    EXPECT_EQ(pclBoom->GetMask(), 2);
    // The section status alone changes the mask.
    m_clScene.NotifySectionStatus(3);
    // The sections of the last boom are kept, so mask 3 fills both without a new list.
    EXPECT_EQ(clDraw(pclBoom).uiCount("DrawTriangleFan"), 2u);

    m_clScene.NotifyPositionLost();
    EXPECT_TRUE(pclBoom->IsHidden());
    // A boom with sections brings the bar back, so that each of the next causes, a changed swath
    // width and Reset, is seen to hide it by itself.
    m_clScene.NotifyBoomSections(m_afTwoSections, 2, 0);
    m_clScene.SetSwathWidth(18);
    EXPECT_TRUE(pclBoom->IsHidden());
    m_clScene.NotifyBoomSections(m_afTwoSections, 2, 0);
    pclBoom->Reset();
    EXPECT_TRUE(pclBoom->IsHidden());
    EXPECT_EQ(pclBoom->GetMask(), 0);
}

TEST_F(BoomLayers, SolidBoomWhoseEndsCoincideDrawsNothing)
{
    CMVLayerSolidBoom* pclBoom = pclAdd<CMVLayerSolidBoom>();
    // Each section is 6 m long, but the bar runs from the first point to the last, both (0, 0),
    // and so has no length to divide.
    m_clScene.NotifyBoomSections({0, 0, 6, 0, 6, 0, 0, 0}, 3, 0);
    EXPECT_TRUE(clDraw(pclBoom).astDraws().empty());
    m_clScene.NotifyBoomSections({0, 0, 6}, 3, 0); // less than one section
    EXPECT_TRUE(clDraw(pclBoom).astDraws().empty());
}

TEST_F(BoomLayers, BoomAndShadowDrawARectanglePerSection)
{
    CMVLayerBoom* pclBoom = pclAdd<CMVLayerBoom>();
    CMVLayerBoomShadow* pclShadow = pclAdd<CMVLayerBoomShadow>();
    EXPECT_STREQ(pclBoom->GetName(), "Boom");
    EXPECT_STREQ(pclShadow->GetName(), "BoomShadow");
    // Section 1 has no length and is left out.
    m_clScene.NotifyBoomSections({0, 0, 6, 0, 6, 0, 6, 0, 6, 0, 12, 0}, 4, 0);
    const float h = 1.15f;
    const CRecordingRenderer clBoom = clDraw(pclBoom);
    // Each section with a length is outlined, but only section 2 is filled, as mask 4 sets bit 2
    // alone.
    ASSERT_EQ(clBoom.uiCount("DrawLineLoop"), 2u);
    ASSERT_EQ(clBoom.uiCount("DrawTriangleFan"), 1u);
    vExpectNear(afXY(clBoom.stCall("DrawTriangleFan")), {6, h, 6, -h, 12, -h, 12, h}, "filled section 2");
    vExpectNear(afXY(clBoom.stCall("DrawLineLoop", 0)), {0, h, 0, -h, 6, -h, 6, h}, "section 0 outline");
    EXPECT_EQ(afColourOf(clBoom.stCall("DrawLineLoop", 1)), G_AFBLACK);

    const CRecordingRenderer clShadow = clDraw(pclShadow);
    ASSERT_EQ(clShadow.uiCount("DrawTriangleFan"), 2u);
    EXPECT_EQ(clShadow.stCall("DrawTriangleFan", 0).iVertexSize, 2);
    // The shadow fills both sections whether they spray or not. Section 0 is off and has the full
    // shade; section 2 is on and gets half of it, 0.125 of 0.25 and 0.05 of 0.1.
    EXPECT_EQ(afColourOf(clShadow.stCall("DrawTriangleFan", 0)), (std::vector<float>{0, 0.25f, 0.1f}));
    EXPECT_EQ(afColourOf(clShadow.stCall("DrawTriangleFan", 1)), (std::vector<float>{0, 0.125f, 0.05f}));
}

TEST_F(BoomLayers, FixedBoomHangsThreeMetreSectionsBehindTheVehicle)
{
    CMVLayerFixedBoom* pclBoom = pclAdd<CMVLayerFixedBoom>();
    EXPECT_TRUE(clDraw(pclBoom).astCalls.empty());
    m_clScene.SetPosition(5, 7);
    m_clScene.SetVelocity(2, static_cast<float>(CompGeom::I_HALF_PI)); // north
    m_clScene.NotifyBoomSections(m_afTwoSections, 1, 0);
    const CRecordingRenderer clRec = clDraw(pclBoom);
    EXPECT_EQ(clRec.stCall("TranslateWorld").afArgs, (std::vector<float>{5, 7}));
    // A heading of pi/2 gives no rotation, so the boom is modelled for a vehicle facing north and
    // turned from there.
    EXPECT_NEAR(clRec.stCall("ZRotateWorld").afArgs[0], 0.0f, 1e-4);
    ASSERT_EQ(clRec.uiCount("DrawLineLoop"), 2u);
    // The list's 6 m lengths are not used: each section is 3 m wide, 1 m deep and tilted from z
    // 0.5 to 0. Section 0 takes x -3 to -6, and the loop at index 1 takes 0 to -3. Negative y is
    // behind the vehicle.
    EXPECT_EQ(clRec.stCall("DrawTriangleFan").afVertices,
              (std::vector<float>{-3, -5.5f, 0.5f, -6, -5.5f, 0.5f, -6, -6.5f, 0, -3, -6.5f, 0}));
    EXPECT_EQ(clRec.stCall("DrawLineLoop", 1).afVertices,
              (std::vector<float>{0, -5.5f, 0.5f, -3, -5.5f, 0.5f, -3, -6.5f, 0, 0, -6.5f, 0}));
}

} // namespace
