/*
 * Checks a square-cell index of swath segments: which cells list a segment, how the mesh grows and
 * what a query square returns, in which order. The tests build point lists in plane metres, hand
 * single segments to vAddSeg as the element they start at, then read the mesh fields or ask
 * uiFindSegments. Query results stay in the mesh itself, in ppstFound and uiFound, so they must be
 * read before the next query on it. Entries point at the records and elements added, so these must
 * stay in place while the mesh is queried. The later tests compare with a full scan and add whole
 * record sets.
 */
#include "fielddata/RecordMesh.h"

#include "AppliedFile.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// A record of the given points (plane metres), width and rate.
std::unique_ptr<CPolylineRecord> pclLine(std::initializer_list<xy> lstPoints, float fWidth, float fRate = 1.0f,
                                         float fStartTime = 120000.0f, int iYYDDD = 11234)
{
    auto pcl = std::make_unique<CPolylineRecord>();
    // Every record made here has the same number, so the tests tell records apart by address and
    // not by uiID.
    pcl->uiID = 1;
    pcl->fWidth = fWidth;
    pcl->fActualRate = fRate;
    float fTime = fStartTime;
    for (const xy& p : lstPoints) {
        CPosition cl = AppliedFile::clGrid(p.x, p.y, iYYDDD, fTime);
        pcl->vAddElement(&cl);
        fTime += 1.0f;
    }
    return pcl;
}

// Gathers the first entry of each non-empty cell. A cell has an entry of its own even for a shared
// segment, so after one vAddSeg the size of the set is the number of cells that list it. It visits
// iSpan squared cells: 10,000 at one level, but 100 million at two.
std::set<const void*> setCells(const CRecordMesh& clMesh)
{
    std::set<const void*> set;
    for (int c = 0; c < clMesh.iSpan; ++c)
        for (int r = 0; r < clMesh.iSpan; ++r)
            if (clMesh.pstGetCell(c, r) != nullptr)
                set.insert(clMesh.pstGetCell(c, r));
    return set;
}

} // namespace

TEST(RecordMesh, FirstSegmentMakesOneLevelCentredOnItsBox)
{
    CRecordMesh clMesh(12.5);
    auto pcl = pclLine({{0, 0}, {10, 0}}, 10.0f);
    clMesh.vAddSeg(pcl.get(), pcl->pstHead, -1.0);
    EXPECT_EQ(clMesh.iLevels, 1);
    EXPECT_EQ(clMesh.iSpan, 100);
    // The segment's box has its centre at x = 5, and half of 100 cells of 12.5 m is 625 m, so the
    // mesh runs from -620 to 630.
    EXPECT_DOUBLE_EQ(clMesh.dMinX, 5.0 - 625.0);
    EXPECT_DOUBLE_EQ(clMesh.dMaxX, 5.0 + 625.0);
    EXPECT_DOUBLE_EQ(clMesh.dMinY, -625.0);
    EXPECT_DOUBLE_EQ(clMesh.dMaxY, 625.0);
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 100; ++r) {
            const SMeshEntry* pst = clMesh.pstGetCell(c, r);
            // Half the width is added on each side, so the box is -5 to 15 by -5 to 5. Column 49
            // covers -7.5 to 5 and column 50 covers 5 to 17.5; the row border lies at y = 0. The
            // box therefore reaches two columns and two rows.
            const bool bListed = c >= 49 && c <= 50 && r >= 49 && r <= 50;
            ASSERT_EQ(pst != nullptr, bListed) << c << "," << r;
            if (bListed) {
                EXPECT_EQ(pst->pclRecord, pcl.get());
                EXPECT_EQ(pst->pstElement, pcl->pstHead);
                EXPECT_EQ(pst->pstNext, nullptr);
            }
        }
    EXPECT_EQ(clMesh.uiGetEntryCount(), 4u);
}

TEST(RecordMesh, GrowsByWholeLevelsAroundTheOldRoot)
{
    CRecordMesh clMesh(12.5);
    auto pcl = pclLine({{0, 0}, {10, 0}}, 10.0f);
    clMesh.vAddSeg(pcl.get(), pcl->pstHead, -1.0);
    // Kept to show that growth hangs the old root block under a new one instead of building it
    // again.
    void** ppvOldRoot = clMesh.paiMesh;
    const double dSide = 1250.0;

    // 700 m east of the mesh, level with it: one growth, the old root at (49, 49).
    auto pclEast = pclLine({{1330, 0}, {1340, 0}}, 10.0f);
    clMesh.vAddSeg(pclEast.get(), pclEast->pstHead, 0.0);
    EXPECT_EQ(clMesh.iLevels, 2);
    EXPECT_EQ(clMesh.iSpan, 10000);
    EXPECT_EQ(clMesh.paiMesh[100 * 49 + 49], ppvOldRoot);
    // Column 49 leaves 49 blocks to the west and 50 to the east: -620 - 61250 = -61870 and 630 +
    // 62500 = 63130, together 10,000 cells of 12.5 m.
    EXPECT_DOUBLE_EQ(clMesh.dMinX, -620.0 - 49 * dSide);
    EXPECT_DOUBLE_EQ(clMesh.dMaxX, 630.0 + 50 * dSide);
    // Rows count from the north, so row 49 has 49 blocks above it and 50 below. That is why the
    // two factors are swapped compared with x.
    EXPECT_DOUBLE_EQ(clMesh.dMinY, -625.0 - 50 * dSide);
    EXPECT_DOUBLE_EQ(clMesh.dMaxY, 625.0 + 49 * dSide);
    // The first segment's cells moved with the old root: 49 blocks of 100 further on.
    EXPECT_EQ(clMesh.pstGetCell(4900 + 49, 4900 + 49)->pclRecord, pcl.get());
    EXPECT_EQ(clMesh.pstGetCell(4900 + 50, 4900 + 50)->pclRecord, pcl.get());
    EXPECT_EQ(clMesh.pstGetCell(4900 + 48, 4900 + 49), nullptr);
    EXPECT_EQ(clMesh.uiFindSegments(1335.0, 0.0, 1.0, false), 1u);
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pclEast.get());

    // West and south at once takes the old root at (50, 49); far north a further level.
    auto pclSouthWest = pclLine({{-70000, -70000}, {-69990, -70000}}, 10.0f);
    // Both coordinates lie beyond the two-level mesh, which ends at -61870 in the west and -63125
    // in the south, so one more level is needed.
    clMesh.vAddSeg(pclSouthWest.get(), pclSouthWest->pstHead, -1.0);
    EXPECT_EQ(clMesh.iLevels, 3);
    // The first segment has now been through two growths and must still be reached from its
    // unchanged plane position.
    EXPECT_EQ(clMesh.uiFindSegments(5.0, 0.0, 1.0, false), 1u);
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pcl.get());
    EXPECT_EQ(clMesh.uiFindSegments(-69995.0, -70000.0, 1.0, false), 1u);
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pclSouthWest.get());
    // Whatever the number of levels, the side stays iSpan cells long; here 1,000,000 cells of 12.5
    // m make 12,500 km.
    EXPECT_DOUBLE_EQ(clMesh.dMaxX - clMesh.dMinX, clMesh.iSpan * 12.5);
    EXPECT_DOUBLE_EQ(clMesh.dMaxY - clMesh.dMinY, clMesh.iSpan * 12.5);
}

TEST(RecordMesh, ZeroLengthAndZeroWidthSegmentsAreListed)
{
    CRecordMesh clMesh(12.5);
    auto pcl = pclLine({{100, 100}, {100, 100}}, 4.0f);
    clMesh.vAddSeg(pcl.get(), pcl->pstHead, -1.0);
    // The width alone gives this segment a box of 4 m by 4 m around (100, 100), which is also a
    // corner of four cells, yet the query reports it once.
    EXPECT_EQ(clMesh.uiFindSegments(100.0, 100.0, 0.5, false), 1u);
    // A box of no size on the corner of four cells is listed in one.
    CRecordMesh clBorder(10.0);
    auto pclBorder = pclLine({{0, 0}, {0, 0}}, 0.0f);
    clBorder.vAddSeg(pclBorder.get(), pclBorder->pstHead, -1.0);
    EXPECT_EQ(setCells(clBorder).size(), 1u);
    // A negative width counts as none.
    auto pclNegative = pclLine({{-300, 0}, {-290, 0}}, -50.0f);
    clBorder.vAddSeg(pclNegative.get(), pclNegative->pstHead, -1.0);
    EXPECT_EQ(clBorder.uiFindSegments(-295.0, 0.0, 1.0, false), 1u);
    // The query reaches down to y = 19. Taken as a width of 50, the swath would extend to y = 25
    // and be found here.
    EXPECT_EQ(clBorder.uiFindSegments(-295.0, 20.0, 1.0, false), 0u);
}

TEST(RecordMesh, QueriesOutsideAndOnAnEmptyMesh)
{
    CRecordMesh clMesh(12.5);
    EXPECT_EQ(clMesh.dGetLastHalfSize(), 1.0); // before any query
    // A marker no query here would produce, so that an untouched count can be told from one set to
    // 0.
    clMesh.uiFound = 77;
    EXPECT_EQ(clMesh.uiFindSegments(0.0, 0.0, 10.0, false), 0u);
    EXPECT_EQ(clMesh.uiFound, 77u); // an empty mesh leaves the last results
    EXPECT_EQ(clMesh.dGetLastHalfSize(), 10.0); // but keeps the half size

    auto pcl = pclLine({{0, 0}, {10, 0}}, 10.0f);
    clMesh.vAddSeg(pcl.get(), pcl->pstHead, -1.0);
    EXPECT_EQ(clMesh.uiFindSegments(5.0, 0.0, 3.0, false), 1u);
    // Here the mesh has cells but the square lies outside -620 to 630. Unlike on the empty mesh,
    // the last results are cleared.
    EXPECT_EQ(clMesh.uiFindSegments(5000.0, 0.0, 3.0, false), 0u);
    EXPECT_EQ(clMesh.uiFound, 0u);
    EXPECT_EQ(clMesh.dGetLastHalfSize(), 3.0);
    // Garbage questions answer nothing.
    const double dNan = std::nan("");
    EXPECT_EQ(clMesh.uiFindSegments(dNan, 0.0, 3.0, false), 0u);
    EXPECT_EQ(clMesh.uiFindSegments(5.0, 0.0, dNan, false), 0u);
    // A negative half size is not treated like NaN: the segment under the centre is still found.
    EXPECT_EQ(clMesh.uiFindSegments(5.0, 0.0, -3.0, false), 1u);
}

TEST(RecordMesh, CandidatesComeOnceRowsFromTheNorthNewestFirstAtMost500)
{
    CRecordMesh clMesh(10.0);
    // One segment across four cells is found once.
    auto pclWide = pclLine({{-2, -2}, {2, 2}}, 2.0f);
    // The box from -3 to 3 lies across the middle of the new mesh, where four cells meet, so the
    // query passes four entries of the same segment.
    clMesh.vAddSeg(pclWide.get(), pclWide->pstHead, -1.0);
    EXPECT_EQ(clMesh.uiFindSegments(0.0, 0.0, 8.0, false), 1u);

    // North row first, west to east within a row, the newest entry of a cell first.
    auto pclNorth = pclLine({{-40, 40}, {-40, 40}}, 1.0f);
    auto pclSouthEast = pclLine({{40, -40}, {40, -40}}, 1.0f);
    auto pclSouthWest = pclLine({{-40, -40}, {-40, -40}}, 1.0f);
    auto pclSouthWestLater = pclLine({{-40, -40}, {-40, -40}}, 1.0f);
    // The adding order differs from the expected result order, so position must decide between
    // cells and age only within one.
    for (CPolylineRecord* pcl : {pclSouthEast.get(), pclSouthWest.get(), pclNorth.get(), pclSouthWestLater.get()})
        clMesh.vAddSeg(pcl, pcl->pstHead, -1.0);
    ASSERT_EQ(clMesh.uiFindSegments(0.0, 0.0, 45.0, false), 5u);
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pclNorth.get());
    EXPECT_EQ(clMesh.ppstFound[1]->pclRecord, pclWide.get());
    EXPECT_EQ(clMesh.ppstFound[2]->pclRecord, pclSouthWestLater.get());
    EXPECT_EQ(clMesh.ppstFound[3]->pclRecord, pclSouthWest.get());
    EXPECT_EQ(clMesh.ppstFound[4]->pclRecord, pclSouthEast.get());

    // 600 distinct segments in one cell: the 500 newest, newest first.
    CRecordMesh clFull(10.0);
    CPolylineRecord clMany;
    clMany.fWidth = 1.0f;
    // 601 points make 600 segments, since each segment runs from an element to its successor; the
    // loop below stops before the tail for the same reason.
    for (int i = 0; i <= 600; ++i) {
        CPosition cl = AppliedFile::clGrid(500.0, 500.0);
        clMany.vAddElement(&cl);
    }
    std::vector<CPolylineRecord::SListElement*> vpElements;
    for (CPolylineRecord::SListElement* pst = clMany.pstHead; pst->pstNext != nullptr; pst = pst->pstNext) {
        clFull.vAddSeg(&clMany, pst, -1.0);
        vpElements.push_back(pst);
    }
    ASSERT_EQ(clFull.uiFindSegments(500.0, 500.0, 1.0, false), 500u);
    // Result 0 is element 599 and result 499 is element 100, so the limit drops the 100 oldest,
    // elements 0 to 99.
    for (unsigned int i = 0; i < 500; ++i)
        ASSERT_EQ(clFull.ppstFound[i]->pstElement, vpElements[599 - i]) << i;
}

TEST(RecordMesh, TimeSortPutsTheNewestFirstAcrossDays)
{
    CRecordMesh clMesh(10.0);
    // Noon of day 234 is newer than a second before midnight of day 233.
    auto pclNoon = pclLine({{0, 0}, {1, 0}}, 2.0f, 1.0f, 120000.0f, 11234);
    // By time of day alone 235959 would beat 120000, so the day, 11233 against 11234, has to be
    // compared first.
    auto pclLateDay = pclLine({{0, 1}, {1, 1}}, 2.0f, 1.0f, 235959.0f, 11233);
    auto pclSameNoon = pclLine({{0, 2}, {1, 2}}, 2.0f, 1.0f, 120000.0f, 11234);
    for (CPolylineRecord* pcl : {pclNoon.get(), pclLateDay.get(), pclSameNoon.get()})
        clMesh.vAddSeg(pcl, pcl->pstHead, -1.0);
    ASSERT_EQ(clMesh.uiFindSegments(0.5, 1.0, 2.0, true), 3u);
    // Equal times keep the collected order (the newest entry of the cell first).
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pclSameNoon.get());
    EXPECT_EQ(clMesh.ppstFound[1]->pclRecord, pclNoon.get());
    EXPECT_EQ(clMesh.ppstFound[2]->pclRecord, pclLateDay.get());
    xy p(0.5, 1.0);
    // Without the time sort the order is simply the reverse of adding, which puts the late record
    // of the day before ahead of the first noon record.
    EXPECT_EQ(clMesh.uiFindSegmentsNear(&p, 2.0, false), 3u);
    EXPECT_EQ(clMesh.ppstFound[0]->pclRecord, pclSameNoon.get());
    EXPECT_EQ(clMesh.ppstFound[1]->pclRecord, pclLateDay.get());
}

// Brute force over every segment: whatever the growth did, a segment whose
// swath box reaches into the query square is among the candidates, and no
// candidate lies more than a cell beyond it.
TEST(RecordMesh, AgreesWithABruteForceScanOnRandomRecords)
{
    // The fixed seed makes a failing query repeatable with the same standard library.
    std::mt19937 clRandom(7);
    std::uniform_real_distribution<double> clPlace(-3000.0, 3000.0);
    std::uniform_real_distribution<double> clStep(-6.0, 6.0);
    const double dCell = 12.5;
    CRecordMesh clMesh(dCell);
    std::vector<std::unique_ptr<CPolylineRecord>> vpRecords;
    for (int r = 0; r < 40; ++r) {
        auto pcl = std::make_unique<CPolylineRecord>();
        pcl->fWidth = static_cast<float>(2.0 + r % 9);
        double x = clPlace(clRandom), y = clPlace(clRandom);
        for (int i = 0; i < 60; ++i) {
            CPosition cl = AppliedFile::clGrid(x, y);
            pcl->vAddElement(&cl);
            x += clStep(clRandom);
            y += clStep(clRandom);
            // A segment can be added only once its end point exists, so each new point adds the
            // one that ends at it. The first point adds none, which gives 59 segments a record
            // while the record is still growing.
            if (pcl->pstTail->pstPrev != nullptr)
                clMesh.vAddSeg(pcl.get(), pcl->pstTail->pstPrev, -1.0);
        }
        // Moving the pointer leaves the record at its address, so the entries already in the mesh
        // stay valid.
        vpRecords.push_back(std::move(pcl));
    }
    for (int q = 0; q < 400; ++q) {
        const double x = clPlace(clRandom), y = clPlace(clRandom), dRadius = 1.0 + q % 20;
        const unsigned int uiFound = clMesh.uiFindSegments(x, y, dRadius, false);
        std::set<const void*> setFound;
        for (unsigned int i = 0; i < uiFound; ++i) {
            setFound.insert(clMesh.ppstFound[i]->pstElement);
            const CPolylineRecord& cl = *clMesh.ppstFound[i]->pclRecord;
            const CPosition& P = clMesh.ppstFound[i]->pstElement->clPosition;
            const CPosition& Q = clMesh.ppstFound[i]->pstElement->pstNext->clPosition;
            // Queries work on whole cells, so a candidate may miss the square by up to one cell. A
            // width of 10 allows 5 + 12.5 = 17.5 m.
            const double h = cl.fWidth / 2.0 + dCell;
            EXPECT_TRUE(std::min(P.dEasting, Q.dEasting) - h <= x + dRadius &&
                        std::max(P.dEasting, Q.dEasting) + h >= x - dRadius &&
                        std::min(P.dNorthing, Q.dNorthing) - h <= y + dRadius &&
                        std::max(P.dNorthing, Q.dNorthing) + h >= y - dRadius);
        }
        // An equal size means that no segment was reported twice.
        EXPECT_EQ(setFound.size(), uiFound);
        for (const auto& pcl : vpRecords)
            for (const CPolylineRecord::SListElement* pst = pcl->pstHead; pst->pstNext != nullptr; pst = pst->pstNext) {
                const CPosition& P = pst->clPosition;
                const CPosition& Q = pst->pstNext->clPosition;
                const double h = pcl->fWidth / 2.0;
                // The comparisons are strict because a box that merely meets the square's edge may
                // be listed on the other side of a cell border. Demanding every touching segment
                // also relies on a query staying below the limit of 500 results.
                const bool bTouches = std::min(P.dEasting, Q.dEasting) - h < x + dRadius &&
                                      std::max(P.dEasting, Q.dEasting) + h > x - dRadius &&
                                      std::min(P.dNorthing, Q.dNorthing) - h < y + dRadius &&
                                      std::max(P.dNorthing, Q.dNorthing) + h > y - dRadius;
                if (bTouches) {
                    EXPECT_EQ(setFound.count(pst), 1u) << "query " << q;
                }
            }
    }
}

TEST(RecordMesh, RecordsOfASetByRateAndBadSegmentsLeftOut)
{
    CRecordObjectSet clSet(0, 0);
    clSet.vAddElement(AppliedFile::pclRecord(1, 10.0f, 1.0f, 3, 500000.0, 5540000.0));
    clSet.vAddElement(AppliedFile::pclRecord(2, 10.0f, 0.2f, 3, 500000.0, 5540100.0));
    CRecordMesh clMesh(12.5);
    // The last argument is the lowest rate taken in: 0.5 leaves out the second record with its
    // 0.2, while 0.0 further down keeps both.
    clMesh.vAddRecords(&clSet, 0.0, 0.5);
    // Three points make two segments, and both reach into the square.
    EXPECT_EQ(clMesh.uiFindSegments(500001.0, 5540000.0, 1.0, false), 2u);
    EXPECT_EQ(clMesh.uiFindSegments(500001.0, 5540100.0, 1.0, false), 0u);
    CRecordMesh clAll(12.5);
    // The result is false although both records end up in the mesh, so false does not mean that
    // adding failed.
    EXPECT_FALSE(clAll.bAddRecordsInterruptibly(&clSet, 0.0, 0.0));
    EXPECT_EQ(clAll.uiFindSegments(500001.0, 5540100.0, 1.0, false), 2u);
    CRecordMesh clSame(12.5);
    clSame.vAddRecords(&clSet, 0.0, 0.0);
    // The two meshes share no blocks, so equality has to compare what they list and not where it
    // is stored.
    EXPECT_TRUE(clAll == clSame);
    EXPECT_FALSE(clAll == clMesh);
    EXPECT_EQ(CRecordMesh::pclGetFirstPoint(&clSet), &AppliedFile::vpRecords(clSet)[0]->pstHead->clPosition);

    // A jump of hundreds of kilometres between two points is no strip: left out, quickly.
    auto pclJump = pclLine({{500000, 5540000}, {900000, 5900000}}, 10.0f);
    const auto tStart = std::chrono::steady_clock::now();
    clMesh.vAddSeg(pclJump.get(), pclJump->pstHead, -1.0);
    // This square is 2,000 km wide, or 160,000 cells a side, so the search has to be limited to
    // the mesh to finish in time. The two results are the first record's segments, without the
    // jump.
    EXPECT_EQ(clMesh.uiFindSegments(700000.0, 5720000.0, 1e6, false), 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::seconds(2));
    // A box 400 km wide would not fit even two levels of 125 km, so a single level shows that the
    // segment was refused before any growth.
    EXPECT_EQ(clMesh.iLevels, 1);

    // Emptying leads back to the state before the first segment, with no levels and no root, and
    // queries must cope with that again.
    clMesh.vEmpty();
    EXPECT_EQ(clMesh.iLevels, 0);
    EXPECT_EQ(clMesh.paiMesh, nullptr);
    EXPECT_EQ(clMesh.uiFindSegments(500001.0, 5540000.0, 1.0, false), 0u);
}
