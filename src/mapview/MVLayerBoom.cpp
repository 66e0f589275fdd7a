/*
 * Keeps the latest section end points and spray mask and draws one rectangle per section around
 * its part of the boom line. OnBoomSections replaces both, OnSectionStatus the mask alone, and
 * either marks the scene dirty. Draw reads them once bBeginDraw has loaded the matrices and
 * derived the thickness from the scene's swath width; the shadow layer derives from this class and
 * shares that state and helper.
 */
#include "mapview/MVLayerBoom.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVBoomShapes.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVScene.h"

CMVLayerBoom::CMVLayerBoom(unsigned id)
    : CMVLayerBoom("Boom", id)
{
}

CMVLayerBoom::CMVLayerBoom(const char* name, unsigned id)
    : CMVBaseLayer(name, id)
{
}

unsigned CMVLayerBoom::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Boom); }

void CMVLayerBoom::Reset()
{
    m_afPoints.clear();
    m_iMask = 0;
}

void CMVLayerBoom::OnSectionStatus(uint32_t mask)
{
    m_iMask = static_cast<int>(mask);
    MarkSceneDirty();
}

void CMVLayerBoom::OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t)
{
    m_afPoints = points;
    m_iMask = static_cast<int>(current);
    MarkSceneDirty();
}

bool CMVLayerBoom::bBeginDraw(const CMVBaseView* view, IMVBaseRenderer* renderer, float* pfThickness) const
{
    if (GetScene() == nullptr)
        return false;
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    *pfThickness = MVBoomShapes::fBarThickness(GetScene()->GetSwathWidth());
    return true;
}

void CMVLayerBoom::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    float h = 0.0f;
    if (!bBeginDraw(view, renderer, &h))
        return;
    float afRect[12];
    renderer->SetXYZVertexPointer(afRect);
    // The bound drops an incomplete last section: 10 floats give sections 0 and 1 only.
    for (size_t i = 0; 4 * i + 3 < m_afPoints.size(); ++i) {
        const float* s = &m_afPoints[4 * i];
        // Skipping leaves i in step with the mask, so later sections still test their own bit.
        if (!MVBoomShapes::bSectionRectangle(s, s + 2, h, 3, afRect))
            continue;
        if (MVBoomShapes::bSectionOn(m_iMask, i)) {
            renderer->SetColor(MVBoomShapes::G_AFSPRAYING);
            renderer->DrawTriangleFan(0, 4);
        }
        renderer->SetColor(MVBoomShapes::G_AFEDGE);
        renderer->DrawLineLoop(0, 4);
    }
    renderer->CheckForErrors();
}
