// Tilt sensor module on a serial port: short ASCII commands framed as
// "$PVLT,<body>*hh\r\n", replies and spontaneous sentences of the same framing.
#pragma once

#include <cstdint>
#include <string>

class CComPort;

class CVelTaraTiltSensor {
public:
    enum EConsoleType { ConsoleTypeUnknown = 0, ConsoleType1 = 1, ConsoleType2 = 2 };
    enum EVehicleType { NormalSteering = 0, ArticulatedSteering = 1, SkidSteering = 2 };

    static const int I_PARAM_COUNT = 40;
    static const unsigned short I_PARAM_UNKNOWN = 0xFFFF;

    struct STiltParser {
        double dEast = 0.0;
        double dNorth = 0.0;
        double dEastRead = 0.0;
        double dNorthRead = 0.0;
        char acText[21] = {};
        int iTextLength = 0;
        uint8_t ucXor = 0;
        uint8_t ucChecksum = 0;
        int iState = 0;
    };
    struct SStatusParser {
        int iState = 0;
        int iValue = 0;
        int iDigits = 0;
        uint8_t ucXor = 0;
        uint8_t ucChecksum = 0;
    };

    explicit CVelTaraTiltSensor(CComPort* pclPort);
    virtual ~CVelTaraTiltSensor();
    CVelTaraTiltSensor(const CVelTaraTiltSensor&) = delete;
    CVelTaraTiltSensor& operator=(const CVelTaraTiltSensor&) = delete;

    // Port access (0 on success, as the port answers).
    virtual int iWriteString(const char* pcText);
    virtual int iReadTermString(char* pcBuf, char cTerm, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs);
    virtual int iPurgeInput();

    bool bSendCommand(const std::string& clBody);
    std::string clReadLine(long lTimeoutMs);
    bool bIsTiltModule(bool bRefresh);
    bool bGetFirmware(float* pfVersion, char* pcRevision);
    bool bGetFirmwareText(std::string* pclVersion, std::string* pclRevision);
    bool bQuerySteer(bool bRefresh);
    bool bQueryTilt(bool bRefresh);
    bool bReadParams(unsigned short* pusParams);
    bool bReadParams15And16(unsigned short* pusParams);
    bool bCalibrationStep1();
    bool bCalibrationStep2();
    bool bSetLevelStep(int iStep);
    void vEnableCorrections(bool bEnable, EConsoleType eType);
    void vSetVehicleType(EVehicleType eVehicle);
    bool bCommandMK();
    bool bCommandMJ(int iValue);
    bool bCommandMI(int iValue);
    bool bCommandMH(float fValue);
    bool bCommandMG(float fValue);
    bool bCommandMF(float fValue);
    bool bCommandME(float fValue);
    bool bCommandMD(int iFirst, int iSecond, float fValue);
    bool bCommandMC(float fValue);
    bool bCommandMB(float fValue);
    bool bCommandMA(float fValue);
    bool bCommandU(double dMetres, bool bReadReply);
    bool bCommandL(bool bReadReply);
    bool bCommandX();
    void vForgetParams();
    bool bParseTilt(char c, double* pdEast, double* pdNorth);
    bool bParseStatus(char c, int* piStatus);

    const unsigned short* pusGetParams() const { return m_ausParams; }
    bool bIsCalibrating() const { return m_iCalibrating == 1; }

    // "$PVLT," + body + "*hh\r\n" with upper-case hexadecimal digits.
    static std::string clFrame(const std::string& clBody);
    // A reply line with a valid "*hh" checksum (either case) gives its text
    // between "$" and "*" (line end removed); any other line gives "".
    static std::string clReplyBody(const std::string& clLine);

private:
    static const long I_LINE_TIMEOUT_MS = 250;
    static const int I_QUERY_TIME_MS = 999;

    // Sends the query until a line that begins with one of the replies comes
    // (index of it) or the query time has passed (-1).
    int iQuery(const char* pcQuery, const char* const* ppcReplies, int iReplies);
    // Purges the input, then asks when refreshing or not asked yet: the
    // state becomes the reply's index, or iNoAnswer.
    void vCachedQuery(int& riState, bool bRefresh, const char* pcQuery, const char* const* ppcReplies, int iReplies,
                      int iNoAnswer);
    bool bReadParam(unsigned short* pusParams, int iParam);
    bool bFormat(const char* pcFormat, ...);
    void vRestartStatus();

    CComPort* m_pclPort; // not owned
    int m_iModuleState = 2;
    int m_iSteerState = 2;
    int m_iTiltState = 2;
    bool m_bFirstStepDone = false;
    unsigned short m_ausParams[I_PARAM_COUNT];
    int m_iCalibrating = 0;
    STiltParser m_stTilt;
    SStatusParser m_stStatus;
};
