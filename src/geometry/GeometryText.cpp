#include "geometry/GeometryText.h"

#include <cstdio>

namespace CompGeom {

std::string strPointText(const xy& p)
{
    // Large enough for two doubles in %.1f (at most 310 digits each).
    char acText[700];
    std::snprintf(acText, sizeof acText, "(E=%.1f,N=%.1f)", p.x, p.y);
    return acText;
}

std::string strSegmentText(const line& l) { return "[" + strPointText(l.p0) + "," + strPointText(l.p1) + "]"; }

} // namespace CompGeom
