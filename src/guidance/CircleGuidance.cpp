/*
 * Reduces circle guidance to straight-line guidance: one call updates the circle's pass from the
 * vehicle position, replaces the temporary guideline with a chord of that pass, and sets
 * look-ahead points on its arc. The pass has to be updated before the radius is worked out,
 * because chord and points are both built on that radius.
 */
#include "guidance/CircleGuidance.h"

#include "core/Cogo.h"
#include "fielddata/CircleMaths.h"
#include "fielddata/GeoObjectSet.h"
#include "modules/Vehicle.h"

#include <cassert>

namespace Guidance {

namespace {
constexpr size_t I_LOOK_AHEAD_POINTS = 4;
} // namespace

void vComputeCircleStuff(std::vector<xy>& rclPoints, CGuideline*& rpclLine, CGuideCircle* pclCircle,
                         const CVehicle* pclVehicle, const CPosition& clPosition, CGeoObjectSet* pclSet, int iZone,
                         int iHemisphere, double dWidth)
{
    assert(pclVehicle);
    rclPoints.resize(I_LOOK_AHEAD_POINTS);
    // The pointer must be null or own its line, as the delete comes before any check; nulling it
    // keeps the early returns from leaving it dangling.
    delete rpclLine;
    rpclLine = nullptr;
    if (pclCircle == nullptr || !pclCircle->bIsActive() || !pclCircle->bIsCircleSet())
        return;

    const double dSpeed = pclVehicle->stVelocity.dSpeed;
    const double dHeading = pclVehicle->dCompassHeading;
    const std::array<double, 4> adArcs = astCircleLookAheadArcs(dSpeed);

    // bUpdatePass stands first so that the pass is updated even when there is no set to notify.
    if (pclCircle->bUpdatePass(clPosition) && pclSet != nullptr)
        pclSet->vNotifyAttached(true);

    double dCx = 0.0, dCy = 0.0, dBase = 0.0;
    pclCircle->vGetCircle(&dCx, &dCy, &dBase);
    // A base radius of 100 m on pass 2 with a 12 m boom gives 124 m; pass -9 would give -8 m and
    // is turned away below.
    const double dR = dBase + static_cast<double>(pclCircle->lGetPass()) * pclCircle->dGetBoomWidth();
    // A pass of radius 0 (or less) has no tangent and no arc to walk along.
    const double dLineWidth = dWidth / 2.0 + pclCircle->dGetBoomWidth() / 2.0;
    if (!(dR > 0.0) || !(dLineWidth > 0.0))
        return;
    const xy clC(dCx, dCy);
    const xy clP(clPosition.dEasting, clPosition.dNorthing);
    const double dRadial = CCogo::dBearing(clC.x, clC.y, clP.x, clP.y);
    const bool bClockwise = bClockwiseAround(clC, clP, dHeading);

    xy clAhead, clBehind;
    vCircleChord(clC, dR, dRadial, dSpeed > I_CIRCLE_MAX_SPEED ? I_CIRCLE_MAX_SPEED : dSpeed, bClockwise, clAhead,
                 clBehind);
    rpclLine = new CGuideline(iZone, iHemisphere);
    rpclLine->vSetBoomWidth(dLineWidth);
    CPosition clFirst(clAhead.x, clAhead.y, -1, -1);
    CPosition clSecond(clBehind.x, clBehind.y, -1, -1);
    rpclLine->vAddElement(&clFirst, true);
    rpclLine->vAddElement(&clSecond, true);
    rpclLine->vSetID(1);
    rpclLine->vSetActive(true);
    rpclLine->vSetCurrentPass(0);
    rpclLine->bUpdatePositionSwitchPass(clPosition, dHeading);

    for (size_t i = 0; i < I_LOOK_AHEAD_POINTS; ++i)
        rclPoints[i] = clPointOnCircle(clC, dR, dRadial, adArcs[i], bClockwise);
}

} // namespace Guidance
