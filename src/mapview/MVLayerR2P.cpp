/*
 * Keeps the last return point received and draws a hexagon there that does not turn with the view.
 * OnReturnPoint stores the point, and Draw has vMarkerPlace carry it into eye space and uses the
 * result as the translation of an otherwise identity matrix. The hexagon is built once, in the
 * protected constructor that derived layers share.
 */
#include "mapview/MVLayerR2P.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVHexagon.h"
#include "mapview/MVLayerIds.h"

#include <cmath>

CMVLayerR2P::CMVLayerR2P(unsigned id)
    : CMVLayerR2P("R2P", id)
{
}

CMVLayerR2P::CMVLayerR2P(const char* name, unsigned id)
    : CMVBaseLayer(name, id), m_afWorld{}
{
    m_afMarker[0] = m_afMarker[1] = 0.0f;
    for (int i = 0; i <= 6; ++i)
        MVHexagon::vCorner(i, &m_afMarker[2 + 2 * i]);
}

unsigned CMVLayerR2P::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::R2P); }

void CMVLayerR2P::Reset()
{
    m_bSet = false;
    m_fX = m_fY = 0.0f;
}

void CMVLayerR2P::OnReturnPoint(bool set, float x, float y)
{
    m_bSet = set;
    m_fX = x;
    m_fY = y;
    MarkSceneDirty();
}

void CMVLayerR2P::vMarkerPlace(const float* M, float x, float y, float* pfEye)
{
    // M is column-major: columns 0 and 1 are scaled by x and y, column 2 by the 2 m height, and
    // column 3 is the translation.
    for (int i = 0; i < 3; ++i)
        pfEye[i] = M[i] * x + M[4 + i] * y + 2.0f * M[8 + i] + M[12 + i];
    const float L = std::sqrt(pfEye[0] * pfEye[0] + pfEye[1] * pfEye[1] + pfEye[2] * pfEye[2]);
    // Scaling all three coordinates moves the point along its line of sight, so its place on the
    // screen stays the same. At 250 m the factor is 0.4.
    if (L > 100.0f)
        for (int i = 0; i < 3; ++i)
            pfEye[i] *= 100.0f / L;
}

void CMVLayerR2P::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afFill[3] = {0.8f, 0.0f, 0.0f};
    static const float s_afEdge[3] = {0.0f, 0.0f, 0.0f};
    if (!m_bSet)
        return;
    // Identity turned, translated to the raised point in eye space: the
    // marker lies in the screen plane.
    for (int i = 0; i < 16; ++i)
        m_afWorld[i] = i % 5 == 0 ? 1.0f : 0.0f;
    vMarkerPlace(view->GetViewMatrix(), m_fX, m_fY, &m_afWorld[12]);
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(m_afWorld);
    renderer->SetXYVertexPointer(m_afMarker);
    renderer->SetColor(s_afFill);
    renderer->DrawTriangleFan(0, 8);
    renderer->SetColor(s_afEdge);
    // Starts after the centre and leaves out the repeated first corner, since a line loop closes
    // itself.
    renderer->DrawLineLoop(1, 6);
    renderer->CheckForErrors();
}
