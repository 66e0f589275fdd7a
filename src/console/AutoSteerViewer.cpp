/*
 * Decides the steering module's engage permission from two sides: every handled position runs the
 * periodic send, while the events wired in the constructor end in vDisengage. The two meet in
 * m_bDisengageLatch, which vDisengage sets and a later periodic send clears by refusing once more.
 * Curvature follows only a granted permission. Changed settings pass by this class's slots and run
 * from the settings object to the provider.
 */
#include "console/AutoSteerViewer.h"

#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "providers/AutoSteerProvider.h"

#include <cassert>
#include <cmath>

namespace {

constexpr double D_GRAVITY = 9.81; // m/s^2

// Bit 0 of the status held in the model, thus what the module reported and not what it was
// permitted.
bool bEngaged(const CModel& rclModel) { return (rclModel.ulGetAutoSteerStatus() & 1u) != 0; }

} // namespace

CAutoSteerViewer::CAutoSteerViewer() : QObject(nullptr)
{
    using AutoSteerProvider::CAutoSteerProvider;
    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    CAutoSteerProvider* pclProvider = &AutoSteerProvider::clAutoSteer();
    COrvaneConfigData* pclCfg = &OrvaneConfigData::clCfg();
    bool bOkay = static_cast<bool>(connect(pclSignaller, &CSignaller::NewPattern, this, &CAutoSteerViewer::vNewPattern));
    bOkay = connect(pclSignaller, &CSignaller::PositionHandled, this, &CAutoSteerViewer::vPositionHandled) && bOkay;
    bOkay = connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::LostGGA, this,
                    &CAutoSteerViewer::vDisengageAutoSteer) &&
            bOkay;
    bOkay = connect(pclSignaller, &CSignaller::SwathWidth, this, &CAutoSteerViewer::vDisengageAutoSteer) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::AutoSteerTurnRateChanged, this,
                    &CAutoSteerViewer::vHandleTurnRateChanged) &&
            bOkay;
    // Neither end of these connections is this viewer, so Qt would not drop them with it. The
    // handles are kept for the destructor; the connections that end in this viewer's slots need
    // none.
    m_aclSettingForwards = {
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerLookahead, pclProvider, &CAutoSteerProvider::vSendLookahead),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerAggressiveness, pclProvider,
                &CAutoSteerProvider::vSendAggressiveness),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerSensitivity, pclProvider,
                &CAutoSteerProvider::vSendSensitivity),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerValveGain, pclProvider,
                &CAutoSteerProvider::vSendProportionalGain),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerVehicleType, pclProvider,
                &CAutoSteerProvider::vSendVehicleType),
        connect(pclCfg, &COrvaneConfigDataValues::TiltAntennaHeight, pclProvider,
                &CAutoSteerProvider::vSendAntennaHeight),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerValveFrequency, pclProvider,
                &CAutoSteerProvider::vSendValveFrequency),
        connect(pclCfg, &COrvaneConfigDataValues::AutosteerMaxDuty, pclProvider,
                &CAutoSteerProvider::vSendValveMaxDuty),
    };
    // The connections were all made in the list above; this only gathers their results for the
    // assertion.
    for (const QMetaObject::Connection& cl : m_aclSettingForwards)
        bOkay = static_cast<bool>(cl) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::HaveAutoSteerChanged, this,
                    &CAutoSteerViewer::vHandleHaveAutoSteerChanged) &&
            bOkay;
    bOkay = connect(pclSignaller, &CSignaller::LineMoved, this, &CAutoSteerViewer::vLineMoved) && bOkay;
    bOkay = connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown, this,
                    &CAutoSteerViewer::vHandlePowerDown) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

CAutoSteerViewer::~CAutoSteerViewer()
{
    for (const QMetaObject::Connection& cl : m_aclSettingForwards)
        disconnect(cl);
}

void CAutoSteerViewer::vNewPattern(CGuidance::EPattern ePattern)
{
    // A pattern reported again changes nothing. The start value -1 lets a first pattern numbered 0
    // or above count as a change.
    if (static_cast<int>(ePattern) == m_iLastPattern)
        return;
    vDisengage();
    m_iLastPattern = static_cast<int>(ePattern);
}

void CAutoSteerViewer::vPositionHandled(CModel& rclModel)
{
    // Any change counts, a better fix as well. vDisengage runs before the periodic send, so with
    // autosteer present and enabled both refusals go out within this one call, and a new
    // permission can come with the next position at the earliest.
    if (rclModel.iGetGpsQuality() != m_iLastQuality) {
        vDisengage();
        m_iLastQuality = rclModel.iGetGpsQuality();
    }
    vSendPeriodicInfo();
}

void CAutoSteerViewer::vSendPeriodicInfo()
{
    CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveAutoSteer())
        return;
    AutoSteerProvider::CAutoSteerProvider& rclProvider = AutoSteerProvider::clAutoSteer();
    // Returns before the latch is looked at: one set while steering is disabled stays set and
    // still costs a refusal after it is enabled again.
    if (!pclModel->bAutoSteerEnabled()) {
        rclProvider.vSendEngageOkay(false);
        return;
    }
    // Continued along the end segments, a curved line may be followed anywhere.
    const bool bCheckArea =
        OrvaneConfigData::clCfg().eGetCurvedABContinuationMode() != CGuideCurvedAB::I_CONTINUE_HEADING;
    const bool bPermitted = pclModel->bSteeringAllowed(bCheckArea) && !rclProvider.bEngagePrevented();
    // The latch outranks bPermitted: this send refuses even if all conditions hold, and the
    // following one may permit again.
    if (m_bDisengageLatch) {
        m_bDisengageLatch = false;
        rclProvider.vSendEngageOkay(false);
        return;
    }
    rclProvider.vSendEngageOkay(bPermitted);
    // Permission alone is not enough: a module that is permitted but not yet engaged gets no
    // curvature, nor does one whose status still says engaged after a refusal.
    if (bPermitted && bEngaged(*pclModel))
        rclProvider.vSendCurvature(static_cast<float>(pclModel->dGetSteeringCurvature()));
}

void CAutoSteerViewer::vDisengageAutoSteer() { vDisengage(); }

void CAutoSteerViewer::vHandleHaveAutoSteerChanged(bool bHaveAutoSteer)
{
    // The setting forwards carry changes only, so a module that has just appeared is sent the
    // configuration here.
    if (bHaveAutoSteer)
        AutoSteerProvider::clAutoSteer().vSendConfig();
}

void CAutoSteerViewer::vLineMoved()
{
    const CModel* pclModel = clSignaller().pclCurrentModel();
    // Without autosteer the latch stays as it is, so a moved line leaves no refusal pending for a
    // module found later.
    if (pclModel != nullptr && pclModel->bHaveAutoSteer())
        vDisengage();
}

void CAutoSteerViewer::vHandlePowerDown(int iStage)
{
    const CModel* pclModel = clSignaller().pclCurrentModel();
    if (iStage == PowerNotifier::CPowerNotifier::I_FIRST_STAGE && pclModel != nullptr && pclModel->bHaveAutoSteer())
        vDisengage();
}

void CAutoSteerViewer::vHandleTurnRateChanged(double dTurnRate)
{
    const CModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !bEngaged(*pclModel))
        return;
    // Speed times turn rate is the sideways acceleration, here in g; fabs treats left and right
    // turns alike. At 5 m/s and 0.3 rad/s it is 1.5 / 9.81 = 0.153, which disengages.
    const double dLateralG = std::fabs(pclModel->dGetSpeed() * dTurnRate / D_GRAVITY);
    if (dLateralG < D_UNSAFE_LATERAL_G)
        return;
    // The refusal goes out before the warning is built. Until the reported status drops bit 0,
    // further rates over the limit come here again.
    vDisengage();
    CPopupMessage::pclShowWarning(tr("Row Keeper Disengage"), tr("Unsafe Turn-Rate Caused Disengage"), 2.5f, 1.0f,
                                  8.0f, 0);
}

void CAutoSteerViewer::vDisengage()
{
    // The refusal is sent whether or not the model has autosteer. The latch is a flag, not a
    // count: several events before the next periodic send still add just one refusal there.
    AutoSteerProvider::clAutoSteer().vSendEngageOkay(false);
    m_bDisengageLatch = true;
}
