// A rectangle in field coordinates (UTM metres) built on a segment: guide
// lines are clipped to it before they are drawn, and points can be carried
// from one window's frame into another's.
#pragma once

#include "geometry/Primitives.h"
#include "guidance/PointList.h"

namespace Guidance {

class CWindow {
public:
    // The segment p0 -> p1 is one long side and the rectangle extends dWidth
    // (m) to its right; with bCentred it extends dWidth/2 to each side.
    CWindow(const line& clSegment, double dWidth, bool bCentred);

    // Points on an edge count as inside.
    bool bIsInside(const xy& stPoint) const;

    // Clips the segment, or with bLine the infinite line through it, and
    // appends what lies inside. A point equal (within 1e-5) to the list's
    // last point, or a segment equal to the last segment, is not appended.
    void vClipAndAppend(const SLineSeg& clSegment, bool bLine, CPointList& rclPoints) const;
    void vClipAndAppend(const SLineSeg& clSegment, bool bLine, CSegmentList& rclSegments) const;

    // Corners 0..3 in order around the rectangle: c0 = start of the
    // segment, c1 = its end, c2 and c3 across the width.
    const xy& stGetCorner(int iCorner) const;
    double dGetLength() const;    // of the segment (m)
    double dGetWidth() const;     // as given (m)
    double dGetDirection() const; // of the segment (rad, counter-clockwise from east)

private:
    // Up to two crossings of the segment (or its line) with the edges, in
    // edge order; returns their number.
    int iEdgeCrossings(const SLineSeg& clSegment, bool bLine, xy astHits[2]) const;
    // The clipped piece as two points; false when nothing lies inside.
    bool bClip(const SLineSeg& clSegment, bool bLine, xy& rstFirst, xy& rstSecond, bool& rbBoth) const;

    xy m_astCorners[4];
    double m_dLength;
    double m_dWidth;
    double m_dDirection;
};

// Moves every point in place from window A's frame into window B's: A's c0
// goes to B's c0, distances along the first edge scale by the length ratio
// and across it by the width ratio.
void vMapBetweenWindows(CPointList& rclPoints, const CWindow& clFrom, const CWindow& clTo);
void vMapSegmentsBetweenWindows(CSegmentList& rclSegments, const CWindow& clFrom, const CWindow& clTo);

} // namespace Guidance
