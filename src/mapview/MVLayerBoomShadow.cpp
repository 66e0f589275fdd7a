/*
 * Draws the boom layer's section points as flat filled rectangles without an outline. The base
 * class receives the points and mask and its bBeginDraw prepares the renderer, so only the drawing
 * differs here.
 */
#include "mapview/MVLayerBoomShadow.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBoomShapes.h"
#include "mapview/MVLayerIds.h"

CMVLayerBoomShadow::CMVLayerBoomShadow(unsigned id)
    : CMVLayerBoom("BoomShadow", id)
{
}

unsigned CMVLayerBoomShadow::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::BoomShadow); }

void CMVLayerBoomShadow::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afSpraying[3] = {0.0f, 0.125f, 0.05f};
    static const float s_afIdle[3] = {0.0f, 0.25f, 0.1f};
    float h = 0.0f;
    if (!bBeginDraw(view, renderer, &h))
        return;
    // Two floats for each of four corners; the size must agree with the 2 passed to
    // bSectionRectangle and with the XY vertex pointer.
    float afRect[8];
    renderer->SetXYVertexPointer(afRect);
    for (size_t i = 0; 4 * i + 3 < m_afPoints.size(); ++i) {
        const float* s = &m_afPoints[4 * i];
        if (!MVBoomShapes::bSectionRectangle(s, s + 2, h, 2, afRect))
            continue;
        const bool bOn = MVBoomShapes::bSectionOn(m_iMask, i);
        renderer->SetColor(bOn ? s_afSpraying : s_afIdle);
        renderer->DrawTriangleFan(0, 4);
    }
    renderer->CheckForErrors();
}
