/*
 * Supplies what map layers share: single-bit ids, the path to the owning scene's dirty flag, and
 * hooks with empty bodies, so that a layer overrides only the events it draws from.
 */
#include "mapview/MVBaseLayer.h"

#include "mapview/MVScene.h"

CMVBaseLayer::CMVBaseLayer(const char* name, unsigned id)
    : m_pcName(name), m_uiId(id)
{
}

unsigned CMVBaseLayer::NewLayerId()
{
    static unsigned s_uiLast = 0;
    // Shifting the initial 0 gives 0, which becomes 1; then come 2, 4 and so on. After 0x80000000
    // the bit falls out and 1 returns, so a 33rd id shares its mask bit with the first.
    s_uiLast <<= 1;
    if (s_uiLast == 0)
        s_uiLast = 1;
    return s_uiLast;
}

void CMVBaseLayer::MarkSceneDirty()
{
    if (m_pclScene != nullptr)
        m_pclScene->SetDirty(true);
}

void CMVBaseLayer::OnViewportSize(int, int) {}
void CMVBaseLayer::OnOrigin(double, double) {}
void CMVBaseLayer::OnPosition(float, float) {}
void CMVBaseLayer::OnPositionLost() {}
void CMVBaseLayer::OnVelocity(float, float) {}
void CMVBaseLayer::OnSectionStatus(uint32_t) {}
void CMVBaseLayer::OnSwathWidth(float) {}
void CMVBaseLayer::OnBoomSections(const std::vector<float>&, uint32_t, uint32_t) {}
void CMVBaseLayer::OnBoundaryRecording(bool) {}
void CMVBaseLayer::OnBoundaryPolygon(const std::vector<float>&, float, float, float, float) {}
void CMVBaseLayer::OnBoundariesCleared() {}
void CMVBaseLayer::OnGuidePolyline(int, const std::vector<float>&) {}
void CMVBaseLayer::OnGuideLinesCleared() {}
void CMVBaseLayer::OnAppliedRecord(float, const std::vector<float>&, float, float, float, float) {}
void CMVBaseLayer::OnAppliedCleared() {}
void CMVBaseLayer::OnReturnPoint(bool, float, float) {}
void CMVBaseLayer::OnGuidanceMode(bool) {}
void CMVBaseLayer::OnABPoints(bool, float, float, bool, float, float) {}
