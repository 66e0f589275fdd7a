/*
 * Indexes the segments of applied records in a square grid, so that those near a point are found
 * without walking the records. The grid is a tree of pointer blocks: upper levels lead to child
 * blocks, the lowest to lists of entries, and null means empty. Adding a segment grows the tree
 * until its box fits, then lists it in each cell of the box; a search walks the cells of its
 * square and drops repeats. Entries point to records and points owned elsewhere, which must stay
 * in place while the mesh is used.
 */
#include "fielddata/RecordMesh.h"

#include "fielddata/GeoObjectSet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// Steps of the interruptible build between two questions.
constexpr unsigned int I_STEPS_PER_POLL = 50;

// Each level takes one base-I_BLOCK_SIDE digit of the column and of the row, the column digit
// weighing more. With a side of 100, column 1234 and row 56 give entry 1200 at span 100 and entry
// 3456 at span 1.
int iEntryIndex(int iColumn, int iRow, int iEntrySpan)
{
    return CRecordMesh::I_BLOCK_SIDE * ((iColumn / iEntrySpan) % CRecordMesh::I_BLOCK_SIDE) +
           (iRow / iEntrySpan) % CRecordMesh::I_BLOCK_SIDE;
}

bool bFinite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

CRecordMesh::CRecordMesh(double dCellSizeIn) : ppstFound(new SMeshEntry*[I_MAX_FOUND]()), dCellSize(dCellSizeIn)
{
    if (!(dCellSize >= CDefine::SMALL)) {
        std::cerr << "$PVLT,DBG,record mesh: cell size " << dCellSizeIn << " taken as " << CDefine::SMALL << std::endl;
        dCellSize = CDefine::SMALL;
    }
}

CRecordMesh::~CRecordMesh()
{
    vEmpty();
    delete[] ppstFound;
}

void** CRecordMesh::ppvNewBlock()
{
    return new void*[I_BLOCK_ENTRIES]();
}

void CRecordMesh::vFreeBlock(void** ppvBlock, int iLevel)
{
    // At level 1 the entries are heads of lists that belong to the pool, not blocks, so the
    // descent must end above them.
    if (iLevel > 1)
        for (int i = 0; i < I_BLOCK_ENTRIES; ++i)
            if (ppvBlock[i] != nullptr)
                vFreeBlock(static_cast<void**>(ppvBlock[i]), iLevel - 1);
    delete[] ppvBlock;
}

void CRecordMesh::vEmpty()
{
    if (paiMesh != nullptr)
        vFreeBlock(paiMesh, iLevels);
    paiMesh = nullptr;
    iLevels = 0;
    iSpan = 0;
    m_vpstPool.clear();
    // Marks the current chunk as full, so that the next pstNewEntry allocates one instead of
    // reaching into the empty pool.
    m_uiPoolUsed = I_POOL_CHUNK;
    m_uiEntries = 0;
    m_iUsedColumnFirst = m_iUsedRowFirst = 1;
    m_iUsedColumnLast = m_iUsedRowLast = 0;
}

// Puts a new root above the old one, which becomes its child at iColumn, iRow; no entry moves.
// With 1 m cells, a side of 100 and one level, vGrow(50, 49) moves the west edge out by 5000 m and
// the east edge by 4900 m, so 100 m become 10000 m.
void CRecordMesh::vGrow(int iColumn, int iRow)
{
    assert(iColumn >= 0 && iColumn < I_BLOCK_SIDE && iRow >= 0 && iRow < I_BLOCK_SIDE);
    const double dOldSide = iSpan * dCellSize;
    const int iOldSpan = iSpan;
    void** ppvRoot = ppvNewBlock();
    ppvRoot[I_BLOCK_SIDE * iColumn + iRow] = paiMesh;
    paiMesh = ppvRoot;
    iSpan *= I_BLOCK_SIDE;
    ++iLevels;
    dMinX -= iColumn * dOldSide;
    dMaxX += (I_BLOCK_SIDE - 1 - iColumn) * dOldSide;
    dMaxY += iRow * dOldSide;
    dMinY -= (I_BLOCK_SIDE - 1 - iRow) * dOldSide;
    // The used range counts cells from the north-west corner of the root, which has just moved by
    // iColumn and iRow old spans.
    if (m_iUsedColumnFirst <= m_iUsedColumnLast) {
        m_iUsedColumnFirst += iColumn * iOldSpan;
        m_iUsedColumnLast += iColumn * iOldSpan;
        m_iUsedRowFirst += iRow * iOldSpan;
        m_iUsedRowLast += iRow * iOldSpan;
    }
}

// Truncates each edge from its own side of the mesh, so a box that ends on a border does not take
// the cell beyond it: in a mesh from 0 to 100 with cells of 1, the box 2.5 to 5.0 gives columns 2
// to 4. The box must lie inside the mesh, so callers grow the mesh or clip the box first.
CRecordMesh::SCellRange CRecordMesh::stCellRange(double dX0, double dX1, double dY0, double dY1) const
{
    const int c0 = static_cast<int>((dX0 - dMinX) / dCellSize);
    const int c1 = (iSpan - 1) - static_cast<int>((dMaxX - dX1) / dCellSize);
    const int rTop = static_cast<int>((dMaxY - dY1) / dCellSize);
    const int rBottom = (iSpan - 1) - static_cast<int>((dY0 - dMinY) / dCellSize);
    // The minimum keeps a zero-width box that ends on a cell border in one column or row.
    return {std::min(c0, c1), c1, std::min(rTop, rBottom), rBottom};
}

SMeshEntry* CRecordMesh::pstNewEntry()
{
    if (m_uiPoolUsed == I_POOL_CHUNK) {
        m_vpstPool.emplace_back(new SMeshEntry[I_POOL_CHUNK]);
        m_uiPoolUsed = 0;
    }
    return &m_vpstPool.back()[m_uiPoolUsed++];
}

// Walks down from the root, making the blocks that are missing, and puts the entry at the head of
// its cell's list, so a cell lists its latest entry first. The cell must lie inside the mesh.
void CRecordMesh::vPushEntry(int iColumn, int iRow, CPolylineRecord* pclRecord,
                             CPolylineRecord::SListElement* pstElement)
{
    void** ppvBlock = paiMesh;
    for (int iEntrySpan = iSpan / I_BLOCK_SIDE; iEntrySpan > 1; iEntrySpan /= I_BLOCK_SIDE) {
        void*& rpvChild = ppvBlock[iEntryIndex(iColumn, iRow, iEntrySpan)];
        if (rpvChild == nullptr)
            rpvChild = ppvNewBlock();
        ppvBlock = static_cast<void**>(rpvChild);
    }
    void*& rpvHead = ppvBlock[iEntryIndex(iColumn, iRow, 1)];
    SMeshEntry* pstEntry = pstNewEntry();
    pstEntry->pclRecord = pclRecord;
    pstEntry->pstElement = pstElement;
    pstEntry->pstNext = static_cast<SMeshEntry*>(rpvHead);
    rpvHead = pstEntry;
    ++m_uiEntries;
}

// Enters the bounding box of the segment, widened by half the width on each side, not the slanted
// swath itself; a cell can therefore list a segment that passes it by. A refused segment gets no
// entry, because the refusals come before the first vPushEntry.
void CRecordMesh::vAddSeg(CPolylineRecord* pclRecord, CPolylineRecord::SListElement* pstElement, double dWidth)
{
    assert(pstElement != nullptr && pstElement->pstNext != nullptr);
    if (!(dWidth > 0.0))
        dWidth = pclRecord->fWidth;
    // A record without a width still lists its centre line.
    const double h = dWidth > 0.0 ? dWidth / 2.0 : 0.0;
    const CPosition& P = pstElement->clPosition;
    const CPosition& Q = pstElement->pstNext->clPosition;
    const double x0 = std::min(P.dEasting, Q.dEasting) - h;
    const double x1 = std::max(P.dEasting, Q.dEasting) + h;
    const double y0 = std::min(P.dNorthing, Q.dNorthing) - h;
    const double y1 = std::max(P.dNorthing, Q.dNorthing) + h;
    // Upper bound of the cells covered, with two more each way for cut cells: a box of 30 by 20 m
    // on 5 m cells counts as 8 times 6, or 48.
    const double dCells = ((x1 - x0) / dCellSize + 2.0) * ((y1 - y0) / dCellSize + 2.0);
    if (!bFinite(x0, x1, y0, y1) || !(dCells <= D_MAX_SEGMENT_CELLS)) {
        std::cerr << "$PVLT,DBG,record mesh: segment of record " << pclRecord->uiID << " left out (" << x0 << ","
                  << y0 << " to " << x1 << "," << y1 << ")" << std::endl;
        return;
    }

    if (iLevels == 0) {
        iLevels = 1;
        iSpan = I_BLOCK_SIDE;
        paiMesh = ppvNewBlock();
        assert(paiMesh != nullptr);
        const double cx = (x0 + x1) / 2.0;
        const double cy = (y0 + y1) / 2.0;
        const double dHalf = (I_BLOCK_SIDE / 2) * dCellSize;
        dMinX = cx - dHalf;
        dMaxX = cx + dHalf;
        dMinY = cy - dHalf;
        dMaxY = cy + dHalf;
    }
    // The side that needs room gains 50 old sides at each step.
    const auto bRoom = [this, pclRecord]() {
        if (iLevels < I_MAX_LEVELS)
            return true;
        std::cerr << "$PVLT,DBG,record mesh: segment of record " << pclRecord->uiID << " beyond the mesh"
                  << std::endl;
        return false;
    };
    while (x0 < dMinX) {
        if (!bRoom())
            return;
        // Column 50 puts 50 old sides to the west; row 49 puts as many to the south and row 50 to
        // the north, so one step can serve a box that sticks out at the south-west corner.
        vGrow(50, y0 < dMinY ? 49 : 50);
    }
    while (x1 > dMaxX) {
        if (!bRoom())
            return;
        vGrow(49, y1 > dMaxY ? 50 : 49);
    }
    while (y0 < dMinY) {
        if (!bRoom())
            return;
        vGrow(49, 49);
    }
    while (y1 > dMaxY) {
        if (!bRoom())
            return;
        vGrow(50, 50);
    }

    const SCellRange st = stCellRange(x0, x1, y0, y1);
    for (int iRow = st.iRowFirst; iRow <= st.iRowLast; ++iRow)
        for (int iColumn = st.iColumnFirst; iColumn <= st.iColumnLast; ++iColumn)
            vPushEntry(iColumn, iRow, pclRecord, pstElement);
    if (m_iUsedColumnFirst > m_iUsedColumnLast) {
        m_iUsedColumnFirst = st.iColumnFirst;
        m_iUsedColumnLast = st.iColumnLast;
        m_iUsedRowFirst = st.iRowFirst;
        m_iUsedRowLast = st.iRowLast;
    } else {
        m_iUsedColumnFirst = std::min(m_iUsedColumnFirst, st.iColumnFirst);
        m_iUsedColumnLast = std::max(m_iUsedColumnLast, st.iColumnLast);
        m_iUsedRowFirst = std::min(m_iUsedRowFirst, st.iRowFirst);
        m_iUsedRowLast = std::max(m_iUsedRowLast, st.iRowLast);
    }
}

void CRecordMesh::vAddRecords(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate)
{
    bEnterRecords(pclSet, dExtraWidth, dMinActualRate, false);
}

bool CRecordMesh::bAddRecordsInterruptibly(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate)
{
    // True means stopped early: the segments entered so far stay in the mesh, so the caller has to
    // treat it as incomplete.
    return bEnterRecords(pclSet, dExtraWidth, dMinActualRate, true);
}

bool CRecordMesh::bEnterRecords(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate, bool bPoll)
{
    unsigned int uiSteps = 0;
    const auto bStop = [&uiSteps, bPoll]() {
        // The order of the tests matters: steps are counted only when polling, and the request is
        // asked for only at step 50, 100 and so on.
        return bPoll && ++uiSteps % I_STEPS_PER_POLL == 0 && CGeoData::bInterruptRequested();
    };
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    pclSet->vGetHead(&pstNode);
    for (; pstNode != nullptr; pstNode = pstNode->pstNext) {
        if (pstNode->pclObject->ucClass != CGeoData::I_CLASS_POLYLINE_RCD)
            continue;
        CPolylineRecord* pclRecord = static_cast<CPolylineRecord*>(pstNode->pclObject);
        if (!(pclRecord->fActualRate >= dMinActualRate))
            continue;
        const double dWidth = pclRecord->fWidth + dExtraWidth;
        for (CPolylineRecord::SListElement* pst = pclRecord->pstHead; pst != nullptr && pst->pstNext != nullptr;
             pst = pst->pstNext) {
            vAddSeg(pclRecord, pst, dWidth);
            if (bStop())
                return true;
        }
        if (bStop())
            return true;
    }
    return false;
}

// Hash set with open addressing: a slot counts as filled only when it holds the stamp of the
// running query, so a new stamp empties the table without a clear. The probe ends at a match or a
// free slot; I_HASH_SLOTS must therefore not fall below I_MAX_FOUND, the most elements one query
// stores.
bool CRecordMesh::bSeen(const void* pvElement)
{
    size_t uiSlot = (static_cast<size_t>(reinterpret_cast<uintptr_t>(pvElement) >> 4) * 0x9E3779B1u) %
                    I_HASH_SLOTS;
    while (m_auiSeenStamp[uiSlot] == m_uiQueryStamp) {
        if (m_apvSeen[uiSlot] == pvElement)
            return true;
        uiSlot = (uiSlot + 1) % I_HASH_SLOTS;
    }
    m_auiSeenStamp[uiSlot] = m_uiQueryStamp;
    m_apvSeen[uiSlot] = pvElement;
    return false;
}

unsigned int CRecordMesh::uiFindSegmentsNear(const xy* pclPoint, double dRadius, bool bSortByTime)
{
    return uiFindSegments(pclPoint->x, pclPoint->y, dRadius, bSortByTime);
}

// Collects candidates: segments listed in the cells under the square of half side dRadius, with no
// distance test. Cells are taken row by row from the north, each row from the west, up to
// I_MAX_FOUND results; the sort comes after that cut, so it cannot bring in a newer segment that
// was left out.
unsigned int CRecordMesh::uiFindSegments(double dEasting, double dNorthing, double dRadius, bool bSortByTime)
{
    m_dLastHalfSize = dRadius;
    if (iLevels == 0)
        return 0;
    const double x0 = dEasting - dRadius;
    const double x1 = dEasting + dRadius;
    const double y0 = dNorthing - dRadius;
    const double y1 = dNorthing + dRadius;
    if (!bFinite(x0, x1, y0, y1) || x1 <= dMinX || x0 >= dMaxX || y1 <= dMinY || y0 >= dMaxY) {
        uiFound = 0;
        return 0;
    }
    SCellRange st = stCellRange(std::max(x0, dMinX), std::min(x1, dMaxX), std::max(y0, dMinY), std::min(y1, dMaxY));
    // Cells beyond those that hold anything are empty: leaving them out
    // changes neither the results nor their order.
    st.iColumnFirst = std::max(st.iColumnFirst, m_iUsedColumnFirst);
    st.iColumnLast = std::min(st.iColumnLast, m_iUsedColumnLast);
    st.iRowFirst = std::max(st.iRowFirst, m_iUsedRowFirst);
    st.iRowLast = std::min(st.iRowLast, m_iUsedRowLast);

    // Once the counter wraps, old stamps could pass for current ones, so the table is cleared and
    // counting restarts at 1.
    if (++m_uiQueryStamp == 0) {
        std::fill(std::begin(m_auiSeenStamp), std::end(m_auiSeenStamp), 0u);
        m_uiQueryStamp = 1;
    }
    uiFound = 0;
    for (int iRow = st.iRowFirst; iRow <= st.iRowLast && uiFound < I_MAX_FOUND; ++iRow) {
        int iColumn = st.iColumnFirst;
        while (iColumn <= st.iColumnLast && uiFound < I_MAX_FOUND) {
            void** ppvBlock = paiMesh;
            int iEntrySpan = iSpan / I_BLOCK_SIDE;
            for (; iEntrySpan > 1; iEntrySpan /= I_BLOCK_SIDE) {
                void* pvChild = ppvBlock[iEntryIndex(iColumn, iRow, iEntrySpan)];
                if (pvChild == nullptr)
                    break;
                ppvBlock = static_cast<void**>(pvChild);
            }
            // At entry span 100 a missing child at column 234 sends the walk to column 300, past
            // 66 columns at once.
            if (iEntrySpan > 1) {
                // Nothing in this child's square: on to its east neighbour.
                iColumn = (iColumn / iEntrySpan + 1) * iEntrySpan;
                continue;
            }
            for (SMeshEntry* pst = static_cast<SMeshEntry*>(ppvBlock[iEntryIndex(iColumn, iRow, 1)]);
                 pst != nullptr && uiFound < I_MAX_FOUND; pst = pst->pstNext)
                if (!bSeen(pst->pstElement))
                    ppstFound[uiFound++] = pst;
            ++iColumn;
        }
    }
    if (bSortByTime)
        vSortByTime();
    return uiFound;
}

void CRecordMesh::vSortByTime()
{
    // Stable merge sort, newest first, on scratch that lives with the mesh.
    for (unsigned int i = 0; i < uiFound; ++i)
        m_adKey[i] = ppstFound[i]->pstElement->clPosition.dGetYYDDDHMS();
    // Merges runs of 1, 2, 4 and so on until one run holds all. With five results and a width of
    // 2, the last pair starts at 4 and both limits are cut to 5, so its single entry is just
    // copied.
    for (unsigned int uiWidth = 1; uiWidth < uiFound; uiWidth *= 2) {
        for (unsigned int uiLeft = 0; uiLeft < uiFound; uiLeft += 2 * uiWidth) {
            const unsigned int uiMiddle = std::min(uiLeft + uiWidth, uiFound);
            const unsigned int uiRight = std::min(uiLeft + 2 * uiWidth, uiFound);
            unsigned int a = uiLeft, b = uiMiddle, o = uiLeft;
            while (a < uiMiddle || b < uiRight) {
                // The right run wins only when its key is strictly greater, so segments of equal
                // time keep the order of the search.
                const bool bTakeLeft = b >= uiRight || (a < uiMiddle && !(m_adKey[b] > m_adKey[a]));
                const unsigned int uiFrom = bTakeLeft ? a++ : b++;
                m_apstScratch[o] = ppstFound[uiFrom];
                m_adKeyScratch[o++] = m_adKey[uiFrom];
            }
        }
        std::copy(m_apstScratch, m_apstScratch + uiFound, ppstFound);
        std::copy(m_adKeyScratch, m_adKeyScratch + uiFound, m_adKey);
    }
}

// Gives the head of the cell's list, the rest hanging on pstNext; null means an empty cell or one
// outside the mesh. Unlike vPushEntry it makes no blocks.
SMeshEntry* CRecordMesh::pstGetCell(int iColumn, int iRow) const
{
    if (iLevels == 0 || iColumn < 0 || iRow < 0 || iColumn >= iSpan || iRow >= iSpan)
        return nullptr;
    void** ppvBlock = paiMesh;
    for (int iEntrySpan = iSpan / I_BLOCK_SIDE; iEntrySpan > 1; iEntrySpan /= I_BLOCK_SIDE) {
        ppvBlock = static_cast<void**>(ppvBlock[iEntryIndex(iColumn, iRow, iEntrySpan)]);
        if (ppvBlock == nullptr)
            return nullptr;
    }
    return static_cast<SMeshEntry*>(ppvBlock[iEntryIndex(iColumn, iRow, 1)]);
}

// Both trees must have the same depth, which operator== checks first. A cell is compared by its
// latest entry, records and points by value, so meshes over two copies of the same data can be
// equal.
bool CRecordMesh::bSameBlocks(void* const* ppvA, void* const* ppvB, int iLevel)
{
    for (int i = 0; i < I_BLOCK_ENTRIES; ++i) {
        if ((ppvA[i] == nullptr) != (ppvB[i] == nullptr))
            return false;
        if (ppvA[i] == nullptr)
            continue;
        if (iLevel > 1) {
            if (!bSameBlocks(static_cast<void* const*>(ppvA[i]), static_cast<void* const*>(ppvB[i]), iLevel - 1))
                return false;
            continue;
        }
        const SMeshEntry* pstA = static_cast<const SMeshEntry*>(ppvA[i]);
        const SMeshEntry* pstB = static_cast<const SMeshEntry*>(ppvB[i]);
        if (*pstA->pclRecord != *pstB->pclRecord || !CPolylineRecord::bChainEqual(pstA->pstElement, pstB->pstElement))
            return false;
    }
    return true;
}

bool CRecordMesh::operator==(const CRecordMesh& clOther) const
{
    if (m_uiEntries != clOther.m_uiEntries || iLevels != clOther.iLevels || iSpan != clOther.iSpan ||
        dMinX != clOther.dMinX || dMinY != clOther.dMinY || dMaxX != clOther.dMaxX || dMaxY != clOther.dMaxY ||
        dCellSize != clOther.dCellSize)
        return false;
    if (paiMesh == nullptr || clOther.paiMesh == nullptr)
        return paiMesh == clOther.paiMesh;
    return bSameBlocks(paiMesh, clOther.paiMesh, iLevels);
}

// Prefers the first record with points whose rate is above 0.5, else takes the first with points:
// rates 0.2 and 0.8 give the second record's first point. The pointer leads into the record itself
// and is null when no record has a point.
CPosition* CRecordMesh::pclGetFirstPoint(const CGeoObjectSet* pclSet)
{
    CPosition* pclAny = nullptr;
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    pclSet->vGetHead(&pstNode);
    for (; pstNode != nullptr; pstNode = pstNode->pstNext) {
        if (pstNode->pclObject->ucClass != CGeoData::I_CLASS_POLYLINE_RCD)
            continue;
        CPolylineRecord* pclRecord = static_cast<CPolylineRecord*>(pstNode->pclObject);
        if (pclRecord->pstHead == nullptr)
            continue;
        if (pclRecord->fActualRate > 0.5f)
            return &pclRecord->pstHead->clPosition;
        if (pclAny == nullptr)
            pclAny = &pclRecord->pstHead->clPosition;
    }
    return pclAny;
}
