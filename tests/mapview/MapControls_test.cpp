// The map controls: layer masks, activation and the render requests of
// zoom and pan, on a scene with a buffer that only counts.
#include "mapview/MVBaseBuffer.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVLayerBoom.h"
#include "mapview/MVLayerBoomShadow.h"
#include "mapview/MVLayerCompass.h"
#include "mapview/MVLayerFadingGrid.h"
#include "mapview/MVLayerFixedBoom.h"
#include "mapview/MVLayerHorizon.h"
#include "mapview/MVLayerR2PShadow.h"
#include "mapview/MVLayerR2PVector.h"
#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVLayerSolidBoom.h"
#include "mapview/MVSceneEx.h"
#include "mapview/MVViewFRP.h"
#include "mapview/MVViewRTP.h"

#include "CountingBuffer.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::CCountingBuffer;

// Controls are locals of the test bodies, while the scene and the buffer belong to the fixture and
// outlive them. The buffer counts requests, paints and resizes, which is how the tests see what a
// control asked for.
class MapControls : public ::testing::Test {
protected:
    // A test may end with a control still bound. Its view may be gone by then, and the buffer is
    // destroyed before the scene because members go in reverse order; unbinding both first keeps
    // the scene from holding dangling pointers.
    ~MapControls() override
    {
        m_clScene.vSetView(nullptr);
        m_clScene.vSetBuffer(nullptr);
    }
    CMVSceneEx m_clScene;
    CCountingBuffer m_clBuffer;
};

TEST_F(MapControls, NewMasksHideTheirMapsLayers)
{
    // uiGetLayerMask(false) gives the ids of the hidden layers, uiGetLayerMask(true) those of the
    // visible ones.
    const unsigned uiFieldReviewHidden = CMVLayerBoom::GetLayerId() | CMVLayerBoomShadow::GetLayerId() |
                                         CMVLayerCompass::GetLayerId() | CMVLayerFadingGrid::GetLayerId() |
                                         CMVLayerFixedBoom::GetLayerId() | CMVLayerHorizon::GetLayerId() |
                                         CMVLayerR2PVector::GetLayerId() | CMVLayerR2PShadow::GetLayerId() |
                                         CMVLayerSolidBoom::GetLayerId();
    // The third constructor argument comes back as the view's FlipY: true here, false for the RTP
    // control below.
    CMVControlFRP clFrp(&m_clScene, &m_clBuffer, true);
    EXPECT_EQ(clFrp.uiGetLayerMask(false), uiFieldReviewHidden);
    // Nine ids give nine set bits as long as each is a bit of its own. Two layers sharing one
    // would lower the count, and hiding one would hide the other.
    EXPECT_EQ(__builtin_popcount(uiFieldReviewHidden), 9);
    EXPECT_TRUE(clFrp.pclGetViewFRP()->GetFlipY());
    CMVControlRTP clRtp(&m_clScene, &m_clBuffer, false);
    EXPECT_EQ(clRtp.uiGetLayerMask(false), 0x4000u); // the scaling grid alone
    EXPECT_EQ(CMVLayerScalingGrid::GetLayerId(), 0x4000u);
    EXPECT_FALSE(clRtp.pclGetViewRTP()->GetFlipY());
}

TEST_F(MapControls, LayerVisibilityByIds)
{
    CMVControlRTP clRtp(&m_clScene, &m_clBuffer, false);
    clRtp.vSetAllLayersVisible(true);
    clRtp.vSetLayerVisible(0x1, false);
    // The first argument picks the ids to ask about, the second which state to report. Of 0x3 only
    // 0x1 was hidden, so 0x2 comes back as visible and 0x1 as hidden.
    EXPECT_EQ(clRtp.uiLayersVisible(0x3, true), 0x2u);
    EXPECT_EQ(clRtp.uiLayersVisible(0x3, false), 0x1u);
    const unsigned uiBefore = clRtp.uiGetLayerMask(true);
    // One call can switch several layers: 0x30 covers two bits. After showing and hiding them, the
    // other bits must be as they were in uiBefore.
    clRtp.vSetLayerVisible(0x30, true);
    clRtp.vSetLayerVisible(0x30, false);
    EXPECT_EQ(clRtp.uiGetLayerMask(true), uiBefore & ~0x30u);
    clRtp.vSetAllLayersVisible(false);
    EXPECT_EQ(clRtp.uiGetLayerMask(true), 0u);
}

TEST_F(MapControls, ActivationBindsAndRendersDeactivationUnbinds)
{
    CMVControlFRP clFrp(&m_clScene, &m_clBuffer, false);
    CMVControlRTP clRtp(&m_clScene, &m_clBuffer, false);
    // Activating hands the control's view and buffer to the scene and asks the buffer for a first
    // render.
    clRtp.vActivate();
    EXPECT_EQ(m_clScene.GetView(), clRtp.pclGetView());
    EXPECT_EQ(m_clScene.GetBuffer(), &m_clBuffer);
    EXPECT_EQ(m_clBuffer.m_iRequests, 1);
    // Cleared so that the dirty flag checked next can only come from the second activation.
    m_clScene.SetDirty(false);
    clRtp.vActivate(); // already bound: still dirty and a render
    EXPECT_TRUE(m_clScene.IsDirty());
    EXPECT_EQ(m_clBuffer.m_iRequests, 2);
    clFrp.vDeactivate(); // not active itself: the scene is left with nothing
    EXPECT_EQ(m_clScene.GetView(), nullptr);
    EXPECT_EQ(m_clScene.GetBuffer(), nullptr);
    // Painting and resizing go straight to the control's own buffer, so they work although nothing
    // is bound to the scene any more.
    clFrp.vPaint();
    clFrp.vResize();
    EXPECT_EQ(m_clBuffer.m_iPaints, 1);
    EXPECT_EQ(m_clBuffer.m_iResizes, 1);
}

TEST_F(MapControls, RenderDelays)
{
    CMVControlRTP clRtp(&m_clScene, &m_clBuffer, false);
    // The presets are reached through pointers to members of the base class, so one loop can call
    // each of them on the RTP control and read the delay back.
    const struct {
        void (CMVBaseControl::*pfn)();
        int iDelay;
    } ast[] = {{&CMVBaseControl::vSetDelayInRenderLoopHigh, 80},
               {&CMVBaseControl::vSetDelayInRenderLoopNormal, 160},
               {&CMVBaseControl::vSetDelayInRenderLoopSlow, 400},
               {&CMVBaseControl::vSetDelayInRenderLoopVerySlow, 800}};
    for (const auto& st : ast) {
        (clRtp.*st.pfn)();
        EXPECT_EQ(clRtp.iGetDelayInRenderLoop(), st.iDelay);
    }
    // A negative delay is passed on to the buffer as it is, neither clamped nor replaced by a
    // preset.
    clRtp.vSetDelayInRenderLoop(-1);
    EXPECT_EQ(m_clBuffer.m_iDelay, -1);
}

TEST_F(MapControls, ZoomRequestsARenderOnlyWhenTheLevelChanged)
{
    CMVControlFRP clFrp(&m_clScene, &m_clBuffer, false);
    clFrp.vActivate();
    // Level 0 is the innermost one, so the next zoom in cannot change anything. The request count
    // is taken after this call because setting the level may itself ask for a render.
    clFrp.bSetZoomLevel(0.0f);
    const int iRequests = m_clBuffer.m_iRequests;
    EXPECT_FALSE(clFrp.bZoomIn());
    EXPECT_EQ(m_clBuffer.m_iRequests, iRequests);
    EXPECT_TRUE(clFrp.bZoomOut());
    EXPECT_EQ(m_clBuffer.m_iRequests, iRequests + 1);
    EXPECT_NEAR(clFrp.fGetZoomLevel(), 0.025f, 1e-6f);
    clFrp.vDeactivate();

    CMVControlRTP clRtp(&m_clScene, &m_clBuffer, false);
    clRtp.vActivate();
    const int iRtpRequests = m_clBuffer.m_iRequests;
    // True although the level stays the same: the result of bSetZoomLevel() does not say that
    // anything changed. The unchanged request count does.
    EXPECT_TRUE(clRtp.bSetZoomLevel(clRtp.fGetZoomLevel()));
    EXPECT_EQ(m_clBuffer.m_iRequests, iRtpRequests);
    EXPECT_TRUE(clRtp.bZoomOut());
    EXPECT_EQ(m_clBuffer.m_iRequests, iRtpRequests + 1);
    EXPECT_TRUE(clRtp.bZoomIn());
    EXPECT_FALSE(clRtp.bZoomIn()); // already at 0
    // One request for the step out and one for the step back in; the refused third step adds none.
    EXPECT_EQ(m_clBuffer.m_iRequests, iRtpRequests + 2);
    clRtp.vDeactivate();
}

TEST_F(MapControls, PanStopsAtTheEdgeOfTheExtents)
{
    CMVControlFRP clFrp(&m_clScene, &m_clBuffer, false);
    m_clScene.SetExtents(0.0f, 0.0f, 100.0f, 100.0f);
    clFrp.vActivate();
    // x = 100 lies on the right edge of the 0 to 100 extents, so a pan to the right has nowhere to
    // go and must not cost a render, while a pan to the left moves the centre and requests one.
    clFrp.bSetCentre(100.0f, 50.0f);
    const int iRequests = m_clBuffer.m_iRequests;
    EXPECT_FALSE(clFrp.bPanRight());
    EXPECT_EQ(m_clBuffer.m_iRequests, iRequests);
    EXPECT_TRUE(clFrp.bPanLeft());
    EXPECT_LT(clFrp.fGetCentreX(), 100.0f);
    EXPECT_EQ(m_clBuffer.m_iRequests, iRequests + 1);
    clFrp.vDeactivate();
}

// EXPECT_DEATH runs the constructor in a child process, so the test goes on to the second check
// after the first one died. The pattern is searched for in the child's stderr; __null is what NULL
// expands to under GCC, which ties the text to that compiler.
TEST(MapControlsDeath, NullPointersStop)
{
    CCountingBuffer clBuffer;
    EXPECT_DEATH(CMVControlRTP(nullptr, &clBuffer, false), "scene!=__null");
    CMVSceneEx clScene;
    EXPECT_DEATH(CMVControlRTP(&clScene, nullptr, false), "buffer!=__null");
}

} // namespace
