/*
 * Feeds the section cable's reports to the model and turns the mode switch's changes into
 * section-control modes. A press saves the mode and starts the all-on timer, whose expiry sets the
 * all-on mode; the release stops the timer and tells a short press from a hold by the mode it
 * finds. m_bPressCancelled carries a GPS loss during a press over to its release.
 */
#include "console/BoomSectionController.h"

#include "guikit/Countdown.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"
#include "providers/SwmProvider.h"

#include <cassert>

CBoomSectionController::CBoomSectionController() : QObject(nullptr)
{
    using SwmProvider::CSwmProvider;
    CSwmProvider* pclProvider = &SwmProvider::clSwmProvider();
    bool bOkay = static_cast<bool>(
        connect(pclProvider, &CSwmProvider::HaveDeviceRxd, this, &CBoomSectionController::vHandleHaveDeviceRxd));
    bOkay = connect(pclProvider, &CSwmProvider::BoomStatusRxd, this, &CBoomSectionController::vHandleBoomStatusRxd) &&
            bOkay;
    bOkay = connect(pclProvider, &CSwmProvider::SwitchStatusRxd, this,
                    &CBoomSectionController::vHandleSwitchStatusRxd) &&
            bOkay;
    bOkay = connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::LostGGA, this,
                    &CBoomSectionController::vLostGGA) &&
            bOkay;
    m_pclAllOnTimer = new CCountdown(this);
    // One hold switches to all-on once, however long it lasts.
    m_pclAllOnTimer->vSetSingleShot(true);
    m_pclAllOnTimer->vSetInterval(I_ALL_ON_HOLD_MS);
    bOkay = connect(m_pclAllOnTimer, &CCountdown::Expired, this, &CBoomSectionController::vActivateAllOnMode) && bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CBoomSectionController::vHandleHaveDeviceRxd(bool bDeviceDetected, int iMaxSections)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (!bDeviceDetected || pclModel == nullptr)
        return;
    pclModel->vSetHaveBoomControl(true);
    pclModel->vSetMaxSections(iMaxSections);
    SwitchleadProtocol::CSwitchlead& rclCable = SwmProvider::clSwmProvider().m_clSwitchlead;
    // The flag is read back from the model before the cable's stored sections go in, the same
    // check as for live reports.
    if (pclModel->bHaveBoomControl())
        pclModel->vSetCurrentSprayStatus(rclCable.uiGetBoomStatus());
    // A switch already held when the cable is found counts as pressed from now on; a released one
    // equals the start state 0 and does nothing.
    vHandleSwitchStatusRxd(rclCable.bGetSwitchBit0(), rclCable.bGetSwitchBit1());
}

void CBoomSectionController::vHandleBoomStatusRxd(SwitchleadProtocol::UISectionsMask uiStatus)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel != nullptr && pclModel->bHaveBoomControl())
        pclModel->vSetCurrentSprayStatus(uiStatus);
}

void CBoomSectionController::vHandleSwitchStatusRxd(bool bModePushed, bool)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveBoomControl())
        return;
    const int iState = bModePushed ? 1 : 0;
    // Only changes act. A repeated pressed report would otherwise restart the timer and, once
    // all-on is set, save that as the mode to return to.
    if (m_bSwitchKnown && iState == m_iSwitchState)
        return;
    m_iSwitchState = iState;
    if (bModePushed) {
        m_pclAllOnTimer->vStart(I_ALL_ON_HOLD_MS);
        // Taken at the press because the timer may replace the mode before the release needs it.
        m_iSavedMode = pclModel->eGetSwmMode();
        m_bPressCancelled = false;
        return;
    }
    m_pclAllOnTimer->vStop();
    // The release of a cancelled press only uses up the mark; the mode stays as it is.
    if (m_bPressCancelled) {
        m_bPressCancelled = false;
        return;
    }
    // Automatic control, released after 300 ms: the mode is still automatic, so it goes off. Held
    // for 1500 ms: the timer has set all-on after 1000 ms, so the default branch brings automatic
    // back.
    switch (pclModel->eGetSwmMode()) {
    case CModel::I_SWM_MODE_OFF:
        pclModel->vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        break;
    case CModel::I_SWM_MODE_AUTO:
        pclModel->vSetSwmMode(CModel::I_SWM_MODE_OFF);
        break;
    default:
        pclModel->vSetSwmMode(static_cast<CModel::ESWMMode>(m_iSavedMode));
        break;
    }
}

void CBoomSectionController::vActivateAllOnMode()
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel != nullptr)
        pclModel->vSetSwmMode(CModel::I_SWM_MODE_ON);
}

void CBoomSectionController::vLostGGA()
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveBoomControl())
        return;
    // A press under way is void: its timer would turn every section on
    // without positions, its release would switch control on again.
    if (m_iSwitchState == 1)
        m_bPressCancelled = true;
    // m_iSwitchState is left alone, so while the switch stays down further pressed reports are no
    // new press and cannot start the timer again.
    m_pclAllOnTimer->vStop();
    pclModel->vSetSwmMode(CModel::I_SWM_MODE_OFF);
    SwitchleadProtocol::CSwitchlead& rclCable = SwmProvider::clSwmProvider().m_clSwitchlead;
    rclCable.vSetSwitchStatus(0);
    rclCable.vSetBoomSections(0);
}
