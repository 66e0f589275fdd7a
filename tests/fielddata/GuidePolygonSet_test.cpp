/*
 * Checks the set that turns a driven headland into guide polygons, picks the nearest one for a
 * vehicle, and stores them in files. Sprayed points are fed in after the widths are set; once the
 * set reports that it is ready, building adds a guide polygon inside the recorded boundary. A
 * later loop that starts close to that guide polygon gives the next one further in. Objects are
 * fetched through a cursor kept in the set, so it has to be reset before each new search. The file
 * tests compare a set with what is read back and damage single lines to see what survives.
 */
#include "FieldFixtures.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/Keyword.h"
#include "fielddata/AgPoint.h"
#include "fielddata/GuidePolygonSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace FieldFixtures;

static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

constexpr double D_PI = 3.141592653589793;

// Records the headland by driving round a dSide square counter-clockwise, a
// point every 5 m, and builds the guide polygon.
void vRecordSquare(CGuidePolygonSet& clSet, double dX, double dY, double dSide)
{
    // The order of the corners gives the counter-clockwise direction.
    const Corners astPath = astDensify({{dX, dY}, {dX + dSide, dY}, {dX + dSide, dY + dSide}, {dX, dY + dSide}}, 5.0);
    for (const auto& st : astPath) {
        CPosition cl = clAt(st.first, st.second);
        clSet.vAddSprayedPoint(cl);
    }
    // ASSERT leaves only this helper, not the test that called it, so callers still have to check
    // the object counts.
    ASSERT_TRUE(clSet.bReadyToBuild());
    clSet.vBuildGuidePolygon();
    // Building uses up the recording, which lets the same set record another loop afterwards.
    EXPECT_FALSE(clSet.bReadyToBuild());
}

// Moves the set's cursor, so it must not be called in the middle of another iteration. The cast
// relies on the class filter returning only guide polygons.
CGuidePolygon* pclFirstGuide(CGuidePolygonSet& clSet)
{
    clSet.vResetCursor();
    return static_cast<CGuidePolygon*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_GUIDE));
}

} // namespace

TEST(GuidePolygonSet, SquareHeadlandGivesVerticesTenMetresInside)
{
    CGuidePolygonSet clSet(0, 0);
    clSet.vSetNecklaceWidths(10.0, 6.0);
    vRecordSquare(clSet, 0, 0, 100);
    ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
    ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POINT), 1u);
    ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 1u);
    CGuidePolygon* pclGuide = pclFirstGuide(clSet);
    EXPECT_EQ(pclGuide->uiID, 1u);
    EXPECT_EQ(pclGuide->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(pclGuide->eMethod, CGeoData::I_METHOD_MARK);
    // Four corners would pass the distance check below on their own; the count makes sure that the
    // vertices along the edges are there to be checked too.
    ASSERT_GT(pclGuide->uiCount, 40u);
    for (const auto& stElement : *pclGuide) {
        const double x = stElement.clPosition.dEasting - D_E0, y = stElement.clPosition.dNorthing - D_N0;
        // The smallest of the four values is the distance to the nearest side of the recorded
        // square: (10, 50) gives min(10, 90, 50, 50) = 10. A vertex outside the square would give
        // a negative value.
        EXPECT_NEAR(std::min({x, 100 - x, y, 100 - y}), 10.0, 1e-6) << x << ", " << y;
    }
    // The inner square is 80 m on a side, grown by 15 m for the guide area.
    EXPECT_NEAR(pclGuide->dGetArea(), 6400.0, 1e-6);
    // A convex area grown by d gains its perimeter times d along the edges and a full circle of
    // radius d at the corners: 6400 + 320 * 15 + 225 * pi, about 11907 m².
    EXPECT_NEAR(clSet.dGetGuideArea(), 6400.0 + 320.0 * 15.0 + D_PI * 225.0, 1e-6);

    // The search for the guide polygon has moved the cursor, and the start point may lie before
    // it.
    clSet.vResetCursor();
    CAgPoint* pclStart = static_cast<CAgPoint*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POINT));
    EXPECT_STREQ(pclStart->pcAttribute, "HEADLAND START");
    EXPECT_EQ(pclStart->uiID, 1u);
    EXPECT_TRUE(clSet.bInsideGuidePolygon(xy(D_E0 + 50, D_N0 + 50)));
    // This point is 60 m east of the inner square's edge at x = 90, well beyond the 15 m of
    // growth.
    EXPECT_FALSE(clSet.bInsideGuidePolygon(xy(D_E0 + 150, D_N0 + 50)));
}

TEST(GuidePolygonSet, SmallBoundaryBuildsNoGuidePolygon)
{
    // 19 m square: 361 m² is below 4 x 10².
    CGuidePolygonSet clSet(0, 0);
    clSet.vSetNecklaceWidths(10.0, 3.0);
    const Corners astPath = astDensify({{0, 0}, {19, 0}, {19, 19}, {0, 19}}, 1.0);
    for (const auto& st : astPath) {
        CPosition cl = clAt(st.first, st.second);
        clSet.vAddSprayedPoint(cl);
    }
    // Being ready says only that the loop can be built from; the area is judged while building, so
    // a ready recording can still end without a guide polygon.
    ASSERT_TRUE(clSet.bReadyToBuild());
    clSet.vBuildGuidePolygon();
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 0u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u); // the recording is kept
    double dDistance = 0.0;
    CGuidePolygon::EDirection eDirection = CGuidePolygon::MoveAhead;
    // Number 0 means no polygon, since numbering starts at 1, and the distance is set to a marker
    // value rather than left as it was.
    EXPECT_EQ(clSet.uiSelectNearest(&dDistance, &eDirection), 0u);
    EXPECT_EQ(dDistance, CGuidePolygonSet::D_NO_POLYGON);
    EXPECT_EQ(clSet.dGetGuideArea(), 0.0);
}

TEST(GuidePolygon, AddingDropsClosePointsAndReplacesTurnBacks)
{
    CGuidePolygon clGuide;
    CPosition a = clAt(0, 0), b = clAt(10, 0), cNear = clAt(11.5, 0);
    clGuide.vAddElement(&a);
    clGuide.vAddElement(&b);
    clGuide.vAddElement(&cNear);
    EXPECT_EQ(clGuide.uiCount, 2u); // 1.5 m from the last vertex
    // 150 degrees back from the direction of travel.
    CPosition clBack = clAt(10 - 5 * std::cos(D_PI / 6), 5 * std::sin(D_PI / 6));
    // clBack is 5 m from the last vertex, too far to be dropped as close. The sharp turn makes it
    // take the place of (10, 0) instead, so the count stays at 2.
    clGuide.vAddElement(&clBack);
    ASSERT_EQ(clGuide.uiCount, 2u);
    EXPECT_TRUE(clGuide.pstLast->clPosition == clBack);
    // 90 degrees is a corner, kept.
    CPosition clUp = clAt(clBack.dEasting - D_E0, 10);
    clGuide.vAddElement(&clUp);
    EXPECT_EQ(clGuide.uiCount, 3u);
}

TEST(GuidePolygonSet, GuidesToTheNearerPolygonAndOnLineOnAnEdge)
{
    CGuidePolygonSet clSet(0, 0);
    clSet.vSetNecklaceWidths(10.0, 6.0);
    vRecordSquare(clSet, 0, 0, 100);
    // A second necklace starts within 2.5 m of the newest guide polygon.
    CPosition clFar = clAt(300, 300);
    // The point is far from the guide polygon, so it starts no necklace and the single start point
    // remains the only one.
    clSet.vAddSprayedPoint(clFar);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POINT), 1u);
    // This loop begins at (10, 10), a corner of the first guide polygon, and so is accepted. Its
    // own guide polygon lies another 10 m in, with edges at 20 and 80.
    vRecordSquare(clSet, 10, 10, 80);
    ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 2u);
    EXPECT_EQ(clSet.m_uiPolygonNumber, 2u);

    struct SCase {
        double dX, dY, dHeading;
        unsigned int uiNearest;
        double dDistance;
        CGuidePolygon::EDirection eDirection;
    };
    // Headings are in radians clockwise from north. At y = 12 the bottom edges at 10 and 20 are 2
    // m and 8 m away, so polygon 1 is chosen; at y = 18 the distances are 8 m and 2 m, and polygon
    // 2 wins. The side follows the heading: driving east at y = 18, the line at y = 20 is on the
    // left, and at y = 22 on the right.
    const SCase astCases[] = {
        {50, 12, 0.0, 1, 2.0, CGuidePolygon::MoveToRight},          // heading north, the line straight behind
        {50, 12, D_PI / 2, 1, 2.0, CGuidePolygon::MoveToRight},     // heading east: the line lies to the right
        {50, 12, 3 * D_PI / 2, 1, 2.0, CGuidePolygon::MoveToLeft},  // heading west
        {50, 22, D_PI / 2, 2, 2.0, CGuidePolygon::MoveToRight},     // nearer the inner polygon (y = 20)
        {50, 18, D_PI / 2, 2, 2.0, CGuidePolygon::MoveToLeft},
        {50, 10, D_PI / 2, 1, 0.0, CGuidePolygon::OnLine},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(testing::Message() << st.dX << ", " << st.dY << " heading " << st.dHeading);
        // The selection takes no position of its own and works from the vehicle stored here, so
        // this call has to come first.
        clSet.vSetVehicle(clAt(st.dX, st.dY), st.dHeading);
        // Neither starting value is expected by any case, so an output that is left unwritten
        // fails the checks.
        double dDistance = -1.0;
        CGuidePolygon::EDirection eDirection = CGuidePolygon::MoveAhead;
        EXPECT_EQ(clSet.uiSelectNearest(&dDistance, &eDirection), st.uiNearest);
        EXPECT_NEAR(dDistance, st.dDistance, 1e-6);
        EXPECT_EQ(eDirection, st.eDirection);
    }
    // The inner polygon runs from 20 to 80, so its center is 30 m from each edge. An unknown
    // number gives the marker distance.
    EXPECT_NEAR(clSet.dDistanceToPolygonNumber(clAt(50, 50), 2), 30.0, 1e-6);
    EXPECT_EQ(clSet.dDistanceToPolygonNumber(clAt(50, 50), 7), CGuidePolygonSet::D_NO_POLYGON);
    EXPECT_EQ(clSet.uiNextPolygonNumber(), 3u);
}

// Adds nothing to its base. Googletest wants one fixture class per suite name, so the tests that
// need files cannot share a name with the plain TEST cases above.
class GuidePolygonFile : public TestSupport::CFileTest {};

TEST_F(GuidePolygonFile, SetWrittenAndReadBackIsEqual)
{
    CGuidePolygonSet clSet(0, 0);
    clSet.vSetNecklaceWidths(10.0, 6.0);
    vRecordSquare(clSet, 0, 0, 100);
    const std::string strFile = strPath("guidepolygons.gln");
    ASSERT_EQ(iSaveSet(strFile, CKeyword::I_FT_GLN, clSet), 0);
    EXPECT_NE(strRead(strFile).find("$SPGG_,1,mrk,unk,\"\"\r\n"), std::string::npos);

    CGuidePolygonSet clRead(0, 0);
    ASSERT_EQ(iLoadSet(strFile, CKeyword::I_FT_GLN, &clRead), Guidance::I_LOAD_SUCCESS);
    // The total covers the boundary and the start point as well as the guide polygon, so all three
    // kinds have to survive the file.
    ASSERT_EQ(clRead.uiGetObjCount(), clSet.uiGetObjCount());
    CGuidePolygon* pclBack = pclFirstGuide(clRead);
    CGuidePolygon* pclWritten = pclFirstGuide(clSet);
    ASSERT_NE(pclBack, nullptr);
    EXPECT_EQ(pclBack->uiID, pclWritten->uiID);
    EXPECT_TRUE(bSameVertices(*pclBack, *pclWritten));
    // Both cursors now stand behind a guide polygon; without the reset the search could miss a
    // boundary stored before it.
    clRead.vResetCursor();
    clSet.vResetCursor();
    const CPolygon* pclBoundaryBack = static_cast<CPolygon*>(clRead.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
    const CPolygon* pclBoundary = static_cast<CPolygon*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
    EXPECT_TRUE(bSameVertices(*pclBoundaryBack, *pclBoundary));
}

// The adding filter builds polygons; a stored one is taken as it stands, or
// a vertex it once replaced could move again at every load and save.
TEST_F(GuidePolygonFile, StoredVerticesAreTakenAsTheyStand)
{
    // Run through vAddElement, these vertices would shrink to two: the third is dropped as too
    // close, then the fourth, 111 m south and 100 m east of the second, turns about 138 degrees
    // from the northward run and replaces it.
    const std::vector<std::string> astLines = {
        "$SPGG_,1,mrk,ext,\"\"",
        "$PG___,24100120000.00,50.0000000,8.5000000,0.00,1",
        "$PG___,24100120000.00,50.0010000,8.5000000,0.00,1",
        "$PG___,24100120000.00,50.0010000,8.5000100,0.00,1", // 0.7 m from the one before
        "$PG___,24100120000.00,50.0000000,8.5014000,0.00,1", // turns back by more than 120 degrees
        "$EPGG_,1"};
    const std::string strFile = strPath("guidepolygons.gln");
    vWriteDataFile(strFile, CKeyword::I_FT_GLN, astLines);
    CGuidePolygonSet clRead(0, 0);
    ASSERT_EQ(iLoadSet(strFile, CKeyword::I_FT_GLN, &clRead), Guidance::I_LOAD_SUCCESS);
    ASSERT_NE(pclFirstGuide(clRead), nullptr);
    EXPECT_EQ(pclFirstGuide(clRead)->uiCount, 5u); // four vertices and the closing one
    const std::string strAgain = strPath("again.gln");
    ASSERT_EQ(iSaveSet(strAgain, CKeyword::I_FT_GLN, clRead), 0);
    // Only the part from $SDATA on is compared, so differences in the file header do not matter.
    // If the keyword were absent, substr would throw and the test would fail.
    const auto strData = [](const std::string& s) { return s.substr(s.find("$SDATA")); };
    // Equal text after a load and a save shows that repeating the cycle does not move vertices.
    EXPECT_EQ(strData(strRead(strAgain)), strData(strRead(strFile)));
}

TEST_F(GuidePolygonFile, DamagedFilesGiveFailureCodes)
{
    // Each prefix ends in a comma so that the object number can be appended.
    const std::string strVertex1 = "$PG___,24100120000.00,50.0000000,8.5000000,0.00,";
    const std::string strVertex2 = "$PG___,24100120000.00,50.0010000,8.5000000,0.00,";
    const std::string strVertex3 = "$PG___,24100120000.00,50.0010000,8.5010000,0.00,";
    // Vertices and end line take their number from iNumber, not from the header, so a damaged
    // header is the only fault in its polygon.
    const auto astPolygon = [&](const std::string& strHeader, int iNumber) {
        const std::string strN = std::to_string(iNumber);
        return std::vector<std::string>{strHeader, strVertex1 + strN, strVertex2 + strN, strVertex3 + strN,
                                        "$EPGG_," + strN};
    };
    struct SCase {
        const char* pcName;
        std::string strHeader;
    };
    const SCase astCases[] = {
        {"object number 0", "$SPGG_,0,mrk,unk,\"\""},
        {"missing comma", "$SPGG_,1mrk,unk,\"\""},
        {"unknown recording mode", "$SPGG_,1,abc,unk,\"\""},
        {"no number", "$SPGG_"},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        std::vector<std::string> astLines = astPolygon(st.strHeader, 1);
        // A good polygon follows the damaged one, to show that the reader finds the next start
        // line and carries on.
        const std::vector<std::string> astGood = astPolygon("$SPGG_,2,mrk,unk,\"\"", 2);
        astLines.insert(astLines.end(), astGood.begin(), astGood.end());
        const std::string strFile = strPath("guidepolygons.gln");
        vWriteDataFile(strFile, CKeyword::I_FT_GLN, astLines);
        CGuidePolygonSet clRead(0, 0);
        CGeoObjectSet::SFileErrorInfo stError;
        // The load still counts as a success when an object is dropped; only the error structure
        // tells the caller about it.
        EXPECT_EQ(iLoadSet(strFile, CKeyword::I_FT_GLN, &clRead, &stError), Guidance::I_LOAD_SUCCESS);
        EXPECT_EQ(stError.iResult, CGeoData::I_RES_BAD_START);
        ASSERT_EQ(clRead.uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 1u); // the damaged one is dropped
        EXPECT_EQ(pclFirstGuide(clRead)->uiID, 2u);
        std::remove(strFile.c_str());
    }

    // A damaged file header: the load fails and the stored file stays as it was.
    const std::string strFile = strPath("guidepolygons.gln");
    vWriteDataFile(strFile, CKeyword::I_FT_GLN, astPolygon("$SPGG_,1,mrk,unk,\"\"", 1));
    std::string strBytes = strRead(strFile);
    // Both keywords have six characters, so the rest of the file keeps its place and only the
    // header keyword is wrong.
    strBytes.replace(strBytes.find("$FH___"), 6, "$FX___");
    TestSupport::vWriteFile(strFile, strBytes);
    CGuidePolygonSet clRead(0, 0);
    EXPECT_NE(iLoadSet(strFile, CKeyword::I_FT_GLN, &clRead), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(clRead.uiGetObjCount(), 0u);
    // Compared byte for byte, because a failed load must not rewrite or shorten the user's file.
    EXPECT_EQ(strRead(strFile), strBytes);
}
