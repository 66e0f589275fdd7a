// An alternative boom layer, not in the console's scene: a schematic boom
// of fixed 3 m sections behind the vehicle, turned with its heading, filled
// white where a section sprays. Beyond 100 m view distance it moves toward
// the eye with the vehicle model, keeping its screen size.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerFixedBoom : public CMVBaseLayer {
public:
    explicit CMVLayerFixedBoom(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnPosition(float x, float y) override;
    void OnVelocity(float speed, float heading) override;
    void OnSectionStatus(uint32_t mask) override;
    // Only the section count and the current mask are used.
    void OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated) override;

private:
    float m_fX = 0.0f, m_fY = 0.0f;
    float m_fHeading = 0.0f; // degrees, counter-clockwise from east
    int m_iSections = 0;
    int m_iMask = 0;
};
