/*
 * Turns the recorded coverage beside the vehicle into a temporary straight guideline and its
 * look-ahead points. A mesh query gathers candidate segments and the nearest-segment search picks
 * one; a record end to join is looked for only when that search finds nothing. Either result goes
 * to the line builder, whose side, order and start element then feed the point filler. The last
 * record and element are kept between calls so that the debounces can tell a continued strip from
 * a new one; both are only compared here, so they may outlive what they point to.
 */
#include "guidance/CoverageEdgeLine.h"

#include "core/Cogo.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/RecordMesh.h"
#include "geometry/Constants.h"

#include <cmath>
#include <utility>

namespace Guidance {

namespace {

// A temporary line from a to b with boom width dOffset, numbered 1 and active.
std::unique_ptr<CGuideline> pclNewLine(const xy& a, const xy& b, double dOffset, int iZone, int iHemisphere)
{
    std::unique_ptr<CGuideline> pcl(new CGuideline(iZone, iHemisphere));
    pcl->vSetBoomWidth(dOffset);
    CPosition clA(a.x, a.y, -1, -1);
    CPosition clB(b.x, b.y, -1, -1);
    // a goes in before b, and that order gives the line its direction, so the caller must settle
    // it beforehand.
    pcl->vAddElement(&clA, true);
    pcl->vAddElement(&clB, true);
    pcl->vSetID(1);
    pcl->vSetActive(true);
    return pcl;
}

} // namespace

bool bHaveCoverage(const CGeoObjectSet* pclRecords)
{
    return pclRecords != nullptr && pclRecords->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD) != 0;
}

bool CCoverageEdgeLine::bFollowsLast(const SSegListElement* pstElement) const
{
    if (pstElement == m_pstLastElement)
        return true;
    // Only the elements reached from the new one are followed: the one taken
    // last may belong to a record that is gone.
    const SSegListElement* pstAhead = pstElement;
    const SSegListElement* pstBehind = pstElement;
    // Two steps each way: with elements e1 to e6 in a record and e3 taken last, e1 to e5 follow it
    // and e6 does not. A walk that runs off an end stays null, and the null tests keep it from
    // matching a forgotten (null) last element.
    for (int i = 0; i < 2; ++i) {
        pstAhead = pstAhead != nullptr ? pstAhead->pstNext : nullptr;
        pstBehind = pstBehind != nullptr ? pstBehind->pstPrev : nullptr;
        if ((pstAhead != nullptr && pstAhead == m_pstLastElement) ||
            (pstBehind != nullptr && pstBehind == m_pstLastElement))
            return true;
    }
    return false;
}

void CCoverageEdgeLine::vMakeCoverageEdgeLine(const SCoverageSegment& stSegment, const SCoverageEnd& stEnd,
                                              double dSwathWidth, const CPosition& clReference, double dHeading,
                                              int iZone, int iHemisphere, SLine& rstLine)
{
    // Reset first, so that both early returns leave pclLine null. Callers must test pclLine and
    // not dOffset, which can already be set by then.
    rstLine = SLine();
    SLine& stLine = rstLine;
    if (stSegment.bFound) {
        // Spacing of the two centre lines at which the strips just touch: a 20 m swath beside a 10
        // m strip gives 10 + 5 = 15 m.
        stLine.dOffset = dSwathWidth / 2.0 + stSegment.pclRecord->fWidth / 2.0;
        xy a = stSegment.stA;
        xy b = stSegment.stB;
        int iOrder = 1;
        // A segment recorded against the direction of travel is turned round, so that the line's
        // right is the vehicle's right. A segment bearing north with the vehicle heading south
        // differs by pi, more than pi/2: the ends swap and order 0 makes the look-ahead walk
        // against the next links.
        if (std::fabs(CCogo::dNormalizeAngle(CCogo::dBearing(a.x, a.y, b.x, b.y) - dHeading)) >
            CompGeom::I_HALF_PI) {
            std::swap(a, b);
            iOrder = 0;
        }
        // The negated comparison also refuses a NaN width, which a plain "<= 0" would let through.
        if (!(stLine.dOffset > 0.0)) {
            vForgetRecord();
            return;
        }
        stLine.pclLine = pclNewLine(a, b, stLine.dOffset, iZone, iHemisphere);
        // The pass the vehicle lies in decides the side.
        stLine.pclLine->bUpdatePositionSwitchPass(clReference, dHeading);
        const int iSide = stLine.pclLine->lGetCurrentPass() != -1 ? 1 : 0;
        // Must be worked out before the last record and element are overwritten below, or each
        // segment would seem to follow itself.
        const bool bSame = stSegment.pclRecord == m_pclLastRecord && bFollowsLast(stSegment.pstElement);
        stLine.iSide = m_clSide.iUpdate(bSame, iSide);
        stLine.iForward = m_clOrder.iUpdate(bSame, iOrder);
        m_pclLastRecord = stSegment.pclRecord;
        m_pstLastElement = stSegment.pstElement;
        stLine.pstStart = stSegment.pstElement;
    } else {
        // The next found segment starts both debounces afresh.
        vForgetRecord();
        if (!stEnd.bFound || !(stEnd.dOffset > 0.0))
            return;
        stLine.pclLine = pclNewLine(stEnd.stA, stEnd.stB, stEnd.dOffset, iZone, iHemisphere);
        stLine.dOffset = stEnd.dOffset;
        // Side and order of a joined end are taken as found, without debouncing.
        stLine.iSide = stEnd.iSide;
        stLine.iForward = stEnd.iForward;
        stLine.pstStart = stEnd.pstEnd;
    }
    // The debounced side overrides the pass measured above: if the debounce still answers 1 on a
    // fix measured at -1, the line stays on pass 1.
    stLine.pclLine->vSetCurrentPass(stLine.iSide == 1 ? 1 : -1);
    // Directions for the pass just set, not for the one the side test left.
    stLine.pclLine->vUpdatePositionOnPass(clReference, dHeading);
}

SCoverageSegment CCoverageEdgeLine::stSearch(CRecordMesh* pclMesh, double dSwathWidth, const SFix& stFix)
{
    m_clCandidates.clear();
    const xy p(stFix.clReference.dEasting, stFix.clReference.dNorthing);
    if (pclMesh != nullptr) {
        // A segment is listed in every cell its swath box touches, so its
        // centre line lies within its search margin (half its width + 1.25
        // swath widths) of p only when the box lies within 1.25 widths.
        const unsigned int uiFound = pclMesh->uiFindSegmentsNear(&p, 1.25 * dSwathWidth, false);
        for (unsigned int i = 0; i < uiFound; ++i)
            m_clCandidates.push_back({pclMesh->ppstFound[i]->pclRecord, pclMesh->ppstFound[i]->pstElement});
    }
    SCoverageSegment stFound;
    bFindNearestCoverageSegment(m_clCandidates, p, stFix.dHeading, stFix.uiNowMs, stFound);
    return stFound;
}

// Runs the search alone: the debounces, the last record and the last element stay as they were.
bool CCoverageEdgeLine::bNear(CRecordMesh* pclMesh, double dSwathWidth, const SFix& stFix)
{
    return stSearch(pclMesh, dSwathWidth, stFix).bNear;
}

void CCoverageEdgeLine::vComputeCoverageEdgeStuff(CRecordMesh* pclMesh, CGeoObjectSet* pclRecords,
                                                  const CPolylineRecord* pclRecording, double dSwathWidth,
                                                  const SFix& stFix, int iZone, int iHemisphere, bool& rbNear,
                                                  CGuidelineBase*& rpclLine, CPointList& rclPoints)
{
    rclPoints.resize(4);
    rbNear = false;
    if (!bHaveCoverage(pclRecords)) {
        vForgetRecord();
        rclPoints.clear();
        return;
    }
    // The caller's pointer must be null or own its line. It is cleared at once because no new line
    // may result below.
    delete rpclLine;
    rpclLine = nullptr;
    const xy p(stFix.clReference.dEasting, stFix.clReference.dNorthing);
    const SCoverageSegment stSegment = stSearch(pclMesh, dSwathWidth, stFix);
    SCoverageEnd stEnd;
    if (!stSegment.bFound)
        bFindCoverageEnd(pclRecords, dSwathWidth, p, stFix.dHeading, pclRecording, stEnd);
    SLine stLine;
    vMakeCoverageEdgeLine(stSegment, stEnd, dSwathWidth, stFix.clReference, stFix.dHeading, iZone, iHemisphere,
                          stLine);
    if (stLine.pclLine) {
        vFillCoverageEdgePoints(stFix.dSpeed, stFix.dHeading, stLine.pstStart, stFix.bBoomOffset, stLine.iSide,
                                stLine.iForward, stLine.dOffset, p, stFix.stHeld, rclPoints);
        // Ownership passes to the caller's raw pointer; without the release the line would be
        // deleted with stLine.
        rpclLine = stLine.pclLine.release();
    }
    // Taken from the search alone, whether or not a line was built.
    rbNear = stSegment.bNear;
}

} // namespace Guidance
