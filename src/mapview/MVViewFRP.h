// The plan view of the field review: straight down, north up, panned and
// zoomed by the operator over the whole field. The zoom level runs from 0
// (the narrowest half span: 0.75 x swath width, at least 30 m) to 1 (the
// field's larger side plus 80 m); it starts at 20, which counts as 1 or more,
// until the first zoom step clamps it.
#pragma once

#include "mapview/MVBaseView.h"

class CMVViewFRP : public CMVBaseView {
public:
    CMVViewFRP();

    // Needs a bound scene; does nothing without one.
    void Update() override;

    float GetZoomLevel() const { return m_fZoomLevel; }
    float GetCentreX() const { return m_fCentreX; }
    float GetCentreY() const { return m_fCentreY; }
    // Each clamps into [0, 1] and is true when the level changed.
    bool SetZoomLevel(float level);
    bool ZoomOut();
    bool ZoomIn();
    // The centre is kept inside the scene's full extents; false without a
    // scene or when it did not move.
    bool SetCentre(float x, float y);
    // A third of half the visible span, from the distance and near-plane
    // half extents of the last update.
    bool PanRight();
    bool PanLeft();
    bool PanUp();
    bool PanDown();
    // Zoom level 1, centred on the vehicle.
    bool ZoomExtents();

private:
    bool bMoveCentre(float x, float y);

    float m_fZoomLevel = 20.0f;
    float m_fCentreX = 0.0f, m_fCentreY = 0.0f;
};
