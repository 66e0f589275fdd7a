#include "mapview/MVLayerSolidBoom.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVBoomShapes.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVScene.h"

#include <cmath>

CMVLayerSolidBoom::CMVLayerSolidBoom(unsigned id)
    : CMVBaseLayer("Boom", id)
{
}

unsigned CMVLayerSolidBoom::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::SolidBoom); }

void CMVLayerSolidBoom::Reset()
{
    m_bHidden = true;
    m_afPoints.clear();
    m_iMask = 0;
}

void CMVLayerSolidBoom::OnPositionLost()
{
    m_bHidden = true;
    MarkSceneDirty();
}

void CMVLayerSolidBoom::OnSectionStatus(uint32_t mask)
{
    m_iMask = static_cast<int>(mask);
    MarkSceneDirty();
}

void CMVLayerSolidBoom::OnSwathWidth(float)
{
    m_bHidden = true;
    MarkSceneDirty();
}

void CMVLayerSolidBoom::OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t)
{
    if (points.empty()) {
        m_bHidden = true;
    } else {
        m_bHidden = false;
        m_afPoints = points;
        m_iMask = static_cast<int>(current);
    }
    MarkSceneDirty();
}

void CMVLayerSolidBoom::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    const size_t n = m_afPoints.size();
    if (m_bHidden || n <= 3 || GetScene() == nullptr)
        return;
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    const float* p = m_afPoints.data();
    const float w = GetScene()->GetSwathWidth();
    // The bar's corners Q0 .. Q3 around the boom line from the first start
    // to the last end; nothing when the two coincide.
    float Q[4][3];
    if (!MVBoomShapes::bSectionRectangle(p, p + n - 2, MVBoomShapes::fBarThickness(w), 3, &Q[0][0]))
        return;
    // One section's quad: near edge (Q1 side, Q0 side), far edge (Q0 side, Q1 side).
    float afQuad[12] = {Q[1][0], Q[1][1], 0, Q[0][0], Q[0][1], 0, 0, 0, 0, 0, 0, 0};
    renderer->SetXYZVertexPointer(afQuad);
    float fSum = 0.0f;
    // Without a swath width there are no fractions to divide the bar by.
    const size_t uiSections = w > 0.0f ? n / 4 : 0;
    for (size_t i = 0; i < uiSections; ++i) {
        const float* s = p + 4 * i;
        fSum += std::sqrt((s[2] - s[0]) * (s[2] - s[0]) + (s[3] - s[1]) * (s[3] - s[1]));
        // The fraction of the bar up to this section's end divides by the
        // swath width, not by the bar's length.
        const float t = fSum / w;
        afQuad[6] = Q[0][0] + t * (Q[3][0] - Q[0][0]);
        afQuad[7] = Q[0][1] + t * (Q[3][1] - Q[0][1]);
        afQuad[9] = Q[1][0] + t * (Q[2][0] - Q[1][0]);
        afQuad[10] = Q[1][1] + t * (Q[2][1] - Q[1][1]);
        if (MVBoomShapes::bSectionOn(m_iMask, i)) {
            renderer->SetColor(MVBoomShapes::G_AFSPRAYING);
            renderer->DrawTriangleFan(0, 4);
        }
        if (i > 0) {
            renderer->SetColor(MVBoomShapes::G_AFEDGE);
            renderer->DrawLines(0, 2);
        }
        // The far edge becomes the next near edge.
        afQuad[0] = afQuad[9];
        afQuad[1] = afQuad[10];
        afQuad[3] = afQuad[6];
        afQuad[4] = afQuad[7];
    }
    renderer->SetXYZVertexPointer(&Q[0][0]);
    renderer->SetColor(MVBoomShapes::G_AFEDGE);
    renderer->DrawLineLoop(0, 4);
    renderer->CheckForErrors();
}
