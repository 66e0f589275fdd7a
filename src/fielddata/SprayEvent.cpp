/*
 * Holds a time-stamped event and converts it to and from a single text line. iGetFromFile fetches
 * a line and passes it to iLoad, which checks every field before it stores one; iWriteToFile
 * builds the same layout again. eState links the two: an event that is neither loaded nor given a
 * time by vSetTime has nothing to write. The hazard mark lives in the flags of clPosition and
 * shows in the file as the sixth character of the keyword.
 */
#include "fielddata/SprayEvent.h"

#include "core/AgFile.h"
#include "core/GPSPosition.h"
#include "core/Keyword.h"
#include "core/TStringOps.h"
#include "fielddata/AttributeText.h"

#include <cassert>
#include <climits>
#include <cstring>

namespace {

// The five characters common to both keywords, so that one comparison accepts plain and hazard
// events.
constexpr char I_KEY_FAMILY[] = "$EV__";
constexpr char I_KEY_EVENT[] = "$EV___";
constexpr char I_KEY_HAZARD[] = "$EV__H";
constexpr int I_MS_PER_DAY = 86400000;

} // namespace

CSprayEvent::CSprayEvent()
{
    ucClass = I_CLASS_EVENT;
    clPosition.m_usBitFlags = 0;
}

CSprayEvent::~CSprayEvent()
{
    delete[] pcAttribute;
}

// Replaces the flags too, so the hazard bit must already be set in clTime or be set after this
// call.
void CSprayEvent::vSetTime(const CPosition& clTime)
{
    clPosition = clTime;
    eState = I_DATA_CLOSED;
}

void CSprayEvent::vGetExtents(SExtents* /*pstExtents*/, int /*iMode*/) const
{
    assert(!"an event has no extents");
}

unsigned int CSprayEvent::uiGetID() const
{
    return uiID;
}

// An event has no points, hence 0; uiGetCountToWrite is what says whether there is a line to save.
unsigned int CSprayEvent::uiGetCount() const
{
    return 0;
}

unsigned int CSprayEvent::uiGetCountToWrite() const
{
    return eState != I_DATA_NONE ? 1 : 0;
}

void CSprayEvent::vGetAttribute(char* pcText, int iSize) const
{
    AttributeText::vCopyOut(pcAttribute, pcText, iSize);
}

void CSprayEvent::vSetAttribute(const char* pcText)
{
    delete[] pcAttribute;
    pcAttribute = AttributeText::pcNewCopy(pcText, I_MAX_ATTRIBUTE);
}

int CSprayEvent::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(pclFile->bIsOpen());
    if (eState == I_DATA_NONE)
        return I_RES_NO_ELEMENT;
    CPosition::SLatLonPos stLL;
    clPosition.iGetTime(&stLL);
    // Only the time-only form of the record can be read back by iLoad, so the position must not
    // carry a real place.
    assert(CGPSPosition::bIsUnreal(&stLL));
    const CTString clTail =
        CTStringOps::clFormatString(",%d,%s,\"%s\"", static_cast<int>(uiID),
                                    eMethod != I_METHOD_MARK ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK,
                                    pcAttribute != nullptr ? pcAttribute : "");
    const char* pcKeyword = clPosition.bTestFlag(I_HAZARD_BIT) ? I_KEY_HAZARD : I_KEY_EVENT;
    return pclFile->iPutKeyedPosString(pcKeyword, &stLL, clTail.c_str());
}

int CSprayEvent::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(pclFile->bIsOpen());
    char acLine[CDefine::I_MAXLENGTH + 1];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CAgFile::I_RES_SUCCESS)
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acLine, I_KEY_FAMILY, 5) != 0)
        return I_RES_NO_ELEMENT;
    return iLoad(acLine);
}

// Must not be called on a closed event. The members are set only after the last check, so a
// refused line leaves the event as it was. The part ",,,7,mrk,"Gate"" gives ID 7, the mark method
// and the name Gate.
int CSprayEvent::iLoad(char* pcLine)
{
    assert(eState != I_DATA_CLOSED);
    const size_t uiLength = std::strlen(pcLine);
    // The upper limit also keeps a quoted name from the line shorter than acName.
    if (uiLength <= 20 || uiLength >= static_cast<size_t>(CDefine::I_MAXLENGTH))
        return I_RES_NO_ELEMENT;
    char acKeyword[256];
    CPosition::SLatLonPos stLL;
    const char* pcRest = nullptr;
    const int iRecord = CAgFile::iGetKeyedPosString(pcLine, acKeyword, &stLL, &pcRest);
    if (iRecord == CAgFile::I_RES_BAD_RECORD)
        return iRecord;
    // A line from a file that breaks the event layout is no event line.
    if (iRecord != CAgFile::I_RES_TIME_ONLY || pcRest == nullptr || std::strncmp(pcRest, ",,,", 3) != 0)
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acKeyword, I_KEY_FAMILY, 5) != 0)
        return I_RES_NO_ELEMENT;
    const char* pc = pcRest + 3;
    unsigned long long ullNumber = 0;
    const char* pcDigits = pc;
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        ullNumber = ullNumber * 10 + static_cast<unsigned>(*pc - '0');
        // Tested at each digit, before the sum can overflow: with a 32-bit unsigned int,
        // 4294967295 passes and 4294967296 is refused.
        if (ullNumber > UINT_MAX)
            return I_RES_NO_ELEMENT;
    }
    if (pc == pcDigits)
        return I_RES_NO_ELEMENT;
    if (ullNumber == 0)
        return I_RES_BAD_START;
    if (*pc != ',')
        return I_RES_NO_ELEMENT;
    ++pc;
    EMethod eRead = I_METHOD_STREAM;
    if (std::strncmp(pc, CKeyword::METHOD_MARK, 3) == 0)
        eRead = I_METHOD_MARK;
    else if (std::strncmp(pc, CKeyword::METHOD_STREAM, 3) == 0)
        eRead = I_METHOD_STREAM;
    else
        return I_RES_NO_ELEMENT;
    pc += 3;
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pc);
    // A longer name in a file is cut to what an event holds.
    acName[I_MAX_ATTRIBUTE - 1] = '\0';

    CPosition clTime;
    clTime.m_usBitFlags = 0;
    clTime.vSetTimeHMS(stLL.fTimeHMS);
    clTime.iYYDDD = stLL.iYYDDD;
    // Minutes or seconds above 59 make a time past midnight that no line may carry.
    if (clTime.iMsOfDay < 0 || clTime.iMsOfDay >= I_MS_PER_DAY)
        return I_RES_NO_ELEMENT;
    if (acKeyword[5] == 'H')
        clTime.vSetFlag(I_HAZARD_BIT);
    clPosition = clTime;
    uiID = static_cast<unsigned int>(ullNumber);
    eMethod = eRead;
    vSetAttribute(acName);
    eState = I_DATA_CLOSED;
    return I_RES_SUCCESS;
}

void CSprayEvent::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/,
                               const CGeoObjectSet* /*pclSet*/)
{
    if (pcText == nullptr || iSize <= 0)
        return;
    CTString clType = "Event";
    if (clPosition.bTestFlag(I_HAZARD_BIT))
        clType += " - Hazard";
    // The date is year x 1000 + day of the year, and two-digit years above 90 belong to the 1900s:
    // 99123 is day 123 of 1999, 24045 is day 45 of 2024.
    const int iYY = clPosition.iYYDDD / 1000;
    const int iYear = iYY > 90 ? 1900 + iYY : 2000 + iYY;
    const int iDay = clPosition.iYYDDD % 1000;
    const CTString clText = CTStringOps::clFormatString(
        "Object: %s\nID: %d\nName: %s\nYear: %d\nDay: %d\nGPSTime: %.2lf", clType.c_str(), static_cast<int>(uiID),
        pcAttribute != nullptr ? pcAttribute : "(No Name)", iYear, iDay, static_cast<double>(clPosition.fMsToHMS()));
    vCopyText(pcText, iSize, clText.c_str());
}
