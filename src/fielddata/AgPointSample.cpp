/*
 * Extends a numbered point with a sample number and two more texts, in a record of its own under
 * "$PTS__". The line goes out through the point's iPutLine and comes in through bReadLine and the
 * strict form of iParseHead, after which iLoad takes the sample number and three quoted texts in
 * the order they were written. Both extra texts are owned new[] buffers like the name, so copying
 * and assigning duplicate them.
 */
#include "fielddata/AgPointSample.h"

#include "core/AgFile.h"
#include "core/Keyword.h"
#include "core/UnitsCalculator.h"

#include <cassert>
#include <cstring>

namespace {

const char I_KEY_SAMPLE[] = "$PTS__";
const char I_NO_NAME[] = "(No Name)";
constexpr int I_ELEVATION_SIZE = 40;

const char* pcOrEmpty(const char* pcText)
{
    return pcText != nullptr ? pcText : "";
}

CTString clCut(const char* pcText, size_t uiMax)
{
    CTString cl = pcOrEmpty(pcText);
    if (cl.size() > uiMax)
        cl.resize(uiMax);
    return cl;
}

} // namespace

CAgPointSample::CAgPointSample()
{
    ucClass = I_CLASS_POINT_SPT;
}

// From a plain point just the point's own data is taken. A sample passed as a CAgPoint also keeps
// its sample number and texts, which the cast finds at run time.
CAgPointSample::CAgPointSample(const CAgPoint& clSource) : CAgPoint(clSource)
{
    ucClass = I_CLASS_POINT_SPT;
    const CAgPointSample* pclSample = dynamic_cast<const CAgPointSample*>(&clSource);
    if (pclSample != nullptr) {
        uiSample = pclSample->uiSample;
        pcAttribute2 = pcCopyBounded(pclSample->pcAttribute2, I_MAX_SAMPLE_TEXT - 1);
        pcAttribute3 = pcCopyBounded(pclSample->pcAttribute3, I_MAX_SAMPLE_TEXT - 1);
    }
}

CAgPointSample::CAgPointSample(const CAgPointSample& clOther)
    : CAgPoint(clOther),
      pcAttribute2(pcCopyBounded(clOther.pcAttribute2, I_MAX_SAMPLE_TEXT - 1)),
      pcAttribute3(pcCopyBounded(clOther.pcAttribute3, I_MAX_SAMPLE_TEXT - 1)),
      uiSample(clOther.uiSample)
{
}

CAgPointSample& CAgPointSample::operator=(const CAgPointSample& clOther)
{
    if (this == &clOther)
        return *this;
    CAgPoint::operator=(clOther);
    // Both copies exist before either old text is freed, so a failed allocation leaves the two old
    // pointers valid.
    char* pc2 = pcCopyBounded(clOther.pcAttribute2, I_MAX_SAMPLE_TEXT - 1);
    char* pc3 = pcCopyBounded(clOther.pcAttribute3, I_MAX_SAMPLE_TEXT - 1);
    delete[] pcAttribute2;
    delete[] pcAttribute3;
    pcAttribute2 = pc2;
    pcAttribute3 = pc3;
    uiSample = clOther.uiSample;
    return *this;
}

CAgPointSample::~CAgPointSample()
{
    delete[] pcAttribute2;
    delete[] pcAttribute3;
}

void CAgPointSample::vSetAttribute2(const char* pcText)
{
    assert(128 > (pcText != nullptr ? std::strlen(pcText) : 0));
    char* pc = pcCopyBounded(pcText, I_MAX_SAMPLE_TEXT - 1);
    delete[] pcAttribute2;
    pcAttribute2 = pc;
}

void CAgPointSample::vSetAttribute3(const char* pcText)
{
    assert(128 > (pcText != nullptr ? std::strlen(pcText) : 0));
    char* pc = pcCopyBounded(pcText, I_MAX_SAMPLE_TEXT - 1);
    delete[] pcAttribute3;
    pcAttribute3 = pc;
}

void CAgPointSample::vSetSample(unsigned int uiNumber)
{
    uiSample = uiNumber;
}

unsigned int CAgPointSample::uiGetSample() const
{
    return uiSample;
}

int CAgPointSample::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(pclFile->bIsOpen());
    if (eState == I_DATA_NONE)
        return I_RES_NO_ELEMENT;
    // Sample 12 of marked point 7 gives ",7,mrk,12," before the name. Any other method goes out as
    // the stream word, because iLoad parses strictly and would refuse the note method.
    const CTString clHead = CTStringOps::clFormatString(
        ",%u,%s,%u,", uiID, eMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM, uiSample);
    // iPutLine shortens the name alone, so these two texts are cut here first and count towards
    // the fixed part of the record.
    const CTString clAfter = ",\"" + clCut(pcAttribute2, I_MAX_WRITTEN_TEXT) + "\",\"" +
                             clCut(pcAttribute3, I_MAX_WRITTEN_TEXT) + "\"";
    return iPutLine(pclFile, I_KEY_SAMPLE, clHead, clCut(pcAttribute, I_MAX_WRITTEN_TEXT).c_str(), clAfter);
}

int CAgPointSample::iGetFromFile(CAgFile* pclFile)
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    if (!bReadLine(pclFile, acLine))
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acLine, I_KEY_SAMPLE, 6) != 0)
        return I_RES_NO_ELEMENT;
    return iLoad(acLine);
}

// The keyword is matched in iGetFromFile, not here. The checks come before the first member is
// changed, so a refused line leaves the sample as it was.
int CAgPointSample::iLoad(char* pcLine)
{
    assert(eState != I_DATA_CLOSED);
    SHead stHead;
    const int iHead = iParseHead(pcLine, true, &stHead);
    if (iHead != I_RES_SUCCESS)
        return iHead;
    const char* pcRest = stHead.pcRest;
    unsigned int uiNumber = 0;
    // The cursor stands right behind the method word, so a rest that starts with ",12," gives
    // sample 12. A missing, zero or too large number refuses the line.
    if (*pcRest != ',')
        return I_RES_BAD_START;
    ++pcRest;
    if (!bTakeNumber(&pcRest, &uiNumber))
        return I_RES_BAD_START;
    char acName[CDefine::I_MAXLENGTH + 1];
    char ac2[CDefine::I_MAXLENGTH + 1];
    char ac3[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pcRest);
    CAgFile::iGetQuotedString(ac2, &pcRest);
    CAgFile::iGetQuotedString(ac3, &pcRest);
    // Texts longer than the point holds are cut, not refused.
    acName[I_MAX_ATTRIBUTE - 1] = '\0';
    // Cut before vSetAttribute2 and vSetAttribute3, which assert on the length of their text.
    ac2[I_MAX_SAMPLE_TEXT - 1] = '\0';
    ac3[I_MAX_SAMPLE_TEXT - 1] = '\0';

    CPosition clRead;
    // Unlike in the plain point, there is no exception for a missing fix, because the strict head
    // has already required a full position.
    if (!CPosition::bNearFrame(stHead.stLatLon.dLongitude) ||
        clRead.iSetLatLonPos(&stHead.stLatLon) != CPosition::I_RES_SUCCESS)
        return I_RES_BAD_START;
    uiID = stHead.uiNumber;
    eMethod = stHead.eMethod;
    uiSample = uiNumber;
    vSetPosition(clRead);
    vSetAttribute(acName);
    vSetAttribute2(ac2);
    vSetAttribute3(ac3);
    eState = I_DATA_CLOSED;
    return I_RES_SUCCESS;
}

void CAgPointSample::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                  const CGeoObjectSet* /*pclSet*/)
{
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    const int iMode = pstDisplay != nullptr ? pstDisplay->iCoordinateMode : 0;
    const char* pcName = pcAttribute != nullptr && pcAttribute[0] != '\0' ? pcAttribute : I_NO_NAME;
    char acElevation[I_ELEVATION_SIZE];
    CUnitsCalculator::pacFormatLength(clPosition.fAltitude, acElevation, I_ELEVATION_SIZE, bMetric, false);
    int iYear = 0, iDay = 0;
    vDecodeDate(clPosition.iYYDDD, &iYear, &iDay);
    CTString clFirst, clSecond;
    vCoordinateLines(iMode, true, &clFirst, &clSecond);
    // The name has a line of its own, so "Attribute 1" shows pcAttribute2 and "Attribute 2" shows
    // pcAttribute3. pcOrEmpty keeps null away from %s.
    const CTString clText = CTStringOps::clFormatString(
        "Object: %s\nID: %d\nSample #: %d\nName: %s\nAttribute 1: %s\nAttribute 2: %s\n%s\n%s\nElevation: %s\n"
        "Year: %d\nDay: %d\nGPSTime: %.2f",
        "Sample Point", static_cast<int>(uiID), static_cast<int>(uiSample), pcName, pcOrEmpty(pcAttribute2),
        pcOrEmpty(pcAttribute3), clFirst.c_str(), clSecond.c_str(), acElevation, iYear, iDay,
        static_cast<double>(clPosition.fMsToHMS()));
    vCopyText(pcText, iSize, clText.c_str());
}

bool CAgPointSample::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/)
{
    const char* pcName = pcAttribute != nullptr && pcAttribute[0] != '\0' ? pcAttribute : I_NO_NAME;
    // Shows the sample number and not the point's own: name "North" with sample 12 gives "North"
    // and, on the next line, "#: 12".
    const CTString clLabel = CTString(pcName) + CTStringOps::clFormatString("\n#: %u", uiSample);
    vCopyText(pcText, iSize, clLabel.c_str());
    return false;
}
