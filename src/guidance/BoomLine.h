// The boom as a segment across the direction of travel.
#pragma once

#include "geometry/Primitives.h"
#include "guidance/PointList.h"

namespace Guidance {

// stPoint: the position reference (UTM metres); dDirection: direction of
// travel (rad, counter-clockwise from east); dWidth: boom width (m);
// dBackset: distance of the boom behind the reference (m, negative ahead).
// The segment runs from the left end to the right end.
SLineSeg clGetBoomLine(const xy& stPoint, double dDirection, double dWidth, double dBackset);

} // namespace Guidance
