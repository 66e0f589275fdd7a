/*
 * Reads and writes keyed text files of one type on top of CAgFile. The type, set by the
 * constructor or vSetFileName, supplies the title and version that iWriteHeader writes, and
 * iCheckHeader compares the title, so it must be set before iOpen. Header lines, data marks,
 * extents and metadata all pass through iPutString, which also does the periodic flush. The
 * position search at the end reads record kinds in a fixed order and feeds iGetUTMZone, which puts
 * the cursor of an open file back afterwards.
 */
#include "core/GMFile.h"

#include "core/NumericLocale.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long I_LINE = CDefine::I_MAXLENGTH;
// iPutString takes texts of fewer than I_MAXLENGTH characters, so this is the longest record that
// can be written.
constexpr int I_MAX_RECORD = CDefine::I_MAXLENGTH - 1;

// A null name or one without a dot gives type 0; otherwise the text after the last dot decides, as
// "gln" in "field.gln".
int iTypeOfName(const char* pcFileName)
{
    const char* pcDot = pcFileName != nullptr ? std::strrchr(pcFileName, '.') : nullptr;
    return pcDot == nullptr ? 0 : CKeyword::iGetTypeFromExtension(pcDot + 1);
}

// A latitude/longitude that the position conversions accept.
bool bUsable(double dLatitude, double dLongitude)
{
    CPosition::SLatLonPos stLLPos;
    stLLPos.dLatitude = dLatitude;
    stLLPos.dLongitude = dLongitude;
    return CPosition::bLatLonUsable(stLLPos);
}

} // namespace

CGMFile::CGMFile() = default;

CGMFile::CGMFile(const char* pcFileName, int iType)
    : CAgFile(pcFileName)
{
    vSetType(iType == 0 ? iTypeOfName(pcFileName) : iType);
}

CGMFile::~CGMFile()
{
    // During destruction this call resolves to CGMFile::iClose, even when the object is of a
    // derived class.
    iClose();
}

// Starts the state for a new file afresh. This includes the flush interval, so vSetFlushInterval
// must be called after the name is set.
void CGMFile::vSetType(int iType)
{
    m_iFileType = iType;
    CKeyword::vGetFileType(iType, m_acTitle, sizeof m_acTitle);
    m_fVersion = CKeyword::fGetFileVersion(iType);
    m_iFlushInterval = -1;
    m_ulFlushedSize = 0;
    m_bDataBlock = false;
    m_iReadFailures = 0;
}

void CGMFile::vSetFileName(const char* pcFileName, int iType)
{
    CBasicFile::vSetFileName(pcFileName);
    vSetType(iType == 0 ? iTypeOfName(pcFileName) : iType);
}

int CGMFile::iWriteHeader()
{
    Shims::SYSTEMTIME stNow;
    vGetLocalTime(&stNow);
    CNumericLocale clLocale;
    char acDate[16];
    // 5 March 2024 gives "03052024".
    std::snprintf(acDate, sizeof acDate, "%02d%02d%4d", stNow.wMonth, stNow.wDay, stNow.wYear);
    char acLines[3][2 * CDefine::I_MAXLENGTH];
    std::snprintf(acLines[0], sizeof acLines[0], "%s,\"%s\"", CKeyword::FILE_HEADER, m_acTitle);
    std::snprintf(acLines[1], sizeof acLines[1], "%s,%-2.1f", CKeyword::FILE_VERSION, static_cast<double>(m_fVersion));
    std::snprintf(acLines[2], sizeof acLines[2], "%s,%s", CKeyword::CREATION_DATE, acDate);
    for (const char* pcLine : acLines) {
        const int iResult = iPutString(pcLine, true);
        if (iResult != I_RES_SUCCESS)
            return iResult;
    }
    return I_RES_SUCCESS;
}

int CGMFile::iCheckHeader()
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    int iResult = iGetKeyedString(CKeyword::FILE_HEADER, acLine, I_LINE, false, nullptr);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    char acTitle[CDefine::I_MAXLENGTH + 1];
    const char* pcCursor = acLine;
    iGetQuotedString(acTitle, &pcCursor);
    // The comparison is exact, so a difference in case alone refuses the file.
    if (std::strcmp(acTitle, m_acTitle) != 0)
        return I_RES_BAD_HEADER;

    iResult = iGetKeyedString(CKeyword::FILE_VERSION, acLine, I_LINE, false, nullptr);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    double dVersion = 0.0;
    // The keyword has six characters and a comma follows, so the number starts at index 7:
    // "$FV___,2.5" is read from "2.5". A shorter line leaves 0.0, which the next test refuses.
    if (std::strlen(acLine) > 7) {
        CNumericLocale clLocale;
        dVersion = std::strtod(acLine + 7, nullptr);
    }
    // Written as a negation so that NaN, which strtod accepts as text, is refused as well.
    if (!(dVersion >= D_MIN_VERSION))
        return I_RES_BAD_HEADER;
    m_fFileVersion = static_cast<float>(dVersion);

    // Only the presence of the date line counts; its value is not looked at. Here a failed search
    // becomes I_RES_BAD_HEADER, while the two searches above pass on their own code.
    if (iGetKeyedString(CKeyword::CREATION_DATE, acLine, I_LINE, false, nullptr) != I_RES_SUCCESS)
        return I_RES_BAD_HEADER;
    return I_RES_SUCCESS;
}

int CGMFile::iEndLastLine()
{
    unsigned long ulSize = 0;
    int iResult = iGetFileSize(&ulSize);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    char acEnd[2] = {0, 0};
    Shims::DWORD dwGot = 0;
    // A file of a single byte is read from its start, as there are no two bytes to step back.
    const unsigned long ulFrom = ulSize >= 2 ? ulSize - 2 : 0;
    if (iSetPosition(static_cast<long>(ulFrom), 0) != I_RES_SUCCESS ||
        !bReadBytes(acEnd, static_cast<Shims::DWORD>(ulSize - ulFrom), &dwGot))
        return I_RES_CANT_READ;
    if (iSetPosition(0, 2) != I_RES_SUCCESS)
        return I_RES_CANT_SEEK;
    if (dwGot == 2 && acEnd[0] == '\r' && acEnd[1] == '\n')
        return I_RES_SUCCESS;
    // A line cut between CR and LF gets only the missing "\n"; text without a line end gets both
    // characters.
    const char* pcMissing = (dwGot >= 1 && acEnd[dwGot - 1] == '\r') ? "\n" : "\r\n";
    return bWriteAll(pcMissing, std::strlen(pcMissing), nullptr) ? I_RES_SUCCESS : I_RES_WRITE_FAILED;
}

int CGMFile::iOpen(EAccess eAccess)
{
    const int iOpened = CAgFile::iOpen(eAccess);
    if (iOpened != I_RES_SUCCESS && iOpened != I_RES_ALREADY_OPEN)
        return iOpened;
    unsigned long ulSize = 0;
    const int iSize = iGetFileSize(&ulSize);
    if (iSize != I_RES_SUCCESS)
        return iSize;
    // Counting starts at the present size, so only bytes added after the open lead to a flush.
    m_ulFlushedSize = ulSize;

    if (eAccess == Write && ulSize == 0)
        return iWriteHeader();
    // Write opens at the end of the file, and the header has to be read from the start.
    if (eAccess == Write)
        vFullRewind();
    const int iHeader = iCheckHeader();
    if (iHeader != I_RES_SUCCESS)
        return iHeader;
    // Only a file opened for writing can be mended, and only there will a record be appended.
    return eAccess == Write ? iEndLastLine() : I_RES_SUCCESS;
}

int CGMFile::iClose()
{
    return CAgFile::iClose();
}

int CGMFile::iPutString(const char* pcText, bool bNewLine)
{
    const int iResult = CAgFile::iPutString(pcText, bNewLine);
    if (m_iFlushInterval > 0 && iResult == I_RES_SUCCESS) {
        unsigned long ulSize = 0;
        // With 1000 bytes at the last flush and an interval of 500, a size of 1500 does nothing
        // and 1501 flushes.
        if (iGetFileSize(&ulSize) == I_RES_SUCCESS && ulSize > m_ulFlushedSize + static_cast<unsigned long>(m_iFlushInterval)) {
            m_ulFlushedSize = ulSize;
            // Closing forces the data to storage; the file is reopened for appending.
            const int iClosed = CAgFile::iClose();
            Shims::Sleep(0);
            // The base open is used on purpose: the own iOpen would check the header again, and
            // iEndLastLine would add a line end after text written without one.
            const int iReopened = CAgFile::iOpen(Write);
            // The reopen has been tried by now even if the close failed; the close error is
            // reported first.
            if (iClosed != I_RES_SUCCESS)
                return iClosed;
            if (iReopened != I_RES_SUCCESS)
                return iReopened;
        }
    }
    return iResult;
}

int CGMFile::iPutStartData()
{
    m_bDataBlock = true;
    return iPutString(CKeyword::START_DATA, true);
}

int CGMFile::iPutEndData()
{
    return iPutString(CKeyword::END_DATA, true);
}

// The cursor must stand at the start of a record. No line end is written, because the mark
// replaces only the keyword and the rest of the line stays.
int CGMFile::iPutDeleteMark()
{
    return iPutString(CKeyword::DELETED, false);
}

int CGMFile::iPutExtents(double dBottom, double dLeft, double dTop, double dRight)
{
    char acLine[2 * CDefine::I_MAXLENGTH];
    CNumericLocale clLocale;
    // The widths just hold -90.0000000 and -180.0000000, so valid degrees always give lines of
    // equal length.
    const int iLength = std::snprintf(acLine, sizeof acLine, "%s,%11.7lf,%12.7lf,%11.7lf,%12.7lf",
                                      CKeyword::EXTENTS, dBottom, dLeft, dTop, dRight);
    // snprintf returns the length it wanted, so a record that is too long is refused here before
    // anything is written.
    if (iLength < 0 || iLength > I_MAX_RECORD)
        return I_RES_WRITE_FAILED;
    return iPutString(acLine, true);
}

int CGMFile::iSetMetaData(const char* pcKeyword, const char* pcValue)
{
    // The 3 covers the comma and two quotes: a six-character keyword with the value abc makes 12
    // characters. A quote inside the value would end it early on reading. Both tests come before
    // the delete mark, so a refused value leaves the old record in force.
    if (std::strlen(pcKeyword) + std::strlen(pcValue) + 3 > static_cast<size_t>(I_MAX_RECORD) ||
        std::strchr(pcValue, '"') != nullptr)
        return I_RES_WRITE_FAILED;
    char acFullString[CDefine::I_MAXLENGTH + 1];
    // GoToLine leaves the cursor at the record found, where iPutDeleteMark must write. A keyword
    // without a record is simply appended.
    if (iGetNextRecord(pcKeyword, acFullString, I_LINE, GoToLine, Wrap) == I_RES_SUCCESS) {
        assert(0 == strncmp((pcKeyword), (acFullString), (-1 + CDefine::I_KEY_SIZE)));
        const int iMarked = iPutDeleteMark();
        if (iMarked != I_RES_SUCCESS)
            return iMarked;
    }
    // After the mark the cursor is inside the file, and writing there would overwrite the records
    // that follow.
    if (iSetPosition(0, 2) != I_RES_SUCCESS)
        return I_RES_CANT_SEEK;
    char acLine[CDefine::I_MAXLENGTH + 1];
    std::snprintf(acLine, sizeof acLine, "%s,\"%s\"", pcKeyword, pcValue);
    return iPutString(acLine, true);
}

int CGMFile::iGetHeaderString(const char* pcKeyword, char* pcText)
{
    // Set first, so a failed search or a record with an empty value gives an empty text.
    pcText[0] = '\0';
    char acLine[CDefine::I_MAXLENGTH + 1];
    const int iResult = iGetNextRecord(pcKeyword, acLine, I_LINE, ReturnToOrigin, Wrap);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    const size_t uiLength = std::strlen(acLine);
    // Keyword, comma and opening quote fill indexes 0 to 7, and the closing quote is dropped: a
    // record of 12 characters yields 12 - 9 = 3 from index 8. At length 9 the value is empty.
    if (uiLength > 9) {
        std::memcpy(pcText, acLine + 8, uiLength - 9);
        pcText[uiLength - 9] = '\0';
    }
    return I_RES_SUCCESS;
}

int CGMFile::iGetFileType() const
{
    return m_iFileType;
}

// Set only by iCheckHeader, so writing a new header does not change it.
float CGMFile::fGetFileVersion() const
{
    return m_fFileVersion;
}

// Zero or a negative number switches the flush off.
void CGMFile::vSetFlushInterval(int iBytes)
{
    m_iFlushInterval = iBytes;
}

void CGMFile::vAddReadFailure()
{
    ++m_iReadFailures;
}

int CGMFile::iGetReadFailures() const
{
    return m_iReadFailures;
}

// A record counts only if it parses completely and its coordinates are usable; otherwise the next
// kind is tried. After false, pstLLPos may hold rejected coordinates and must not be used.
bool CGMFile::bFindFirstPosition(CPosition::SLatLonPos* pstLLPos)
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    char acKey[CDefine::I_MAXLENGTH + 1];
    CNumericLocale clLocale;

    if (m_iFileType == CKeyword::I_FT_GLN) {
        double adReal[8] = {};
        long alInt[3] = {};
        int aiInt[2] = {};
        if (iGetNextRecord("$GL", acLine, I_LINE, ReturnToOrigin, Wrap) == I_RES_SUCCESS &&
            std::sscanf(acLine, "%350[^,],%d,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKey, &aiInt[0], &adReal[0],
                        &adReal[1], &adReal[2], &adReal[3], &adReal[4], &alInt[0], &alInt[1], &alInt[2],
                        &aiInt[1]) == 11 &&
            bUsable(adReal[0], adReal[1])) {
            pstLLPos->dLatitude = adReal[0];
            pstLLPos->dLongitude = adReal[1];
            return true;
        }
        if (iGetNextRecord("$GC", acLine, I_LINE, ReturnToOrigin, Wrap) == I_RES_SUCCESS &&
            std::sscanf(acLine, "%350[^,],%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKey, &aiInt[0],
                        &adReal[0], &adReal[1], &adReal[2], &adReal[3], &adReal[4], &adReal[5], &adReal[6],
                        &adReal[7], &alInt[0], &alInt[1], &alInt[2], &aiInt[1]) == 14 &&
            bUsable(adReal[4], adReal[5])) {
            // In this record the position is the fifth and sixth of the eight real numbers, not
            // the first two as in "$GL".
            pstLLPos->dLatitude = adReal[4];
            pstLLPos->dLongitude = adReal[5];
            return true;
        }
        if (iGetNextRecord("$GT___", acLine, I_LINE, ReturnToOrigin, Wrap) == I_RES_SUCCESS &&
            iGetKeyedPosString(acLine, nullptr, pstLLPos, nullptr) == I_RES_SUCCESS &&
            bUsable(pstLLPos->dLatitude, pstLLPos->dLongitude))
            return true;
    }

    for (const char* pcKeyword : {"$P", "$CPV__"}) {
        // Each keyword is searched from the start, so a usable "$P" record wins over a "$CPV__"
        // record that stands earlier in the file.
        if (iSetPosition(0, 0) != I_RES_SUCCESS)
            return false;
        // Each call goes on from the cursor, so an unusable record is passed over and the next one
        // tried.
        while (iGetKeyedString(pcKeyword, acLine, I_LINE, false, nullptr) == I_RES_SUCCESS) {
            if (iGetKeyedPosString(acLine, nullptr, pstLLPos, nullptr) == I_RES_SUCCESS &&
                bUsable(pstLLPos->dLatitude, pstLLPos->dLongitude))
                return true;
        }
    }
    double adGrid[5] = {};
    int aiGrid[2] = {};
    if (iGetNextRecord("$GRID", acLine, I_LINE, ReturnToOrigin, Wrap) == I_RES_SUCCESS &&
        std::sscanf(acLine, "%350[^,],%lf,%lf,%lf,%lf,%d,%d,%lf", acKey, &adGrid[0], &adGrid[1], &adGrid[2],
                    &adGrid[3], &aiGrid[0], &aiGrid[1], &adGrid[4]) == 8 &&
        bUsable(adGrid[0], adGrid[1])) {
        pstLLPos->dLatitude = adGrid[0];
        pstLLPos->dLongitude = adGrid[1];
        return true;
    }
    return iGetNextRecord("$ULTXT", acLine, I_LINE, ReturnToOrigin, Wrap) == I_RES_SUCCESS &&
        iGetKeyedPosString(acLine, nullptr, pstLLPos, nullptr) == I_RES_SUCCESS &&
        bUsable(pstLLPos->dLatitude, pstLLPos->dLongitude);
}

int CGMFile::iGetUTMZone(int* piZone, int* piHemisphere)
{
    // With both values known the file is not touched.
    if (*piZone != 0 && *piHemisphere != 0)
        return 0;
    const bool bWasOpen = bIsOpen();
    long lOffset = 0;
    if (bWasOpen && iGetPosition(&lOffset) != I_RES_SUCCESS)
        return 1;
    // The basic open: an open file's header need not be checked again.
    const int iOpened = CAgFile::iOpen(Read);
    // I_RES_ALREADY_OPEN is the normal answer for a file that was open before; its descriptor is
    // used for the search.
    if (iOpened != I_RES_SUCCESS && iOpened != I_RES_ALREADY_OPEN)
        return 1;

    CPosition::SLatLonPos stLLPos = {};
    const bool bFound = bFindFirstPosition(&stLLPos);
    if (bFound) {
        stLLPos.fAltitude = 0.0f;
        // Built only for its side effect: the conversion sets the static zone and hemisphere read
        // below. Without this object they would keep their earlier values.
        const CPosition clPosition(&stLLPos);
        (void)clPosition;
        *piZone = CPosition::iUTMZONE;
        *piHemisphere = CPosition::iHEMISPHERE;
    }
    // An open file gets its cursor back; one opened here is closed again.
    if (bWasOpen)
        iSetPosition(lOffset, 0);
    else
        iClose();
    return bFound ? 0 : 1;
}
