/*
 * Checks polygons for area, winding, length, inside tests, copying and their text records. Most
 * tests build a polygon from a list of corner offsets with vFill, which closes it unless told
 * otherwise, and compare the results with values worked out by hand or with a plain walk over the
 * edges. The record tests save a set to a file, load it into a fresh set and compare the two,
 * while the parse test feeds single lines to the parser. All tests share one global UTM frame. The
 * polygon class has to be registered before a file containing polygons is loaded.
 */
#include "FieldFixtures.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/AgFile.h"
#include "core/Keyword.h"
#include "fielddata/Polygon.h"
#include "fielddata/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace FieldFixtures;

// The initialiser registers the frame before main starts; GoogleTest then sets it up ahead of all
// tests and deletes it at the end.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

constexpr double D_PI = 3.141592653589793;

// Both squares have the same corners and start at the same one, so differing results can only come
// from the direction.
const Corners kSquareCCW = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Corners kSquareCW = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// 30 x 20 minus the 20 x 10 notch at the top right: 600 - 200 = 400 m².
const Corners kLShape = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {0, 20}};

// A 1 200 m x 600 m field with a bay 300 m wide and 200 m deep cut into its
// north side, a vertex every 2 m of its 4 000 m outline: 2 000 vertices.
// Area 720 000 - 60 000 = 660 000 m².
Corners astBayField()
{
    // The side lengths are 1200, 600, 450, 200, 300, 200, 450 and 600, together 4000. All are
    // multiples of 2, so the spacing comes out even and each corner remains a vertex.
    const Corners astOutline = {{0, 0},     {1200, 0},   {1200, 600}, {750, 600},
                                {750, 400}, {450, 400},  {450, 600},  {0, 600}};
    return astDensify(astOutline, 2.0);
}

// One outline with its expected results. The perimeter includes the edge from the last corner back
// to the first, which the corner list does not spell out.
struct SAreaCase {
    const char* pcName;
    Corners astCorners;
    double dArea;
    int iWinding;
    double dPerimeter;
};

} // namespace

TEST(Polygon, AreaOrientationAndPerimeterAgainstHandValues)
{
    const Corners astField = astBayField();
    ASSERT_EQ(astField.size(), 2000u);
    // Reverse iterators give the same outline walked the other way: area and perimeter must stay,
    // only the winding may change.
    Corners astFieldCW(astField.rbegin(), astField.rend());
    // The collinear case runs out along the diagonal and back, so its length is 2 * 14.142 =
    // 28.284 while area and winding vanish.
    const std::vector<SAreaCase> astCases = {
        {"square ccw", kSquareCCW, 100.0, CPolygon::I_WINDING_COUNTER_CLOCKWISE, 40.0},
        {"square cw", kSquareCW, 100.0, CPolygon::I_WINDING_CLOCKWISE, 40.0},
        {"L-shape", kLShape, 400.0, CPolygon::I_WINDING_COUNTER_CLOCKWISE, 100.0},
        {"field with bay", astField, 660000.0, CPolygon::I_WINDING_COUNTER_CLOCKWISE, 4000.0},
        {"field with bay cw", astFieldCW, 660000.0, CPolygon::I_WINDING_CLOCKWISE, 4000.0},
        {"collinear", {{0, 0}, {5, 5}, {10, 10}}, 0.0, CPolygon::I_WINDING_NONE, 28.2842712474619},
    };
    for (const SAreaCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CPolygon clPolygon;
        vFill(clPolygon, st.astCorners);
        // Closing appends a copy of the first vertex, so the chain is one longer than the corner
        // list.
        EXPECT_EQ(clPolygon.uiCount, st.astCorners.size() + 1);
        // The area is positive for both directions; the direction is reported by iWinding alone.
        EXPECT_NEAR(clPolygon.dGetArea(), st.dArea, 1e-6);
        EXPECT_EQ(clPolygon.iWinding, st.iWinding);
        EXPECT_NEAR(clPolygon.dGetPathLength(), st.dPerimeter, 1e-6);
    }
}

TEST(Polygon, ClosingFixesLowestVertexAndGrownArea)
{
    CPolygon clSquare;
    vFill(clSquare, kSquareCCW);
    ASSERT_EQ(clSquare.eState, CGeoData::I_DATA_CLOSED);
    // (0,0) and (10,0) are equally low, and the first is taken. Its predecessor is the closing
    // vertex, which lies at the same place, and not the corner (0,10).
    EXPECT_EQ(clSquare.pstLowest, clSquare.pstFirst);
    EXPECT_EQ(clSquare.pstBeforeLowest, clSquare.pstLast);
    EXPECT_TRUE(clSquare.pstLast->clPosition == clSquare.pstFirst->clPosition);
    // Grown by 1 m, the square gains a strip along its perimeter and four quarter circles: 100 +
    // 40 * 1 + pi * 1 * 1.
    EXPECT_NEAR(clSquare.dGetBufferedArea(1.0), 140.0 + D_PI, 1e-9);

    CPolygon clOpen;
    vFill(clOpen, kSquareCCW, true);
    // An open polygon has no grown area; the result is exactly 0.
    EXPECT_EQ(clOpen.dGetBufferedArea(1.0), 0.0);
}

// Area is asked for before and after adding a point, so a value kept from the first call would
// show. The triangle has 10 * 10 / 2 = 50, and the corner (0,10) completes the square to 100. Area
// uses the missing closing edge, path length does not: three sides give 30.
TEST(Polygon, OpenAreaIncludesClosingEdgeAndFollowsNewPoints)
{
    CPolygon clTriangle;
    vFill(clTriangle, {{0, 0}, {10, 0}, {10, 10}}, true);
    EXPECT_DOUBLE_EQ(clTriangle.dGetArea(), 50.0);
    CPosition cl = clAt(0, 10);
    clTriangle.vAddElement(&cl);
    EXPECT_DOUBLE_EQ(clTriangle.dGetArea(), 100.0);
    EXPECT_DOUBLE_EQ(clTriangle.dGetPathLength(), 30.0); // no closing edge while open
}

// The chain holds the same position twice, so it has no extent. Even a query exactly on that
// position must count as outside in both inside tests.
TEST(Polygon, OnePositionClosedIsEmpty)
{
    CPolygon clPolygon;
    vFill(clPolygon, {{3, 3}});
    EXPECT_EQ(clPolygon.uiCount, 2u);
    EXPECT_EQ(clPolygon.dGetArea(), 0.0);
    EXPECT_EQ(clPolygon.iWinding, CPolygon::I_WINDING_NONE);
    CPosition cl = clAt(3, 3);
    EXPECT_EQ(clPolygon.iInsideWN(&cl), 0);
    EXPECT_EQ(clPolygon.iInsideLineCrossing(&cl), 0);
}

// The two inside tests agree away from the outline but not on it. The winding number takes the
// left and bottom edges as inside and the right and top edges as outside, while line crossing
// counts only the right edge. Code that switches from one to the other changes its answers there.
TEST(Polygon, InsideTestsOnVerticesEdgesAndOutside)
{
    struct SCase {
        double dX, dY;
        int iWN;       // counter-clockwise square
        int iCrossing;
    };
    const SCase astCases[] = {
        {5, 5, 1, 1},     {15, 5, 0, 0},     // inside; outside by the extents
        {0, 5, 1, 0},     {5, 0, 1, 0},      // left edge, bottom edge
        {10, 5, 0, 1},    {5, 10, 0, 0},     // right edge, top edge
        {-0.001, 5, 0, 0}, {9.999, 9.999, 1, 1},
    };
    CPolygon clCCW;
    vFill(clCCW, kSquareCCW);
    CPolygon clCW;
    vFill(clCW, kSquareCW);
    for (const SCase& st : astCases) {
        SCOPED_TRACE(testing::Message() << st.dX << ", " << st.dY);
        CPosition cl = clAt(st.dX, st.dY);
        EXPECT_EQ(clCCW.iInsideWN(&cl), st.iWN);
        EXPECT_EQ(clCCW.iInside(&cl), st.iWN);
        EXPECT_EQ(clCCW.iInsideLineCrossing(&cl), st.iCrossing);
    }
    // Clockwise the winding number is negative inside.
    CPosition clCentre = clAt(5, 5);
    // Callers therefore have to test for non-zero and not for a positive number if the direction
    // is unknown.
    EXPECT_EQ(clCW.iInsideWN(&clCentre), -1);
}

TEST(Polygon, InsideOfLargeFieldMatchesEdgeByEdgeWinding)
{
    // The quick edge index must answer exactly what a walk over every edge answers.
    CPolygon clField;
    const Corners astField = astBayField();
    vFill(clField, astField);
    // Reference answer without any index: adds 1 for an edge going up with the point on its left,
    // subtracts 1 for an edge going down with the point on its right.
    const auto iBrute = [&](double dX, double dY) {
        int w = 0;
        for (size_t i = 0; i < astField.size(); ++i) {
            // The offsets are added before the arithmetic, just as for the query points, so that
            // points on an edge are judged with full coordinates.
            const double ex = D_E0 + astField[i].first, ey = D_N0 + astField[i].second;
            const double nx = D_E0 + astField[(i + 1) % astField.size()].first;
            const double ny = D_N0 + astField[(i + 1) % astField.size()].second;
            // Positive if the point is left of the edge, negative if right, 0 if on its line.
            // Neither branch counts 0. For a point on the right side of a counter-clockwise square
            // the upward edge thus adds nothing, and it is outside.
            const double dIsLeft = (nx - ex) * (dY - ey) - (dX - ex) * (ny - ey);
            // An edge includes its lower end and excludes its upper one, so a vertex shared by two
            // rising edges counts once. Horizontal edges satisfy neither branch.
            if (ey <= dY) {
                if (dY < ny && dIsLeft > 0)
                    ++w;
            } else if (ny <= dY && dIsLeft < 0) {
                --w;
            }
        }
        return w;
    };
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 clRandom(8);
    // The range reaches 10 m beyond the field on each side, to include points outside its extents.
    std::uniform_real_distribution<double> clX(-10, 1210), clY(-10, 610);
    int iInside = 0;
    for (int i = 0; i < 4000; ++i) {
        // Every tenth point sits exactly on a vertex or an edge.
        double dX = clX(clRandom), dY = clY(clRandom);
        if (i % 10 == 0) {
            const auto& st = astField[static_cast<size_t>(i) % astField.size()];
            dX = st.first;
            dY = st.second;
        }
        const double dE = D_E0 + dX, dN = D_N0 + dY;
        const int iExpected = iBrute(dE, dN);
        ASSERT_EQ(clField.iInsideWN(dE, dN), iExpected) << dX << ", " << dY;
        iInside += iExpected != 0;
    }
    // Guards against a sample that proves little. The field covers about 87 percent of the sampled
    // rectangle, so well over 1000 of the 4000 points should be inside.
    EXPECT_GT(iInside, 1000);
    // In the bay, below it, in the field's corner.
    EXPECT_EQ(clField.iInsideWN(D_E0 + 600, D_N0 + 500), 0);
    EXPECT_EQ(clField.iInsideWN(D_E0 + 600, D_N0 + 300), 1);
    EXPECT_EQ(clField.iInsideWN(D_E0 + 1199, D_N0 + 599), 1);
}

TEST(Polygon, NextThreePositionsWalksTheSpareCursor)
{
    CPolygon clSquare;
    vFill(clSquare, kSquareCCW);
    // The walk begins wherever the spare cursor stands, so it is set back first.
    clSquare.vResetSpareCursor();
    CPosition *a = nullptr, *b = nullptr, *c = nullptr;
    unsigned int uiTriples = 0;
    while (clSquare.uiGetNextThreePositions(&a, &b, &c) != 0)
        ++uiTriples;
    // Elements 1-2-3, 2-3-4 and 3-4-5; the walk does not wrap around past the closing vertex.
    EXPECT_EQ(uiTriples, 3u); // five chain elements
    // Once finished, the cursor stays at the end and does not begin again.
    EXPECT_EQ(clSquare.uiGetNextThreePositions(&a, &b, &c), 0u);
}

TEST(Polygon, AttributeIsBoundedAndCopied)
{
    CPolygon clPolygon;
    clPolygon.vSetAttribute("North");
    char ac[4];
    clPolygon.vGetAttribute(ac, sizeof ac);
    // Three characters and the terminator fill the four bytes.
    EXPECT_STREQ(ac, "Nor");
    vFill(clPolygon, kSquareCCW);
    CPolygon clCopy(&clPolygon, 7);
    EXPECT_EQ(clCopy.uiID, 7u);
    EXPECT_STREQ(clCopy.pcAttribute, "North");
    // Each polygon has its own copy of the name. With a shared pointer, clearing the name of one
    // below would affect the other.
    EXPECT_NE(clCopy.pcAttribute, clPolygon.pcAttribute);
    // The copy was given number 7, so the number does not take part in this comparison.
    EXPECT_TRUE(clCopy.bIsIdentical(&clPolygon));
    EXPECT_EQ(clCopy.pstLowest->clPosition, clPolygon.pstLowest->clPosition);
    clPolygon.vSetAttribute("");
    // Setting an empty name removes it: the pointer becomes null, so readers must check it before
    // use.
    EXPECT_EQ(clPolygon.pcAttribute, nullptr);
}

// Copying also closes: four vertices become five, and the copy answers inside tests at once.
TEST(Polygon, CopyOfOpenPolygonGetsItsClosingVertex)
{
    CPolygon clOpen;
    vFill(clOpen, kSquareCCW, true);
    CPolygon clCopy(&clOpen);
    EXPECT_EQ(clCopy.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(clCopy.uiCount, 5u);
    CPosition cl = clAt(5, 5);
    EXPECT_EQ(clCopy.iInsideWN(&cl), 1);
}

class PolygonRecords : public TestSupport::CFileTest {};

TEST_F(PolygonRecords, ClosedSquareWritesFourVerticesAndReadsBack)
{
    CPolygon clSquare;
    clSquare.uiID = 3;
    clSquare.iRingType = CPolygon::I_RING_EXTERIOR;
    clSquare.vSetAttribute("North");
    vFill(clSquare, kSquareCCW);
    // Marks the second vertex, which must then be written as "$PG__H".
    clSquare.pstFirst->pstNext->clPosition.vSetFlag(CPolygon::I_HAZARD_BIT);
    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_GMF);
    // The set owns its objects, so it gets a heap copy. clSquare stays outside as the reference
    // for the comparison after reading.
    clSet.vAddElement(new CPolygon(&clSquare, 3));
    const std::string strFile = strPath("square.gmf");
    ASSERT_EQ(iSaveSet(strFile, CKeyword::I_FT_GMF, clSet), 0);

    const std::string strBytes = strRead(strFile);
    EXPECT_NE(strBytes.find("$SPG__,3,str,ext,\"North\"\r\n"), std::string::npos);
    EXPECT_NE(strBytes.find("\r\n$EPG__,3\r\n"), std::string::npos);
    size_t uiVertices = 0;
    // The search text matches marked and unmarked vertex lines, but not the start and end records,
    // where a letter follows the dollar sign.
    for (size_t i = strBytes.find("$PG__"); i != std::string::npos; i = strBytes.find("$PG__", i + 1))
        ++uiVertices;
    // The chain has five elements, but the closing vertex is left out of the file and added again
    // on reading.
    EXPECT_EQ(uiVertices, 4u);
    EXPECT_NE(strBytes.find("$PG__H,"), std::string::npos);

    CPolygon::bRegisterKind();
    CGeoObjectSet clRead(0, 0);
    clRead.vSetFileType(CKeyword::I_FT_GMF);
    ASSERT_EQ(iLoadSet(strFile, CKeyword::I_FT_GMF, &clRead), Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(clRead.uiGetObjCount(CGeoData::I_CLASS_POLYGON), 1u);
    CPolygon* pclBack = static_cast<CPolygon*>(clRead.pclGetNextObject(CGeoData::I_CLASS_POLYGON));
    EXPECT_EQ(pclBack->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(pclBack->uiID, 3u);
    EXPECT_EQ(pclBack->iRingType, CPolygon::I_RING_EXTERIOR);
    EXPECT_EQ(pclBack->eMethod, CGeoData::I_METHOD_STREAM);
    EXPECT_STREQ(pclBack->pcAttribute, "North");
    EXPECT_TRUE(bSameVertices(*pclBack, clSquare));
    // The coordinates went through degrees with seven decimals, about 1 cm each, so the area of a
    // 10 m square cannot come back exactly.
    EXPECT_NEAR(pclBack->dGetArea(), 100.0, 0.5);

    // Written again, the file does not change.
    const std::string strAgain = strPath("again.gmf");
    ASSERT_EQ(iSaveSet(strAgain, CKeyword::I_FT_GMF, clRead), 0);
    // Compares from the start of the data block on, so the header lines play no part.
    const auto strData = [](const std::string& s) { return s.substr(s.find("$SDATA")); };
    EXPECT_EQ(strData(strRead(strAgain)), strData(strBytes));
}

TEST_F(PolygonRecords, MissingEndRecordLeavesPolygonOpenAndWrittenBackItEnds)
{
    const std::string strFile = strPath("open.gmf");
    // Three vertices and no "$EPG__" record behind them.
    vWriteDataFile(strFile, CKeyword::I_FT_GMF,
                   {"$SPG__,2,mrk,unk,\"\"", "$PG___,24100120000.00,50.0000000,8.5000000,0.00,2",
                    "$PG___,24100120001.00,50.0001000,8.5000000,0.00,2",
                    "$PG___,24100120002.00,50.0001000,8.5001000,0.00,2"});
    CPolygon::bRegisterKind();
    CGeoObjectSet clRead(0, 0);
    clRead.vSetFileType(CKeyword::I_FT_GMF);
    CGMFile clFile(strFile.c_str(), CKeyword::I_FT_GMF);
    ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
    // Read the polygon alone, so the end of the data block is the end of its lines.
    char acLine[CDefine::I_MAXLENGTH + 1];
    do {
        ASSERT_EQ(clFile.iGetString(acLine, CDefine::I_MAXLENGTH), 0);
    } while (std::strncmp(acLine, "$SDATA", 6) != 0);
    CGeoObjectSet clSet(0, 0); // owns the polygon, written back below
    clSet.vSetFileType(CKeyword::I_FT_GMF);
    CPolygon* pclPolygon = new CPolygon;
    clSet.vAddElement(pclPolygon);
    CPolygon& clPolygon = *pclPolygon;
    // Returns 0 although the end record is missing; only the partial state and the count of 3,
    // without a closing vertex, tell that the polygon is unfinished.
    EXPECT_EQ(clPolygon.iGetFromFile(&clFile), 0);
    EXPECT_EQ(clPolygon.uiCount, 3u);
    EXPECT_EQ(clPolygon.eMethod, CGeoData::I_METHOD_MARK);
    // The end-of-data record is skipped as a foreign line, then the file ends.
    EXPECT_EQ(clPolygon.eState, CGeoData::I_DATA_PARTIAL);

    // Written back it gets its end record, so that a polyline written after
    // it stays a polyline, and it reads back closed over the same vertices.
    CPolyline* pclLine = new CPolyline;
    pclLine->uiID = 5;
    vFill(*pclLine, {{0, 0}, {20, 0}});
    clSet.vAddElement(pclLine);
    const std::string strOut = strPath("written.gmf");
    ASSERT_EQ(iSaveSet(strOut, CKeyword::I_FT_GMF, clSet), 0);
    // The last vertex line ends with number 2, then the end record must follow before the polyline
    // starts.
    EXPECT_NE(strRead(strOut).find(",2\r\n$EPG__,2\r\n$SPL__,5,"), std::string::npos) << strRead(strOut);
    // Polygons were registered above; the file now also contains a polyline, which needs its own
    // registration.
    CPolyline::bRegisterKind();
    CGeoObjectSet clAgain(0, 0);
    clAgain.vSetFileType(CKeyword::I_FT_GMF);
    ASSERT_EQ(iLoadSet(strOut, CKeyword::I_FT_GMF, &clAgain), Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(clAgain.uiGetObjCount(CGeoData::I_CLASS_POLYLINE), 1u);
    auto* pclBack = static_cast<CPolygon*>(clAgain.pclGetNextObject(CGeoData::I_CLASS_POLYGON));
    ASSERT_NE(pclBack, nullptr);
    EXPECT_EQ(pclBack->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(pclBack->uiCount, 4u); // three vertices and the closing one
}

TEST(PolygonParse, StartAndVertexLinesAreRefusedWithCodes)
{
    struct SCase {
        const char* pcLine;
        int iResult;
    };
    // Number and recording mode are required, ring word and name may be missing. The number must
    // be greater than 0, and 99999999999, which exceeds 32 bits, is refused and not wrapped.
    const SCase astStarts[] = {
        {"$SPG__,3,str,ext,\"North\"", 0},
        {"$SPG__,0,str,ext,\"\"", CGeoData::I_RES_BAD_START},
        {"$SPG__,3str,ext,\"\"", CGeoData::I_RES_BAD_START},  // missing comma
        {"$SPG__,3,xyz,ext,\"\"", CGeoData::I_RES_BAD_START}, // unknown recording mode
        {"$SPG__,,str,ext,\"\"", CGeoData::I_RES_BAD_START},
        {"$SPL__,3,str,ext,\"\"", CGeoData::I_RES_BAD_START}, // another keyword
        {"$SPG__,3,str", 0},                                  // no ring word or name
        {"$SPG__,99999999999,str,ext,\"\"", CGeoData::I_RES_BAD_START},
    };
    for (const SCase& st : astStarts) {
        CPolygon clPolygon;
        // The parser takes a writable buffer, so each line is copied from its literal first.
        std::string strLine = st.pcLine;
        EXPECT_EQ(clPolygon.iInitObject(strLine.data()), st.iResult) << st.pcLine;
    }
    CPolygon clNamed;
    std::string strLong = "$SPG__,1,mrk,int,\"" + std::string(200, 'n') + "\"";
    ASSERT_EQ(clNamed.iInitObject(strLong.data()), 0);
    // The name of 200 characters is cut to 127 and the line is still accepted.
    EXPECT_EQ(std::strlen(clNamed.pcAttribute), 127u);
    EXPECT_EQ(clNamed.iRingType, CPolygon::I_RING_INTERIOR);

    // A vertex line needs a complete position and a non-zero number at its end. Latitude 95 is
    // refused because latitudes end at 90 degrees.
    const SCase astVertices[] = {
        {"$PG___,24100120000.00,50.0000000,8.5000000,0.00,4", 0},
        {"$PG___,24100120000.00,50.0000000,8.5000000,0.00,0", CGeoData::I_RES_BAD_ELEMENT},
        {"$PG___,24100120000.00", CGeoData::I_RES_BAD_ELEMENT}, // 21 characters, no position
        {"$PG___,2410012000.00", CGeoData::I_RES_BAD_ELEMENT},  // 20 characters
        {"$PG___,24100120000.00,95.0000000,8.5000000,0.00,4", CGeoData::I_RES_BAD_ELEMENT},
        {"$PG___,24100120000.00,50.0000000,8.5000000,0.00", CGeoData::I_RES_BAD_ELEMENT},
        {"$PG___,48200239998.00,50.0000000,8.5000000,0.00,4", CGeoData::I_RES_BAD_ELEMENT}, // 23:99:98
    };
    for (const SCase& st : astVertices) {
        CPolygon clPolygon;
        CPolygon::SPolygonVertex stVertex;
        std::string strLine = st.pcLine;
        EXPECT_EQ(clPolygon.iParseVertex(strLine.data(), &stVertex), st.iResult) << st.pcLine;
    }
}
