// The sky of the tilted running map: a light blue band from the top edge of
// the picture down to the horizon, with a black horizon line. Nothing while
// the view looks straight down.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerHorizon : public CMVBaseLayer {
public:
    explicit CMVLayerHorizon(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}

private:
    float m_afVertices[8] = {};
};
