// The boom of both maps: one bar across the boom line from the first
// section's start to the last section's end, divided into its sections by
// their share of the swath width, the spraying sections filled white, black
// dividers and outline. Hidden until the first boom-sections event with
// sections, and again after a reset, a lost position, a new swath width or
// an empty boom-sections event.
#pragma once

#include "mapview/MVBaseLayer.h"

#include <vector>

class CMVLayerSolidBoom : public CMVBaseLayer {
public:
    explicit CMVLayerSolidBoom(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnPositionLost() override;
    void OnSectionStatus(uint32_t mask) override;
    void OnSwathWidth(float width) override;
    // Keeps the points and the current mask; an empty list only hides the bar.
    void OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated) override;

    bool IsHidden() const { return m_bHidden; }
    int GetMask() const { return m_iMask; }

private:
    std::vector<float> m_afPoints; // four floats per section
    int m_iMask = 0;
    bool m_bHidden = true;
};
