// The plane steps of the circle guidance: the look-ahead arc lengths, the
// direction of travel around the centre, the short chord of a pass circle at
// the vehicle's radial and points further along the pass.
//
// Metres in the program-wide UTM plane; bearings radians clockwise from grid
// north, directions counter-clockwise from east.
#pragma once

#include "geometry/xy.h"

#include <array>

namespace Guidance {

// Speeds above this count as this (m/s) for the look-ahead.
constexpr double I_CIRCLE_MAX_SPEED = 3.0;
// The chord is at least as long as this speed gives (m/s): a standing vehicle
// still gets a tangent, not a chord of two equal points.
constexpr double I_CIRCLE_MIN_CHORD_SPEED = 0.1;

// Arc lengths ahead of the radial of the four look-ahead points: 2v, 4v, 8v
// and 16v for the capped speed v (6, 12, 24 and 48 m at 3 m/s and above).
std::array<double, 4> astCircleLookAheadArcs(double dSpeed);

// The vehicle at clPosition heading dHeading (a bearing) travels clockwise
// around clCenter.
bool bClockwiseAround(const xy& clCenter, const xy& clPosition, double dHeading);

// Ends of the chord of the circle (clCenter, dRadius > 0) centred on the
// radial of bearing dRadialBearing, spanning dSpeed / dRadius x 0.5 either
// side: rclAhead is the end ahead in the direction of travel.
void vCircleChord(const xy& clCenter, double dRadius, double dRadialBearing, double dSpeed, bool bClockwise,
                  xy& rclAhead, xy& rclBehind);

// The point dArc metres along the circle ahead of the radial of bearing dRadialBearing.
xy clPointOnCircle(const xy& clCenter, double dRadius, double dRadialBearing, double dArc, bool bClockwise);

} // namespace Guidance
