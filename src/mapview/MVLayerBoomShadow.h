// An alternative boom layer, not in the console's scene: the boom layer's
// rectangles flat and filled green, darker where the section sprays.
#pragma once

#include "mapview/MVLayerBoom.h"

class CMVLayerBoomShadow : public CMVLayerBoom {
public:
    explicit CMVLayerBoomShadow(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
};
