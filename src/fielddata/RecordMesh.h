// Which recorded spray segments lie near a point: a sparse grid of square
// cells over the UTM plane (metres), every cell listing the segments whose
// swath box touches it. The grid grows by itself in every direction, a level
// of 100 x 100 blocks at a time, so a job of any size stays addressable while
// memory goes only to cells that hold something.
//
// A segment is the piece of a record line from one point node to its
// successor; the mesh holds the record and that node, never a copy of the
// points. It must be dropped or rebuilt whenever records are deleted.
//
// Cells are addressed by column (from the west edge) and row (from the north
// edge) at the finest level; a block entry is 100 x column + row.
#pragma once

#include "fielddata/PolylineRecord.h"
#include "geometry/xy.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CGeoObjectSet;

// One segment listed in one cell; owned by the mesh.
struct SMeshEntry {
    CPolylineRecord* pclRecord = nullptr;                // not owned
    CPolylineRecord::SListElement* pstElement = nullptr; // first point; its successor ends the segment
    SMeshEntry* pstNext = nullptr;                       // next entry of the same cell
};

class CRecordMesh {
public:
    static constexpr unsigned int I_MAX_FOUND = 500;
    static constexpr int I_BLOCK_SIDE = 100;
    static constexpr int I_BLOCK_ENTRIES = I_BLOCK_SIDE * I_BLOCK_SIDE;
    // 100^4 cells per side fit an int and, at the smallest cell, any field.
    static constexpr int I_MAX_LEVELS = 4;
    // Cells one segment may be listed in: a swath box beyond that (kilometres
    // across, from a jump in the positions) is no strip a machine lays
    // between two fixes and is left out with a diagnostic.
    static constexpr double D_MAX_SEGMENT_CELLS = 262144.0;

    // Results of the last query: entries 0 .. uiFound - 1, valid until the
    // next query or until the records change.
    SMeshEntry** ppstFound;
    unsigned int uiFound = 0;
    void** paiMesh = nullptr; // root block, null while empty
    int iLevels = 0;
    int iSpan = 0; // cells per side at the finest level: 100^iLevels
    double dMinX = 0.0;
    double dMinY = 0.0;
    double dMaxX = 0.0;
    double dMaxY = 0.0;
    double dCellSize;

    // The guidance engine uses 1.25 x the spray width; a size below 0.01 m is taken as 0.01 m.
    explicit CRecordMesh(double dCellSizeIn);
    CRecordMesh(const CRecordMesh&) = delete;
    CRecordMesh& operator=(const CRecordMesh&) = delete;
    ~CRecordMesh();

    // Lists the segment from pstElement to its successor (which must exist)
    // with the swath width; 0 or less takes the record's own width.
    void vAddSeg(CPolylineRecord* pclRecord, CPolylineRecord::SListElement* pstElement, double dWidth);
    // Every segment of every record of the set whose actual rate is at least
    // dMinActualRate, with its width plus dExtraWidth.
    void vAddRecords(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate);
    // The same, asking CGeoData::bInterruptRequested every 50 steps (one per
    // segment, one per record); true when it stopped on a request.
    bool bAddRecordsInterruptibly(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate);

    // The distinct segments listed in the cells under the square of half side
    // dRadius around the point, rows from the north, columns from the west,
    // each cell's newest entry first; at most 500 (the first 500 in that
    // order). bSortByTime: then newest first by the date and time of each
    // segment's first point, equal times in the collected order. An empty
    // mesh answers 0 and leaves the previous results.
    unsigned int uiFindSegments(double dEasting, double dNorthing, double dRadius, bool bSortByTime);
    unsigned int uiFindSegmentsNear(const xy* pclPoint, double dRadius, bool bSortByTime);
    // The half size (m) of the last query, empty mesh or not; 1.0 before any.
    double dGetLastHalfSize() const { return m_dLastHalfSize; }

    // Frees every block and entry; the edges stay.
    void vEmpty();
    // Same shape, and cells whose first entries are equal records with equal point chains.
    bool operator==(const CRecordMesh& clOther) const;
    // The list of one cell, null when empty or outside.
    SMeshEntry* pstGetCell(int iColumn, int iRow) const;
    // One growth step with the old root at (iColumn, iRow) of the new root block.
    void vGrow(int iColumn, int iRow);
    // First point of the first record with points, one whose actual rate
    // exceeds 0.5 preferred; null when no record has points.
    static CPosition* pclGetFirstPoint(const CGeoObjectSet* pclSet);

    // Entries listed in all cells.
    size_t uiGetEntryCount() const { return m_uiEntries; }

private:
    static constexpr size_t I_POOL_CHUNK = 4096;
    static constexpr size_t I_HASH_SLOTS = 1024; // more than twice I_MAX_FOUND

    struct SCellRange {
        int iColumnFirst, iColumnLast, iRowFirst, iRowLast;
    };
    SCellRange stCellRange(double dX0, double dX1, double dY0, double dY1) const;
    static void** ppvNewBlock();
    void vFreeBlock(void** ppvBlock, int iLevel);
    void vPushEntry(int iColumn, int iRow, CPolylineRecord* pclRecord, CPolylineRecord::SListElement* pstElement);
    SMeshEntry* pstNewEntry();
    // The records of vAddRecords; with bPoll it asks for an interruption every 50 steps.
    bool bEnterRecords(const CGeoObjectSet* pclSet, double dExtraWidth, double dMinActualRate, bool bPoll);
    // Whether the element was collected already in this query; enters it when not.
    bool bSeen(const void* pvElement);
    void vSortByTime();
    static bool bSameBlocks(void* const* ppvA, void* const* ppvB, int iLevel);

    // Entries come from chunks owned here, freed together.
    std::vector<std::unique_ptr<SMeshEntry[]>> m_vpstPool;
    size_t m_uiPoolUsed = I_POOL_CHUNK;
    size_t m_uiEntries = 0;
    double m_dLastHalfSize = 1.0;
    // Cells that hold anything (finest-level columns and rows): a query never
    // walks beyond them. Empty while m_iUsedColumnFirst > m_iUsedColumnLast.
    int m_iUsedColumnFirst = 1;
    int m_iUsedColumnLast = 0;
    int m_iUsedRowFirst = 1;
    int m_iUsedRowLast = 0;
    // De-duplication of one query: element addresses stamped with the query's number.
    const void* m_apvSeen[I_HASH_SLOTS] = {};
    uint32_t m_auiSeenStamp[I_HASH_SLOTS] = {};
    uint32_t m_uiQueryStamp = 0;
    // Scratch of the time sort.
    SMeshEntry* m_apstScratch[I_MAX_FOUND] = {};
    double m_adKey[I_MAX_FOUND] = {};
    double m_adKeyScratch[I_MAX_FOUND] = {};
};
