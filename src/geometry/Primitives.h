// Plane geometry on xy, line and circle: vector arithmetic, distances, sides,
// angles, projections, boxes and circle intersection. Metres in the job's UTM
// plane; math angles in radians counter-clockwise from +x (east), headings
// clockwise from north. Comparisons are exact unless a tolerance is named.
// Every function is pure.
#pragma once

#include "geometry/Constants.h"
#include "geometry/circle.h"
#include "geometry/line.h"
#include "geometry/xy.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CompGeom {
namespace Primitives {

// Side of a point relative to a directed line p0 -> p1.
enum ESide { Left = 0, Right = 1, Same = 2 };

inline double dDot(const xy& a, const xy& b) { return a.x * b.x + a.y * b.y; }
inline double dCross(const xy& a, const xy& b) { return a.x * b.y - a.y * b.x; }
inline double dVectorLengthSquared(const xy& v) { return v.x * v.x + v.y * v.y; }
inline double dVectorLength(const xy& v) { return std::sqrt(dVectorLengthSquared(v)); }
inline double dDistanceSquared(const xy& a, const xy& b) { return dVectorLengthSquared(a - b); }
inline double dDistance(const xy& a, const xy& b) { return std::sqrt(dDistanceSquared(a, b)); }
inline double dManhattanDistance(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}
inline bool bWithinDistance(const xy& a, const xy& b, double d)
{
    return dDistanceSquared(a, b) <= d * d;
}

// v turned +90 degrees.
inline xy clPerpendicular(const xy& v) { return xy(-v.y, v.x); }
inline xy clUnitVector(double dAngle) { return xy(std::cos(dAngle), std::sin(dAngle)); }
// v / |v|; the zero vector gives (0, 1).
xy clNormalize(xy v);
void vNormalize(xy& v);
inline xy clPolarPoint(const xy& p, double dAngle, double d) { return p + clUnitVector(dAngle) * d; }

// Math angle of the direction from -> to, in (-pi, pi].
inline double dDirection(const xy& from, const xy& to) { return std::atan2(to.y - from.y, to.x - from.x); }
inline double dVectorAngle(const xy& v) { return std::atan2(v.y, v.x); }
// atan2(b) - atan2(a), negated when bCounterClockwise is false; not wrapped.
double dTurnAngle(const xy& a, const xy& b, bool bCounterClockwise);
double dTurnAngle(const line& a, const line& b, bool bCounterClockwise);
// The value brought into [0, dPeriod) by whole periods, added or subtracted
// one at a time; NaN when the value or the period is not finite or the period
// is not positive. The one wrap of the system: angles, remainders.
double dWrapPeriodic(double dValue, double dPeriod);
// Angle wrapped into [0, 2 pi) by whole turns.
inline double dNormalizeAngle(double dAngle) { return dWrapPeriodic(dAngle, I_TWO_PI); }
// Smallest difference of two angles, in [0, pi].
double dAngleDifference(double a, double b);
// (2 pi - a) + pi/2 wrapped: heading -> math angle and math angle -> heading.
double dHeadingToAngle(double dAngle);

// Segments.
inline double dLengthSquared(const line& l) { return dDistanceSquared(l.p0, l.p1); }
inline double dLength(const line& l) { return std::sqrt(dLengthSquared(l)); }
inline line clReversed(const line& l) { return line(l.p1, l.p0); }
// Sweep order (larger y first; equal y: smaller x first). Upper: the end with
// the larger y, on equal y the smaller x, p1 when both ends are equal. Lower:
// the smaller y, on equal y the larger x, p1 when both ends are equal.
const xy* pclUpperEnd(const line& l);
const xy* pclLowerEnd(const line& l);
ESide eSide(const xy& p, const line& l);
// Signed distance from the infinite line, positive on its left; a point
// segment gives the plain distance to it.
double dDistanceToLine(const xy& p, const line& l);
inline xy clClosestPoint(const line& l, const xy& p)
{
    const double dLen2 = dLengthSquared(l);
    if (dLen2 == 0.0)
        return l.p0;
    const xy d = l.p1 - l.p0;
    const double t = dDot(p - l.p0, d) / dLen2;
    if (t <= 0.0)
        return l.p0;
    if (t >= 1.0)
        return l.p1;
    return l.p0 + d * t;
}
inline double dDistanceToSegmentSquared(const line& l, const xy& p, xy* pclNearest)
{
    const xy clNearest = clClosestPoint(l, p);
    if (pclNearest != nullptr)
        *pclNearest = clNearest;
    return dDistanceSquared(p, clNearest);
}
double dDistanceToSegment(const line& l, const xy& p, xy* pclNearest);
// Vector of length d at right angles to l: left of p0 -> p1 for Left, right
// for any other side. A zero-length l is taken as pointing north.
xy clOffsetVector(const line& l, double d, ESide eWhich);
// The same with the side as a number (0 left, anything else right).
inline xy clOffsetVector(const line& l, double d, int iSide)
{
    return clOffsetVector(l, d, iSide == 0 ? Left : Right);
}
// Sum of the left unit normals of a and b, negated for the right, normalised on request.
xy clJoinNormal(const xy& a, const xy& b, bool bLeft, bool bNormalize);
bool bSameSegment(const line& s, const line& t, double d, bool bEitherWay);

// Boxes held in a line: p0 minimum corner, p1 maximum corner.
inline line clBox(const xy& a, const xy& b, double dGrow = 0.0)
{
    return line(std::min(a.x, b.x) - dGrow, std::min(a.y, b.y) - dGrow, std::max(a.x, b.x) + dGrow,
                std::max(a.y, b.y) + dGrow);
}
inline line clBox(double dX0, double dY0, double dX1, double dY1) { return clBox(xy(dX0, dY0), xy(dX1, dY1), 0.0); }
inline bool bInsideBox(const line& b, const xy& p)
{
    return b.p0.x < p.x && p.x < b.p1.x && b.p0.y < p.y && p.y < b.p1.y;
}
inline bool bOnLeftEdge(const line& b, const xy& p) { return p.x == b.p0.x && b.p0.y < p.y && p.y < b.p1.y; }
inline bool bOnRightEdge(const line& b, const xy& p) { return p.x == b.p1.x && b.p0.y < p.y && p.y < b.p1.y; }
inline bool bOnTopEdge(const line& b, const xy& p) { return p.y == b.p1.y && b.p0.x < p.x && p.x < b.p1.x; }
inline bool bOnBottomEdge(const line& b, const xy& p) { return p.y == b.p0.y && b.p0.x < p.x && p.x < b.p1.x; }
// Interiors that meet, and edges that run along each other, overlap; boxes
// touching only at a corner do not. Symmetric in its arguments.
bool bBoxesOverlap(const line& a, const line& b);

// Points where the circle meets the segment (or, with bInfiniteLine, the line
// through it): 0, 1 (tangent) or 2 points. A zero-length segment meets the
// circle only when its point lies on it.
std::vector<xy> clIntersectCircle(const circle& k, const line& l, bool bInfiniteLine);

} // namespace Primitives
} // namespace CompGeom
