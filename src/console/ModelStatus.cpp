/*
 * Each query fetches the signaller's current model afresh and tests it for null before asking it,
 * so no model pointer is kept between calls.
 */
#include "console/ModelStatus.h"

#include "model/OrvaneModel.h"
#include "model/Signaller.h"

bool CModelStatus::bHaveAcceptableGps() const
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    return pclModel != nullptr && pclModel->bHaveAcceptableGps();
}

bool CModelStatus::bHaveBoomControl() const
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    return pclModel != nullptr && pclModel->bHaveBoomControl();
}
