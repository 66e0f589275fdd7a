// Preparing a chain of segments (a polyline in travelling order) for an
// offset by a distance d to one side: at every bend toward that side the two
// segments are cut back so that their copies moved by clOffsetVector(d, side)
// meet in one point, and segments that would vanish inside the bend are
// removed. The chain is changed in place and never grows; outer bends stay.
#pragma once

#include "geometry/Primitives.h"
#include "geometry/line.h"

#include <list>

namespace CompGeom {

void vTrimChainForOffset(std::list<line>& clChain, double d, Primitives::ESide eSide);

// Steps of the trimming, for the joint "a then b". Only Left and any other
// side (right) are told apart.

// The offset end of one segment lies within d of the other: end 0 is the start
// of a moved by the offset, tested against b; end 1 the end of b, against a.
bool bEndSwallowed(const line& a, const line& b, double d, Primitives::ESide eSide, int iEnd);
// The moved copy of a comes within d of b near b's end points.
bool bSegmentsInteract(const line& a, const line& b, double d, Primitives::ESide eSide);
// Per end 0 (swallowed), 1 (interacting) or 2 (apart); the combined value is
// 2 (leave the joint), 1 (cut both back to the crossing) or 0 (a segment
// vanishes inside the bend).
int iClassifyJoint(const line& a, const line& b, double d, Primitives::ESide eSide, int& iEnd0, int& iEnd1);
int iClassifyJoint(const line& a, const line& b, double d, Primitives::ESide eSide);
int iClassifyJointEnd(const line& a, const line& b, double d, Primitives::ESide eSide, int iEnd);
// The chain turns away from the side at this joint (nothing to trim).
bool bOuterBend(const line& a, const line& b, double d, Primitives::ESide eSide);

} // namespace CompGeom
