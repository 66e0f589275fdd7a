/*
 * Takes GPS sentences from the serial buffer, verifies them and decodes them into the state
 * inherited from CInterpretGPS and into members of its own. iReadSentence is the main path:
 * iGetString cuts one complete line out of the buffer and classifies it by prefix, iTestChecksum
 * checks it, and a decoder chosen by type stores the values. A position from GGA then goes through
 * vProcessFix, and the two satellite tables are linked again after SAT or MSG. iDetect and iRelay
 * are built on iReadSentence. The sentence being worked on stays in m_acSentence until the next
 * read overwrites it.
 */
#include "modules/Receiver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Buffer.h"
#include "core/ComPort.h"
#include "core/Shims.h"
#include "modules/SentenceFields.h"

using SentenceFields::bParseInt;
using SentenceFields::clFields;

namespace {

bool bParseDouble(const std::string& cl, double* pd) { return SentenceFields::bParseDecimal(cl, pd); }

struct SPrefix {
    int iType;
    const char* pcName;
    const char* pcPrefix;
};

// iTypeOf returns the first row that matches the start of the sentence, so a prefix that begins
// another one must come after it. The match includes the talker: a "$GNGGA" line has no row and is
// typed I_TYPE_NONE.
const SPrefix s_astPrefixes[] = {
    {CInterpretGPS::I_TYPE_GGA, "GGA", "$GPGGA"},
    {CInterpretGPS::I_TYPE_RRE, "RRE", "$GPRRE"},
    {CInterpretGPS::I_TYPE_SAT, "SAT", "$PASHR,SAT"},
    {CInterpretGPS::I_TYPE_ZDA, "ZDA", "$GPZDA"},
    {CInterpretGPS::I_TYPE_MSG, "MSG", "$GPMSG"},
    {CInterpretGPS::I_TYPE_VTG, "VTG", "$GPVTG"},
    {CInterpretGPS::I_TYPE_VLB, "VLB", "$PVLB,BP,"},
    {CInterpretGPS::I_TYPE_VLT, "VLT", "$PVLT,<,STATUS,"},
};

const int I_MAX_GGA_COMMAS = 16;

// Gives an empty string for a field past the end, so a short sentence reads like one with empty
// fields. The result refers into the vector and must not outlive it.
const std::string& clField(const std::vector<std::string>& cl, size_t i)
{
    static const std::string s_clEmpty;
    return i < cl.size() ? cl[i] : s_clEmpty;
}

// Integer of at most iWidth characters at an offset (leading blanks and a
// sign allowed, as "%Nd" reads it).
bool bParseIntAt(const char* pcSentence, size_t uiLength, size_t uiAt, int iWidth, int* pi)
{
    if (uiAt >= uiLength)
        return false;
    // Blanks are skipped by hand because from_chars accepts no leading white space. Blanks and
    // sign count towards iWidth: " 7" at width 2 gives 7, and "123" gives 12.
    size_t uiEnd = uiAt;
    while (uiEnd < uiLength && static_cast<int>(uiEnd - uiAt) < iWidth && pcSentence[uiEnd] == ' ')
        ++uiEnd;
    const size_t uiStart = uiEnd;
    if (uiEnd < uiLength && static_cast<int>(uiEnd - uiAt) < iWidth && pcSentence[uiEnd] == '-')
        ++uiEnd;
    while (uiEnd < uiLength && static_cast<int>(uiEnd - uiAt) < iWidth && pcSentence[uiEnd] >= '0' &&
           pcSentence[uiEnd] <= '9')
        ++uiEnd;
    const auto st = std::from_chars(pcSentence + uiStart, pcSentence + uiEnd, *pi);
    return st.ec == std::errc() && st.ptr == pcSentence + uiEnd;
}

// A number from an offset up to the next "," or "*" (or the line end).
bool bParseDoubleAt(const char* pcSentence, size_t uiLength, size_t uiAt, double* pd)
{
    if (uiAt >= uiLength)
        return false;
    size_t uiEnd = uiAt;
    while (uiEnd < uiLength && pcSentence[uiEnd] != ',' && pcSentence[uiEnd] != '*' && pcSentence[uiEnd] != '\r' &&
           pcSentence[uiEnd] != '\n')
        ++uiEnd;
    return bParseDouble(std::string(pcSentence + uiAt, uiEnd - uiAt), pd);
}

// ddmm.mmmm (or dddmm.mmmm) to degrees; the minutes must lie below 60.
bool bDegrees(const std::string& cl, double dMaxDegrees, double* pd)
{
    double dRaw = 0.0;
    if (!bParseDouble(cl, &dRaw) || dRaw < 0.0)
        return false;
    // 4807.038 splits into floor(48.07038) = 48 degrees and 7.038 minutes, giving 48 + 7.038 / 60
    // = 48.1173.
    const double dWhole = std::floor(dRaw / 100.0);
    const double dMinutes = dRaw - dWhole * 100.0;
    if (dMinutes >= 60.0)
        return false;
    *pd = dWhole + dMinutes / 60.0;
    return *pd <= dMaxDegrees;
}

// hhmmss.ss with hours, minutes and seconds in range.
bool bTimeOfDay(const std::string& cl, double* pd)
{
    if (!bParseDouble(cl, pd) || *pd < 0.0)
        return false;
    // The value stays in hhmmss form; the split only checks it: 123519 gives 12, 35 and 19.
    const double dHours = std::floor(*pd / 10000.0);
    const double dMinutes = std::floor((*pd - dHours * 10000.0) / 100.0);
    const double dSeconds = *pd - dHours * 10000.0 - dMinutes * 100.0;
    return dHours < 24.0 && dMinutes < 60.0 && dSeconds < 60.0;
}

bool bStartsWith(const char* pc, const char* pcPrefix) { return std::strncmp(pc, pcPrefix, std::strlen(pcPrefix)) == 0; }

} // namespace

CReceiver::CReceiver(CComPort* pclPort) : CInterpretGPS(pclPort) {}

CReceiver::~CReceiver() = default;

const char* CReceiver::pcTypeName(int iType)
{
    switch (iType) {
    case I_TYPE_NONE: return "NONE";
    case I_TYPE_ALL: return "ALL";
    default:
        for (const SPrefix& st : s_astPrefixes)
            if (st.iType == iType)
                return st.pcName;
        return "Unknown";
    }
}

int CReceiver::iTypeOf(const char* pcSentence)
{
    if (pcSentence == nullptr)
        return I_TYPE_NONE;
    for (const SPrefix& st : s_astPrefixes)
        if (bStartsWith(pcSentence, st.pcPrefix))
            return st.iType;
    return I_TYPE_NONE;
}

int CReceiver::iGetString(int* piType, char* pcBuff, int iMax)
{
    // A call made while another is taking a sentence returns at once, so the two do not split one
    // line between them. The guard object below clears the flag on each return path.
    if (m_bBusy)
        return I_RES_NO_SENTENCE;
    struct SBusy {
        bool& rb;
        explicit SBusy(bool& b) : rb(b) { rb = true; }
        ~SBusy() { rb = false; }
    } stBusy(m_bBusy);

    if (piType != nullptr)
        *piType = I_TYPE_NONE;
    if (m_pclPort == nullptr || pcBuff == nullptr || iMax < 2)
        return I_RES_NO_SENTENCE;
    m_pclPort->vPortToLocalBuffer();
    CBuffer* pclBuffer = m_pclPort->pclGetRXBuffer();
    // The line feed must already be in the buffer before a line is taken; a sentence that has only
    // partly arrived waits there for a later call.
    if (pclBuffer->iSkipTo('$') != 0 || !pclBuffer->iContains('\n'))
        return I_RES_NO_SENTENCE;
    if (pclBuffer->iGetUntil(pcBuff, '\n', iMax) != 0) {
        // Longer than the buffer before its line feed: the part taken is
        // dropped and the rest is skipped on the way to the next "$".
        pcBuff[0] = 0;
        return I_RES_NO_SENTENCE;
    }
    std::snprintf(m_acLastSentence, sizeof m_acLastSentence, "%s", pcBuff);
    if (piType != nullptr)
        *piType = iTypeOf(pcBuff);
    return I_RES_SENTENCE;
}

// Returns 0 when the XOR of the characters between "$" and the last "*" equals the two hex digits
// after it. A sentence without a checksum fails, and so do lower-case digits such as "5a". What
// follows the two digits is ignored.
int CReceiver::iTestChecksum(const char* pcSentence)
{
    if (pcSentence == nullptr || pcSentence[0] != '$')
        return 1;
    const char* pcStar = std::strrchr(pcSentence, '*');
    if (pcStar == nullptr || pcStar[1] == 0 || pcStar[2] == 0)
        return 1;
    unsigned uiSum = 0;
    for (const char* pc = pcSentence + 1; pc < pcStar; ++pc)
        uiSum ^= static_cast<unsigned char>(*pc);
    char acHex[4];
    std::snprintf(acHex, sizeof acHex, "%02X", uiSum);
    return pcStar[1] == acHex[0] && pcStar[2] == acHex[1] ? 0 : 1;
}

// Writes only the tail, not the data: "*", two digits, CR, LF and the terminator, so pcOut needs
// six bytes. pcData must leave out the leading "$" to agree with iTestChecksum. For "AB", 0x41 ^
// 0x42 = 0x03 gives "*03".
void CReceiver::iAppendChecksum(char* pcOut, const char* pcData, int n)
{
    unsigned uiSum = 0;
    for (int i = 0; i < n; ++i)
        uiSum ^= static_cast<unsigned char>(pcData[i]);
    std::snprintf(pcOut, 7, "*%02X\r\n", uiSum);
}

// A sentence of unknown type with a good checksum still returns I_RES_SENTENCE with type
// I_TYPE_NONE, so a caller that loops on the result keeps reading past it.
int CReceiver::iReadSentence(int* piType)
{
    int iType = I_TYPE_NONE;
    const int iResult = iGetString(&iType, m_acSentence, I_SENTENCE_SIZE);
    if (piType != nullptr)
        *piType = iType;
    if (iResult != I_RES_SENTENCE)
        return iResult;
    if (iTestChecksum(m_acSentence) != 0) {
        if (piType != nullptr)
            *piType = I_TYPE_NONE;
        return I_RES_NO_SENTENCE;
    }
    // Decode failures are reported through the result and the type only.
    switch (iType) {
    case I_TYPE_GGA:
        if (iDecodeGGA(m_acSentence) != 0) {
            if (piType != nullptr)
                *piType = I_TYPE_NONE;
            return I_RES_NO_SENTENCE;
        }
        vProcessFix();
        break;
    case I_TYPE_RRE:
        if (iDecodeRRE(m_acSentence) == 0)
            ++m_iRRECount;
        break;
    case I_TYPE_SAT:
        m_iStatusCount = 0;
        iDecodeSAT(m_acSentence);
        vLinkSatellites();
        break;
    case I_TYPE_ZDA:
        iDecodeZDA(m_acSentence);
        break;
    case I_TYPE_MSG:
        m_iSatellites = 0;
        iDecodeMSG(m_acSentence);
        vLinkSatellites();
        break;
    case I_TYPE_VTG:
        iDecodeVTG(m_acSentence);
        break;
    case I_TYPE_VLB:
        if (iDecodeVLB(m_acSentence) != 0 && piType != nullptr)
            *piType = I_TYPE_NONE;
        break;
    case I_TYPE_VLT:
        iDecodeVLTStatus(m_acSentence);
        break;
    default:
        break;
    }
    return I_RES_SENTENCE;
}

// Validates the sentence into locals, then stores the position, quality and age in m_clFix. Time,
// position and a quality above 0 are required; satellites, HDOP, altitude and age may be empty.
int CReceiver::iDecodeGGA(const char* pcSentence)
{
    // Both ages are cleared before the checks, so they do not keep an earlier sentence's value
    // when this one is refused or field 13 is empty.
    m_clFix.iDiffAge = 99999;
    m_clFix.iReportedDiffAge = -1;
    if (pcSentence == nullptr)
        return 1;
    int iCommas = 0;
    for (const char* pc = pcSentence; *pc != 0; ++pc)
        if (*pc == ',')
            ++iCommas;
    if (iCommas > I_MAX_GGA_COMMAS)
        return 1;
    const std::vector<std::string> cl = clFields(pcSentence);

    // Everything is read before the fix changes, so a bad field leaves it whole.
    double dTime = 0.0, dLatitude = 0.0, dLongitude = 0.0;
    if (!bTimeOfDay(clField(cl, 1), &dTime) || !bDegrees(clField(cl, 2), 90.0, &dLatitude) ||
        !bDegrees(clField(cl, 4), 180.0, &dLongitude))
        return 1;
    const std::string& clNS = clField(cl, 3);
    const std::string& clEW = clField(cl, 5);
    if ((clNS != "N" && clNS != "S") || (clEW != "E" && clEW != "W"))
        return 1;
    if (clNS == "S")
        dLatitude = -dLatitude;
    if (clEW == "W")
        dLongitude = -dLongitude;
    int iQuality = 0;
    if (!bParseInt(clField(cl, 6), &iQuality) || iQuality <= 0)
        return 1;
    int iSatellites = 0;
    double dHDOP = 0.0, dAltitude = 0.0;
    if ((!clField(cl, 7).empty() && (!bParseInt(clField(cl, 7), &iSatellites) || iSatellites < 0)) ||
        (!clField(cl, 8).empty() && !bParseDouble(clField(cl, 8), &dHDOP)) ||
        (!clField(cl, 9).empty() && !bParseDouble(clField(cl, 9), &dAltitude)))
        return 1;
    int iAge = -1;
    const bool bHaveAge = !clField(cl, 13).empty();
    if (bHaveAge && (!bParseInt(clField(cl, 13), &iAge) || iAge < 0))
        return 1;

    CPosition::SLatLonPos stPos;
    stPos.fTimeHMS = static_cast<float>(dTime);
    stPos.dLatitude = dLatitude;
    stPos.dLongitude = dLongitude;
    stPos.fAltitude = static_cast<float>(dAltitude);
    // GGA carries a time of day but no date, so the date comes from the clock and is corrected at
    // the end of this method.
    vFillYYDDD(&stPos);
    if (!CPosition::bLatLonUsable(stPos) || m_clFix.iSetLatLonPos(&stPos) != CPosition::I_RES_SUCCESS)
        return 1;

    m_clFix.iDiffStatus = iQuality;
    m_clFix.iDifferential = iQuality >= 2 ? 1 : 0;
    m_clFix.iSatellites = iSatellites;
    m_clFix.dHDOP = dHDOP;
    if (bHaveAge) {
        m_clFix.iDiffAge = iAge;
        m_clFix.iReportedDiffAge = iAge;
    }
    m_iDiffAge = bHaveAge ? iAge : -1;
    const std::string clStation = clField(cl, 14).substr(0, I_STATION_ID_LENGTH);
    std::snprintf(m_acStationId, sizeof m_acStationId, "%s", clStation.c_str());
    std::snprintf(m_clFix.acStationId, sizeof m_clFix.acStationId, "%s", clStation.c_str());

    // Midnight: the receiver's time of day and the clock's date may step to
    // the next day at different moments.
    const int iMs = m_clFix.iMsOfDay;
    const int iDate = m_clFix.iYYDDD;
    // The time has wrapped but the clock has not: after 86399000 ms on 24060, a fix at 0 ms still
    // dated 24060 becomes 24061. The stored pair stays as it was, so later fixes get the same
    // correction until the clock's date moves on.
    if (iMs < m_iPrevMsOfDay && iDate <= m_iPrevYYDDD) {
        m_clFix.vAddDays(1);
    } else if (m_iPrevYYDDD != 0 && iDate > m_iPrevYYDDD && iMs > m_iPrevMsOfDay) {
        // The clock is ahead: after 86398000 ms on 24060, a fix at 86399000 ms dated 24061 goes
        // back to 24060. A stored date of 0 means there is no earlier fix to compare with.
        m_clFix.vAddDays(-1);
    } else {
        m_iPrevMsOfDay = iMs;
        m_iPrevYYDDD = iDate;
    }
    return 0;
}

int CReceiver::iDecodeVTG(const char* pcSentence)
{
    // Cleared first, so a sentence without usable fields withdraws the earlier course and speed;
    // vProcessFix then derives the speed again.
    m_bSpeedKmh = false;
    m_bCourseValid = false;
    m_bDifferentialMode = false;
    if (pcSentence == nullptr)
        return 1;
    const std::vector<std::string> cl = clFields(pcSentence);
    double dCourse = 0.0;
    // A course without its "T" is not the true course and is not kept.
    if (bParseDouble(clField(cl, 1), &dCourse) && dCourse >= 0.0 && dCourse <= 360.0 && clField(cl, 2) == "T") {
        m_dCourse = dCourse;
        m_bCourseValid = true;
    }
    double dSpeed = 0.0;
    if (bParseDouble(clField(cl, 7), &dSpeed) && dSpeed >= 0.0) {
        m_dSpeedKmh = dSpeed;
        m_ulSpeedTick = Shims::GetTickCount();
        if (clField(cl, 8) == "K") {
            m_bSpeedKmh = true;
            m_dVTGSpeed = dSpeed * (1.0 / 3.6);
        }
    }
    if (clField(cl, 9).compare(0, 1, "D") == 0)
        m_bDifferentialMode = true;
    return 1;
}

int CReceiver::iDecodeZDA(const char* pcSentence)
{
    if (pcSentence == nullptr || !bStartsWith(pcSentence, "$GPZDA,"))
        return 1;
    const std::vector<std::string> cl = clFields(pcSentence);
    const std::string& clTime = clField(cl, 1);
    const size_t uiPoint = clTime.find('.');
    int iHMS = 0;
    if (uiPoint == std::string::npos || !bParseInt(clTime.substr(0, uiPoint), &iHMS) || iHMS < 0)
        return 1;
    // Up to three digits of the fraction.
    std::string clFraction = "0.";
    for (size_t i = uiPoint + 1; i < clTime.size() && i <= uiPoint + 3; ++i) {
        if (clTime[i] < '0' || clTime[i] > '9')
            return 1;
        clFraction += clTime[i];
    }
    double dFraction = 0.0;
    // "123519." leaves clFraction at "0.", which skips the parse and means zero milliseconds.
    if (clFraction.size() > 2 && !bParseDouble(clFraction, &dFraction))
        return 1;
    int iDay = 0, iMonth = 0, iYear = 0;
    if (!bParseInt(clField(cl, 2), &iDay) || !bParseInt(clField(cl, 3), &iMonth) ||
        !bParseInt(clField(cl, 4), &iYear))
        return 1;
    if (iTestChecksum(pcSentence) != 0)
        return 1;
    const int iHour = iHMS / 10000, iMinute = iHMS / 100 % 100, iSecond = iHMS % 100;
    if (iDay < 1 || iDay > 31 || iMonth < 1 || iMonth > 12 || iYear < 2000 || iYear > 2100 || iHour > 23 ||
        iMinute > 59 || iSecond > 59)
        return 1;
    m_stDate.iYear = iYear;
    m_stDate.iMonth = iMonth;
    m_stDate.iDay = iDay;
    m_stDate.iHour = iHour;
    m_stDate.iMinute = iMinute;
    m_stDate.iSecond = iSecond;
    // With at most three digits the fraction is 0.999 or less, so rounding never reaches 1000.
    m_stDate.iMilliseconds = static_cast<int>(std::lround(dFraction * 1000.0));
    m_bDateValid = true;
    return 0;
}

int CReceiver::iDecodeRRE(const char* pcSentence)
{
    if (pcSentence == nullptr || !bStartsWith(pcSentence, "$GPRRE,"))
        return 1;
    const std::vector<std::string> cl = clFields(pcSentence);
    int n = 0;
    // Without satellites there is no estimate (and nothing to divide by).
    if (!bParseInt(clField(cl, 1), &n) || n <= 0 || n > I_SENTENCE_SIZE / 10)
        return 1;
    const size_t uiLength = std::strlen(pcSentence);
    // The two values sit at fixed columns: "$GPRRE,", a two-digit count and its comma take 10
    // characters and each satellite 10 more. With n = 5 the horizontal value starts at 60 and the
    // vertical one at 67.
    double dHorizontal = 0.0, dVertical = 0.0;
    if (!bParseDoubleAt(pcSentence, uiLength, static_cast<size_t>(n) * 10 + 10, &dHorizontal) ||
        !bParseDoubleAt(pcSentence, uiLength, static_cast<size_t>(n) * 10 + 17, &dVertical) || dHorizontal < 0.0 ||
        dVertical < 0.0)
        return 1;
    // Above three satellites the value is divided by n - 3 and rooted: 16 with n = 7 gives 2. For
    // 3 or fewer that divisor would be zero or negative, so a plain division by n is used.
    if (n > 3) {
        dHorizontal = std::sqrt(dHorizontal / (n - 3));
        dVertical = std::sqrt(dVertical / (n - 3));
    } else {
        dHorizontal /= n;
        dVertical /= n;
    }
    m_clFix.dHorizontalError = dHorizontal;
    m_clFix.dVerticalError = dVertical;
    return 0;
}

// Reads fixed columns: the count at 11, then one 15-character entry per satellite from 14, so the
// second starts at 29. An entry that cannot be read stops the method with 1, and the entries
// before it stay counted.
int CReceiver::iDecodeSAT(const char* pcSentence)
{
    m_iStatusCount = 0;
    if (pcSentence == nullptr || !bStartsWith(pcSentence, "$PASHR,SAT,"))
        return 1;
    const size_t uiLength = std::strlen(pcSentence);
    int iCount = 0;
    if (!bParseIntAt(pcSentence, uiLength, 11, 2, &iCount))
        return 1;
    if (iCount > I_MAX_SATELLITES)
        iCount = I_MAX_SATELLITES;
    for (int i = 0; i < iCount; ++i) {
        const size_t uiAt = 14 + 15 * static_cast<size_t>(i);
        SSatelliteStatus st;
        // The length test covers the status character at uiAt + 13, which is read directly. A
        // comma inside a number's window ends that number early.
        if (uiAt + 13 >= uiLength || !bParseIntAt(pcSentence, uiLength, uiAt, 2, &st.iNumber) ||
            !bParseIntAt(pcSentence, uiLength, uiAt + 3, 3, &st.iAzimuth) ||
            !bParseIntAt(pcSentence, uiLength, uiAt + 7, 3, &st.iElevation) ||
            !bParseIntAt(pcSentence, uiLength, uiAt + 10, 2, &st.iSignalToNoise))
            return 1;
        st.cStatus = pcSentence[uiAt + 13];
        m_astStatus[m_iStatusCount++] = st;
    }
    return 0;
}

int CReceiver::iDecodeMSG(const char* pcSentence)
{
    m_iSatellites = 0;
    if (pcSentence == nullptr)
        return 1;
    const std::vector<std::string> cl = clFields(pcSentence);
    // Comma k is followed by field k: a triple after commas 9, 14, 19, ...
    for (size_t k = 9; k < cl.size() && m_iSatellites < I_MAX_SATELLITES; k += 5) {
        SSatellite st;
        if (!bParseInt(clField(cl, k), &st.iNumber) || !bParseDouble(clField(cl, k + 1), &st.dFirst) ||
            !bParseDouble(clField(cl, k + 2), &st.dSecond))
            return 1;
        m_astSatellites[m_iSatellites++] = st;
    }
    return 0;
}

// Parses one digit for the header flag, then pairs of a separator and a flag: "1,0,1" gives header
// true and flags '0' and '1'. The flags are collected locally, so a refused sentence leaves the
// previous set in place.
int CReceiver::iDecodeVLB(const char* pcSentence)
{
    const char* const pcPrefix = "$PVLB,BP,";
    if (pcSentence == nullptr || !bStartsWith(pcSentence, pcPrefix))
        return I_RES_FAILED;
    const char* pc = pcSentence + std::strlen(pcPrefix);
    if (*pc != '0' && *pc != '1')
        return I_RES_FAILED;
    const bool bHeader = *pc == '1';
    char acFlags[I_MAX_BP_FLAGS];
    int iCount = 0;
    ++pc;
    while (*pc != 0 && *pc != '*' && *pc != '\r' && *pc != '\n') {
        // A separator and a digit.
        const char cDigit = pc[1];
        // If the sentence ends right after a separator, cDigit is the terminator and is refused
        // here, so the step of two cannot pass the end.
        if (cDigit != '0' && cDigit != '1')
            return I_RES_FAILED;
        if (iCount == I_MAX_BP_FLAGS)
            return I_RES_FAILED;
        acFlags[iCount++] = cDigit;
        pc += 2;
    }
    m_bBPHeader = bHeader;
    std::memcpy(m_acBPFlags, acFlags, static_cast<size_t>(iCount));
    m_iBPCount = iCount;
    return 0;
}

int CReceiver::iDecodeVLTStatus(const char* pcSentence)
{
    const char* const pcPrefix = "$PVLT,<,STATUS,";
    if (pcSentence == nullptr || !bStartsWith(pcSentence, pcPrefix))
        return I_RES_FAILED;
    int iValue = 0;
    // The prefix holds three comma-separated parts, fields 0 to 2, so the value is field 3. The
    // temporary vector lives to the end of the condition, which keeps the reference valid for
    // bParseInt.
    if (!bParseInt(clField(clFields(pcSentence), 3), &iValue))
        return I_RES_FAILED;
    m_iVLTStatus = iValue;
    return 0;
}

int CReceiver::iGetBPFlag(int i, char* pcFlag) const
{
    if (i < 0 || i >= m_iBPCount || pcFlag == nullptr)
        return 1;
    *pcFlag = m_acBPFlags[i];
    return 0;
}

// Returns 0 for an empty identifier or one with a non-digit, which cannot be told from station 0.
// "0120" gives 120.
int CReceiver::iGetStationNumber() const
{
    if (m_acStationId[0] == 0)
        return 0;
    int iNumber = 0;
    for (const char* pc = m_acStationId; *pc != 0; ++pc) {
        if (*pc < '0' || *pc > '9')
            return 0;
        iNumber = iNumber * 10 + (*pc - '0');
    }
    return iNumber;
}

int CReceiver::iDetect()
{
    // The wait lets sentences collect in the port; 1333 ms is longer than the cycle of a receiver
    // that sends once a second.
    vWait(1333);
    bool bGGA = false;
    int iType = I_TYPE_NONE;
    while (iReadSentence(&iType) == I_RES_SENTENCE)
        if (iType == I_TYPE_GGA)
            bGGA = true;
    return bGGA ? 0 : I_RES_FAILED;
}

// Forwards GGA, RRE and VTG from m_acSentence. A GGA that fails decoding is held back because
// iReadSentence then returns another result; RRE and VTG need only a good checksum.
int CReceiver::iRelay(int* piType, CComPort* pclOut)
{
    int iType = I_TYPE_NONE;
    const int iResult = iReadSentence(&iType);
    if (piType != nullptr)
        *piType = iType;
    if (iResult == I_RES_SENTENCE && pclOut != nullptr &&
        (iType == I_TYPE_GGA || iType == I_TYPE_RRE || iType == I_TYPE_VTG)) {
        unsigned long ulWritten = 0;
        pclOut->iWriteString(m_acSentence, &ulWritten);
    }
    return iResult;
}
