// The unit-screen projection of the compass and the horizon: with an
// identity world matrix, x 0..1 runs across the viewport from right to left
// and y 0..1 from top to bottom (bottom to top with the view's vertical
// flip), and the horizon's row as a share of the viewport height.
#pragma once

#include "mapview/MVBaseView.h"

namespace MVUnitScreen {

inline const float* pfProjection(bool bFlipY)
{
    static const float s_afNormal[16] = {-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    static const float s_afFlipped[16] = {-2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, -1, 1, 1};
    return bFlipY ? s_afFlipped : s_afNormal;
}

// The horizon's y on the unit screen; false while the view looks straight
// down (no horizon).
inline bool bHorizonRow(const CMVBaseView* view, double* pdY)
{
    const double h = view->GetHorizon();
    if (h < 0.0)
        return false;
    *pdY = 0.5 * h / view->GetHeight();
    return true;
}

} // namespace MVUnitScreen
