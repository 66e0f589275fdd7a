/*
 * Draws a schematic boom behind the vehicle, with quadrilaterals of one fixed size whatever the
 * real section positions are. OnBoomSections keeps just the section count and the mask, while
 * OnPosition and OnVelocity give the place and heading. Draw moves the world to the vehicle, turns
 * it, and lays the sections out in that frame.
 */
#include "mapview/MVLayerFixedBoom.h"

#include "geometry/Constants.h"
#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVBoomShapes.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVVehicleFrame.h"

#include <algorithm>

CMVLayerFixedBoom::CMVLayerFixedBoom(unsigned id)
    : CMVBaseLayer("Boom", id)
{
}

unsigned CMVLayerFixedBoom::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::FixedBoom); }

// The section count stays, so the boom is still drawn after a reset, with an empty mask.
void CMVLayerFixedBoom::Reset() { m_iMask = 0; }

void CMVLayerFixedBoom::OnPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    MarkSceneDirty();
}

void CMVLayerFixedBoom::OnVelocity(float, float heading)
{
    // Radians become the degrees that Draw passes to ZRotateWorld: pi / 2 is stored as 90.
    m_fHeading = static_cast<float>(heading * 180.0 / CompGeom::I_PI);
    MarkSceneDirty();
}

void CMVLayerFixedBoom::OnSectionStatus(uint32_t mask)
{
    m_iMask = static_cast<int>(mask);
    MarkSceneDirty();
}

void CMVLayerFixedBoom::OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t)
{
    // Integer division ignores an incomplete section: 10 floats count as 2.
    m_iSections = static_cast<int>(points.size() / 4);
    m_iMask = static_cast<int>(current);
    MarkSceneDirty();
}

void CMVLayerFixedBoom::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    if (m_iSections <= 0)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    MVVehicleFrame::vTranslateToVehicle(view, renderer, m_fX, m_fY);
    // The boom is laid out with +y ahead, so a heading of 90 needs no turn and a heading of 0
    // turns it by -90. Turning after the translation makes the boom pivot about the vehicle.
    renderer->ZRotateWorld(m_fHeading - 90.0f);
    // In the vehicle's frame (+y ahead): 3 m sections from x = -b - 3 on,
    // 5.5 to 6.5 m behind the antenna, the front edge raised 0.5 m.
    const float b = 1.5f * static_cast<float>(m_iSections);
    float afQuad[12];
    renderer->SetXYZVertexPointer(afQuad);
    for (int i = 0; i < m_iSections; ++i) {
        const float x1 = static_cast<float>(i) * 3.0f - b, x0 = x1 - 3.0f;
        const float af[12] = {x1, -5.5f, 0.5f, x0, -5.5f, 0.5f, x0, -6.5f, 0.0f, x1, -6.5f, 0.0f};
        std::copy(af, af + 12, afQuad);
        if (MVBoomShapes::bSectionOn(m_iMask, static_cast<size_t>(i))) {
            renderer->SetColor(MVBoomShapes::G_AFSPRAYING);
            renderer->DrawTriangleFan(0, 4);
        }
        // The outline follows the fill so that the edge stays visible on a spraying section.
        renderer->SetColor(MVBoomShapes::G_AFEDGE);
        renderer->DrawLineLoop(0, 4);
    }
    renderer->CheckForErrors();
}
