// The vehicle: a three-faced arrow 10 m long at the vehicle's position,
// pointing along its heading, its apex raised 2 m. Beyond 100 m view
// distance it keeps the screen size it has at 100 m.
#pragma once

#include "mapview/MVBaseLayer.h"

#include <cstdint>

class CMVLayerVehicle : public CMVBaseLayer {
public:
    explicit CMVLayerVehicle(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnPosition(float x, float y) override;
    void OnVelocity(float speed, float heading) override;

private:
    float m_fX = 0.0f, m_fY = 0.0f;
    float m_fHeading = 0.0f; // degrees, counter-clockwise from east
    // Apex, tip, rear left, rear right (x, y, z in m; +y toward the tip).
    float m_afVertices[12] = {0, -3, 2, 0, 5, 0, -5, -5, 0, 5, -5, 0};
    uint8_t m_aucFaces[9] = {0, 1, 2, 0, 2, 3, 0, 3, 1};
};
