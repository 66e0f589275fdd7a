// The return-point marker, shadow and arrow against the recording renderer.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerR2P.h"
#include "mapview/MVLayerR2PShadow.h"
#include "mapview/MVLayerR2PVector.h"
#include "mapview/MVSceneEx.h"

#include "LayerRig.h"
#include "PlanView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;

using TestSupport::afColourOf;

// Draws the return-point layers on a recording renderer and checks the recorded calls, so no
// picture is needed. State enters through the scene's Notify and Set calls and reaches the layers
// because they were added to that scene; each test then calls Draw on a layer itself, passing the
// view and a recorder. The arrow's state must be read after a Draw, which is when it is
// recomputed.
class ReturnPointLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::vLookDownOn(m_clView, 0, 0, 30); // 72 m up: no pull toward the eye
        m_pclMarker = new CMVLayerR2P(CMVLayerR2P::GetLayerId());
        m_pclShadow = new CMVLayerR2PShadow(CMVLayerR2PShadow::GetLayerId());
        m_pclVector = new CMVLayerR2PVector(CMVLayerR2PVector::GetLayerId());
        // The scene takes over the layers here, so the fixture keeps plain pointers and never
        // deletes them.
        for (CMVBaseLayer* pcl : std::vector<CMVBaseLayer*>{m_pclShadow, m_pclVector, m_pclMarker})
            m_clScene.AddLayer(pcl);
    }
    // A fresh recorder for each call keeps earlier draws out of the count; matrix and colour calls
    // do not count either.
    size_t uiDraws(CMVBaseLayer* pclLayer)
    {
        CRecordingRenderer clRec;
        pclLayer->Draw(&m_clView, &clRec);
        return clRec.astDraws().size();
    }
    CMVBaseView m_clView{false};
    CMVSceneEx m_clScene;
    CMVLayerR2P* m_pclMarker = nullptr;
    CMVLayerR2PShadow* m_pclShadow = nullptr;
    CMVLayerR2PVector* m_pclVector = nullptr;
};

TEST_F(ReturnPointLayers, ArrowTipFollowsTheDistanceToThePoint)
{
    m_clScene.NotifyGuidanceMode(true);
    m_clScene.SetPosition(0, 0);
    // Ten metres still gives no arrow. Beyond that the tip sits on the point until 30 m, where it
    // stops, so 200 m also gives 30.
    struct {
        float fDistance;
        bool bArrow;
        float fTip; // along the way to the point
    } const astCases[] = {{8, false, 0}, {10, false, 0}, {20, true, 20}, {30, true, 30}, {200, true, 30}};
    for (const auto& c : astCases) {
        // The point north-east of the vehicle.
        const float u = static_cast<float>(std::sqrt(0.5));
        m_clScene.NotifyReturnPoint(true, c.fDistance * u, c.fDistance * u);
        CRecordingRenderer clRec;
        m_pclVector->Draw(&m_clView, &clRec);
        ASSERT_EQ(m_pclVector->IsArrowValid(), c.bArrow) << c.fDistance;
        if (!c.bArrow) {
            // Without an arrow the layer must leave the renderer untouched, not even loading a
            // matrix.
            EXPECT_TRUE(clRec.astCalls.empty());
            continue;
        }
        EXPECT_EQ(clRec.astrNames(),
                  (std::vector<std::string>{"LoadProjectionMatrix", "LoadWorldMatrix", "SetXYVertexPointer",
                                            "SetColor", "DrawTriangleFan", "SetColor", "DrawLineLoop",
                                            "CheckForErrors"}));
        EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan")), (std::vector<float>{0.8f, 0, 0}));
        // Notch 1 m in from the base, wings 2.5 m to each side, 10 m behind the tip.
        const float t = c.fTip, b = t - 10;
        // Order is notch, right wing, tip, left wing. The way ahead is (u, u) and its right-hand
        // normal (u, -u). For a tip at 20 m, b is 10, so the right wing is at (12.5u, 7.5u), about
        // (8.84, 5.30).
        const std::vector<float> afExpected = {(b + 1) * u, (b + 1) * u, b * u + 2.5f * u, b * u - 2.5f * u, t * u,
                                               t * u, b * u - 2.5f * u, b * u + 2.5f * u};
        const std::vector<float>& af = clRec.stCall("DrawTriangleFan").afVertices;
        ASSERT_EQ(af.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(af[i], afExpected[i], 1e-4) << c.fDistance << " at " << i;
    }
}

TEST_F(ReturnPointLayers, ArrowOnlyInReturnModeAndClearingHidesAllThree)
{
    m_clScene.NotifyReturnPoint(true, 40, 0);
    EXPECT_EQ(uiDraws(m_pclMarker), 2u);
    EXPECT_EQ(uiDraws(m_pclShadow), 1u);
    EXPECT_EQ(uiDraws(m_pclVector), 0u);
    // Cleared first so that the dirty flag seen below can only come from the mode change.
    m_clScene.SetDirty(false);
    m_clScene.NotifyGuidanceMode(true);
    EXPECT_TRUE(m_clScene.IsDirty());
    EXPECT_EQ(uiDraws(m_pclVector), 2u);
    // A new vehicle position recomputes the arrow at the next draw.
    m_clScene.SetPosition(35, 0);
    // The vehicle at 35 is 5 m from the point at 40, too near for an arrow.
    EXPECT_EQ(uiDraws(m_pclVector), 0u);
    // Return mode stays on and (0, 0) is 35 m from the vehicle, far enough for an arrow, so only
    // the false flag can hide it.
    m_clScene.NotifyReturnPoint(false, 0, 0);
    EXPECT_EQ(uiDraws(m_pclMarker) + uiDraws(m_pclShadow) + uiDraws(m_pclVector), 0u);
}

TEST_F(ReturnPointLayers, ShadowLiesFlatAtThePoint)
{
    m_clScene.NotifyReturnPoint(true, 12, -7);
    CRecordingRenderer clRec;
    m_pclShadow->Draw(&m_clView, &clRec);
    EXPECT_EQ(clRec.stCall("TranslateWorld").afArgs, (std::vector<float>{12, -7}));
    const float* pf = m_clView.GetViewMatrix();
    // The world matrix is the plain view matrix; the point enters only through the translation,
    // which is why the vertices are centred on zero.
    EXPECT_EQ(clRec.stCall("LoadWorldMatrix").afArgs, std::vector<float>(pf, pf + 16));
    const SRendererCall& st = clRec.stCall("DrawTriangleFan");
    EXPECT_EQ(st.afArgs, (std::vector<float>{0, 8}));
    EXPECT_EQ(afColourOf(st), (std::vector<float>{0, 0.25f, 0.1f}));
    // Centre, six corners at 2 m, the first again.
    ASSERT_EQ(st.afVertices.size(), 16u);
    EXPECT_EQ(st.afVertices[0], 0.0f);
    EXPECT_EQ(st.afVertices[2], 2.0f);
    EXPECT_EQ(st.afVertices[14], st.afVertices[2]);
    EXPECT_NEAR(st.afVertices[15], st.afVertices[3], 1e-6);
}

TEST_F(ReturnPointLayers, FarMarkerIsDrawnAHundredMetresFromTheEyeOnItsLineOfSight)
{
    m_clView.SetFar(2000);
    m_clView.SetTilt(1.0f);
    m_clView.SetPosition(0, 0);
    m_clView.SetDistance(400);
    m_clView.InvalidateAll();
    m_clScene.NotifyReturnPoint(true, 0, 0);
    CRecordingRenderer clRec;
    m_pclMarker->Draw(&m_clView, &clRec);
    const std::vector<float>& afWorld = clRec.stCall("LoadWorldMatrix").afArgs;
    // Identity but for the translation: the marker faces the camera.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(afWorld[static_cast<size_t>(i)], i % 5 == 0 ? 1.0f : 0.0f) << i;
    // The raised point in eye space lies about 400 m away, straight ahead.
    const float* M = m_clView.GetViewMatrix();
    // This is the point (0, 0, 2) through the column-major view matrix: twice the third column
    // plus the fourth.
    const double e[3] = {2 * M[8] + M[12], 2 * M[9] + M[13], 2 * M[10] + M[14]};
    const double L = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // Guards the premise: the eye must be well beyond 100 m for the shortening to apply.
    ASSERT_GT(L, 390.0);
    // Scaling by 100 / L keeps the direction; at L = 400 each coordinate shrinks to a quarter.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(afWorld[static_cast<size_t>(12 + i)], e[i] * 100.0 / L, 1e-3) << i;
    EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan")), (std::vector<float>{0.8f, 0, 0}));
    // The outline starts at vertex 1 to skip the centre, and the loop closes itself after six
    // corners.
    EXPECT_EQ(clRec.stCall("DrawLineLoop").afArgs, (std::vector<float>{1, 6}));

    // Within 100 m the place is the point itself.
    m_clView.SetDistance(50);
    m_clView.InvalidateAll();
    clRec.vClear();
    m_pclMarker->Draw(&m_clView, &clRec);
    // M was fetched before the distance changed, so this relies on the view refreshing its matrix
    // in the same array.
    EXPECT_NEAR(clRec.stCall("LoadWorldMatrix").afArgs[14], 2 * M[10] + M[14], 1e-4);
}

} // namespace
