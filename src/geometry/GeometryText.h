// Diagnostic text of plane points and segments, one decimal, as the strip
// tree's and the offset builder's dumps print them.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

#include <string>

namespace CompGeom {

// "(E=<x>,N=<y>)"
std::string strPointText(const xy& p);
// "[" first point "," second point "]"
std::string strSegmentText(const line& l);

} // namespace CompGeom
