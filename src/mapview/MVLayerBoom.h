// An alternative boom layer, not in the console's scene: one rectangle per
// section across the boom line, filled white while the section sprays,
// always outlined in black.
#pragma once

#include "mapview/MVBaseLayer.h"

#include <vector>

class CMVLayerBoom : public CMVBaseLayer {
public:
    explicit CMVLayerBoom(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnSectionStatus(uint32_t mask) override;
    void OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated) override;

protected:
    CMVLayerBoom(const char* name, unsigned id);
    // Loads the view's matrices and gives the rectangles' thickness (m);
    // false without a scene (no swath width).
    bool bBeginDraw(const CMVBaseView* view, IMVBaseRenderer* renderer, float* pfThickness) const;

    std::vector<float> m_afPoints; // four floats per section
    int m_iMask = 0;
};
