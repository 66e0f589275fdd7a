/*
 * Keeps the two points in scene coordinates and draws one shared hexagon outline, computed once
 * around (0, 0), at each valid point. New points only replace the stored values and mark the scene
 * dirty; drawing moves the hexagon through the world matrix.
 */
#include "mapview/MVLayerABPoints.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVHexagon.h"
#include "mapview/MVLayerIds.h"

CMVLayerABPoints::CMVLayerABPoints(unsigned id)
    : CMVBaseLayer("ABPoints", id)
{
    // Corner i fills floats 2i and 2i + 1, so corner 5 ends at index 11, the array's last.
    for (int i = 0; i < 6; ++i)
        MVHexagon::vCorner(i, &m_afHexagon[2 * i]);
}

unsigned CMVLayerABPoints::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::ABPoints); }

void CMVLayerABPoints::Reset()
{
    m_bAValid = m_bBValid = false;
    m_fAX = m_fAY = m_fBX = m_fBY = 0.0f;
}

void CMVLayerABPoints::OnABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by)
{
    m_bAValid = aValid;
    m_fAX = ax;
    m_fAY = ay;
    m_bBValid = bValid;
    m_fBX = bx;
    m_fBY = by;
    MarkSceneDirty();
}

void CMVLayerABPoints::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afA[3] = {0.0f, 0.5f, 0.5f};
    static const float s_afB[3] = {0.0f, 0.7f, 0.3f};
    static const float s_afEdge[3] = {0.0f, 0.0f, 0.0f};
    if (!m_bAValid && !m_bBValid)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->SetXYVertexPointer(m_afHexagon);
    const struct {
        bool bValid;
        float x, y;
        const float* pfFill;
    } astPoints[2] = {{m_bAValid, m_fAX, m_fAY, s_afA}, {m_bBValid, m_fBX, m_fBY, s_afB}};
    for (const auto& st : astPoints) {
        if (!st.bValid)
            continue;
        // Reloaded for each point, so that B's translation starts from the view and not from A's
        // position.
        renderer->LoadWorldMatrix(view->GetViewMatrix());
        renderer->TranslateWorld(st.x, st.y);
        renderer->SetColor(st.pfFill);
        // The fan needs no centre vertex: six corners give four triangles, all sharing corner 0.
        renderer->DrawTriangleFan(0, 6);
        renderer->SetColor(s_afEdge);
        renderer->DrawLineLoop(0, 6);
    }
    renderer->CheckForErrors();
}
