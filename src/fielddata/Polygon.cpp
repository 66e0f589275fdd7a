/*
 * Keeps a polygon as a linked chain of positions and closes, measures, tests, writes and reads it.
 * Closing appends a copy of the first vertex, so a walk over neighbouring elements meets each edge
 * of a closed polygon; for an open one the area code adds the missing edge itself. The inside
 * tests require the closed state, and the winding test builds a slab index on demand, which
 * closing, moving and removing drop again. In a file the polygon is a start record, its vertices
 * without the closing one, and an end record; reading the end record closes the chain and so
 * restores that vertex.
 */
#include "fielddata/Polygon.h"

#include "core/AgFile.h"
#include "core/Keyword.h"
#include "core/TStringOps.h"
#include "core/UnitsCalculator.h"
#include "fielddata/AttributeText.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"

#include <cassert>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

constexpr int I_TEXT_KIND = 16208;
constexpr int I_TEXT_MARKED = 16209;
constexpr int I_TEXT_STREAMED = 16210;
constexpr int I_TEXT_NO_NAME = 16211;
constexpr int I_TEXT_INFO_FORMAT = 16212;

// The reader recognises both vertex keywords by these five shared characters; the sixth then tells
// a hazard vertex from a plain one.
constexpr const char I_KEY_VERTEX_FAMILY[] = "$PG__";
constexpr const char I_KEY_VERTEX[] = "$PG___";
constexpr const char I_KEY_VERTEX_HAZARD[] = "$PG__H";
constexpr size_t I_KEY_CHARS = CDefine::I_KEY_SIZE - 1;
constexpr unsigned long I_LINE = CDefine::I_MAXLENGTH;
// Beyond any UTM easting: the end of the crossing test's ray.
constexpr double D_RAY_END = 10000000.0;
// Below this many chain elements a plain walk is as quick as the slab index.
constexpr unsigned int I_INDEX_MIN = 32;
constexpr int I_MS_PER_DAY = 86400000;

// Tells the turn from point 0 over point 1 to point 2: 1 is counter-clockwise, -1 clockwise. For
// points on one line it gives the order instead: with (0, 0) and (4, 0), the point (-1, 0) gives
// -1, (6, 0) gives 1 and (2, 0), lying between, gives 0.
int iCCW(double dX0, double dY0, double dX1, double dY1, double dX2, double dY2)
{
    const double dX1d = dX1 - dX0, dY1d = dY1 - dY0;
    const double dX2d = dX2 - dX0, dY2d = dY2 - dY0;
    if (dX1d * dY2d > dY1d * dX2d)
        return 1;
    if (dX1d * dY2d < dY1d * dX2d)
        return -1;
    if (dX1d * dX2d < 0.0 || dY1d * dY2d < 0.0)
        return -1;
    if (dX1d * dX1d + dY1d * dY1d < dX2d * dX2d + dY2d * dY2d)
        return 1;
    return 0;
}

bool bIntersect(const CPosition& a, const CPosition& b, double dCX, double dCY, double dDX, double dDY)
{
    // Two segments meet when the ends of each lie on different sides of the other. The products
    // may be 0, so segments that merely touch count as meeting.
    return iCCW(a.dEasting, a.dNorthing, b.dEasting, b.dNorthing, dCX, dCY) *
                   iCCW(a.dEasting, a.dNorthing, b.dEasting, b.dNorthing, dDX, dDY) <=
               0 &&
           iCCW(dCX, dCY, dDX, dDY, a.dEasting, a.dNorthing) * iCCW(dCX, dCY, dDX, dDY, b.dEasting, b.dNorthing) <= 0;
}

// Decimal digits at pc into *puiValue; false without a digit or above UINT_MAX.
bool bParseUnsigned(const char*& pc, unsigned int* puiValue)
{
    unsigned long long ull = 0;
    const char* pcStart = pc;
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        ull = ull * 10 + static_cast<unsigned>(*pc - '0');
        // Testing after each digit keeps the wide accumulator below about ten times UINT_MAX, so
        // it cannot wrap however long the digit string is.
        if (ull > UINT_MAX)
            return false;
    }
    *puiValue = static_cast<unsigned int>(ull);
    return pc != pcStart;
}

// One edge's share of the winding number about (x, y).
inline int iWindingStep(double dEX, double dEY, double dNX, double dNY, double dX, double dY)
{
    // Positive when the point lies left of the edge. The edge (10, 0) to (10, 10) and the point
    // (5, 5) give 0 * 5 - (-5) * 10 = 50, an upward edge with the point on its left, so 1.
    const double dIsLeft = (dNX - dEX) * (dY - dEY) - (dX - dEX) * (dNY - dEY);
    // Each edge includes its lower end and excludes its upper one. A ray through a vertex shared
    // by two rising edges therefore counts once, and a horizontal edge does not count.
    if (dEY <= dY) {
        if (dY < dNY && dIsLeft > 0.0)
            return 1;
    } else if (dNY <= dY && dIsLeft < 0.0) {
        return -1;
    }
    return 0;
}

CGeoData* pclCreatePolygon()
{
    return new CPolygon;
}

CGeoData* pclCopyPolygon(const CGeoData* pclSource, unsigned int uiNumber)
{
    // The cast is unchecked, here and in bSamePolygon: both rely on being called for objects of
    // the polygon class they are registered under.
    return new CPolygon(static_cast<const CPolygon*>(pclSource), uiNumber);
}

bool bSamePolygon(const CGeoData* pclA, const CGeoData* pclB)
{
    return static_cast<const CPolygon*>(pclA)->bIsIdentical(static_cast<const CPolygon*>(pclB));
}

// Exists for the side effect of its initialiser, which registers the polygon functions with the
// object set during static initialisation.
[[maybe_unused]] const bool s_bPolygonKind = CPolygon::bRegisterKind();

} // namespace

// The vector runs from b to a. With a = (3, 4), b = (0, 0) and bNormalise the result is (0.6, 0.8)
// and *pdLength is 5, the length before scaling. Coinciding points give the zero vector, not a
// division by zero.
xy stGetDirection(const CPosition& a, const CPosition& b, bool bNormalise, double* pdLength)
{
    xy v(a.dEasting - b.dEasting, a.dNorthing - b.dNorthing);
    if (bNormalise || pdLength != nullptr) {
        const double dLength = std::sqrt(v.x * v.x + v.y * v.y);
        if (bNormalise && dLength > 0.0)
            v = xy(v.x / dLength, v.y / dLength);
        if (pdLength != nullptr)
            *pdLength = dLength;
    }
    return v;
}

xy stGetPerpendicular(const xy& v, bool bRight)
{
    // North (0, 1) becomes east (1, 0) with bRight and west (-1, 0) without; the length is
    // unchanged.
    return bRight ? xy(v.y, -v.x) : xy(-v.y, v.x);
}

double dGetPlaneDistanceSq(const CPosition& a, const CPosition& b)
{
    const double dX = a.dEasting - b.dEasting;
    const double dY = a.dNorthing - b.dNorthing;
    return dX * dX + dY * dY;
}

double dGetPlaneDistance(const CPosition& a, const CPosition& b)
{
    return std::sqrt(dGetPlaneDistanceSq(a, b));
}

CPolygon::CPolygon()
{
    ucClass = I_CLASS_POLYGON;
}

CPolygon::CPolygon(const CPolygon* pclSource) : CGeoDataSet(pclSource)
{
    iRingType = pclSource->iRingType;
    iWinding = pclSource->iWinding;
    dArea = pclSource->dArea;
    // The text has to be a copy of its own, because each polygon deletes its attribute in the
    // destructor.
    vSetAttribute(pclSource->pcAttribute);
    std::memcpy(acStartKeyword, pclSource->acStartKeyword, sizeof acStartKeyword);
    std::memcpy(acEndKeyword, pclSource->acEndKeyword, sizeof acEndKeyword);
    if (pclSource->eState != I_DATA_CLOSED && pstFirst != nullptr) {
        // The copy is closed: it gets the closing vertex an open source lacks.
        eState = I_DATA_PARTIAL;
        CPosition clFirst = pstFirst->clPosition;
        CGeoDataSet::vAddElement(&clFirst);
        eState = I_DATA_CLOSED;
        vComputeArea();
    }
    // The pointers must refer to elements of this chain, so they are searched for afresh and not
    // taken from the source.
    vFindLowest();
}

CPolygon::CPolygon(const CPolygon* pclSource, unsigned int uiNumber) : CPolygon(pclSource)
{
    uiID = uiNumber;
}

CPolygon::~CPolygon()
{
    delete m_pstIndex;
    delete[] pcAttribute;
}

bool CPolygon::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreatePolygon;
    stKind.pfCopy = &pclCopyPolygon;
    stKind.pfEqual = &bSamePolygon;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYGON, stKind);
}

// Sums the cross products of neighbouring vertices; the sign gives the winding and half the size
// the area. The square (0, 0), (10, 0), (10, 10), (0, 10) sums to 200: area 100,
// counter-clockwise. With fewer than three elements the area is 0 and iWinding keeps its former
// value.
void CPolygon::vComputeArea()
{
    if (uiCount < 3) {
        dArea = 0.0;
        return;
    }
    double dSum = 0.0;
    for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
        const CPosition& a = pst->clPosition;
        const CPosition& b = pst->pstNext->clPosition;
        dSum += a.dEasting * b.dNorthing - a.dNorthing * b.dEasting;
    }
    // An open chain lacks the edge from the last vertex back to the first.
    if (eState != I_DATA_CLOSED) {
        const CPosition& a = pstLast->clPosition;
        const CPosition& b = pstFirst->clPosition;
        dSum += a.dEasting * b.dNorthing - a.dNorthing * b.dEasting;
    }
    iWinding = dSum == 0.0 ? I_WINDING_NONE : dSum < 0.0 ? I_WINDING_CLOCKWISE : I_WINDING_COUNTER_CLOCKWISE;
    dArea = std::fabs(dSum) / 2.0;
}

void CPolygon::vFindLowest()
{
    pstLowest = nullptr;
    pstBeforeLowest = nullptr;
    if (eState != I_DATA_CLOSED)
        return;
    const SListElement* pstWalked = nullptr;
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        const CPosition& cl = pst->clPosition;
        // Equal northings are decided by the smaller easting. The comparisons are strict, so the
        // closing vertex, equal to the first, cannot displace it.
        if (pstLowest == nullptr || cl.dNorthing < pstLowest->clPosition.dNorthing ||
            (cl.dNorthing == pstLowest->clPosition.dNorthing && cl.dEasting < pstLowest->clPosition.dEasting)) {
            pstLowest = pst;
            pstBeforeLowest = const_cast<SListElement*>(pstWalked);
        }
        pstWalked = pst;
    }
    // The walk had no predecessor for the first element; in a closed ring that is the last
    // element.
    if (pstLowest == pstFirst)
        pstBeforeLowest = pstLast;
}

void CPolygon::vCloseChain()
{
    if (pstFirst == nullptr)
        return;
    CPosition clFirst = pstFirst->clPosition;
    m_bClosing = true;
    vAddElement(&clFirst);
    m_bClosing = false;
    eState = I_DATA_CLOSED;
    vComputeArea();
    // Mode 1 adds just the end record, while mode 2 writes the whole polygon now. Both come after
    // eState is set, because iWriteToFile leaves out the closing vertex only for a closed chain.
    // In mode 1 the polygon needs its number by this time, as vWriteEnd asserts it.
    if (iFileMode == 1) {
        assert(pclFile);
        vWriteEnd(pclFile);
    } else if (iFileMode == 2) {
        assert(pclFile);
        iWriteToFile(pclFile);
    }
    vFindLowest();
}

void CPolygon::vClose()
{
    vDropIndex();
    vCloseChain();
    CGeoDataSet::vClose();
}

bool CPolygon::bMove(const CPosition& clFrom, const CPosition& clTo)
{
    vDropIndex();
    return CGeoDataSet::bMove(clFrom, clTo);
}

void CPolygon::vRemoveAll()
{
    vDropIndex();
    CGeoDataSet::vRemoveAll();
    // Both pointers would otherwise refer to elements no longer in the chain; vCloseChain finds
    // them again.
    pstLowest = nullptr;
    pstBeforeLowest = nullptr;
}

void CPolygon::vRemoveLast()
{
    vDropIndex();
    CGeoDataSet::vRemoveLast();
    pstLowest = nullptr;
    pstBeforeLowest = nullptr;
}

// The index holds copies of the edge coordinates, so code that changes the chain has to call this
// first or the inside test answers for the old outline. The next iInsideWN rebuilds it if the
// polygon is large enough.
void CPolygon::vDropIndex()
{
    delete m_pstIndex;
    m_pstIndex = nullptr;
}

double CPolygon::dGetArea()
{
    // A closed polygon has its area stored by vCloseChain; an open one may have grown since the
    // last call and is computed anew.
    if (eState != I_DATA_CLOSED)
        vComputeArea();
    return dArea;
}

double CPolygon::dGetBufferedArea(double d) const
{
    if (eState != I_DATA_CLOSED)
        return 0.0;
    // Adds a strip of width d along the outline and, for the corners, one full circle in total.
    // This is exact for a convex outline: a 10 by 10 square with d = 1 gives 100 + 40 + 3.14 =
    // 143.14.
    return dArea + dGetPathLength() * d + CompGeom::I_PI * d * d;
}

// The edge back to the first vertex is included only once the polygon is closed, since only then
// is it in the chain.
double CPolygon::dGetPathLength() const
{
    if (uiCount < 2)
        return 0.0;
    double dSum = 0.0;
    for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext)
        dSum += dGetPlaneDistance(pst->clPosition, pst->pstNext->clPosition);
    return dSum;
}

bool CPolygon::bIsNearPath(const CPosition& clPosition, double dRadius) const
{
    // With a tree but no leaves the answer comes from the worked area, and dRadius plays no part.
    if (bBinTree && pclTree != nullptr && m_ptLeaves.empty())
        return bInWorkedArea(clPosition.dEasting, clPosition.dNorthing);
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        const double dE = std::fabs(pst->clPosition.dEasting - clPosition.dEasting);
        const double dN = std::fabs(pst->clPosition.dNorthing - clPosition.dNorthing);
        // A cheap box test that spares most distant vertices the multiplications. Distances are
        // taken to the vertices, not to the edges between them.
        if (dE > dRadius || dN > dRadius)
            continue;
        if (dE * dE + dN * dN < dRadius * dRadius)
            return true;
    }
    return false;
}

unsigned int CPolygon::uiGetNextThreePositions(CPosition** ppclA, CPosition** ppclB, CPosition** ppclC)
{
    // ppstSpare is the walk's cursor and must be set before the first call. It advances by one
    // element per call, so the triples overlap: A B C, then B C D. The answer is the running
    // count, or 0 when fewer than three elements remain.
    SListElement* pstA = *ppstSpare;
    if (pstA == nullptr || pstA->pstNext == nullptr || pstA->pstNext->pstNext == nullptr)
        return 0;
    assert(CPosition::bUTMValid());
    *ppclA = &pstA->clPosition;
    *ppclB = &pstA->pstNext->clPosition;
    *ppclC = &pstA->pstNext->pstNext->clPosition;
    ppstSpare = &pstA->pstNext;
    return ++uiSpareIndex;
}

bool CPolygon::bIsIdentical(const CPolygon* pclOther) const
{
    if (dArea != pclOther->dArea || uiCount != pclOther->uiCount)
        return false;
    // Vertices are compared as a collection, whatever their order. Marking the matched ones stops
    // a vertex of the other polygon from serving twice: A A B does not equal A B B. The cost grows
    // with the square of the count.
    std::vector<bool> abMatched(uiCount, false);
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        bool bFound = false;
        unsigned int i = 0;
        for (const SListElement* pstO = pclOther->pstFirst; pstO != nullptr && i < uiCount; pstO = pstO->pstNext, ++i) {
            if (!abMatched[i] && pst->clPosition == pstO->clPosition) {
                abMatched[i] = true;
                bFound = true;
                break;
            }
        }
        if (!bFound)
            return false;
    }
    return true;
}

void CPolygon::vGetAttribute(char* pcText, int iSize) const
{
    AttributeText::vCopyOut(pcAttribute, pcText, iSize);
}

void CPolygon::vSetAttribute(const char* pcText)
{
    // The old text is freed first, so pcText must not point into this polygon's own attribute.
    delete[] pcAttribute;
    pcAttribute = AttributeText::pcNewCopy(pcText, I_MAX_ATTRIBUTE);
}

void CPolygon::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                            const CGeoObjectSet* /*pclSet*/)
{
    // Without display settings the units are metric.
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    const CTString clKind = CTStringOps::clLoadText(I_TEXT_KIND) +
                            CTStringOps::clLoadText(eMethod != I_METHOD_MARK ? I_TEXT_STREAMED : I_TEXT_MARKED);
    const CTString clName = pcAttribute != nullptr ? CTString(pcAttribute) : CTStringOps::clLoadText(I_TEXT_NO_NAME);
    char acArea[40];
    char acPerimeter[40];
    // The area is shown as 0 until the polygon is closed, while the perimeter is the length
    // recorded so far.
    CUnitsCalculator::pacFormatArea(eState == I_DATA_CLOSED ? dArea : 0.0, acArea, sizeof acArea, bMetric);
    CUnitsCalculator::pacFormatLength(dGetPathLength(), acPerimeter, sizeof acPerimeter, bMetric, true);
    const CTString clText = CTStringOps::clFormatText(I_TEXT_INFO_FORMAT, clKind.c_str(), static_cast<int>(uiID),
                                                      clName.c_str(), acArea, acPerimeter);
    vCopyText(pcText, iSize, clText.c_str());
}

bool CPolygon::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay)
{
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    CTString clLabel = pcAttribute != nullptr ? CTString(pcAttribute) : CTStringOps::clLoadText(I_TEXT_NO_NAME);
    char acArea[100];
    CUnitsCalculator::pacFormatArea(eState == I_DATA_CLOSED ? dArea : 0.0, acArea, sizeof acArea, bMetric);
    clLabel += "\n";
    clLabel += acArea;
    vCopyText(pcText, iSize, clLabel.c_str());
    return false;
}

void CPolygon::vWriteLine(CAgFile* pclTarget, const char* pcLine)
{
    const int iResult = pclTarget->iPutString(pcLine, true);
    // Keeps the first failure and lets later lines go on; iWriteToFile returns it at the end.
    if (iResult != CAgFile::I_RES_SUCCESS && m_iWriteResult == 0)
        m_iWriteResult = iResult;
}

void CPolygon::vWriteStart(CAgFile* pclTarget)
{
    // A ring type that is neither exterior nor interior is written as unk, which iInitObject
    // passes over without setting a type.
    const char* pcRing = iRingType == I_RING_EXTERIOR ? "ext" : iRingType == I_RING_INTERIOR ? "int" : "unk";
    const CTString clLine = CTStringOps::clFormatString(
        "%s,%d,%s,%s,\"%s\"", acStartKeyword, static_cast<int>(uiID),
        eMethod != I_METHOD_MARK ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK, pcRing,
        pcAttribute != nullptr ? pcAttribute : "");
    vWriteLine(pclTarget, clLine.c_str());
}

void CPolygon::vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition)
{
    assert(pclDataFile);
    assert(pclDataFile->bIsOpen());
    CPosition::SLatLonPos stLatLon;
    const int iFail = pclPosition->iGetLatLonPos(&stLatLon);
    assert(!iFail);
    (void)iFail;
    // The hazard flag travels in the keyword itself; iReadVertex sets the bit again from its sixth
    // character.
    const char* pcKeyword = pclPosition->bTestFlag(I_HAZARD_BIT) ? I_KEY_VERTEX_HAZARD : I_KEY_VERTEX;
    // Each vertex repeats the polygon number, by which iReadVertex notices a vertex that belongs
    // to another polygon.
    const CTString clTail = CTStringOps::clFormatString(",%d", static_cast<int>(uiID));
    const int iResult = pclDataFile->iPutKeyedPosString(pcKeyword, &stLatLon, clTail.c_str());
    if (iResult != CAgFile::I_RES_SUCCESS && m_iWriteResult == 0)
        m_iWriteResult = iResult;
}

void CPolygon::vWriteEnd(CAgFile* pclTarget)
{
    assert(0 != uiID);
    const CTString clLine = CTStringOps::clFormatString("%s,%d", acEndKeyword, static_cast<int>(uiID));
    vWriteLine(pclTarget, clLine.c_str());
}

int CPolygon::iWriteToFile(CAgFile* pclTargetFile)
{
    if (uiCount == 0)
        return I_RES_NO_ELEMENT;
    assert(pclTargetFile != nullptr && pclTargetFile->bIsOpen());
    m_iWriteResult = 0;
    vWriteStart(pclTargetFile);
    const bool bClosed = eState == I_DATA_CLOSED;
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        // Compares elements, not positions, so an earlier vertex that happens to lie on the first
        // one is still written.
        if (bClosed && pst == pstLast)
            break; // the closing vertex is implied by the end record
        vWriteElement(pclTargetFile, &pst->clPosition);
    }
    // An open polygon (read from a file cut before its end record) gets its
    // end record too: without one, the reader of this file would take the
    // lines of the objects written after it for this polygon's. One still
    // being recorded has no number yet and writes none.
    if (bClosed || uiID != 0)
        vWriteEnd(pclTargetFile);
    const int iResult = m_iWriteResult;
    // Cleared so that a failure here is not taken for one of a later write.
    m_iWriteResult = 0;
    return iResult;
}

int CPolygon::iInitObject(char* pcMyPointer)
{
    // Only lines of this keyword reach here through the set reader; a stray one is refused, not fatal.
    if (std::strncmp(pcMyPointer, acStartKeyword, I_KEY_CHARS) != 0 || pcMyPointer[I_KEY_CHARS] != ',')
        return I_RES_BAD_START;
    const char* pc = pcMyPointer + I_KEY_CHARS + 1;
    unsigned int uiNumber = 0;
    // Number 0 is refused because it stands for a polygon that has no number yet.
    if (!bParseUnsigned(pc, &uiNumber) || uiNumber == 0 || *pc != ',')
        return I_RES_BAD_START;
    ++pc;
    EMethod eRead = I_METHOD_STREAM;
    if (std::strncmp(pc, CKeyword::METHOD_MARK, 3) == 0)
        eRead = I_METHOD_MARK;
    else if (std::strncmp(pc, CKeyword::METHOD_STREAM, 3) == 0)
        eRead = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    // Assigned only after both fields have passed, so a line refused above leaves the polygon
    // unchanged.
    uiID = uiNumber;
    eMethod = eRead;
    pc += 3;
    // The ring type is optional: a line that ends after the method, or carries another word,
    // leaves iRingType as it was.
    if (*pc != '\0') {
        if (std::strncmp(pc + 1, "ext", 3) == 0)
            iRingType = I_RING_EXTERIOR;
        else if (std::strncmp(pc + 1, "int", 3) == 0)
            iRingType = I_RING_INTERIOR;
    }
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pc);
    // A name longer than a polygon holds is cut rather than losing the polygon.
    acName[I_MAX_ATTRIBUTE - 1] = '\0';
    if (acName[0] != '\0')
        vSetAttribute(acName);
    return I_RES_SUCCESS;
}

// Fills the vertex step by step and the number last, so after a failure the keyword or position
// may already have changed. Use the vertex only on I_RES_SUCCESS.
int CPolygon::iParseVertex(char* pcLine, SPolygonVertex* pstVertex)
{
    const size_t uiLength = std::strlen(pcLine);
    if (uiLength < 21 || uiLength > 199)
        return I_RES_BAD_ELEMENT;
    CPosition::SLatLonPos stLatLon;
    const char* pcRest = nullptr;
    if (CAgFile::iGetKeyedPosString(pcLine, pstVertex->acKeyword, &stLatLon, &pcRest) != CAgFile::I_RES_SUCCESS)
        return I_RES_BAD_ELEMENT;
    if (pcRest == nullptr || *pcRest != ',')
        return I_RES_BAD_ELEMENT;
    ++pcRest;
    unsigned int uiNumber = 0;
    if (!bParseUnsigned(pcRest, &uiNumber) || uiNumber == 0)
        return I_RES_BAD_ELEMENT;
    // Far from the frame a vertex would not come back the same from a save.
    if (!CPosition::bNearFrame(stLatLon.dLongitude) ||
        pstVertex->clPosition.iSetLatLonPos(&stLatLon) != CPosition::I_RES_SUCCESS)
        return I_RES_BAD_ELEMENT;
    // Minutes or seconds above 59 make a time past midnight that no line may carry.
    if (pstVertex->clPosition.iMsOfDay < 0 || pstVertex->clPosition.iMsOfDay >= I_MS_PER_DAY)
        return I_RES_BAD_ELEMENT;
    pstVertex->uiPolygon = uiNumber;
    return I_RES_SUCCESS;
}

int CPolygon::iReadVertex(CAgFile* pclSource, CPosition* pclPosition)
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    for (;;) {
        if (pclSource->iGetString(acLine, I_LINE) != CAgFile::I_RES_SUCCESS)
            return I_RES_NO_MORE_LINES;
        // The end keyword is accepted whatever number follows it. A start keyword means that this
        // polygon's end record is missing; that line has then been consumed from the file.
        if (std::strncmp(acLine, acEndKeyword, I_KEY_CHARS) == 0)
            return I_RES_END_REACHED;
        if (std::strncmp(acLine, acStartKeyword, I_KEY_CHARS) == 0)
            return I_RES_FOREIGN_RECORD;
        if (std::strncmp(acLine, I_KEY_VERTEX_FAMILY, 5) != 0)
            continue;
        SPolygonVertex stVertex;
        if (iParseVertex(acLine, &stVertex) != I_RES_SUCCESS)
            return I_RES_BAD_ELEMENT;
        // Relies on uiID having been set by iInitObject from the start record.
        if (stVertex.uiPolygon != uiID)
            return I_RES_FOREIGN_RECORD;
        if (stVertex.acKeyword[5] == 'H')
            stVertex.clPosition.iFlagState(I_HAZARD_BIT, CDefine::I_BIT_SET_ON);
        *pclPosition = stVertex.clPosition;
        return I_RES_SUCCESS;
    }
}

// Reads one polygon into an empty object. A result other than success does not mean that nothing
// was read: after a bad or foreign line the vertices gathered so far are kept and closed, and the
// reason is returned.
int CPolygon::iGetFromFile(CAgFile* pclSourceFile)
{
    assert(I_DATA_NONE == eState);
    assert(0L == uiCount);
    assert(pclSourceFile != nullptr && pclSourceFile->bIsOpen());
    const int iSavedMode = iFileMode;
    // Closing in file mode 1 or 2 writes to the polygon's file, which must not happen while
    // reading. The saved mode has to be put back on each way out.
    iFileMode = 0;
    char acLine[CDefine::I_MAXLENGTH + 1];
    if (pclSourceFile->iGetString(acLine, I_LINE) != CAgFile::I_RES_SUCCESS || iInitObject(acLine) != I_RES_SUCCESS) {
        iFileMode = iSavedMode;
        return I_RES_BAD_START;
    }
    int iResult = I_RES_SUCCESS;
    unsigned int uiRead = 0;
    for (;;) {
        CPosition clVertex;
        iResult = iReadVertex(pclSourceFile, &clVertex);
        if (iResult != I_RES_SUCCESS)
            break;
        vAddElement(&clVertex);
        ++uiRead;
    }
    if (uiRead == 0) {
        iFileMode = iSavedMode;
        return I_RES_NO_ELEMENT;
    }
    int iAnswer = I_RES_SUCCESS;
    switch (iResult) {
    case I_RES_END_REACHED:
        vClose();
        break;
    case I_RES_BAD_ELEMENT:
    case I_RES_FOREIGN_RECORD:
        std::cerr << "$PVLT,DBG,polygon " << uiID << ": read stopped, result " << iResult << std::endl;
        vClose();
        iAnswer = iResult;
        break;
    default: // no more lines: the end record was never written
        // The polygon stays open and the answer is still success, so a caller has to look at
        // eState to tell a cut file from a complete one.
        eState = I_DATA_PARTIAL;
        break;
    }
    iFileMode = iSavedMode;
    return iAnswer;
}

int CPolygon::iInside(CPosition* pclPosition)
{
    return iInsideWN(pclPosition);
}

int CPolygon::iInsideWN(CPosition* pclPosition)
{
    return iInsideWN(pclPosition->dEasting, pclPosition->dNorthing);
}

// Returns the winding number: 0 outside, otherwise positive for a counter-clockwise ring and
// negative for a clockwise one. Callers should test for non-zero, not for 1.
int CPolygon::iInsideWN(double dX, double dY)
{
    assert(eState == I_DATA_CLOSED);
    if (uiCount < 3 || pstLeft == nullptr)
        return 0;
    // Points outside the bounding box are settled here, before an index is built for them.
    if (dX > pstRight->clPosition.dEasting || dX < pstLeft->clPosition.dEasting ||
        dY > pstTop->clPosition.dNorthing || dY < pstBottom->clPosition.dNorthing)
        return 0;
    // The first test on a large polygon changes the object, so threads sharing one must not make
    // that call at the same time.
    if (m_pstIndex == nullptr && uiCount >= I_INDEX_MIN)
        vBuildIndex();
    int iWind = 0;
    if (m_pstIndex != nullptr) {
        // An edge counts only if its northing range holds dY, and it is stored in each slab it
        // touches. This one slab therefore has all the edges needed, each of them once.
        const int iSlab = iSlabOf(dY);
        const SEdge* pst = m_pstIndex->astEdges.data() + m_pstIndex->auiStart[static_cast<size_t>(iSlab)];
        const SEdge* pstEnd = m_pstIndex->astEdges.data() + m_pstIndex->auiStart[static_cast<size_t>(iSlab) + 1];
        for (; pst != pstEnd; ++pst)
            iWind += iWindingStep(pst->dX0, pst->dY0, pst->dX1, pst->dY1, dX, dY);
        return iWind;
    }
    for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
        const CPosition& e = pst->clPosition;
        const CPosition& n = pst->pstNext->clPosition;
        iWind += iWindingStep(e.dEasting, e.dNorthing, n.dEasting, n.dNorthing, dX, dY);
    }
    return iWind;
}

int CPolygon::iSlabOf(double dNorthing) const
{
    // With bottom 100, height 50 and 10 slabs, northing 112 gives floor(2.4) = 2. The top, 150,
    // gives 10 and is limited to slab 9 below. The limits are applied before the cast, so a NaN or
    // a huge value never reaches it.
    const double dSlab = std::floor((dNorthing - m_pstIndex->dBottom) * m_pstIndex->dInvHeight);
    if (!(dSlab >= 0.0))
        return 0;
    if (dSlab >= m_pstIndex->iSlabs - 1)
        return m_pstIndex->iSlabs - 1;
    return static_cast<int>(dSlab);
}

// Sorts the edges into horizontal slabs of equal height, first counting, then filling one flat
// array. It needs a closed chain with its extreme elements set, as the edge count is taken as one
// less than the element count.
void CPolygon::vBuildIndex()
{
    const double dBottom = pstBottom->clPosition.dNorthing;
    const double dHeight = pstTop->clPosition.dNorthing - dBottom;
    const unsigned int uiEdges = uiCount - 1;
    m_pstIndex = new SSlabIndex;
    m_pstIndex->dBottom = dBottom;
    // About one slab per two edges; fewer when long edges would repeat too often.
    int iSlabs = dHeight > 0.0 ? static_cast<int>(uiEdges / 2) : 1;
    if (iSlabs < 1)
        iSlabs = 1;
    for (;;) {
        // Both values must be in place before the count, because iSlabOf reads them from the
        // index.
        m_pstIndex->iSlabs = iSlabs;
        m_pstIndex->dInvHeight = dHeight > 0.0 ? iSlabs / dHeight : 0.0;
        size_t uiCopies = 0;
        for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
            const double dY0 = pst->clPosition.dNorthing, dY1 = pst->pstNext->clPosition.dNorthing;
            uiCopies += static_cast<size_t>(iSlabOf(std::max(dY0, dY1)) - iSlabOf(std::min(dY0, dY1)) + 1);
        }
        // Halves the slabs until the copies are at most eight per edge. If 1000 edges all span the
        // full height, 500 slabs would need 500000 copies; halving stops at 7 slabs with 7000. A
        // single slab holds each edge once and always ends the loop.
        if (iSlabs == 1 || uiCopies <= 8 * static_cast<size_t>(uiEdges))
            break;
        iSlabs /= 2;
    }
    std::vector<unsigned int>& auiStart = m_pstIndex->auiStart;
    auiStart.assign(static_cast<size_t>(iSlabs) + 1, 0);
    for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
        const double dY0 = pst->clPosition.dNorthing, dY1 = pst->pstNext->clPosition.dNorthing;
        // Counts go one place higher than their slab, so that the running sum turns them into
        // start offsets: counts 2, 0, 3 become 0, 2, 2, 5. Slab i then covers auiStart[i] up to
        // auiStart[i + 1], which is empty for slab 1.
        for (int i = iSlabOf(std::min(dY0, dY1)); i <= iSlabOf(std::max(dY0, dY1)); ++i)
            ++auiStart[static_cast<size_t>(i) + 1];
    }
    for (size_t i = 1; i < auiStart.size(); ++i)
        auiStart[i] += auiStart[i - 1];
    // A separate set of write positions, since auiStart has to keep the offsets for the queries.
    std::vector<unsigned int> auiFill(auiStart.begin(), auiStart.end() - 1);
    m_pstIndex->astEdges.resize(auiStart.back());
    for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
        const CPosition& e = pst->clPosition;
        const CPosition& n = pst->pstNext->clPosition;
        const SEdge stEdge{e.dEasting, e.dNorthing, n.dEasting, n.dNorthing};
        for (int i = iSlabOf(std::min(e.dNorthing, n.dNorthing)); i <= iSlabOf(std::max(e.dNorthing, n.dNorthing)); ++i)
            m_pstIndex->astEdges[auiFill[static_cast<size_t>(i)]++] = stEdge;
    }
}

int CPolygon::iInsideLineCrossing(CPosition* pclPosition)
{
    assert(eState == I_DATA_CLOSED);
    if (uiCount < 3 || pstLeft == nullptr || pstLowest == nullptr)
        return 0;
    const double dX = pclPosition->dEasting, dY = pclPosition->dNorthing;
    if (dX > pstRight->clPosition.dEasting || dX < pstLeft->clPosition.dEasting ||
        dY > pstTop->clPosition.dNorthing || dY < pstBottom->clPosition.dNorthing)
        return 0;
    unsigned int uiCrossings = 0;
    // The walk starts at the lowest vertex and wraps from the last element to the first, so it
    // visits each element once. pstBeforeLowest supplies the other end of the first edge tested.
    const SListElement* pstPrevious = pstBeforeLowest;
    const SListElement* pstCurrent = pstLowest;
    for (unsigned int i = 0; i < uiCount; ++i) {
        const CPosition& clCurrent = pstCurrent->clPosition;
        if (!bIntersect(clCurrent, clCurrent, dX, dY, D_RAY_END, dY)) {
            if (bIntersect(clCurrent, pstPrevious->clPosition, dX, dY, D_RAY_END, dY))
                ++uiCrossings;
            pstPrevious = pstCurrent;
        }
        pstCurrent = pstCurrent->pstNext != nullptr ? pstCurrent->pstNext : pstFirst;
    }
    // A ray running east from the point crosses the outline an odd number of times when it starts
    // inside. Unlike iInsideWN, the answer is just 1 or 0 and says nothing of the winding.
    return (uiCrossings & 1U) != 0 ? 1 : 0;
}
