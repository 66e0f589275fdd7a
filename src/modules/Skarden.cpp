/*
 * Keeps a stored copy of a steering and tilt module's state and sends it settings. A setter limits
 * its value where a range applies, codes it big-endian behind a command byte and hands it to the
 * transport. Replies pass from vProcessPendingMessages through vProcessMessages to vDecode, which
 * checks their length against the command table and stores them in members. The getters, apart
 * from eGetDeviceId, drain waiting replies first and then return the stored value, without asking
 * the module for anything.
 */
#include "modules/Skarden.h"

#include <cmath>
#include <cstdio>

#include "core/TimeStuff.h"

namespace SkardenProtocol {

namespace {

struct SCommandInfo {
    int iCode;
    const char* pcName;
    int iReplyLength; // bytes a reply of this code needs; 0 when not decoded
};

// The length counts the code byte: 5 is a code with a four-byte value, and 6 for the version reply
// is a code, three version characters, a revision and a device id. A reply decoded in vDecode
// needs a nonzero length here, since vDecode drops codes whose length is 0.
const SCommandInfo s_astCommands[] = {
    {0x00, "UnknownCmd", 0},
    {0x01, "GetVersionInfo", 0},
    {0x02, "FirmwareVersionInfo", 6},
    {0x10, "SetVelocity", 0},
    {0x11, "SetHeading", 0},
    {0x12, "SetAcceleration", 0},
    {0x13, "SetXtrack", 0},
    {0x14, "SetEngageOkay", 0},
    {0x15, "SetEngaged", 0},
    {0x20, "Status", 5},
    {0x21, "TiltCorrEasting", 5},
    {0x22, "TiltCorrNorthing", 5},
    {0x23, "TiltXAngle", 5},
    {0x24, "TiltYAngle", 5},
    {0x25, "TiltXDistance", 5},
    {0x26, "TiltYDistance", 5},
    {0x27, "TurnRate", 5},
    {0x28, "SteeringBangValveResp", 3},
    {0x29, "SteeringPWMDutyResp", 3},
    {0x2A, "SteeringCurvatureResp", 3},
    {0x30, "GetConfiguration", 0},
    {0x31, "LookAhead", 5},
    {0x32, "Aggressiveness", 5},
    {0x33, "ProportionalGain", 5},
    {0x34, "Integral Gain", 5},
    {0x35, "Derivative Gain", 5},
    {0x36, "Sensitivity", 2},
    {0x37, "VehicleType", 2},
    {0x38, "AntennaHeight", 5},
    {0x39, "DisengageInfo", 8},
    {0x40, "SetLookAhead", 0},
    {0x41, "SetAggressiveness", 0},
    {0x42, "ProportionalGain", 0},
    {0x43, "SetIntegralGain", 0},
    {0x44, "SetDerivativeGain", 0},
    {0x45, "SetSensitivity", 0},
    {0x46, "SetVehicleType", 0},
    {0x47, "SetAntennaHeight", 0},
    {0x50, "SetValveTest", 0},
    {0x51, "SetTiltLevel", 0},
    {0x52, "SetGyroNull", 0},
    {0x60, "SetFactoryFlat", 0},
    {0x61, "SetFactorySide", 0},
    {0x62, "SetFactoryEdge", 0},
    {0x63, "SetFactoryTempCalib", 0},
    {0x64, "SetSteeringBangValve", 0},
    {0x65, "SetSteeringPWMDuty", 0},
    {0x66, "SetSteeringCurvature", 0},
    {0x67, "SetValvePWMFrequency", 0},
    {0x68, "SetValveMaxDuty", 0},
    {0x6A, "SetValveLeftMinDuty", 0},
    {0x6B, "SetValveRightMinDuty", 0},
    {0x70, "SetNoisy", 0},
    {0x71, "ScaleFactorX", 5},
    {0x72, "ScaleFactorY", 5},
    {0x73, "TempCalibActive", 3},
    {0x74, "CurrentTemp", 5},
    {0x75, "ReadADCChan", 0},
    {0x76, "ReportADCChan", 4},
};

const SCommandInfo* pstFind(int iCode)
{
    for (const SCommandInfo& st : s_astCommands)
        if (st.iCode == iCode)
            return &st;
    return nullptr;
}

// NaN comes out as the lower limit, so a NaN given to vSetFactorySide is sent as 20; a plain
// fValue < fLow would let it through both tests.
float fClamp(float fValue, float fLow, float fHigh)
{
    if (!(fValue >= fLow)) // also NaN
        return fLow;
    return fValue > fHigh ? fHigh : fValue;
}

// Low 16 bits of a single-precision result truncated toward zero; the
// conversion saturates so that no out-of-range value reaches the cast.
unsigned uiLow16(float fValue)
{
    // NaN must leave first, since it would pass both limit tests below unchanged and converting it
    // to an integer is undefined.
    if (std::isnan(fValue))
        return 0;
    const float fLimit = 2147483520.0f; // largest float below 2^31
    if (fValue > fLimit)
        fValue = fLimit;
    if (fValue < -fLimit)
        fValue = -fLimit;
    return static_cast<unsigned>(static_cast<int32_t>(fValue)) & 0xFFFFu;
}

// Each byte is widened to 32 bits before its shift; as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit. The caller must supply four readable bytes.
uint32_t ulBE32(const uint8_t* puc)
{
    return (uint32_t(puc[0]) << 24) | (uint32_t(puc[1]) << 16) | (uint32_t(puc[2]) << 8) | uint32_t(puc[3]);
}

unsigned uiBE16(const uint8_t* puc) { return (unsigned(puc[0]) << 8) | unsigned(puc[1]); }

bool bIsLetter(uint8_t uc) { return (uc >= 'a' && uc <= 'z') || (uc >= 'A' && uc <= 'Z'); }

} // namespace

const char* pcGetCommandName(int iCode)
{
    const SCommandInfo* pst = pstFind(iCode);
    return pst ? pst->pcName : "Unknown";
}

ECommand eGetCommand(const uint8_t* pucData, int iLength)
{
    if (pucData == nullptr || iLength <= 0 || pucData[0] == 0x00 || pstFind(pucData[0]) == nullptr)
        return UnknownCmd;
    return static_cast<ECommand>(pucData[0]);
}

int iReplyLength(int iCode)
{
    const SCommandInfo* pst = pstFind(iCode);
    return pst ? pst->iReplyLength : 0;
}

// 0 becomes 4112384, sent as 00 3E C0 00, and 1.5 becomes 4112576. One step is 1/128, so 0.01 is
// truncated to code 4112385 and reads back as 0.0078125.
uint32_t ulEncodeValue(float fValue)
{
    const float fCode = (fValue + 32128.0f) * 128.0f;
    // The negated test also catches NaN. Together with the next test it keeps the cast defined:
    // 4294967296 is 2^32, the first value a uint32_t cannot hold.
    if (!(fCode >= 0.0f))
        return 0;
    if (fCode >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(fCode);
}

double dDecodeValue(uint32_t ulCode)
{
    const float fValue = static_cast<float>(ulCode) / 128.0f - 32128.0f;
    return static_cast<double>(fValue);
}

CSkarden::CSkarden(CTransport* pclTransport) : m_pclTransport(pclTransport) {}

CSkarden::~CSkarden() = default;

void CSkarden::vSend(const SMessage& clMsg, int iTimeoutMs)
{
    if (m_pclTransport != nullptr)
        m_pclTransport->bWriteMsg(clMsg, iTimeoutMs);
}

void CSkarden::vSendValue(int iCode, float fValue)
{
    SMessage clMsg(static_cast<uint8_t>(iCode));
    const uint32_t ulCode = ulEncodeValue(fValue);
    clMsg.aucData[1] = static_cast<uint8_t>(ulCode >> 24);
    clMsg.aucData[2] = static_cast<uint8_t>(ulCode >> 16);
    clMsg.aucData[3] = static_cast<uint8_t>(ulCode >> 8);
    clMsg.aucData[4] = static_cast<uint8_t>(ulCode);
    clMsg.iLength = 5;
    // The timeout is 50 until a version reply has set m_bPresent, and -1 afterwards.
    vSend(clMsg, iSendTimeout());
}

// Only the low eight bits travel: 256 is sent as 0 and -1 as 255. A caller with a narrower range
// must clamp first, as vSetSensitivity does.
void CSkarden::vSendByte(int iCode, int iValue)
{
    SMessage clMsg(static_cast<uint8_t>(iCode));
    clMsg.aucData[1] = static_cast<uint8_t>(iValue & 0xFF);
    clMsg.iLength = 2;
    vSend(clMsg, iSendTimeout());
}

void CSkarden::vSendBE16(int iCode, unsigned uiValue)
{
    SMessage clMsg(static_cast<uint8_t>(iCode));
    clMsg.aucData[1] = static_cast<uint8_t>((uiValue >> 8) & 0xFF);
    clMsg.aucData[2] = static_cast<uint8_t>(uiValue & 0xFF);
    clMsg.iLength = 3;
    vSend(clMsg, iSendTimeout());
}

void CSkarden::vSendCode(int iCode)
{
    SMessage clMsg(static_cast<uint8_t>(iCode));
    clMsg.iLength = 1;
    vSend(clMsg, iSendTimeout());
}

void CSkarden::vSetVelocity(float fValue) { vSendValue(SetVelocity, fValue); }
void CSkarden::vSetHeading(float fValue) { vSendValue(SetHeading, fValue); }
void CSkarden::vSetAcceleration(float fValue) { vSendValue(SetAcceleration, fValue); }
void CSkarden::vSetXtrack(float fValue) { vSendValue(SetXtrack, fValue); }
void CSkarden::vSetEngageOkay(bool bOkay) { vSendByte(SetEngageOkay, bOkay ? 1 : 0); }
void CSkarden::vSetEngaged(bool bEngaged) { vSendByte(SetEngaged, bEngaged ? 1 : 0); }
void CSkarden::vSetLookAhead(float fValue) { vSendValue(SetLookAhead, fClamp(fValue, 0.0f, 10.0f)); }
void CSkarden::vSetAggressiveness(float fValue) { vSendValue(SetAggressiveness, fClamp(fValue, 0.0f, 100.0f)); }
void CSkarden::vSetProportionalGain(float fValue) { vSendValue(SetProportionalGain, fClamp(fValue, 0.0f, 100.0f)); }
void CSkarden::vSetIntegralGain(float fValue) { vSendValue(SetIntegralGain, fClamp(fValue, 0.0f, 100.0f)); }
void CSkarden::vSetDerivativeGain(float fValue) { vSendValue(SetDerivativeGain, fClamp(fValue, 0.0f, 100.0f)); }

void CSkarden::vSetSensitivity(int iValue)
{
    vSendByte(SetSensitivity, iValue < 0 ? 0 : (iValue > 9 ? 9 : iValue));
}

void CSkarden::vSetVehicleType(EVehicleTypes eType) { vSendByte(SetVehicleType, static_cast<int>(eType)); }
void CSkarden::vSetAntennaHeight(float fValue) { vSendValue(SetAntennaHeight, fClamp(fValue, 0.0f, 50.0f)); }
void CSkarden::vSetValveTest(EValveTestStates eState) { vSendByte(SetValveTest, static_cast<int>(eState)); }
void CSkarden::vSetTiltLevel(EFieldLevelSteps eStep) { vSendByte(SetTiltLevel, static_cast<int>(eStep)); }

void CSkarden::vSetGyroNull()
{
    vProcessPendingMessages();
    vSendCode(SetGyroNull);
}

// Callers drain before this: a scale factor reply still waiting would otherwise be decoded
// afterwards and mark the old value valid again. Until a new reply is decoded, the scale factor
// getters return -5000.
void CSkarden::vInvalidateScaleFactors()
{
    m_stScaleFactorX.bValid = false;
    m_stScaleFactorY.bValid = false;
}

void CSkarden::vSetFactoryFlat()
{
    vProcessPendingMessages();
    vInvalidateScaleFactors();
    vSendCode(SetFactoryFlat);
}

void CSkarden::vSetFactorySide(float fValue)
{
    vProcessPendingMessages();
    vInvalidateScaleFactors();
    vSendValue(SetFactorySide, fClamp(fValue, 20.0f, 90.0f));
}

void CSkarden::vSetFactoryEdge(float fValue)
{
    vProcessPendingMessages();
    vInvalidateScaleFactors();
    vSendValue(SetFactoryEdge, fClamp(fValue, 20.0f, 90.0f));
}

void CSkarden::vSetFactoryTempCalib(float fValue)
{
    vProcessPendingMessages();
    vSendValue(SetFactoryTempCalib, fClamp(fValue, 5.0f, 20.0f));
}

// The offset of 250 carries negative values in an unsigned field, and vDecode takes it off the
// response again: -100 travels as 150. Below -250 the sum wraps, so -251 is sent as 0xFFFF.
void CSkarden::vSetSteeringBangValve(int iValue)
{
    vProcessPendingMessages();
    // Integer arithmetic; unsigned so that the sum wraps instead of overflowing.
    vSendBE16(SetSteeringBangValve, (static_cast<unsigned>(iValue) + 250u) & 0xFFFFu);
}

void CSkarden::vSetSteeringPWMDuty(float fValue)
{
    vProcessPendingMessages();
    // Thousandths with an offset of 1000: 0.25 becomes 1250 and -1 becomes 0, and vDecode reverses
    // this for the response. Above 65535 only the low 16 bits are sent.
    vSendBE16(SetSteeringPWMDuty, uiLow16(fValue * 1000.0f + 1000.0f));
}

void CSkarden::vSetSteeringCurvature(float fValue)
{
    vProcessPendingMessages();
    // Quarter steps counted from -8032: 10 becomes 8042 * 4 = 32168, and vDecode turns that back
    // into 10. Adding 0.5 before the truncation rounds to the nearest quarter, so 10.2 is sent as
    // 10.25.
    vSendBE16(SetSteeringCurvature, uiLow16((fValue + 8032.0f) * 4.0f + 0.5f));
}

void CSkarden::vSetValvePWMFrequency(unsigned int uiHz)
{
    vProcessPendingMessages();
    if (uiHz > 15000u)
        uiHz = 15000u;
    // With both limits the frequency sent is 1 to 15000, which fits the 16-bit field.
    if (uiHz == 0u)
        uiHz = 1u;
    vSendBE16(SetValvePWMFrequency, uiHz);
}

void CSkarden::vSendDuty(int iCode, float fPercent)
{
    vProcessPendingMessages();
    vSendValue(iCode, fClamp(fPercent, 0.0f, 100.0f));
}

void CSkarden::vSetValveMaxDuty(float fPercent) { vSendDuty(SetValveMaxDuty, fPercent); }
void CSkarden::vSetValveLeftMinDuty(float fPercent) { vSendDuty(SetValveLeftMinDuty, fPercent); }
void CSkarden::vSetValveRightMinDuty(float fPercent) { vSendDuty(SetValveRightMinDuty, fPercent); }

void CSkarden::vSetNoisy(int iValue)
{
    vProcessPendingMessages();
    vSendByte(SetNoisy, iValue);
}

void CSkarden::vReadADCChan(int iChannel)
{
    vProcessPendingMessages();
    vSendByte(ReadADCChan, iChannel);
}

// stValue has to be a reference to the member: the drain may change it, and flag and value are
// read only afterwards. A copy would return the state from before the drain.
double CSkarden::dValid(const SValid& stValue, double dInvalid)
{
    vProcessPendingMessages();
    return stValue.bValid ? stValue.dValue : dInvalid;
}

ULStatusMask CSkarden::ulGetStatus()
{
    vProcessPendingMessages();
    return m_ulStatus;
}

double CSkarden::dGetTiltCorrEasting()
{
    vProcessPendingMessages();
    return m_dTiltCorrEasting;
}

double CSkarden::dGetTiltCorrNorthing()
{
    vProcessPendingMessages();
    return m_dTiltCorrNorthing;
}

double CSkarden::dGetTiltXAngle()
{
    vProcessPendingMessages();
    return m_dTiltXAngle;
}

double CSkarden::dGetTiltYAngle()
{
    vProcessPendingMessages();
    return m_dTiltYAngle;
}

double CSkarden::dGetTiltXDistance()
{
    vProcessPendingMessages();
    return m_dTiltXDistance;
}

double CSkarden::dGetTiltYDistance()
{
    vProcessPendingMessages();
    return m_dTiltYDistance;
}

double CSkarden::dGetTurnRate()
{
    vProcessPendingMessages();
    return m_dTurnRate;
}

double CSkarden::dGetCurrentTemp()
{
    vProcessPendingMessages();
    return m_dCurrentTemp;
}

bool CSkarden::bGetTempCalibActive()
{
    vProcessPendingMessages();
    return m_bTempCalibActive;
}

int CSkarden::iGetTempCalib()
{
    vProcessPendingMessages();
    return m_iTempCalib;
}

double CSkarden::dGetLookAhead() { return dValid(m_stLookAhead, -1.0); }
double CSkarden::dGetAggressiveness() { return dValid(m_stAggressiveness, -1.0); }
double CSkarden::dGetProportionalGain() { return dValid(m_stProportionalGain, -1.0); }
double CSkarden::dGetIntegralGain() { return dValid(m_stIntegralGain, -1.0); }
double CSkarden::dGetDerivativeGain() { return dValid(m_stDerivativeGain, -1.0); }

double CSkarden::dGetAntennaHeight()
{
    vProcessPendingMessages();
    // The height itself is kept when its flag is cleared, because vDecode still uses it as the
    // limit for tilt corrections; callers see -1 meanwhile.
    return m_bAntennaHeightValid ? m_dAntennaHeight : -1.0;
}

int CSkarden::iGetSensitivity()
{
    vProcessPendingMessages();
    return m_bSensitivityValid ? m_iSensitivity : -1;
}

EVehicleTypes CSkarden::eGetVehicleType()
{
    vProcessPendingMessages();
    // 0 means that no vehicle type is known and is not an enumerator, so callers need a case for
    // it.
    return static_cast<EVehicleTypes>(m_bVehicleTypeValid ? m_iVehicleType : 0);
}

// -5000 cannot be mistaken for a reported factor, since decoded ones start at -1.
double CSkarden::dGetScaleFactorX() { return dValid(m_stScaleFactorX, -5000.0); }
double CSkarden::dGetScaleFactorY() { return dValid(m_stScaleFactorY, -5000.0); }

SDisengageInfo CSkarden::stGetDisengageInfo()
{
    vProcessPendingMessages();
    return m_stDisengageInfo;
}

int CSkarden::iGetBangValveResponse()
{
    vProcessPendingMessages();
    return m_iBangValveResponse;
}

float CSkarden::fGetPWMDutyResponse()
{
    vProcessPendingMessages();
    return m_fPWMDutyResponse;
}

float CSkarden::fGetCurvatureResponse()
{
    vProcessPendingMessages();
    return m_fCurvatureResponse;
}

uint16_t CSkarden::usGetADCReading()
{
    vProcessPendingMessages();
    return m_usADCReading;
}

EDeviceId CSkarden::eGetDeviceId() const
{
    return static_cast<EDeviceId>(m_bPresent ? m_iDeviceId : 0);
}

void CSkarden::vDecode(const SMessage& clMsg)
{
    const uint8_t* puc = clMsg.aucData;
    const int iCode = puc[0];
    const int iNeeded = iReplyLength(iCode);
    // Codes the console sends, unknown codes and replies shorter than their
    // value change nothing.
    if (iNeeded == 0 || clMsg.iLength < iNeeded)
        return;

    // Computed for every decoded code, but meaningful only for replies with a four-byte coded
    // value; the other cases ignore it.
    const double dValue = dDecodeValue(ulBE32(puc + 1));
    switch (iCode) {
    case FirmwareVersionInfo: {
        char acVersion[8];
        std::snprintf(acVersion, sizeof acVersion, "%c.%c%c", puc[1], puc[2], puc[3]);
        m_clVersion = acVersion;
        m_clRevision.clear();
        if (bIsLetter(puc[4]))
            m_clRevision = std::string(1, static_cast<char>(puc[4]));
        m_iDeviceId = puc[5];
        // Set only here. It ends the wait in bGetVersion, switches the send timeout and lets
        // eGetDeviceId report the id.
        m_bPresent = true;
        break;
    }
    case Status:
        m_ulStatus = ulBE32(puc + 1);
        break;
    case TiltCorrEasting:
        // A correction whose size reaches the antenna height is dropped and the previous one
        // stays. The limit is 1000 until a height is reported; with a height of 3, 2.9 is stored
        // and 3.5 is not.
        if (std::fabs(dValue) < m_dAntennaHeight)
            m_dTiltCorrEasting = dValue;
        break;
    case TiltCorrNorthing:
        if (std::fabs(dValue) < m_dAntennaHeight)
            m_dTiltCorrNorthing = dValue;
        break;
    case TiltXAngle: m_dTiltXAngle = dValue; break;
    case TiltYAngle: m_dTiltYAngle = dValue; break;
    case TiltXDistance: m_dTiltXDistance = dValue; break;
    case TiltYDistance: m_dTiltYDistance = dValue; break;
    case TurnRate: m_dTurnRate = dValue; break;
    case CurrentTemp: m_dCurrentTemp = dValue; break;
    case SteeringBangValveResp:
        m_iBangValveResponse = static_cast<int>(uiBE16(puc + 1)) - 250;
        break;
    case SteeringPWMDutyResp:
        m_fPWMDutyResponse = (static_cast<float>(uiBE16(puc + 1)) - 1000.0f) / 1000.0f;
        break;
    case SteeringCurvatureResp:
        m_fCurvatureResponse = static_cast<float>(uiBE16(puc + 1)) * 0.25f - 8032.0f;
        break;
    case LookAhead: m_stLookAhead = {true, dValue}; break;
    case Aggressiveness: m_stAggressiveness = {true, dValue}; break;
    case ProportionalGain: m_stProportionalGain = {true, dValue}; break;
    case IntegralGain: m_stIntegralGain = {true, dValue}; break;
    case DerivativeGain: m_stDerivativeGain = {true, dValue}; break;
    case AntennaHeight:
        // This also moves the limit for the tilt corrections that follow; a height of 0 or less
        // rejects all of them.
        m_dAntennaHeight = dValue;
        m_bAntennaHeightValid = true;
        break;
    case Sensitivity:
        m_iSensitivity = puc[1];
        m_bSensitivityValid = true;
        break;
    case VehicleType:
        m_iVehicleType = puc[1];
        m_bVehicleTypeValid = true;
        break;
    case DisengageInfo:
        m_stDisengageInfo.sKind = static_cast<int16_t>(uiBE16(puc + 1));
        m_stDisengageInfo.ulCause = ulBE32(puc + 3);
        m_stDisengageInfo.cDetail = static_cast<int8_t>(puc[7]);
        break;
    case ScaleFactorX:
    case ScaleFactorY: {
        // Millionths with an offset of 1: 1002500 gives 0.0025 and 0 gives -1.
        const float fScale = static_cast<float>(ulBE32(puc + 1)) / 1000000.0f - 1.0f;
        SValid& st = iCode == ScaleFactorX ? m_stScaleFactorX : m_stScaleFactorY;
        st = {true, static_cast<double>(fScale)};
        break;
    }
    case TempCalibActive:
        m_bTempCalibActive = puc[1] != 0;
        m_iTempCalib = puc[2];
        break;
    case ReportADCChan:
        m_usADCReading = static_cast<uint16_t>(uiBE16(puc + 2));
        break;
    default:
        break;
    }
}

// iTimeoutMs is passed to each bGetMsg call, so it does not limit the loop as a whole, which ends
// when a call returns false.
void CSkarden::vProcessMessages(int iTimeoutMs)
{
    if (m_pclTransport == nullptr)
        return;
    SMessage clMsg;
    while (m_pclTransport->bGetMsg(clMsg, iTimeoutMs))
        vDecode(clMsg);
}

// Peeks again after each pass, so replies that come in during decoding are taken too. A draining
// getter called from vDecode would re-enter this loop.
void CSkarden::vProcessPendingMessages()
{
    if (m_pclTransport == nullptr)
        return;
    while (m_pclTransport->bPeekMsg(0))
        vProcessMessages(0);
}

bool CSkarden::bGetVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, int iTimeoutMs)
{
    clVersion.clear();
    clRevision.clear();
    if (bReprobe)
        m_bPresent = false;
    vProcessPendingMessages();
    // Without a reprobe, a module already marked present is answered for from the stored strings
    // and no request is sent.
    if (bReprobe || !m_bPresent) {
        SMessage clMsg(static_cast<uint8_t>(GetVersionInfo));
        clMsg.iLength = 1;
        vSend(clMsg, 50);
        TimeStuff::CStopWatch clWatch;
        // Polls until a version reply is decoded or the time is up; an iTimeoutMs of 0 or less
        // sends the request without waiting.
        while (!m_bPresent && clWatch.iMilliseconds() < iTimeoutMs)
            vProcessPendingMessages();
    }
    // After a timeout these can still be the strings of an earlier reply, so callers must go by
    // the return value.
    clVersion = m_clVersion;
    clRevision = m_clRevision;
    return m_bPresent;
}

void CSkarden::vRequestConfiguration(int iTimeoutMs)
{
    vProcessPendingMessages();
    vSendCode(GetConfiguration);
    // With a timeout of 0 the stored values stay valid until replaced. Otherwise the flags are
    // cleared, after the drain so that older replies cannot set them again. Replies to this
    // request are decoded only in the loop below, so clearing after the send loses none.
    if (iTimeoutMs != 0) {
        // Until another version reply is decoded, eGetDeviceId returns 0 and sends use the timeout
        // of 50.
        m_bPresent = false;
        m_stLookAhead.bValid = false;
        m_stAggressiveness.bValid = false;
        m_stProportionalGain.bValid = false;
        m_stIntegralGain.bValid = false;
        m_stDerivativeGain.bValid = false;
        m_bSensitivityValid = false;
        m_bVehicleTypeValid = false;
        m_bAntennaHeightValid = false;
    }
    if (m_pclTransport == nullptr)
        return;
    // iTimeoutMs is handed to each peek afresh, not counted over the whole loop, so continuing
    // traffic keeps it running.
    while (m_pclTransport->bPeekMsg(iTimeoutMs))
        vProcessMessages(0);
}

} // namespace SkardenProtocol
