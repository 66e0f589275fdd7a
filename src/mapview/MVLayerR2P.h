// The return point's marker: a red hexagon of 2 m radius standing 2 m above
// the point, always facing the camera; beyond 100 m from the eye it keeps
// the screen size it has at 100 m.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerR2P : public CMVBaseLayer {
public:
    explicit CMVLayerR2P(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnReturnPoint(bool set, float x, float y) override;

    // The eye-space place of the raised point under the view matrix M,
    // pulled in to 100 m from the eye when it lies farther.
    static void vMarkerPlace(const float* M, float x, float y, float* pfEye);

protected:
    CMVLayerR2P(const char* name, unsigned id);

    bool m_bSet = false;
    float m_fX = 0.0f, m_fY = 0.0f;
    // Centre, then the six corners and the first again: a closed fan.
    float m_afMarker[16];

private:
    float m_afWorld[16]; // the marker's world matrix of the last draw
};
