// Test helper: a map camera looking straight down, north up, on a square of
// the ground, for layer tests that need a view with a known visible box
// (to within rounding: about 1e-4 m).
//
//   CMVBaseView clView(true);
//   TestSupport::vLookDownOn(clView, 125, 125, 125); // box about 0..250
#pragma once

#include "mapview/MVBaseView.h"

#include <algorithm>
#include <cmath>

namespace TestSupport {

// A square viewport of iPixels, the eye above (fX, fY) high enough that the
// visible box reaches fHalf metres to each side (45 degree field of view).
inline void vLookDownOn(CMVBaseView& clView, float fX, float fY, float fHalf, int iPixels = 300)
{
    clView.SetViewport(iPixels, iPixels);
    clView.SetFieldOfView(45.0f);
    clView.SetTilt(0.0f);
    clView.SetHeading(0.0f);
    clView.SetPosition(fX, fY);
    const float fDistance = static_cast<float>(fHalf / std::tan(22.5 * 3.14159265358979323846 / 180.0));
    clView.SetFar(std::max(1000.0f, 2.0f * fDistance));
    clView.SetDistance(fDistance);
    clView.InvalidateAll();
}

} // namespace TestSupport
