// The computational geometry as the guidance engine and the guidance patterns
// call it: every CompGeom::Primitives function is also reachable as
// CompGeom::<name>, plus the few names under which that code knows some of
// them. Angles: math angles counter-clockwise from east; bearings clockwise
// from grid north, both in radians.
#pragma once

#include "geometry/ChainTrim.h"
#include "geometry/Constants.h"
#include "geometry/Primitives.h"
#include "geometry/SegmentIntersection.h"
#include "geometry/box.h"
#include "geometry/circle.h"
#include "geometry/line.h"
#include "geometry/xy.h"

#include <cmath>
#include <list>

namespace CompGeom {

using namespace Primitives;

inline ESide eSideOf(const xy& p, const line& l) { return eSide(p, l); }
inline double dAngle(const xy& a, const xy& b) { return dDirection(a, b); }
inline double dAngleOf(const xy& v) { return dVectorAngle(v); }
inline double dSqDistToSegment(const line& l, const xy& p, xy* pclNearest)
{
    return dDistanceToSegmentSquared(l, p, pclNearest);
}
inline double dWrapTwoPi(double dAngle) { return dNormalizeAngle(dAngle); }
inline double dBearingToAngle(double dBearing) { return dNormalizeAngle(I_HALF_PI - dBearing); }
inline double dAngleToBearing(double dAngle) { return dNormalizeAngle(I_HALF_PI - dAngle); }
// The box (minimum, maximum corner) of a segment grown by a half width on all sides.
inline line stSegmentBox(const line& l, double dHalfWidth) { return clBox(l.p0, l.p1, dHalfWidth); }
inline bool bOverlaps(const line& a, const line& b) { return bBoxesOverlap(a, b); }
inline bool bNearlyEqual(double a, double b, double dTolerance = 0.00001) { return std::fabs(a - b) < dTolerance; }
// The offset walk: side 0 left, anything else right.
inline void vPrepareOffset(std::list<line>& clChain, double d, int iSide)
{
    vTrimChainForOffset(clChain, d, iSide == 0 ? Left : Right);
}

} // namespace CompGeom
