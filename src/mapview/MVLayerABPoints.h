// The A and B points of the guideline being marked: a hexagon of 2 m
// radius at each valid point, A teal, B green, outlined in black.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerABPoints : public CMVBaseLayer {
public:
    explicit CMVLayerABPoints(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by) override;

private:
    bool m_bAValid = false, m_bBValid = false;
    float m_fAX = 0.0f, m_fAY = 0.0f, m_fBX = 0.0f, m_fBY = 0.0f;
    float m_afHexagon[12];
};
