// The guidance lines of the visible ground, sent again before every draw:
// the line to follow (pass 0) on top, orange, through the scaled view
// matrix so it stays visible at any distance; the neighbouring passes (-1,
// +1) brown beneath it; any other pass dark green.
#pragma once

#include "mapview/MVBaseLayer.h"

#include <vector>

class CMVLayerGuideline : public CMVBaseLayer {
public:
    explicit CMVLayerGuideline(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // The same as OnGuideLinesCleared.
    void Reset() override;
    // Ignored below two points (4 floats).
    void OnGuidePolyline(int pass, const std::vector<float>& points) override;
    void OnGuideLinesCleared() override;

    // Group 0: pass 0; 1: passes -1 and +1; 2: any other.
    static int iGroupOf(int pass);
    // The polylines of a group (x, y pairs each).
    const std::vector<std::vector<float>>& GetGroup(int group) const { return m_aaafGroups[group]; }

private:
    void vClear();

    std::vector<std::vector<float>> m_aaafGroups[3];
};
