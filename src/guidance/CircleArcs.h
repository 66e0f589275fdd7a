// Circles for drawing: the rational quadratic Bezier ring (exactly on the
// circle, no trigonometry per point), points of it at a plane angle, and the
// arcs of a circle that lie inside a drawing window, as segments.
//
// Metres in the program-wide UTM plane; angles are plane angles (radians
// counter-clockwise from east).
#pragma once

#include "geometry/xy.h"
#include "guidance/PointList.h"
#include "guidance/Window.h"

#include <vector>

namespace Guidance {

// Each end of a drawn arc reaches this far (rad) beyond its crossing with the
// window, so that neighbouring pieces meet on the window's edge.
constexpr double D_ARC_EXTENSION = 0.002552;

// The 4n points of the circle, n per quarter (n >= 1): point i of the first
// quarter has t = i / n on the Bezier quarter from (cx + r, cy) towards
// (cx, cy + r), and the other quarters mirror it. Points 0 and 4n - 1 (and
// 2n - 1 and 2n) coincide, so the ring closes.
CPointList clCircleRing(const xy& stCentre, double dRadius, int iPerQuarter);

// The ring point at parameter q (any value; taken modulo 4): the integer part
// selects the quarter, the fraction is the Bezier parameter within it.
xy stRingPoint(const xy& stCentre, double dRadius, double dParameter);

// The ring parameter in [0, 4) of the point at the plane angle: the exact
// inverse of stRingPoint's angle (one tangent per call).
double dRingParameter(double dAngle);

// The point of the circle at the plane angle.
xy stCirclePointAt(const xy& stCentre, double dRadius, double dAngle);

// Plane angles (-pi..pi, ascending; equal angles in edge order) at which the
// circle crosses the window's edges c3-c0, c0-c1, c1-c2, c2-c3 within their
// length. An edge that the circle only touches contributes nothing.
std::vector<double> clWindowCrossings(const CWindow& clWindow, const xy& stCentre, double dRadius);

// Appends the arc from dStart over dSpan (rad, either sign), lengthened by
// D_ARC_EXTENSION at each end, as (int)(n |span| / 2 pi) + 1 segments.
void vAppendArc(const xy& stCentre, double dRadius, double dStart, double dSpan, int iPiecesPerTurn,
                CSegmentList& rclSegments);

// Appends the parts of the circle inside the window at iPiecesPerTurn pieces
// per full turn: the arcs between consecutive edge crossings whose middle
// lies inside. Without crossings the whole circle is appended (as the ring
// of n / 4 + 1 points per quarter) when its centre lies in the window and
// the window's first corner does not lie inside it; otherwise nothing.
void vCircleArcsInWindow(const CWindow& clWindow, const xy& stCentre, double dRadius, int iPiecesPerTurn,
                         CSegmentList& rclSegments);

} // namespace Guidance
