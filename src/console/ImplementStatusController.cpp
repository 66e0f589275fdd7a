/*
 * Passes the implement state received from the provider on to the current model as its spray
 * status, for models without boom control.
 */
#include "console/ImplementStatusController.h"

#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/ImplementStatusProvider.h"

#include <cassert>

CImplementStatusController::CImplementStatusController() : QObject(nullptr)
{
    using ImplementStatusProvider::CImplementStatusProvider;
    const bool bOkay = connect(&ImplementStatusProvider::clImplementStatusProvider(), &CImplementStatusProvider::StateRxd,
                               this, &CImplementStatusController::vHandleStateRxd);
    assert(bOkay);
    (void)bOkay;
}

void CImplementStatusController::vHandleStateRxd(Orvane::ImplementStatus::EImplementStates eState)
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    // With boom control the received state is ignored. Otherwise active gives 1 and each other
    // state gives 0.
    if (pclModel != nullptr && !pclModel->bHaveBoomControl())
        pclModel->vSetCurrentSprayStatus(eState == Orvane::ImplementStatus::I_IMPLEMENT_ACTIVE ? 1u : 0u);
}
