/*
 * Drives a tilt module over a serial port by exchanging "$PVLT" sentences that carry an
 * exclusive-or checksum. Commands go through bSendCommand, which frames them, and replies come
 * back through clReadLine and clReplyBody, which turn a timeout, a damaged line or a bad checksum
 * alike into an empty string. Queries repeat the command and read one line per try until a reply
 * matches or the time is up. Calibration takes two calls in order, the first leaving its readings
 * in members for the second. Separately, bParseTilt and bParseStatus take the incoming stream one
 * character at a time and keep their progress between calls.
 */
#include "modules/VelTaraTiltSensor.h"

#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <climits>
#include <vector>

#include "core/ComPort.h"
#include "core/NMEAStuff.h"
#include "core/TimeStuff.h"
#include "modules/SentenceFields.h"

namespace {

const char* const PC_FRAME_START = "$PVLT,";
const char* const PC_STATUS_PREFIX = "$PVLT,<,STATUS,";
// Characters the tilt sentence expects after "$": "PVLT,<,N,".
const char* const PC_TILT_PREFIX = "PVLT,<,N,";
// Longest line a read asks for; the buffer in clReadLine is one character larger to leave room for
// the terminating zero.
const unsigned long I_MAX_LINE = 82;

// Accepts both letter cases. The -1 for any other character must be tested before the digit is
// shifted or combined into a checksum byte.
int iHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A text shorter than the prefix compares unequal, so no length check is needed first.
bool bStartsWith(const std::string& clText, const char* pcPrefix)
{
    return clText.compare(0, std::strlen(pcPrefix), pcPrefix) == 0;
}

// Digits only, within the int range.
bool bParseUnsigned(const std::string& clText, long* plValue)
{
    int iValue = 0;
    // The test of the first character keeps out a sign or a leading blank before the general
    // integer parser sees the text. On failure *plValue is left untouched.
    if (clText.empty() || clText[0] < '0' || clText[0] > '9' || !SentenceFields::bParseInt(clText, &iValue))
        return false;
    *plValue = iValue;
    return true;
}

// Strips blanks only, not tabs or line ends. A text of nothing but blanks becomes empty, which
// bParseUnsigned then refuses.
std::string clTrim(const std::string& clText)
{
    const size_t uiFirst = clText.find_first_not_of(' ');
    if (uiFirst == std::string::npos)
        return "";
    const size_t uiLast = clText.find_last_not_of(' ');
    return clText.substr(uiFirst, uiLast - uiFirst + 1);
}

} // namespace

CVelTaraTiltSensor::CVelTaraTiltSensor(CComPort* pclPort) : m_pclPort(pclPort)
{
    for (unsigned short& us : m_ausParams)
        us = I_PARAM_UNKNOWN;
}

CVelTaraTiltSensor::~CVelTaraTiltSensor() = default;

// Returns the port's own result, or -1 without a port. bSendCommand counts only 0 as success, so a
// missing port reads as a failed send.
int CVelTaraTiltSensor::iWriteString(const char* pcText)
{
    if (m_pclPort == nullptr)
        return -1;
    unsigned long ulWritten = 0;
    return m_pclPort->iWriteString(pcText, &ulWritten);
}

int CVelTaraTiltSensor::iReadTermString(char* pcBuf, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                                        long lTimeoutMs)
{
    if (m_pclPort == nullptr)
        return -1;
    return m_pclPort->iReadTermString(pcBuf, cTerm, ulMax, pulRead, lTimeoutMs);
}

// Called before a command whose reply matters, so that a line still waiting in the receive buffer
// is not taken for the answer.
int CVelTaraTiltSensor::iPurgeInput()
{
    if (m_pclPort == nullptr)
        return -1;
    return m_pclPort->iFlushRXBuffer();
}

// The checksum is computed before "*" is added. The body "c,e" becomes "$PVLT,c,e*" followed by
// the checksum text, carriage return and line feed.
std::string CVelTaraTiltSensor::clFrame(const std::string& clBody)
{
    const std::string clSentence = std::string(PC_FRAME_START) + clBody;
    return clSentence + "*" + NMEAStuff::clChecksumText(clSentence) + "\r\n";
}

// Returns the sentence from "$" up to but not including "*", or an empty string if anything is
// wrong with it. Callers therefore compare against prefixes that still contain "$PVLT,<,".
std::string CVelTaraTiltSensor::clReplyBody(const std::string& clLine)
{
    std::string clText = clLine;
    while (!clText.empty() && (clText.back() == '\n' || clText.back() == '\r'))
        clText.pop_back();
    // The last "*" must be followed by exactly two characters: in a text of 20 characters it has
    // to stand at index 17. This also makes the two index accesses below valid.
    const size_t uiStar = clText.rfind('*');
    if (clText.empty() || clText[0] != '$' || uiStar == std::string::npos || uiStar + 3 != clText.size())
        return "";
    const int iHigh = iHexValue(clText[uiStar + 1]);
    const int iLow = iHexValue(clText[uiStar + 2]);
    if (iHigh < 0 || iLow < 0)
        return "";
    // The last "*" with its two digits ends the text, so the checksum helper
    // covers exactly the characters between "$" and "*".
    if (NMEAStuff::ucChecksum(clText) != iHigh * 16 + iLow)
        return "";
    return clText.substr(0, uiStar);
}

bool CVelTaraTiltSensor::bSendCommand(const std::string& clBody)
{
    return iWriteString(clFrame(clBody).c_str()) == 0;
}

// The body is limited to 127 characters. A longer one is refused rather than sent cut short,
// because a truncated command would still get a valid checksum.
bool CVelTaraTiltSensor::bFormat(const char* pcFormat, ...)
{
    char acBody[128];
    va_list args;
    va_start(args, pcFormat);
    const int iLength = std::vsnprintf(acBody, sizeof acBody, pcFormat, args);
    va_end(args);
    if (iLength < 0 || iLength >= static_cast<int>(sizeof acBody))
        return false;
    return bSendCommand(acBody);
}

std::string CVelTaraTiltSensor::clReadLine(long lTimeoutMs)
{
    // Zero-filled and one longer than the read limit, so strlen finds an end even when the line
    // fills the whole limit.
    char acLine[I_MAX_LINE + 1] = {};
    unsigned long ulRead = 0;
    if (iReadTermString(acLine, '\n', I_MAX_LINE, &ulRead, lTimeoutMs) != 0)
        return "";
    if (ulRead > I_MAX_LINE)
        ulRead = I_MAX_LINE;
    // Takes the shorter of the reported count and the text up to the first zero. The line end may
    // still be attached; clReplyBody removes it.
    return std::string(acLine, std::strlen(acLine) < ulRead ? std::strlen(acLine) : ulRead);
}

// Returns the index of the matching prefix, or -1 when time runs out. The command goes out at
// least once and again after every line that does not match, so an unrelated sentence costs one
// try. The time is checked between tries, so the last read can run past the limit.
int CVelTaraTiltSensor::iQuery(const char* pcQuery, const char* const* ppcReplies, int iReplies)
{
    TimeStuff::CStopWatch clWatch;
    do {
        bSendCommand(pcQuery);
        const std::string clReply = clReplyBody(clReadLine(I_LINE_TIMEOUT_MS));
        for (int i = 0; i < iReplies; ++i)
            if (!clReply.empty() && bStartsWith(clReply, ppcReplies[i]))
                return i;
    } while (clWatch.iMilliseconds() < I_QUERY_TIME_MS);
    return -1;
}

// riState holds the index of the last matching reply, or 2 for not known. iNoAnswer decides how
// silence is remembered: 1 stores it as a "no" that stands until a refresh, 2 leaves the state
// unknown so that the next call asks again. The input is purged even when the stored answer is
// used.
void CVelTaraTiltSensor::vCachedQuery(int& riState, bool bRefresh, const char* pcQuery, const char* const* ppcReplies,
                                      int iReplies, int iNoAnswer)
{
    iPurgeInput();
    if (bRefresh || riState == 2) {
        const int iReply = iQuery(pcQuery, ppcReplies, iReplies);
        riState = iReply < 0 ? iNoAnswer : iReply;
    }
}

// State 0 means the expected reply came. Silence is stored as 1, so later calls without bRefresh
// return false without asking again.
bool CVelTaraTiltSensor::bIsTiltModule(bool bRefresh)
{
    static const char* const apcReplies[] = {"$PVLT,<,VT Tilt module"};
    vCachedQuery(m_iModuleState, bRefresh, "a", apcReplies, 1, 1);
    return m_iModuleState == 0;
}

// True only for a reply starting with "Steer,1". Any other answer counts as silence, so a "no"
// takes the full query time to establish.
bool CVelTaraTiltSensor::bQuerySteer(bool bRefresh)
{
    static const char* const apcReplies[] = {"$PVLT,<,Steer,1"};
    vCachedQuery(m_iSteerState, bRefresh, "c,e", apcReplies, 1, 1);
    return m_iSteerState == 0;
}

bool CVelTaraTiltSensor::bQueryTilt(bool bRefresh)
{
    // "Tilt,0" gives 0, "Tilt,1" gives 1; no answer leaves the state unknown,
    // which reads as a failure and asks again next time.
    static const char* const apcReplies[] = {"$PVLT,<,Tilt,0", "$PVLT,<,Tilt,1"};
    vCachedQuery(m_iTiltState, bRefresh, "c,f", apcReplies, 2, 2);
    return m_iTiltState == 0;
}

// Both outputs are optional and are zeroed on failure. A "continue" in this loop jumps to the time
// check, so a rejected reply leads to another try only while time remains.
bool CVelTaraTiltSensor::bGetFirmware(float* pfVersion, char* pcRevision)
{
    static const char* const apcReplies[] = {"$PVLT,<,Firmware,"};
    iPurgeInput();
    TimeStuff::CStopWatch clWatch;
    do {
        bSendCommand("c,c");
        const std::string clReply = clReplyBody(clReadLine(I_LINE_TIMEOUT_MS));
        if (clReply.empty() || !bStartsWith(clReply, apcReplies[0]))
            continue;
        // Fourth field: the version, with an optional revision letter.
        size_t uiStart = 0;
        // The matched prefix contains three commas, so find succeeds each time. For
        // "$PVLT,<,Firmware,2.10b" the start lands on "2.10b", which splits into revision 'b' and
        // version 2.10.
        for (int i = 0; i < 3; ++i)
            uiStart = clReply.find(',', uiStart) + 1;
        std::string clField = clReply.substr(uiStart);
        const size_t uiComma = clField.find(',');
        if (uiComma != std::string::npos)
            clField.resize(uiComma);
        char cRevision = 0;
        if (!clField.empty()) {
            const char cLast = clField.back();
            if ((cLast >= 'a' && cLast <= 'z') || (cLast >= 'A' && cLast <= 'Z')) {
                cRevision = cLast;
                clField.pop_back();
            }
        }
        double dVersion = 0.0;
        // The letter has been taken off by now, so what is left must be a number; an empty or
        // malformed field counts as no reply.
        if (SentenceFields::iScanDecimal(clField.data(), clField.size(), &dVersion) != 1)
            continue;
        if (pfVersion)
            *pfVersion = static_cast<float>(dVersion);
        if (pcRevision)
            *pcRevision = cRevision;
        return true;
    } while (clWatch.iMilliseconds() < I_QUERY_TIME_MS);
    if (pfVersion)
        *pfVersion = 0.0f;
    if (pcRevision)
        *pcRevision = 0;
    return false;
}

// Text form of bGetFirmware with two decimals, so 2.1 gives "2.10". Both strings are emptied on
// failure, and the revision is also empty when the version carries no letter.
bool CVelTaraTiltSensor::bGetFirmwareText(std::string* pclVersion, std::string* pclRevision)
{
    float fVersion = 0.0f;
    char cRevision = 0;
    const bool bOkay = bGetFirmware(&fVersion, &cRevision);
    if (pclVersion) {
        pclVersion->clear();
        if (bOkay) {
            char acText[32];
            std::snprintf(acText, sizeof acText, "%0.2f", static_cast<double>(fVersion));
            *pclVersion = acText;
        }
    }
    if (pclRevision) {
        pclRevision->clear();
        if (bOkay && cRevision != 0)
            *pclRevision = std::string(1, cRevision);
    }
    return bOkay;
}

// Reads 40 values as four rows of ten, so pusParams must have room for 40. Rows must arrive in
// order; a missing or bad one drops the attempt and the whole table is requested again. Each good
// row is stored at once, so after a false return some of the array may already be overwritten.
bool CVelTaraTiltSensor::bReadParams(unsigned short* pusParams)
{
    static const char* const apcHeaders[] = {"$PVLT,<,Params 00", "$PVLT,<,Params 10", "$PVLT,<,Params 20",
                                             "$PVLT,<,Params 30"};
    if (pusParams == nullptr)
        return false;
    TimeStuff::CStopWatch clWatch;
    do {
        iPurgeInput();
        bSendCommand("p");
        int iRow = 0;
        for (; iRow < 4; ++iRow) {
            const std::string clReply = clReplyBody(clReadLine(I_LINE_TIMEOUT_MS));
            if (clReply.empty() || !bStartsWith(clReply, apcHeaders[iRow]))
                break;
            // Ten values after the header, separated by commas or blanks.
            unsigned short ausRow[10];
            int iCount = 0;
            size_t uiPos = std::strlen(apcHeaders[iRow]);
            bool bBad = false;
            while (uiPos < clReply.size() && !bBad) {
                const size_t uiStart = clReply.find_first_not_of(", ", uiPos);
                if (uiStart == std::string::npos)
                    break;
                size_t uiEnd = clReply.find_first_of(", ", uiStart);
                if (uiEnd == std::string::npos)
                    uiEnd = clReply.size();
                long lValue = 0;
                // The count is tested first, so an eleventh value marks the row bad before it
                // could be written past the end of ausRow.
                if (iCount == 10 || !bParseUnsigned(clReply.substr(uiStart, uiEnd - uiStart), &lValue) ||
                    lValue > 0xFFFF)
                    bBad = true;
                else
                    ausRow[iCount++] = static_cast<unsigned short>(lValue);
                uiPos = uiEnd;
            }
            if (bBad || iCount != 10)
                break;
            for (int i = 0; i < 10; ++i)
                pusParams[10 * iRow + i] = ausRow[i];
        }
        // Reached with 4 only when no row broke out of the loop.
        if (iRow == 4)
            return true;
    } while (clWatch.iMilliseconds() < I_QUERY_TIME_MS);
    return false;
}

// One try without repetition; bReadParams15And16 does the repeating. pusParams[iParam] is written
// only after all checks pass, so iParam must be a valid index of the caller's array.
bool CVelTaraTiltSensor::bReadParam(unsigned short* pusParams, int iParam)
{
    char acQuery[16];
    char acHeader[48];
    std::snprintf(acQuery, sizeof acQuery, "p,r,%d", iParam);
    std::snprintf(acHeader, sizeof acHeader, "$PVLT,<,Param #: %d  value:", iParam);
    iPurgeInput();
    bSendCommand(acQuery);
    const std::string clReply = clReplyBody(clReadLine(I_LINE_TIMEOUT_MS));
    if (clReply.empty() || !bStartsWith(clReply, acHeader))
        return false;
    const std::string clRest = clReply.substr(std::strlen(acHeader));
    long lValue = 0;
    // The length is checked before trimming, so padding blanks count towards the 5 to 9
    // characters.
    if (clRest.size() < 5 || clRest.size() > 9 || !bParseUnsigned(clTrim(clRest), &lValue))
        return false;
    // The same open range, 10000 to 20000, is applied to the averages in bCalibrationStep2.
    if (lValue < 10001 || lValue > 19999)
        return false;
    pusParams[iParam] = static_cast<unsigned short>(lValue);
    return true;
}

// Sends "l" once, then asks for parameter 16 until it arrives and only then for 15. A value
// already received is not requested again. On a false return, entry 16 may have been updated
// without entry 15.
bool CVelTaraTiltSensor::bReadParams15And16(unsigned short* pusParams)
{
    if (pusParams == nullptr)
        return false;
    bSendCommand("l");
    bool bHave16 = false;
    bool bHave15 = false;
    TimeStuff::CStopWatch clWatch;
    do {
        if (!bHave16)
            bHave16 = bReadParam(pusParams, 16);
        if (bHave16 && !bHave15)
            bHave15 = bReadParam(pusParams, 15);
        if (bHave15 && bHave16)
            return true;
    } while (clWatch.iMilliseconds() < I_QUERY_TIME_MS);
    return false;
}

// With steering reported, the step is a single command to the module. Otherwise parameters 15 and
// 16 are read into m_ausParams as the first half of an average that bCalibrationStep2 completes.
// m_bFirstStepDone records the result in both cases, while m_iCalibrating changes only in the
// second.
bool CVelTaraTiltSensor::bCalibrationStep1()
{
    if (bQuerySteer(true)) {
        m_bFirstStepDone = bSendCommand("l,,1");
        return m_bFirstStepDone;
    }
    const bool bOkay = bReadParams15And16(m_ausParams);
    m_bFirstStepDone = bOkay;
    m_iCalibrating = bOkay ? 1 : 0;
    return bOkay;
}

// The steering state is asked afresh, and it selects the branch. Outside the steering branch this
// needs a successful bCalibrationStep1. An early false return leaves m_iCalibrating and the first
// readings as they were, so the step can be tried again.
bool CVelTaraTiltSensor::bCalibrationStep2()
{
    if (bQuerySteer(true)) {
        bSendCommand("l,,2");
        m_iCalibrating = 0;
        return true;
    }
    if (!m_bFirstStepDone)
        return false;
    // The second readings go into a separate array, since m_ausParams still holds the first ones
    // needed for the average.
    unsigned short ausNew[I_PARAM_COUNT];
    for (unsigned short& us : ausNew)
        us = I_PARAM_UNKNOWN;
    if (!bReadParams15And16(ausNew))
        return false;
    long alValue[2];
    for (int i = 0; i < 2; ++i) {
        const int iParam = 15 + i;
        // The mean is cut to a whole number: 14000 from the first step and 14501 from the second
        // give 14250.5, sent as 14250. Adding as double avoids any integer overflow.
        alValue[i] = static_cast<long>((static_cast<double>(ausNew[iParam]) + m_ausParams[iParam]) * 0.5);
        if (alValue[i] < 10001 || alValue[i] > 19999)
            return false;
    }
    // Both means have passed the range check before either is sent, so a bad one cannot leave just
    // one parameter changed.
    for (int i = 0; i < 2; ++i) {
        bFormat("p,u,%d,%ld", 15 + i, alValue[i]);
        // Takes one line off the input after each update, whatever it says, before the next
        // command goes out.
        clReadLine(I_LINE_TIMEOUT_MS);
    }
    bSendCommand("x");
    m_iCalibrating = 0;
    return true;
}

bool CVelTaraTiltSensor::bSetLevelStep(int iStep)
{
    switch (iStep) {
    case 0: return bSendCommand("m,l,1,,");
    case 1: return bSendCommand("m,l,2,,");
    case 2: return bSendCommand("m,l,3,,");
    default: return false;
    }
}

// "e" goes to console type 1 and "f" to type 2; with the type unknown both are sent. The sign
// switches the correction on or off.
void CVelTaraTiltSensor::vEnableCorrections(bool bEnable, EConsoleType eType)
{
    const char cSign = bEnable ? '+' : '-';
    assert(eType == ConsoleTypeUnknown || eType == ConsoleType1 || eType == ConsoleType2);
    if (eType == ConsoleTypeUnknown || eType == ConsoleType1)
        bFormat("e,%c,,,", cSign);
    if (eType == ConsoleTypeUnknown || eType == ConsoleType2)
        bFormat("f,%c,,,", cSign);
}

// The codes do not follow the order of the cases: articulated is 2 and skid is 1. An out-of-range
// value stops at the assertion in debug builds and sends nothing otherwise.
void CVelTaraTiltSensor::vSetVehicleType(EVehicleType eVehicle)
{
    int iCode = 0;
    switch (eVehicle) {
    case NormalSteering: iCode = 0; break;
    case ArticulatedSteering: iCode = 2; break;
    case SkidSteering: iCode = 1; break;
    default: assert(!"EVehicleType out of range"); return;
    }
    bFormat("m,m,%d,,", iCode);
}

bool CVelTaraTiltSensor::bCommandMK() { return bFormat("m,k,%d,", 1); }
bool CVelTaraTiltSensor::bCommandMJ(int iValue) { return bFormat("m,j,%d", iValue); }
bool CVelTaraTiltSensor::bCommandMI(int iValue) { return bFormat("m,i,%d", iValue); }
// %f writes six decimals, so 1.5 goes out as "1.500000"; bCommandMD rounds to two.
bool CVelTaraTiltSensor::bCommandMH(float fValue) { return bFormat("m,h,0,0,%f", static_cast<double>(fValue)); }
bool CVelTaraTiltSensor::bCommandMG(float fValue) { return bFormat("m,g,0,0,%f", static_cast<double>(fValue)); }
bool CVelTaraTiltSensor::bCommandMF(float fValue) { return bFormat("m,f,0,0,%f", static_cast<double>(fValue)); }
bool CVelTaraTiltSensor::bCommandME(float fValue) { return bFormat("m,e,,0,%f", static_cast<double>(fValue)); }

bool CVelTaraTiltSensor::bCommandMD(int iFirst, int iSecond, float fValue)
{
    return bFormat("m,d,%d,%d,%2.2f", iFirst, iSecond, static_cast<double>(fValue));
}

bool CVelTaraTiltSensor::bCommandMC(float fValue) { return bFormat("m,c,0,0,%f", static_cast<double>(fValue)); }
bool CVelTaraTiltSensor::bCommandMB(float fValue) { return bFormat("m,b,0,0,%f", static_cast<double>(fValue)); }
bool CVelTaraTiltSensor::bCommandMA(float fValue) { return bFormat("m,a,0,0,%f", static_cast<double>(fValue)); }

bool CVelTaraTiltSensor::bCommandU(double dMetres, bool bReadReply)
{
    // A height that has no inch count (NaN, beyond the int range) is not sent.
    const double dInches = dMetres * 39.37007874;
    // Written as a negated "inside" test because comparisons with NaN are false, so NaN ends up
    // here too. It must precede the cast to int, which is undefined for values out of range.
    if (!(dInches > INT_MIN && dInches < INT_MAX))
        return false;
    // The cast drops the fraction: 2.5 m is 98.425 inches and is sent as 98.
    bool bOkay = bFormat("u,,0,%d", static_cast<int>(dInches));
    if (bReadReply) {
        clReadLine(I_LINE_TIMEOUT_MS);
        // bSendCommand stands first so that "x" goes out even when the command before it failed;
        // the result is still false in that case.
        bOkay = bSendCommand("x") && bOkay;
    }
    return bOkay;
}

bool CVelTaraTiltSensor::bCommandL(bool bReadReply)
{
    bool bOkay = bSendCommand("l");
    if (bReadReply) {
        clReadLine(I_LINE_TIMEOUT_MS);
        bOkay = bSendCommand("x") && bOkay;
    }
    return bOkay;
}

bool CVelTaraTiltSensor::bCommandX() { return bSendCommand("x"); }

// Clearing m_bFirstStepDone along with the values keeps bCalibrationStep2 from averaging against
// forgotten readings.
void CVelTaraTiltSensor::vForgetParams()
{
    for (unsigned short& us : m_ausParams)
        us = I_PARAM_UNKNOWN;
    m_bFirstStepDone = false;
}

// Takes one character and returns true only on the one that completes a valid sentence. The
// outputs are filled on every call with the last valid pair, so they change only together with a
// true return. States: 0 waits for "$", 1 to 9 match the prefix, 10 and 11 read north, 12 and 13
// expect "E,", 14 and 15 read east, 16 and 17 the checksum digits, 18 the line end.
bool CVelTaraTiltSensor::bParseTilt(char c, double* pdEast, double* pdNorth)
{
    STiltParser& st = m_stTilt;
    bool bDone = false;
    bool bUnexpected = false;
    const int iPrefix = static_cast<int>(std::strlen(PC_TILT_PREFIX));

    // Adds c to the number being collected and, at the terminator, converts it and moves to iNext.
    // A number may have at most 19 characters: the twentieth place is left for the terminator.
    auto vAppend = [&](char cTerm, double* pdValue, int iNext) {
        if (st.iTextLength >= 20) {
            bUnexpected = true;
            return;
        }
        st.acText[st.iTextLength++] = c;
        st.acText[st.iTextLength] = 0;
        if (c == cTerm) {
            double d = 0.0;
            // The length less one leaves the terminator out of the conversion.
            if (SentenceFields::iScanDecimal(st.acText, static_cast<size_t>(st.iTextLength - 1), &d) == 1) {
                *pdValue = d;
                st.iState = iNext;
            } else {
                bUnexpected = true;
            }
            return;
        }
        double d = 0.0;
        // Checks the unfinished number after each character, so text that can no longer be a
        // number is dropped at once instead of at the terminator.
        if (SentenceFields::iScanDecimal(st.acText, static_cast<size_t>(st.iTextLength), &d) < 0 || st.iTextLength >= 20)
            bUnexpected = true;
    };

    if (st.iState == 0) {
        if (c == '$')
            st.iState = 1;
    } else if (st.iState >= 1 && st.iState <= iPrefix) {
        if (c == PC_TILT_PREFIX[st.iState - 1]) {
            // The checksum starts with the first character after "$", so a value left from an
            // earlier sentence is cleared here.
            if (st.iState == 1)
                st.ucXor = 0;
            st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
            ++st.iState;
        } else {
            bUnexpected = true;
        }
    } else {
        switch (st.iState) {
        case 10:
        case 14:
            // The first character of a number must be a digit or a minus sign. It also resets the
            // text buffer, which states 11 and 15 extend.
            if ((c >= '0' && c <= '9') || c == '-') {
                st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
                st.acText[0] = c;
                st.acText[1] = 0;
                st.iTextLength = 1;
                ++st.iState;
            } else {
                bUnexpected = true;
            }
            break;
        case 11:
            st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
            // The value goes to dNorthRead, not dNorth, so a sentence that later breaks off or
            // fails its checksum does not disturb the last valid pair.
            vAppend(',', &st.dNorthRead, 12);
            break;
        case 12:
        case 13:
            if (c == (st.iState == 12 ? 'E' : ',')) {
                st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
                ++st.iState;
            } else {
                bUnexpected = true;
            }
            break;
        case 15:
            // "*" ends the checksummed part, whereas the comma that ends the north value belongs
            // to it.
            if (c != '*')
                st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
            vAppend('*', &st.dEastRead, 16);
            break;
        case 16:
        case 17: {
            const int iDigit = iHexValue(c);
            if (iDigit < 0) {
                bUnexpected = true;
                break;
            }
            // First digit high, second low: "3A" gives 0x30 and then 0x3A.
            st.ucChecksum = static_cast<uint8_t>(st.iState == 16 ? iDigit << 4 : st.ucChecksum | iDigit);
            ++st.iState;
            break;
        }
        case 18:
            // Either line-end character completes the sentence. With "\r\n" the "\r" does it, and
            // the "\n" is then ignored in state 0. A wrong checksum drops the sentence without a
            // sign to the caller.
            if (c == '\r' || c == '\n') {
                if (st.ucChecksum == st.ucXor) {
                    st.dEast = st.dEastRead;
                    st.dNorth = st.dNorthRead;
                    bDone = true;
                }
                st.iState = 0;
            } else {
                bUnexpected = true;
            }
            break;
        default:
            bUnexpected = true;
            break;
        }
    }
    // A "$" in the wrong place starts a new sentence at once, so one that cuts off another is not
    // lost.
    if (bUnexpected)
        st.iState = c == '$' ? 1 : 0;
    if (pdEast)
        *pdEast = st.dEast;
    if (pdNorth)
        *pdNorth = st.dNorth;
    return bDone;
}

void CVelTaraTiltSensor::vRestartStatus() { m_stStatus = SStatusParser(); }

// Works like bParseTilt but returns true only once per sentence and writes *piStatus only then.
// The prefix has 15 characters, so states 0 to 14 match it, 15 collects digits, 16 and 17 take the
// checksum and 18 waits for the line end.
bool CVelTaraTiltSensor::bParseStatus(char c, int* piStatus)
{
    SStatusParser& st = m_stStatus;
    const int iPrefix = static_cast<int>(std::strlen(PC_STATUS_PREFIX));
    bool bUnexpected = false;

    if (st.iState < iPrefix) {
        if (c == PC_STATUS_PREFIX[st.iState]) {
            if (st.iState > 0)
                st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
            ++st.iState;
        } else {
            bUnexpected = true;
        }
    } else if (st.iState == iPrefix) {
        // The limit leaves room for one more digit: 214748363 may still grow to 2147483639, which
        // fits a 32-bit int. A longer number is rejected instead of overflowing.
        if (c >= '0' && c <= '9' && st.iValue <= (INT_MAX - 9) / 10) {
            st.ucXor = static_cast<uint8_t>(st.ucXor ^ static_cast<uint8_t>(c));
            st.iValue = st.iValue * 10 + (c - '0');
            ++st.iDigits;
        } else if (c == '*' && st.iDigits > 0) {
            // At least one digit is required, so an empty status field is not reported as 0.
            ++st.iState;
        } else {
            bUnexpected = true;
        }
    } else if (st.iState == iPrefix + 1 || st.iState == iPrefix + 2) {
        const int iDigit = iHexValue(c);
        if (iDigit < 0) {
            bUnexpected = true;
        } else if (st.iState == iPrefix + 1) {
            st.ucChecksum = static_cast<uint8_t>(iDigit << 4);
            ++st.iState;
        } else {
            st.ucChecksum = static_cast<uint8_t>(st.ucChecksum | iDigit);
            // A mismatch is dropped here at the second digit, without waiting for the line end.
            if (st.ucChecksum != st.ucXor)
                vRestartStatus();
            else
                ++st.iState;
        }
    } else {
        if (c == '\r' || c == '\n') {
            // The value has to be copied out before the restart, which resets it.
            if (piStatus)
                *piStatus = st.iValue;
            vRestartStatus();
            return true;
        }
        bUnexpected = true;
    }
    if (bUnexpected) {
        vRestartStatus();
        // st refers to the member that was just reset, so this sets the fresh parser to "$ already
        // seen".
        if (c == '$')
            st.iState = 1;
    }
    return false;
}
