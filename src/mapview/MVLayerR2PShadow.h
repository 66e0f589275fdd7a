// The return point's shadow: the marker's hexagon flat on the ground at the
// point, dark green.
#pragma once

#include "mapview/MVLayerR2P.h"

class CMVLayerR2PShadow : public CMVLayerR2P {
public:
    explicit CMVLayerR2PShadow(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
};
