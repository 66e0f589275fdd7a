/*
 * Forwards each velocity report to the speed output, raised to no value but cut to 0 below the
 * minimum. The constructor connects, opens and enables in one go, so reports need no further
 * set-up.
 */
#include "providers/SpeedOutputViewer.h"

#include "devices/SpeedOutput.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "model/SpeedMinima.h"

#include <cassert>

namespace SpeedOutputViewer {

CSpeedOutputViewer::CSpeedOutputViewer()
{
    const bool bOkay = static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::Velocity, this,
                                                 &CSpeedOutputViewer::vHandleVelocity));
    assert(bOkay);
    (void)bOkay;
    // Every other call of the output acts only once it is open.
    (void)KSFamily::SpeedOutput::bInitialize();
    KSFamily::SpeedOutput::vEnable();
}

CSpeedOutputViewer::~CSpeedOutputViewer() = default;

void CSpeedOutputViewer::vHandleVelocity(double dMetersPerSecond, double)
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    // A missing model counts like unacceptable GPS. The output is reset instead of left alone,
    // since it would otherwise go on showing the last speed.
    if (pclModel == nullptr || !pclModel->bHaveAcceptableGps()) {
        KSFamily::SpeedOutput::vEnable(); // speed 0
        return;
    }
    KSFamily::SpeedOutput::vSetSpeed(static_cast<float>(dApplySpeedMin(dMetersPerSecond, I_SPEED_MIN_RADAR)));
}

CSpeedOutputViewer& clSpeedOutputViewer()
{
    static CSpeedOutputViewer s_clViewer;
    return s_clViewer;
}

} // namespace SpeedOutputViewer
