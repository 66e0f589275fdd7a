// The field boundaries: every closed boundary as a black outline and, while
// a boundary is being recorded, the path driven so far in light cyan,
// thinned by a line simplifier (tolerance 0.5 m) to the vertices it fixes
// plus one live end point that follows the vehicle.
#pragma once

#include "mapview/MVBaseLayer.h"

#include "fielddata/LineSimplifier.h"

#include <vector>

class CMVLayerBoundary : public CMVBaseLayer {
public:
    explicit CMVLayerBoundary(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    // Only while recording.
    void OnPosition(float x, float y) override;
    // A change clears the closed boundaries and the path.
    void OnBoundaryRecording(bool inProgress) override;
    void OnBoundaryPolygon(const std::vector<float>& points, float minX, float minY, float maxX,
                           float maxY) override;
    void OnBoundariesCleared() override;

    bool IsRecording() const { return m_bRecording; }
    // x, y pairs: the fixed vertices, then the live end point.
    const std::vector<float>& GetPath() const { return m_afPath; }
    const std::vector<std::vector<float>>& GetBoundaries() const { return m_aafBoundaries; }

private:
    void vRestartPath();

    bool m_bRecording = false;
    CLineSimplifier m_clSimplifier;
    std::vector<float> m_afPath;
    std::vector<std::vector<float>> m_aafBoundaries;
};
