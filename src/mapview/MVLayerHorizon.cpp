/*
 * Fills the picture above the horizon row as a rectangle in unit screen coordinates, with y
 * running down from 0 at the top, and strokes its lower edge. The row comes from bHorizonRow; when
 * that returns false, nothing is drawn.
 */
#include "mapview/MVLayerHorizon.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVUnitScreen.h"

#include <algorithm>

CMVLayerHorizon::CMVLayerHorizon(unsigned id)
    : CMVBaseLayer("Horizon", id)
{
}

unsigned CMVLayerHorizon::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Horizon); }

void CMVLayerHorizon::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afSky[3] = {0.5f, 0.7f, 1.0f};
    static const float s_afLine[3] = {0.0f, 0.0f, 0.0f};
    double dY = 0.0;
    if (!MVUnitScreen::bHorizonRow(view, &dY))
        return;
    const float y = static_cast<float>(dY);
    renderer->LoadWorldIdentity();
    renderer->LoadProjectionMatrix(MVUnitScreen::pfProjection(view->GetFlipY()));
    const float af[8] = {1, 0, 1, y, 0, y, 0, 0};
    std::copy(af, af + 8, m_afVertices);
    renderer->SetXYVertexPointer(m_afVertices);
    renderer->SetColor(s_afSky);
    renderer->DrawTriangleFan(0, 4);
    renderer->SetColor(s_afLine);
    // Vertices 1 and 2 are the two corners at height y, so the horizon line reuses the fan's
    // array.
    renderer->DrawLines(1, 2);
    renderer->CheckForErrors();
}
