/*
 * Provides plane geometry on points, segments, boxes and circles as free functions that keep no
 * state between calls. The side test and the signed line distance share one cross product, so
 * their signs agree, and the angle difference and heading conversion rest on one periodic wrap.
 * Zero-length input gets its own answer where a division by the length would follow.
 */
#include "geometry/Primitives.h"

#include "geometry/SegmentIntersection.h"

#include <algorithm>

namespace CompGeom {
namespace Primitives {

namespace {

// Left unit normal of a direction; (0, 1) for the zero vector.
xy clLeftNormal(const xy& v)
{
    const double dLen = dVectorLength(v);
    if (dLen == 0.0)
        return xy(0.0, 1.0);
    return xy(-v.y / dLen, v.x / dLen);
}

// Cross product of p1 - p0 with p - p0, grouped as the side test needs it so
// that rounding residues at the end points keep a fixed sign.
double dSideValue(const xy& p, const line& l)
{
    // For (0,0)->(10,0) and p = (3,2) this gives 20: positive, so p is on the left, and divided by
    // the length 10 it is the distance 2.
    return ((l.p0.y - l.p1.y) * p.x + (l.p1.x - l.p0.x) * p.y) + (l.p0.x * l.p1.y - l.p1.x * l.p0.y);
}

} // namespace

xy clNormalize(xy v)
{
    vNormalize(v);
    return v;
}

void vNormalize(xy& v)
{
    const double dLen = dVectorLength(v);
    if (dLen == 0.0)
        v = xy(0.0, 1.0);
    else
        v = v / dLen;
}

double dTurnAngle(const xy& a, const xy& b, bool bCounterClockwise)
{
    // From 170 to -170 degrees this gives -340, not 20, so callers that need the short turn must
    // wrap it.
    const double dTurn = dVectorAngle(b) - dVectorAngle(a);
    return bCounterClockwise ? dTurn : -dTurn;
}

double dTurnAngle(const line& a, const line& b, bool bCounterClockwise)
{
    return dTurnAngle(a.p1 - a.p0, b.p1 - b.p0, bCounterClockwise);
}

double dWrapPeriodic(double dValue, double dPeriod)
{
    if (!std::isfinite(dValue) || !std::isfinite(dPeriod) || !(dPeriod > 0.0))
        return std::nan("");
    // Whole periods one at a time keep the rounding of the usual few-turn
    // case; far-off values are brought near first so that the loop always
    // ends.
    if (std::fabs(dValue) > 64.0 * dPeriod)
        dValue = std::fmod(dValue, dPeriod);
    // fmod keeps the sign, so a negative value still needs the second loop: with period 360, -30
    // becomes 330.
    while (dValue >= dPeriod)
        dValue -= dPeriod;
    while (dValue < 0.0)
        dValue += dPeriod;
    // A value just below 0 can round up to the period itself.
    return dValue < dPeriod ? dValue : 0.0;
}

double dAngleDifference(double a, double b)
{
    // For 350 and 10 degrees d is 340, and the way round through zero, 20, is the smaller one.
    const double d = std::fabs(dNormalizeAngle(a) - dNormalizeAngle(b));
    return std::min(d, I_TWO_PI - d);
}

// Heading 90 degrees gives 360, wrapped to 0, which is east. Applying the function twice returns
// the wrapped input.
double dHeadingToAngle(double dAngle) { return dNormalizeAngle((I_TWO_PI - dAngle) + I_HALF_PI); }

const xy* pclUpperEnd(const line& l)
{
    // The result points into l, so it must not outlive the segment passed in.
    if (l.p0.y > l.p1.y)
        return &l.p0;
    if (l.p0.y < l.p1.y)
        return &l.p1;
    return l.p0.x < l.p1.x ? &l.p0 : &l.p1;
}

const xy* pclLowerEnd(const line& l)
{
    if (l.p0.y < l.p1.y)
        return &l.p0;
    if (l.p0.y > l.p1.y)
        return &l.p1;
    return l.p0.x > l.p1.x ? &l.p0 : &l.p1;
}

ESide eSide(const xy& p, const line& l)
{
    // No tolerance is applied: Same needs a value of exactly zero, so a tiny rounding residue
    // already decides for a side.
    const double c = dSideValue(p, l);
    if (c < 0.0)
        return Right;
    if (c > 0.0)
        return Left;
    return Same;
}

double dDistanceToLine(const xy& p, const line& l)
{
    if (l.p0 == l.p1)
        return dDistance(p, l.p0);
    return dSideValue(p, l) / dLength(l);
}

double dDistanceToSegment(const line& l, const xy& p, xy* pclNearest)
{
    return std::sqrt(dDistanceToSegmentSquared(l, p, pclNearest));
}

xy clOffsetVector(const line& l, double d, ESide eWhich)
{
    const double s = eWhich == Left ? d : -d;
    const xy clDir = l.p1 - l.p0;
    const double dLen = dVectorLength(clDir);
    if (dLen == 0.0)
        return xy(-s, 0.0); // taken as pointing north
    return xy(-clDir.y / dLen, clDir.x / dLen) * s;
}

xy clJoinNormal(const xy& a, const xy& b, bool bLeft, bool bNormalize)
{
    // The sum points along the bisector of the two normals: (1,0) and (0,1) give (-1,1). For
    // opposite directions it is zero, and normalising then yields (0,1) for either side.
    xy n = clLeftNormal(a) + clLeftNormal(b);
    if (!bLeft)
        n = -n;
    if (bNormalize)
        vNormalize(n);
    return n;
}

bool bSameSegment(const line& s, const line& t, double d, bool bEitherWay)
{
    if (bWithinDistance(s.p0, t.p0, d) && bWithinDistance(s.p1, t.p1, d))
        return true;
    return bEitherWay && bWithinDistance(s.p0, t.p1, d) && bWithinDistance(s.p1, t.p0, d);
}

bool bBoxesOverlap(const line& a, const line& b)
{
    // Equal boxes need this early answer, because their corners lie on the edges and fail the
    // strict inside test.
    if (&a == &b || a == b)
        return true;
    if (bInsideBox(a, b.p0) || bInsideBox(a, b.p1) || bInsideBox(b, a.p0) || bInsideBox(b, a.p1))
        return true;

    // Crossing edges: the plus-sign case, and boxes meeting along an edge.
    const line clLeftB(b.p0.x, b.p0.y, b.p0.x, b.p1.y);
    const line clBottomB(b.p0.x, b.p0.y, b.p1.x, b.p0.y);
    const line clLeftA(a.p0.x, a.p0.y, a.p0.x, a.p1.y);
    const line clBottomA(a.p0.x, a.p0.y, a.p1.x, a.p0.y);
    xy clPoint;
    // A wide box (0,4)-(10,6) and a tall one (4,0)-(6,10) have no corner inside each other, but
    // the tall one's left edge crosses the wide one's bottom edge at (4,4).
    if (eIntersectSegments(clLeftB, clBottomA, clPoint, false) == Point ||
        eIntersectSegments(clBottomB, clLeftA, clPoint, false) == Point)
        return true;

    auto bStrictlyBetween = [](double v, double dLow, double dHigh) { return dLow < v && v < dHigh; };
    auto bRangesOverlap = [&](double a0, double a1, double b0, double b1) {
        return bStrictlyBetween(b0, a0, a1) || bStrictlyBetween(b1, a0, a1) || bStrictlyBetween(a0, b0, b1) ||
               bStrictlyBetween(a1, b0, b1);
    };
    if ((a.p0.y == b.p0.y || a.p1.y == b.p1.y) && bRangesOverlap(a.p0.x, a.p1.x, b.p0.x, b.p1.x))
        return true;
    if ((a.p0.x == b.p0.x || a.p1.x == b.p1.x) && bRangesOverlap(a.p0.y, a.p1.y, b.p0.y, b.p1.y))
        return true;
    return false;
}

std::vector<xy> clIntersectCircle(const circle& k, const line& l, bool bInfiniteLine)
{
    std::vector<xy> clPoints;
    const double dr2 = dLengthSquared(l);
    if (dr2 == 0.0) {
        // The formulas below divide by the segment length.
        if (dDistanceSquared(l.p0, k.c) == k.r * k.r)
            clPoints.push_back(l.p0);
        return clPoints;
    }
    const double x1 = l.p0.x - k.c.x, y1 = l.p0.y - k.c.y;
    const double x2 = l.p1.x - k.c.x, y2 = l.p1.y - k.c.y;
    const double dx = x2 - x1, dy = y2 - y1;
    const double D = x1 * y2 - x2 * y1;
    // With the centre at the origin, r = 5 and (-10,3)->(10,3), dr2 is 400, D is -60 and dDisc is
    // 6400, so q = 80 and the points are (4,3) and (-4,3).
    const double dDisc = k.r * k.r * dr2 - D * D;
    if (dDisc < 0.0)
        return clPoints;
    // Zero dy counts as positive; a sign of 0 would cancel the x offset on horizontal lines.
    const double dSign = dy < 0.0 ? -1.0 : 1.0;
    const double q = std::sqrt(dDisc);

    auto bWithin = [](double v, double e0, double e1) {
        // A coordinate that is constant along the segment is not tested, since rounding could push
        // the computed point just off it; the other axis decides.
        return e0 == e1 || (std::min(e0, e1) <= v && v <= std::max(e0, e1));
    };
    auto vOffer = [&](const xy& p) {
        if (bInfiniteLine || (bWithin(p.x, l.p0.x, l.p1.x) && bWithin(p.y, l.p0.y, l.p1.y)))
            clPoints.push_back(p);
    };
    vOffer(xy((D * dy + dSign * dx * q) / dr2 + k.c.x, (-D * dx + std::fabs(dy) * q) / dr2 + k.c.y));
    if (dDisc > 0.0)
        vOffer(xy((D * dy - dSign * dx * q) / dr2 + k.c.x, (-D * dx - std::fabs(dy) * q) / dr2 + k.c.y));
    return clPoints;
}

} // namespace Primitives
} // namespace CompGeom
