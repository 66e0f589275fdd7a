/*
 * Holds an open chain of positions with a number and an optional name, and turns it into text
 * records and back. Writing goes start record, vertices, end record, with the first failing line
 * kept in m_stWrite. Reading takes the start record through iInitObject, then calls iReadVertex
 * until an end record, a cut or the end of the file. Since vertex lines carry the owner's number,
 * records of other objects may lie between them. A chain whose end record is missing is kept as
 * partial, not closed.
 */
#include "fielddata/Polyline.h"

#include "core/Keyword.h"
#include "core/NumericLocale.h"
#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// Legacy text ids of the descriptions.
constexpr int I_TEXT_KIND = 16224;
constexpr int I_TEXT_MARK = 16225;
constexpr int I_TEXT_STREAM = 16226;
constexpr int I_TEXT_UNCORRECTED = 16227;
constexpr int I_TEXT_NO_NAME = 16228;
constexpr int I_TEXT_INFO_FORMAT = 16229;

constexpr int I_INFO_LENGTH_SIZE = 40;
constexpr int I_LABEL_LENGTH_SIZE = 100;

CGeoData* pclCreatePolyline()
{
    return new CPolyline;
}

CGeoData* pclCopyPolyline(const CGeoData* pclSource, unsigned int uiNumber)
{
    return new CPolyline(static_cast<const CPolyline*>(pclSource), uiNumber);
}

bool bIdenticalPolylines(const CGeoData* pclA, const CGeoData* pclB)
{
    return static_cast<const CPolyline*>(pclA)->bIsIdentical(*static_cast<const CPolyline*>(pclB));
}

[[maybe_unused]] const bool s_bPolylineKind = CPolyline::bRegisterKind();

// Null and empty text both give null, so an unnamed polyline has one form. The caller owns the
// copy and frees it with delete[].
char* pcCopyName(const char* pcText)
{
    if (pcText == nullptr || pcText[0] == '\0')
        return nullptr;
    const size_t uiLength = std::strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

bool bSameKeyword(const char* pcA, const char* pcB)
{
    // Two null keywords are equal; a null one never equals a text.
    if (pcA == nullptr || pcB == nullptr)
        return pcA == pcB;
    return std::strncmp(pcA, pcB, RecordLine::I_KEY_WHOLE) == 0;
}

} // namespace

CPolyline::CPolyline() : pcStartKeyword(CKeyword::START_POLYLINE), pcEndKeyword(END_POLYLINE)
{
    ucClass = I_CLASS_POLYLINE;
}

// The name is duplicated because each polyline deletes its own, while the keyword pointers are
// shared and never freed here.
CPolyline::CPolyline(const CPolyline* pclSource)
    : CGeoDataSet(pclSource),
      pcStartKeyword(pclSource->pcStartKeyword),
      pcEndKeyword(pclSource->pcEndKeyword),
      pcAttribute(pcCopyName(pclSource->pcAttribute))
{
    dLength = pclSource->dLength;
}

CPolyline::CPolyline(const CPolyline* pclSource, unsigned int uiNewID) : CPolyline(pclSource)
{
    uiID = uiNewID;
}

CPolyline::CPolyline(const CPolyline& clOther)
    : CGeoDataSet(clOther),
      pcStartKeyword(clOther.pcStartKeyword),
      pcEndKeyword(clOther.pcEndKeyword),
      pcAttribute(pcCopyName(clOther.pcAttribute))
{
    dLength = clOther.dLength;
}

CPolyline::~CPolyline()
{
    delete[] pcAttribute;
}

bool CPolyline::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreatePolyline;
    stKind.pfCopy = &pclCopyPolyline;
    stKind.pfEqual = &bIdenticalPolylines;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYLINE, stKind);
}

// Replaces the name. The old one is freed before the text is read, so pcText must not point into
// this polyline's own pcAttribute. The text may have at most 127 characters.
void CPolyline::vSetAttribute(const char* pcText)
{
    delete[] pcAttribute;
    pcAttribute = nullptr;
    if (pcText == nullptr || pcText[0] == '\0')
        return;
    const int iSize = static_cast<int>(std::strlen(pcText));
    assert(128 > iSize);
    pcAttribute = pcCopyName(pcText);
}

void CPolyline::vGetAttribute(char* pcText, int iSize) const
{
    vCopyText(pcText, iSize, pcAttribute != nullptr ? pcAttribute : "");
}

// Compares positions alone, in either direction: chains A, B, C and C, B, A are identical. Names,
// numbers and keywords are ignored, and two empty chains match.
bool CPolyline::bIsIdentical(const CPolyline& clOther) const
{
    if (uiCount != clOther.uiCount)
        return false;
    bool bForward = true;
    const SListElement* pstOther = clOther.pstFirst;
    for (const SListElement* pst = pstFirst; pst != nullptr && bForward; pst = pst->pstNext) {
        bForward = pstOther != nullptr && !(pst->clPosition != pstOther->clPosition);
        pstOther = pstOther != nullptr ? pstOther->pstNext : nullptr;
    }
    if (bForward)
        return true;
    // The forward pass failed, so the other chain is walked again from its last element backwards.
    pstOther = clOther.pstLast;
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        if (pstOther == nullptr || pst->clPosition != pstOther->clPosition)
            return false;
        pstOther = pstOther->pstPrev;
    }
    return true;
}

// Stricter than bIsIdentical: keywords and names must match too, and the rest is left to the base
// comparison. A missing name equals only a missing name.
bool CPolyline::operator==(const CPolyline& clOther) const
{
    if (this == &clOther)
        return true;
    if (!bSameKeyword(pcStartKeyword, clOther.pcStartKeyword) || !bSameKeyword(pcEndKeyword, clOther.pcEndKeyword))
        return false;
    const bool bNames = (pcAttribute == nullptr && clOther.pcAttribute == nullptr) ||
                        (pcAttribute != nullptr && clOther.pcAttribute != nullptr &&
                         std::strcmp(pcAttribute, clOther.pcAttribute) == 0);
    return bNames && CGeoDataSet::operator==(clOther);
}

bool CPolyline::bMetric(const SDisplaySettings* pstDisplay)
{
    // Without display settings the text is metric.
    return pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
}

CTString CPolyline::clShownName() const
{
    return pcAttribute != nullptr && pcAttribute[0] != '\0' ? CTString(pcAttribute)
                                                            : CTStringOps::clLoadText(I_TEXT_NO_NAME);
}

void CPolyline::vGetLengthText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) const
{
    CUnitsCalculator::pacFormatLength(dLength, pcText, iSize, bMetric(pstDisplay), true);
}

void CPolyline::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                             const CGeoObjectSet* /*pclSet*/)
{
    CTString clKind = CTStringOps::clLoadText(I_TEXT_KIND);
    clKind += CTStringOps::clLoadText(eMethod != I_METHOD_MARK ? I_TEXT_STREAM : I_TEXT_MARK);
    // The same limit decides the 'U' in the start keyword, so the shown text and the record agree.
    if (ucFormat <= 2)
        clKind += CTStringOps::clLoadText(I_TEXT_UNCORRECTED);
    char acLength[I_INFO_LENGTH_SIZE];
    vGetLengthText(acLength, sizeof acLength, pstDisplay);
    const CTString clText = CTStringOps::clFormatText(I_TEXT_INFO_FORMAT, clKind.c_str(), static_cast<int>(uiID),
                                                      clShownName().c_str(), acLength);
    vCopyText(pcText, iSize, clText.c_str());
}

bool CPolyline::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay)
{
    char acLength[I_LABEL_LENGTH_SIZE];
    vGetLengthText(acLength, sizeof acLength, pstDisplay);
    const CTString clLabel = clShownName() + "\n" + acLength;
    vCopyText(pcText, iSize, clLabel.c_str());
    return false;
}

// Fills the keyword and its terminator, so the buffer needs I_KEY_WHOLE + 1 characters. Formats up
// to 2 replace the last key character with 'U', which vTakeFormat reads back as 2; a polyline of
// format 1 therefore returns from a file with format 2.
void CPolyline::vStartKeyword(char* pcKeyword) const
{
    std::memcpy(pcKeyword, pcStartKeyword, RecordLine::I_KEY_WHOLE);
    pcKeyword[RecordLine::I_KEY_WHOLE] = '\0';
    if (ucFormat <= 2)
        pcKeyword[RecordLine::I_KEY_WHOLE - 1] = 'U';
}

void CPolyline::vWriteStart(CAgFile* pclTarget)
{
    char acKeyword[CDefine::I_KEY_SIZE];
    vStartKeyword(acKeyword);
    char acLine[CDefine::I_MAXLENGTH];
    // The field order is the one iInitObject parses: number, method, quoted name. The quotes are
    // written even when there is no name.
    std::snprintf(acLine, sizeof acLine, "%s,%u,%s,\"%s\"", acKeyword, uiID,
                  eMethod != I_METHOD_MARK ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK,
                  pcAttribute != nullptr ? pcAttribute : "");
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

// Adds no records here. iWriteToFile calls it straight after the start record, but in file mode 1
// it runs at closing, just before the end record.
void CPolyline::vWriteAfterStart(CAgFile* /*pclTarget*/) {}

void CPolyline::vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition)
{
    assert(pclDataFile);
    // The open call is a probe that expects the file to be open for writing already. It sits
    // inside the assert, so a build without asserts doesn't make it.
    assert(CAgFile::I_RES_ALREADY_OPEN == pclDataFile->CAgFile::iOpen(CAgFile::Write));
    // The hazard flag survives only through the keyword; iReadVertex sets it again when the last
    // key character is 'H'.
    const char* pcKeyword = pclPosition->bTestFlag(RecordLine::I_HAZARD_BIT) ? VERTEX_HAZARD : VERTEX;
    RecordLine::iPutPositionLine(pclDataFile, pcKeyword, *pclPosition, uiID, &m_stWrite);
}

void CPolyline::vWriteEnd(CAgFile* pclTarget)
{
    // A number of 0 would be unreadable later, since iParseNumberAndMethod rejects it.
    assert(0 != uiID);
    char acLine[CDefine::I_MAXLENGTH];
    std::snprintf(acLine, sizeof acLine, "%.6s,%u", pcEndKeyword, uiID);
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

// Unlike a polygon, a polyline gets no closing vertex. An empty one is left as it is, neither
// closed nor written.
void CPolyline::vClose()
{
    if (uiCount == 0)
        return;
    // Must precede iWriteToFile, which writes the end record only for a closed polyline.
    eState = I_DATA_CLOSED;
    if (iFileMode == 1) {
        assert(pclFile);
        vWriteAfterStart(pclFile);
        vWriteEnd(pclFile);
    } else if (iFileMode == 2) {
        assert(pclFile);
        iWriteToFile(pclFile);
    }
}

// Writes the whole polyline to a file already open for writing. With fewer than two vertices
// nothing is written and the result is I_RES_NO_ELEMENT.
int CPolyline::iWriteToFile(CAgFile* pclTargetFile)
{
    if (uiCount < 2)
        return I_RES_NO_ELEMENT;
    assert(CAgFile::I_RES_ALREADY_OPEN == pclTargetFile->CAgFile::iOpen(CAgFile::Write));
    // The result is this write's own; a failure of an earlier one stays reported.
    const RecordLine::SWriteState stBefore = m_stWrite;
    m_stWrite.iFirstFailure = 0;
    vWriteStart(pclTargetFile);
    vWriteAfterStart(pclTargetFile);
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext)
        vWriteElement(pclTargetFile, &pst->clPosition);
    // An open polyline gets no end record, which is how iGetFromFile can tell that it was not
    // finished.
    if (eState == I_DATA_CLOSED)
        vWriteEnd(pclTargetFile);
    // With an earlier failure 7 and a clean write, the result is 0 and the state returns to 7; if
    // this write fails with 9, the result is 9 and the state is still 7.
    const int iResult = m_stWrite.iFirstFailure;
    if (stBefore.iFirstFailure != 0)
        m_stWrite.iFirstFailure = stBefore.iFirstFailure;
    return iResult;
}

// Only the 'U' mark changes the format; otherwise ucFormat keeps the value it had.
void CPolyline::vTakeFormat(const char* pcLine)
{
    if (std::strlen(pcLine) >= RecordLine::I_KEY_WHOLE && pcLine[RecordLine::I_KEY_WHOLE - 1] == 'U')
        ucFormat = 2;
}

// Reads the number and the three-character method, and leaves the cursor just behind the method,
// where the name follows. On failure the cursor is not set, though uiID may already have changed.
int CPolyline::iParseNumberAndMethod(const char* pcLine, const char** ppcCursor)
{
    const char* pcAfter = nullptr;
    uiID = RecordLine::uiRecordNumber(pcLine, &pcAfter);
    if (uiID == 0 || *pcAfter != ',')
        return I_RES_BAD_START;
    const char* pcMethod = pcAfter + 1;
    if (std::strncmp(pcMethod, CKeyword::METHOD_MARK, 3) == 0)
        eMethod = I_METHOD_MARK;
    else if (std::strncmp(pcMethod, CKeyword::METHOD_STREAM, 3) == 0)
        eMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    *ppcCursor = pcMethod + 3;
    return I_RES_SUCCESS;
}

int CPolyline::iInitObject(char* pcLine)
{
    // The comparison stops short of the last key character, because that one may be the 'U' of
    // vStartKeyword.
    assert(0 == strncmp((pcLine), (CKeyword::START_POLYLINE), (CDefine::I_KEY_SIZE - 2)));
    vTakeFormat(pcLine);
    const char* pcCursor = nullptr;
    if (iParseNumberAndMethod(pcLine, &pcCursor) != I_RES_SUCCESS)
        return I_RES_BAD_START;
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pcCursor);
    // A longer name than a polyline keeps loses its end, not the polyline.
    acName[I_MAX_NAME] = '\0';
    // This comes after the cut above because vSetAttribute asserts a text shorter than 128
    // characters.
    if (acName[0] != '\0')
        vSetAttribute(acName);
    return I_RES_SUCCESS;
}

int CPolyline::iParseVertex(char* pcLine, SPolylineVertex* pstVertex)
{
    const int iParsed = RecordLine::iParsePositionLine(pcLine, true, pstVertex->acKeyword, &pstVertex->clPosition,
                                                       &pstVertex->uiPolyline);
    // A line that yields I_RES_TIME_ONLY still counts as a usable vertex.
    return iParsed == CAgFile::I_RES_SUCCESS || iParsed == CAgFile::I_RES_TIME_ONLY ? I_RES_SUCCESS
                                                                                      : I_RES_BAD_ELEMENT;
}

int CPolyline::iCheckEnd(char* pcLine)
{
    return RecordLine::iCheckEnd(pcLine, uiID);
}

// Reads on to this polyline's next vertex, passing over lines that don't concern it.
// I_RES_BAD_ELEMENT uses up just the damaged line, so the caller can call again; the other results
// besides success end the reading.
int CPolyline::iReadVertex(CAgFile* pclFile, CPosition* pclPosition)
{
    char acLine[RecordLine::I_READ_LENGTH + 1];
    SPolylineVertex stVertex;
    for (;;) {
        if (pclFile->iGetString(acLine, RecordLine::I_READ_LENGTH) != CAgFile::I_RES_SUCCESS)
            return I_RES_NO_MORE_LINES;
        if (RecordLine::bBeginsWith(acLine, pcEndKeyword, RecordLine::I_KEY_WHOLE)) {
            const int iEnd = iCheckEnd(acLine);
            if (iEnd == I_RES_SUCCESS)
                return I_RES_END_REACHED;
            if (iEnd == I_RES_FOREIGN_RECORD || iEnd == I_RES_NO_MORE_LINES)
                return iEnd;
            // Any other result of the end check means that this record doesn't end the polyline,
            // so reading goes on.
            continue;
        }
        if (RecordLine::bStartsVertexOwner(acLine)) {
            // A start of this kind with this number: this one was cut before
            // its end, and the vertex lines that follow belong to the next.
            if (RecordLine::bBeginsWith(acLine, pcStartKeyword, RecordLine::I_KEY_STEM) &&
                RecordLine::uiRecordNumber(acLine, nullptr) == uiID)
                return I_RES_NO_MORE_LINES;
            // From here on a vertex with this number is doubtful, and the flag tells iGetFromFile
            // to hold it back.
            m_bNextOwnerBegun = true;
            continue;
        }
        // Comparing the stem alone lets both plain and hazard vertices through.
        if (!RecordLine::bBeginsWith(acLine, VERTEX, RecordLine::I_KEY_STEM))
            continue;
        if (iParseVertex(acLine, &stVertex) != I_RES_SUCCESS)
            return I_RES_BAD_ELEMENT;
        // Vertex lines of interleaved objects are told apart by their number.
        if (stVertex.uiPolyline != uiID)
            continue;
        if (stVertex.acKeyword[RecordLine::I_KEY_WHOLE - 1] == 'H')
            stVertex.clPosition.iFlagState(RecordLine::I_HAZARD_BIT, CDefine::I_BIT_SET_ON);
        *pclPosition = stVertex.clPosition;
        return I_RES_SUCCESS;
    }
}

// Fills an empty polyline from a file open for reading, whose next line must be the start record.
// Success also covers a polyline cut short, so check eState: closed when an end record was found,
// even a damaged one, and partial when none was.
int CPolyline::iGetFromFile(CAgFile* pclSourceFile)
{
    assert(I_DATA_NONE == eState);
    assert(0L == uiCount);
    assert(CAgFile::I_RES_ALREADY_OPEN == pclSourceFile->CAgFile::iOpen(CAgFile::Read));
    const int iSavedMode = iFileMode;
    // Mode 0 keeps vClose from writing the records just read.
    iFileMode = 0;
    char acLine[RecordLine::I_READ_LENGTH + 1];
    if (pclSourceFile->iGetString(acLine, RecordLine::I_READ_LENGTH) != CAgFile::I_RES_SUCCESS ||
        iInitObject(acLine) != I_RES_SUCCESS)
        return I_RES_BAD_START;

    CPosition clPosition;
    int iResult = I_RES_SUCCESS;
    unsigned int uiDamaged = 0;
    // Vertices after the start of another object that shares the vertex
    // lines (in the applied file records lie inside intervals): they are this
    // polyline's only when its end record follows.
    std::vector<CPosition> aclAfterNext;
    m_bNextOwnerBegun = false;
    for (;;) {
        iResult = iReadVertex(pclSourceFile, &clPosition);
        if (iResult == I_RES_SUCCESS) {
            // Held vertices all come later in the file than those added directly, so appending
            // them at the end keeps the order.
            if (m_bNextOwnerBegun)
                aclAfterNext.push_back(clPosition);
            else
                vAddElement(&clPosition);
            continue;
        }
        if (iResult != I_RES_BAD_ELEMENT)
            break;
        // One damaged line costs that line: the vertices after it still belong here.
        ++uiDamaged;
    }
    if (uiDamaged != 0)
        std::cerr << "$PVLT,DBG,polyline " << uiID << ": " << uiDamaged << " damaged vertex line(s) skipped"
                  << std::endl;
    // An end record proves that the held vertices belong here. With two vertices, another object's
    // start, a third vertex and then the end, the polyline has three; without that end it keeps
    // two and is partial.
    if (iResult != I_RES_NO_MORE_LINES) {
        for (CPosition& cl : aclAfterNext)
            vAddElement(&cl);
    } else if (!aclAfterNext.empty()) {
        // Cut before its end: it ended where the next object began.
        std::cerr << "$PVLT,DBG,polyline " << uiID << " cut before its end: " << aclAfterNext.size()
                  << " vertex line(s) after the next object's start left to it" << std::endl;
    }
    if (uiCount == 0) {
        // Nothing but a start record (a write cut short): the set drops it and reads on.
        std::cerr << "$PVLT,DBG,polyline " << uiID << " without vertices dropped" << std::endl;
        return I_RES_BAD_START;
    }
    if (iResult == I_RES_NO_MORE_LINES) {
        eState = I_DATA_PARTIAL;
    } else {
        // A damaged end record still marks where the polyline ended, so it is reported and the
        // polyline is closed all the same.
        if (iResult == I_RES_FOREIGN_RECORD)
            std::cerr << "$PVLT,DBG,polyline " << uiID << ": damaged end record" << std::endl;
        vClose();
    }
    // Restored only after vClose, which acts on the mode.
    iFileMode = iSavedMode;
    return I_RES_SUCCESS;
}
