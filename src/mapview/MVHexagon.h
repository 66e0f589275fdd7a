// The hexagonal markers of the A/B point and return-point layers: corners
// at radius 2 m, corner i at the angle i x 2 pi / 6 (computed in double,
// sine and cosine in single precision).
#pragma once

#include "geometry/Constants.h"

#include <cmath>

namespace MVHexagon {

constexpr float I_RADIUS = 2.0f; // m

// Corner i (0 .. 6; 6 repeats 0) into pf[0], pf[1].
inline void vCorner(int i, float* pf)
{
    const float a = static_cast<float>(i * CompGeom::I_TWO_PI / 6.0);
    pf[0] = I_RADIUS * std::cos(a);
    pf[1] = I_RADIUS * std::sin(a);
}

} // namespace MVHexagon
