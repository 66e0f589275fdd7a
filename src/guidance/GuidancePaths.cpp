// Guide geometry for drawing: the path and the segments of one pass of the
// active pattern, clipped to a window. Built only while the last directions
// are valid, from the same guide objects the directions use.
#include "guidance/Guidance.h"

#include <cassert>

#include "core/Cogo.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "geometry/Constants.h"
#include "guidance/CircleArcs.h"

using Guidance::CPointList;
using Guidance::CSegmentList;
using Guidance::CWindow;

namespace {

// Largest pass radius (m) drawn as a ring in the path, and as arcs among the segments.
const double D_MAX_PATH_RADIUS = 1000.0;
const double D_MAX_SEGMENT_RADIUS = 10000.0;
const int I_RING_POINTS_PER_QUARTER = 20;
// Matches the ring's 20 points per quarter, 80 to a turn. At the 10000 m limit one piece spans
// about 785 m.
const int I_ARC_PIECES_PER_TURN = 80;

// Clipping flags of CWindow::vClipAndAppend.
const bool B_CLIP_SEGMENT = false;
const bool B_CLIP_LINE = true;

xy stXY(const CPosition& clPosition) { return xy(clPosition.dEasting, clPosition.dNorthing); }

// Appends p unless it equals the last point within the point tolerance.
void vAppendDistinct(CPointList& rclPoints, const xy& p)
{
    // The empty test must come first, because back() on an empty vector is undefined. The
    // comparison looks at the last kept point alone, so a ring that returns to its start keeps its
    // closing point.
    if (rclPoints.empty() || !rclPoints.back().bNearlyEqual(p))
        rclPoints.push_back(p);
}

// Each consecutive pair of the points as a segment, clipped into the list.
template <class TList>
void vClipChain(const CWindow& clWindow, const CPointList& clPoints, TList& rclList)
{
    // Starting at 1 makes an empty or one-point list add nothing. No closing edge is made from the
    // last point back to the first.
    for (size_t i = 1; i < clPoints.size(); ++i)
        clWindow.vClipAndAppend(SLineSeg(clPoints[i - 1], clPoints[i]), B_CLIP_SEGMENT, rclList);
}

// The vertices of a position list in stored order.
CPointList clVertices(const CGeoDataSet& clPolygon)
{
    CPointList clPoints;
    clPoints.reserve(clPolygon.uiCount);
    for (const CGeoDataSet::SListElement& stVertex : clPolygon)
        clPoints.push_back(stXY(stVertex.clPosition));
    return clPoints;
}

// The first object of the class in the set, as a position list; null when none.
const CGeoDataSet* pclFirstOfClass(CGeoObjectSet& rclSet, int iClass)
{
    const CGeoObjectSet::iterator it = rclSet.begin(iClass);
    if (it == rclSet.end())
        return nullptr;
    // An object of another type gives null here, which callers treat like an empty class.
    return dynamic_cast<const CGeoDataSet*>(*it);
}

} // namespace

// ---- guide paths and segments for drawing -------------------------------

bool CGuidance::bGetShiftedABPass(int iPass, SLineSeg& rclSegment) const
{
    if (m_pclABLine == nullptr || !m_pclABLine->iInitialized())
        return false;
    // The end points belong to the line's current pass, so iPass counts from that pass and not
    // from the original A-B line.
    const long lPass = m_pclABLine->lGetPassNumber();
    CGuideline::SPassEndPoint stA, stB;
    m_pclABLine->iGetPassEndPoint(lPass, &stA, CGuideline::I_END_A);
    m_pclABLine->iGetPassEndPoint(lPass, &stB, CGuideline::I_END_B);
    xy a(stA.dEasting, stA.dNorthing);
    xy b(stB.dEasting, stB.dNorthing);
    if (iPass != 0) {
        // +k is k swath widths to the left of A -> B.
        const double dBearing = m_pclABLine->dGetHeading() - CompGeom::I_HALF_PI;
        // Both ends move by the same bearing and distance, which keeps the shifted pass parallel
        // and equally long. With iPass 2 and a 12 m swath, dDistance is -24.
        const double dDistance = -iPass * m_dSwathWidth;
        a = CCogo::stPointAt(a, dBearing, dDistance);
        b = CCogo::stPointAt(b, dBearing, dDistance);
    }
    rclSegment = SLineSeg(a, b);
    return true;
}

bool CGuidance::bGetCirclePass(int iPass, double dMaxRadius, xy& rstCentre, double& rdRadius) const
{
    if (!m_bHaveCircle || m_pclGuideCircle == nullptr)
        return false;
    const CGuideCircle& clCircle = *m_pclGuideCircle;
    // iPass is relative to the circle's current pass. With a boom of 10 m, current pass 2, iPass
    // -1 and a base radius of 50 m, the result is 10 * 1 + 50 = 60 m. Passes inward beyond the
    // centre come out negative and are refused. rdRadius is written even when the result is false,
    // rstCentre is not.
    rdRadius = clCircle.dGetBoomWidth() * static_cast<double>(clCircle.lGetPass() + iPass) + clCircle.m_dRadius;
    if (rdRadius < 0.0 || rdRadius > dMaxRadius)
        return false;
    rstCentre = clCircle.clGetCenter();
    return true;
}

CPointList CGuidance::clCurvedABPassPoints(const CWindow& clWindow, int iPass) const
{
    CPointList clPoints;
    if (!m_bHaveCurvedAB || m_pclCurvedAB == nullptr || m_pclCurvedAB->uiGetCount() < 2)
        return clPoints;
    const xy astCorners[4] = {clWindow.stGetCorner(0), clWindow.stGetCorner(1), clWindow.stGetCorner(2),
                              clWindow.stGetCorner(3)};
    // The points come back unclipped after the shift to the pass; both callers clip them through
    // vClipChain.
    clPoints = m_pclCurvedAB->clGetCurvePoints(astCorners);
    for (xy& p : clPoints)
        p = m_pclCurvedAB->clPassPoint(p, iPass);
    return clPoints;
}

const CGeoDataSet* CGuidance::pclNecklacePolygon(int iClass) const
{
    // Guards the dereference of the polygon set below.
    if (!bHaveNecklace())
        return nullptr;
    return pclFirstOfClass(*m_pclNecklacePolygonData, iClass);
}

CPointList CGuidance::clGuidePath(const CWindow& clWindow, int iPass) const
{
    CPointList clPath;
    if (!bLastDirectionsValid())
        return clPath;
    switch (static_cast<int>(m_ePattern)) {
    case Guidance::I_PATTERN_AB: {
        SLineSeg clSegment;
        // Clipped as a line and not as a segment, so the pass runs across the window even where A
        // and B lie inside it.
        if (bGetShiftedABPass(iPass, clSegment))
            clWindow.vClipAndAppend(clSegment, B_CLIP_LINE, clPath);
        break;
    }
    case Guidance::I_PATTERN_CIRCLE: {
        xy stCentre;
        double dRadius = 0.0;
        if (!bGetCirclePass(iPass, D_MAX_PATH_RADIUS, stCentre, dRadius))
            break;
        // Points are kept or dropped whole, with no crossing computed at the window edge. Where
        // the ring leaves the window and comes back, the points on either side of the gap become
        // neighbours in the path.
        for (const xy& p : Guidance::clCircleRing(stCentre, dRadius, I_RING_POINTS_PER_QUARTER))
            if (clWindow.bIsInside(p))
                vAppendDistinct(clPath, p);
        break;
    }
    case Guidance::I_PATTERN_CURVE_AB:
        vClipChain(clWindow, clCurvedABPassPoints(clWindow, iPass), clPath);
        break;
    case Guidance::I_PATTERN_NECKLACE: {
        const CGeoDataSet* pclPolygon = nullptr;
        // Pass 0 prefers the boundary polygon and falls back to the guide polygon; other passes go
        // straight to the guide polygon.
        if (iPass == 0)
            pclPolygon = pclNecklacePolygon(CGeoData::I_CLASS_POLYGON_BND);
        if (pclPolygon == nullptr)
            pclPolygon = pclNecklacePolygon(CGeoData::I_CLASS_POLYGON_GUIDE);
        if (pclPolygon == nullptr)
            break;
        for (const xy& p : clVertices(*pclPolygon))
            if (clWindow.bIsInside(p))
                vAppendDistinct(clPath, p);
        break;
    }
    case Guidance::I_PATTERN_ADAPTIVECURVE: {
        if (!m_bHaveAdaptiveCurve || m_pclAdaptiveCurve == nullptr)
            break;
        CSegmentList clSegments;
        m_pclAdaptiveCurve->vGuideSegments(clWindow, clSegments);
        // A single segment yields no path; at least two are needed.
        if (clSegments.size() < 2)
            break;
        // The first start point plus each end point turns n segments into n + 1 points: a-b, b-c,
        // c-d become a, b, c, d. This relies on the segments joining end to end, since a gap would
        // be bridged silently.
        clPath.push_back(clSegments.front().p0);
        for (const SLineSeg& clSegment : clSegments)
            clPath.push_back(clSegment.p1);
        break;
    }
    case Guidance::I_PATTERN_HEADLAND:
        // Headland is not expected here: debug builds stop, and with NDEBUG the path stays empty.
        assert(1 == 0);
        break;
    default:
        // None, contour, 2 and values outside the patterns: no path.
        break;
    }
    return clPath;
}

CSegmentList CGuidance::clGuideSegments(const CWindow& clWindow, int iPass) const
{
    CSegmentList clSegments;
    if (!bLastDirectionsValid())
        return clSegments;
    switch (static_cast<int>(m_ePattern)) {
    case Guidance::I_PATTERN_AB: {
        SLineSeg clSegment;
        if (bGetShiftedABPass(iPass, clSegment))
            clWindow.vClipAndAppend(clSegment, B_CLIP_LINE, clSegments);
        break;
    }
    case Guidance::I_PATTERN_CONTOUR:
        // The contour has a single line, the current guide points, so other passes give no
        // segments.
        if (iPass == 0)
            vClipChain(clWindow, m_vclGuidePoints, clSegments);
        break;
    case Guidance::I_PATTERN_CIRCLE: {
        xy stCentre;
        double dRadius = 0.0;
        if (bGetCirclePass(iPass, D_MAX_SEGMENT_RADIUS, stCentre, dRadius))
            Guidance::vCircleArcsInWindow(clWindow, stCentre, dRadius, I_ARC_PIECES_PER_TURN, clSegments);
        break;
    }
    case Guidance::I_PATTERN_CURVE_AB:
        vClipChain(clWindow, clCurvedABPassPoints(clWindow, iPass), clSegments);
        break;
    case Guidance::I_PATTERN_NECKLACE: {
        // The choice differs from clGuidePath: pass 0 takes the guide polygon, other passes the
        // boundary, and neither falls back to the other.
        const CGeoDataSet* pclPolygon = pclNecklacePolygon(iPass == 0 ? CGeoData::I_CLASS_POLYGON_GUIDE
                                                                      : CGeoData::I_CLASS_POLYGON_BND);
        if (pclPolygon != nullptr)
            vClipChain(clWindow, clVertices(*pclPolygon), clSegments);
        break;
    }
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        if (m_bHaveAdaptiveCurve && m_pclAdaptiveCurve != nullptr)
            m_pclAdaptiveCurve->vGuideSegments(clWindow, clSegments);
        break;
    case Guidance::I_PATTERN_HEADLAND:
        assert(1 == 0);
        break;
    default:
        break;
    }
    return clSegments;
}

void CGuidance::clGuidePathExtended(const CWindow& clWindow, CPointList& rclPoints, int iPass) const
{
    // Cleared before the checks, so a caller who reuses the list gets no stale points when there
    // is no curve.
    rclPoints.clear();
    if (!m_bHaveCurvedAB || m_pclCurvedAB == nullptr || m_pclCurvedAB->uiGetCount() < 2)
        return;
    CGuideCurvedAB& rclCurve = *m_pclCurvedAB;
    // The draw cursor is state inside the shared curve object, although this method is const. It
    // is reset on entry and again on each exit after this point, so the next walk begins at the
    // first point.
    rclCurve.vResetDrawCursor();
    double dEasting = 0.0, dNorthing = 0.0;
    if (rclCurve.uiGetNextPosToDraw(dEasting, dNorthing) == 0) {
        rclCurve.vResetDrawCursor();
        return;
    }
    xy stPrev = rclCurve.clPassPoint(xy(dEasting, dNorthing), iPass);

    // Far enough beyond either end to leave the window.
    const double dReach = clWindow.dGetLength() + clWindow.dGetWidth();
    // One heading serves both extensions: backwards from the first point and forwards from the
    // last. For a 300 by 400 m window dReach is 700 m, more than the 500 m diagonal.
    const double dHeading = rclCurve.dGetHeading();
    const xy stBehind = Guidance::clPointAt(stPrev, dHeading, -dReach, Guidance::I_BEARING);
    clWindow.vClipAndAppend(SLineSeg(stBehind, stPrev), B_CLIP_SEGMENT, rclPoints);
    // Must be taken before the curve pieces are added, because it records whether the lead-in
    // alone left points in the list.
    const bool bFromStart = !rclPoints.empty();

    // stPrev carries over from piece to piece, so neighbours share an end point, and after the
    // loop it holds the last curve point, where the end piece starts.
    while (rclCurve.uiGetNextPosToDraw(dEasting, dNorthing) != 0) {
        const xy stNext = rclCurve.clPassPoint(xy(dEasting, dNorthing), iPass);
        clWindow.vClipAndAppend(SLineSeg(stPrev, stNext), B_CLIP_SEGMENT, rclPoints);
        stPrev = stNext;
    }

    const SLineSeg clEndPiece(stPrev, Guidance::clPointAt(stPrev, dHeading, dReach, Guidance::I_BEARING));
    // Decides whether part of the curve itself is visible. A visible lead-in with no curve piece
    // leaves two points and bFromStart true, so the else branch runs. A hidden lead-in and one
    // visible curve piece also leave two points, but bFromStart is false and the end piece is
    // appended.
    if (rclPoints.size() > 2 || (!rclPoints.empty() && !bFromStart)) {
        clWindow.vClipAndAppend(clEndPiece, B_CLIP_SEGMENT, rclPoints);
    } else {
        // Nothing of the curve itself is visible: the pass's straight line across the window.
        rclPoints.clear();
        clWindow.vClipAndAppend(clEndPiece, B_CLIP_LINE, rclPoints);
        // Pass 0 keeps the straight line unconditionally. Another pass keeps it only when it
        // crosses the window in two points that both lie outside the curve's span; otherwise the
        // list ends up empty.
        if (iPass != 0
            && !(rclPoints.size() == 2 && !rclCurve.bInCurveSpan(rclPoints[0])
                 && !rclCurve.bInCurveSpan(rclPoints[1])))
            rclPoints.clear();
    }
    rclCurve.vResetDrawCursor();
}
