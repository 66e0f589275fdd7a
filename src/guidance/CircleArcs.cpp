#include "guidance/CircleArcs.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "geometry/Constants.h"
#include "geometry/Primitives.h"

namespace Guidance {

namespace {

const double D_SQRT2 = std::sqrt(2.0);

// The first quarter's point at Bezier parameter t, relative to the centre:
// the rational quadratic from (r, 0) over (r, r) to (0, r) with middle
// weight 1 / sqrt 2, which lies exactly on the circle.
void vQuarterPoint(double t, double dRadius, double& rdX, double& rdY)
{
    const double s = 1.0 - t;
    const double dMiddle = D_SQRT2 * t * s;
    const double k = dRadius / (s * s + dMiddle + t * t);
    rdX = (s * s + dMiddle) * k;
    rdY = (dMiddle + t * t) * k;
}

// q - 4 trunc(q / 4), into [0, 4).
double dReduceParameter(double q)
{
    q -= 4.0 * std::trunc(q / 4.0);
    if (q < 0.0)
        q += 4.0;
    return q >= 4.0 ? 0.0 : q;
}

// The Bezier parameter of the first quarter's point at angle phi (0..pi/2).
// With u = t / (1 - t) the point's half-angle tangent is u / (sqrt 2 + u).
double dQuarterParameter(double dPhi)
{
    const double v = std::tan(dPhi / 2.0);
    return D_SQRT2 * v / (1.0 - v + D_SQRT2 * v);
}

} // namespace

CPointList clCircleRing(const xy& stCentre, double dRadius, int iPerQuarter)
{
    assert(iPerQuarter > 0);
    const int n = iPerQuarter;
    CPointList clRing(static_cast<size_t>(4 * n));
    for (int i = 0; i < n; ++i) {
        double dX = 0.0, dY = 0.0;
        vQuarterPoint(static_cast<double>(i) / n, dRadius, dX, dY);
        clRing[static_cast<size_t>(i)] = xy(stCentre.x + dX, stCentre.y + dY);
        clRing[static_cast<size_t>(2 * n - 1 - i)] = xy(stCentre.x - dX, stCentre.y + dY);
        clRing[static_cast<size_t>(2 * n + i)] = xy(stCentre.x - dX, stCentre.y - dY);
        clRing[static_cast<size_t>(4 * n - 1 - i)] = xy(stCentre.x + dX, stCentre.y - dY);
    }
    return clRing;
}

xy stRingPoint(const xy& stCentre, double dRadius, double dParameter)
{
    const double q = dReduceParameter(dParameter);
    double t = q;
    double dSignX = 1.0, dSignY = 1.0;
    if (q >= 3.0) {
        t = 4.0 - q;
        dSignY = -1.0;
    } else if (q >= 2.0) {
        t = q - 2.0;
        dSignX = -1.0;
        dSignY = -1.0;
    } else if (q >= 1.0) {
        t = 2.0 - q;
        dSignX = -1.0;
    }
    double dX = 0.0, dY = 0.0;
    vQuarterPoint(t, dRadius, dX, dY);
    return xy(stCentre.x + dSignX * dX, stCentre.y + dSignY * dY);
}

double dRingParameter(double dAngle)
{
    const double q = dReduceParameter(dAngle / CompGeom::I_HALF_PI);
    const int iQuarter = std::min(3, static_cast<int>(q));
    const double dPhi = (q - iQuarter) * CompGeom::I_HALF_PI;
    // Quarters 1 and 3 run their parameter backwards from the quarter's end.
    if (iQuarter % 2 == 0)
        return iQuarter + dQuarterParameter(dPhi);
    return dReduceParameter(iQuarter + 1.0 - dQuarterParameter(CompGeom::I_HALF_PI - dPhi));
}

xy stCirclePointAt(const xy& stCentre, double dRadius, double dAngle)
{
    return stRingPoint(stCentre, dRadius, dRingParameter(dAngle));
}

std::vector<double> clWindowCrossings(const CWindow& clWindow, const xy& stCentre, double dRadius)
{
    using CompGeom::Primitives::clIntersectCircle;
    std::vector<double> clAngles;
    const circle stCircle(stCentre, dRadius);
    for (int i = 0; i < 4; ++i) {
        const line clEdge(clWindow.stGetCorner((i + 3) % 4), clWindow.stGetCorner(i));
        // A line that only touches the circle gives one point.
        if (clIntersectCircle(stCircle, clEdge, true).size() < 2)
            continue;
        for (const xy& p : clIntersectCircle(stCircle, clEdge, false)) {
            const double dAngle = std::atan2(p.y - stCentre.y, p.x - stCentre.x);
            clAngles.insert(std::upper_bound(clAngles.begin(), clAngles.end(), dAngle), dAngle);
        }
    }
    return clAngles;
}

void vAppendArc(const xy& stCentre, double dRadius, double dStart, double dSpan, int iPiecesPerTurn,
                CSegmentList& rclSegments)
{
    const int m = static_cast<int>(iPiecesPerTurn * std::fabs(dSpan) / CompGeom::I_TWO_PI) + 1;
    const double dSign = dSpan < 0.0 ? -1.0 : 1.0;
    const double dFrom = dStart - dSign * D_ARC_EXTENSION;
    const double dLength = dSpan + dSign * 2.0 * D_ARC_EXTENSION;
    // Equal steps of the ring parameter between the arc's exact ends; the
    // parameter follows the angle within a few hundredths of a quarter, so
    // the nearest whole turn of the end's parameter is the arc's own.
    const double q0 = dRingParameter(dFrom);
    const double dExpected = q0 + dLength / CompGeom::I_HALF_PI;
    double q1 = dRingParameter(dFrom + dLength);
    q1 += 4.0 * std::round((dExpected - q1) / 4.0);

    xy stPrev = stRingPoint(stCentre, dRadius, q0);
    for (int i = 1; i <= m; ++i) {
        const xy stNext = stRingPoint(stCentre, dRadius, q0 + (q1 - q0) * i / m);
        rclSegments.push_back(SLineSeg(stPrev, stNext));
        stPrev = stNext;
    }
}

void vCircleArcsInWindow(const CWindow& clWindow, const xy& stCentre, double dRadius, int iPiecesPerTurn,
                         CSegmentList& rclSegments)
{
    const std::vector<double> clAngles = clWindowCrossings(clWindow, stCentre, dRadius);
    const size_t uiCount = clAngles.size();
    if (uiCount == 0) {
        const xy& stCorner = clWindow.stGetCorner(0);
        if (!clWindow.bIsInside(stCentre)
            || CompGeom::Primitives::dDistanceSquared(stCorner, stCentre) < dRadius * dRadius)
            return;
        const CPointList clRing = clCircleRing(stCentre, dRadius, iPiecesPerTurn / 4 + 1);
        for (size_t i = 1; i < clRing.size(); ++i)
            rclSegments.push_back(SLineSeg(clRing[i - 1], clRing[i]));
        return;
    }
    // Between two crossings the circle is wholly inside or wholly outside.
    // Each arc is judged by its own middle point rather than by alternation
    // from the first: a circle through a window corner is found by both of
    // its edges (or by one), and one that touches a corner does not cross.
    const auto vArcIfInside = [&](double dFrom, double dTo) {
        if (dTo - dFrom <= 0.0)
            return; // the same crossing found on two edges
        if (clWindow.bIsInside(stCirclePointAt(stCentre, dRadius, (dFrom + dTo) / 2.0)))
            vAppendArc(stCentre, dRadius, dFrom, dTo - dFrom, iPiecesPerTurn, rclSegments);
    };
    vArcIfInside(clAngles[uiCount - 1], clAngles[0] + CompGeom::I_TWO_PI);
    for (size_t i = 0; i + 1 < uiCount; ++i)
        vArcIfInside(clAngles[i], clAngles[i + 1]);
}

} // namespace Guidance
