/*
 * Binds one widget's view, buffer and layer mask to a shared scene and passes the widget's events
 * on to them. Paint, resize and render delay go to the buffer; layer choices and render requests
 * go to the scene. The mask is kept here as well, so activation can restore it after another
 * control has used the scene.
 */
#include "mapview/MVBaseControl.h"

#include "mapview/MVBaseBuffer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVSceneEx.h"

#include <cassert>

CMVBaseControl::CMVBaseControl(CMVSceneEx* scene, CMVBaseView* view, IMVBaseBuffer* buffer)
    : m_pclScene(scene), m_pclView(view), m_pclBuffer(buffer)
{
    assert(scene!=__null);
    assert(view!=__null);
    assert(buffer!=__null);
}

CMVBaseControl::~CMVBaseControl()
{
    m_pclScene = nullptr;
    m_pclView = nullptr;
    m_pclBuffer = nullptr;
}

void CMVBaseControl::vActivate()
{
    m_pclScene->vSetView(m_pclView);
    m_pclScene->vSetBuffer(m_pclBuffer);
    m_pclScene->vSetLayerMask(m_uiLayerMask);
    m_pclView->InvalidateAll();
    // InvalidateAll updates the view without marking the scene dirty, and a buffer renders only a
    // dirty scene, so the flag must be set before the request.
    m_pclScene->SetDirty(true);
    m_pclScene->vRequestRender();
}

void CMVBaseControl::vDeactivate()
{
    // The scene keeps the last layer mask; only view and buffer are unbound.
    m_pclScene->vSetView(nullptr);
    m_pclScene->vSetBuffer(nullptr);
}

void CMVBaseControl::vPaint() { m_pclBuffer->Paint(); }
void CMVBaseControl::vResize() { m_pclBuffer->Resize(); }

void CMVBaseControl::vSetDelayInRenderLoopHigh() { m_pclBuffer->SetRenderDelay(80); }
void CMVBaseControl::vSetDelayInRenderLoopNormal() { m_pclBuffer->SetRenderDelay(160); }
void CMVBaseControl::vSetDelayInRenderLoopSlow() { m_pclBuffer->SetRenderDelay(400); }
void CMVBaseControl::vSetDelayInRenderLoopVerySlow() { m_pclBuffer->SetRenderDelay(800); }
void CMVBaseControl::vSetDelayInRenderLoop(int ms) { m_pclBuffer->SetRenderDelay(ms); }
int CMVBaseControl::iGetDelayInRenderLoop() { return m_pclBuffer->GetRenderDelay(); }
void CMVBaseControl::vRequestRender() { m_pclScene->vRequestRender(); }

void CMVBaseControl::vSetLayerVisible(unsigned ids, bool visible)
{
    m_uiLayerMask = visible ? (m_uiLayerMask | ids) : (m_uiLayerMask & ~ids);
    m_pclScene->vSetLayerMask(m_uiLayerMask);
}

void CMVBaseControl::vSetAllLayersVisible(bool visible)
{
    m_uiLayerMask = visible ? 0xFFFFFFFFu : 0u;
    m_pclScene->vSetLayerMask(m_uiLayerMask);
}

unsigned CMVBaseControl::uiGetLayerMask(bool visible) const { return visible ? m_uiLayerMask : ~m_uiLayerMask; }

unsigned CMVBaseControl::uiLayersVisible(unsigned ids, bool visible) const
{
    // With mask 0b0101 and ids 0b0110, visible gives 0b0100 and hidden gives 0b0010.
    return visible ? (ids & m_uiLayerMask) : (ids & ~m_uiLayerMask);
}
