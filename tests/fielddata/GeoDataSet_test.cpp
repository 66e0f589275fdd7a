/*
 * Builds short chains of positions around one grid origin and checks what the chain derives from
 * them: cursor positions, running length, extents, distances, thinning, shifts and copies.
 * Elements enter through vAddElement or bAddThinned and leave through vRemoveLast or vRemoveAll,
 * and length, extremes and cursors must follow these changes. Two cursors walk the same list
 * independently, one for reading and one for drawing. Some other operations walk the chain with
 * the read cursor too, so a test that depends on its position has to mind what ran before.
 */
#include "fielddata/GeoDataSet.h"

#include "geometry/Primitives.h"

#include "TestKinds.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Zone 32 north for every test of this program.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestKinds::clAt;
using TestKinds::CTestChain;

namespace {

using TestKinds::E0;
using TestKinds::N0;

void vFill(CTestChain& cl, const std::vector<xy>& aclPoints)
{
    for (const xy& p : aclPoints)
        cl.vAddElement(clAt(p.x, p.y));
}

} // namespace

TEST(GeoData, FreshObjectAndLabelBuffers)
{
    CTestChain cl(CGeoData::I_CLASS_BASE);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_NONE);
    EXPECT_EQ(cl.eMethod, CGeoData::I_METHOD_STREAM);
    EXPECT_EQ(cl.ucClass, 0u);
    EXPECT_EQ(cl.ucFormat, 3);
    EXPECT_EQ(cl.uiGetID(), 0u);
    double adRange[2] = {7.0, 7.0};
    EXPECT_EQ(cl.iGetAltitudeRange(adRange), CGeoData::I_RES_NO_ALTITUDE);
    EXPECT_EQ(adRange[0], 7.0);

    // A buffer of one byte has room for the terminator alone. The qualified name runs the base
    // version even if the chain's class overrides it.
    char acOne[1] = {'x'};
    EXPECT_TRUE(cl.CGeoData::bGetLabelText(acOne, 1, nullptr));
    EXPECT_EQ(acOne[0], '\0');
}

TEST(GeoData, MovingOnePosition)
{
    CPosition clPos = clAt(E0 + 10, N0 + 20, 100.0f, 101010.0f);
    clPos.iYYDDD = 12123;
    clPos.vSetFlag(0x80);
    const CPosition clFrom = clAt(E0, N0, 1.0f, 90000.0f);
    const CPosition clTo = clAt(E0 + 3, N0 - 4, 55.5f, 123456.0f);

    CPosition clSame = clPos;
    EXPECT_FALSE(CGeoData::bMovePosition(clFrom, clFrom, clSame));
    EXPECT_EQ(clSame.iYYDDD, 12123);
    EXPECT_EQ(clSame.fAltitude, 100.0f);

    // Easting and northing take the difference of the two positions, (3, -4), so (10, 20) becomes
    // (13, 16). Altitude and time are not shifted but taken over from the target, and the date is
    // cleared.
    ASSERT_TRUE(CGeoData::bMovePosition(clFrom, clTo, clPos));
    EXPECT_NEAR(clPos.dEasting, E0 + 13, 1e-6);
    EXPECT_NEAR(clPos.dNorthing, N0 + 16, 1e-6);
    EXPECT_EQ(clPos.fAltitude, 55.5f);
    EXPECT_EQ(clPos.iMsOfDay, clTo.iMsOfDay);
    EXPECT_EQ(clPos.iYYDDD, 0);
    // The hazard mark belongs to the point, not to where it stands.
    EXPECT_TRUE(clPos.bTestFlag(0x80));
}

TEST(GeoDataSet, DrawCursorStaysDryUntilReset)
{
    CTestChain cl;
    vFill(cl, {{E0, N0}, {E0 + 1, N0}, {E0 + 2, N0}});
    CPosition* pcl = nullptr;
    // The answer is the element's number counted from 1, and 0 once the chain is used up. The
    // three overloads share one cursor, so mixing them still gives 1, 2, 3.
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 1u);
    EXPECT_EQ(pcl->dEasting, E0);
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 2u);
    double dE = 0, dN = 0;
    EXPECT_EQ(cl.uiGetNextPosToDraw(dE, dN), 3u);
    EXPECT_EQ(dE, E0 + 2);
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 0u);
    // Asking past the end keeps counting: 4, then 5. After the fourth element is appended the next
    // request reaches 6, so the new element stays unseen until the cursor is reset.
    EXPECT_EQ(cl.uiDrawIndex, 4u);
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 0u);
    EXPECT_EQ(cl.uiDrawIndex, 5u);
    cl.vAddElement(clAt(E0 + 3, N0));
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 0u); // 6 exceeds 4
    cl.vResetDrawCursor();
    double ad[2];
    EXPECT_EQ(cl.uiGetNextPosToDraw(ad), 1u);
    EXPECT_EQ(ad[0], E0);
    EXPECT_EQ(ad[1], N0);
}

TEST(GeoDataSet, ReadCursorIteratorsAndExtents)
{
    CTestChain cl;
    vFill(cl, {{E0, N0}, {E0 + 5, N0 + 9}, {E0 - 2, N0 + 1}, {E0 + 5, N0 - 3}});
    std::vector<double> adForward, adBackward;
    for (const CGeoDataSet::SListElement& st : cl)
        adForward.push_back(st.clPosition.dEasting);
    for (auto it = cl.rbegin(); it != cl.rend(); ++it)
        adBackward.push_back(it->clPosition.dEasting);
    EXPECT_EQ(adForward, (std::vector<double>{E0, E0 + 5, E0 - 2, E0 + 5}));
    EXPECT_EQ(adBackward, (std::vector<double>{E0 + 5, E0 - 2, E0 + 5, E0}));

    CGeoData::SExtents st;
    cl.vGetExtents(&st, 0);
    EXPECT_EQ(st.dTop, N0 + 9);
    EXPECT_EQ(st.dBottom, N0 - 3);
    EXPECT_EQ(st.dLeft, E0 - 2);
    EXPECT_EQ(st.dRight, E0 + 5);
    EXPECT_EQ(cl.pstRight, cl.pstFirst->pstNext); // a tie keeps the earlier element
    cl.vGetExtents(&st, CGeoData::I_EXTENTS_LATLON);
    EXPECT_NEAR(st.dTop, cl.pstFirst->pstNext->clPosition.dGetLatitude(), 1e-12);
    EXPECT_NEAR(st.dLeft, cl.pstFirst->pstNext->pstNext->clPosition.dGetLongitude(), 1e-12);

    // One overload copies the position out, the other hands over the address inside the chain, so
    // a write through that pointer changes the chain. Both advance the same read cursor.
    CPosition clCopy;
    EXPECT_EQ(cl.uiGetNextPosition(&clCopy), 1u);
    EXPECT_EQ(clCopy.dEasting, E0);
    CPosition* pcl = nullptr;
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 2u);
    EXPECT_EQ(pcl, &cl.pstFirst->pstNext->clPosition);
    // Cursors are independent.
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 1u);
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 3u);
}

TEST(GeoDataSet, DistancesToPathAndVertices)
{
    CTestChain clOne;
    clOne.vAddElement(clAt(E0, N0));
    for (bool bFirst : {false, true})
        for (bool bLast : {false, true})
            EXPECT_DOUBLE_EQ(clOne.dGetVertexDist(E0 + 3, N0 + 4, bFirst, bLast), 5.0);
    EXPECT_DOUBLE_EQ(clOne.dGetDist(E0 + 3, N0 + 4), 5.0);

    // Vertical, horizontal, sloped and reversed segments against the plain
    // projection; the chain is open (no segment from the last point back).
    CTestChain cl;
    const std::vector<xy> aclPath = {{0, 0}, {0, 10}, {10, 10}, {4, 2}, {20, -6}};
    std::vector<xy> aclAbs;
    for (const xy& p : aclPath)
        aclAbs.emplace_back(E0 + p.x, N0 + p.y);
    vFill(cl, aclAbs);
    // The fixed seed makes a failure repeatable.
    std::mt19937 clRandom(7);
    std::uniform_real_distribution<double> clCoord(-15.0, 25.0);
    for (int i = 0; i < 400; ++i) {
        const xy p(E0 + clCoord(clRandom), N0 + clCoord(clRandom));
        double dBest = 1e9;
        for (size_t k = 0; k + 1 < aclAbs.size(); ++k)
            dBest = std::min(dBest, CompGeom::Primitives::dDistanceToSegment(line(aclAbs[k], aclAbs[k + 1]), p, nullptr));
        EXPECT_NEAR(cl.dGetDist(p.x, p.y), dBest, 1e-6) << p.x - E0 << " " << p.y - N0;
    }
    // A single flag restricts the search to that end. From the last point the vertices (10, 10)
    // and (4, 2) are nearer, at about 18.9 and 17.9 m, yet the answer is the 20.9 m to the first.
    EXPECT_DOUBLE_EQ(cl.dGetVertexDist(E0 + 20, N0 - 6, true, false), std::hypot(20.0, 6.0));
    EXPECT_DOUBLE_EQ(cl.dGetVertexDist(E0, N0, false, true), std::hypot(20.0, 6.0));
    EXPECT_DOUBLE_EQ(cl.dGetVertexDist(E0 + 20, N0 - 6, true, true), 0.0);
    // Without flags an inner vertex counts: (4, 3) is 1 m from (4, 2).
    EXPECT_DOUBLE_EQ(cl.dGetVertexDist(E0 + 4, N0 + 3, false, false), 1.0);
}

TEST(GeoDataSet, LengthAndRemovingTheLast)
{
    CTestChain cl;
    cl.vAddElement(clAt(E0, N0));
    // Taking out the only element must also clear the first and extreme pointers, or they would
    // refer to a removed element and the next addition would not start a new chain.
    cl.vRemoveLast();
    EXPECT_TRUE(cl.bIsEmpty());
    EXPECT_EQ(cl.dLength, 0.0);
    EXPECT_EQ(cl.pstFirst, nullptr);
    EXPECT_EQ(cl.pstLeft, nullptr);
    cl.vAddElement(clAt(E0 + 1, N0));
    EXPECT_EQ(cl.pstFirst, cl.pstLast);
    EXPECT_EQ(cl.dLength, 0.0);

    cl.vAddElement(clAt(E0 + 4, N0 + 4));
    EXPECT_DOUBLE_EQ(cl.dLength, 5.0);
    cl.vRemoveLast();
    EXPECT_EQ(cl.dLength, 0.0);
    // The next step is counted from the position that is left, not the removed one.
    cl.vAddElement(clAt(E0 + 1, N0 + 2));
    // From (1, 0) to (1, 2) is 2 m; measured from the removed (4, 4) it would be about 3.6 m.
    EXPECT_DOUBLE_EQ(cl.dLength, 2.0);
    EXPECT_EQ(cl.uiGetCount(), 2u);
}

TEST(GeoDataSet, PositionsWithoutLocation)
{
    CTestChain cl;
    CPosition clNoFix; // time only
    cl.vAddElement(clNoFix);
    cl.vAddElement(clAt(E0, N0));
    cl.vAddElement(clNoFix);
    // The step to this point skips the time-only element in between and starts at the last real
    // location, (0, 0), which gives 5 m.
    cl.vAddElement(clAt(E0 + 3, N0 + 4));
    EXPECT_EQ(cl.uiGetCount(), 4u);
    // Neither the grid origin nor the time-only positions count.
    EXPECT_DOUBLE_EQ(cl.dLength, 5.0);
    CGeoData::SExtents st;
    cl.vGetExtents(&st, 0);
    EXPECT_EQ(st.dLeft, E0);
    EXPECT_EQ(st.dBottom, N0);
    // The new last element has no location, so the length must fall by the step between the two
    // located points, not by a distance to the grid origin.
    cl.vRemoveLast();
    cl.vGetExtents(&st, 0);
    EXPECT_EQ(st.dLeft, E0);
    EXPECT_EQ(cl.dLength, 0.0);

    CTestChain clOnlyTimes;
    clOnlyTimes.vAddElement(clNoFix);
    st.dTop = 42.0;
    clOnlyTimes.vGetExtents(&st, 0); // no extremes: nothing to report
    EXPECT_EQ(st.dTop, 42.0);
    EXPECT_FALSE(clOnlyTimes.bShift(0.0, 10.0));
}

TEST(GeoDataSet, AddThinned)
{
    // Below the tolerance floor everything is taken but an exact repeat.
    CTestChain clAll;
    CPosition cl = clAt(E0, N0);
    EXPECT_TRUE(clAll.bAddThinned(&cl, 0.005f));
    EXPECT_FALSE(clAll.bAddThinned(&cl, 0.005f));
    for (double d : {0.001, 0.002, 0.003}) {
        CPosition clNext = clAt(E0 + d, N0);
        EXPECT_TRUE(clAll.bAddThinned(&clNext, 0.005f));
    }
    EXPECT_EQ(clAll.uiGetCount(), 4u);

    struct SCase {
        xy clNew;
        bool bTaken;
    };
    // Newest two points (E0, N0) and (E0 + 4, N0); tolerance 0.5 m.
    const SCase astCases[] = {
        {{E0 + 6, N0 + 0.4}, false}, // on the line within tolerance, points 4 m apart
        {{E0 + 6, N0 - 0.6}, true},  // off the line
        {{E0 + 4, N0}, false},       // repeat of the newest
    };
    // A new chain for each case, since a point that was taken would change the newest two against
    // which the next is judged. The first case is 0.4 m off the line and dropped, the second 0.6 m
    // off and kept.
    for (const SCase& stCase : astCases) {
        CTestChain clThin;
        clThin.vAddElement(clAt(E0, N0));
        clThin.vAddElement(clAt(E0 + 4, N0));
        CPosition clNew = clAt(stCase.clNew.x, stCase.clNew.y);
        EXPECT_EQ(clThin.bAddThinned(&clNew, 0.5f), stCase.bTaken) << stCase.clNew.x - E0;
        EXPECT_EQ(clThin.uiGetCount(), stCase.bTaken ? 3u : 2u);
    }
    // A straight run still gets a vertex once the last two are more than 10 m apart.
    CTestChain clLong;
    clLong.vAddElement(clAt(E0, N0));
    // The gap of 10.5 m passes the 10 m limit, so the next point is taken although it lies exactly
    // on the line.
    clLong.vAddElement(clAt(E0 + 10.5, N0));
    CPosition clOn = clAt(E0 + 12, N0);
    EXPECT_TRUE(clLong.bAddThinned(&clOn, 0.5f));
}

TEST(GeoDataSet, MoveAndShift)
{
    CTestChain clEmpty;
    EXPECT_FALSE(clEmpty.bShift(1.0, 5.0));

    CTestChain cl;
    vFill(cl, {{E0, N0}, {E0 + 10, N0}, {E0 + 10, N0 + 10}});
    cl.pstLast->clPosition.vSetFlag(0x80);
    const double dLengthBefore = cl.dLength;
    // The angle is in radians clockwise from north: half pi shifts east, 0 further down shifts
    // north.
    ASSERT_TRUE(cl.bShift(CDefine::HALFPI, 7.0)); // 7 m east
    EXPECT_NEAR(cl.pstFirst->clPosition.dEasting, E0 + 7, 1e-6);
    EXPECT_NEAR(cl.pstLast->clPosition.dNorthing, N0 + 10, 1e-6);
    EXPECT_TRUE(cl.pstLast->clPosition.bTestFlag(0x80));
    CGeoData::SExtents st;
    cl.vGetExtents(&st, 0);
    EXPECT_NEAR(st.dLeft, E0 + 7, 1e-6);
    EXPECT_NEAR(st.dRight, E0 + 17, 1e-6);
    EXPECT_EQ(cl.dLength, dLengthBefore);
    EXPECT_EQ(cl.uiReadIndex, 0u);

    ASSERT_TRUE(cl.bShift(0.0, 3.0)); // north
    EXPECT_NEAR(cl.pstFirst->clPosition.dNorthing, N0 + 3, 1e-6);
    EXPECT_FALSE(cl.bMove(cl.pstFirst->clPosition, cl.pstFirst->clPosition));
}

TEST(GeoDataSet, CopiesAndEquality)
{
    CTestChain cl;
    cl.vSetID(9);
    vFill(cl, {{E0, N0}, {E0 + 3, N0 + 4}, {E0 + 6, N0}});
    CPosition* pcl = nullptr;
    // Leaves the read cursor at 1 and the draw cursor at 2, two different values that show whether
    // a copy takes each of them over.
    cl.uiGetNextPosition(&pcl);
    cl.uiGetNextPosToDraw(&pcl);
    cl.uiGetNextPosToDraw(&pcl);

    CTestChain clCopy(cl);
    EXPECT_TRUE(clCopy == cl);
    EXPECT_EQ(clCopy.uiReadIndex, 1u);
    EXPECT_EQ(clCopy.uiGetNextPosToDraw(&pcl), 3u);
    EXPECT_EQ(pcl, &clCopy.pstLast->clPosition);
    EXPECT_FALSE(clCopy == cl); // the draw cursors now differ
    clCopy.pstLast->clPosition.dEasting += 0.001;
    cl.vResetDrawCursor();
    clCopy.vResetDrawCursor();
    EXPECT_FALSE(clCopy == cl);

    cl.vEnableBinTree(2.0, 100.0);
    cl.eMethod = CGeoData::I_METHOD_MARK;
    // Building from a base pointer is a conversion, not a full copy: method, class, points and the
    // tree switch are taken over, while the number 9 is not and the state becomes closed.
    CTestChain clFrom(static_cast<const CGeoDataSet*>(&cl));
    EXPECT_EQ(clFrom.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(clFrom.eMethod, CGeoData::I_METHOD_MARK);
    EXPECT_EQ(clFrom.ucClass, cl.ucClass);
    EXPECT_EQ(clFrom.uiGetID(), 0u);
    EXPECT_EQ(clFrom.uiGetCount(), 3u);
    EXPECT_TRUE(clFrom.bBinTree);
    EXPECT_TRUE(clFrom.bInWorkedArea(E0 + 3, N0 + 3));
    EXPECT_EQ(cl.uiReadIndex, 0u); // the source was walked with its cursor
}

TEST(GeoDataSet, RemovingTheLastKeepsCursorsValid)
{
    CTestChain cl;
    vFill(cl, {{E0, N0}, {E0 + 1, N0}});
    CPosition* pcl = nullptr;
    while (cl.uiGetNextPosition(&pcl) != 0) {
    }
    while (cl.uiGetNextPosToDraw(&pcl) != 0) {
    }
    cl.vRemoveLast();
    // The draw cursor stood past the removed element and now stands at the
    // end; the read cursor starts again (the extents are walked with it).
    EXPECT_EQ(cl.uiGetNextPosToDraw(&pcl), 0u);
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 1u);
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 0u);
    // A read that found the end does not lose what is appended later: the new second element comes
    // back as 2.
    cl.vAddElement(clAt(E0 + 2, N0));
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 2u);
    EXPECT_EQ(pcl->dEasting, E0 + 2);
    // Emptying also rewinds reading. Even after a request on the empty chain, the next element
    // added is number 1.
    cl.vRemoveAll();
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_NONE);
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 0u);
    cl.vAddElement(clAt(E0, N0));
    EXPECT_EQ(cl.uiGetNextPosition(&pcl), 1u);
}
