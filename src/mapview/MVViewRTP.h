// The view of the running map: it follows the vehicle and goes from a low
// view tilted 85 degrees behind the vehicle, the direction of travel up the
// screen (zoom 0), to a north-up plan view from 150 m (zoom 1).
#pragma once

#include "mapview/MVBaseView.h"

class CMVViewRTP : public CMVBaseView {
public:
    CMVViewRTP();

    // Needs a bound scene; does nothing without one.
    void Update() override;

    float GetZoomLevel() const { return m_fZoomLevel; }
    // Each clamps into [0, 1] and is true when the level changed.
    bool SetZoomLevel(float level);
    bool ZoomIn();
    bool ZoomOut();

private:
    float m_fZoomLevel = 0.0f;
};
