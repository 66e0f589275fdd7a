// The running map's ground grid: fixed 100 m cells, each divided into 25 m
// squares, tiled over the visible ground (and one cell beyond its lower
// edges). Every 100 m line is strong, the 25 m lines fine. Drawn with the
// plain view matrix, so cells past the far plane are clipped.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerFadingGrid : public CMVBaseLayer {
public:
    explicit CMVLayerFadingGrid(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    // Kept; the drawing does not use it.
    void OnPosition(float x, float y) override;

    static constexpr float I_CELL = 100.0f; // m

private:
    int m_iVertexCount = 20;
    // One cell with its corner at (0, 0): vertices 0-7 the outline, 8-19 the inner lines.
    float m_afVertices[40];
    float m_fX = 0.0f, m_fY = 0.0f;
};
