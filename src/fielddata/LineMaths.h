// Straight lines in normal form, angle bookkeeping, projections and points at
// a bearing or a direction: the plane maths the guidance patterns and the
// guidance engine share.
//
// Metres in the program-wide UTM plane (x easting, y northing). A bearing is
// radians clockwise from grid north, a direction radians counter-clockwise
// from east; "wrapped" means brought into [0, 2 pi). Signed distances from a
// directed line are positive on its left.
#pragma once

#include "core/Position.h"
#include "geometry/line.h"
#include "geometry/xy.h"

namespace Guidance {

// The line through (x0, y0) and (x1, y1) as a x + b y + c = 0, with the
// length of the defining segment, for repeated signed-distance tests. The
// defaults (42.0) mark a record that has not been built from two points.
struct SDistPrecomputes {
    double dA = 42.0;      // y0 - y1
    double dB = 42.0;      // x1 - x0
    double dC = 42.0;      // x0 y1 - x1 y0
    double dLength = 42.0; // sqrt(a^2 + b^2)
    double dX0 = 0.0;
    double dY0 = 0.0;
    double dX1 = 0.0;
    double dY1 = 0.0;
};

// Conventions of clPointAt / vPointAt.
enum EAngleConvention { I_BEARING = 0, I_DIRECTION = 1 };

// The two points must differ (assertion).
SDistPrecomputes stMakePrecomputes(double dX0, double dY0, double dX1, double dY1);
SDistPrecomputes stMakePrecomputes(const xy& p0, const xy& p1);
SDistPrecomputes stMakePrecomputes(const CPosition& clP0, const CPosition& clP1);
// The line from A's to B's easting and northing (the straight A-B guide line).
inline SDistPrecomputes stPrecomputesFromPoints(const CPosition& clA, const CPosition& clB)
{
    return stMakePrecomputes(clA, clB);
}

// Signed distance of a point from the line, (a x + b y + c) / length.
double dLineValue(const xy& p, const SDistPrecomputes& stLine);
double dLineValue(const CPosition& clP, const SDistPrecomputes& stLine);

// Difference a - b of two undirected line angles, folded into [-pi/2, pi/2].
double dLineAngleDifference(double dA, double dB);
// Smallest angle between two directions, in [0, pi].
double dAngleBetween(double dA, double dB);
// Angle turned counter-clockwise from a to b (both within [0, 2 pi)).
double dAngleFromTo(double dA, double dB);
// The angle wrapped into [0, 2 pi) (CompGeom::Primitives::dNormalizeAngle).
double dNormalizeAngle(double dAngle);

// Foot of the perpendicular from q on the infinite line through the segment
// (which must have a length).
xy clProjectOntoLine(const line& clSegment, const xy& q);
// The same foot into *pstFoot; returns the squared distance from q to it.
double dProjectOntoLine(const line& clSegment, const xy& q, xy* pstFoot);

// The point at dDistance from p along dAngle: a bearing (x + d sin a,
// y + d cos a) for I_BEARING, a direction (x + d cos a, y + d sin a) for
// I_DIRECTION. Any other convention gives (0, 0) / leaves *pstOut untouched.
xy clPointAt(const xy& p, double dAngle, double dDistance, int iConvention);
void vPointAt(const xy& p, double dAngle, double dDistance, xy* pstOut, int iConvention);

} // namespace Guidance
