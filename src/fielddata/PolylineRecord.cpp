/*
 * Keeps one applied record as a doubly linked chain of positions and moves it between memory and a
 * line-based data file. New positions get their plane coordinates, go into a node taken from
 * pooled chunks, and lengthen the running length from which the area follows. Depending on the
 * write mode, lines go out as points arrive, all at once on closing, or not at all. Reading takes
 * the header first, then point lines until an end line, a repeated header or the end of the input.
 * The description and summary functions combine these figures over a whole object set.
 */
#include "fielddata/PolylineRecord.h"

#include "core/Keyword.h"
#include "core/NumericLocale.h"
#include "core/TStringOps.h"
#include "core/TimeStuff.h"
#include "core/UnitsCalculator.h"
#include "fielddata/ChunkPool.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/RecordObjectSet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

namespace {

// Legacy text ids of the description.
constexpr int I_TEXT_ACTUAL_FORMAT = 16240;
constexpr int I_TEXT_TARGET_FORMAT = 16241;
constexpr int I_TEXT_NO_MATERIAL = 16242;
constexpr int I_TEXT_MATERIAL_FORMAT = 16243;
// The formatted texts are filled by position, so a text under this id must take its arguments in
// the order and types that vGetInfoText passes: number, length, width, area, product, actual rate,
// target rate, material, total area, total material.
constexpr int I_TEXT_PRODUCT_INFO = 16244;
constexpr int I_TEXT_INFO = 16245;

constexpr double D_FAR = 1000000000.0; // start of the extents, metres or degrees

// Creation function handed to the object set's registry. It returns a heap object made with new,
// so whoever calls it takes over the ownership.
CGeoData* pclCreateRecord()
{
    return new CPolylineRecord;
}

// The constant exists for its initializer: registration runs during static initialization, before
// main uses the set. It depends on this object file being linked into the program.
[[maybe_unused]] const bool s_bRecordKind = CPolylineRecord::bRegisterKind();

// Shared by both vGetAppliedSummary overloads, so that the fields they have in common are filled
// the same way. The position fields are left to the longer overload. No pointer is tested, so the
// caller must supply all of them.
void vCopySummary(const CPolylineRecord::SAppliedSummary& stSummary, bool* pbAnyRecorded, double* pdTotalArea,
                  double* pdMaxWidth, bool* pbTimesValid, timeval* ptvFirst, timeval* ptvLast, int* piDuration)
{
    *pbAnyRecorded = stSummary.bAnyRecorded;
    *pdTotalArea = stSummary.dTotalArea;
    *pdMaxWidth = stSummary.dMaxWidth;
    *pbTimesValid = stSummary.bTimesValid;
    *ptvFirst = stSummary.tvFirst;
    *ptvLast = stSummary.tvLast;
    *piDuration = stSummary.iDuration;
}

} // namespace

// The two end marks are shared by all records and belong to no chain. Their own links lead
// nowhere, which is why an iterator also carries its record and takes the head or tail from there.
CPolylineRecord::SListElement CPolylineRecord::m_stPreBeginElement;
CPolylineRecord::SListElement CPolylineRecord::m_stEndElement;

CPolylineRecord::CPolylineRecord()
{
    ucClass = I_CLASS_POLYLINE_RCD;
    eMethod = I_METHOD_STREAM;
}

// Copies the settings and then builds a separate chain, so the two records share no nodes and
// either can be destroyed first.
CPolylineRecord::CPolylineRecord(const CPolylineRecord& clOther)
    : CGeoData(clOther),
      fWidth(clOther.fWidth),
      fActiveOffset(clOther.fActiveOffset),
      fActualRate(clOther.fActualRate),
      fTargetRate(clOther.fTargetRate),
      uiID(clOther.uiID),
      iSpare(clOther.iSpare),
      ucWriteMode(clOther.ucWriteMode),
      ucKind(clOther.ucKind),
      ucSpare(clOther.ucSpare),
      fInnerRadius(clOther.fInnerRadius),
      fInnerRadiusSq(clOther.fInnerRadiusSq),
      fOuterRadius(clOther.fOuterRadius),
      fHalfWidthSq(clOther.fHalfWidthSq),
      bHMark(clOther.bHMark)
{
    // A live record writes each point as it is added, so copying one would send its points to the
    // file a second time.
    assert(clOther.ucWriteMode != I_WRITE_LIVE);
    // vAddElement asserts that the record is not closed. The state is therefore cleared while the
    // points are added, and the source's state is set afterwards.
    eState = I_DATA_NONE;
    for (const SListElement* pst = clOther.pstHead; pst != nullptr; pst = pst->pstNext)
        vAddElementCopy(pst->clPosition);
    eState = clOther.eState;
}

CPolylineRecord::~CPolylineRecord()
{
    vDeleteElements();
}

bool CPolylineRecord::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateRecord;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYLINE_RCD, stKind);
}

// The nodes were built with placement new inside raw chunks, so each destructor is called by hand
// before the chunks go back to the pool. The following pointer is read first, because the node is
// gone after its destructor.
void CPolylineRecord::vDeleteElements()
{
    for (SListElement* pst = pstHead; pst != nullptr;) {
        SListElement* pstFollowing = pst->pstNext;
        pst->~SListElement();
        pst = pstFollowing;
    }
    // Chunk i holds I_FIRST_CHUNK << i nodes, at most I_LARGEST_CHUNK.
    size_t uiNodes = I_FIRST_CHUNK;
    // The sizes are not stored with the chunks. They are worked out again by the same doubling as
    // in pstNewNode, so both places must change together or the pool gets a wrong size back.
    for (void* pv : m_vpvChunks) {
        CChunkPool::vFree(pv, uiNodes * sizeof(SListElement));
        uiNodes = std::min(2 * uiNodes, I_LARGEST_CHUNK);
    }
    m_vpvChunks.clear();
    m_uiChunkSize = 0;
    m_uiChunkFree = 0;
    pstHead = nullptr;
}

// Hands out the next unused slot of the newest chunk and copies the position into it. Slots are
// not given back one by one; the memory returns when vDeleteElements frees the chunks. The caller
// links the node into the chain.
CPolylineRecord::SListElement* CPolylineRecord::pstNewNode(const CPosition& clPosition)
{
    if (m_uiChunkFree == 0) {
        // Chunks double up to a limit: few allocations for long lines, little
        // room left over for short ones (the tail of a large chunk stays
        // untouched memory until it is used).
        m_uiChunkSize = m_uiChunkSize == 0 ? I_FIRST_CHUNK : std::min(2 * m_uiChunkSize, I_LARGEST_CHUNK);
        m_vpvChunks.push_back(CChunkPool::pvAllocate(m_uiChunkSize * sizeof(SListElement)));
        m_uiChunkFree = m_uiChunkSize;
    }
    // Used slots fill a chunk from the front: with a size of 8 and 5 slots free, the next node
    // goes to index 3, and 4 remain free. Earlier chunks stay where they are, so pointers to their
    // nodes remain valid as the record grows.
    void* pvSlot = static_cast<SListElement*>(m_vpvChunks.back()) + (m_uiChunkSize - m_uiChunkFree);
    --m_uiChunkFree;
    SListElement* pstNode = new (pvSlot) SListElement;
    pstNode->clPosition = clPosition;
    return pstNode;
}

// vAddElement works on the position it is given through a pointer. This copy keeps a const source
// unchanged.
void CPolylineRecord::vAddElementCopy(const CPosition& clPosition)
{
    CPosition clCopy = clPosition;
    vAddElement(&clCopy);
}

// Appends at the tail, and from there updates count, state, file and length. The record must not
// be closed, and in live mode a file must have been set beforehand.
void CPolylineRecord::vAddElement(CPosition* pclPosition)
{
    assert(I_DATA_CLOSED != eState);
    // This comes before the node is made, so that the stored copy has the updated plane
    // coordinates. The length below is computed from them.
    iUpdateUTM(pclPosition);
    ++uiCount;
    SListElement* pstNode = pstNewNode(*pclPosition);
    pstNode->pstPrev = pstTail;
    if (pstTail != nullptr)
        pstTail->pstNext = pstNode;
    else
        pstHead = pstNode;
    pstTail = pstNode;
    eState = I_DATA_PARTIAL;
    // The header goes out together with the first point, so a live record that gets no points
    // leaves nothing in the file. Width and rates must be set before that point, as the header is
    // not written again here.
    if (ucWriteMode == I_WRITE_LIVE) {
        assert(pclFile);
        if (uiCount == 1)
            vWriteStart(pclFile);
        vWriteElement(pclFile, &pstNode->clPosition);
    }
    // The first point adds no length. Each later one adds its straight distance to the point
    // before: (0,0), (3,4), (3,10) give 5 and then 11.
    if (pstNode->pstPrev != nullptr) {
        const CPosition& clPrevious = pstNode->pstPrev->clPosition;
        fLength += static_cast<float>(dPointDistance(clPrevious.dEasting, clPrevious.dNorthing,
                                                     pstNode->clPosition.dEasting, pstNode->clPosition.dNorthing));
    }
}

unsigned int CPolylineRecord::uiGetCount() const
{
    return uiCount;
}

void CPolylineRecord::vResetCursor()
{
    pstNext = pstHead;
    pstLast = pstHead;
}

// Makes the next bGetNextPoint return the point handed out last once more. Right after
// vResetCursor that is the head.
void CPolylineRecord::vRepeatLast()
{
    pstNext = pstLast;
}

// At the end of the chain it returns false and leaves both outputs and the last point as they
// were, so vRepeatLast still works after the final point.
bool CPolylineRecord::bGetNextPoint(double* pdEasting, double* pdNorthing)
{
    if (pstNext == nullptr)
        return false;
    *pdEasting = pstNext->clPosition.dEasting;
    *pdNorthing = pstNext->clPosition.dNorthing;
    pstLast = pstNext;
    pstNext = pstNext->pstNext;
    return true;
}

// An empty record is left unclosed and nothing is written for it. In live mode the points are
// already in the file and just the closing lines follow; in close mode the whole record is written
// now.
void CPolylineRecord::vClose()
{
    if (uiCount == 0)
        return;
    // Set before any writing, because iWriteToFile adds the end line only to a closed record.
    eState = I_DATA_CLOSED;
    if (ucWriteMode == I_WRITE_LIVE) {
        assert(pclFile);
        vWriteAfterStart(pclFile);
        vWriteEnd(pclFile);
    } else if (ucWriteMode == I_WRITE_CLOSE) {
        assert(pclFile);
        iWriteToFile(pclFile);
    }
}

void CPolylineRecord::vSetID(int iNewID)
{
    uiID = static_cast<unsigned int>(iNewID);
}

// A null file changes the mode alone and keeps the file set earlier.
void CPolylineRecord::vSetWriteMode(unsigned char ucMode, CAgFile* pclNewFile)
{
    ucWriteMode = ucMode;
    if (pclNewFile != nullptr)
        pclFile = pclNewFile;
}

void CPolylineRecord::vSetHMark()
{
    bHMark = true;
}

void CPolylineRecord::vResetFields()
{
    ucClass = I_CLASS_POLYLINE_RCD;
    eMethod = I_METHOD_STREAM;
    bHMark = false;
    ucWriteMode = I_WRITE_NONE;
    fWidth = fActiveOffset = fActualRate = fTargetRate = fLength = 0.0f;
    uiID = uiCount = 0;
    iSpare = 0;
    pclFile = nullptr;
    pstHead = pstTail = pstNext = nullptr;
    ucKind = 0;
    ucSpare = 0;
}

// Width times travelled length, with overlaps counted again: 20 m wide over 150 m gives 3000
// square metres. Fewer than two points span no length.
double CPolylineRecord::dGetArea() const
{
    return uiCount < 2 ? 0.0 : static_cast<double>(fWidth) * static_cast<double>(fLength);
}

// The cheap field comparison comes first, then the base class decides on the rest. The record
// number and the write mode are not compared in this function itself.
bool CPolylineRecord::operator==(const CPolylineRecord& clOther) const
{
    if (fWidth != clOther.fWidth || fActualRate != clOther.fActualRate || fTargetRate != clOther.fTargetRate ||
        ucKind != clOther.ucKind || ucSpare != clOther.ucSpare || iSpare != clOther.iSpare)
        return false;
    return this == &clOther || CGeoData::operator==(clOther);
}

// Compares two chains outward from a given pair of nodes, forwards and then backwards, so the
// nodes must also sit at the same place. The third node of five against the second of four fails
// even if all overlapping positions match. Two null nodes count as equal.
bool CPolylineRecord::bChainEqual(const SListElement* pstA, const SListElement* pstB)
{
    if (pstA == nullptr || pstB == nullptr)
        return pstA == pstB;
    if (!(pstA->clPosition == pstB->clPosition))
        return false;
    const SListElement* pstForwardA = pstA->pstNext;
    const SListElement* pstForwardB = pstB->pstNext;
    for (; pstForwardA != nullptr && pstForwardB != nullptr;
         pstForwardA = pstForwardA->pstNext, pstForwardB = pstForwardB->pstNext)
        if (!(pstForwardA->clPosition == pstForwardB->clPosition))
            return false;
    // The loop stops when either side runs out. Unequal pointers here mean that one chain is
    // longer.
    if (pstForwardA != pstForwardB)
        return false;
    const SListElement* pstBackA = pstA->pstPrev;
    const SListElement* pstBackB = pstB->pstPrev;
    for (; pstBackA != nullptr && pstBackB != nullptr; pstBackA = pstBackA->pstPrev, pstBackB = pstBackB->pstPrev)
        if (!(pstBackA->clPosition == pstBackB->clPosition))
            return false;
    return pstBackA == pstBackB;
}

// Plane coordinates when iLatLon is 0, otherwise degrees. The record must hold a point.
void CPolylineRecord::vGetExtents(SExtents* pstExtents, int iLatLon) const
{
    assert(uiCount);
    // The box starts inside out, so the first usable point replaces all four sides. If no position
    // converts to degrees, it stays that way, with the top below the bottom, which a caller can
    // test for.
    pstExtents->dTop = -D_FAR;
    pstExtents->dRight = -D_FAR;
    pstExtents->dBottom = D_FAR;
    pstExtents->dLeft = D_FAR;
    for (const SListElement* pst = pstHead; pst != nullptr; pst = pst->pstNext) {
        double dNorth = pst->clPosition.dNorthing;
        double dEast = pst->clPosition.dEasting;
        if (iLatLon != 0) {
            CPosition::SLatLonPos stLatLon;
            if (pst->clPosition.iGetLatLonPos(&stLatLon) != CPosition::I_RES_SUCCESS)
                continue;
            dNorth = stLatLon.dLatitude;
            dEast = stLatLon.dLongitude;
        }
        pstExtents->dTop = std::fmax(pstExtents->dTop, dNorth);
        pstExtents->dBottom = std::fmin(pstExtents->dBottom, dNorth);
        pstExtents->dRight = std::fmax(pstExtents->dRight, dEast);
        pstExtents->dLeft = std::fmin(pstExtents->dLeft, dEast);
    }
}

// An empty record begins at its end, so a loop over it does not run.
CPolylineRecord::iterator CPolylineRecord::begin() const
{
    return pstHead != nullptr ? iterator(pstHead, this) : end();
}

CPolylineRecord::iterator CPolylineRecord::end() const
{
    return iterator(&m_stEndElement, this);
}

CPolylineRecord::iterator& CPolylineRecord::iterator::operator++()
{
    assert(m_pstCursor != nullptr);
    assert(m_pstCursor != &m_stEndElement);
    // Stepping on from the mark before the beginning leads to the record's head. The null link
    // after the last node is turned into the end mark, so the cursor itself does not become null,
    // and an empty record goes straight from one mark to the other.
    SListElement* pstFollowing = m_pstCursor == &m_stPreBeginElement ? m_pclRecord->pstHead : m_pstCursor->pstNext;
    m_pstCursor = pstFollowing != nullptr ? pstFollowing : &m_stEndElement;
    return *this;
}

CPolylineRecord::iterator CPolylineRecord::iterator::operator++(int)
{
    iterator clOld = *this;
    ++*this;
    return clOld;
}

CPolylineRecord::iterator& CPolylineRecord::iterator::operator--()
{
    assert(m_pstCursor != nullptr);
    assert(m_pstCursor != &m_stPreBeginElement);
    // Stepping back from the end mark needs the record's tail, since the shared mark has no link
    // to it. Going back from the head gives the mark before the beginning.
    SListElement* pstBefore = m_pstCursor == &m_stEndElement ? m_pclRecord->pstTail : m_pstCursor->pstPrev;
    m_pstCursor = pstBefore != nullptr ? pstBefore : &m_stPreBeginElement;
    return *this;
}

CPolylineRecord::iterator CPolylineRecord::iterator::operator--(int)
{
    iterator clOld = *this;
    --*this;
    return clOld;
}

CPosition& CPolylineRecord::iterator::operator*() const
{
    assert(m_pstCursor != nullptr && m_pstCursor != &m_stPreBeginElement && m_pstCursor != &m_stEndElement);
    return m_pstCursor->clPosition;
}

CPosition* CPolylineRecord::iterator::operator->() const
{
    return &**this;
}

// Writes the header in the format the record was read in: iInitObject sets format 2 for a key
// ending in U, and that yields "$SPLRU" again. Width 12.5 with rates 100 and 110 appears as
// 12.50000,100.00,110.00. The empty quotes at the end are needed, as the reader refuses a header
// without a quoted field.
void CPolylineRecord::vWriteStart(CAgFile* pclDataFile)
{
    // Must live until the formatting is done: %f prints the decimal sign of the current locale,
    // and a decimal comma would be read as a field separator.
    CNumericLocale clLocale;
    char acLine[CDefine::I_MAXLENGTH];
    std::snprintf(acLine, sizeof acLine, "%s,%u,%s,%6.5f,%3.2f,%3.2f,\"\"", ucFormat <= 2 ? "$SPLRU" : START_RECORD,
                  uiID, eMethod != I_METHOD_MARK ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK,
                  static_cast<double>(fWidth), static_cast<double>(fActualRate), static_cast<double>(fTargetRate));
    RecordLine::iPutLine(pclDataFile, acLine, &m_stWrite);
}

void CPolylineRecord::vWriteAfterStart(CAgFile* /*pclDataFile*/) {}

// Each point line carries the record number, so that a reader can pick out its own points where
// several records are interleaved.
void CPolylineRecord::vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition)
{
    assert(pclDataFile);
    assert(CAgFile::I_RES_ALREADY_OPEN == pclDataFile->CAgFile::iOpen(CAgFile::Write));
    // A hazard mark that the reader took from "$PL__H" goes back the same way.
    RecordLine::iPutPositionLine(pclDataFile, pclPosition->bTestFlag(RecordLine::I_HAZARD_BIT) ? POINT_HAZARD : POINT,
                                 *pclPosition, uiID, &m_stWrite);
}

// The number must not be 0, since iInitObject rejects a header with that number.
void CPolylineRecord::vWriteEnd(CAgFile* pclDataFile)
{
    assert(0 != uiID);
    char acLine[CDefine::I_MAXLENGTH];
    std::snprintf(acLine, sizeof acLine, "%s,%u", END_RECORD, uiID);
    RecordLine::iPutLine(pclDataFile, acLine, &m_stWrite);
}

// Writes the whole record to a file that is already open for writing. Fewer than two points return
// I_RES_NO_ELEMENT with nothing written. An unclosed record gets no end line, so it reads back as
// partial.
int CPolylineRecord::iWriteToFile(CAgFile* pclTargetFile)
{
    if (uiCount < 2)
        return I_RES_NO_ELEMENT;
    assert(CAgFile::I_RES_ALREADY_OPEN == pclTargetFile->CAgFile::iOpen(CAgFile::Write));
    // The result is this write's own; a failure of an earlier one stays reported.
    const int iEarlier = m_stWrite.iFirstFailure;
    // The write functions return nothing and note their first failure in m_stWrite. Clearing it
    // here makes the value found after the last line belong to this write.
    m_stWrite.iFirstFailure = 0;
    vWriteStart(pclTargetFile);
    vWriteAfterStart(pclTargetFile);
    for (SListElement* pst = pstHead; pst != nullptr; pst = pst->pstNext)
        vWriteElement(pclTargetFile, &pst->clPosition);
    if (eState == I_DATA_CLOSED)
        vWriteEnd(pclTargetFile);
    const int iResult = m_stWrite.iFirstFailure;
    if (iEarlier != 0)
        m_stWrite.iFirstFailure = iEarlier;
    return iResult;
}

// Takes the header apart from left to right. Format, number and method are stored on the way, so a
// refused header can leave them changed; width and rates are stored after all checks have passed.
int CPolylineRecord::iInitObject(char* pcLine)
{
    if (std::strlen(pcLine) >= RecordLine::I_KEY_WHOLE && pcLine[RecordLine::I_KEY_WHOLE - 1] == 'U')
        ucFormat = 2;
    const char* pcAfter = nullptr;
    uiID = RecordLine::uiRecordNumber(pcLine, &pcAfter);
    if (uiID == 0 || *pcAfter != ',')
        return I_RES_BAD_START;
    const char* pcCursor = pcAfter + 1;
    if (std::strncmp(pcCursor, CKeyword::METHOD_MARK, 3) == 0)
        eMethod = I_METHOD_MARK;
    else if (std::strncmp(pcCursor, CKeyword::METHOD_STREAM, 3) == 0)
        eMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    pcCursor += 3;

    // Every field the writer writes must be there: a header cut short by a
    // power cut would otherwise lend its remains to a later record of its id.
    double adValues[3] = {};
    for (double& dValue : adValues)
        if (!RecordLine::bTakeNumber(pcCursor, &dValue))
            return I_RES_BAD_START;
    const char* pcOpen = std::strchr(pcCursor, '"');
    if (pcOpen == nullptr || std::strchr(pcOpen + 1, '"') == nullptr)
        return I_RES_BAD_START;
    // A width no machine has cannot be entered into the mesh.
    if (!(adValues[0] >= 0.0 && adValues[0] <= CDefine::LARGE))
        return I_RES_BAD_START;
    // Rates are bounded as the floats they are stored in: one beyond the
    // float range would be written back as "inf", which no reader takes.
    for (const double dRate : {adValues[1], adValues[2]})
        if (!std::isfinite(static_cast<float>(dRate)))
            return I_RES_BAD_START;
    fWidth = static_cast<float>(adValues[0]);
    fActualRate = static_cast<float>(adValues[1]);
    fTargetRate = static_cast<float>(adValues[2]);
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pcCursor);
    bHMark = std::strcmp(acName, "H") == 0;
    return I_RES_SUCCESS;
}

// All parse failures become I_RES_BAD_ELEMENT, so iGetFromFile has a single result to count and
// skip.
int CPolylineRecord::iParseElement(char* pcLine, SElementLine* pstLine)
{
    return RecordLine::iParsePositionLine(pcLine, false, pstLine->acKeyword, &pstLine->clPosition,
                                          &pstLine->uiRecord) == CAgFile::I_RES_SUCCESS
               ? I_RES_SUCCESS
               : I_RES_BAD_ELEMENT;
}

int CPolylineRecord::iCheckEnd(char* pcLine)
{
    return RecordLine::iCheckEnd(pcLine, uiID);
}

// Reads on until a line concerns this record and tells the caller by its result what was found.
// Lines of other objects are passed over, but the start of one is noted in m_bNextOwnerBegun,
// which stays set over later calls until iGetFromFile clears it.
int CPolylineRecord::iReadElement(CAgFile* pclDataFile, CPosition* pclPosition)
{
    char acLine[RecordLine::I_READ_LENGTH + 1];
    SElementLine stLine;
    for (;;) {
        const int iRead = pclDataFile->iGetString(acLine, RecordLine::I_READ_LENGTH);
        // Nothing this system writes is that long: the line is passed over
        // (the rest of it reads as a line that begins with no keyword).
        if (iRead == CAgFile::I_RES_LINE_TOO_LONG)
            continue;
        if (iRead != CAgFile::I_RES_SUCCESS)
            return I_RES_NO_MORE_LINES;
        // An own end line finishes the record, and one reported as foreign is passed up for the
        // caller to judge. With any other result the line is ignored and reading goes on.
        if (RecordLine::bBeginsWith(acLine, END_RECORD, RecordLine::I_KEY_WHOLE)) {
            const int iEnd = iCheckEnd(acLine);
            if (iEnd == I_RES_SUCCESS)
                return I_RES_END_REACHED;
            if (iEnd == I_RES_FOREIGN_RECORD)
                return I_RES_FOREIGN_RECORD;
            continue;
        }
        if (RecordLine::bStartsVertexOwner(acLine)) {
            // A header of this id again: this record ended without its end
            // line and a later one took the id over.
            if (RecordLine::bBeginsWith(acLine, START_RECORD, RecordLine::I_KEY_STEM) &&
                RecordLine::uiRecordNumber(acLine, nullptr) == uiID)
                return I_RES_NO_MORE_LINES;
            m_bNextOwnerBegun = true;
            continue;
        }
        // Just the stem of the key is compared, so that hazard points, whose key differs in its
        // last character, are accepted as well.
        if (!RecordLine::bBeginsWith(acLine, POINT, RecordLine::I_KEY_STEM))
            continue;
        // The number of a line that does not parse cannot be relied on, so it is reported before
        // any comparison of numbers. The count of damaged lines can therefore include lines of
        // other records.
        if (iParseElement(acLine, &stLine) != I_RES_SUCCESS)
            return I_RES_BAD_ELEMENT;
        if (stLine.uiRecord != uiID)
            continue;
        if (stLine.acKeyword[RecordLine::I_KEY_WHOLE - 1] == 'H')
            stLine.clPosition.iFlagState(RecordLine::I_HAZARD_BIT, CDefine::I_BIT_SET_ON);
        *pclPosition = stLine.clPosition;
        return I_RES_SUCCESS;
    }
}

// Fills a fresh, empty record from a file open for reading. It succeeds with a closed record if an
// end line was found and with a partial one if the input stopped earlier; a bad header or a record
// without points gives I_RES_BAD_START.
int CPolylineRecord::iGetFromFile(CAgFile* pclSourceFile)
{
    assert(I_DATA_NONE == eState);
    assert(0L == uiCount);
    assert(CAgFile::I_RES_ALREADY_OPEN == pclSourceFile->CAgFile::iOpen(CAgFile::Read));
    const unsigned char ucSavedMode = ucWriteMode;
    // vAddElement would otherwise write each point back to the file of a live record while it is
    // being read.
    ucWriteMode = I_WRITE_NONE;
    char acLine[RecordLine::I_READ_LENGTH + 1];
    if (pclSourceFile->iGetString(acLine, RecordLine::I_READ_LENGTH) != CAgFile::I_RES_SUCCESS ||
        iInitObject(acLine) != I_RES_SUCCESS) {
        std::cerr << "$PVLT,DBG,applied record: damaged header dropped" << std::endl;
        return I_RES_BAD_START;
    }

    CPosition clScratch;
    int iResult = I_RES_SUCCESS;
    unsigned int uiDamaged = 0;
    // Points after the start of another object that shares the point lines
    // (another record, an interval): this record's only when its end line follows.
    std::vector<CPosition> aclAfterNext;
    m_bNextOwnerBegun = false;
    for (;;) {
        iResult = iReadElement(pclSourceFile, &clScratch);
        if (iResult == I_RES_SUCCESS) {
            // Points are held back once another object has started, because their owner is still
            // open. Three points, a foreign header, two more points and an end line give five
            // points; without the end line the record keeps three.
            if (m_bNextOwnerBegun)
                aclAfterNext.push_back(clScratch);
            else
                vAddElement(&clScratch);
            continue;
        }
        if (iResult != I_RES_BAD_ELEMENT)
            break;
        // A damaged or cut point line costs that line: the points after it
        // (a later session's appends) still belong to the record.
        ++uiDamaged;
    }
    if (uiDamaged != 0)
        std::cerr << "$PVLT,DBG,applied record " << uiID << ": " << uiDamaged << " damaged point line(s) skipped"
                  << std::endl;
    // An end line, even a damaged one, shows that the record went on past the other object's
    // start. The held points follow in file order, which keeps the length right.
    if (iResult != I_RES_NO_MORE_LINES) {
        for (CPosition& cl : aclAfterNext)
            vAddElement(&cl);
    } else if (!aclAfterNext.empty()) {
        // Cut before its end: it ended where the next object began.
        std::cerr << "$PVLT,DBG,applied record " << uiID << " cut before its end: " << aclAfterNext.size()
                  << " point line(s) after the next object's start left to it" << std::endl;
    }
    ucWriteMode = ucSavedMode;
    if (uiCount == 0) {
        std::cerr << "$PVLT,DBG,applied record " << uiID << " without points dropped" << std::endl;
        return I_RES_BAD_START;
    }
    // A record that was cut off stays partial, so more points can still be added to it and it can
    // be closed later.
    if (iResult == I_RES_NO_MORE_LINES) {
        eState = I_DATA_PARTIAL;
        return I_RES_SUCCESS;
    }
    if (iResult == I_RES_FOREIGN_RECORD)
        std::cerr << "$PVLT,DBG,applied record " << uiID << ": damaged end line" << std::endl;
    vClose();
    return I_RES_SUCCESS;
}

// Builds the description from this record's figures and the totals of its set. Without display
// settings the units are metric. If the set is null or of another kind, the total area is shown as
// 0 and the product part is left out.
void CPolylineRecord::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                   const CGeoObjectSet* pclSet)
{
    using CTStringOps::clFormatText;
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    char acLength[40];
    char acWidth[50];
    char acArea[50];
    char acTotalArea[50];
    CUnitsCalculator::pacFormatLength(fLength, acLength, sizeof acLength, bMetric, true);
    CUnitsCalculator::pacFormatLength(fWidth, acWidth, sizeof acWidth, bMetric, true);
    CUnitsCalculator::pacFormatArea(dGetArea(), acArea, sizeof acArea, bMetric);

    // The totals walk the set with its cursor; the description puts it back
    // just past this record. The set is the caller's and changes only there.
    CRecordObjectSet* pclRecords = dynamic_cast<CRecordObjectSet*>(const_cast<CGeoObjectSet*>(pclSet));
    double dTotalArea = 0.0;
    double dTotalMaterial = 0.0;
    if (pclRecords != nullptr)
        dTotalArea = pclRecords->dGetTotals(&dTotalMaterial, nullptr, 0, nullptr);
    CUnitsCalculator::pacFormatArea(dTotalArea, acTotalArea, sizeof acTotalArea, bMetric);

    CTString clText;
    if (pclRecords != nullptr && pclRecords->bHaveProduct) {
        const CTString clActual =
            clFormatText(I_TEXT_ACTUAL_FORMAT, static_cast<double>(fActualRate), pclRecords->acRateUnitText);
        const CTString clTarget =
            clFormatText(I_TEXT_TARGET_FORMAT, static_cast<double>(fTargetRate), pclRecords->acRateUnitText);
        char acQuantity[CRecordObjectSet::I_RATE_UNIT_TEXT + 1];
        pclRecords->vGetQuantityUnit(acQuantity, sizeof acQuantity);
        CTString clMaterial = CTStringOps::clLoadText(I_TEXT_NO_MATERIAL);
        CTString clTotalMaterial = clMaterial;
        const CUnitsCalculator::EFundamentalUnit ePer = CUnitsCalculator::eGetDenominatorUnit(pclRecords->eRateUnit);
        // Areas are in square metres, while the rate is per acre or per hectare. A rate of 200 per
        // hectare over 5000 square metres is 200 * 5000 * 0.0001 = 100. For any other denominator
        // the factor is 0, and both quantities keep the text for no material.
        const double dFactor = ePer == CUnitsCalculator::I_ACRE      ? CRecordObjectSet::D_ACRES_PER_SQUARE_METER
                               : ePer == CUnitsCalculator::I_HECTARE ? CRecordObjectSet::D_HECTARES_PER_SQUARE_METER
                                                                     : 0.0;
        if (dFactor != 0.0) {
            clMaterial = clFormatText(I_TEXT_MATERIAL_FORMAT, static_cast<double>(fActualRate) * dGetArea() * dFactor,
                                      acQuantity);
            clTotalMaterial = clFormatText(I_TEXT_MATERIAL_FORMAT, dTotalMaterial * dFactor, acQuantity);
        }
        // The texts passed by c_str() are named objects, so their characters stay valid until the
        // formatting has finished.
        clText = clFormatText(I_TEXT_PRODUCT_INFO, static_cast<int>(uiID), acLength, acWidth, acArea,
                              pclRecords->acProductShort, clActual.c_str(), clTarget.c_str(), clMaterial.c_str(),
                              acTotalArea, clTotalMaterial.c_str());
    } else {
        clText = clFormatText(I_TEXT_INFO, static_cast<int>(uiID), acLength, acWidth, acArea, acTotalArea);
    }
    vCopyText(pcText, iSize, clText.c_str());
    if (pclRecords != nullptr && pclRecords->bIsAMember(this))
        pclRecords->vMoveToObject(this);
}

// A record with one point gives that point twice. With none the outputs stay untouched.
bool CPolylineRecord::bGetEndPositions(CPosition* pclFirst, CPosition* pclLast) const
{
    if (pstHead == nullptr)
        return false;
    *pclFirst = pstHead->clPosition;
    *pclLast = pstTail->clPosition;
    return true;
}

double CPolylineRecord::dPointDistance(double dX1, double dY1, double dX2, double dY2)
{
    const double dX = dX2 - dX1;
    const double dY = dY2 - dY1;
    return std::sqrt(dX * dX + dY * dY);
}

// Distance from a point to a segment, not to the endless line through it. For the segment (0,0) to
// (10,0), the point (3,4) has dT 0.3 and distance 4; for (13,4), dT is cut from 1.3 to 1, and the
// distance to the end point is 5.
double CPolylineRecord::dSegmentDistance(double dX, double dY, double dX1, double dY1, double dX2, double dY2)
{
    const double dDX = dX2 - dX1;
    const double dDY = dY2 - dY1;
    const double dLengthSq = dDX * dDX + dDY * dDY;
    // A segment whose ends coincide has no direction, and the division below would be by zero.
    if (dLengthSq == 0.0)
        return dPointDistance(dX, dY, dX1, dY1);
    double dT = ((dX - dX1) * dDX + (dY - dY1) * dDY) / dLengthSq;
    dT = dT < 0.0 ? 0.0 : (dT > 1.0 ? 1.0 : dT);
    return dPointDistance(dX, dY, dX1 + dT * dDX, dY1 + dT * dDY);
}

void CPolylineRecord::vGetLengthText(char* pcText, int iSize, bool bMetric) const
{
    CUnitsCalculator::pacFormatLength(fLength, pcText, iSize, bMetric, true);
}

// Swaps the thousands and the last three digits to fit 16 bits: 24123 becomes 123 * 100 + 24 =
// 12324, and uiUnpack returns 24 * 1000 + 123. This is reversible for thousands below 100 and last
// digits up to 654; larger values lose their upper bits.
unsigned short CPolylineRecord::usPack(unsigned int uiValue)
{
    return static_cast<unsigned short>(((uiValue % 1000) * 100 + uiValue / 1000) & 0xFFFFu);
}

unsigned int CPolylineRecord::uiUnpack(unsigned short usValue)
{
    return (usValue % 100u) * 1000u + usValue / 100u;
}

// Goes through the set by its node links, so the set's cursor is not moved. Objects of other kinds
// are skipped.
CPolylineRecord::SAppliedSummary CPolylineRecord::stGetAppliedSummary(const CGeoObjectSet* pclSet)
{
    using TimeStuff::operator<;
    using TimeStuff::operator-;
    SAppliedSummary stSummary;
    double dDuration = 0.0;
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    pclSet->vGetHead(&pstNode);
    for (; pstNode != nullptr; pstNode = pstNode->pstNext) {
        const CPolylineRecord* pclRecord = dynamic_cast<const CPolylineRecord*>(pstNode->pclObject);
        if (pclRecord == nullptr)
            continue;
        stSummary.dTotalArea += pclRecord->dGetArea();
        stSummary.dMaxWidth = std::fmax(stSummary.dMaxWidth, static_cast<double>(pclRecord->fWidth));
        // A record without points has already counted towards the greatest width, but it has no
        // times or position to offer.
        if (pclRecord->pstHead == nullptr)
            continue;
        stSummary.bAnyRecorded = true;
        stSummary.bTimesValid = true;
        const CPosition& clFirst = pclRecord->pstHead->clPosition;
        const CPosition& clLast = pclRecord->pstTail->clPosition;
        const timeval stStart = TimeStuff::stFromYYDDDHMS(clFirst.iYYDDD, clFirst.fMsToHMS());
        const timeval stEnd = TimeStuff::stFromYYDDDHMS(clLast.iYYDDD, clLast.fMsToHMS());
        if (stStart < stSummary.tvFirst)
            stSummary.tvFirst = stStart;
        if (stSummary.tvLast < stEnd)
            stSummary.tvLast = stEnd;
        // Durations are added per record, so pauses between records do not count. Records from
        // 8:00 to 8:10 and from 9:00 to 9:05 give 15 minutes, although the first and last times
        // lie 65 minutes apart.
        dDuration += stEnd - stStart;
        // The position comes from the first record in list order that has points, which need not
        // be the earliest in time.
        if (!stSummary.bHavePosition) {
            stSummary.bHavePosition = true;
            stSummary.dLatitude = clFirst.dGetLatitude();
            stSummary.dLongitude = clFirst.dGetLongitude();
        }
    }
    // Times from a damaged file can sum beyond an int: the nearest one it holds.
    stSummary.iDuration = static_cast<int>(std::fmax(std::fmin(dDuration, 2147483647.0), -2147483648.0));
    return stSummary;
}

void CPolylineRecord::vGetAppliedSummary(const CGeoObjectSet* pclSet, bool* pbAnyRecorded, double* pdTotalArea,
                                         double* pdMaxWidth, bool* pbTimesValid, timeval* ptvFirst,
                                         timeval* ptvLast, int* piDuration, bool* pbHavePosition,
                                         double* pdLatitude, double* pdLongitude)
{
    const SAppliedSummary stSummary = stGetAppliedSummary(pclSet);
    vCopySummary(stSummary, pbAnyRecorded, pdTotalArea, pdMaxWidth, pbTimesValid, ptvFirst, ptvLast, piDuration);
    *pbHavePosition = stSummary.bHavePosition;
    *pdLatitude = stSummary.dLatitude;
    *pdLongitude = stSummary.dLongitude;
}

void CPolylineRecord::vGetAppliedSummary(const CGeoObjectSet* pclSet, bool* pbAnyRecorded, double* pdTotalArea,
                                         double* pdMaxWidth, bool* pbTimesValid, timeval* ptvFirst,
                                         timeval* ptvLast, int* piDuration)
{
    vCopySummary(stGetAppliedSummary(pclSet), pbAnyRecorded, pdTotalArea, pdMaxWidth, pbTimesValid, ptvFirst,
                 ptvLast, piDuration);
}
