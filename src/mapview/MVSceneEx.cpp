/*
 * Passes each model event on to the layers: an operation hands its arguments unchanged to one hook
 * through vForEachLayer, and nothing is stored here. The operations for boom sections, boundary
 * polygons and applied records grow the scene's extents before the walk, so a hook that reads them
 * already finds the new area included.
 */
#include "mapview/MVSceneEx.h"

#include "mapview/MVBaseLayer.h"

void CMVSceneEx::NotifyOrigin(double easting, double northing)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnOrigin(easting, northing); });
}

void CMVSceneEx::NotifyPositionLost()
{
    vForEachLayer([](CMVBaseLayer& cl) { cl.OnPositionLost(); });
}

void CMVSceneEx::NotifySectionStatus(uint32_t mask)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnSectionStatus(mask); });
}

void CMVSceneEx::NotifyBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated,
                                    const CMVBaseLayer* skip)
{
    // The list is flat, x then y, so it must hold whole pairs: with 8 values the ends are
    // points[0], points[1] and points[6], points[7]. The size test keeps size() - 2 from wrapping
    // below zero; a single point serves as both ends.
    if (current != 0 && points.size() >= 2) {
        ExpandExtentsToInclude(points[0], points[1]);
        ExpandExtentsToInclude(points[points.size() - 2], points[points.size() - 1]);
    }
    // The layer to skip is recognised by its address, so the default null leaves no layer out. The
    // extents have grown by now even for a skipped layer.
    vForEachLayer([&](CMVBaseLayer& cl) {
        if (&cl != skip)
            cl.OnBoomSections(points, current, estimated);
    });
}

void CMVSceneEx::NotifyBoundaryRecording(bool inProgress)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnBoundaryRecording(inProgress); });
}

void CMVSceneEx::NotifyBoundaryPolygon(const std::vector<float>& points, float minX, float minY, float maxX,
                                       float maxY)
{
    // Two opposite corners are enough to take in the whole box.
    ExpandExtentsToInclude(minX, minY);
    ExpandExtentsToInclude(maxX, maxY);
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnBoundaryPolygon(points, minX, minY, maxX, maxY); });
}

void CMVSceneEx::NotifyBoundariesCleared()
{
    vForEachLayer([](CMVBaseLayer& cl) { cl.OnBoundariesCleared(); });
}

void CMVSceneEx::NotifyGuidePolyline(int pass, const std::vector<float>& points)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnGuidePolyline(pass, points); });
}

void CMVSceneEx::NotifyGuideLinesCleared()
{
    vForEachLayer([](CMVBaseLayer& cl) { cl.OnGuideLinesCleared(); });
}

void CMVSceneEx::NotifyAppliedRecord(float width, const std::vector<float>& points, float minX, float minY,
                                     float maxX, float maxY)
{
    ExpandExtentsToInclude(minX, minY);
    ExpandExtentsToInclude(maxX, maxY);
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnAppliedRecord(width, points, minX, minY, maxX, maxY); });
}

// The extents are not shrunk here; ResetExtents is a separate step.
void CMVSceneEx::NotifyAppliedCleared()
{
    vForEachLayer([](CMVBaseLayer& cl) { cl.OnAppliedCleared(); });
}

void CMVSceneEx::NotifyReturnPoint(bool set, float x, float y)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnReturnPoint(set, x, y); });
}

void CMVSceneEx::NotifyGuidanceMode(bool toReturnPoint)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnGuidanceMode(toReturnPoint); });
}

void CMVSceneEx::NotifyABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by)
{
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnABPoints(aValid, ax, ay, bValid, bx, by); });
}
