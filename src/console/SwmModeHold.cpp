/*
 * Tells a tap from a hold with one single-shot countdown: a press starts it, and a release stops
 * it and acts on whatever mode the model then has. Expiry only emits AllOnDue; the mode changes
 * when vEnableAllOnMode is called in answer. That call leaves mode 2 in the model, which is how
 * the later release knows that a hold took place.
 */
#include "console/SwmModeHold.h"

#include "guikit/Countdown.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <cassert>

CSwmModeHold::CSwmModeHold(QObject* pclParent) : QObject(pclParent), m_pclAllOnTimer(new CCountdown(this))
{
    m_pclAllOnTimer->vSetSingleShot(true);
    m_pclAllOnTimer->vSetInterval(I_ALL_ON_HOLD_MS);
    const bool bOkay = static_cast<bool>(connect(m_pclAllOnTimer, &CCountdown::Expired, this, &CSwmModeHold::AllOnDue));
    assert(bOkay);
    (void)bOkay;
}

void CSwmModeHold::vPressed()
{
    if (!m_pclAllOnTimer->bIsActive())
        m_pclAllOnTimer->vStart();
}

void CSwmModeHold::vEnableAllOnMode()
{
    m_pclAllOnTimer->vStop();
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr)
        return;
    m_iSavedMode = pclModel->eGetSwmMode();
    pclModel->vSetSwmMode(CModel::I_SWM_MODE_ON);
}

void CSwmModeHold::vReleased()
{
    // Stopped before the mode is touched, so a short tap cannot have its hold run out afterwards.
    if (m_pclAllOnTimer->bIsActive())
        m_pclAllOnTimer->vStop();
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr)
        return;
    switch (pclModel->eGetSwmMode()) {
    case CModel::I_SWM_MODE_AUTO:
        pclModel->vSetSwmMode(CModel::I_SWM_MODE_OFF);
        break;
    case CModel::I_SWM_MODE_OFF:
        pclModel->vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        break;
    case CModel::I_SWM_MODE_ON:
        pclModel->vSetSwmMode(static_cast<CModel::ESWMMode>(m_iSavedMode));
        break;
    default:
        break;
    }
}
