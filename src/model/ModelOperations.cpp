// The model's guideline operations (marking, nudging, aborting), the exchange
// and clearing of the job's data sets, boundary recording, the return-to-point
// and the values that drive guidance and assisted steering.
#include "model/Model.h"

#include "core/GMFile.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/RecordObjectSet.h"
#include "model/Viewer.h"

#include <cassert>
#include <cmath>

namespace {

const double D_LATERAL_ACCELERATION = 0.981; // m/s^2, the tightest turn steered
const double D_SMALLEST_CROSS_TRACK = 1e-11; // m

// The patterns marked from A to B (checked by the marking operations' asserts).
[[maybe_unused]] bool bStraightOrCurvedAB(Guidance::EGuidePattern ePattern)
{
    return ePattern == Guidance::I_PATTERN_AB || ePattern == Guidance::I_PATTERN_CURVE_AB;
}

// Applied data replaced or cleared: the area counters go on from the new data
// with the values they have now.
void vCarryAreaCounters(double (&adReset)[2], double dAppliedArea)
{
    adReset[0] -= dAppliedArea;
    adReset[1] -= dAppliedArea;
}

} // namespace

// ---- pattern and marking ---------------------------------------------------------------

void CModel::vSetGuidancePattern(Guidance::EGuidePattern eNewPattern)
{
    assert(eNewPattern != Guidance::I_PATTERN_HEADLAND);
    m_clGuidance.vSetPattern(eNewPattern);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSetCurvedABContinuationMode(int iMode)
{
    m_clGuidance.vSetCurvedABContinuationMode(iMode);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vStartAB()
{
    assert(bStraightOrCurvedAB(m_clGuidance.eGetPattern()));
    m_clStartOfLine = m_clPosition;
    m_clGuidance.vStartMarkCurvedAB(1.0);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vFinishAB()
{
    assert(bStraightOrCurvedAB(m_clGuidance.eGetPattern()));
    m_clGuidance.vMakeABLine(m_clStartOfLine, m_clPosition);
    m_clGuidance.vFinishMarkCurvedAB();
    m_bLowMemory = false;
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vNudgeAB()
{
    assert(bStraightOrCurvedAB(m_clGuidance.eGetPattern()) ||
           m_clGuidance.eGetPattern()==Guidance::I_PATTERN_ADAPTIVECURVE);
    if (m_clGuidance.bLastDirectionsValid()) {
        const CPosition clAt = m_clGuidance.clGetPosition();
        m_clGuidance.vNudgeCurvedAB(clAt, true);
        m_clGuidance.vNudgeAB(clAt, true);
        m_clGuidance.vNudgeAdaptiveCurve(clAt);
    }
    // Not deferred: the line moved (or was asked to) now. Walked from a copy,
    // as a notification is.
    const std::vector<CViewer*> clViewers = m_aclViewers[I_NOTIFY_GUIDANCE];
    for (CViewer* pclViewer : clViewers)
        if (bIsViewer(I_NOTIFY_GUIDANCE, pclViewer))
            pclViewer->vLineMoved();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vAbortMarkGuideline()
{
    switch (m_clGuidance.eGetPattern()) {
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB:
        m_clGuidance.vAbortCurvedAB();
        break;
    case Guidance::I_PATTERN_CIRCLE:
        m_clGuidance.vAbortCircle();
        break;
    case Guidance::I_PATTERN_NECKLACE:
        m_clGuidance.vAbortNecklace();
        break;
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        m_clGuidance.vAbortAdaptiveCurve();
        break;
    default:
        assert(1==0);
        break;
    }
}

void CModel::vStartCircle()
{
    assert(m_clGuidance.eGetPattern()==Guidance::I_PATTERN_CIRCLE);
    m_clGuidance.vStartCircle(m_clPosition);
}

void CModel::vFinishCircle()
{
    assert(m_clGuidance.eGetPattern()==Guidance::I_PATTERN_CIRCLE);
    m_clGuidance.vFinishCircle(m_clPosition);
}

bool CModel::bHaveEnoughToDefineCircle() const
{
    assert(m_clGuidance.eGetPattern()==Guidance::I_PATTERN_CIRCLE);
    return m_clGuidance.bHaveEnoughToDefineCircle();
}

void CModel::vStartAdaptiveCurve()
{
    assert(m_clGuidance.eGetPattern()==Guidance::I_PATTERN_ADAPTIVECURVE);
    m_clAdaptiveCurveStart = m_clPosition;
    m_clGuidance.vStartAdaptiveCurve();
}

void CModel::vFinishAdaptiveCurve()
{
    assert(m_clGuidance.eGetPattern()==Guidance::I_PATTERN_ADAPTIVECURVE);
    m_clAdaptiveCurveEnd = m_clPosition;
    m_clGuidance.vFinishAdaptiveCurve();
}

bool CModel::bHaveEnoughToDefineAdaptiveCurve() const
{
    return m_clGuidance.bHaveEnoughToDefineAdaptiveCurve();
}

void CModel::vStartNecklace()
{
    m_clGuidance.vStartNecklace();
}

void CModel::vFinishNecklace()
{
    m_clGuidance.vFinishNecklace();
}

bool CModel::bReadyToFinishNecklace() const
{
    return m_clGuidance.bReadyToFinishNecklace();
}

double CModel::dGetNecklaceArea() const
{
    return m_clGuidance.dGetNecklaceArea();
}

const CPosition& CModel::clStartOfLine()
{
    assert(bStraightOrCurvedAB(m_clGuidance.eGetPattern()));
    if (const CGuideline* pclLine = m_clGuidance.pclGetABLine())
        m_clStartOfLine = pclLine->clGetPointA();
    return m_clStartOfLine;
}

const CPosition& CModel::clEndOfLine()
{
    assert(bStraightOrCurvedAB(m_clGuidance.eGetPattern()));
    if (const CGuideline* pclLine = m_clGuidance.pclGetABLine())
        m_clEndOfLine = pclLine->clGetPointB();
    return m_clEndOfLine;
}

bool CModel::bHaveGuideline() const
{
    switch (static_cast<int>(m_clGuidance.eGetPattern())) {
    case Guidance::I_PATTERN_AB:
        return m_clGuidance.bHaveABLine();
    case Guidance::I_PATTERN_CONTOUR:
        return false;
    case 2:
    case Guidance::I_PATTERN_HEADLAND:
        assert(1==0);
        return false;
    case Guidance::I_PATTERN_CIRCLE:
        return m_clGuidance.bHaveCircle();
    case Guidance::I_PATTERN_CURVE_AB:
        return m_clGuidance.bHaveCurvedAB();
    case Guidance::I_PATTERN_NECKLACE:
        return m_clGuidance.bHaveNecklace();
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        return m_clGuidance.bHaveAdaptiveCurve();
    default:
        return false;
    }
}

bool CModel::bCollectingGuideline(int iPattern) const
{
    switch (iPattern) {
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB:
        return m_clGuidance.bCollectingCurve();
    case Guidance::I_PATTERN_CONTOUR:
        return false;
    case 2:
    case Guidance::I_PATTERN_HEADLAND:
        assert(1==0);
        return false;
    case Guidance::I_PATTERN_CIRCLE:
        return m_clGuidance.bCollectingCirclePoints();
    case Guidance::I_PATTERN_NECKLACE:
        return m_clGuidance.bCollectingNecklacePoints();
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        return m_clGuidance.bCollectingAdaptiveCurve();
    default:
        return false;
    }
}

bool CModel::bCollectingAnyGuideline() const
{
    return m_clGuidance.bCollectingCurve() || m_clGuidance.bCollectingCirclePoints() ||
           m_clGuidance.bCollectingNecklacePoints() || m_clGuidance.bCollectingAdaptiveCurve();
}

int CModel::iGetCurvedABState() const
{
    if (m_clGuidance.bCollectingCurve())
        return 0;
    return m_clGuidance.bHaveCurvedAB() ? 1 : 2;
}

// ---- data sets ---------------------------------------------------------------------------

void CModel::vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep)
{
    CDeferUpdate clDefer(this, I_NOTIFY_GUIDANCE);
    vClearGuidelineData();
    m_clGuidance.vSwitchGuidelineData(pclSet, bKeep);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep)
{
    CDeferUpdate clDefer(this, I_NOTIFY_GUIDANCE);
    vClearGuideCircleData();
    m_clGuidance.vSetCircleData(pclSet, bKeep);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep)
{
    CGuidePolygonSet* pclNew = dynamic_cast<CGuidePolygonSet*>(pclSet);
    assert(pclSet == nullptr || pclNew != nullptr);
    CDeferUpdate clDefer(this, I_NOTIFY_GUIDANCE);
    // The engine's reset deletes the set its variable holds: a kept set is
    // taken out of the variable first.
    if (bKeep && m_rpclGuidePolygons != pclNew)
        m_rpclGuidePolygons = nullptr;
    if (m_rpclGuidePolygons == pclNew)
        m_rpclGuidePolygons = nullptr; // the same set again: not deleted by the reset
    vClearNecklaceData();
    m_rpclGuidePolygons = pclNew;
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep)
{
    CBoundaryObjectSet* pclNew = dynamic_cast<CBoundaryObjectSet*>(pclSet);
    assert(pclSet == nullptr || pclNew != nullptr);
    CDeferUpdate clDefer(this, I_NOTIFY_GUIDANCE);
    if (m_rpclBoundaries == pclNew)
        return;
    vClearBoundaryData();
    // The variable is the owner's: the replaced set goes (unless it is kept).
    if (!bKeep)
        delete m_rpclBoundaries;
    m_rpclBoundaries = pclNew;
}

void CModel::vSwitchBoundaryData(CBoundaryObjectSet* pclSet)
{
    vSwitchBoundaryData(static_cast<CGeoObjectSet*>(pclSet), false);
}

void CModel::vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep)
{
    CRecordObjectSet* pclNew = dynamic_cast<CRecordObjectSet*>(pclSet);
    assert(pclSet == nullptr || pclNew != nullptr);
    vCarryAreaCounters(m_adAreaCounterReset, dAppliedArea());
    // The engine's clearing deletes what the variable holds: a kept set, or
    // the very set handed in, is taken out of it first.
    if (bKeep || m_rpclRecords == pclNew)
        m_rpclRecords = nullptr;
    m_clGuidance.vClearAppliedData();
    m_clGuidance.vSetAppliedData(pclNew, false);
}

void CModel::vClearAppliedData()
{
    vCarryAreaCounters(m_adAreaCounterReset, dAppliedArea());
    m_clGuidance.vClearAppliedData();
}

void CModel::vClearGuidelineData()
{
    m_clGuidance.vClearAllCurvedAB();
    m_clGuidance.vClearAllAB();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vClearGuideCircleData()
{
    m_clGuidance.vClearAllCircle();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vClearNecklaceData()
{
    m_clGuidance.vResetNecklace();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vClearAdaptiveCurveData()
{
    m_clGuidance.vClearAllAdaptiveCurve();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vClearBoundaryData()
{
    if (m_rpclBoundaries == nullptr)
        return;
    while (m_rpclBoundaries->uiGetObjCount() > 0) {
        m_rpclBoundaries->vResetCursor();
        CGeoData* pclObject = m_rpclBoundaries->pclGetNextObject(0);
        if (pclObject == nullptr)
            break;
        m_rpclBoundaries->vRemoveElement(pclObject);
        delete pclObject;
    }
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSetGuidanceRecordSet(CGMFile* pclFile)
{
    m_clGuidance.vSetRecordFile(pclFile);
}

void CModel::vRaiseRecordCounter(unsigned int uiCounter)
{
    m_clGuidance.vRaiseRecordCounter(uiCounter);
}

// ---- boundary recording -------------------------------------------------------------------

void CModel::vStartBoundary(bool bAutoClose)
{
    assert(m_rpclBoundaries != nullptr);
    m_rpclBoundaries->vStartRecording(m_clGuidance.dGetSwathWidth(), bAutoClose);
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vEndBoundaryCollection()
{
    if (bBoundaryCollectionActive()) {
        m_rpclBoundaries->vCloseBoundaries();
        double dArea = 0.0;
        (void)m_rpclBoundaries->iGetArea(&dArea);
    }
    vNotify(I_NOTIFY_GUIDANCE);
}

// ---- return-to-point --------------------------------------------------------------------------

void CModel::vSetR2P(const CPosition& clPosition)
{
    m_clR2P = clPosition;
    m_bHaveR2P = true;
}

bool CModel::bGetR2PGuidance(double* pdBearing, double* pdDistance) const
{
    if (!m_bHaveR2P)
        return false;
    return m_clGuidance.bGetDistanceAndBearing(*pdBearing, *pdDistance, m_clR2P, m_clVehicle);
}

// ---- guidance queries -------------------------------------------------------------------------

bool CModel::bGuidanceActive() const
{
    return m_clGuidance.eGetPattern() != Guidance::I_PATTERN_NONE && m_clGuidance.bLastDirectionsValid();
}

bool CModel::bGetGuidanceState(double* pdParallelDistance, double* pdDistanceToLine,
                               CGuidelineBase::EDirection* peDirection, bool* pbOnApplied) const
{
    const bool bValid = m_clGuidance.bLastDirectionsValid();
    if (bValid) {
        *pdParallelDistance = m_clGuidance.dGetLastParallelDistance();
        *pdDistanceToLine = m_clGuidance.dGetLastDistanceToLine();
        *peDirection = m_clGuidance.eGetLastDirection();
    }
    const CPosition clAt = m_clPosition;
    *pbOnApplied = rclEngine().bIsApplied(clAt);
    return bValid;
}

bool CModel::bHaveSwathNumber() const
{
    return m_clGuidance.bHaveCurrentPass();
}

int CModel::iGetSwathNumber() const
{
    return m_clGuidance.bHaveCurrentPass() ? m_clGuidance.iGetCurrentPass() : 0;
}

Guidance::CSegmentList CModel::clGetGuideSegments(const Guidance::CWindow& clWindow, int iPass) const
{
    return m_clGuidance.clGuideSegments(clWindow, iPass);
}

Guidance::CPointList CModel::clGetGuidePath(const Guidance::CWindow& clWindow, int iPass) const
{
    return m_clGuidance.clGuidePath(clWindow, iPass);
}

bool CModel::bInProperArea(const xy& stPoint) const
{
    return m_clGuidance.bInProperArea(stPoint);
}

// ---- steering --------------------------------------------------------------------------------------

bool CModel::bSteeringAllowed(bool bCheckArea) const
{
    if (!bHaveAcceptableGps() || m_clGuidance.eGetPattern() == Guidance::I_PATTERN_NONE ||
        !m_clGuidance.bLastDirectionsValid())
        return false;
    if (!bCheckArea)
        return true;
    const CPosition& cl = m_clGuidance.clGetPosition();
    return bInProperArea(xy(cl.dEasting, cl.dNorthing));
}

double CModel::dGetLookAheadCrossTrack()
{
    CPosition clAhead = m_clPosition;
    clAhead.vMove(dGetHeading(), dGetSpeed() * m_dAutoSteerLookAhead);
    if (m_clGuidance.eGetPattern() == Guidance::I_PATTERN_CIRCLE)
        return m_clGuidance.dCalculateCircleCrossTrack(clAhead, m_clGuidePoints, m_clVehicle);
    return m_clGuidance.dCalculateCrossTrack(clAhead, dGetHeading());
}

double CModel::dGetSteeringCurvature()
{
    const double dSpeed = dGetSpeed();
    const double L = m_dAutoSteerLookAhead * dSpeed;
    double x = dGetLookAheadCrossTrack();
    if (std::fabs(x) < D_SMALLEST_CROSS_TRACK)
        x = D_SMALLEST_CROSS_TRACK;
    const double R = dLimitTurnRadius((L * L + x * x) / (2.0 * x));
    return 1000.0 / R;
}

double CModel::dLimitTurnRadius(double dRadius) const
{
    const double dSpeed = dGetSpeed();
    const double dMinRadius = dSpeed * dSpeed / D_LATERAL_ACCELERATION;
    if (dMinRadius > std::fabs(dRadius))
        return dRadius < 0.0 ? -dMinRadius : dMinRadius;
    return dRadius;
}
