/*
 * Draws a small fixed model at the last reported position, turned to the last reported heading.
 * OnPosition and OnVelocity only store values and mark the scene dirty; Draw combines them with
 * the view.
 */
#include "mapview/MVLayerVehicle.h"

#include "geometry/Constants.h"
#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVVehicleFrame.h"

CMVLayerVehicle::CMVLayerVehicle(unsigned id)
    : CMVBaseLayer("Vehicle", id)
{
}

unsigned CMVLayerVehicle::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Vehicle); }

void CMVLayerVehicle::Reset()
{
    m_fX = m_fY = 0.0f;
    m_fHeading = 0.0f;
}

void CMVLayerVehicle::OnPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    MarkSceneDirty();
}

void CMVLayerVehicle::OnVelocity(float, float heading)
{
    // The heading arrives in radians, while ZRotateWorld is given degrees.
    m_fHeading = static_cast<float>(heading * 180.0 / CompGeom::I_PI);
    MarkSceneDirty();
}

void CMVLayerVehicle::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afLeft[3] = {1.0f, 0.1f, 0.1f};
    static const float s_afRight[3] = {0.6f, 0.0f, 0.0f};
    static const float s_afRear[3] = {1.0f, 1.0f, 0.0f};
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    renderer->SetXYZVertexPointer(m_afVertices);
    // Translation comes before rotation so that the model turns about its own origin; the other
    // way round, the rotation would swing it around the map's origin. A heading of 90 degrees then
    // needs no turn, and 0 (east) turns the model by -90.
    MVVehicleFrame::vTranslateToVehicle(view, renderer, m_fX, m_fY);
    // The model's +y along the heading.
    renderer->ZRotateWorld(m_fHeading - 90.0f);
    renderer->SetColor(s_afLeft);
    renderer->DrawTriangles(m_aucFaces, 3);
    renderer->SetColor(s_afRight);
    // The index table holds the faces in the order left, rear, right, so the right face starts at
    // 6 and the rear one at 3.
    renderer->DrawTriangles(m_aucFaces + 6, 3);
    renderer->SetColor(s_afRear);
    renderer->DrawTriangles(m_aucFaces + 3, 3);
    renderer->CheckForErrors();
}
