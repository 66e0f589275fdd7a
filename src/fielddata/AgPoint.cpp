/*
 * Turns a numbered, named position into one text record and back, and describes it for the user.
 * Writing goes from iWriteToFile, which picks the keyword and fields, to iPutLine, which fits the
 * name into the record. Reading goes from iGetFromFile to iLoad, which lets iParseHead take the
 * common start and changes the object after the last check, so a refused line leaves it as it was.
 * The line, date and coordinate helpers also serve the sample points, so a change here reaches
 * their records and texts.
 */
#include "fielddata/AgPoint.h"

#include "core/AgFile.h"
#include "core/GPSPosition.h"
#include "core/Keyword.h"
#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Legacy text ids of the point's labels and formats.
constexpr int I_TEXT_NO_NAME = 16112;
constexpr int I_TEXT_ID_FORMAT = 16113;
constexpr int I_TEXT_POINT = 16114;
constexpr int I_TEXT_NOTE = 16115;
constexpr int I_TEXT_HAZARD = 16116;
constexpr int I_TEXT_UNCORRECTED = 16117;
constexpr int I_TEXT_NORTH_FORMAT = 16118;
constexpr int I_TEXT_EAST_FORMAT = 16119;
constexpr int I_TEXT_NORTH_LETTER = 16120;
constexpr int I_TEXT_SOUTH_LETTER = 16121;
constexpr int I_TEXT_LAT_FORMAT = 16122;
constexpr int I_TEXT_EAST_LETTER = 16123;
constexpr int I_TEXT_WEST_LETTER = 16124;
constexpr int I_TEXT_LON_FORMAT = 16125;
constexpr int I_TEXT_OBJECT_FORMAT = 16126;

constexpr int I_ELEVATION_SIZE = 40;
// The longest line iParseHead accepts, so a record kept within this length can be read back.
constexpr size_t I_MAX_RECORD = CDefine::I_MAXLENGTH - 1;

// Five characters, compared as a prefix: this matches "$PT___", "$PT__H" and "$PT__U", but neither
// "$PTN__" nor the sample line's "$PTS__".
const char I_KEY_POINT_FAMILY[] = "$PT__";
const char I_KEY_NOTE_FAMILY[] = "$PTN_";
const char I_KEY_POINT[] = "$PT___";
const char I_KEY_HAZARD[] = "$PT__H";
const char I_KEY_UNCORRECTED[] = "$PT__U";
const char I_KEY_NOTE[] = "$PTN__";
// After the name of a hazard point whose position is uncorrected.
const char I_UNCORRECTED_SUFFIX[] = ",U";

CGeoData* pclCreatePoint()
{
    return new CAgPoint;
}

CGeoData* pclCopyPoint(const CGeoData* pclSource, unsigned int uiNumber)
{
    return new CAgPoint(*static_cast<const CAgPoint*>(pclSource), uiNumber);
}

// Compares the positions alone: two points with different names or numbers are equal when they lie
// at the same place.
bool bSamePoint(const CGeoData* pclA, const CGeoData* pclB)
{
    return *static_cast<const CAgPointBase*>(pclA) == *static_cast<const CAgPointBase*>(pclB);
}

// Nothing reads this constant; its initialiser runs the registration during static initialisation,
// so the object sets' registry must be usable that early.
[[maybe_unused]] const bool s_bPointKind = CAgPoint::bRegisterKind();

} // namespace

CAgPoint::CAgPoint()
{
    ucClass = I_CLASS_POINT;
}

CAgPoint::CAgPoint(const CAgPoint& clSource, unsigned int uiNewID) : CAgPointBase(clSource), uiID(uiNewID) {}

unsigned int CAgPoint::uiGetID() const
{
    return uiID;
}

void CAgPoint::vSetID(unsigned int uiNewID)
{
    uiID = uiNewID;
}

bool CAgPoint::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreatePoint;
    stKind.pfCopy = &pclCopyPoint;
    stKind.pfEqual = &bSamePoint;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POINT, stKind);
}

const char* CAgPoint::pcMethodText(EMethod eWhich)
{
    switch (eWhich) {
    case I_METHOD_MARK:
        return CKeyword::METHOD_MARK;
    case I_METHOD_NOTE:
        return CKeyword::METHOD_NOTE;
    default:
        return CKeyword::METHOD_STREAM;
    }
}

int CAgPoint::iPutLine(CAgFile* pclFile, const char* pcKeyword, const CTString& clHead, const char* pcName,
                       const CTString& clAfter) const
{
    CPosition::SLatLonPos stLatLon;
    const int iResult = clPosition.iGetLatLonPos(&stLatLon);
    assert(!iResult);
    (void)iResult;
    char acPosition[CDefine::I_MAXLENGTH + 1];
    // Formatted here just for its length; iPutKeyedPosString gets the position itself and not this
    // text.
    CAgFile::vCreatePosString(&stLatLon, acPosition);
    // A name the buffer holds may still be too long for the record with its
    // position: the line keeps the part that fits rather than being lost.
    const size_t uiFixed = std::strlen(pcKeyword) + std::strlen(acPosition) + clHead.size() + 2 + clAfter.size();
    // Fixed text that already fills the record leaves no room, and the test keeps the unsigned
    // subtraction from wrapping to a huge value. The 2 above counts the quotes around the name.
    // With 20 characters of room, a 30-character name keeps its first 20.
    const size_t uiRoom = uiFixed < I_MAX_RECORD ? I_MAX_RECORD - uiFixed : 0;
    CTString clName = pcName != nullptr ? pcName : "";
    if (clName.size() > uiRoom)
        clName.resize(uiRoom);
    const CTString clTail = clHead + "\"" + clName + "\"" + clAfter;
    return pclFile->iPutKeyedPosString(pcKeyword, &stLatLon, clTail.c_str());
}

int CAgPoint::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(pclFile->bIsOpen());
    if (eState == I_DATA_NONE)
        return I_RES_NO_ELEMENT;
    const bool bNote = ucClass == I_CLASS_POINT_NOTE;
    const bool bUncorrected = ucFormat <= 2;
    // The first match wins: note, then hazard, then uncorrected. A point with ucFormat 2 and the
    // hazard bit gets "$PT__H" here and the suffix below.
    const char* pcKeyword = bNote ? I_KEY_NOTE : bIsHazard() ? I_KEY_HAZARD : bUncorrected ? I_KEY_UNCORRECTED : I_KEY_POINT;
    const CTString clHead = CTStringOps::clFormatString(",%u,%s,", uiID, pcMethodText(eMethod));
    const CTString clAfter = !bNote && bIsHazard() && bUncorrected ? I_UNCORRECTED_SUFFIX : "";
    return iPutLine(pclFile, pcKeyword, clHead, pcAttribute, clAfter);
}

bool CAgPoint::bReadLine(CAgFile* pclFile, char* pcLine)
{
    assert(pclFile);
    assert(pclFile->bIsOpen());
    return pclFile->iGetString(pcLine, CDefine::I_MAXLENGTH) == CAgFile::I_RES_SUCCESS;
}

int CAgPoint::iGetFromFile(CAgFile* pclFile)
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    if (!bReadLine(pclFile, acLine))
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acLine, I_KEY_POINT_FAMILY, 5) != 0 && std::strncmp(acLine, I_KEY_NOTE_FAMILY, 5) != 0)
        return I_RES_NO_ELEMENT;
    return iLoad(acLine);
}

// Needs at least one digit and stops at the first character that is not one; leading zeros are
// accepted, so "007," gives 7 with the cursor on the comma. On false neither the cursor nor the
// number has changed.
bool CAgPoint::bTakeNumber(const char** ppcCursor, unsigned int* puiNumber)
{
    unsigned long long ullNumber = 0;
    const char* pc = *ppcCursor;
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        ullNumber = ullNumber * 10 + static_cast<unsigned>(*pc - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the run of
        // digits is: 4294967295 passes, 4294967296 is refused.
        if (ullNumber > UINT_MAX)
            return false;
    }
    if (ullNumber == 0)
        return false;
    *puiNumber = static_cast<unsigned int>(ullNumber);
    *ppcCursor = pc;
    return true;
}

// Checks from left to right and returns at the first part that does not fit. On I_RES_BAD_START
// pstHead may be partly filled, so it is of use only after success.
int CAgPoint::iParseHead(const char* pcLine, bool bStrict, SHead* pstHead)
{
    const size_t uiLength = std::strlen(pcLine);
    if (uiLength <= 20 || uiLength >= static_cast<size_t>(CDefine::I_MAXLENGTH))
        return I_RES_BAD_START;
    const char* pc = nullptr;
    const int iRecord = CAgFile::iGetKeyedPosString(pcLine, pstHead->acKeyword, &pstHead->stLatLon, &pc);
    if (iRecord == CAgFile::I_RES_TIME_ONLY && !bStrict) {
        // No fix when the point was taken: the empty longitude and altitude fields come first.
        if (std::strncmp(pc, ",,", 2) != 0)
            return I_RES_BAD_START;
        // Steps over two commas only, because the check below still needs the one before the
        // number: with ",,,7,mrk" the cursor ends on the third comma.
        pc += 2;
    } else if (iRecord != CAgFile::I_RES_SUCCESS) {
        return I_RES_BAD_START;
    }
    if (*pc != ',')
        return I_RES_BAD_START;
    ++pc;
    if (!bTakeNumber(&pc, &pstHead->uiNumber) || *pc != ',')
        return I_RES_BAD_START;
    ++pc;
    // Three characters are compared and three are skipped below, so each method word must be
    // exactly that long.
    if (std::strncmp(pc, CKeyword::METHOD_MARK, 3) == 0)
        pstHead->eMethod = I_METHOD_MARK;
    else if (std::strncmp(pc, CKeyword::METHOD_STREAM, 3) == 0)
        pstHead->eMethod = I_METHOD_STREAM;
    else if (!bStrict && std::strncmp(pc, CKeyword::METHOD_NOTE, 3) == 0)
        pstHead->eMethod = I_METHOD_NOTE;
    else
        return I_RES_BAD_START;
    pstHead->pcRest = pc + 3;
    return I_RES_SUCCESS;
}

// Needs an object whose state is not yet I_DATA_CLOSED. A successful load closes it, so the next
// line takes a new object.
int CAgPoint::iLoad(char* pcLine)
{
    assert(eState != I_DATA_CLOSED);
    SHead stHead;
    const int iHead = iParseHead(pcLine, false, &stHead);
    if (iHead != I_RES_SUCCESS)
        return iHead;
    const char* pcRest = stHead.pcRest;
    const char* acKeyword = stHead.acKeyword;
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pcRest);
    // A name longer than a point holds is cut, not refused.
    acName[I_MAX_ATTRIBUTE - 1] = '\0';

    const bool bPointLine = std::strncmp(acKeyword, I_KEY_POINT_FAMILY, 5) == 0;
    const bool bNoteLine = std::strncmp(acKeyword, I_KEY_NOTE_FAMILY, 5) == 0;
    // The class id must be set before loading: a plain point refuses a note line, and a note
    // refuses a point line.
    if (!((ucClass == I_CLASS_POINT && bPointLine) || (ucClass == I_CLASS_POINT_NOTE && bNoteLine)))
        return I_RES_BAD_START;

    CPosition clRead;
    // Far from the frame a point would not come back the same from a save
    // (one taken without a fix holds no position to keep).
    if ((!CGPSPosition::bIsUnreal(&stHead.stLatLon) && !CPosition::bNearFrame(stHead.stLatLon.dLongitude)) ||
        clRead.iSetLatLonPos(&stHead.stLatLon) != CPosition::I_RES_SUCCESS)
        return I_RES_BAD_START;
    if (acKeyword[5] == 'H')
        clRead.vSetFlag(I_HAZARD_BIT);
    // pcRest now stands behind the quoted name, where ",U" gives the second mark of a hazard
    // point. The value 2 lies in the range that iWriteToFile treats as uncorrected (ucFormat <=
    // 2), so the mark survives the next save.
    if (acKeyword[5] == 'U' || std::strncmp(pcRest, I_UNCORRECTED_SUFFIX, 2) == 0)
        ucFormat = 2;
    uiID = stHead.uiNumber;
    eMethod = stHead.eMethod;
    vSetPosition(clRead);
    vSetAttribute(acName);
    eState = I_DATA_CLOSED;
    return I_RES_SUCCESS;
}

// 48.5125 degrees gives 17464500 hundredths of a second: 48 degrees of 360000 each, then 30
// minutes of 6000 each from the remaining 184500, then 4500, shown as 45.00 seconds.
CAgPoint::SDms CAgPoint::stToDms(double dDegrees, char cPositive, char cNegative)
{
    // Split in hundredths of a second, the precision shown, so that a value a
    // hair below a whole minute shows as that minute and never as "60.00" seconds.
    SDms st;
    const double dAbs = std::fabs(dDegrees);
    // Infinite, NaN or huge angles become 0, because llround gives no usable result for values
    // outside the range of long long.
    const long long llHundredths = std::isfinite(dAbs) && dAbs < 1e6 ? std::llround(dAbs * 360000.0) : 0;
    st.iDegrees = static_cast<int>(llHundredths / 360000);
    st.iMinutes = static_cast<int>(llHundredths % 360000 / 6000);
    st.dSeconds = static_cast<double>(llHundredths % 6000) / 100.0;
    st.cHemisphere = dDegrees >= 0.0 ? cPositive : cNegative;
    return st;
}

void CAgPoint::vDecodeDate(int iYYDDD, int* piYear, int* piDay)
{
    // 24136 gives year 2024, day 136; 99123 gives 1999, day 123. The century changes between 90
    // (2090) and 91 (1991).
    const int iYear = iYYDDD / 1000;
    *piYear = iYear > 90 ? 1900 + iYear : 2000 + iYear;
    *piDay = iYYDDD % 1000;
}

char CAgPoint::cLabelLetter(int iTextId, char cFallback)
{
    const CTString clLabel = CTStringOps::clLoadText(iTextId);
    return clLabel.empty() ? cFallback : clLabel[0];
}

void CAgPoint::vCoordinateLines(int iCoordinateMode, bool bFixedTexts, CTString* pclFirst, CTString* pclSecond) const
{
    using CTStringOps::clFormatString;
    using CTStringOps::clFormatText;
    // Modes other than 1 go on to degrees, minutes and seconds, so an unknown mode still fills
    // both lines.
    if (iCoordinateMode == 1) {
        const double dE = clPosition.dEasting;
        const double dN = clPosition.dNorthing;
        *pclFirst = bFixedTexts ? clFormatString("East: %.2f", dE) : clFormatText(I_TEXT_EAST_FORMAT, dE);
        *pclSecond = bFixedTexts ? clFormatString("North: %.2f", dN) : clFormatText(I_TEXT_NORTH_FORMAT, dN);
        return;
    }
    // The hemisphere letters come from the loaded texts even with bFixedTexts set.
    const SDms stLat = stToDms(clPosition.dGetLatitude(), cLabelLetter(I_TEXT_NORTH_LETTER, 'N'),
                               cLabelLetter(I_TEXT_SOUTH_LETTER, 'S'));
    const SDms stLon = stToDms(clPosition.dGetLongitude(), cLabelLetter(I_TEXT_EAST_LETTER, 'E'),
                               cLabelLetter(I_TEXT_WEST_LETTER, 'W'));
    if (bFixedTexts) {
        *pclFirst = clFormatString("Lon: %d  %d  %.2f  %c", stLon.iDegrees, stLon.iMinutes, stLon.dSeconds,
                                   stLon.cHemisphere);
        *pclSecond = clFormatString("Lat: %d  %d  %.2f  %c", stLat.iDegrees, stLat.iMinutes, stLat.dSeconds,
                                    stLat.cHemisphere);
    } else {
        *pclFirst = clFormatText(I_TEXT_LON_FORMAT, stLon.iDegrees, stLon.iMinutes, stLon.dSeconds, stLon.cHemisphere);
        *pclSecond = clFormatText(I_TEXT_LAT_FORMAT, stLat.iDegrees, stLat.iMinutes, stLat.dSeconds, stLat.cHemisphere);
    }
}

void CAgPoint::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                            const CGeoObjectSet* /*pclSet*/)
{
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    const int iMode = pstDisplay != nullptr ? pstDisplay->iCoordinateMode : 0;
    CTString clType = CTStringOps::clLoadText(I_TEXT_POINT);
    if (eMethod == I_METHOD_NOTE)
        clType += CTStringOps::clLoadText(I_TEXT_NOTE);
    // The hazard label takes the place of the uncorrected one, so a point with both marks shows
    // hazard alone.
    if (bIsHazard())
        clType += CTStringOps::clLoadText(I_TEXT_HAZARD);
    else if (ucFormat <= 2)
        clType += CTStringOps::clLoadText(I_TEXT_UNCORRECTED);
    const CTString clName =
        pcAttribute != nullptr && pcAttribute[0] != '\0' ? CTString(pcAttribute) : CTStringOps::clLoadText(I_TEXT_NO_NAME);
    char acElevation[I_ELEVATION_SIZE];
    CUnitsCalculator::pacFormatLength(clPosition.fAltitude, acElevation, I_ELEVATION_SIZE, bMetric, false);
    int iYear = 0, iDay = 0;
    vDecodeDate(clPosition.iYYDDD, &iYear, &iDay);
    CTString clFirst, clSecond;
    vCoordinateLines(iMode, false, &clFirst, &clSecond);
    // The loaded format must take these nine arguments in this order and with these types, since
    // the compiler cannot check a text loaded at run time.
    const CTString clText = CTStringOps::clFormatText(
        I_TEXT_OBJECT_FORMAT, clType.c_str(), static_cast<int>(uiID), clName.c_str(), clFirst.c_str(), clSecond.c_str(),
        acElevation, iYear, iDay, static_cast<double>(clPosition.fMsToHMS()));
    vCopyText(pcText, iSize, clText.c_str());
}

bool CAgPoint::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/)
{
    CTString clLabel =
        pcAttribute != nullptr && pcAttribute[0] != '\0' ? CTString(pcAttribute) : CTStringOps::clLoadText(I_TEXT_NO_NAME);
    clLabel += CTStringOps::clFormatText(I_TEXT_ID_FORMAT, uiID);
    vCopyText(pcText, iSize, clLabel.c_str());
    return false;
}
