#include "guidance/Window.h"

#include <cassert>
#include <cmath>

#include "core/Cogo.h"
#include "geometry/SlopeForm.h"

namespace Guidance {

namespace {

// Below this an offset from an edge counts as lying on it (m).
const double D_ON_EDGE = 1e-10;

using CompGeom::Primitives::dDistanceSquared;

// Tolerant inequality of the point type: within 1e-5 m in x and y is the same point.
void vAppendPoint(CPointList& rclPoints, const xy& stPoint)
{
    if (rclPoints.empty() || rclPoints.back() != stPoint)
        rclPoints.push_back(stPoint);
}

// Passes the edge a -> b when q lies on it or on the same side as the
// reference corner.
bool bPassesEdge(const xy& a, const xy& b, const xy& stRef, const xy& q)
{
    const double dSlope = (b.y - a.y) / (b.x - a.x);
    if (!std::isfinite(dSlope)) {
        // Parallel to the northing axis: compare in x.
        if (q.x == a.x)
            return true;
        return (q.x - a.x < 0.0) == (stRef.x - a.x < 0.0) && stRef.x != a.x;
    }
    const double dOffset = (q.y - a.y) - dSlope * (q.x - a.x);
    if (std::fabs(dOffset) < D_ON_EDGE)
        return true;
    const double dRefOffset = (stRef.y - a.y) - dSlope * (stRef.x - a.x);
    return (dOffset < 0.0 && dRefOffset < 0.0) || (dOffset > 0.0 && dRefOffset > 0.0);
}

// A rotation angle with its sine and cosine, kept from the previous mapping
// and recomputed only when the angle moves by 1e-4 rad or more.
struct SKeptRotation {
    bool bSet;
    double dAngle;
    double dSin;
    double dCos;

    void vUse(double dNewAngle)
    {
        if (bSet && std::fabs(dNewAngle - dAngle) < 1e-4)
            return;
        bSet = true;
        dAngle = dNewAngle;
        dSin = std::sin(dNewAngle);
        dCos = std::cos(dNewAngle);
    }
};

struct SWindowMapping {
    xy stFromOrigin;
    xy stToOrigin;
    double dScaleX;
    double dScaleY;
    const SKeptRotation* pstFirst;
    const SKeptRotation* pstSecond;

    xy stMap(const xy& p) const
    {
        const double dx = p.x - stFromOrigin.x;
        const double dy = p.y - stFromOrigin.y;
        const double x1 = (pstFirst->dCos * dx - pstFirst->dSin * dy) * dScaleX;
        const double y1 = (pstFirst->dSin * dx + pstFirst->dCos * dy) * dScaleY;
        return xy(stToOrigin.x + pstSecond->dCos * x1 - pstSecond->dSin * y1,
                  stToOrigin.y + pstSecond->dSin * x1 + pstSecond->dCos * y1);
    }
};

SWindowMapping stMakeMapping(const CWindow& clFrom, const CWindow& clTo)
{
    // Process-wide, like the rest of the console single-threaded.
    static SKeptRotation s_stTheta = {false, 0.0, 0.0, 1.0};
    static SKeptRotation s_stPhi = {false, 0.0, 0.0, 1.0};

    const xy& a0 = clFrom.stGetCorner(0);
    const xy& a1 = clFrom.stGetCorner(1);
    const xy& b0 = clTo.stGetCorner(0);
    const xy& b1 = clTo.stGetCorner(1);
    const double dAlphaFrom = atan2(a1.y - a0.y, a1.x - a0.x);
    const double dAlphaTo = atan2(b1.y - b0.y, b1.x - b0.x);
    // First edge of A onto the y axis, scale, then the y axis onto B's first edge.
    s_stTheta.vUse(CompGeom::I_HALF_PI - dAlphaFrom);
    s_stPhi.vUse(dAlphaTo - CompGeom::I_HALF_PI);

    SWindowMapping stMapping;
    stMapping.stFromOrigin = a0;
    stMapping.stToOrigin = b0;
    stMapping.dScaleX = clTo.dGetWidth() / clFrom.dGetWidth();
    stMapping.dScaleY = clTo.dGetLength() / clFrom.dGetLength();
    stMapping.pstFirst = &s_stTheta;
    stMapping.pstSecond = &s_stPhi;
    return stMapping;
}

} // namespace

CWindow::CWindow(const line& clSegment, double dWidth, bool bCentred)
    : m_dLength(CCogo::dDistance(clSegment.p0.x, clSegment.p0.y, clSegment.p1.x, clSegment.p1.y))
    , m_dWidth(dWidth)
    , m_dDirection(atan2(clSegment.p1.y - clSegment.p0.y, clSegment.p1.x - clSegment.p0.x))
{
    const xy& p0 = clSegment.p0;
    const xy& p1 = clSegment.p1;
    const double w = dWidth;
    const double h = bCentred ? w / 2.0 : 0.0;
    xy& c0 = m_astCorners[0];
    xy& c1 = m_astCorners[1];
    xy& c2 = m_astCorners[2];
    xy& c3 = m_astCorners[3];
    c0 = p0;
    c1 = p1;

    if (std::fabs(p0.x - p1.x) < 1e-30) {
        if (p0.y >= p1.y) {
            // Going south (or no length): the right is -x.
            c0.x += h;
            c1.x += h;
            c2 = xy(c1.x - w, c1.y);
            c3 = xy(c0.x - w, c0.y);
        } else {
            c0.x -= h;
            c1.x -= h;
            c2 = xy(c1.x + w, c1.y);
            c3 = xy(c0.x + w, c0.y);
        }
    } else if (std::fabs(p0.y - p1.y) < 1e-30) {
        if (p0.x >= p1.x) {
            // Going west: the right is +y.
            c0.y -= h;
            c1.y -= h;
            c2 = xy(c1.x, c1.y + w);
            c3 = xy(c0.x, c0.y + w);
        } else {
            c0.y += h;
            c1.y += h;
            c2 = xy(c1.x, c1.y - w);
            c3 = xy(c0.x, c0.y - w);
        }
    } else {
        const double dx = p0.x - p1.x;
        const double dy = p0.y - p1.y;
        const double m = -1.0 / (dy / dx); // slope across the segment
        const double d = bCentred ? w / 2.0 : w;
        double t = sqrt(d * d / (m * m + 1.0));
        if (p0.y > p1.y)
            t = -t;
        c2 = xy(p1.x + t, p1.y + t * m);
        c3 = xy(p0.x + t, p0.y + t * m);
        if (bCentred) {
            c0 = xy(p0.x - t, p0.y - t * m);
            c1 = xy(p1.x - t, p1.y - t * m);
        }
    }
}

bool CWindow::bIsInside(const xy& stPoint) const
{
    for (int i = 0; i < 4; ++i) {
        if (!bPassesEdge(m_astCorners[i], m_astCorners[(i + 1) % 4], m_astCorners[(i + 2) % 4], stPoint))
            return false;
    }
    return true;
}

int CWindow::iEdgeCrossings(const SLineSeg& clSegment, bool bLine, xy astHits[2]) const
{
    int iHits = 0;
    for (int i = 0; i < 4 && iHits < 2; ++i) {
        const line clEdge(m_astCorners[i], m_astCorners[(i + 1) % 4]);
        // Tolerant box test; the segment is bounded unless bLine, the edge always.
        if (bIntersectLines(clSegment, clEdge, &astHits[iHits], true, bLine, false))
            ++iHits;
    }
    return iHits;
}

bool CWindow::bClip(const SLineSeg& clSegment, bool bLine, xy& rstFirst, xy& rstSecond, bool& rbBoth) const
{
    const xy& a = clSegment.p0;
    const xy& b = clSegment.p1;
    xy astHits[2];
    rbBoth = true;
    if (!bLine) {
        const bool bAInside = bIsInside(a);
        const bool bBInside = bIsInside(b);
        if (bAInside && bBInside) {
            rstFirst = a;
            rstSecond = b;
            return true;
        }
        if (bAInside || bBInside) {
            const int iHits = iEdgeCrossings(clSegment, false, astHits);
            const xy& stIn = bAInside ? a : b;
            const xy& stOut = bAInside ? b : a;
            if (iHits == 0) {
                // Numerically no crossing: only the inside end is certain.
                rstFirst = stIn;
                rbBoth = false;
                return true;
            }
            // Two hits when an end lies on an edge or the segment passes a
            // corner: the one nearer the outside end is where it crosses.
            const xy& stCross = (iHits == 2 && dDistanceSquared(astHits[1], stOut) < dDistanceSquared(astHits[0], stOut))
                ? astHits[1]
                : astHits[0];
            rstFirst = bAInside ? a : stCross;
            rstSecond = bAInside ? stCross : b;
            return true;
        }
    }
    if (iEdgeCrossings(clSegment, bLine, astHits) != 2)
        return false;
    const bool bFirstNearStart = dDistanceSquared(astHits[0], a) < dDistanceSquared(astHits[0], b);
    rstFirst = bFirstNearStart ? astHits[0] : astHits[1];
    rstSecond = bFirstNearStart ? astHits[1] : astHits[0];
    return true;
}

void CWindow::vClipAndAppend(const SLineSeg& clSegment, bool bLine, CPointList& rclPoints) const
{
    xy stFirst, stSecond;
    bool bBoth = false;
    if (!bClip(clSegment, bLine, stFirst, stSecond, bBoth))
        return;
    vAppendPoint(rclPoints, stFirst);
    if (bBoth)
        vAppendPoint(rclPoints, stSecond);
}

void CWindow::vClipAndAppend(const SLineSeg& clSegment, bool bLine, CSegmentList& rclSegments) const
{
    xy stFirst, stSecond;
    bool bBoth = false;
    if (!bClip(clSegment, bLine, stFirst, stSecond, bBoth) || !bBoth)
        return;
    if (!rclSegments.empty() && rclSegments.back().p0.bNearlyEqual(stFirst)
        && rclSegments.back().p1.bNearlyEqual(stSecond))
        return;
    rclSegments.push_back(SLineSeg(stFirst, stSecond));
}

const xy& CWindow::stGetCorner(int iCorner) const
{
    assert(iCorner >= 0 && iCorner < 4);
    return m_astCorners[iCorner];
}

double CWindow::dGetLength() const
{
    return m_dLength;
}

double CWindow::dGetWidth() const
{
    return m_dWidth;
}

double CWindow::dGetDirection() const
{
    return m_dDirection;
}

void vMapBetweenWindows(CPointList& rclPoints, const CWindow& clFrom, const CWindow& clTo)
{
    const SWindowMapping stMapping = stMakeMapping(clFrom, clTo);
    for (size_t i = rclPoints.size(); i-- > 0;)
        rclPoints[i] = stMapping.stMap(rclPoints[i]);
}

void vMapSegmentsBetweenWindows(CSegmentList& rclSegments, const CWindow& clFrom, const CWindow& clTo)
{
    const SWindowMapping stMapping = stMakeMapping(clFrom, clTo);
    for (size_t i = rclSegments.size(); i-- > 0;) {
        rclSegments[i].p0 = stMapping.stMap(rclSegments[i].p0);
        rclSegments[i].p1 = stMapping.stMap(rclSegments[i].p1);
    }
}

} // namespace Guidance
