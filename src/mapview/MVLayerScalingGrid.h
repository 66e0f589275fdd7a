// The field review's ground grid: its spacing follows the size of the
// visible ground in powers of ten (a tenth of the diagonal's order of
// magnitude), with every tenth line strong. One vertex array of 100
// segments is reused for every draw; a spacing that would need more is
// skipped.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerScalingGrid : public CMVBaseLayer {
public:
    explicit CMVLayerScalingGrid(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}

    static constexpr int I_MAX_SEGMENTS = 100;

    // The fine spacing (m) for a visible box of that width and height.
    static double dSpacing(double dWidth, double dHeight);
    // The lines at spacing g (m) over the box (minX, minY, maxX, maxY), from
    // the multiples of g nearest zero at its lower edges; nothing when they
    // would not fit the array or when none falls inside.
    void DrawGrid(IMVBaseRenderer* renderer, const float* box, double g);

private:

    float m_afVertices[4 * I_MAX_SEGMENTS];
};
