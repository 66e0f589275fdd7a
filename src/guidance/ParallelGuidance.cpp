/*
 * Moves a copy of the position ahead, lets the guideline settle on a pass, then reads distance and
 * direction from it and picks a bearing. The order matters, because the directions depend on the
 * pass chosen by the update.
 */
#include "guidance/ParallelGuidance.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/LineMaths.h"
#include "fielddata/ParallelMaths.h"
#include "modules/Vehicle.h"

#include <cassert>

namespace Guidance {

namespace {
// Seconds of travel that the approach bearings look ahead.
constexpr double I_APPROACH_SECONDS = 4.0;
} // namespace

void vComputeParallelStuff(CGuideline* pclCurrGuideline, const CPosition& clPosition, int /*iZone*/,
                           int /*iHemisphere*/, const CVehicle* pclVehicle, double dLookAheadSeconds,
                           CGeoObjectSet* pclSet, double& rdDistance, CGuidelineBase::EDirection& reDirection,
                           double& rdBearing)
{
    assert(pclCurrGuideline);
    assert(pclCurrGuideline->iInitialized());
    assert(pclVehicle);
    const double dHeading = pclVehicle->dCompassHeading;
    const double dSpeed = pclVehicle->stVelocity.dSpeed;

    CPosition clP = clPosition;
    if (pclVehicle->iKnowHeading != 0 && dLookAheadSeconds > 0.0)
        clP.vMove(dHeading, dLookAheadSeconds * dSpeed);

    // The update stands first in the condition so that it runs even when pclSet is null.
    if (pclCurrGuideline->bUpdatePositionSwitchPass(clP, dHeading) && pclSet != nullptr)
        pclSet->vNotifyAttached(true);
    pclCurrGuideline->vGetDirectionsToLine(&rdDistance, &reDirection, nullptr, nullptr);

    double dFirst = 0.0, dSecond = 0.0;
    vGetApproachBearings(rdDistance, reDirection, pclCurrGuideline->dGetHeading(), I_APPROACH_SECONDS * dSpeed,
                         dFirst, dSecond);
    // Two candidates approach the line; the one needing the smaller turn wins. With heading 0.1
    // and bearings 0.3 and 2.9 rad it is the first. A tie takes the second.
    rdBearing = dAngleBetween(dFirst, dHeading) < dAngleBetween(dSecond, dHeading) ? dFirst : dSecond;
}

} // namespace Guidance
