// Where the layers that ride with the vehicle put their model: at the
// vehicle's position, or beyond 100 m view distance moved along the line of
// sight toward the eye by (D - 100) / D, so the model keeps the screen size
// it has at 100 m.
#pragma once

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"

namespace MVVehicleFrame {

// The share of the way toward the eye at view distance D (m); 0 up to 100 m.
inline float fTowardEye(float D) { return D > 100.0f ? (D - 100.0f) / D : 0.0f; }

// Translates the world by the vehicle's place (x, y) as above.
inline void vTranslateToVehicle(const CMVBaseView* view, IMVBaseRenderer* renderer, float x, float y)
{
    const float D = view->GetDistance();
    if (D > 100.0f) {
        const float* e = view->GetEyePosition();
        const float f = fTowardEye(D);
        renderer->TranslateWorld(x + (e[0] - x) * f, y + (e[1] - y) * f, e[2] * f);
    } else {
        renderer->TranslateWorld(x, y);
    }
}

} // namespace MVVehicleFrame
