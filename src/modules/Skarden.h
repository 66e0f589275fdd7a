// Steering and tilt module on CAN (source address 0xD0): command codes, value
// codings and the console-side image of the module.
#pragma once

#include <cstdint>
#include <string>

#include "modules/ModuleTransport.h"
#include "modules/SkardenRecords.h"

// Values the console passes through to the module unchanged.
enum EVehicleTypes {
    VehicleFrontWheelSteer = 1,
    VehicleTracked = 2,
    VehicleArticulated = 3
};

enum EValveTestStates {
    ValveTestStop = 0,
    ValveTestLeft = 1,
    ValveTestRight = 2,
    ValveTestMinDutyLeft = 3,
    ValveTestMinDutyRight = 4
};

enum EFieldLevelSteps {
    FieldLevelStep1 = 1,
    FieldLevelStep2 = 2
};

namespace SkardenProtocol {

enum ECommand {
    UnknownCmd = 0x00,
    GetVersionInfo = 0x01,
    FirmwareVersionInfo = 0x02,
    SetVelocity = 0x10,
    SetHeading = 0x11,
    SetAcceleration = 0x12,
    SetXtrack = 0x13,
    SetEngageOkay = 0x14,
    SetEngaged = 0x15,
    Status = 0x20,
    TiltCorrEasting = 0x21,
    TiltCorrNorthing = 0x22,
    TiltXAngle = 0x23,
    TiltYAngle = 0x24,
    TiltXDistance = 0x25,
    TiltYDistance = 0x26,
    TurnRate = 0x27,
    SteeringBangValveResp = 0x28,
    SteeringPWMDutyResp = 0x29,
    SteeringCurvatureResp = 0x2A,
    GetConfiguration = 0x30,
    LookAhead = 0x31,
    Aggressiveness = 0x32,
    ProportionalGain = 0x33,
    IntegralGain = 0x34,
    DerivativeGain = 0x35,
    Sensitivity = 0x36,
    VehicleType = 0x37,
    AntennaHeight = 0x38,
    DisengageInfo = 0x39,
    SetLookAhead = 0x40,
    SetAggressiveness = 0x41,
    SetProportionalGain = 0x42,
    SetIntegralGain = 0x43,
    SetDerivativeGain = 0x44,
    SetSensitivity = 0x45,
    SetVehicleType = 0x46,
    SetAntennaHeight = 0x47,
    SetValveTest = 0x50,
    SetTiltLevel = 0x51,
    SetGyroNull = 0x52,
    SetFactoryFlat = 0x60,
    SetFactorySide = 0x61,
    SetFactoryEdge = 0x62,
    SetFactoryTempCalib = 0x63,
    SetSteeringBangValve = 0x64,
    SetSteeringPWMDuty = 0x65,
    SetSteeringCurvature = 0x66,
    SetValvePWMFrequency = 0x67,
    SetValveMaxDuty = 0x68,
    SetValveLeftMinDuty = 0x6A,
    SetValveRightMinDuty = 0x6B,
    SetNoisy = 0x70,
    ScaleFactorX = 0x71,
    ScaleFactorY = 0x72,
    TempCalibActive = 0x73,
    CurrentTemp = 0x74,
    ReadADCChan = 0x75,
    ReportADCChan = 0x76
};

// Name of a command code; "Unknown" for codes not in the table.
const char* pcGetCommandName(int iCode);

// Code of a received payload: byte 0 when it is a known code other than 0x00,
// else UnknownCmd (also for an empty payload).
ECommand eGetCommand(const uint8_t* pucData, int iLength);

// Coded value: c = (value + 32128) * 128, big-endian in bytes 1-4, computed in
// single precision and truncated toward zero. Values whose code would lie
// outside 0..2^32-1 saturate; NaN codes as 0.
uint32_t ulEncodeValue(float fValue);
// c / 128 - 32128 in single precision.
double dDecodeValue(uint32_t ulCode);

// Payload bytes a reply needs for its decoding; 0 for codes the console does
// not decode.
int iReplyLength(int iCode);

class CSkarden {
public:
    explicit CSkarden(CTransport* pclTransport);
    ~CSkarden();
    CSkarden(const CSkarden&) = delete;
    CSkarden& operator=(const CSkarden&) = delete;

    void vSetVelocity(float fValue);
    void vSetHeading(float fValue);
    void vSetAcceleration(float fValue);
    void vSetXtrack(float fValue);
    void vSetEngageOkay(bool bOkay);
    void vSetEngaged(bool bEngaged);
    void vSetLookAhead(float fValue);
    void vSetAggressiveness(float fValue);
    void vSetProportionalGain(float fValue);
    void vSetIntegralGain(float fValue);
    void vSetDerivativeGain(float fValue);
    void vSetSensitivity(int iValue);
    void vSetVehicleType(EVehicleTypes eType);
    void vSetAntennaHeight(float fValue);
    void vSetValveTest(EValveTestStates eState);
    void vSetTiltLevel(EFieldLevelSteps eStep);
    void vSetGyroNull();
    void vSetFactoryFlat();
    void vSetFactorySide(float fValue);
    void vSetFactoryEdge(float fValue);
    void vSetFactoryTempCalib(float fValue);
    void vSetSteeringBangValve(int iValue);
    void vSetSteeringPWMDuty(float fValue);
    void vSetSteeringCurvature(float fValue);
    void vSetValvePWMFrequency(unsigned int uiHz);
    void vSetValveMaxDuty(float fPercent);
    void vSetValveLeftMinDuty(float fPercent);
    void vSetValveRightMinDuty(float fPercent);
    void vSetNoisy(int iValue);
    void vReadADCChan(int iChannel);

    ULStatusMask ulGetStatus();
    double dGetTiltCorrEasting();
    double dGetTiltCorrNorthing();
    double dGetTiltXAngle();
    double dGetTiltYAngle();
    double dGetTiltXDistance();
    double dGetTiltYDistance();
    double dGetTurnRate();
    double dGetCurrentTemp();
    bool bGetTempCalibActive();
    int iGetTempCalib();
    double dGetLookAhead();
    double dGetAggressiveness();
    double dGetProportionalGain();
    double dGetIntegralGain();
    double dGetDerivativeGain();
    double dGetAntennaHeight();
    int iGetSensitivity();
    EVehicleTypes eGetVehicleType();
    double dGetScaleFactorX();
    double dGetScaleFactorY();
    SDisengageInfo stGetDisengageInfo();
    int iGetBangValveResponse();
    float fGetPWMDutyResponse();
    float fGetCurvatureResponse();
    uint16_t usGetADCReading();
    // Device id while the module has answered, else 0; does not drain.
    EDeviceId eGetDeviceId() const;

    void vProcessMessages(int iTimeoutMs);
    void vProcessPendingMessages();
    bool bGetVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, int iTimeoutMs);
    void vRequestConfiguration(int iTimeoutMs);

private:
    struct SValid {
        bool bValid = false;
        double dValue = 0.0;
    };

    int iSendTimeout() const { return m_bPresent ? -1 : 50; }
    void vSend(const SMessage& clMsg, int iTimeoutMs);
    void vSendValue(int iCode, float fValue);
    void vSendByte(int iCode, int iValue);
    void vSendBE16(int iCode, unsigned uiValue);
    void vSendCode(int iCode);
    // Drains waiting replies, then sends a percentage clamped to 0..100.
    void vSendDuty(int iCode, float fPercent);
    void vInvalidateScaleFactors();
    void vDecode(const SMessage& clMsg);
    double dValid(const SValid& stValue, double dInvalid);

    CTransport* m_pclTransport; // not owned
    ULStatusMask m_ulStatus = 0;
    double m_dTiltCorrEasting = 0.0;
    double m_dTiltCorrNorthing = 0.0;
    bool m_bPresent = false;
    std::string m_clVersion;
    std::string m_clRevision;
    int m_iDeviceId = 0;
    SValid m_stAggressiveness;
    SValid m_stLookAhead;
    SValid m_stProportionalGain;
    SValid m_stDerivativeGain;
    SValid m_stIntegralGain;
    bool m_bSensitivityValid = false;
    int m_iSensitivity = 0;
    bool m_bVehicleTypeValid = false;
    int m_iVehicleType = 0;
    bool m_bAntennaHeightValid = false;
    double m_dAntennaHeight = 1000.0; // metres; bounds the accepted tilt corrections
    SValid m_stScaleFactorX;
    SValid m_stScaleFactorY;
    bool m_bTempCalibActive = false;
    int m_iTempCalib = 0;
    double m_dCurrentTemp = 0.0;
    double m_dTiltXAngle = 0.0;
    double m_dTiltYAngle = 0.0;
    double m_dTiltXDistance = 0.0;
    double m_dTiltYDistance = 0.0;
    double m_dTurnRate = 0.0;
    int m_iBangValveResponse = 0;
    float m_fPWMDutyResponse = 0.0f;
    float m_fCurvatureResponse = 0.0f;
    SDisengageInfo m_stDisengageInfo;
    uint16_t m_usADCReading = 0;
};

} // namespace SkardenProtocol
