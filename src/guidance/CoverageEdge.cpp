/*
 * Finds recorded coverage beside the vehicle and lays look-ahead points along its offset edge.
 * Records must be prepared first, because the segment search reads the radii and segment bearings
 * stored in them. That search takes the nearest candidate segment, while the end search, which
 * needs no preparation, looks for a strip end to join. Side, direction and offset then steer a
 * walk from element to element, in which the stopping element and point of one leg start the next.
 */
#include "guidance/CoverageEdge.h"

#include "core/Cogo.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"
#include "geometry/Primitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Guidance {

namespace {

constexpr unsigned int I_MS_PER_DAY = 86400000u;

// The callers compare the result with angles up to 2 pi, so it has to be unsigned, whereas results
// of CCogo::dNormalizeAngle are treated here as signed and passed through fabs.
double dWrap(double dAngle) { return CompGeom::Primitives::dNormalizeAngle(dAngle); }

double dBearing(const xy& a, const xy& b) { return CCogo::dBearing(a.x, a.y, b.x, b.y); }

xy stMove(const xy& p, double dBearing, double dDistance)
{
    return xy(p.x + dDistance * std::sin(dBearing), p.y + dDistance * std::cos(dBearing));
}

const SSegListElement* pstNeighbour(const SSegListElement* pst, int iForward)
{
    return iForward != 0 ? pst->pstNext : pst->pstPrev;
}

// The bearing from stFrom to stTo lies within a quarter turn either side of the heading.
bool bAhead(const xy& stFrom, const xy& stTo, double dHeading)
{
    const double d = dWrap(dBearing(stFrom, stTo) - dHeading);
    return d <= CompGeom::I_HALF_PI || d >= 3.0 * CompGeom::I_HALF_PI;
}

bool bSamePoint(const xy& a, const xy& b) { return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4; }

} // namespace

void vSetSegmentBearing(SSegListElement* pstElement, const SSegListElement* pstFollowing)
{
    pstElement->clPosition.dSegmentBearing = dBearing(pstElement->stPoint(), pstFollowing->stPoint());
}

bool bTooRecent(unsigned int uiEndMs, unsigned int uiNowMs)
{
    unsigned int uiAge = uiNowMs - uiEndMs;
    // The unsigned subtraction wraps across midnight and adding a day wraps it back: an end at
    // 86399000 seen at 500 gives 1500 ms. Without this the strip just recorded would count as old.
    if (uiEndMs > uiNowMs && uiEndMs > 86398000u && uiNowMs < 2000u)
        uiAge += I_MS_PER_DAY;
    return uiAge <= 2999u;
}

bool bIsNearlyPerpendicular(const SSegListElement* pstElement, double dHeading)
{
    const double d = CCogo::dNormalizeAngle(pstElement->clPosition.dSegmentBearing - dHeading);
    return std::fabs(std::fabs(d) - CompGeom::I_HALF_PI) < CompGeom::I_PI / 8.0;
}

bool bIsPerpendicular(const xy& a, const xy& b, const xy& p, const xy& clNearest)
{
    const double d = CCogo::dNormalizeAngle(dBearing(clNearest, p) - dBearing(a, b));
    return std::fabs(std::fabs(d) - CompGeom::I_HALF_PI) < 0.01;
}

EWedge eWedgeAt(double dCurrent, double dNext, double dToPoint)
{
    const double dRev = dWrap(dCurrent + CompGeom::I_PI);
    // dW is the clockwise angle from the way back along the current segment to the next one. Above
    // pi the path bends right and the gap lies on its left. North then east gives dW = 3 pi / 2
    // and a gap from west to north; a point at 350 degrees has t = 80 of 90 degrees, past the
    // half, so the next segment gets it.
    const double dW = dWrap(dNext - dRev);
    if (dW > CompGeom::I_PI) {
        const double t = dWrap(dToPoint - dWrap(dRev + CompGeom::I_HALF_PI));
        if (t > dW - CompGeom::I_PI)
            return WEDGE_SKIP;
        return t > (dW - CompGeom::I_PI) / 2.0 ? WEDGE_NEXT : WEDGE_CURRENT;
    }
    // In a left bend the gap starts at the next segment's right-hand perpendicular, so here the
    // lower half belongs to the next segment. North then west gives a gap from north to east.
    const double t = dWrap(dToPoint - dWrap(dNext + CompGeom::I_HALF_PI));
    if (t > CompGeom::I_PI - dW)
        return WEDGE_SKIP;
    return t <= (CompGeom::I_PI - dW) / 2.0 ? WEDGE_NEXT : WEDGE_CURRENT;
}

int CDebounce::iUpdate(bool bSameRecord, int iValue)
{
    if (!bSameRecord) {
        m_iCandidate = iValue;
        m_iCount = 1;
        m_iLatched = -1;
        return iValue;
    }
    if (iValue == m_iCandidate) {
        ++m_iCount;
    } else {
        m_iCandidate = iValue;
        m_iCount = 1;
    }
    // The fourth equal answer in a row latches; until then answers pass straight through. A
    // latched 1 outlasts three answers of 0 and gives way to the fourth. Since -1 marks the
    // unlatched state, an answer of -1 cannot be held.
    if (m_iCount > 3)
        m_iLatched = m_iCandidate;
    return m_iLatched != -1 ? m_iLatched : iValue;
}

void vSetCoverageSearchValues(CPolylineRecord& rclRecord, double dNearMargin, double dSearchMargin)
{
    const double w = rclRecord.fWidth / 2.0;
    rclRecord.fInnerRadius = static_cast<float>(w + dNearMargin);
    rclRecord.fInnerRadiusSq = rclRecord.fInnerRadius * rclRecord.fInnerRadius;
    rclRecord.fOuterRadius = static_cast<float>(w + dSearchMargin);
    rclRecord.fHalfWidthSq = static_cast<float>(w * w);
}

void vPrepareCoverageRecord(CPolylineRecord& rclRecord, double dNearMargin, double dSearchMargin)
{
    vSetCoverageSearchValues(rclRecord, dNearMargin, dSearchMargin);
    // The last element's bearing is left as it was, since no segment starts there; the search
    // therefore reads a vertex's bearing only after checking that it has a next element.
    for (SSegListElement* pst = rclRecord.pstHead; pst != nullptr && pst->pstNext != nullptr; pst = pst->pstNext)
        vSetSegmentBearing(pst, pst->pstNext);
}

void vPrepareCoverageRecords(CGeoObjectSet* pclRecords, double dNearMargin, double dSearchMargin)
{
    if (pclRecords == nullptr)
        return;
    for (auto it = pclRecords->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclRecords->end(); ++it)
        vPrepareCoverageRecord(*static_cast<CPolylineRecord*>(*it), dNearMargin, dSearchMargin);
}

bool bFindNearestCoverageSegment(const std::vector<SCoverageCandidate>& clCandidates, const xy& p, double dHeading,
                                 unsigned int uiNowMs, SCoverageSegment& rstFound)
{
    rstFound = SCoverageSegment();
    SCoverageSegment& stFound = rstFound;
    // The element passed in must have a next one. The near flag is only raised here, so a closer
    // segment taken later inherits it. A segment running across the heading must be within half
    // the recorded width, others within the inner radius.
    auto vTake = [&](const SCoverageCandidate& stCandidate, const SSegListElement* pstStart, double dSq) {
        stFound.stA = pstStart->stPoint();
        stFound.stB = pstStart->pstNext->stPoint();
        stFound.pstElement = pstStart;
        stFound.pclRecord = stCandidate.pclRecord;
        stFound.bFound = true;
        if (!stFound.bNear) {
            const CPolylineRecord& clR = *stCandidate.pclRecord;
            stFound.bNear = bIsNearlyPerpendicular(pstStart, dHeading) ? dSq < clR.fHalfWidthSq
                                                                       : dSq < clR.fInnerRadiusSq;
        }
        stFound.dDistanceSq = dSq;
    };
    for (const SCoverageCandidate& stCandidate : clCandidates) {
        const SSegListElement* pstA = stCandidate.pstElement;
        const SSegListElement* pstB = pstA != nullptr ? pstA->pstNext : nullptr;
        if (pstB == nullptr || stCandidate.pclRecord == nullptr)
            continue;
        if (bTooRecent(static_cast<unsigned int>(pstB->clPosition.iMsOfDay), uiNowMs))
            continue;
        const xy a = pstA->stPoint();
        const xy b = pstB->stPoint();
        if (bSamePoint(p, a) || bSamePoint(p, b)) {
            // On a vertex: the segment is taken outright where the chain goes on.
            const bool bTake = bSamePoint(p, a) ? pstA->pstPrev != nullptr : pstB->pstNext != nullptr;
            if (!bTake)
                continue;
            // Distance zero cannot be beaten, so the search stops at this candidate without
            // looking at the rest. At an open end of the chain the candidate was dropped above
            // instead.
            stFound.stA = a;
            stFound.stB = b;
            stFound.pstElement = pstA;
            stFound.pclRecord = stCandidate.pclRecord;
            stFound.bFound = true;
            stFound.bNear = true;
            stFound.dDistanceSq = 0.0;
            break;
        }
        const double dMargin = stCandidate.pclRecord->fOuterRadius;
        if (p.x < std::min(a.x, b.x) - dMargin || p.x > std::max(a.x, b.x) + dMargin ||
            p.y < std::min(a.y, b.y) - dMargin || p.y > std::max(a.y, b.y) + dMargin)
            continue;
        xy stNearest;
        const double dSq = CompGeom::Primitives::dDistanceToSegmentSquared(line(a, b), p, &stNearest);
        // On a tie the earlier candidate stays, so the order of the candidates matters.
        if (stFound.bFound && !(dSq < stFound.dDistanceSq))
            continue;
        if (!(dSq < dMargin * dMargin))
            continue;
        const bool bAtA = bSamePoint(stNearest, a);
        const bool bAtB = !bAtA && bSamePoint(stNearest, b);
        // A nearest point inside the segment, or p square to it at an end, needs no wedge test.
        // Otherwise a nearest point at A takes nothing: that vertex is settled by the segment
        // ending there, if it is a candidate too.
        if ((!bAtA && !bAtB) || bIsPerpendicular(a, b, p, stNearest)) {
            vTake(stCandidate, pstA, dSq);
        } else if (bAtB && pstB->pstNext != nullptr) {
            const EWedge e = eWedgeAt(pstA->clPosition.dSegmentBearing, pstB->clPosition.dSegmentBearing,
                                      dBearing(b, p));
            if (e == WEDGE_CURRENT)
                vTake(stCandidate, pstA, dSq);
            else if (e == WEDGE_NEXT)
                vTake(stCandidate, pstB, dSq);
        }
    }
    return stFound.bFound;
}

bool bTestCoverageEnd(const SSegListElement* pstEnd, int iSide, double dOffset, double dBest, const xy& p,
                      double dHeading, double& rdDistanceSq, xy& rstCandidate)
{
    const SSegListElement* pstNeighbour = pstEnd->pstNext != nullptr ? pstEnd->pstNext : pstEnd->pstPrev;
    if (pstNeighbour == nullptr)
        return false;
    // h points out of the strip, so h + pi / 2 is on the right when leaving it and on the left
    // when walking inward, which matches side 0 in vOffsetVertex. With h = 0, side 0 lies due east
    // of the end.
    const double h = dBearing(pstNeighbour->stPoint(), pstEnd->stPoint());
    const double a = iSide == 0 ? h + CompGeom::I_HALF_PI : h - CompGeom::I_HALF_PI;
    rstCandidate = stMove(pstEnd->stPoint(), a, dOffset);
    if (std::fabs(CCogo::dNormalizeAngle(dBearing(p, rstCandidate) - dHeading)) >= CompGeom::I_HALF_PI)
        return false;
    if (std::fabs(CCogo::dNormalizeAngle(h + CompGeom::I_PI - dHeading)) >= CompGeom::I_HALF_PI)
        return false;
    const double dx = rstCandidate.x - p.x;
    const double dy = rstCandidate.y - p.y;
    rdDistanceSq = dx * dx + dy * dy;
    return rdDistanceSq < dBest;
}

bool bFindCoverageEnd(CGeoObjectSet* pclRecords, double dSwathWidth, const xy& p, double dHeading,
                      const CPolylineRecord* pclRecording, SCoverageEnd& rstEnd)
{
    rstEnd = SCoverageEnd();
    SCoverageEnd& stWinner = rstEnd;
    if (pclRecords == nullptr)
        return false;
    // This squared limit shrinks with each accepted end, so a later one must be strictly nearer. A
    // swath of 24 m starts it at 36 m squared, 1296.
    double dBest = 1.5 * dSwathWidth * 1.5 * dSwathWidth;
    for (auto it = pclRecords->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclRecords->end(); ++it) {
        const CPolylineRecord* pclRecord = dynamic_cast<const CPolylineRecord*>(*it);
        if (pclRecord == nullptr || pclRecord->uiCount < 11 || pclRecord->pstHead == nullptr ||
            pclRecord->pstTail == nullptr)
            continue;
        const double dOffset = dSwathWidth / 2.0 + pclRecord->fWidth / 2.0;
        // Tests 0 and 1 are the two sides of the first end, 2 and 3 those of the last, so the
        // break at test 2 skips both sides of the recording's last end.
        for (int iTest = 0; iTest < 4; ++iTest) {
            const bool bFirst = iTest < 2;
            if (!bFirst && pclRecord == pclRecording)
                break;
            const SSegListElement* pstEnd = bFirst ? pclRecord->pstHead : pclRecord->pstTail;
            const SSegListElement* pstInward = bFirst ? pstEnd->pstNext : pstEnd->pstPrev;
            if (pstInward == nullptr)
                continue;
            double dSq = 0.0;
            xy stCandidate;
            if (!bTestCoverageEnd(pstEnd, iTest % 2, dOffset, dBest, p, dHeading, dSq, stCandidate))
                continue;
            dBest = dSq;
            stWinner.bFound = true;
            stWinner.pclRecord = pclRecord;
            stWinner.pstEnd = pstEnd;
            stWinner.iSide = iTest % 2;
            stWinner.iForward = bFirst ? 1 : 0;
            stWinner.dOffset = dOffset;
            stWinner.stA = pstEnd->stPoint();
            stWinner.stB = pstInward->stPoint();
        }
    }
    // dBest now holds the winner's own squared distance. A refused winner is not replaced by the
    // runner-up; the result goes back to not found.
    if (stWinner.bFound && CompGeom::Primitives::dDistanceSquared(p, stWinner.stA) < dBest)
        stWinner = SCoverageEnd();
    return stWinner.bFound;
}

double dGetExtHeading(const SSegListElement* pstElement, int iVertices)
{
    assert(iVertices >= 2);
    const bool bForward = pstElement->pstNext != nullptr;
    const SSegListElement* pstBefore = pstElement;
    const SSegListElement* pst = pstNeighbour(pstElement, bForward ? 1 : 0);
    double dSum = 0.0;
    int iCount = 0;
    for (int i = 1; i < iVertices && pst != nullptr; ++i) {
        // Each bearing runs from the deeper element back towards the starting one, so at a chain
        // end it points outward, the way pclWalkCoverageEdge extends the strip. A lone element
        // yields 0.
        dSum += dBearing(pst->stPoint(), pstBefore->stPoint());
        ++iCount;
        pstBefore = pst;
        pst = pstNeighbour(pst, bForward ? 1 : 0);
    }
    return iCount == 0 ? 0.0 : dSum / iCount;
}

void vOffsetVertex(const SSegListElement* pstElement, int iSide, int iForward, double dOffset, xy& rstResult)
{
    double b = 0.0;
    if (const SSegListElement* pstAhead = pstNeighbour(pstElement, iForward))
        b = dBearing(pstElement->stPoint(), pstAhead->stPoint());
    else if (const SSegListElement* pstBehind = pstNeighbour(pstElement, iForward != 0 ? 0 : 1))
        b = dBearing(pstBehind->stPoint(), pstElement->stPoint());
    // 5 pi / 2 is a quarter turn to the right, 3 pi / 2 one to the left. At the last vertex b
    // comes from the segment behind, so it still follows the walk.
    const double a = b + (iSide == 1 ? 5.0 : 3.0) * CompGeom::I_HALF_PI;
    rstResult = stMove(pstElement->stPoint(), a, dOffset);
}

const SSegListElement* pclWalkCoverageEdge(const SSegListElement* pstElement, int iSide, int iForward, int iSteps,
                                           const xy& stStart, double dDistance, double dOffset, bool bAcceptAny,
                                           const xy& stReference, double dHeading, xy& rstResult)
{
    const SSegListElement* pst = pstElement;
    double dLast = 0.0;
    bool bOffEnd = false;
    // Running out of elements during these steps leaves dLast at 0, so any positive distance is
    // then met by extending past the end.
    for (int i = 0; i < iSteps; ++i) {
        const SSegListElement* pstOn = pstNeighbour(pst, iForward);
        if (pstOn == nullptr) {
            bOffEnd = true;
            break;
        }
        pst = pstOn;
    }
    while (!bOffEnd) {
        vOffsetVertex(pst, iSide, iForward, dOffset, rstResult);
        const double r = std::hypot(rstResult.x - stStart.x, rstResult.y - stStart.y);
        if (r >= dDistance && (bAcceptAny || bAhead(stReference, rstResult, dHeading)))
            return pst;
        const SSegListElement* pstOn = pstNeighbour(pst, iForward);
        if (pstOn == nullptr) {
            dLast = r;
            bOffEnd = true;
        } else {
            pst = pstOn;
        }
    }
    // If the last offset vertex was far enough but not ahead, this is skipped and rstResult keeps
    // that vertex. Otherwise the point is set dDistance beyond the end vertex, then moved sideways
    // by the offset.
    if (dDistance > dLast) {
        const double h = dGetExtHeading(pst, 3);
        const double a = iSide != 0 ? h + CompGeom::I_HALF_PI : h - CompGeom::I_HALF_PI;
        rstResult = stMove(stMove(pst->stPoint(), h, dDistance), a, dOffset);
    }
    return pst;
}

void vFillCoverageEdgePoints(double dSpeed, double dHeading, const SSegListElement* pstStart, bool bBoomOffset,
                             int iSide, int iForward, double dOffset, const xy& stReference, const xy& stHeld,
                             CPointList& rclPoints)
{
    // These are leg lengths, each measured from the previous point: at 2 m/s the legs are 4, 4, 8
    // and 16 m, which add up to 4, 8, 16 and 32 m.
    const double adDistances[4] = {dSpeed < 3.0 ? 2.0 * dSpeed : 6.0, dSpeed < 3.0 ? 2.0 * dSpeed : 6.0,
                                   dSpeed < 3.0 ? 4.0 * dSpeed : 12.0, dSpeed < 3.0 ? 8.0 * dSpeed : 24.0};
    const xy stStart = bBoomOffset ? stReference : stHeld;
    rclPoints.assign(4, stStart);
    if (pstStart == nullptr)
        return;
    const SSegListElement* pst = pstStart;
    xy stFrom = stStart;
    for (int k = 0; k < 4; ++k) {
        pst = pclWalkCoverageEdge(pst, iSide, iForward, 2, stFrom, adDistances[k], dOffset, false, stReference,
                                  dHeading, rclPoints[k]);
        stFrom = rclPoints[k];
    }
    // The path never turns back towards the start.
    auto dDistSq = [&stStart](const xy& p) {
        return (p.x - stStart.x) * (p.x - stStart.x) + (p.y - stStart.y) * (p.y - stStart.y);
    };
    for (int k = 1; k < 4; ++k) {
        // The first point nearer to the start than its predecessor, and those after it, collapse
        // onto that predecessor: squared distances 16, 64, 50, 200 leave points 2 and 3 equal to
        // point 1.
        if (dDistSq(rclPoints[k]) < dDistSq(rclPoints[k - 1])) {
            for (int j = k; j < 4; ++j)
                rclPoints[j] = rclPoints[k - 1];
            break;
        }
    }
}

} // namespace Guidance
