/*
 * Plane geometry for guidance around a circle, as functions without shared state. Bearings become
 * counter-clockwise angles from east through pi/2 minus the bearing, so clockwise travel means a
 * falling angle.
 */
#include "fielddata/CircleMaths.h"

#include "core/Cogo.h"
#include "geometry/Constants.h"

#include <cmath>

namespace Guidance {

std::array<double, 4> astCircleLookAheadArcs(double dSpeed)
{
    const double v = dSpeed > I_CIRCLE_MAX_SPEED ? I_CIRCLE_MAX_SPEED : dSpeed;
    const double a = 2.0 * v;
    const double b = 4.0 * v;
    const double c = 8.0 * v;
    return {a, 2.0 * a, 2.0 * a + b, 2.0 * a + b + c};
}

bool bClockwiseAround(const xy& clCenter, const xy& clPosition, double dHeading)
{
    const double dRadial = CCogo::dBearing(clCenter.x, clCenter.y, clPosition.x, clPosition.y);
    // Keeps the difference from going negative. Due north of the centre (radial 0) and heading
    // east (pi/2), the turn is pi/2, hence clockwise.
    const double dTurn = dHeading >= dRadial ? dHeading - dRadial : dHeading + CompGeom::I_TWO_PI - dRadial;
    return dTurn <= CompGeom::I_PI;
}

void vCircleChord(const xy& clCenter, double dRadius, double dRadialBearing, double dSpeed, bool bClockwise,
                  xy& rclAhead, xy& rclBehind)
{
    const double dChordSpeed = std::fabs(dSpeed) < I_CIRCLE_MIN_CHORD_SPEED ? I_CIRCLE_MIN_CHORD_SPEED : dSpeed;
    const double t = CompGeom::I_HALF_PI - dRadialBearing;
    // Half the chord's angle: speed 2 on a radius of 100 gives 0.01 rad either side, a chord about
    // 2 m long.
    const double dHalf = dChordSpeed / dRadius * 0.5;
    const xy clP1 = clCenter + xy::clFromPolar(t - dHalf, dRadius);
    const xy clP2 = clCenter + xy::clFromPolar(t + dHalf, dRadius);
    rclAhead = bClockwise ? clP1 : clP2;
    rclBehind = bClockwise ? clP2 : clP1;
}

xy clPointOnCircle(const xy& clCenter, double dRadius, double dRadialBearing, double dArc, bool bClockwise)
{
    const double t = CompGeom::I_HALF_PI - dRadialBearing;
    const double dAngle = bClockwise ? t - dArc / dRadius : t + dArc / dRadius;
    return clCenter + xy::clFromPolar(dAngle, dRadius);
}

} // namespace Guidance
