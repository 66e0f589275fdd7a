// The notification API of the map scene: the map driver passes each model
// event here, and each operation calls the matching hook on every layer
// (last added first). Only the extents effects noted below come on top; none
// of these sets the dirty flag (the layers do when their picture changes).
#pragma once

#include "mapview/MVScene.h"

#include <cstdint>
#include <vector>

class CMVSceneEx : public CMVScene {
public:
    CMVSceneEx() = default;

    // UTM metres in the program's zone.
    void NotifyOrigin(double easting, double northing);
    void NotifyPositionLost();
    void NotifySectionStatus(uint32_t mask);
    // While any section sprays (current non-zero) the extents grow to the
    // boom's two ends, the first and the last point of the list. A layer
    // given as skip is left out (its caller hands it the sections later).
    void NotifyBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated,
                            const CMVBaseLayer* skip = nullptr);
    void NotifyBoundaryRecording(bool inProgress);
    // The extents grow to the polygon's box.
    void NotifyBoundaryPolygon(const std::vector<float>& points, float minX, float minY, float maxX, float maxY);
    void NotifyBoundariesCleared();
    void NotifyGuidePolyline(int pass, const std::vector<float>& points);
    void NotifyGuideLinesCleared();
    // The extents grow to the record's box.
    void NotifyAppliedRecord(float width, const std::vector<float>& points, float minX, float minY, float maxX,
                             float maxY);
    void NotifyAppliedCleared();
    void NotifyReturnPoint(bool set, float x, float y);
    void NotifyGuidanceMode(bool toReturnPoint);
    void NotifyABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by);
};
