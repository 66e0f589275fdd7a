// Test of two segments against each other: the kind of contact, the point
// where the supporting lines cross and where it falls along each segment.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

namespace CompGeom {

enum EIntersection { Parallel = 0, Coincident = 1, Point = 2, None = 3 };

// Where a parameter falls along a segment (0 at p0, 1 at p1).
enum ELocation { NoLocation = 0, BeforeStart = 1, InSegment = 2, PastEnd = 3 };

// With bLines false the bounded segments are tested (touching at an end point
// counts as Point); with bLines true the infinite lines through them (Point
// whenever they are not parallel). The point is written for every non-parallel
// pair, even when the kind is None, and for collinear segments that share an
// end point; Parallel and Coincident leave it untouched.
EIntersection eIntersectSegmentsFull(const line& a, const line& b, xy& clPoint, ELocation& eOnA,
                                     ELocation& eOnB, bool bLines);
EIntersection eIntersectSegments(const line& a, const line& b, xy& clPoint, bool bLines);

// The bounded segments meet (kind Point).
bool bSegmentsCross(const line& a, const line& b);

} // namespace CompGeom
