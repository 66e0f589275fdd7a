// Point and segment lists of the guidance code (UTM metres, x = easting).
#pragma once

#include <vector>

#include "geometry/Primitives.h"

// A segment from p0 to p1; the same layout as `line`.
typedef line SLineSeg;

namespace Guidance {

typedef std::vector<xy> CPointList;
typedef std::vector<SLineSeg> CSegmentList;

} // namespace Guidance
