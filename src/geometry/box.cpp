/*
 * Builds an axis-aligned rectangle from two corners given in either order and tests it against
 * boxes, points and segments. The overlap and containment tests compare intervals and read top as
 * the larger y.
 */
#include "geometry/box.h"

#include "geometry/SegmentIntersection.h"

#include <algorithm>

box::box(const xy& a, const xy& b, bool bYDown)
    : left(std::min(a.x, b.x)), right(std::max(a.x, b.x))
{
    const double dLow = std::min(a.y, b.y);
    const double dHigh = std::max(a.y, b.y);
    top = bYDown ? dLow : dHigh;
    bottom = bYDown ? dHigh : dLow;
}

bool box::bOverlaps(const box& o, bool bTolerant) const
{
    // True when an upper/right bound lies below/left of the other box's lower/left bound.
    auto bApart = [bTolerant](double dUpper, double dLower) {
        return bTolerant ? dLower - dUpper >= I_TOLERANCE : dUpper < dLower;
    };
    // Boxes are apart as soon as one axis separates them. Heights 0..5 and 5..9 touch: 5 < 5 is
    // false, so they overlap.
    return !(bApart(top, o.bottom) || bApart(o.top, bottom) || bApart(right, o.left) ||
             bApart(o.right, left));
}

bool box::bContains(const box& o) const
{
    return top >= o.top && bottom <= o.bottom && right >= o.right && left <= o.left;
}

bool box::bContains(const xy& p, bool bTolerant) const
{
    // The comparisons are strict, so without slack a point on an edge is outside.
    const double dSlack = bTolerant ? I_TOLERANCE : 0.0;
    return left - dSlack < p.x && p.x < right + dSlack && bottom - dSlack < p.y &&
           p.y < top + dSlack;
}

int box::iEdgesCrossed(const line& clSegment) const
{
    const line aclEdges[4] = {
        line(left, bottom, left, top),
        line(right, bottom, right, top),
        line(left, top, right, top),
        line(left, bottom, right, bottom),
    };
    // A segment wholly inside the box gives 0, so 0 does not mean the two are apart.
    int iCount = 0;
    for (const line& clEdge : aclEdges)
        if (CompGeom::bSegmentsCross(clSegment, clEdge))
            ++iCount;
    return iCount;
}
