// A heading tape along the horizon of the tilted running map: small marks
// every 15 degrees, large ones every 45, and the letters N, E, S and W,
// placed by the view's heading with half the viewport width spanning one
// field of view. Nothing while the view looks straight down.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerCompass : public CMVBaseLayer {
public:
    explicit CMVLayerCompass(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}

    static constexpr int I_GLYPH_VERTICES = 70;

    // Where the tape puts N, E, S and W (unit-screen x; drawn when at most
    // 1.1) for a view heading (radians) and field of view (degrees).
    static void vLetterPlaces(double dHeading, double dFieldOfView, double* pdPlaces);

private:
    // Unit-screen glyphs, mirrored left to right as the projection mirrors x:
    // 0-2 large mark, 3-5 small mark, then the letters as 4-vertex fans.
    float m_afGlyphs[2 * I_GLYPH_VERTICES];
};
