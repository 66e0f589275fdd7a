/*
 * Sends steering and tilt commands to one CAN module and turns its frames into Qt signals. The
 * constructor hands the frame slot and the probe slot to ModuleProbe::vStartProvider. Incoming
 * frames pass through m_clCanDevice into m_clSkarden, and the signals carry what m_clSkarden holds
 * afterwards; outgoing commands call setters of the same object, mostly through vSendTwice.
 * vPollForDevice asks for the version, and the device id then tells which kind of module answered.
 */
#include "providers/AutoSteerProvider.h"

#include "devices/DebugOutput.h"
#include "model/OrvaneConfigData.h"
#include "providers/ModuleProbe.h"

#include <QCoreApplication>

#include <cassert>

namespace AutoSteerProvider {

namespace {

// Most commands go to the module twice in a row, as it expects.
template <typename TArg, typename TValue>
void vSendTwice(SkardenProtocol::CSkarden& rclSkarden, void (SkardenProtocol::CSkarden::*pfnSet)(TArg), TValue value)
{
    (rclSkarden.*pfnSet)(value);
    (rclSkarden.*pfnSet)(value);
}

} // namespace

// Scopes may nest or overlap because the level counts them: with two alive, ending one leaves 1
// and engaging stays prevented. The first scope also creates the provider if nothing has used it
// yet.
CAutoSteerProvider::CPreventEngage::CPreventEngage() { ++clAutoSteer().m_iPreventEngageLevel; }

CAutoSteerProvider::CPreventEngage::~CPreventEngage()
{
    assert(AutoSteerProvider::clAutoSteer().m_iPreventEngageLevel > 0);
    --clAutoSteer().m_iPreventEngageLevel;
}

// m_clSkarden receives the address of m_clCanDevice, so the device has to stay declared before it
// in the class: members are built in declaration order and destroyed in reverse.
CAutoSteerProvider::CAutoSteerProvider()
    : QObject(nullptr), m_clSkarden(&m_clCanDevice),
      m_clSteeringInfo(tr("SCM").toLatin1().toStdString(), tr("Steering Control Module").toLatin1().toStdString()),
      m_clTiltInfo(tr("TCM").toLatin1().toStdString(), tr("Tilt Compensation Module").toLatin1().toStdString())
{
    ModuleProbe::vStartProvider(this, &CANNotifier::CCANNotifier::NewAutoSteerCANMsg, &CAutoSteerProvider::vHandleNewCANMsg,
                                &CAutoSteerProvider::vPollForDevice);
}

CAutoSteerProvider::~CAutoSteerProvider() = default;

const CDeviceInfo& CAutoSteerProvider::clGetDeviceInfo() const
{
    return eGetDeviceId() == I_DEVICE_STEERING ? m_clSteeringInfo : m_clTiltInfo;
}

void CAutoSteerProvider::vSendEngageOkay(bool bEngageOk)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetEngageOkay, bEngageOk);
}

void CAutoSteerProvider::vSendAggressiveness(float fAggressiveness)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetAggressiveness, fAggressiveness);
}

void CAutoSteerProvider::vSendLookahead(float fLookahead)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetLookAhead, fLookahead);
}

void CAutoSteerProvider::vSendProportionalGain(float fGain)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetProportionalGain, fGain);
}

void CAutoSteerProvider::vSendSensitivity(int iSensitivity)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetSensitivity, iSensitivity);
}

void CAutoSteerProvider::vSendVehicleType(EVehicleTypes eVehicle)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetVehicleType, eVehicle);
}

void CAutoSteerProvider::vSendAntennaHeight(float fHeight)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetAntennaHeight, fHeight);
}

// The probe does not call this, so finding a module does not by itself send the stored tuning; a
// caller has to ask for it.
void CAutoSteerProvider::vSendConfig()
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    vSendAggressiveness(rclCfg.fGetAutosteerAggressiveness());
    vSendLookahead(rclCfg.fGetAutosteerLookahead());
    vSendProportionalGain(rclCfg.fGetAutosteerValveGain());
    vSendSensitivity(rclCfg.iGetAutosteerSensitivity());
    // The stored vehicle type is converted by number, so its numbering has to agree with
    // EVehicleTypes.
    vSendVehicleType(static_cast<EVehicleTypes>(rclCfg.eGetAutosteerVehicleType()));
    // For both module kinds the antenna height is the tilt setting.
    vSendAntennaHeight(rclCfg.fGetTiltAntennaHeight());
    vSendValveFrequency(rclCfg.iGetAutosteerValveFrequency());
    vSendValveMaxDuty(rclCfg.fGetAutosteerMaxDuty());
    vSendValveMinDutyLeft(rclCfg.fGetAutosteerMinDutyLeft());
    vSendValveMinDutyRight(rclCfg.fGetAutosteerMinDutyRight());
}

void CAutoSteerProvider::vSendValveFrequency(int eFreq)
{
    // Converting to unsigned first gives the mask a defined result for negative input too: 70000
    // becomes 4464 and -1 becomes 65535, while 0 to 65535 pass unchanged.
    const unsigned uiHz = static_cast<unsigned>(eFreq) & 0xFFFFu;
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetValvePWMFrequency, uiHz);
}

void CAutoSteerProvider::vSendValveMaxDuty(float fDutyCycle)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetValveMaxDuty, fDutyCycle);
}

void CAutoSteerProvider::vSendValveMinDutyLeft(float fDutyCycle)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetValveLeftMinDuty, fDutyCycle);
}

void CAutoSteerProvider::vSendValveMinDutyRight(float fDutyCycle)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetValveRightMinDuty, fDutyCycle);
}

void CAutoSteerProvider::vSendValveTest(EValveTestStates eCmd)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetValveTest, eCmd);
}

// This value and the curvature below go out once per call, without the repeat that the other
// senders use.
void CAutoSteerProvider::vSendXtrack(float fXtrack) { m_clSkarden.vSetXtrack(fXtrack); }

void CAutoSteerProvider::vSendCurvature(float fCurvature) { m_clSkarden.vSetSteeringCurvature(fCurvature); }

void CAutoSteerProvider::vSendTiltLevel(EFieldLevelSteps eStep)
{
    vSendTwice(m_clSkarden, &SkardenProtocol::CSkarden::vSetTiltLevel, eStep);
}

void CAutoSteerProvider::vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData,
                                          int iDataLength)
{
    // The notifier routes only this module's frames here.
    if (uiSrcAddr != CanIds::I_STEERING_MODULE_ADDRESS)
        return;
    // The frame has to be queued and processed before the switch, because the signals carry values
    // read back from m_clSkarden, not from the frame.
    m_clCanDevice.vQueueReceived(rstData.aucData, iDataLength);
    m_clSkarden.vProcessPendingMessages();
    switch (SkardenProtocol::eGetCommand(rstData.aucData, iDataLength)) {
    case SkardenProtocol::Status:
        emit StatusRxd(m_clSkarden.ulGetStatus());
        break;
    // Either half of the tilt correction emits both values, so an easting frame goes out with
    // whatever northing is held at that moment, and a pair of frames gives two signals.
    case SkardenProtocol::TiltCorrEasting:
    case SkardenProtocol::TiltCorrNorthing:
        emit TiltRxd(m_clSkarden.dGetTiltCorrEasting(), m_clSkarden.dGetTiltCorrNorthing());
        break;
    case SkardenProtocol::TurnRate:
        emit TurnRateRxd(m_clSkarden.dGetTurnRate());
        break;
    case SkardenProtocol::DisengageInfo:
        emit DisengageInfoRxd(m_clSkarden.stGetDisengageInfo());
        break;
    // Other commands have already been processed by m_clSkarden above; they just raise no signal
    // here.
    default:
        break;
    }
}

void CAutoSteerProvider::vPollForDevice()
{
    // Lets events that are already waiting run before the probe starts, so other slots can run
    // inside this call.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Probe for steering control module" << std::endl;
    std::string strVersion, strRevision;
    // The lambda fills both strings by reference, so they are ready for the device records once
    // the poll succeeds.
    const bool bFound = ModuleProbe::bPollFor(ModuleProbe::D_PROBE_SECONDS, [&] {
        return m_clSkarden.bGetVersion(strVersion, strRevision, false, 0);
    });
    if (!bFound) {
        emit HaveDeviceRxd(false, I_DEVICE_NONE);
        return;
    }
    // Both records get the version, because clGetDeviceInfo picks one of them later by the device
    // id.
    m_clSteeringInfo.vSetFound(strVersion, strRevision);
    m_clTiltInfo.vSetFound(strVersion, strRevision);
    const EDeviceId eId = eGetDeviceId();
    if (eId == I_DEVICE_STEERING)
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Found Skarden steering control module, v" << strVersion
                                       << strRevision << std::endl;
    else if (eId == I_DEVICE_TILT)
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Found Tamsel tilt control module, v" << strVersion
                                       << strRevision << std::endl;
    // The configuration is requested only from a module of known kind. One that answered with the
    // id I_DEVICE_NONE is still announced as detected, so listeners have to look at both arguments
    // of the signal.
    if (eId != I_DEVICE_NONE)
        m_clSkarden.vRequestConfiguration(0);
    emit HaveDeviceRxd(true, eId);
}

// The constructor must not reach this function, since re-entering the initialisation of a
// function-local static is undefined.
CAutoSteerProvider& clAutoSteer()
{
    static CAutoSteerProvider s_clProvider;
    return s_clProvider;
}

} // namespace AutoSteerProvider
