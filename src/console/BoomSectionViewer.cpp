/*
 * Passes three signaller events on to the section cable and keeps no state, so each slot takes
 * what it sends from its argument or the current model. The position slot sends nothing without
 * boom control, while a mode change goes out whether or not there is control.
 */
#include "console/BoomSectionViewer.h"

#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "model/SpeedMinima.h"
#include "providers/SwmProvider.h"

#include <cassert>

namespace {

SwitchleadProtocol::CSwitchlead& rclCable() { return SwmProvider::clSwmProvider().m_clSwitchlead; }

} // namespace

CBoomSectionViewer::CBoomSectionViewer() : QObject(nullptr)
{
    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    bool bOkay = static_cast<bool>(connect(pclSignaller, &CSignaller::HaveBoomControlChanged, this,
                                           &CBoomSectionViewer::vHaveBoomControlChanged));
    // The connect stands left of && so that it still runs when an earlier one failed.
    bOkay = connect(pclSignaller, &CSignaller::PositionHandled, this, &CBoomSectionViewer::vPositionHandled) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::SwmMode, this, &CBoomSectionViewer::vSwmModeChanged) && bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CBoomSectionViewer::vPositionHandled(CModel& rclModel)
{
    if (!rclModel.bHaveBoomControl())
        return;
    // Sent on every position, changed or not.
    rclCable().vSetBoomSections(bReachedAbscSpeedMin(rclModel.dGetSpeed()) ? rclModel.uiGetDesiredSectionStatus() : 0u);
}

void CBoomSectionViewer::vHaveBoomControlChanged(bool bHaveBoomControl)
{
    const CModel* pclModel = clSignaller().pclCurrentModel();
    // Losing control sends nothing. Control can also be reported while there is no current model,
    // and then there is no mode or mask to send.
    if (!bHaveBoomControl || pclModel == nullptr)
        return;
    rclCable().vSetSwitchStatus(pclModel->eGetSwmMode() != CModel::I_SWM_MODE_OFF ? 1 : 0);
    rclCable().vSetBoomSections(pclModel->uiGetDesiredSectionStatus());
}

void CBoomSectionViewer::vSwmModeChanged(CModel::ESWMMode eMode)
{
    rclCable().vSetSwitchStatus(eMode != CModel::I_SWM_MODE_OFF ? 1 : 0);
}
