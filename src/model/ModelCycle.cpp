// The model's position cycle: one GGA fix through acceptance, the vehicle
// model, the section decision for the fix and the point 0.25 s ahead, the
// engine's coverage recording and directions, boundary recording and the boom
// lines, with the notifications by kind; and the VTG, ZDA and lost-message
// handling.
#include "model/Model.h"

#include "core/GPSPosition.h"
#include "core/TimeStuff.h"
#include "fielddata/BoundaryObjectSet.h"
#include "guidance/BoomLine.h"
#include "model/ModelCycleMemory.h"
#include "modules/SimulatedValves.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

const int I_MAX_FIX_PERIOD_MS = 449;     // a slower fix switches every section off
const double D_AHEAD = 0.25;             // s, the second decision point
const double D_NEVER_ON_WIDTH = 0.03;    // m; a section this narrow is never switched on
const double D_FAST_VTG_RATE = 4.5;      // Hz; from this rate on the VTG speed is used
const double D_RECORD_INTERVAL = 0.5;    // s, longest time between recorded points
const double D_SPEED_NOTIFY_STEP = 0.1;  // m/s
const double D_HEADING_NOTIFY_STEP = 0.01; // rad

} // namespace

namespace ModelCycle {

SMemory& rstMemory()
{
    static SMemory s_stMemory;
    return s_stMemory;
}

} // namespace ModelCycle

// ---- GPS acceptance --------------------------------------------------------------

// Fix qualities of a GGA sentence: 1 autonomous, 2 differential, 3 PPS, 4 RTK
// fixed, 5 RTK float are measured positions; 6 estimated (dead reckoning),
// 7 manual and 8 simulator positions are not, and neither is any other value.
bool CModel::bQualityAcceptable(int iQuality) const
{
    const bool bCorrected = iQuality >= 2 && iQuality <= 5;
    const bool bUncorrected = iQuality == 1;
    if (m_bUncorrGpsRequired)
        return bUncorrected;
    if (m_bDiffGpsRequired)
        return bCorrected;
    return bCorrected || bUncorrected;
}

void CModel::vUpdateGpsAcceptance(int iQuality)
{
    // A fix without a location (a record that could not become a position)
    // is no fix, whatever its quality says.
    m_bGpsAcceptable = bQualityAcceptable(iQuality) && m_clPosition.bTestFlag(CPosition::BIT_HAVE_DATA);
}

void CModel::vSetGpsRequirements(bool bUncorrGpsRequired, bool bDiffGpsRequired)
{
    assert(!(bUncorrGpsRequired && bDiffGpsRequired));
    m_bUncorrGpsRequired = bUncorrGpsRequired;
    m_bDiffGpsRequired = bDiffGpsRequired;
    // The vehicle model follows, as at construction: it must take the
    // single-point fixes the model now accepts.
    CVehicle::SQuality stQuality = m_clVehicle.stGetQualityReqs();
    stQuality.iAcceptSinglePt = bUncorrGpsRequired || !bDiffGpsRequired ? CDefine::I_YES : CDefine::I_NO;
    m_clVehicle.vSetQualityReqs(&stQuality);
    vUpdateGpsAcceptance(m_iGpsQuality);
}

bool CModel::bHaveAcceptableGps() const
{
    return m_bGpsAcceptable && m_iGpsIntervalMs <= I_MAX_FIX_PERIOD_MS;
}

// ---- the cycle -----------------------------------------------------------------------

void CModel::vNewPosition(const CPosition& clFix, int iQuality, int iDiffStationId, int iFixPeriodMs)
{
    ModelCycle::SMemory& rstMemory = ModelCycle::rstMemory();
    m_clPosition = clFix;
    m_dGgaValid = 1.0;
    m_iDiffStationId = iDiffStationId;
    m_iGpsIntervalMs = iFixPeriodMs;
    m_iGpsQuality = iQuality;
    if (rstMemory.iUtmZone == 0 && CPosition::iUTMZONE != 0) {
        rstMemory.iUtmZone = CPosition::iUTMZONE;
        rstMemory.iUtmHemisphere = CPosition::iHEMISPHERE;
    }
    if (m_bHaveTiltSensor && m_bTiltCorrectionsEnabled && m_clPosition.bTestFlag(CPosition::BIT_HAVE_DATA))
        m_clPosition.vOffset(m_dTiltEast, m_dTiltNorth);
    vUpdateGpsAcceptance(iQuality);

    if (!m_bGpsAcceptable) {
        vClearDesiredSectionStatus();
        vNotify(I_NOTIFY_POSITION);
    } else {
        // The UTM record carries no date; the exact time of day is kept too
        // (the record's float time is only as exact as 1/64 s late in the day).
        const CPosition::SUTMPos stUTM = m_clPosition.stGetUTMPos();
        CGPSPosition clGps(&stUTM, iQuality);
        clGps.iYYDDD = m_clPosition.iYYDDD;
        clGps.vSetMsOfDay(m_clPosition.iMsOfDay);
        m_clVehicle.iUpdate(&clGps, bVehicleReversing());
        if (!bHaveVehiclePosition()) {
            vClearDesiredSectionStatus();
            vNotify(I_NOTIFY_POSITION);
        } else {
            vAcceptedFix(clGps);
        }
    }
    vNotificationTail();
}

void CModel::vAcceptedFix(const CPosition& clGps)
{
    vUpdateSections();
    const bool bMoving = bVehicleMoving();
    bool bActive = false;
    bool bSpraying = false;
    if (bMoving && bAnySectionSpraying()) {
        bActive = m_clGuidance.bSetNewActiveState(fGetActiveWidth(), fGetActiveOffset(), dGetHeading());
        bSpraying = true;
    }
    if (bMoving) {
        const bool bAddPoint = bActive || bRecordIntervalElapsed(true);
        m_clGuidance.vNewPosition(clGps, bSpraying, bAddPoint);
    } else {
        m_clGuidance.vFinishSprayLine();
    }
    m_bLowMemory = m_clGuidance.bLowMemory();
    if (m_clGuidance.eGetPattern() != Guidance::I_PATTERN_NONE) {
        double dParallel = 0.0, dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        bool bFlag = false;
        m_clGuidance.bGetDirections(dParallel, dDistance, eDirection, m_clGuidePoints, bFlag, m_clVehicle);
    }
    if (bBoundaryCollectionActive() && bMoving)
        m_rpclBoundaries->vAddRecordedPosition(clGps);
    if (bMoving)
        vUpdateSectionLines();
    vNotify(I_NOTIFY_POSITION);
}

void CModel::vNotificationTail()
{
    ModelCycle::SMemory& rstMemory = ModelCycle::rstMemory();
    bool bChanged = false;
    const double dSpeed = dGetSpeed();
    if (std::fabs(dSpeed - rstMemory.dLastNotifiedSpeed) > D_SPEED_NOTIFY_STEP) {
        rstMemory.dLastNotifiedSpeed = dSpeed;
        bChanged = true;
    }
    const double dHeading = dGetHeading();
    if (std::fabs(dHeading - rstMemory.dLastNotifiedHeading) > D_HEADING_NOTIFY_STEP) {
        rstMemory.dLastNotifiedHeading = dHeading;
        bChanged = true;
    }
    if (bChanged && bHaveVelocity())
        vNotify(I_NOTIFY_SPEED);
    if (bHaveVehiclePosition() != rstMemory.bVehiclePositionSeen) {
        rstMemory.bVehiclePositionSeen = bHaveVehiclePosition();
        vNotify(I_NOTIFY_SPEED);
    }
    const bool bRecording = bBoundaryCollectionActive();
    if (bRecording != rstMemory.bBoundaryRecordingSeen) {
        vNotify(I_NOTIFY_GUIDANCE);
        rstMemory.bBoundaryRecordingSeen = bRecording;
    }
}

// ---- the section decision ---------------------------------------------------------------

void CModel::vUpdateSections()
{
    if (!m_bGpsAcceptable || !bHaveVehiclePosition()) {
        vClearDesiredSectionStatus();
        return;
    }
    if (m_pclSimulatedValves != nullptr)
        m_pclSimulatedValves->vSetCommanded(m_uiCurrentSprayStatus);
    if (bVehicleMoving())
        vUpdateDesiredSections(m_clPosition, CompGeom::Primitives::clUnitVector(dGetDirection()) *
                                                 (D_AHEAD * dGetSpeed()));
    else
        vClearDesiredSectionStatus();
}

void CModel::vUpdateDesiredSections(const CPosition& clPosition, const xy& stLookAheadOffset)
{
    const uint32_t uiOld = m_uiDesiredSectionStatus;
    if (m_iNumSections <= 0)
        return;
    uint32_t uiDesired = m_uiDesiredSectionStatus;
    if (m_pclSwathManager != nullptr && m_pclSwathManager->bIsReady()) {
        CPosition clAhead = clPosition;
        clAhead.vOffset(stLookAheadOffset);
        const uint32_t m1 = m_pclSwathManager->uiUpdate(clPosition);
        const uint32_t m2 = m_pclSwathManager->uiUpdate(clAhead);
        // On only when both points want it, off only when neither does.
        m_uiHoldMask = ((m1 | m2) & m_uiHoldMask) | (m1 & m2);
        uiDesired = m_uiHoldMask;
    }
    uiDesired = m_clFlutterFilter(uiDesired);
    switch (m_eSwmMode) {
    case I_SWM_MODE_AUTO:
        break;
    case I_SWM_MODE_ON:
        uiDesired = m_uiRealSectionMask;
        break;
    default:
        uiDesired = 0;
        break;
    }
    if (!bHaveAcceptableGps())
        uiDesired = 0;
    for (int i = 0; i < m_iNumSections && i < I_MAX_SECTION_WIDTHS; ++i)
        if (m_adSectionWidths[i] <= D_NEVER_ON_WIDTH)
            uiDesired &= ~(1u << i);
    m_uiDesiredSectionStatus = uiDesired;
    if (uiDesired != uiOld)
        vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vClearDesiredSectionStatus()
{
    if (m_uiDesiredSectionStatus == 0)
        return;
    m_uiDesiredSectionStatus = 0;
    vNotify(I_NOTIFY_APPLICATION);
}

uint32_t CModel::uiGetEstimatedSectionStatus() const
{
    const uint32_t uiOpen =
        m_pclSimulatedValves != nullptr ? m_pclSimulatedValves->uiGetValveStates() : m_uiCurrentSprayStatus;
    return uiOpen & ~m_uiDeadSectionMask;
}

bool CModel::bRecordIntervalElapsed(bool bRestart)
{
    ModelCycle::SMemory& rstMemory = ModelCycle::rstMemory();
    // A point at least every 0.5 s, sooner when a swath width takes less.
    const double dSpeed = std::fabs(dGetSpeed());
    double dInterval = D_RECORD_INTERVAL;
    if (dSpeed > 0.0)
        dInterval = std::min(dInterval, dGetSwathWidth() / dSpeed);
    const timeval stNow = TimeStuff::rstCurrentTime();
    const double dElapsed = TimeStuff::operator-(stNow, rstMemory.stLastRecordedPoint);
    // The wall clock is set from GPS time once: a step back must not stop recording.
    if (dElapsed < dInterval && dElapsed >= 0.0)
        return false;
    if (bRestart)
        rstMemory.stLastRecordedPoint = stNow;
    return true;
}

// ---- the boom ------------------------------------------------------------------------------

void CModel::vUpdateSectionLines()
{
    const int n = std::max(0, m_iNumSections);
    m_clSectionLines.resize(static_cast<size_t>(n));
    if (n > 0) {
        const SLineSeg stBoom = Guidance::clGetBoomLine(stGetLocation(), dGetDirection(), m_dBoomWidth, m_dBoomBackset);
        const xy stStart = stBoom.p0;
        const xy d = stBoom.p1 - stBoom.p0;
        if (n == 1) {
            m_clSectionLines[0] = line(stStart, stStart + d);
        } else {
            m_clSectionLines[0] = line(stStart, stStart + d * static_cast<double>(m_clSectionEndFractions[0]));
            for (int i = 1; i <= n - 2; ++i)
                m_clSectionLines[i] = line(m_clSectionLines[i - 1].p1,
                                           stStart + d * static_cast<double>(m_clSectionEndFractions[i]));
            m_clSectionLines[n - 1] = line(m_clSectionLines[n - 2].p1, stStart + d);
        }
    }
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vActiveEnds(uint32_t uiActiveSections, int& iLeftNdx, int& iRightNdx) const
{
    const int iSections = m_iNumSections;
    iLeftNdx = 0;
    while (iLeftNdx < iSections && (uiActiveSections & (1u << iLeftNdx)) == 0)
        ++iLeftNdx;
    assert(iLeftNdx < iSections);
    iRightNdx = iSections - 1;
    while (iRightNdx >= 0 && (uiActiveSections & (1u << iRightNdx)) == 0)
        --iRightNdx;
    assert(iRightNdx >= 0);
}

float CModel::fGetActiveOffset() const
{
    const uint32_t uiActiveSections = uiGetEstimatedSectionStatus();
    if (uiActiveSections == 0)
        return 0.0f;
    const int iSections = m_iNumSections;
    assert(iSections);
    if (iSections == 1)
        return 0.0f;
    assert(m_uiRealSectionMask && !(~m_uiRealSectionMask & uiActiveSections));
    auto dTotalSectionWidth = [this]() { return m_dBoomWidth; };
    int iLeftNdx = 0, iRightNdx = 0;
    vActiveEnds(uiActiveSections, iLeftNdx, iRightNdx);
    // Half of each section that is off beyond either end moves the centre.
    double dOffsetToCenter = 0.0;
    for (int i = 0; i < iLeftNdx; ++i)
        dOffsetToCenter += m_adSectionWidths[i] / 2.0;
    for (int i = iSections - 1; i > iRightNdx; --i)
        dOffsetToCenter -= m_adSectionWidths[i] / 2.0;
    assert(dOffsetToCenter < dTotalSectionWidth()/2);
    assert(dOffsetToCenter > -dTotalSectionWidth()/2);
    return static_cast<float>(dOffsetToCenter);
}

float CModel::fGetActiveWidth() const
{
    const uint32_t uiActiveSections = uiGetEstimatedSectionStatus();
    if (uiActiveSections == 0)
        return 0.0f;
    const int iSections = m_iNumSections;
    assert(iSections);
    if (iSections == 1)
        return static_cast<float>(m_dBoomWidth);
    double dFullWidth = m_dBoomWidth;
    assert(dFullWidth > 0);
    int iLeftNdx = 0, iRightNdx = 0;
    vActiveEnds(uiActiveSections, iLeftNdx, iRightNdx);
    // Sections off between two that are on still count.
    for (int i = 0; i < iLeftNdx; ++i)
        dFullWidth -= m_adSectionWidths[i];
    for (int i = iSections - 1; i > iRightNdx; --i)
        dFullWidth -= m_adSectionWidths[i];
    return static_cast<float>(dFullWidth);
}

// ---- VTG, ZDA and lost messages ---------------------------------------------------------------

void CModel::vNewVelocity(double dSpeed, double dInterval)
{
    // Each record by its own interval (a record without one is not fast).
    m_dFastVtg = dInterval > 0.0 && 1.0 / dInterval >= D_FAST_VTG_RATE ? 1.0 : 0.0;
    m_dVtgSpeed = dSpeed;
    m_dVtgInterval = dInterval;
}

void CModel::vNewTime(timeval stTime)
{
    m_stZdaTime = stTime;
    m_dZdaValid = 1.0;
}

void CModel::vGpsMessageLost(int iMessage)
{
    switch (iMessage) {
    case 0: {
        const bool bWasValid = m_dGgaValid == 1.0;
        m_bGpsAcceptable = false;
        m_iGpsQuality = 0;
        m_dGgaValid = 0.0;
        if (bWasValid) {
            vNotify(I_NOTIFY_POSITION);
            vNotify(I_NOTIFY_SPEED);
        }
        m_clGuidance.vFinishSprayLine();
        vClearDesiredSectionStatus();
        break;
    }
    case 1: {
        const bool bWasFast = m_dFastVtg != 0.0;
        m_dFastVtg = 0.0;
        if (bWasFast)
            vNotify(I_NOTIFY_SPEED);
        break;
    }
    case 2:
        m_dZdaValid = 0.0;
        break;
    default:
        break;
    }
}
