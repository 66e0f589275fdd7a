// The model's boom: section count and widths, backset, switching delays and
// overlap mode, and how a change rebuilds section control (a new swath
// manager and new simulated valves); the masks, the area counters and the
// state of the attached modules.
#include "model/Model.h"

#include "modules/SimulatedValves.h"

#include <cassert>
#include <iostream>

namespace {

const double D_DEAD_WIDTH = 1e-5;      // m; a section this narrow does not exist
const float F_MIN_SINGLE_WIDTH = 1.0f; // m; a single section is judged at least this wide
const uint32_t UI_REVERSE_BIT = 1u << 5; // of the steering module's status word

void vDiagnostic(const char* pcText, double dValue)
{
    std::cerr << "$PVLT,DBG,model: " << pcText << " " << dValue << std::endl;
}

// The section count or a width changed: the boom's width and masks, section
// control and both kinds of viewers follow.
void vSectionsChanged(CModel& rclModel)
{
    rclModel.vUpdateBoomWidth();
    rclModel.vRebuildSectionControl();
    rclModel.vNotify(CModel::I_NOTIFY_APPLICATION);
    rclModel.vNotify(CModel::I_NOTIFY_GUIDANCE);
}

} // namespace

// ---- section configuration --------------------------------------------------------

void CModel::vSetNumSections(int iSections)
{
    // The model holds 15 widths: a stored count beyond them is a setting out of range.
    if (iSections > I_MAX_SECTION_WIDTHS) {
        vDiagnostic("section count above 15, 15 taken:", iSections);
        iSections = I_MAX_SECTION_WIDTHS;
    } else if (iSections < 0) {
        vDiagnostic("negative section count, 0 taken:", iSections);
        iSections = 0;
    }
    m_iNumSections = iSections;
    vSectionsChanged(*this);
}

void CModel::vSetSectionWidth(int iSection, double dWidth)
{
    if (!bValidSection(iSection)) {
        vDiagnostic("section width index outside 0..14 ignored:", iSection);
        return;
    }
    m_adSectionWidths[iSection] = dWidth;
    vSectionsChanged(*this);
}

void CModel::vSetSwathWidth(double dWidth)
{
    m_clGuidance.vSetSwathWidth(dWidth);
    m_adSectionWidths[0] = dWidth;
    m_iNumSections = 1;
    vUpdateBoomWidth();
    vClearBoundaryData();
    if (bVehicleMoving())
        vUpdateSectionLines();
    vRebuildSectionControl();
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSetDelayOnTime(double dSeconds)
{
    m_dDelayOnTime = dSeconds;
    vRebuildSectionControl();
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetDelayOffTime(double dSeconds)
{
    m_dDelayOffTime = dSeconds;
    vRebuildSectionControl();
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetBoomBackset(double dMetres)
{
    m_dBoomBackset = dMetres;
    m_clVehicle.vSetBoomOffset(dMetres);
    vRebuildSectionControl();
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetOverlapMode(CSwathManager::EOverlapMode eMode)
{
    m_eOverlapMode = eMode;
    vRebuildSectionControl();
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetHaveBoomControl(bool bHave)
{
    m_bHaveBoomControl = bHave;
    vRebuildSectionControl();
}

void CModel::vSetSwathManagerHeatDelay(float fSeconds)
{
    std::cerr << "$PVLT,DBG,Set swath mananger heat delay to " << static_cast<double>(fSeconds) << " sec"
              << std::endl;
    m_fSwathManagerHeatDelay = fSeconds;
    vRebuildSectionControl();
}

void CModel::vSetAbscTestPointMultiplier(double dRatio)
{
    m_dEdgeInsetRatio = dRatio;
    // The manager places its test points when it is given its sections.
    if (m_pclSwathManager != nullptr) {
        m_pclSwathManager->vSetEdgeInsetRatio(dRatio);
        m_pclSwathManager->vSetSectionsData(clSwathManagerWidths(), m_dBoomBackset);
    }
}

void CModel::vSetAppliedDataTolerance(double dMetres)
{
    m_dAppliedDataTolerance = dMetres;
    m_clGuidance.vSetAppliedDataTolerance(dMetres);
}

void CModel::vSetSprayLineLimit(double dLimit)
{
    m_dSprayLineLimit = dLimit;
    m_clGuidance.vSetSprayOffset(dLimit);
}

void CModel::vSetMaxSections(int iSections)
{
    m_iMaxSections = iSections;
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetSwmMode(ESWMMode eMode)
{
    m_eSwmMode = eMode;
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetCurrentSprayStatus(uint32_t uiMask)
{
    const uint32_t uiNew = uiMask & m_uiRealSectionMask;
    const bool bChanged = uiNew != m_uiCurrentSprayStatus;
    m_uiCurrentSprayStatus = uiNew;
    if (bChanged)
        vNotify(I_NOTIFY_APPLICATION);
}

CSwathManager::CSpanWidths CModel::clGetSectionWidths() const
{
    CSwathManager::CSpanWidths cl;
    for (int i = 0; i < m_iNumSections; ++i)
        cl.push_back(static_cast<float>(m_adSectionWidths[i]));
    return cl;
}

void CModel::vUpdateBoomWidth()
{
    m_dBoomWidth = 0.0;
    m_uiDeadSectionMask = 0xFFFFFFFFu;
    m_uiRealSectionMask = 0;
    for (int i = 0; i < m_iNumSections; ++i) {
        m_dBoomWidth += m_adSectionWidths[i];
        m_uiRealSectionMask |= 1u << i;
        if (m_adSectionWidths[i] > D_DEAD_WIDTH)
            m_uiDeadSectionMask &= ~(1u << i);
    }
    m_clSectionEndFractions.resize(static_cast<size_t>(m_iNumSections), 0.0f);
    if (m_iNumSections > 1 && m_dBoomWidth != 0.0) {
        double dSum = 0.0;
        for (int i = 0; i <= m_iNumSections - 2; ++i) {
            dSum += m_adSectionWidths[i];
            m_clSectionEndFractions[i] = static_cast<float>(dSum / m_dBoomWidth);
        }
    }
    // A changed width ends the spray line, drops the guide lines (the data
    // controller reloads them) and rebuilds the record mesh for the new width.
    m_clGuidance.vSetSwathWidth(m_dBoomWidth);
    vNotify(I_NOTIFY_GUIDANCE);
}

std::vector<float> CModel::clSwathManagerWidths() const
{
    std::vector<float> cl = clGetSectionWidths();
    if (cl.size() == 1 && cl[0] < F_MIN_SINGLE_WIDTH)
        cl[0] = F_MIN_SINGLE_WIDTH;
    return cl;
}

void CModel::vRebuildSectionControl()
{
    if (m_iDeferSWMUpdateLevel != 0)
        return;
    m_pclSwathManager.reset();
    if (m_iNumSections <= 0)
        return; // no manager; the valves of the previous configuration stay
    const uint32_t uiHold = static_cast<uint32_t>(m_fSwathManagerHeatDelay * 1000.0f);
    m_clFlutterFilter.vSetNumSections(m_iNumSections);
    m_clFlutterFilter.vSetHoldTimes(uiHold, uiHold);
    const double dWidth = m_bHaveBoomControl ? m_dBoomWidth : m_clGuidance.dGetSwathWidth();
    m_pclSwathManager.reset(new CSwathManager(m_eOverlapMode, m_dDelayOnTime, m_dDelayOffTime, dWidth, &m_clGuidance,
                                              this, this, this, this));
    // Before the sections: the manager places its test points with them.
    m_pclSwathManager->vSetEdgeInsetRatio(m_dEdgeInsetRatio);
    m_pclSwathManager->vSetSectionsData(clSwathManagerWidths(), m_dBoomBackset);
    m_clGuidance.vSetAppliedDataTolerance(m_dAppliedDataTolerance);
    m_clGuidance.vSetSprayOffset(m_dSprayLineLimit);
    m_pclSimulatedValves.reset(new CSimulatedValves(m_iNumSections, static_cast<int>(m_dDelayOnTime * 1000.0),
                                                    static_cast<int>(m_dDelayOffTime * 1000.0)));
}

CModel::CDeferUpdateSWM::CDeferUpdateSWM(CModel* pclModel) : m_pclModel(pclModel)
{
    ++m_pclModel->m_iDeferSWMUpdateLevel;
}

CModel::CDeferUpdateSWM::~CDeferUpdateSWM()
{
    assert(m_pclModel->m_iDeferSWMUpdateLevel > 0);
    if (--m_pclModel->m_iDeferSWMUpdateLevel == 0)
        m_pclModel->vRebuildSectionControl();
}

// ---- area counters ----------------------------------------------------------------------

double CModel::dGetAreaCounter(int iCounter) const
{
    const int i = iCounter == 0 ? 0 : 1;
    return dAppliedArea() - m_adAreaCounterReset[i] + m_adAreaCounterOffset[i];
}

void CModel::vResetAreaCounter(int iCounter)
{
    if (iCounter == 0 || iCounter == 1) {
        m_adAreaCounterReset[iCounter] = dAppliedArea();
        m_adAreaCounterOffset[iCounter] = 0.0;
    }
    vNotify(I_NOTIFY_APPLICATION);
}

void CModel::vSetAreaCounterOffset(int iCounter, double dSquareMetres)
{
    m_adAreaCounterOffset[iCounter == 0 ? 0 : 1] = dSquareMetres;
}

void CModel::vSetAreaCounterReset(int iCounter, double dSquareMetres)
{
    m_adAreaCounterReset[iCounter == 0 ? 0 : 1] = dSquareMetres;
}

// ---- attached modules ---------------------------------------------------------------------

void CModel::vSetHaveAutoSteer(bool bHave)
{
    m_bHaveAutoSteer = bHave;
    vNotify(I_NOTIFY_AUTOSTEER);
}

void CModel::vSetAutoSteerEnabled(bool bEnabled)
{
    m_bAutoSteerEnabled = bEnabled;
    vNotify(I_NOTIFY_AUTOSTEER);
}

void CModel::vSetAutoSteerStatus(SkardenProtocol::ULStatusMask ulStatus, bool* pbOldBit0, bool* pbNewBit0)
{
    *pbOldBit0 = (m_ulAutoSteerStatus & 1u) != 0;
    *pbNewBit0 = (ulStatus & 1u) != 0;
    // Bit 5 (reverse) changes with every change of direction: it goes to the
    // vehicle model, while the stored, compared and reported word is without it.
    m_bVehicleReversing = (ulStatus & UI_REVERSE_BIT) != 0;
    const SkardenProtocol::ULStatusMask ulNew = ulStatus & ~UI_REVERSE_BIT;
    if (ulNew != m_ulAutoSteerStatus) {
        m_ulAutoSteerStatus = ulNew;
        vNotify(I_NOTIFY_AUTOSTEER);
    }
}

void CModel::vSetAutoSteerDisengageInfo(SkardenProtocol::SDisengageInfo stInfo)
{
    if (stInfo == m_stDisengageInfo)
        return;
    m_stDisengageInfo = stInfo;
    vNotify(I_NOTIFY_AUTOSTEER);
}

void CModel::vSetAutoSteerTurnRate(double dTurnRate)
{
    m_dAutoSteerTurnRate = dTurnRate;
    vNotify(I_NOTIFY_AUTOSTEER);
}

void CModel::vSetAutoSteerLookAhead(double dSeconds)
{
    m_dAutoSteerLookAhead = dSeconds;
    vNotify(I_NOTIFY_AUTOSTEER);
}

void CModel::vSetLookAhead(double dSeconds)
{
    m_dLookAhead = dSeconds;
    vNotify(I_NOTIFY_GUIDANCE);
}

void CModel::vSetHaveTiltSensor(bool bHave)
{
    m_bHaveTiltSensor = bHave;
    vNotify(I_NOTIFY_TILT);
}

void CModel::vSetTilt(double dEast, double dNorth)
{
    m_dTiltEast = dEast;
    m_dTiltNorth = dNorth;
}

void CModel::vSetTiltCorrectionsEnabled(bool bEnabled)
{
    m_bTiltCorrectionsEnabled = bEnabled;
}

void CModel::vSetVehicleMinOpSpeed(double dMetresPerSecond)
{
    // The vehicle model keeps the value strictly inside its range (0.05-1.0 m/s).
    CVehicle::SPhysical stPhysical = m_clVehicle.stGetPhysProperties();
    stPhysical.dMinOpSpeed = dMetresPerSecond;
    m_clVehicle.vSetPhysProperties(&stPhysical);
}
