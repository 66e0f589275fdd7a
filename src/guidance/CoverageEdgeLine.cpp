#include "guidance/CoverageEdgeLine.h"

#include "core/Cogo.h"
#include "geometry/Constants.h"

#include <cassert>
#include <cmath>

namespace Guidance {

CCoverageEdgeLine::SLine CCoverageEdgeLine::stMake(const SCoverageSegment& stSegment, float fRecordWidth,
                                                   const SCoverageEnd& stEnd, double dSwathWidth, double dHeading,
                                                   const FPass& fnPass)
{
    assert(fnPass);
    SLine stLine;
    if (stSegment.bFound) {
        stLine.dOffset = dSwathWidth / 2.0 + fRecordWidth / 2.0;
        xy a = stSegment.stA;
        xy b = stSegment.stB;
        int iOrder = 1;
        if (std::fabs(CCogo::dNormalizeAngle(CCogo::dBearing(a.x, a.y, b.x, b.y) - dHeading)) >
            CompGeom::I_HALF_PI) {
            std::swap(a, b);
            iOrder = 0;
        }
        const int iSide = fnPass(a, b, stLine.dOffset) != -1 ? 1 : 0;
        const bool bSame = stSegment.pvRecord == m_pvLastRecord;
        stLine.iSide = m_clSide.iUpdate(bSame, iSide);
        stLine.iForward = m_clOrder.iUpdate(bSame, iOrder);
        m_pvLastRecord = stSegment.pvRecord;
        stLine.bValid = true;
        stLine.stA = a;
        stLine.stB = b;
        stLine.iPass = stLine.iSide == 1 ? 1 : -1;
        stLine.pstStart = stSegment.pstElement;
        return stLine;
    }
    // The next found segment starts both debounces afresh.
    m_pvLastRecord = nullptr;
    if (!stEnd.bFound)
        return stLine;
    stLine.bValid = true;
    stLine.stA = stEnd.stA;
    stLine.stB = stEnd.stB;
    stLine.dOffset = stEnd.dOffset;
    stLine.iSide = stEnd.iSide;
    stLine.iForward = stEnd.iForward;
    stLine.iPass = stEnd.iSide == 1 ? 1 : -1;
    stLine.pstStart = stEnd.pstEnd;
    return stLine;
}

bool CCoverageEdgeLine::bCompute(const std::vector<SCoverageCandidate>& clCandidates,
                                 const std::vector<SCoverageRecordEnds>& clRecords, const void* pvRecording,
                                 double dSwathWidth, const SFix& stFix, const FPass& fnPass, SLine& rstLine,
                                 CPointList& rclPoints)
{
    rclPoints.resize(4);
    rstLine = SLine();
    if (clRecords.empty()) {
        rclPoints.clear();
        return false;
    }
    const SCoverageSegment stSegment =
        stFindNearestCoverageSegment(clCandidates, stFix.stReference, stFix.dHeading, stFix.uiNowMs);
    const SCoverageEnd stEnd = stSegment.bFound ? SCoverageEnd()
                                                : stFindCoverageEnd(clRecords, dSwathWidth, stFix.stReference,
                                                                    stFix.dHeading, pvRecording);
    rstLine = stMake(stSegment, stSegment.fWidth, stEnd, dSwathWidth, stFix.dHeading, fnPass);
    if (rstLine.bValid)
        vFillCoverageEdgePoints(stFix.dSpeed, stFix.dHeading, rstLine.pstStart, stFix.bBoomOffset, rstLine.iSide,
                                rstLine.iForward, rstLine.dOffset, stFix.stReference, stFix.stHeld, rclPoints);
    return stSegment.bNear;
}

} // namespace Guidance
