#include "core/AgFile.h"

#include "core/GPSPosition.h"
#include "core/NumericLocale.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// End-of-file code of the Win32 layer that a failed read may leave.
constexpr Shims::DWORD I_ERROR_HANDLE_EOF = 38;
constexpr int I_KEYWORD_LENGTH = CDefine::I_KEY_SIZE - 1;
// Longest record text, without its line end.
constexpr int I_MAX_RECORD = CDefine::I_MAXLENGTH - 1;

// Bounds of what a record may carry; the writers and the position
// conversions rely on them, so the readers refuse anything beyond.
constexpr double D_MAX_LATITUDE = 90.1;
constexpr double D_MAX_LONGITUDE = 180.1;
constexpr double D_MAX_ALTITUDE = 1.0e7; // metres
constexpr double D_TIME_LIMIT = 240001.0;

bool bStartsWith(const char* pcLine, const char* pcKeyword)
{
    return std::strncmp(pcLine, pcKeyword, std::strlen(pcKeyword)) == 0;
}

void vCheckDateTime(const CPosition::SLatLonPos* pstLLPos)
{
    assert(pstLLPos->iYYDDD < 100000);
    assert(pstLLPos->fTimeHMS < 240001.0f);
    (void)pstLLPos;
}

// The time of a line in hundredths of hhmmss.ss: truncated after adding
// 0.005, with seconds and minutes that the float's rounding took to 60
// carried (59.999 s is the float 60.0), and held inside the day, so that the
// readers take back whatever is written.
long long llTimeHundredths(float fTimeHMS)
{
    const double dTime = static_cast<double>(fTimeHMS);
    if (!(dTime > 0.0))
        return 0;
    long long llTime = static_cast<long long>((std::min(dTime, D_TIME_LIMIT) + 0.005) * 100.0);
    long long llHundredths = llTime % 10000;
    long long llMinutes = llTime / 10000 % 100;
    long long llHours = llTime / 1000000;
    if (llHundredths >= 6000) {
        llHundredths -= 6000;
        ++llMinutes;
    }
    if (llMinutes >= 60) {
        llMinutes -= 60;
        ++llHours;
    }
    if (llHours >= 24)
        return 23595999;
    return llHours * 1000000 + llMinutes * 10000 + llHundredths;
}

// Formatted position line; the length it needs, or -1.
int iFormatPosLine(char* pcOut, size_t uiSize, const char* pcKeyword, const CPosition::SLatLonPos* pstLLPos,
                   const char* pcTail)
{
    CNumericLocale clLocale;
    const long long llTime = llTimeHundredths(pstLLPos->fTimeHMS);
    if (CGPSPosition::bIsUnreal(pstLLPos))
        return std::snprintf(pcOut, uiSize, "%s,%05d%06lld.%02lld,,,%s", pcKeyword, pstLLPos->iYYDDD, llTime / 100,
                             llTime % 100, pcTail);
    return std::snprintf(pcOut, uiSize, "%s,%05d%06lld.%02lld,%9.7f,%9.7f,%3.2f%s", pcKeyword, pstLLPos->iYYDDD,
                         llTime / 100, llTime % 100, pstLLPos->dLatitude, pstLLPos->dLongitude,
                         static_cast<double>(pstLLPos->fAltitude), pcTail);
}

// Appends digits of a non-negative value, at least iWidth of them
// (zero-padded), two at a time from a table (a line holds some thirty).
void vPutDigits(char*& pcOut, unsigned long long ullValue, int iWidth)
{
    static constexpr char AC_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                       "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                       "8081828384858687888990919293949596979899";
    static constexpr unsigned long long AULL_POWERS[] = {10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                                         10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                                         100000000000ull, 1000000000000ull, 10000000000000ull,
                                                         100000000000000ull, 1000000000000000ull,
                                                         10000000000000000ull, 100000000000000000ull,
                                                         1000000000000000000ull, 10000000000000000000ull};
    int iCount = 1;
    while (iCount <= 19 && ullValue >= AULL_POWERS[iCount - 1])
        ++iCount;
    for (; iWidth > iCount; --iWidth)
        *pcOut++ = '0';
    pcOut += iCount;
    char* pc = pcOut;
    // The values of a line fit 32 bits, whose divisions are the cheaper ones.
    if (ullValue <= 0xFFFFFFFFull) {
        unsigned uiValue = static_cast<unsigned>(ullValue);
        while (uiValue >= 100) {
            const unsigned uiPair = uiValue % 100 * 2;
            uiValue /= 100;
            *--pc = AC_PAIRS[uiPair + 1];
            *--pc = AC_PAIRS[uiPair];
        }
        ullValue = uiValue;
    }
    while (ullValue >= 100) {
        const unsigned uiPair = static_cast<unsigned>(ullValue % 100) * 2;
        ullValue /= 100;
        *--pc = AC_PAIRS[uiPair + 1];
        *--pc = AC_PAIRS[uiPair];
    }
    if (ullValue >= 10) {
        const unsigned uiPair = static_cast<unsigned>(ullValue) * 2;
        *--pc = AC_PAIRS[uiPair + 1];
        *--pc = AC_PAIRS[uiPair];
    } else {
        *--pc = static_cast<char>('0' + ullValue);
    }
}

// Appends exactly I_WIDTH digits of a value below 10^I_WIDTH (zero-padded).
template <int I_WIDTH>
void vPutWidth(char*& pcOut, unsigned uiValue)
{
    static constexpr char AC_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                       "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                       "8081828384858687888990919293949596979899";
    char* pc = pcOut + I_WIDTH;
    for (int i = 0; i < I_WIDTH / 2; ++i) {
        const unsigned uiPair = uiValue % 100 * 2;
        uiValue /= 100;
        *--pc = AC_PAIRS[uiPair + 1];
        *--pc = AC_PAIRS[uiPair];
    }
    if (I_WIDTH % 2 != 0)
        *--pc = static_cast<char>('0' + uiValue);
    pcOut += I_WIDTH;
}

// llround for the values of a line (|x| far below 2^63): the truncation and
// its exact remainder.
long long llRoundHalfAway(double dValue)
{
    long long ll = static_cast<long long>(dValue);
    const double dRest = dValue - static_cast<double>(ll);
    if (dRest >= 0.5)
        ++ll;
    else if (dRest <= -0.5)
        --ll;
    return ll;
}

// A fixed-point value: sign, integer part, point, I_DECIMALS digits.
template <int I_DECIMALS>
void vPutFixed(char*& pcOut, bool bNegative, unsigned long long ullScaled, int iIntegerWidth)
{
    constexpr unsigned long long ullScale = [] {
        unsigned long long ull = 1;
        for (int i = 0; i < I_DECIMALS; ++i)
            ull *= 10;
        return ull;
    }();
    if (bNegative)
        *pcOut++ = '-';
    static_assert(I_DECIMALS <= 9, "the decimals fit 32 bits");
    vPutDigits(pcOut, ullScaled / ullScale, iIntegerWidth);
    *pcOut++ = '.';
    vPutWidth<I_DECIMALS>(pcOut, static_cast<unsigned>(ullScaled % ullScale));
}

unsigned long long ullMagnitude(long long llValue)
{
    return llValue < 0 ? static_cast<unsigned long long>(-llValue) : static_cast<unsigned long long>(llValue);
}

// Copies the keyword before the first comma; false when there is no comma or
// the keyword is longer than a record keyword.
bool bTakeKeyword(const char* pcLine, char* pcKeyword, const char** ppcComma)
{
    const char* pcComma = std::strchr(pcLine, ',');
    if (pcComma == nullptr || pcComma - pcLine > I_KEYWORD_LENGTH)
        return false;
    if (pcKeyword != nullptr) {
        std::memcpy(pcKeyword, pcLine, static_cast<size_t>(pcComma - pcLine));
        pcKeyword[pcComma - pcLine] = '\0';
    }
    *ppcComma = pcComma;
    return true;
}

// The five characters of YYDDD: digits, or a minus sign and digits.
bool bTakeYYDDD(const char* pcText, int* piYYDDD)
{
    int iValue = 0;
    bool bNegative = false;
    for (int i = 0; i < 5; ++i) {
        const char c = pcText[i];
        if (i == 0 && c == '-') {
            bNegative = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        iValue = iValue * 10 + (c - '0');
    }
    *piYYDDD = bNegative ? -iValue : iValue;
    return true;
}

// hhmmss.ss of a time of day: hours below 24, minutes and seconds below 60
// (23:59:61 would be a millisecond of the day beyond the day).
bool bTimeInRange(double dTime)
{
    if (!(std::isfinite(dTime) && dTime >= 0.0 && dTime < D_TIME_LIMIT))
        return false;
    const double dHours = std::floor(dTime / 10000.0);
    const double dMinutes = std::floor((dTime - 10000.0 * dHours) / 100.0);
    const double dSeconds = dTime - 10000.0 * dHours - 100.0 * dMinutes;
    return dHours < 24.0 && dMinutes < 60.0 && dSeconds < 60.0;
}


// The altitude is bounded as the float it is stored in: 9999999.99 passes as
// a double but is the float 1e7.
bool bPositionInRange(double dLatitude, double dLongitude, double dAltitude)
{
    return std::isfinite(dLatitude) && std::isfinite(dLongitude) && std::isfinite(dAltitude) &&
        std::fabs(dLatitude) <= D_MAX_LATITUDE && std::fabs(dLongitude) <= D_MAX_LONGITUDE &&
        std::fabs(static_cast<double>(static_cast<float>(dAltitude))) < D_MAX_ALTITUDE;
}


// A number of the C locale starting exactly at pcText; false when none is there.
bool bTakeNumber(const char* pcText, double* pdValue, const char** ppcEnd)
{
    const char c = *pcText;
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'))
        return false;
    char* pcEnd = nullptr;
    *pdValue = std::strtod(pcText, &pcEnd);
    if (pcEnd == pcText)
        return false;
    *ppcEnd = pcEnd;
    return true;
}

// Digit-by-digit field up to the next comma: "-" anywhere makes it negative.
// The digits after the point count in their own places (the writers put a
// fixed number of them, but a line may hold more or fewer: 235900.9999 is not
// 235999.99). The field may hold at most nine digits on either side of the point.
bool bTakeFixedField(const char*& pcCursor, double* pdValue)
{
    long long llInteger = 0;
    long long llFraction = 0;
    int iIntegerDigits = 0;
    int iFractionDigits = 0;
    bool bNegative = false;
    bool bPoint = false;
    for (; *pcCursor != ',' && *pcCursor != '\0'; ++pcCursor) {
        const char c = *pcCursor;
        if (c == '-') {
            bNegative = true;
        } else if (c == '.' && !bPoint) {
            bPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (bPoint) {
                if (++iFractionDigits > 9)
                    return false;
                llFraction = llFraction * 10 + (c - '0');
            } else {
                if (++iIntegerDigits > 9)
                    return false;
                llInteger = llInteger * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    if (iIntegerDigits + iFractionDigits == 0)
        return false;
    // Powers of ten up to 1e9 are exact doubles: the values std::pow(10, n) gives.
    static constexpr double AD_POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double dValue = static_cast<double>(llInteger) + static_cast<double>(llFraction) / AD_POWERS[iFractionDigits];
    *pdValue = bNegative ? -dValue : dValue;
    return true;
}

// The last step of both readers: a record holding a time only (112) ...
int iStoreTimeOnly(CPosition::SLatLonPos* pstLLPos, int iYYDDD, double dTime, const char* pcRest,
                   const char** ppcRest)
{
    pstLLPos->iYYDDD = iYYDDD;
    pstLLPos->fTimeHMS = static_cast<float>(dTime);
    CGPSPosition::vSetUnreal(pstLLPos);
    if (ppcRest != nullptr)
        *ppcRest = pcRest;
    return CFileBase::I_RES_TIME_ONLY;
}

// ... or a position (0), refused when out of range (111).
int iStorePosition(CPosition::SLatLonPos* pstLLPos, int iYYDDD, double dTime, const double (&adCoordinates)[3],
                   const char* pcRest, const char** ppcRest)
{
    if (!bPositionInRange(adCoordinates[0], adCoordinates[1], adCoordinates[2]))
        return CFileBase::I_RES_BAD_RECORD;
    pstLLPos->iYYDDD = iYYDDD;
    pstLLPos->fTimeHMS = static_cast<float>(dTime);
    pstLLPos->dLatitude = adCoordinates[0];
    pstLLPos->dLongitude = adCoordinates[1];
    pstLLPos->fAltitude = static_cast<float>(adCoordinates[2]);
    if (ppcRest != nullptr)
        *ppcRest = pcRest;
    return CFileBase::I_RES_SUCCESS;
}

} // namespace

CAgFile::CAgFile() = default;

CAgFile::CAgFile(const char* pcFileName)
    : CBasicFile(pcFileName, false)
{
}

CAgFile::~CAgFile() = default;

int CAgFile::iGetKeyedString(const char* pcKeyword, char* pcBuffer, unsigned long ulMaxChars, bool bNextOnly,
                             const char* pcStop)
{
    const int iKeyLen = static_cast<int>(std::strlen(pcKeyword));
    assert(iKeyLen);
    assert((int)ulMaxChars > iKeyLen);
    if (bNextOnly) {
        const int iResult = iGetString(pcBuffer, ulMaxChars);
        if (iResult != I_RES_SUCCESS || (pcStop != nullptr && bStartsWith(pcBuffer, pcStop)) ||
            !bStartsWith(pcBuffer, pcKeyword))
            return I_RES_KEY_MISMATCH;
        return I_RES_SUCCESS;
    }
    for (;;) {
        const int iResult = iGetString(pcBuffer, ulMaxChars);
        if (iResult != I_RES_SUCCESS)
            return iResult;
        if (pcStop != nullptr && bStartsWith(pcBuffer, pcStop))
            return I_RES_KEY_MISMATCH;
        if (bStartsWith(pcBuffer, pcKeyword))
            return I_RES_SUCCESS;
    }
}

int CAgFile::iGetNextRecord(const char* pcKeyword, char* pcBuffer, unsigned long ulMaxChars, EAction eFound,
                            EAction eNotFound)
{
    long lOrigin = 0;
    int iCheck = iGetPosition(&lOrigin);
    assert(I_RES_SUCCESS == iCheck);

    int iResult = iGetKeyedString(pcKeyword, pcBuffer, ulMaxChars, false, nullptr);
    if (iResult == I_RES_END_OF_FILE) {
        switch (eNotFound) {
        case ReturnToOrigin:
            iCheck = iSetPosition(lOrigin, 0);
            assert(I_RES_CANT_SEEK != iCheck);
            return I_RES_END_OF_FILE;
        case GoToStart:
            iCheck = iSetPosition(0, 0);
            assert(I_RES_CANT_SEEK != iCheck);
            return I_RES_END_OF_FILE;
        case Wrap:
            iCheck = iSetPosition(0, 0);
            assert(I_RES_CANT_SEEK != iCheck);
            iResult = iGetKeyedString(pcKeyword, pcBuffer, ulMaxChars, false, nullptr);
            if (iResult == I_RES_END_OF_FILE) {
                iCheck = iSetPosition(lOrigin, 0);
                assert(I_RES_CANT_SEEK != iCheck);
                return I_RES_KEY_NOT_FOUND;
            }
            break;
        default:
            return I_RES_END_OF_FILE;
        }
    }
    if (iResult != I_RES_SUCCESS)
        return iResult;

    switch (eFound) {
    case ReturnToOrigin:
        iCheck = iSetPosition(lOrigin, 0);
        break;
    case GoToStart:
        iCheck = iSetPosition(0, 0);
        break;
    case GoToLine:
        iCheck = iSetPosition(m_lLineStart, 0);
        break;
    default:
        iCheck = I_RES_SUCCESS;
        break;
    }
    assert(I_RES_CANT_SEEK != iCheck);
    (void)iCheck;
    return I_RES_SUCCESS;
}

int CAgFile::iPeekKeyword(char* pcKeyword)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    long lOffset = 0;
    if (iGetPosition(&lOffset) != I_RES_SUCCESS) {
        pcKeyword[0] = '\0';
        return I_RES_CANT_TELL;
    }
    m_lLineStart = lOffset;
    char acBytes[8];
    Shims::DWORD dwGot = 0;
    const bool bRead = bReadBytes(acBytes, sizeof acBytes, &dwGot);
    const int iCheck = iSetPosition(lOffset, 0);
    (void)iCheck;
    if (!bRead) {
        pcKeyword[0] = '\0';
        return Shims::GetLastError() == I_ERROR_HANDLE_EOF ? I_RES_END_OF_FILE : I_RES_CANT_READ;
    }
    if (dwGot < sizeof acBytes) {
        pcKeyword[0] = '\0';
        return I_RES_END_OF_FILE;
    }
    std::memcpy(pcKeyword, acBytes, I_KEYWORD_LENGTH);
    pcKeyword[I_KEYWORD_LENGTH] = '\0';
    return I_RES_SUCCESS;
}

int CAgFile::iCheckComplete(const char* pcStart, const char* pcEnd)
{
    if (!bIsOpen())
        return 1;
    unsigned long ulSize = 0;
    if (iGetFileSize(&ulSize) != I_RES_SUCCESS || ulSize <= 19)
        return 1;
    vMarkPosition();
    int iComplete = 1;
    char acLine[CDefine::I_MAXLENGTH + 1];
    if (iSetPosition(0, 0) == I_RES_SUCCESS &&
        iGetKeyedString(pcStart, acLine, CDefine::I_MAXLENGTH, false, nullptr) == I_RES_SUCCESS) {
        // The tail, with the byte before it, to see where its lines begin.
        const size_t uiEndLen = std::strlen(pcEnd);
        const unsigned long ulTail = static_cast<unsigned long>(uiEndLen + 5);
        const unsigned long ulFrom = ulSize > ulTail ? ulSize - ulTail - 1 : 0;
        char acTail[CDefine::I_MAXLENGTH + 8];
        Shims::DWORD dwGot = 0;
        const bool bTailFits = ulSize - ulFrom <= sizeof acTail;
        if (bTailFits && iSetPosition(static_cast<long>(ulFrom), 0) == I_RES_SUCCESS &&
            bReadBytes(acTail, static_cast<Shims::DWORD>(ulSize - ulFrom), &dwGot)) {
            bool bClosed = false;
            for (Shims::DWORD i = (ulFrom == 0) ? 0 : 1; i < dwGot && !bClosed; ++i) {
                const bool bLineStart = (i == 0) || acTail[i - 1] == '\n';
                bClosed = bLineStart && dwGot - i >= uiEndLen && std::memcmp(acTail + i, pcEnd, uiEndLen) == 0;
            }
            iComplete = bClosed ? 1 : 0;
        }
    }
    vReturnToMark();
    return iComplete;
}

int CAgFile::iPutLine(const char* pcText, size_t /*uiLength*/)
{
    return iPutString(pcText, true);
}

int CAgFile::iPutKeyedPosString(const char* pcKeyword, const CPosition::SLatLonPos* pstLLPos, const char* pcTail)
{
    vCheckDateTime(pstLLPos);
    char acLine[2 * CDefine::I_MAXLENGTH];
    const int iLength = iFormatPosLine(acLine, sizeof acLine, pcKeyword, pstLLPos, pcTail);
    if (iLength < 0 || iLength > I_MAX_RECORD)
        return I_RES_WRITE_FAILED;
    return iPutString(acLine, true);
}

int CAgFile::iPutKeyedPosStringFaster(const char* pcKeyword, const CPosition::SLatLonPos* pstLLPos,
                                      const char* pcTail)
{
    vCheckDateTime(pstLLPos);
    const double dLatitude = pstLLPos->dLatitude;
    const double dLongitude = pstLLPos->dLongitude;
    const double dAltitude = static_cast<double>(pstLLPos->fAltitude);
    // Unreal positions, and values the integer layout cannot hold, go the formatted way.
    if (CGPSPosition::bIsUnreal(pstLLPos) || pstLLPos->iYYDDD < 0 || !(pstLLPos->fTimeHMS >= 0.0f) ||
        !bPositionInRange(dLatitude, dLongitude, dAltitude))
        return iPutKeyedPosString(pcKeyword, pstLLPos, pcTail);

    const size_t uiKeyLen = std::strlen(pcKeyword);
    const size_t uiTailLen = std::strlen(pcTail);
    // keyword, 5 + 9 for date and time, 2 x 14 for the coordinates, 12 for the altitude, 5 commas
    if (uiKeyLen + uiTailLen + 60 > static_cast<size_t>(I_MAX_RECORD))
        return iPutKeyedPosString(pcKeyword, pstLLPos, pcTail);

    char acLine[CDefine::I_MAXLENGTH + 64];
    char* pcOut = acLine;
    std::memcpy(pcOut, pcKeyword, uiKeyLen);
    pcOut += uiKeyLen;
    *pcOut++ = ',';
    vPutDigits(pcOut, static_cast<unsigned long long>(pstLLPos->iYYDDD), 5);
    vPutFixed<2>(pcOut, false, static_cast<unsigned long long>(llTimeHundredths(pstLLPos->fTimeHMS)), 6);
    *pcOut++ = ',';
    // Rounded like the formatted writer: a position read from a line and
    // converted back differs from its digits by noise far below the last
    // one, and truncating that noise would move it on every rewrite.
    // A sign only before digits that are not all zero: "-0.00" would read
    // back as a zero that is written without it.
    const long long llLatitude = llRoundHalfAway(dLatitude * 10000000.0);
    vPutFixed<7>(pcOut, llLatitude < 0, ullMagnitude(llLatitude), 1);
    *pcOut++ = ',';
    const long long llLongitude = llRoundHalfAway(dLongitude * 10000000.0);
    vPutFixed<7>(pcOut, llLongitude < 0, ullMagnitude(llLongitude), 1);
    *pcOut++ = ',';
    // The magnitude is truncated after adding 0.005: adding it to a negative
    // value would move -99.99 (the float -99.98999...) to -99.98 on every save.
    const unsigned long long ullAltitude = static_cast<unsigned long long>((std::fabs(dAltitude) + 0.005) * 100.0);
    vPutFixed<2>(pcOut, dAltitude < 0.0 && ullAltitude != 0, ullAltitude, 1);
    std::memcpy(pcOut, pcTail, uiTailLen + 1);
    return iPutLine(acLine, static_cast<size_t>(pcOut - acLine) + uiTailLen);
}

int CAgFile::iGetKeyedPosString(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstLLPos,
                                const char** ppcRest)
{
    if (pcLine[0] != '$')
        return I_RES_BAD_RECORD;
    const char* pcComma = nullptr;
    if (!bTakeKeyword(pcLine, pcKeyword, &pcComma))
        return I_RES_BAD_RECORD;
    const char* pcField = pcComma + 1;
    if (std::strlen(pcField) < 5)
        return I_RES_BAD_RECORD;
    int iYYDDD = 0;
    if (!bTakeYYDDD(pcField, &iYYDDD))
        return I_RES_BAD_RECORD;

    CNumericLocale clLocale;
    const char* pcCursor = pcField + 5;
    double dTime = 0.0;
    if (*pcCursor < '0' || *pcCursor > '9' || !bTakeNumber(pcCursor, &dTime, &pcCursor) || !bTimeInRange(dTime))
        return I_RES_BAD_RECORD;
    if (*pcCursor != ',')
        return I_RES_BAD_RECORD;

    if (pcCursor[1] == ',')
        return iStoreTimeOnly(pstLLPos, iYYDDD, dTime, pcCursor + 1, ppcRest);
    double adCoordinates[3] = {};
    if (!bTakeNumber(pcCursor + 1, &adCoordinates[0], &pcCursor) || *pcCursor != ',' ||
        !bTakeNumber(pcCursor + 1, &adCoordinates[1], &pcCursor) || *pcCursor != ',' ||
        !bTakeNumber(pcCursor + 1, &adCoordinates[2], &pcCursor))
        return I_RES_BAD_RECORD;
    return iStorePosition(pstLLPos, iYYDDD, dTime, adCoordinates, pcCursor, ppcRest);
}

int CAgFile::iGetKeyedPosStringFaster(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstLLPos,
                                      const char** ppcRest)
{
    if (pcLine[0] != '$' || std::strlen(pcLine) < 40)
        return I_RES_BAD_RECORD;
    const char* pcComma = nullptr;
    if (!bTakeKeyword(pcLine, pcKeyword, &pcComma))
        return I_RES_BAD_RECORD;
    const char* pcCursor = pcComma + 1;
    int iYYDDD = 0;
    if (!bTakeYYDDD(pcCursor, &iYYDDD))
        return I_RES_BAD_RECORD;
    pcCursor += 5;
    double dTime = 0.0;
    if (!bTakeFixedField(pcCursor, &dTime) || dTime < 0.0 || !bTimeInRange(dTime) || *pcCursor != ',')
        return I_RES_BAD_RECORD;
    ++pcCursor;
    if (*pcCursor == ',')
        return iStoreTimeOnly(pstLLPos, iYYDDD, dTime, pcCursor, ppcRest);
    double adCoordinates[3] = {};
    if (!bTakeFixedField(pcCursor, &adCoordinates[0]) || *pcCursor++ != ',' ||
        !bTakeFixedField(pcCursor, &adCoordinates[1]) || *pcCursor++ != ',' ||
        !bTakeFixedField(pcCursor, &adCoordinates[2]) || *pcCursor != ',')
        return I_RES_BAD_RECORD;
    return iStorePosition(pstLLPos, iYYDDD, dTime, adCoordinates, pcCursor, ppcRest);
}

int CAgFile::iGetQuotedString(char* pcText, const char** ppcCursor)
{
    pcText[0] = '\0';
    const char* pcCursor = *ppcCursor;
    int iSkipped = 0;
    while (*pcCursor != '"' && *pcCursor != '\0' && iSkipped < CDefine::I_MAXLENGTH) {
        ++pcCursor;
        ++iSkipped;
    }
    if (*pcCursor != '"') {
        *ppcCursor = pcCursor;
        return 0;
    }
    ++pcCursor;
    int iCopied = 0;
    while (*pcCursor != '"' && *pcCursor != '\0' && iCopied < CDefine::I_MAXLENGTH)
        pcText[iCopied++] = *pcCursor++;
    pcText[iCopied] = '\0';
    if (*pcCursor == '"')
        ++pcCursor;
    *ppcCursor = pcCursor;
    return iCopied;
}

int CAgFile::iGetQuotedString(char* pcText, char** ppcCursor)
{
    const char* pcCursor = *ppcCursor;
    const int iCopied = iGetQuotedString(pcText, &pcCursor);
    *ppcCursor += pcCursor - *ppcCursor;
    return iCopied;
}

void CAgFile::vCreatePosString(const CPosition::SLatLonPos* pstLLPos, char* pcText)
{
    vCheckDateTime(pstLLPos);
    iFormatPosLine(pcText, CDefine::I_MAXLENGTH + 1, "", pstLLPos, "");
}
