/*
 * Keeps an ordered, doubly linked chain of positions and the figures derived from it: path length,
 * four extreme elements and an optional tree that tells whether a point was worked. The appending
 * overloads end in one method that links the element, then feeds extremes, tree, file and length
 * in turn. Removing the last element, or a move that changes something, recomputes the extremes
 * and rebuilds the tree if it is on. The read cursor is shared state: moves, distance queries and
 * full extent updates reset it, so a caller's walk does not survive them. Appending asserts that
 * the list is not closed; emptying it lifts that state.
 */
#include "fielddata/GeoDataSet.h"

#include "fielddata/GeoDataSubset.h"
#include "geometry/Primitives.h"

#include <cassert>
#include <cmath>

namespace {

constexpr double D_FAR = 1e9; // start of the minimum searches, metres

// Positions that fail this test stay in the chain and in uiCount but are left out of the extremes,
// the path length and moves. The distance and altitude searches do not ask it.
bool bHasLocation(const CPosition& clPosition)
{
    return clPosition.bTestFlag(CPosition::BIT_HAVE_DATA);
}

double dPlaneDistance(double dX1, double dY1, double dX2, double dY2)
{
    const double dX = dX2 - dX1;
    const double dY = dY2 - dY1;
    return std::sqrt(dX * dX + dY * dY);
}

// Distance from P to the segment A-B in the slope form the lists have always used.
double dSegmentDistance(double dPX, double dPY, double dAX, double dAY, double dBX, double dBY)
{
    // A segment without length has no slope, so it is treated as a point.
    if (dAX == dBX && dAY == dBY)
        return dPlaneDistance(dPX, dPY, dAX, dAY);
    // A becomes the end with the smaller easting, because the clamping tests below take B as the
    // right end. The parameters are copies, so the caller's order is untouched.
    if (dAX > dBX) {
        std::swap(dAX, dBX);
        std::swap(dAY, dBY);
    }
    double dNX = 0.0, dNY = 0.0;
    // A vertical segment would divide by zero in the slope, so the northing of P is clamped
    // between the two ends instead.
    if (dAX == dBX) {
        const double dLow = dAY < dBY ? dAY : dBY;
        const double dHigh = dAY < dBY ? dBY : dAY;
        dNX = dAX;
        dNY = dHigh < dPY ? dHigh : (dLow > dPY ? dLow : dPY);
    } else if (dAY == dBY) {
        if (dBX < dPX) {
            dNX = dBX;
            dNY = dBY;
        } else if (dAX > dPX) {
            dNX = dAX;
            dNY = dAY;
        } else {
            dNX = dPX;
            dNY = dAY;
        }
    } else {
        // The foot of the perpendicular from P on the line y = dM * x + dB. For A (0,0), B (4,4)
        // and P (4,0), dM is 1 and dB is 0, so dXF = 4 / 2 = 2 and dNY = 4 / 2 = 2, which gives a
        // distance of about 2.83.
        const double dM = (dBY - dAY) / (dBX - dAX);
        const double dB = dAY - dM * dAX;
        const double dXF = (dM * dPY + dPX - dM * dB) / (dM * dM + 1.0);
        // A foot beyond either end is replaced by that end, so the result belongs to the segment
        // and not to the endless line.
        if (dBX < dXF) {
            dNX = dBX;
            dNY = dBY;
        } else if (dAX > dXF) {
            dNX = dAX;
            dNY = dAY;
        } else {
            dNX = dXF;
            dNY = (dM * dPX + dM * dM * dPY + dB) / (dM * dM + 1.0);
        }
    }
    return dPlaneDistance(dPX, dPY, dNX, dNY);
}

} // namespace

CGeoDataSet::CGeoDataSet() = default;

CGeoDataSet::CGeoDataSet(const CGeoDataSet& clOther)
    : CGeoData(clOther),
      uiID(clOther.uiID),
      iFileMode(clOther.iFileMode),
      uiCount(clOther.uiCount),
      uiReadIndex(clOther.uiReadIndex),
      uiDrawIndex(clOther.uiDrawIndex),
      uiSpareIndex(clOther.uiSpareIndex),
      dLength(clOther.dLength),
      dLastEasting(clOther.dLastEasting),
      dLastNorthing(clOther.dLastNorthing),
      m_bLengthStarted(clOther.m_bLengthStarted)
{
    // Writing through the link to fill means the first element needs no special case: the link
    // starts as pstFirst and then becomes the pstNext of the newest copy. The last copy keeps its
    // default null pstNext.
    SListElement** ppstLink = &pstFirst;
    SListElement* pstPrevious = nullptr;
    for (const SListElement* pstSource = clOther.pstFirst; pstSource != nullptr; pstSource = pstSource->pstNext) {
        SListElement* pstCopy = new SListElement;
        pstCopy->clPosition = pstSource->clPosition;
        pstCopy->pstPrev = pstPrevious;
        *ppstLink = pstCopy;
        ppstLink = &pstCopy->pstNext;
        pstPrevious = pstCopy;
    }
    pstLast = pstPrevious;
    // vUpdateExtents resets the read cursor, so the copied read count is saved and put back around
    // it. The extremes are searched anew because the other list's pointers refer to its own
    // elements.
    const unsigned int uiReadCount = uiReadIndex;
    vUpdateExtents();
    uiReadIndex = uiReadCount;
    // Links are addresses inside the other list, so they are carried over by place. With elements
    // A, B and C, a cursor on B's pstNext has index 2, and ppstLinkAt(2) gives the pstNext of the
    // copied B. This needs the new chain to be complete.
    ppstNewest = ppstLinkAt(clOther.uiLinkIndex(clOther.ppstNewest));
    ppstAppend = ppstLinkAt(clOther.uiLinkIndex(clOther.ppstAppend));
    ppstPointer = ppstLinkAt(clOther.uiLinkIndex(clOther.ppstPointer));
    m_ppstDrawPtr = ppstLinkAt(clOther.uiLinkIndex(clOther.m_ppstDrawPtr));
    // The draw cursor's previous place and the spare cursor are not carried
    // over; they stay on valid links so that a step back or a walk cannot
    // reach into freed or foreign memory.
    ppstDrawPrev = m_ppstDrawPtr;
    ppstSpare = &pstFirst;
}

// The appends run while iFileMode is still 0, so they do not reach the pure virtual write methods
// during construction. Although the source is passed as const, its read cursor is reset.
CGeoDataSet::CGeoDataSet(const CGeoDataSet* pclSource)
{
    eMethod = pclSource->eMethod;
    ucClass = pclSource->ucClass;
    ucFormat = pclSource->ucFormat;
    // The tree is switched on before the loop so that each append feeds it.
    if (pclSource->bBinTree)
        vEnableBinTree(pclSource->dTreeRadius, pclSource->dLeafSize);
    for (const SListElement* pst = pclSource->pstFirst; pst != nullptr; pst = pst->pstNext) {
        CPosition clPosition = pst->clPosition;
        CGeoDataSet::vAddElement(&clPosition, true);
    }
    // The source was walked with its read cursor, which ends reset.
    const_cast<CGeoDataSet*>(pclSource)->vResetCursor();
    if (pclSource->bBinTree)
        bMakeBinTree();
    // Set last, because vAddElement asserts that the list is not closed.
    eState = I_DATA_CLOSED;
}

CGeoDataSet::~CGeoDataSet()
{
    // The tree goes first, while the elements handed to it still exist.
    vDeleteTree();
    SListElement* pst = pstFirst;
    while (pst != nullptr) {
        SListElement* pstNext = pst->pstNext;
        delete pst;
        pst = pstNext;
    }
}

// The extremes are picked by easting and northing, so in latitude/longitude mode the values are
// those of the grid extremes. Any other mode gives metres. Without a located position pstExtents
// is left as it was.
void CGeoDataSet::vGetExtents(SExtents* pstExtents, int iMode) const
{
    assert(uiCount);
    // A list whose positions all lack a location has no extremes.
    if (pstTop == nullptr || pstBottom == nullptr || pstLeft == nullptr || pstRight == nullptr)
        return;
    if (iMode == I_EXTENTS_LATLON) {
        pstExtents->dTop = pstTop->clPosition.dGetLatitude();
        pstExtents->dBottom = pstBottom->clPosition.dGetLatitude();
        pstExtents->dLeft = pstLeft->clPosition.dGetLongitude();
        pstExtents->dRight = pstRight->clPosition.dGetLongitude();
        return;
    }
    pstExtents->dTop = pstTop->clPosition.dNorthing;
    pstExtents->dBottom = pstBottom->clPosition.dNorthing;
    pstExtents->dLeft = pstLeft->clPosition.dEasting;
    pstExtents->dRight = pstRight->clPosition.dEasting;
}

// Every position counts, with or without a location. On an empty list pdRange is not written.
int CGeoDataSet::iGetAltitudeRange(double* pdRange)
{
    if (uiCount == 0)
        return I_RES_NO_ALTITUDE;
    double dLow = D_FAR;
    double dHigh = -D_FAR;
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        const double dAltitude = pst->clPosition.fAltitude;
        if (dAltitude < dLow)
            dLow = dAltitude;
        if (dAltitude > dHigh)
            dHigh = dAltitude;
    }
    pdRange[0] = dLow;
    pdRange[1] = dHigh;
    return I_RES_SUCCESS;
}

unsigned int CGeoDataSet::uiGetID() const
{
    return uiID;
}

unsigned int CGeoDataSet::uiGetCount() const
{
    return uiCount;
}

// Walks with the read cursor and leaves the caller's place in it lost. The answer is true as soon
// as one position reports a move; only then are the extremes and the tree renewed.
bool CGeoDataSet::bMove(const CPosition& clFrom, const CPosition& clTo)
{
    vResetCursor();
    bool bMoved = false;
    CPosition* pclPosition = nullptr;
    while (uiGetNextPosition(&pclPosition) != 0) {
        // A position without a location has nothing to move.
        if (bHasLocation(*pclPosition) && bMovePosition(clFrom, clTo, *pclPosition))
            bMoved = true;
    }
    if (bMoved) {
        vUpdateExtents();
        // The tree must answer at the new place.
        if (bBinTree)
            vRebuildTree();
    }
    return bMoved;
}

// Starts from nothing, so extremes that point to a removed or moved element do not survive. The
// read cursor is back at the start afterwards.
void CGeoDataSet::vUpdateExtents()
{
    pstLeft = nullptr;
    pstRight = nullptr;
    pstTop = nullptr;
    pstBottom = nullptr;
    vResetCursor();
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        if (bHasLocation(pst->clPosition))
            vUpdateExtents(&pst->clPosition);
    }
    vResetCursor();
}

// The argument must be the address of a clPosition stored inside an element of this list, since it
// is cast back to that element and kept. A caller's own CPosition would not do. Strict comparisons
// keep the earliest element among equals, and the null tests let the first position take all four
// places.
void CGeoDataSet::vUpdateExtents(CPosition* pclElementPosition)
{
    // The position is the first member of its element.
    SListElement* pstElement = reinterpret_cast<SListElement*>(pclElementPosition);
    const CPosition& cl = pstElement->clPosition;
    if (pstLeft == nullptr || cl.dEasting < pstLeft->clPosition.dEasting)
        pstLeft = pstElement;
    if (pstRight == nullptr || cl.dEasting > pstRight->clPosition.dEasting)
        pstRight = pstElement;
    if (pstTop == nullptr || cl.dNorthing > pstTop->clPosition.dNorthing)
        pstTop = pstElement;
    if (pstBottom == nullptr || cl.dNorthing < pstBottom->clPosition.dNorthing)
        pstBottom = pstElement;
}

void CGeoDataSet::vAddElement(const CPosition& clPosition)
{
    // The pointer overload hands a non-const position to iUpdateUTM, so a copy protects the
    // caller's const object.
    CPosition clCopy = clPosition;
    vAddElement(&clCopy);
}

void CGeoDataSet::vAddElement(CPosition* pclPosition)
{
    vAddElement(pclPosition, true);
}

void CGeoDataSet::vAddElement(CPosition* pclPosition, bool bUpdate)
{
    assert(I_DATA_CLOSED != eState);
    // The flag is read once, before iUpdateUTM, and the same answer decides on the extremes and
    // the length further down.
    const bool bUTM = bHasLocation(*pclPosition);
    if (bUTM)
        iUpdateUTM(pclPosition);
    ++uiCount;
    eState = I_DATA_PARTIAL;
    // The link about to be filled becomes the newest one; this must happen before ppstAppend moves
    // on to the new element's pstNext.
    ppstNewest = ppstAppend;

    SListElement* pstElement = new SListElement;
    // pstLast still names the previous element here, so it has to be read before it is replaced
    // below. The first element has no predecessor.
    pstElement->pstPrev = uiCount == 1 ? nullptr : pstLast;
    *ppstAppend = pstElement;
    pstLast = pstElement;
    pstElement->clPosition = *pclPosition;
    // The stored copy is passed, not the caller's position, because the extremes keep a pointer to
    // the element around it.
    if (bUpdate && bUTM)
        vUpdateExtents(&pstElement->clPosition);
    if (bBinTree)
        vAddToTree(pstElement);
    pstElement->pstNext = nullptr;
    ppstAppend = &pstElement->pstNext;

    // The start record is written just for the first element, so immediate mode has to be set
    // before the first append if the file is to have it.
    if (iFileMode == I_FILE_MODE_IMMEDIATE) {
        assert(pclFile);
        if (uiCount == 1)
            vWriteStart(pclFile);
        vWriteElement(pclFile, &pstElement->clPosition);
    }
    if (bUTM)
        vAddToLength(pstElement->clPosition);
}

// The first located position merely sets the starting point. Appending (0,0), (3,4) and (3,10)
// gives lengths of 0, 5 and 11.
void CGeoDataSet::vAddToLength(const CPosition& clPosition)
{
    // Counted from the previous position with a location, never from the grid origin.
    if (m_bLengthStarted)
        dLength += dPlaneDistance(dLastEasting, dLastNorthing, clPosition.dEasting, clPosition.dNorthing);
    dLastEasting = clPosition.dEasting;
    dLastNorthing = clPosition.dNorthing;
    m_bLengthStarted = true;
}

// With A, B and C the loop stops with ppstLink on B's pstNext and ppstBefore on A's pstNext. C is
// freed, B's pstNext becomes the place to append, and A's pstNext, which holds B, the newest link.
// With a single element both are pstFirst. An empty list just has its figures recomputed.
void CGeoDataSet::vRemoveLast()
{
    if (uiCount != 0) {
        assert(nullptr != pstFirst);
        SListElement** ppstLink = &pstFirst;
        SListElement** ppstBefore = &pstFirst;
        while ((*ppstLink)->pstNext != nullptr) {
            ppstBefore = ppstLink;
            ppstLink = &(*ppstLink)->pstNext;
        }
        SListElement* pstGone = *ppstLink;
        // Compared with the cursors below while the element still exists; a cursor equal to this
        // address has passed the last element.
        SListElement** ppstAfterGone = &pstGone->pstNext;
        ppstAppend = ppstLink;
        ppstNewest = ppstBefore;
        if (ppstPointer == ppstLink)
            vResetCursor();
        // Cursors that had passed the last element stay at the end instead
        // of pointing into the element about to be freed.
        if (ppstPointer == ppstAfterGone) {
            ppstPointer = ppstLink;
            if (uiReadIndex > 0)
                --uiReadIndex;
        }
        // The count falls with the cursor: after all three of three positions were drawn it goes
        // from 3 to 2, matching the shorter list.
        if (m_ppstDrawPtr == ppstAfterGone) {
            m_ppstDrawPtr = ppstLink;
            if (uiDrawIndex > 0)
                --uiDrawIndex;
        }
        if (ppstDrawPrev == ppstAfterGone)
            ppstDrawPrev = ppstLink;
        if (ppstSpare == ppstAfterGone) {
            ppstSpare = ppstLink;
            if (uiSpareIndex > 0)
                --uiSpareIndex;
        }
        pstLast = pstGone->pstPrev;
        delete pstGone;
        *ppstLink = nullptr;
        --uiCount;
        if (uiCount == 0)
            pstLast = nullptr;
        if (bBinTree)
            vRebuildTree();
    }
    // The removed element may have been an extreme, so the pointers are searched again. This also
    // puts the read cursor back at the start, whatever was done to it above.
    vUpdateExtents();
    vRecomputeLength();
}

CGeoDataSet::iterator CGeoDataSet::begin()
{
    return iterator(pstFirst, this);
}

CGeoDataSet::iterator CGeoDataSet::end()
{
    // The end is a null element together with the list; the list pointer lets a decrement reach
    // pstLast.
    return iterator(nullptr, this);
}

CGeoDataSet::const_iterator CGeoDataSet::begin() const
{
    return const_iterator(pstFirst, this);
}

CGeoDataSet::const_iterator CGeoDataSet::end() const
{
    return const_iterator(nullptr, this);
}

bool CGeoDataSet::bIsEmpty() const
{
    return uiCount == 0;
}

CGeoDataSet::reverse_iterator CGeoDataSet::rbegin()
{
    // A reverse iterator steps back once before it reads, so starting from end() gives the last
    // element, and on an empty list it equals rend().
    return reverse_iterator(end());
}

CGeoDataSet::reverse_iterator CGeoDataSet::rend()
{
    return reverse_iterator(begin());
}

CGeoDataSet::const_reverse_iterator CGeoDataSet::rbegin() const
{
    return const_reverse_iterator(end());
}

CGeoDataSet::const_reverse_iterator CGeoDataSet::rend() const
{
    return const_reverse_iterator(begin());
}

void CGeoDataSet::vResetCursor()
{
    ppstPointer = &pstFirst;
    uiReadIndex = 0;
}

void CGeoDataSet::vResetDrawCursor()
{
    m_ppstDrawPtr = &pstFirst;
    ppstDrawPrev = &pstFirst;
    uiDrawIndex = 0;
}

void CGeoDataSet::vResetSpareCursor()
{
    ppstSpare = &pstFirst;
    uiSpareIndex = 0;
}

unsigned int CGeoDataSet::uiGetNextPosition(CPosition** ppclPosition)
{
    // At the end the cursor stays on the last element's pstNext link, so a position appended later
    // is handed out by the next call, unlike with the draw cursor.
    if (*ppstPointer == nullptr)
        return 0;
    assert(CPosition::iUTMZONE != 0);
    *ppclPosition = &(*ppstPointer)->clPosition;
    ppstPointer = &(*ppstPointer)->pstNext;
    return ++uiReadIndex;
}

unsigned int CGeoDataSet::uiGetNextPosition(CPosition* pclPosition)
{
    CPosition* pclAt = nullptr;
    const unsigned int uiIndex = uiGetNextPosition(&pclAt);
    if (uiIndex != 0)
        *pclPosition = *pclAt;
    return uiIndex;
}

unsigned int CGeoDataSet::uiGetNextPosToDraw(CPosition** ppclPosition)
{
    // The count goes up even when nothing is handed out, so after the end
    // the cursor stays dry until it is reset, also when the list grows.
    const unsigned int uiNext = uiDrawIndex + 1;
    uiDrawIndex = uiNext;
    if (*m_ppstDrawPtr == nullptr || uiNext > uiCount)
        return 0;
    assert(CPosition::iUTMZONE != 0);
    // The place is remembered before the cursor advances, which is what vUngetPosToDraw goes back
    // to.
    ppstDrawPrev = m_ppstDrawPtr;
    *ppclPosition = &(*m_ppstDrawPtr)->clPosition;
    m_ppstDrawPtr = &(*m_ppstDrawPtr)->pstNext;
    return uiNext;
}

unsigned int CGeoDataSet::uiGetNextPosToDraw(double& rdEasting, double& rdNorthing)
{
    CPosition* pclAt = nullptr;
    const unsigned int uiIndex = uiGetNextPosToDraw(&pclAt);
    if (uiIndex != 0) {
        rdEasting = pclAt->dEasting;
        rdNorthing = pclAt->dNorthing;
    }
    return uiIndex;
}

// pdPoint needs room for two values; they stay unchanged when 0 is returned.
unsigned int CGeoDataSet::uiGetNextPosToDraw(double* pdPoint)
{
    return uiGetNextPosToDraw(pdPoint[0], pdPoint[1]);
}

// One earlier place is held, so this undoes one read. After positions 1 and 2 the count returns to
// 1 and the cursor to the second position, which the next read hands out as 2 again.
void CGeoDataSet::vUngetPosToDraw()
{
    if (uiDrawIndex != 0) {
        --uiDrawIndex;
        m_ppstDrawPtr = ppstDrawPrev;
    }
}

double CGeoDataSet::dGetDist(double dEasting, double dNorthing)
{
    assert(uiCount);
    vResetCursor();
    double dBest = D_FAR;
    // A single position forms no segment, so the distance to the point itself is taken.
    if (uiCount == 1) {
        dBest = dPlaneDistance(dEasting, dNorthing, pstFirst->clPosition.dEasting, pstFirst->clPosition.dNorthing);
    } else {
        for (const SListElement* pst = pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
            const CPosition& clA = pst->clPosition;
            const CPosition& clB = pst->pstNext->clPosition;
            const double d = dSegmentDistance(dEasting, dNorthing, clA.dEasting, clA.dNorthing, clB.dEasting,
                                              clB.dNorthing);
            if (d < dBest)
                dBest = d;
        }
    }
    vResetCursor();
    return dBest;
}

double CGeoDataSet::dGetVertexDist(double dEasting, double dNorthing, bool bFirst, bool bLast)
{
    assert(uiCount);
    vResetCursor();
    double dBest = D_FAR;
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        const bool bIsFirst = pst == pstFirst;
        const bool bIsLast = pst == pstLast;
        // With both flags false every vertex counts. With either set, a vertex is skipped unless
        // it is an end that was asked for; a single element is first and last at once.
        if ((bFirst || bLast) && !((bFirst && bIsFirst) || (bLast && bIsLast)))
            continue;
        const double d = dPlaneDistance(dEasting, dNorthing, pst->clPosition.dEasting, pst->clPosition.dNorthing);
        if (d < dBest)
            dBest = d;
    }
    vResetCursor();
    return dBest;
}

void CGeoDataSet::vClose()
{
    if (bBinTree)
        bMakeBinTree();
}

// Number, file mode, file and tree settings survive, so later appends feed a new tree if it was
// on. The state returns to I_DATA_NONE, which lets a closed list be filled again.
void CGeoDataSet::vRemoveAll()
{
    vDeleteTree();
    SListElement* pst = pstFirst;
    while (pst != nullptr) {
        SListElement* pstNext = pst->pstNext;
        delete pst;
        pst = pstNext;
    }
    eState = I_DATA_NONE;
    pstFirst = nullptr;
    pstLast = nullptr;
    uiCount = 0;
    uiReadIndex = 0;
    uiDrawIndex = 0;
    uiSpareIndex = 0;
    pstLeft = nullptr;
    pstRight = nullptr;
    pstTop = nullptr;
    pstBottom = nullptr;
    ppstNewest = &pstFirst;
    ppstAppend = &pstFirst;
    ppstPointer = &pstFirst;
    m_ppstDrawPtr = &pstFirst;
    ppstDrawPrev = &pstFirst;
    ppstSpare = &pstFirst;
    dLength = 0.0;
    dLastEasting = 0.0;
    dLastNorthing = 0.0;
    m_bLengthStarted = false;
}

// Easting and northing are compared here before vAddElement calls iUpdateUTM, so the caller must
// have them set. A repeat of the newest position is refused whatever the tolerance.
bool CGeoDataSet::bAddThinned(CPosition* pclPosition, float fTolerance)
{
    if (uiCount != 0) {
        const CPosition& clNewest = (*ppstNewest)->clPosition;
        if (clNewest.dEasting == pclPosition->dEasting && clNewest.dNorthing == pclPosition->dNorthing)
            return false;
    }
    // Two stored positions are needed to form the line below, so the first two distinct ones are
    // taken unchecked, as is everything when the tolerance is under 1 cm.
    if (fTolerance < 0.01f || uiCount <= 1) {
        vAddElement(pclPosition);
        return true;
    }
    const SListElement* pstNewest = *ppstNewest;
    const SListElement* pstBefore = pstNewest->pstPrev;
    const xy clP(pstBefore->clPosition.dEasting, pstBefore->clPosition.dNorthing);
    const xy clN(pstNewest->clPosition.dEasting, pstNewest->clPosition.dNorthing);
    // Offset from the line through the last two stored positions, without regard to side. With
    // (0,0) and (5,0) stored and a tolerance of 0.5, a point at (9,0.8) is 0.8 off and is kept.
    const float fOff = std::fabs(static_cast<float>(
        CompGeom::Primitives::dDistanceToLine(xy(pclPosition->dEasting, pclPosition->dNorthing), line(clP, clN))));
    if (fOff > fTolerance) {
        vAddElement(pclPosition);
        return true;
    }
    // A long straight stretch still gets a vertex every 10 m.
    if (CompGeom::Primitives::dDistanceSquared(clP, clN) > 100.0) {
        vAddElement(pclPosition);
        return true;
    }
    return false;
}

bool CGeoDataSet::bShift(double dBearing, double dDistance)
{
    if (uiCount == 0)
        return false;
    vResetCursor();
    // A copy, because bMove works on the stored first element while it still needs the old place
    // as its reference.
    const CPosition clFrom = pstFirst->clPosition;
    CPosition clTo = clFrom;
    clTo.vMove(dBearing, dDistance);
    const bool bMoved = bMove(clFrom, clTo);
    vResetCursor();
    return bMoved;
}

void CGeoDataSet::vSetID(unsigned int uiNewID)
{
    uiID = uiNewID;
}

void CGeoDataSet::vSetFileMode(int iMode, CAgFile* pclNewFile)
{
    iFileMode = iMode;
    if (pclNewFile != nullptr)
        pclFile = pclNewFile;
}

void CGeoDataSet::vRecomputeLength()
{
    // Only positions with a location count, as when they were appended.
    double dSum = 0.0;
    // Distances run between located neighbours and bridge those without a location: (0,0), an
    // unlocated position and (3,4) give 5.
    const SListElement* pstCounted = nullptr;
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        if (!bHasLocation(pst->clPosition))
            continue;
        if (pstCounted != nullptr)
            dSum += dPlaneDistance(pstCounted->clPosition.dEasting, pstCounted->clPosition.dNorthing,
                                   pst->clPosition.dEasting, pst->clPosition.dNorthing);
        pstCounted = pst;
    }
    if (uiCount < 2)
        dLength = 0.0;
    else
        dLength = dSum;
    if (pstCounted != nullptr) {
        dLastEasting = static_cast<float>(pstCounted->clPosition.dEasting);
        dLastNorthing = static_cast<float>(pstCounted->clPosition.dNorthing);
    }
    // When no located position is left, the next append starts the length afresh instead of
    // measuring from a removed one.
    m_bLengthStarted = pstCounted != nullptr;
}

void CGeoDataSet::vEnableBinTree(double dRadius, double dLeafSizeIn)
{
    // Radius and leaf size must be in place before positions are fed in, because new leaves are
    // built with them. A tree made with earlier settings is dropped.
    dTreeRadius = dRadius;
    dLeafSize = dLeafSizeIn;
    bBinTree = true;
    vDeleteTree();
    // Positions already in the list are covered as well.
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext)
        vAddToTree(pst);
    if (eState == I_DATA_CLOSED)
        bMakeBinTree();
}

// While leaves are queued, pclTree is the last of them and the queue owns them. An empty queue
// with a tree set means that pclTree is a joined root.
void CGeoDataSet::vAddToTree(SListElement* pstElement)
{
    // A tree already joined becomes the first entry of the queue again, so
    // that a later join keeps it and the list still owns every node once.
    if (pclTree != nullptr && m_ptLeaves.empty())
        m_ptLeaves.push_back(pclTree);
    if (pclTree == nullptr || pclTree->bIsFull()) {
        pclTree = new CGeoDataSubset(dTreeRadius, dLeafSize);
        m_ptLeaves.push_back(pclTree);
    }
    pclTree->vAddElement(pstElement);
}

bool CGeoDataSet::bMakeBinTree()
{
    if (pclTree == nullptr)
        return false;
    if (m_ptLeaves.size() < 2)
        return false;
    // One pass: consecutive pairs (path order) under a new node, an odd last one carried over.
    const auto aclJoinPairs = [](std::deque<CGeoDataSubset*>& raclFrom) {
        std::deque<CGeoDataSubset*> aclJoined;
        while (raclFrom.size() >= 2) {
            CGeoDataSubset* pclFirst = raclFrom.front();
            raclFrom.pop_front();
            CGeoDataSubset* pclSecond = raclFrom.front();
            raclFrom.pop_front();
            aclJoined.push_back(new CGeoDataSubset(pclFirst, pclSecond));
        }
        if (!raclFrom.empty()) {
            aclJoined.push_back(raclFrom.front());
            raclFrom.pop_front();
        }
        return aclJoined;
    };
    std::deque<CGeoDataSubset*> ptNodes = aclJoinPairs(m_ptLeaves);
    assert(m_ptLeaves.size() == 0);
    while (ptNodes.size() >= 2) {
        std::deque<CGeoDataSubset*> ptNext = aclJoinPairs(ptNodes);
        assert(ptNodes.size() == 0);
        ptNodes.swap(ptNext);
    }
    assert(ptNodes.size() == 1);
    // The queue is now empty, which marks the tree as joined; vDeleteTree then deletes just this
    // root. A lone leaf never gets here and stays in the queue.
    pclTree = ptNodes.front();
    return true;
}

bool CGeoDataSet::bInWorkedArea(double dEasting, double dNorthing) const
{
    return pclTree != nullptr && pclTree->bInWorkedArea(dEasting, dNorthing);
}

bool CGeoDataSet::operator==(const CGeoDataSet& clOther) const
{
    if (uiID != clOther.uiID || iFileMode != clOther.iFileMode)
        return false;
    // Written as a negated "less than" so that a NaN on either side makes the lists unequal.
    if (!(std::fabs(dLength - clOther.dLength) < 0.0001) ||
        !(std::fabs(dLastEasting - clOther.dLastEasting) < 0.0001) ||
        !(std::fabs(dLastNorthing - clOther.dLastNorthing) < 0.0001))
        return false;
    if (!bChainEqual(pstFirst, clOther.pstFirst))
        return false;
    // Extremes of two lists are different elements, so their positions are compared. Identical
    // pointers, such as two nulls, pass at once.
    const SListElement* const apstMine[] = {pstLeft, pstRight, pstTop, pstBottom};
    const SListElement* const apstTheirs[] = {clOther.pstLeft, clOther.pstRight, clOther.pstTop, clOther.pstBottom};
    for (int i = 0; i < 4; ++i) {
        if (apstMine[i] == apstTheirs[i])
            continue;
        if (apstMine[i] == nullptr || apstTheirs[i] == nullptr || apstMine[i]->clPosition != apstTheirs[i]->clPosition)
            return false;
    }
    if (!bLinkEqual(ppstNewest, clOther.ppstNewest) || !bLinkEqual(ppstAppend, clOther.ppstAppend) ||
        !bLinkEqual(ppstPointer, clOther.ppstPointer) || !bLinkEqual(m_ppstDrawPtr, clOther.m_ppstDrawPtr))
        return false;
    return CGeoData::operator==(clOther);
}

void CGeoDataSet::vDeleteTree()
{
    if (!m_ptLeaves.empty()) {
        for (CGeoDataSubset* pclLeaf : m_ptLeaves)
            delete pclLeaf;
        m_ptLeaves.clear();
    } else {
        delete pclTree;
    }
    pclTree = nullptr;
}

void CGeoDataSet::vRebuildTree()
{
    // The state has to be read before vDeleteTree clears both marks. A tree that was still being
    // filled stays as separate leaves.
    const bool bJoined = pclTree != nullptr && m_ptLeaves.empty();
    vDeleteTree();
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext)
        vAddToTree(pst);
    if (bJoined)
        bMakeBinTree();
}

// Runs forward to the end and then back from the same two elements, so a start in the middle
// covers the whole chain and also proves equal places. It checks the pstPrev links as well as the
// pstNext ones.
bool CGeoDataSet::bChainEqual(const SListElement* pstA, const SListElement* pstB)
{
    const SListElement* pstX = pstA;
    const SListElement* pstY = pstB;
    for (; pstX != nullptr && pstY != nullptr; pstX = pstX->pstNext, pstY = pstY->pstNext)
        if (pstX->clPosition != pstY->clPosition)
            return false;
    if (pstX != nullptr || pstY != nullptr)
        return false;
    for (pstX = pstA, pstY = pstB; pstX != nullptr && pstY != nullptr; pstX = pstX->pstPrev, pstY = pstY->pstPrev)
        if (pstX->clPosition != pstY->clPosition)
            return false;
    return pstX == nullptr && pstY == nullptr;
}

// Cursors are equal when both stand at an end or when the elements they hold have equal chains on
// both sides.
bool CGeoDataSet::bLinkEqual(SListElement* const* ppstA, SListElement* const* ppstB)
{
    const SListElement* pstA = ppstA != nullptr ? *ppstA : nullptr;
    const SListElement* pstB = ppstB != nullptr ? *ppstB : nullptr;
    if (pstA == nullptr || pstB == nullptr)
        return pstA == pstB;
    return bChainEqual(pstA, pstB);
}

// The answer is 0 as well for a link that does not belong to this chain, so such a cursor maps to
// the start.
unsigned int CGeoDataSet::uiLinkIndex(SListElement* const* ppstLink) const
{
    if (ppstLink == &pstFirst)
        return 0;
    unsigned int uiIndex = 1;
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext, ++uiIndex)
        if (ppstLink == &pst->pstNext)
            return uiIndex;
    return 0;
}

CGeoDataSet::SListElement** CGeoDataSet::ppstLinkAt(unsigned int uiIndex)
{
    SListElement** ppstLink = &pstFirst;
    // Stops at the end of the chain when the index is too large, so the result is a usable link of
    // this list.
    for (unsigned int i = 0; i < uiIndex && *ppstLink != nullptr; ++i)
        ppstLink = &(*ppstLink)->pstNext;
    return ppstLink;
}
