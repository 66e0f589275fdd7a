// AutoSteerProvider::CAutoSteerProvider: the console's one contact with the
// module on CAN source address 0xD0, the steering control module or the tilt
// control module. It owns the module's CAN device and protocol object,
// probes once for the module on the event-loop turn after it is made
// (HaveDeviceRxd), sends the console's commands (most of them twice in a
// row, as the module expects) and turns the module's reports into signals.
// Made by its first user through clAutoSteer(); alive until exit.
#pragma once

#include "devices/ModuleCanDevices.h"
#include "modules/DeviceInfo.h"
#include "modules/Skarden.h"
#include "notifiers/CANNotifier.h"

#include <QObject>

namespace AutoSteerProvider {

class CAutoSteerProvider : public QObject {
    Q_OBJECT

public:
    // While one lives, engaging is held off by the screens that count it.
    class CPreventEngage {
    public:
        CPreventEngage();
        ~CPreventEngage();
        CPreventEngage(const CPreventEngage&) = delete;
        CPreventEngage& operator=(const CPreventEngage&) = delete;
    };

    ~CAutoSteerProvider() override;
    CAutoSteerProvider(const CAutoSteerProvider&) = delete;
    CAutoSteerProvider& operator=(const CAutoSteerProvider&) = delete;

    EDeviceId eGetDeviceId() const { return m_clSkarden.eGetDeviceId(); }
    // The steering record for a steering module, the tilt record otherwise.
    const CDeviceInfo& clGetDeviceInfo() const;

    int m_iPreventEngageLevel = 0; // live CPreventEngage scopes
    // True while a CPreventEngage lives.
    bool bEngagePrevented() const { return m_iPreventEngageLevel > 0; }

private:
    CSkardenCanDevice m_clCanDevice;

public:
    // The screens read the module's values here and call its other setters.
    SkardenProtocol::CSkarden m_clSkarden;

private:
    CDeviceInfo m_clSteeringInfo;
    CDeviceInfo m_clTiltInfo;

signals:
    void HaveDeviceRxd(bool bDeviceDetected, EDeviceId eDevice);
    void StatusRxd(SkardenProtocol::ULStatusMask uiStatus);
    void DisengageInfoRxd(SkardenProtocol::SDisengageInfo stInfo);
    void TiltRxd(double dE, double dN);
    void TurnRateRxd(double dTurnRate);

public slots:
    void vSendEngageOkay(bool bEngageOk);
    void vSendAggressiveness(float fAggressiveness);
    void vSendLookahead(float fLookahead);
    void vSendProportionalGain(float fGain);
    void vSendSensitivity(int iSensitivity);
    void vSendVehicleType(EVehicleTypes eVehicle);
    void vSendAntennaHeight(float fHeight);
    // The ten stored tuning values, each twice, from the settings object.
    void vSendConfig();
    // The low 16 bits of eFreq (Hz).
    void vSendValveFrequency(int eFreq);
    void vSendValveMaxDuty(float fDutyCycle);
    void vSendValveMinDutyLeft(float fDutyCycle);
    void vSendValveMinDutyRight(float fDutyCycle);
    void vSendValveTest(EValveTestStates eCmd);
    void vSendXtrack(float fXtrack);
    void vSendCurvature(float fCurvature);
    void vSendTiltLevel(EFieldLevelSteps eStep);

private slots:
    void vPollForDevice();
    void vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData, int iDataLength);

private:
    friend CAutoSteerProvider& clAutoSteer();
    CAutoSteerProvider();
};

// The single provider, made on the first call (a QCoreApplication must exist).
CAutoSteerProvider& clAutoSteer();

} // namespace AutoSteerProvider
