/*
 * Passes each report of the steering provider on to the model, after the checks and unit changes
 * it needs. The slots fetch the current model anew at every call, so a missing model just drops
 * the report. Detection sets the capability flags first and then replays the module's stored
 * status and tilt through the ordinary slots, whose checks read those flags.
 */
#include "console/AutoSteerController.h"

#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "providers/AutoSteerProvider.h"

#include <cassert>

namespace {

constexpr double D_RADIANS_PER_DEGREE = 0.017453292519943295;

} // namespace

CAutoSteerController::CAutoSteerController() : QObject(nullptr)
{
    using AutoSteerProvider::CAutoSteerProvider;
    CAutoSteerProvider* pclProvider = &AutoSteerProvider::clAutoSteer();
    bool bOkay = static_cast<bool>(
        connect(pclProvider, &CAutoSteerProvider::HaveDeviceRxd, this, &CAutoSteerController::vHaveDeviceChanged));
    // The connect stands before the && so that it is made even if an earlier one failed.
    bOkay = connect(pclProvider, &CAutoSteerProvider::StatusRxd, this, &CAutoSteerController::vHandleStatusRxd) && bOkay;
    bOkay = connect(pclProvider, &CAutoSteerProvider::TiltRxd, this, &CAutoSteerController::vHandleTiltRxd) && bOkay;
    bOkay = connect(pclProvider, &CAutoSteerProvider::DisengageInfoRxd, this,
                    &CAutoSteerController::vHandleDisengageInfoRxd) &&
            bOkay;
    bOkay = connect(pclProvider, &CAutoSteerProvider::TurnRateRxd, this, &CAutoSteerController::vHandleTurnRateRxd) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CAutoSteerController::vHaveDeviceChanged(bool bDeviceDetected, EDeviceId eDevice)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (!bDeviceDetected || pclModel == nullptr)
        return;
    if (eDevice == I_DEVICE_STEERING) {
        pclModel->vSetHaveAutoSteer(true);
        pclModel->vSetHaveTiltSensor(true);
    } else if (eDevice == I_DEVICE_TILT) {
        pclModel->vSetHaveTiltSensor(true);
    }
    SkardenProtocol::CSkarden& rclModule = AutoSteerProvider::clAutoSteer().m_clSkarden;
    // Reports that came before the flags were set have been dropped, hence the replay. With only a
    // tilt module the status call returns early, unless the model already has autosteer.
    vHandleStatusRxd(rclModule.ulGetStatus());
    vHandleTiltRxd(rclModule.dGetTiltCorrEasting(), rclModule.dGetTiltCorrNorthing());
}

void CAutoSteerController::vHandleStatusRxd(SkardenProtocol::ULStatusMask uiStatus)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveAutoSteer())
        return;
    // Only the new state is used here. The look-ahead is set at every status, not just on a
    // change, so a later setting is picked up too.
    bool bOldEngaged = false, bNewEngaged = false;
    pclModel->vSetAutoSteerStatus(uiStatus, &bOldEngaged, &bNewEngaged);
    // The on-screen guidance looks ahead only while the module does not steer.
    pclModel->vSetLookAhead(bNewEngaged ? 0.0 : OrvaneConfigData::clCfg().fGetLookAhead());
}

void CAutoSteerController::vHandleTiltRxd(double dE, double dN)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !(pclModel->bHaveAutoSteer() || pclModel->bHaveTiltSensor()))
        return;
    // Below the limit (about 0.447 m/s) the model keeps its last tilt; it is not set to zero.
    if (pclModel->dGetSpeed() >= D_TILT_MIN_SPEED)
        pclModel->vSetTilt(dE, dN);
}

void CAutoSteerController::vHandleDisengageInfoRxd(SkardenProtocol::SDisengageInfo stInfo)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel != nullptr && pclModel->bHaveAutoSteer())
        pclModel->vSetAutoSteerDisengageInfo(stInfo);
}

void CAutoSteerController::vHandleTurnRateRxd(double dTurnRate)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    // Needs a model but, unlike the status and tilt slots, no capability flag. 90 degrees per
    // second become about 1.571.
    if (pclModel != nullptr)
        pclModel->vSetAutoSteerTurnRate(dTurnRate * D_RADIANS_PER_DEGREE);
}
