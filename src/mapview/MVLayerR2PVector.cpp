/*
 * Builds an arrowhead in ground coordinates from the vehicle and return point positions and draws
 * it while a point is set and the return mode is on. The position events only store values and set
 * a stale flag; Draw calls vRecompute when it needs the shape, so several events between two draws
 * cost one computation.
 */
#include "mapview/MVLayerR2PVector.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVVehicleFrame.h"

#include <cmath>

CMVLayerR2PVector::CMVLayerR2PVector(unsigned id)
    : CMVBaseLayer("R2PVector", id)
{
}

unsigned CMVLayerR2PVector::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::R2PVector); }

void CMVLayerR2PVector::Reset()
{
    // The stale flag can be cleared here because no arrow is drawn until OnReturnPoint sets both
    // m_bSet and m_bStale again.
    m_bSet = m_bReturnMode = m_bStale = m_bArrowValid = false;
    m_fPointX = m_fPointY = 0.0f;
    m_fVehicleX = m_fVehicleY = 0.0f;
}

void CMVLayerR2PVector::OnReturnPoint(bool set, float x, float y)
{
    m_bSet = set;
    m_fPointX = x;
    m_fPointY = y;
    m_bStale = true;
    MarkSceneDirty();
}

void CMVLayerR2PVector::OnPosition(float x, float y)
{
    m_fVehicleX = x;
    m_fVehicleY = y;
    m_bStale = true;
    MarkSceneDirty();
}

void CMVLayerR2PVector::OnGuidanceMode(bool toReturnPoint)
{
    if (toReturnPoint == m_bReturnMode)
        return;
    // The shape does not depend on the mode, so it is not marked stale.
    m_bReturnMode = toReturnPoint;
    MarkSceneDirty();
}

void CMVLayerR2PVector::vRecompute()
{
    m_bStale = false;
    const float dx = m_fPointX - m_fVehicleX, dy = m_fPointY - m_fVehicleY;
    const float L = std::sqrt(dx * dx + dy * dy);
    // This limit also keeps the divisions by L below away from zero.
    m_bArrowValid = L > 10.0f;
    if (!m_bArrowValid)
        return;
    const float ux = dx / L, uy = dy / L;
    if (L <= 30.0f) {
        m_fTipX = m_fPointX;
        m_fTipY = m_fPointY;
    } else {
        m_fTipX = m_fVehicleX + 30.0f * ux;
        m_fTipY = m_fVehicleY + 30.0f * uy;
    }
    const float bx = m_fTipX - 10.0f * ux, by = m_fTipY - 10.0f * uy;
    // With the vehicle at (0, 0) and the point at (0, 40), the tip is (0, 30) and the base centre
    // (0, 20), which gives the notch (0, 21) and the wings (2.5, 20) and (-2.5, 20).
    const float af[8] = {bx + ux, by + uy, bx + 2.5f * uy, by - 2.5f * ux, m_fTipX, m_fTipY, bx - 2.5f * uy,
                         by + 2.5f * ux};
    for (int i = 0; i < 8; ++i)
        m_afArrow[i] = af[i];
}

void CMVLayerR2PVector::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afFill[3] = {0.8f, 0.0f, 0.0f};
    static const float s_afEdge[3] = {0.0f, 0.0f, 0.0f};
    if (!m_bSet || !m_bReturnMode)
        return;
    if (m_bStale)
        vRecompute();
    if (!m_bArrowValid)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    const float D = view->GetDistance();
    if (D > 100.0f) {
        // Toward the eye as the vehicle model goes; the arrow's points are
        // already at the vehicle.
        const float* e = view->GetEyePosition();
        const float f = MVVehicleFrame::fTowardEye(D);
        renderer->TranslateWorld((e[0] - m_fVehicleX) * f, (e[1] - m_fVehicleY) * f, e[2] * f);
    }
    renderer->SetXYVertexPointer(m_afArrow);
    renderer->SetColor(s_afFill);
    // The outline is concave at the notch, so the fan has to start there to stay inside it.
    renderer->DrawTriangleFan(0, 4);
    renderer->SetColor(s_afEdge);
    renderer->DrawLineLoop(0, 4);
    renderer->CheckForErrors();
}
