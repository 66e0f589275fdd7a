// A diagnostic layer ("--draw-record-mesh"): the recorded spray segments
// that the record mesh finds around the point 20 m ahead of the vehicle,
// each as its swath outline (red) and centre line (blue). It announces
// itself on the standard output when it is made.
//
// The mesh comes from an accessor the map driver sets (the current model's
// mesh, null while there is none); without one, or while it answers null,
// the layer draws nothing.
#pragma once

#include "mapview/MVBaseLayer.h"

#include <functional>

class CRecordMesh;

class CMVLayerDebugApplied : public CMVBaseLayer {
public:
    using FnMesh = std::function<CRecordMesh*()>;

    explicit CMVLayerDebugApplied(unsigned id);
    static unsigned GetLayerId();

    void SetMeshAccessor(FnMesh fnMesh) { m_fnMesh = std::move(fnMesh); }

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    void OnOrigin(double easting, double northing) override;

    // The outline of the strip of the given width (m) along (x0, y0)-(x1,
    // y1), then its centre line; nothing for a segment of zero length.
    void DrawSegment(IMVBaseRenderer* renderer, float width, float x0, float y0, float x1, float y1);

    static constexpr double I_AHEAD = 20.0; // m

private:
    double m_dOriginEasting = 0.0, m_dOriginNorthing = 0.0;
    FnMesh m_fnMesh;
    float m_afVertices[8] = {};
};
