// Marking a straight and a curved A-B line: A starts collecting the curved
// line, every fix adds to it, B makes the straight line through A and B and
// installs the curved one. Loading the guideline data rebuilds its lines the
// same way (vSwitchGuidelineData).
#include "guidance/Guidance.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"

#include <cassert>
#include <cmath>
#include <iostream>

namespace {

// Points closer than this (east plus north difference, metres) to the last
// collected one do not enter the curved line.
constexpr double D_MIN_CURVE_STEP = 3.0;

} // namespace

void CGuidance::vStartMarkCurvedAB(double dRecordWidth)
{
    assert(! m_bCollectCurve);
    assert(m_pclNextCurvedAB == __null);
    m_dCurveRecordWidth = dRecordWidth;
    m_bCollectCurve = true;
}

void CGuidance::vCollectCurvedABPoint(const CPosition& clPoint)
{
    CPosition clCopy = clPoint;
    if (m_pclNextCurvedAB == nullptr) {
        m_pclNextCurvedAB = new CGuideCurvedAB;
        m_pclNextCurvedAB->vSetID(++m_uiGuidelineCounter);
        m_pclNextCurvedAB->vSetBoomWidth(m_dSwathWidth);
        m_pclNextCurvedAB->vClearCurve();
        m_pclNextCurvedAB->vSetRecordWidth(m_dCurveRecordWidth);
        m_pclNextCurvedAB->vSetCheckMemory(m_bCurveMemoryCheck);
        m_pclNextCurvedAB->m_eContinuation =
            static_cast<CGuideCurvedAB::EContinuationStyle>(m_iCurvedABContinuationMode);
        m_pclNextCurvedAB->vAddElement(&clCopy, true);
    } else {
        const CPosition& clLast = m_pclNextCurvedAB->pstLast->clPosition;
        if (std::fabs(clPoint.dEasting - clLast.dEasting) + std::fabs(clPoint.dNorthing - clLast.dNorthing) <
            D_MIN_CURVE_STEP)
            return;
        m_pclNextCurvedAB->vAddElement(&clCopy, true);
    }
    if (m_bCurveMemoryCheck)
        m_bLowMemory = m_pclNextCurvedAB->bOutOfMemory();
}

void CGuidance::vMakeABLine(const CPosition& clA, const CPosition& clB)
{
    // A line through one point has no direction (and its distance terms
    // cannot be built): B pressed where A was makes no line.
    if (clA.dEasting == clB.dEasting && clA.dNorthing == clB.dNorthing) {
        std::cerr << "$PVLT,DBG,guidance: A and B coincide, no straight line made" << std::endl;
        return;
    }
    if (m_pclABLine != nullptr) {
        m_pclABLine->vSetActive(false);
        m_pclABLine = nullptr;
    }
    if (m_pclGuidelineData != nullptr) {
        m_pclGuidelineData->vNotifyAttached(true);
        m_pclGuidelineData->vNotifyAttached(false);
    }
    auto* pclLine = new CGuideline(0, 0);
    pclLine->vSetID(++m_uiGuidelineCounter);
    pclLine->vSetBoomWidth(m_dSwathWidth);
    CPosition clFirst = clA;
    pclLine->vAddElement(&clFirst, true);
    // The set owns the line from here on; without a set nobody would, so the
    // engine keeps it only as long as a set holds it.
    if (m_pclGuidelineData == nullptr) {
        delete pclLine;
        std::cerr << "$PVLT,DBG,guidance: no guideline set, no straight line made" << std::endl;
        return;
    }
    m_pclGuidelineData->vAddElement(pclLine);
    pclLine->vSetActive(true);
    m_pclGuidelineData->vNotifyAttached(false);
    CPosition clSecond = clB;
    pclLine->vAddElement(&clSecond, true);
    m_pclABLine = pclLine;
    m_stDistPrecomputes = Guidance::stPrecomputesFromPoints(clA, clB);
}

void CGuidance::vFinishMarkCurvedAB()
{
    assert(m_bCollectCurve);
    m_bCollectCurve = false;
    if (m_pclNextCurvedAB != nullptr) {
        m_pclNextCurvedAB->vEndCurve();
        // A curve that closing leaves unusable (one point: B pressed right
        // after A; or ends that coincide) is no line: it is dropped and handled
        // as if nothing had been collected.
        if (m_pclNextCurvedAB->iInitialized() == 0) {
            delete m_pclNextCurvedAB;
            m_pclNextCurvedAB = nullptr;
        }
    }
    if (m_pclNextCurvedAB != nullptr && m_pclGuidelineData != nullptr) {
        m_pclNextCurvedAB->vSetID(++m_uiGuidelineCounter);
        m_bHaveCurvedAB = true;
        m_pclGuidelineData->vAddElement(m_pclNextCurvedAB);
        if (m_pclCurvedAB != nullptr) {
            m_bLowMemory = false;
            // Only the newest curved line stays active, so that a reload
            // follows the line marked last.
            m_pclCurvedAB->vSetActive(false);
        }
        m_pclCurvedAB = m_pclNextCurvedAB;
        m_pclNextCurvedAB = nullptr;
        return;
    }
    // Nothing collected (or no set to hold it): no curved line is left in use,
    // since the straight line just marked is not the old curved line's.
    delete m_pclNextCurvedAB;
    m_pclNextCurvedAB = nullptr;
    if (m_pclCurvedAB != nullptr) {
        m_bLowMemory = false;
        m_pclCurvedAB->vSetActive(false);
        m_pclCurvedAB = nullptr;
        m_bHaveCurvedAB = false;
    }
}
