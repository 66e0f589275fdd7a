/*
 * Draws the inherited hexagon through the full view matrix, so it tilts and shrinks with the
 * ground. The point and its set flag arrive through the base class's OnReturnPoint.
 */
#include "mapview/MVLayerR2PShadow.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"

CMVLayerR2PShadow::CMVLayerR2PShadow(unsigned id)
    : CMVLayerR2P("R2PShadow", id)
{
}

unsigned CMVLayerR2PShadow::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::R2PShadow); }

void CMVLayerR2PShadow::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afShadow[3] = {0.0f, 0.25f, 0.1f};
    if (!m_bSet)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    renderer->SetColor(s_afShadow);
    // Must follow LoadWorldMatrix, which would otherwise replace the translation.
    renderer->TranslateWorld(m_fX, m_fY);
    renderer->SetXYVertexPointer(m_afMarker);
    renderer->DrawTriangleFan(0, 8);
    renderer->CheckForErrors();
}
