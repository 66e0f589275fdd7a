/*
 * Checks field boundaries from recording through area and inside queries to the file. Polygons are
 * built from corners or grown from driven positions, and a set holds them and answers for net
 * area, usability and whether a place lies inside. While recording, the set keeps two polygons,
 * one on each side of the driven line, and drops one of them on closing. Corners are metres
 * relative to D_E0 and D_N0, whereas xy is given full eastings and northings. Objects come out of
 * a set through a cursor that moves on with each request, so the order of these calls matters.
 */
#include "FieldFixtures.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/Keyword.h"
#include "fielddata/BoundaryObjectSet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace FieldFixtures;

// Registered during static initialisation, so the UTM frame is there before the first test turns
// metres into positions; GoogleTest deletes the environment.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

// A closed boundary of the set from corners, with the ring type.
CPolygonBoundary* pclBoundary(const Corners& astCorners, int iRing, bool bClose = true)
{
    // The tests hand the polygon to a set with vAddElement and never delete it themselves.
    CPolygonBoundary* pcl = new CPolygonBoundary;
    pcl->iRingType = iRing;
    // The last argument of vFill asks for the ring to stay open, hence the negation.
    vFill(*pcl, astCorners, !bClose);
    return pcl;
}

Corners astSquare(double dX, double dY, double dSide)
{
    // Counter-clockwise from the lower left; the first corner is not repeated at the end.
    return {{dX, dY}, {dX + dSide, dY}, {dX + dSide, dY + dSide}, {dX, dY + dSide}};
}

// The centre line of a drive around a dSide square from (dSide / 2, 0), a fix every metre.
std::vector<CPosition> astDrive(double dSide, bool bCounterClockwise, double dExtra)
{
    Corners astCorners = astSquare(0, 0, dSide);
    if (!bCounterClockwise)
        astCorners = {{0, 0}, {0, dSide}, {dSide, dSide}, {dSide, 0}};
    // With a point every metre an index is also a distance, so a 500 m side starts at index 250.
    // The clockwise path goes north first and therefore starts at (0, 250), the other one at (250,
    // 0).
    Corners astPath = astDensify(astCorners, 1.0);
    // Start half way along the first side, go once round and dExtra metres on.
    const size_t uiStart = static_cast<size_t>(dSide / 2);
    // The modulo below wraps the index, so the drive passes its start and covers dExtra metres of
    // the first side again. That overlap gives the automatic closing its chance.
    std::vector<CPosition> ast;
    for (size_t i = 0; i <= astPath.size() + static_cast<size_t>(dExtra); ++i) {
        const auto& st = astPath[(uiStart + i) % astPath.size()];
        ast.push_back(clAt(st.first, st.second));
    }
    return ast;
}

} // namespace

TEST(PolygonBoundary, AutoCloseArmsFarAwayAndClosesNearTheStart)
{
    CPolygonBoundary clBoundary;
    // The second value is the distance from the first vertex that arms the closing, the third the
    // distance at which an armed boundary closes. Without the arming, the first few positions,
    // still close to the start, would close the ring.
    clBoundary.vSetAutoClose(1, 50.0, 10.0); // the recording set's values for w = 10
    // The walk turns back at 49.9 m, just short of arming, so its return to 9.9 m leaves the ring
    // open although that is within 10 m.
    const double adWalk[] = {0, 20, 40, 49.9, 45, 30, 9.9};
    for (double d : adWalk) {
        CPosition cl = clAt(d, 0);
        clBoundary.vAddElement(&cl);
        EXPECT_NE(clBoundary.eState, CGeoData::I_DATA_CLOSED) << d;
    }
    EXPECT_EQ(clBoundary.iArmed, 0);
    // About 50.7 m from the first vertex at (0, 0), enough to arm.
    CPosition clFar = clAt(50.5, 5);
    clBoundary.vAddElement(&clFar);
    EXPECT_EQ(clBoundary.iArmed, 1);
    EXPECT_NE(clBoundary.eState, CGeoData::I_DATA_CLOSED); // arming never closes
    CPosition clBack = clAt(10, 5);
    clBoundary.vAddElement(&clBack);
    EXPECT_NE(clBoundary.eState, CGeoData::I_DATA_CLOSED); // 11.2 m from the first vertex
    // 7.1 m from the first vertex: armed and within 10 m, so this position closes the ring.
    CPosition clNear = clAt(5, 5);
    clBoundary.vAddElement(&clNear);
    EXPECT_EQ(clBoundary.eState, CGeoData::I_DATA_CLOSED);
    // Closing also switches the automatic off and leaves a thinned outline that is itself closed.
    EXPECT_EQ(clBoundary.iAutoClose, 0);
    ASSERT_NE(clBoundary.pclThinned, nullptr);
    EXPECT_EQ(clBoundary.pclThinned->eState, CGeoData::I_DATA_CLOSED);

    CPolygonBoundary clTwo;
    // With an arming distance of 1 m the second vertex, 100 m away, is far enough to arm, yet two
    // vertices stay open.
    clTwo.vSetAutoClose(1, 1.0, 10.0);
    CPosition a = clAt(0, 0), b = clAt(100, 0);
    clTwo.vAddElement(&a);
    clTwo.vAddElement(&b);
    EXPECT_NE(clTwo.eState, CGeoData::I_DATA_CLOSED);
}

TEST(BoundaryObjectSet, TwoSidedRecordingKeepsTheOuterEdge)
{
    // Width 10: the kept polygon runs 5 m outside the driven 500 m square.
    // Only the corners cut a triangle of 12.5 m² each off the 510 m square.
    const double dExpected = 510.0 * 510.0;
    for (const bool bCounterClockwise : {true, false}) {
        SCOPED_TRACE(bCounterClockwise ? "counter-clockwise" : "clockwise");
        CBoundaryObjectSet clSet(0, 0);
        clSet.vStartRecording(10.0, true);
        ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 2u);
        // The set may close itself before the drive is used up; the loop then stops, so no
        // position is offered to a finished recording.
        for (const CPosition& cl : astDrive(500.0, bCounterClockwise, 20.0)) {
            clSet.vAddRecordedPosition(cl);
            if (!clSet.bRecording)
                break;
        }
        EXPECT_FALSE(clSet.bRecording); // closed by itself
        // Of the two polygons the inner one, about 490 m wide, is dropped. The area below proves
        // which one stayed: the four cut corners cost 50 m² and the tolerance is 260 m², far less
        // than the gap to the inner polygon.
        ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
        double dArea = 0.0;
        EXPECT_EQ(clSet.iGetArea(&dArea), 0);
        EXPECT_NEAR(dArea, dExpected, dExpected * 0.001);
        CPolygonBoundary* pcl = static_cast<CPolygonBoundary*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
        EXPECT_EQ(pcl->uiID, 1u);
        EXPECT_TRUE(clSet.bHasUsableBoundary());
        // The thinned outline the inside test uses stays within its tolerance of the recorded one.
        for (double d : {-4.6, 100.0, 495.0, 504.6}) {
            EXPECT_TRUE(clSet.bIsInside(xy(D_E0 + d, D_N0 + 250))) << d;
            EXPECT_TRUE(clSet.bIsInside(xy(D_E0 + 250, D_N0 + d))) << d;
        }
        // The driven corner itself is cut: the outline joins the last point of one side to the first of the next.
        EXPECT_TRUE(clSet.bIsInside(xy(D_E0 + 495, D_N0 + 495)));
        // The cut corner runs from (505, 500) to (500, 505), the line x + y = 1005. Twice 504.6 is
        // 1009.2 and lies outside; twice 495 is 990 and lies inside.
        EXPECT_FALSE(clSet.bIsInside(xy(D_E0 + 504.6, D_N0 + 504.6)));
        // The west edge is at -5, so -6 is outside, while the -4.6 tested above is 0.4 m inside, a
        // margin the thinning must not use up.
        EXPECT_FALSE(clSet.bIsInside(xy(D_E0 - 6, D_N0 + 250)));
        EXPECT_TRUE(clSet.bIsInside(xy(D_E0 + 250, D_N0 + 250)));
    }
}

TEST(BoundaryObjectSet, RecordingStepsAndEqualAreasKeepTheRightSide)
{
    CBoundaryObjectSet clSet(0, 0);
    clSet.vStartRecording(4.0, false);
    // The first request gives the polygon left of travel, the second the one on the right; both
    // pointers serve to watch the vertex counts.
    CPolygonBoundary* pclLeft = static_cast<CPolygonBoundary*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
    CPolygonBoundary* pclRight = static_cast<CPolygonBoundary*>(clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
    // The sideways offset needs a direction of travel, which takes two positions, so the first one
    // cannot yield a vertex.
    clSet.vAddRecordedPosition(clAt(0, 0));
    EXPECT_EQ(pclLeft->uiCount, 0u); // the first position only becomes the last one
    clSet.vAddRecordedPosition(clAt(0.005, 0));
    EXPECT_EQ(pclLeft->uiCount, 0u); // not 1 cm on
    clSet.vAddRecordedPosition(clAt(10, 0));
    ASSERT_EQ(pclLeft->uiCount, 1u);
    ASSERT_EQ(pclRight->uiCount, 1u);
    // Each side lies half the width of 4 m from the driven line; going east, left is north, hence
    // +2 and -2.
    EXPECT_NEAR(pclLeft->pstFirst->clPosition.dNorthing - D_N0, 2.0, 1e-9); // left of travel east
    EXPECT_NEAR(pclRight->pstFirst->clPosition.dNorthing - D_N0, -2.0, 1e-9);
    clSet.vAddRecordedPosition(clAt(20, 0));
    clSet.vAddRecordedPosition(clAt(20, 10));
    // Both sides: a 10 m x 4 m bar plus a bend: the areas are equal here.
    clSet.vCloseBoundaries();
    ASSERT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
    // The two requests at the start moved the cursor past both polygons; without the reset the
    // search would go on from there.
    clSet.vResetCursor();
    CGeoData* pclKept = clSet.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND);
    // Size cannot decide between equal areas. The right-hand polygon is the one that stays, and it
    // carries number 1 afterwards.
    EXPECT_EQ(pclKept, pclRight);
    EXPECT_EQ(pclKept->uiGetID(), 1u);
}

TEST(BoundaryObjectSet, NetAreaUsableAndInside)
{
    struct SCase {
        const char* pcName;
        std::vector<CPolygonBoundary*> apclBoundaries;
        int iStatus;
        double dArea;
        bool bUsable;
    };
    std::vector<SCase> astCases;
    // Status 400 stands for a set without boundaries, 500 for one holding an open boundary. In the
    // next case the area is still the 100 m² of the closed square; the open one adds nothing.
    astCases.push_back({"empty", {}, 400, 0.0, false});
    astCases.push_back({"exterior and open", {pclBoundary(astSquare(0, 0, 10), 1), pclBoundary(astSquare(50, 0, 5), 1, false)}, 500, 100.0, false});
    // The hole measures 6 x 5 = 30 m², so 100 - 30 = 70. Ring type 2 is subtracted, while types 1
    // and 0 add, which is why a hole alone gives -100.
    astCases.push_back({"exterior and hole", {pclBoundary(astSquare(0, 0, 10), 1), pclBoundary({{1, 1}, {7, 1}, {7, 6}, {1, 6}}, 2)}, 0, 70.0, false});
    astCases.push_back({"49.9 m²", {pclBoundary({{0, 0}, {4.99, 0}, {4.99, 10}, {0, 10}}, 1)}, 0, 49.9, false});
    // The one usable case: a single closed boundary of 50 m². 49.9 m² is too little, and a hole or
    // a second boundary rules a set out even with 70 or 20000 m² net.
    astCases.push_back({"50 m²", {pclBoundary({{0, 0}, {5, 0}, {5, 10}, {0, 10}}, 0)}, 0, 50.0, true});
    astCases.push_back({"hole only", {pclBoundary(astSquare(0, 0, 10), 2)}, 0, -100.0, false});
    astCases.push_back({"two large", {pclBoundary(astSquare(0, 0, 100), 1), pclBoundary(astSquare(200, 0, 100), 1)}, 0, 20000.0, false});
    for (SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CBoundaryObjectSet clSet(0, 0);
        for (CPolygonBoundary* pcl : st.apclBoundaries)
            clSet.vAddElement(pcl);
        // Starting from -1 shows that iGetArea writes the area also when its status is not 0: the
        // empty set must give 0.
        double dArea = -1.0;
        EXPECT_EQ(clSet.iGetArea(&dArea), st.iStatus);
        EXPECT_NEAR(dArea, st.dArea, 1e-3);
        EXPECT_EQ(clSet.bHasUsableBoundary(), st.bUsable);
    }

    CBoundaryObjectSet clEmpty(0, 0);
    // Without a closed boundary there is nothing to be outside of, so the empty set and the one
    // with an open ring both answer true.
    EXPECT_TRUE(clEmpty.bIsInside(xy(0, 0)));
    CBoundaryObjectSet clOpen(0, 0);
    clOpen.vAddElement(pclBoundary(astSquare(0, 0, 10), 1, false));
    EXPECT_TRUE(clOpen.bIsInside(xy(0, 0)));
    CBoundaryObjectSet clHoled(0, 0);
    clHoled.vAddElement(pclBoundary(astSquare(0, 0, 10), 1));
    clHoled.vAddElement(pclBoundary({{1, 1}, {7, 1}, {7, 6}, {1, 6}}, 2));
    CPosition clInHole = clAt(3, 3), clInRing = clAt(8, 8), clOutside = clAt(12, 5);
    // The hole spans 1 to 7 east and 1 to 6 north, so (3, 3) is in it and (8, 8) is in the field
    // around it; (12, 5) is past the 10 m edge. The inside test respects the hole although such a
    // set is not usable.
    EXPECT_FALSE(clHoled.bIsInside(&clInHole));
    EXPECT_TRUE(clHoled.bIsInside(&clInRing));
    EXPECT_FALSE(clHoled.bIsInside(&clOutside));

    int iInterior = 0, iExterior = 0;
    double dInterior = 0.0, dExterior = 0.0;
    clHoled.vGetRingSummary(&iInterior, &iExterior, &dInterior, &dExterior);
    EXPECT_EQ(iInterior, 1);
    EXPECT_EQ(iExterior, 1);
    EXPECT_DOUBLE_EQ(dInterior, 30.0);
    EXPECT_DOUBLE_EQ(dExterior, 100.0);
    double dPerimeter = 0.0;
    EXPECT_EQ(clHoled.iGetInteriorPerimeter(&dPerimeter), 0);
    // 2 x (6 + 5) = 22 around the hole, and 4 x 10 = 40 around the outside.
    EXPECT_DOUBLE_EQ(dPerimeter, 22.0);
    EXPECT_EQ(clHoled.iGetExteriorPerimeter(&dPerimeter), 0);
    EXPECT_DOUBLE_EQ(dPerimeter, 40.0);
    CGeoData* pclOpen = nullptr;
    // Finding no open boundary is not an error: the result is 0 and the pointer is null.
    EXPECT_EQ(clHoled.iGetOpenBoundary(&pclOpen), 0);
    EXPECT_EQ(pclOpen, nullptr);
}

class BoundaryFile : public TestSupport::CFileTest {};

TEST_F(BoundaryFile, BoundariesWrittenAndReadBackAreEqual)
{
    CBoundaryObjectSet clSet(0, 0);
    CPolygonBoundary* pclOuter = pclBoundary(astSquare(0, 0, 100), 1);
    pclOuter->uiID = 1;
    pclOuter->vSetAttribute("Home field");
    CPolygonBoundary* pclHole = pclBoundary({{10, 10}, {30, 10}, {30, 40}, {10, 40}}, 2);
    pclHole->uiID = 2;
    // Differs from the str of the outer boundary, so a reader that ignored the method field would
    // be caught.
    pclHole->eMethod = CGeoData::I_METHOD_MARK;
    clSet.vAddElement(pclOuter);
    clSet.vAddElement(pclHole);
    const std::string strFile = strPath("boundaries.bnd");
    ASSERT_EQ(iSaveSet(strFile, CKeyword::I_FT_BND, clSet), 0);
    EXPECT_NE(strRead(strFile).find("$SPGB_,1,str,ext,\"Home field\"\r\n"), std::string::npos);
    EXPECT_NE(strRead(strFile).find("$EPGB_,2\r\n"), std::string::npos);

    CBoundaryObjectSet clRead(0, 0);
    ASSERT_EQ(iLoadSet(strFile, CKeyword::I_FT_BND, &clRead), Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(clRead.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 2u);
    // The boundaries come back in the order they were written, and this loop relies on that to
    // pair them.
    for (CPolygonBoundary* pclWritten : {pclOuter, pclHole}) {
        CPolygonBoundary* pclBack = static_cast<CPolygonBoundary*>(clRead.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
        EXPECT_EQ(pclBack->uiID, pclWritten->uiID);
        EXPECT_EQ(pclBack->iRingType, pclWritten->iRingType);
        EXPECT_EQ(pclBack->eMethod, pclWritten->eMethod);
        EXPECT_TRUE(bSameVertices(*pclBack, *pclWritten));
        // Vertices are stored as degrees with seven decimals, steps of about 1 cm. Over sides of
        // 100 m this can shift the area by around a square metre, so it is not compared exactly.
        EXPECT_NEAR(pclBack->dGetArea(), pclWritten->dGetArea(), 1.0);
    }
    double dArea = 0.0;
    EXPECT_EQ(clRead.iGetArea(&dArea), 0);
    // 100 x 100 less the 20 x 30 hole is 9400; the tolerance covers the rounding of both rings.
    EXPECT_NEAR(dArea, 9400.0, 2.0);
    EXPECT_FALSE(clRead.bIsInside(xy(D_E0 + 20, D_N0 + 20)));
    EXPECT_TRUE(clRead.bIsInside(xy(D_E0 + 60, D_N0 + 60)));
}

TEST_F(BoundaryFile, DamagedRecordsGiveCodesAndTheRestLoads)
{
    // Ends in a comma so that each record can add the number of the boundary the vertex belongs
    // to.
    const std::string strVertex1 = "$PG___,24100120000.00,50.0000000,8.5000000,0.00,";
    const std::string strVertex2 = "$PG___,24100120000.00,50.0010000,8.5000000,0.00,";
    const std::string strVertex3 = "$PG___,24100120000.00,50.0010000,8.5010000,0.00,";
    const std::string strFile = strPath("damaged.bnd");
    vWriteDataFile(strFile, CKeyword::I_FT_BND,
                   {"$SPGB_,1str,ext,\"\"", strVertex1 + "1", strVertex2 + "1", strVertex3 + "1", "$EPGB_,1",
                    "$SPGB_,2,abc,ext,\"\"", strVertex1 + "2", "$EPGB_,2",
                    "$SPGB_,3,str,ext,\"\"", strVertex1 + "3", strVertex2 + "3", strVertex3 + "3", "$EPGB_,3"});
    CBoundaryObjectSet clRead(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    // The first record lacks the comma after its number and the second has the unknown method abc.
    // Both are left out and the load still succeeds, so a caller must look at stError to learn
    // that boundaries are missing.
    EXPECT_EQ(iLoadSet(strFile, CKeyword::I_FT_BND, &clRead, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(stError.iResult, CGeoData::I_RES_BAD_START);
    ASSERT_EQ(clRead.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
    EXPECT_EQ(clRead.pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND)->uiGetID(), 3u);

    // A vertex of another boundary inside this one stops the read with 5004.
    const std::string strMixed = strPath("mixed.bnd");
    vWriteDataFile(strMixed, CKeyword::I_FT_BND,
                   {"$SPGB_,1,str,ext,\"\"", strVertex1 + "1", strVertex2 + "1", strVertex3 + "9", "$EPGB_,1"});
    CBoundaryObjectSet clMixed(0, 0);
    EXPECT_EQ(iLoadSet(strMixed, CKeyword::I_FT_BND, &clMixed, &stError), Guidance::I_LOAD_FAILED);
    EXPECT_EQ(stError.iResult, CGeoData::I_RES_FOREIGN_RECORD);
    // A failed load does not leave the set empty: the boundary begun before the foreign vertex
    // stays in it and is closed. A caller has to go by the load result, not by the count or the
    // state.
    ASSERT_EQ(clMixed.uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
    EXPECT_EQ(clMixed.pclGetNextObject(0)->eState, CGeoData::I_DATA_CLOSED);
}
