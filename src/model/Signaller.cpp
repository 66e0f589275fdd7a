/*
 * Turns the current model's notifications into Qt signals and passes settings from slots back to
 * that model. A notification enters at vUpdate, which picks the handler for its kind; the handler
 * reads the model, compares each value with the cache of what was last emitted and signals the
 * differences. The category signals skip this comparison and go out first. Handlers run only while
 * a model is set, and the caches outlive a change of model.
 */
#include "model/Signaller.h"

#include "devices/DebugOutput.h"
#include "model/OrvaneModel.h"

#include <ostream>

OrvaneSignaller::CSignaller& clSignaller()
{
    // Function-local, so the object is built on the first call and not during static
    // initialisation, when no QCoreApplication exists yet.
    static OrvaneSignaller::CSignaller s_clSignaller;
    return s_clSignaller;
}

namespace OrvaneSignaller {

// No QObject parent: a parent deletes its children, and this object is a static.
CSignaller::CSignaller() : QObject(nullptr), CViewer(nullptr) {}

CSignaller::~CSignaller()
{
    // The pointer is followed here at exit, so a model that ends earlier must first be taken off
    // with vSetCurrentModel while it is still alive.
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vRemoveViewer(this);
}

void CSignaller::vSetCurrentModel(COrvaneModel* pclModel)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vRemoveViewer(this);
    // Set before joining, so an update from the new model already finds it here. The caches are
    // left alone on purpose of comparison: values equal in both models are not emitted again.
    m_pclCurrentModel = pclModel;
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vAddViewer(this, CModel::I_NOTIFY_ALL);
}

void CSignaller::vUpdate(int iKind)
{
    if (m_pclCurrentModel == nullptr)
        return;
    CModel& rclModel = *m_pclCurrentModel;
    // Matches one exact kind per call; other values are ignored without a signal.
    switch (iKind) {
    case CModel::I_NOTIFY_SPEED:
        vSpeed(rclModel);
        break;
    case CModel::I_NOTIFY_POSITION:
        vPosition(rclModel);
        break;
    case CModel::I_NOTIFY_GUIDANCE:
        vGuidance(rclModel);
        break;
    case CModel::I_NOTIFY_APPLICATION:
        vApplication(rclModel);
        break;
    case CModel::I_NOTIFY_AUTOSTEER:
        vAutosteer(rclModel);
        break;
    case CModel::I_NOTIFY_TILT:
        vTilt(rclModel);
        break;
    default:
        break;
    }
}

void CSignaller::vSpeed(CModel& rclModel)
{
    emit SpeedCategory(rclModel);
    // Without a vehicle position the caches stay untouched, so the next speed update that has one
    // is compared with the last emitted pair.
    if (!rclModel.bHaveVehiclePosition())
        return;
    // Both caches are brought up to date, whichever changed.
    const bool bSpeed = m_clSpeed.bUpdate(rclModel.dGetSpeed());
    const bool bDirection = m_clDirection.bUpdate(rclModel.dGetDirection());
    // Calling bUpdate inside the || would skip the direction whenever the speed changed. If speed
    // goes from 2.0 to 2.5 and direction from 90 to 95, one signal must carry 2.5 and 95.
    if (bSpeed || bDirection)
        emit Velocity(m_clSpeed.clValue, m_clDirection.clValue);
}

void CSignaller::vPosition(CModel& rclModel)
{
    emit PositionCategory(rclModel);
    if (m_clPosition.bUpdate(rclModel.clGetPosition()))
        emit Position(m_clPosition.clValue);
    if (m_clGpsQuality.bUpdate(rclModel.iGetGpsQuality()))
        emit GpsQuality(m_clGpsQuality.clValue);
}

void CSignaller::vGuidance(CModel& rclModel)
{
    emit GuidanceCategory(rclModel);
    if (m_clSwathWidth.bUpdate(rclModel.dGetSwathWidth()))
        emit SwathWidth(m_clSwathWidth.clValue);
    if (m_clPattern.bUpdate(rclModel.eCurrentGuidancePattern())) {
        emit NewPattern(m_clPattern.clValue);
        // Sends the points that belong to the new pattern straight after NewPattern, before the
        // signals below. The call at the end covers points that changed under the same pattern,
        // and emits nothing if this one already reported them.
        vCheckGuidelinePoints(rclModel);
    }
    if (m_clLookAhead.bUpdate(rclModel.dGetLookAhead()))
        emit LookAhead(m_clLookAhead.clValue);
    if (m_clSectionWidths.bUpdate(rclModel.clGetSectionWidths()))
        emit SectionsWidths(m_clSectionWidths.clValue);
    if (m_clBoundaryCollection.bUpdate(rclModel.bBoundaryCollectionActive()))
        emit BoundaryCollection(m_clBoundaryCollection.clValue);
    vCheckGuidelinePoints(rclModel);
}

void CSignaller::vApplication(CModel& rclModel)
{
    emit ApplicationCategory(rclModel);
    if (m_clAppliedArea.bUpdate(rclModel.dGetAppliedArea()))
        emit Area(m_clAppliedArea.clValue);
    // With no sections the line and status caches are not updated, so they still hold the last
    // emitted values when sections return. The status sent along with BoomSectionsMoved is not
    // cached there, so SectionStatusChanged still reports its change.
    const bool bSections = rclModel.iGetNumSections() > 0;
    // The masks are read when the lines moved; the masks alone changing do not fire it.
    if (bSections && rclModel.bHaveVehiclePosition() && m_clSectionLines.bUpdate(rclModel.clGetSectionLines()))
        emit BoomSectionsMoved(rclModel, m_clSectionLines.clValue, rclModel.uiGetCurrentSprayStatus(),
                               rclModel.uiGetDesiredSectionStatus(), rclModel.uiGetEstimatedSectionStatus());
    if (bSections && m_clCurrentSprayStatus.bUpdate(rclModel.uiGetCurrentSprayStatus()))
        emit SectionStatusChanged(m_clCurrentSprayStatus.clValue);
    if (m_clHaveBoomControl.bUpdate(rclModel.bHaveBoomControl()))
        emit HaveBoomControlChanged(m_clHaveBoomControl.clValue);
    if (m_clSwmMode.bUpdate(rclModel.eGetSwmMode()))
        emit SwmMode(m_clSwmMode.clValue);
}

void CSignaller::vAutosteer(CModel& rclModel)
{
    emit AutosteerCategory(rclModel);
    if (m_clHaveAutoSteer.bUpdate(rclModel.bHaveAutoSteer()))
        emit HaveAutoSteerChanged(m_clHaveAutoSteer.clValue);
    if (m_clAutoSteerStatus.bUpdate(rclModel.ulGetAutoSteerStatus()))
        emit AutoSteerStatusChanged(m_clAutoSteerStatus.clValue);
    const SkardenProtocol::SDisengageInfo& rstInfo = rclModel.stGetAutoSteerDisengageInfo();
    const bool bKind = m_clDisengageKind.bUpdate(rstInfo.sKind);
    const bool bCause = m_clDisengageCause.bUpdate(rstInfo.ulCause);
    const bool bDetail = m_clDisengageDetail.bUpdate(rstInfo.cDetail);
    // The record is put together from the three caches, so it is complete even if one field
    // changed: with kind 2 unchanged and the cause going from 0 to 4, receivers get both 2 and 4.
    if (bKind || bCause || bDetail) {
        SkardenProtocol::SDisengageInfo stInfo;
        stInfo.sKind = m_clDisengageKind.clValue;
        stInfo.ulCause = m_clDisengageCause.clValue;
        stInfo.cDetail = m_clDisengageDetail.clValue;
        emit AutoSteerDisengageInfoChanged(stInfo);
    }
    if (m_clTurnRate.bUpdate(rclModel.dGetAutoSteerTurnRate()))
        emit AutoSteerTurnRateChanged(m_clTurnRate.clValue);
}

void CSignaller::vTilt(CModel& rclModel)
{
    if (m_clHaveTiltSensor.bUpdate(rclModel.bHaveTiltSensor()))
        emit HaveTiltSensorChanged(m_clHaveTiltSensor.clValue);
}

void CSignaller::vCheckGuidelinePoints(CModel& rclModel)
{
    // Without acceptable GPS nothing is compared or emitted, and receivers keep the points they
    // last got.
    if (!rclModel.bHaveAcceptableGps())
        return;
    CPosition clA, clB;
    bool bAValid = false, bBValid = false;
    const Guidance::EGuidePattern ePattern = rclModel.eCurrentGuidancePattern();
    // Under other patterns both points stay invalid, so leaving an AB pattern withdraws points
    // reported before. Marking is tested ahead of bHaveGuideline, which keeps B invalid while a
    // line is being marked.
    if (ePattern == Guidance::I_PATTERN_AB || ePattern == Guidance::I_PATTERN_CURVE_AB) {
        if (rclModel.bCollectingGuideline(Guidance::I_PATTERN_CURVE_AB)) {
            // A line is being marked: only its start is known.
            clA = rclModel.clStartOfLine();
            bAValid = true;
        } else if (rclModel.bHaveGuideline()) {
            clA = rclModel.clStartOfLine();
            clB = rclModel.clEndOfLine();
            bAValid = bBValid = true;
        }
    }
    // All four caches must be updated before the test, or a later call would report an old
    // difference. The first pass emits even when both points are invalid, as an unseen cache
    // counts as changed. Receivers must check the flags, since an invalid point is a default
    // CPosition.
    const bool bAValidChanged = m_clAPointValid.bUpdate(bAValid);
    const bool bAChanged = m_clAPoint.bUpdate(clA);
    const bool bBValidChanged = m_clBPointValid.bUpdate(bBValid);
    const bool bBChanged = m_clBPoint.bUpdate(clB);
    if (bAValidChanged || bAChanged || bBValidChanged || bBChanged)
        emit GuidelinePointsChanged(m_clAPointValid.clValue, m_clAPoint.clValue, m_clBPointValid.clValue,
                                    m_clBPoint.clValue);
}

void CSignaller::vPositionHandled()
{
    if (m_pclCurrentModel != nullptr)
        emit PositionHandled(*m_pclCurrentModel);
}

void CSignaller::vSetOverlapMode(CSwathManager::EOverlapMode eMode)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vSetOverlapMode(eMode);
}

void CSignaller::vSetDelayTime(double dDelayOn, double dDelayOff)
{
    if (m_pclCurrentModel == nullptr)
        return;
    m_pclCurrentModel->vSetDelayOnTime(dDelayOn);
    m_pclCurrentModel->vSetDelayOffTime(dDelayOff);
}

void CSignaller::vSetBoomSections(const CSwathManager::CSpanWidths& clWidths)
{
    if (m_pclCurrentModel == nullptr)
        return;
    const int iCount = static_cast<int>(clWidths.size());
    // The count follows the widths, so they have been handed over before the model is told to use
    // them. Going from 5 to 3 sections writes widths 0 to 2 and leaves 3 and 4 alone; an empty
    // list only sets the count to 0.
    for (int i = 0; i < iCount; ++i)
        m_pclCurrentModel->vSetSectionWidth(i, clWidths[static_cast<size_t>(i)]);
    m_pclCurrentModel->vSetNumSections(iCount);
}

// Emits nothing itself; SwathWidth is sent by vGuidance when a guidance notification finds a
// different width.
void CSignaller::vSetSwathWidth(double dWidth)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vSetSwathWidth(dWidth);
}

void CSignaller::vSetVehicleType(EVehicleTypes eType)
{
    // Needs no current model, as none is touched.
    DebugOutput::clDebugStream() << "CSignaller::vSetVehicleType(" << static_cast<int>(eType)
                                 << "): the model keeps no vehicle type" << std::endl;
}

void CSignaller::vSetTiltCorrectionsEnabled(bool bEnabled)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vSetTiltCorrectionsEnabled(bEnabled);
}

void CSignaller::vSetBoomBackset(double dDist)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vSetBoomBackset(dDist);
}

void CSignaller::vSetPattern(CGuidance::EPattern ePattern)
{
    if (m_pclCurrentModel != nullptr)
        m_pclCurrentModel->vSetGuidancePattern(ePattern);
}

} // namespace OrvaneSignaller
