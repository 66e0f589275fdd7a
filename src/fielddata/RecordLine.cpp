/*
 * Reads and writes the text pieces of record lines: numbers after a keyword, start and end
 * records, and keyed position lines that end in a number. Writing goes through iPutLine or
 * iPutPositionLine, which work on the caller's SWriteState: a failure noted on one line makes the
 * next call end the broken line first. Reading keeps no state between calls. Position lines are
 * written and parsed by CAgFile, while the number tail is built and checked here, so both sides of
 * the tail have to change together.
 */
#include "fielddata/RecordLine.h"

#include "core/GPSPosition.h"
#include "core/Keyword.h"
#include "core/NumericLocale.h"
#include "fielddata/GeoData.h"
#include "fielddata/PolylineRecord.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace RecordLine {

const char* pcReadNumber(const char* pcText, unsigned int* puiValue)
{
    unsigned long long ullValue = 0;
    bool bOverflow = false;
    while (*pcText >= '0' && *pcText <= '9') {
        ullValue = ullValue * 10 + static_cast<unsigned long long>(*pcText - '0');
        if (ullValue > UINT_MAX) {
            // The flag outlives the reset to 0 and the loop goes on, so the answer still stands
            // after the last digit: with a 32-bit unsigned int, 4294967296 gives 0 with all ten
            // digits passed.
            bOverflow = true;
            ullValue = 0;
        }
        ++pcText;
    }
    *puiValue = bOverflow ? 0u : static_cast<unsigned int>(ullValue);
    return pcText;
}

unsigned int uiRecordNumber(const char* pcLine, const char** ppcAfter)
{
    unsigned int uiNumber = 0;
    const char* pcAfter = pcLine + std::strlen(pcLine);
    if (std::strlen(pcLine) >= I_NUMBER_FIELD)
        pcAfter = pcReadNumber(pcLine + I_NUMBER_FIELD, &uiNumber);
    if (ppcAfter != nullptr)
        *ppcAfter = pcAfter;
    return uiNumber;
}

int iCheckEnd(const char* pcLine, unsigned int uiNumber)
{
    // Only the first character of the number is judged here: "$EPLR_,012" is foreign, while
    // "$EPLR_," has none and goes on to the compare as number 0.
    const char cFirst = std::strlen(pcLine) > I_NUMBER_FIELD ? pcLine[I_NUMBER_FIELD] : '\0';
    if (cFirst != '\0' && (cFirst < '1' || cFirst > '9'))
        return CGeoData::I_RES_FOREIGN_RECORD;
    return uiRecordNumber(pcLine, nullptr) == uiNumber ? CGeoData::I_RES_SUCCESS : CGeoData::I_RES_OTHER_END;
}

bool bTakeNumber(const char*& pcCursor, double* pdValue)
{
    if (*pcCursor == '\0')
        return false;
    // strtod follows the locale in force, so clLocale has to live until the number is read; under
    // a decimal comma 12.5 would stop at 12.
    CNumericLocale clLocale;
    const char* pcNumber = pcCursor + 1;
    char* pcEnd = nullptr;
    const double dValue = std::strtod(pcNumber, &pcEnd);
    // An empty field fails here: at ",,5" strtod meets the second comma and converts nothing. A
    // value such as 1e999 comes back infinite and is refused as well.
    if (pcEnd == pcNumber || !std::isfinite(dValue))
        return false;
    pcCursor = pcEnd;
    *pdValue = dValue;
    return true;
}

bool bBeginsWith(const char* pcLine, const char* pcKeyword, size_t uiCount)
{
    return std::strncmp(pcLine, pcKeyword, uiCount) == 0;
}

bool bStartsVertexOwner(const char* pcLine)
{
    return bBeginsWith(pcLine, CKeyword::START_POLYLINE, I_KEY_STEM) ||
           bBeginsWith(pcLine, CPolylineRecord::START_RECORD, I_KEY_STEM) ||
           bBeginsWith(pcLine, CKeyword::START_POLYLINE_ITV, I_KEY_STEM) ||
           bBeginsWith(pcLine, CKeyword::START_POLYLINE_HGN, I_KEY_STEM);
}

namespace {

// After a failed line the file may end in its remains: a line end first.
bool bReadyForLine(CAgFile* pclFile, SWriteState* pstState)
{
    if (pstState->bLastFailed && pclFile->iPutString("", true) == CAgFile::I_RES_SUCCESS)
        pstState->bLastFailed = false;
    return !pstState->bLastFailed;
}

int iNoteResult(int iResult, const char* pcText, const char* pcTail, SWriteState* pstState)
{
    if (iResult == CAgFile::I_RES_SUCCESS)
        return iResult;
    if (pstState->iFirstFailure == 0) {
        pstState->iFirstFailure = iResult;
        std::cerr << "$PVLT,DBG,record line not written (" << iResult << "): " << pcText << pcTail << std::endl;
    }
    pstState->bLastFailed = true;
    return iResult;
}

} // namespace

int iPutLine(CAgFile* pclFile, const char* pcText, SWriteState* pstState)
{
    // When the line end cannot be written either, the text is not tried and the line counts as
    // failed, so the flag stays set for the next call.
    const int iResult = bReadyForLine(pclFile, pstState) ? pclFile->iPutString(pcText, true) : CAgFile::I_RES_WRITE_FAILED;
    return iNoteResult(iResult, pcText, "", pstState);
}

int iPutPositionLine(CAgFile* pclFile, const char* pcKeyword, const CPosition& clPosition, unsigned int uiNumber,
                     SWriteState* pstState)
{
    CPosition::SLatLonPos stLatLon;
    int iFail = clPosition.iGetFileLatLonPos(&stLatLon);
    if (iFail != CPosition::I_RES_SUCCESS)
        iFail = clPosition.iGetTime(&stLatLon);
    assert(!iFail);
    (void)iFail;
    // ",<number>", as "%u" writes it.
    char acTail[16];
    char acDigits[12];
    int iDigits = 0;
    // Digits come out lowest first and are turned round below: 305 is stored as 5, 0, 3 and
    // written as ",305". The do loop gives one digit even for 0.
    do {
        acDigits[iDigits++] = static_cast<char>('0' + uiNumber % 10);
        uiNumber /= 10;
    } while (uiNumber != 0);
    char* pcTail = acTail;
    *pcTail++ = ',';
    while (iDigits > 0)
        *pcTail++ = acDigits[--iDigits];
    *pcTail = '\0';
    const int iResult = bReadyForLine(pclFile, pstState)
                            ? pclFile->iPutKeyedPosStringFaster(pcKeyword, &stLatLon, acTail)
                            : CAgFile::I_RES_WRITE_FAILED;
    return iNoteResult(iResult, pcKeyword, acTail, pstState);
}

int iParsePositionLine(const char* pcLine, bool bTimeOnly, char* pcKeyword, CPosition* pclPosition,
                       unsigned int* puiNumber)
{
    const size_t uiLength = std::strlen(pcLine);
    if (uiLength < I_MIN_POSITION_LINE || uiLength > I_MAX_POSITION_LINE)
        return 1;
    CPosition::SLatLonPos stLatLon;
    const char* pcRest = nullptr;
    int iParsed = CAgFile::iGetKeyedPosStringFaster(pcLine, pcKeyword, &stLatLon, &pcRest);
    // The digit parser needs 40 characters, more than a time-only line has:
    // the general parser reads those.
    if (iParsed != CAgFile::I_RES_SUCCESS && bTimeOnly)
        iParsed = CAgFile::iGetKeyedPosString(pcLine, pcKeyword, &stLatLon, &pcRest);
    if (iParsed == CAgFile::I_RES_TIME_ONLY) {
        // The rest starts at the comma that closes the empty latitude.
        if (!bTimeOnly || std::strncmp(pcRest, ",,,", 3) != 0)
            return 1;
        // Two of the three commas are passed, so ",,,12" becomes ",12" and both forms meet the
        // same tail check.
        pcRest += 2;
    } else if (iParsed != CAgFile::I_RES_SUCCESS) {
        return 1;
    }
    if (*pcRest != ',')
        return 1;
    pcReadNumber(pcRest + 1, puiNumber);
    // 0 stands for no digits, a number too large or a written 0; each of them refuses the line.
    if (*puiNumber == 0)
        return 1;
    // Filled apart, so that a refused line leaves the caller's position as it was; keyword and
    // number may already be overwritten by then.
    CPosition clRead;
    if (iParsed == CAgFile::I_RES_TIME_ONLY) {
        clRead.iYYDDD = stLatLon.iYYDDD;
        clRead.vSetTimeHMS(stLatLon.fTimeHMS);
    } else if (!CPosition::bNearFrame(stLatLon.dLongitude) ||
               clRead.iSetLatLonPos(&stLatLon) != CPosition::I_RES_SUCCESS) {
        return 1; // far from the frame it would not come back the same from a save
    }
    *pclPosition = clRead;
    return iParsed;
}

} // namespace RecordLine
