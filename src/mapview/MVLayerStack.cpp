/*
 * Fills a scene with one layer object per map element, and the order of the calls is the drawing
 * order. Twelve layers are added in every case; the applied area and the record mesh depend on the
 * options. Each layer gets the id of its own class.
 */
#include "mapview/MVLayerStack.h"

#include "mapview/MVDriverShell.h"
#include "mapview/MVLayerABPoints.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVLayerBoundary.h"
#include "mapview/MVLayerCompass.h"
#include "mapview/MVLayerDebugApplied.h"
#include "mapview/MVLayerFadingGrid.h"
#include "mapview/MVLayerGuideline.h"
#include "mapview/MVLayerHorizon.h"
#include "mapview/MVLayerR2P.h"
#include "mapview/MVLayerR2PShadow.h"
#include "mapview/MVLayerR2PVector.h"
#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVLayerSolidBoom.h"
#include "mapview/MVLayerVehicle.h"
#include "mapview/MVScene.h"

namespace MVLayerStack {

void vAddConsoleLayers(CMVScene& rclScene, const SMVMapOptions& stOptions)
{
    // Added before the grids and lines so that these are drawn after the applied area. Leaving it
    // out does not shift the other ids, because the first GetLayerId call allocates the ids of all
    // layer classes together.
    if (stOptions.bDrawAsApplied)
        rclScene.AddLayer(new CMVLayerApplied(stOptions.bAsAppliedOverlap, CMVLayerApplied::GetLayerId()));
    rclScene.AddLayer(new CMVLayerFadingGrid(CMVLayerFadingGrid::GetLayerId()));
    rclScene.AddLayer(new CMVLayerScalingGrid(CMVLayerScalingGrid::GetLayerId()));
    // The shadow is drawn before the boundaries and guide lines, while the marker it belongs to
    // comes after the vehicle.
    rclScene.AddLayer(new CMVLayerR2PShadow(CMVLayerR2PShadow::GetLayerId()));
    rclScene.AddLayer(new CMVLayerBoundary(CMVLayerBoundary::GetLayerId()));
    rclScene.AddLayer(new CMVLayerGuideline(CMVLayerGuideline::GetLayerId()));
    rclScene.AddLayer(new CMVLayerR2PVector(CMVLayerR2PVector::GetLayerId()));
    rclScene.AddLayer(new CMVLayerABPoints(CMVLayerABPoints::GetLayerId()));
    // Comes after the ground layers and before the compass, vehicle, marker and boom, which are
    // therefore drawn later than the sky.
    rclScene.AddLayer(new CMVLayerHorizon(CMVLayerHorizon::GetLayerId()));
    rclScene.AddLayer(new CMVLayerCompass(CMVLayerCompass::GetLayerId()));
    rclScene.AddLayer(new CMVLayerVehicle(CMVLayerVehicle::GetLayerId()));
    rclScene.AddLayer(new CMVLayerR2P(CMVLayerR2P::GetLayerId()));
    rclScene.AddLayer(new CMVLayerSolidBoom(CMVLayerSolidBoom::GetLayerId()));
    if (stOptions.bDrawRecordMesh)
        rclScene.AddLayer(new CMVLayerDebugApplied(CMVLayerDebugApplied::GetLayerId()));
}

} // namespace MVLayerStack
