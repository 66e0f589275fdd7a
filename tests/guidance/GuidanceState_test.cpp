// The engine's state: construction, the swath width, switching in guideline,
// circle and applied data, clearing, counters, and who deletes which set.
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygon.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/Guidance.h"

#include "../fielddata/FieldFixtures.h"
#include "BoardRoot.h"
#include "EngineFixes.h"
#include "EngineOnSets.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using EngineFixes::clFix;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// Both line builders below raise this before using it, so the first line gets id 101 and no two
// lines built in this run share an id.
unsigned int s_uiNextID = 100; // stored lines need an id

// The coordinates are offsets from the fixture's origin: a point at x = 10 has the easting D_E0 +
// 10. No test deletes the returned line after adding it to a set; from then on it is reached
// through the set or the engine.
CGuideline* pclStraight(double dX0, double dY0, double dX1, double dY1, bool bActive)
{
    auto* pcl = new CGuideline(0, 0);
    pcl->vSetID(++s_uiNextID);
    pcl->vSetBoomWidth(5.0);
    CPosition clA = clFix(dX0, dY0, 0), clB = clFix(dX1, dY1, 0);
    pcl->vAddElement(&clA, true);
    pcl->vAddElement(&clB, true);
    pcl->vSetActive(bActive);
    return pcl;
}

// The points go in before vEndCurve, and the active mark is set last, on the finished curve.
CGuideCurvedAB* pclCurved(int iPoints, bool bActive)
{
    auto* pcl = new CGuideCurvedAB;
    pcl->vSetID(++s_uiNextID);
    pcl->vSetBoomWidth(5.0);
    for (int i = 0; i < iPoints; ++i) {
        // The points bend away from a straight line: with nine points the last has i = 8 and lies
        // at (80, 12.8), the end that the reload test looks for.
        CPosition cl = clFix(10.0 * i, 0.2 * i * i, 0);
        pcl->vAddElement(&cl, true);
    }
    pcl->vEndCurve();
    pcl->vSetActive(bActive);
    return pcl;
}

CGeoObjectSet* pclGuidelineSet()
{
    auto* pcl = new CGeoObjectSet(0, 0);
    pcl->vSetFileType(CKeyword::I_FT_GLN);
    return pcl;
}

// No boom width is set here, unlike in the line builders, so a width found on a circle later was
// put there by the engine.
CGuideCircle* pclCircle(double dRadius, bool bActive)
{
    auto* pcl = new CGuideCircle;
    pcl->vSetCircle(EngineFixes::D_E0, EngineFixes::D_N0, dRadius);
    pcl->vSetActive(bActive ? 1 : 0);
    return pcl;
}

// Class 0 counts objects of every class, which is how the tests get one total for a set holding
// straight, curved and adaptive lines.
unsigned int uiCount(const CGeoObjectSet* pclSet, int iClass) { return pclSet->uiGetObjCount(iClass); }

} // namespace

TEST(GuidanceState, ConstructsAsTheModelDoes)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    EXPECT_EQ(cl.eGetPattern(), Guidance::I_PATTERN_AB);
    EXPECT_EQ(cl.dGetSwathWidth(), 5.0);
    EXPECT_EQ(cl.uiGetGuidelineCounter(), 1u);
    EXPECT_EQ(cl.uiGetRecordCounter(), 0u);
    // The flags are joined with "or" inside EXPECT_FALSE, so a single one being set fails the
    // check.
    EXPECT_FALSE(cl.bHaveABLine() || cl.bHaveCurvedAB() || cl.bHaveAdaptiveCurve() || cl.bHaveCircle() ||
                 cl.bHaveNecklace());
    EXPECT_FALSE(cl.bLastDirectionsValid());
    EXPECT_EQ(cl.dGetNecklaceArea(), 0.0);
    EXPECT_EQ(cl.pclGetGuidePolygonSet(), nullptr);
    ASSERT_NE(cl.pclGetRecordMesh(), nullptr);
    EXPECT_EQ(cl.pclGetRecordMesh()->dCellSize, 6.25);
    // No record set until the first fix, which creates an empty one.
    EXPECT_EQ(clSets.pclGetRecordObjectSet(), nullptr);
    // Both flags are false, so creating the record set depends on the fix alone and not on
    // anything being applied.
    cl.vNewPosition(clFix(0.0, 0.0, 1000), false, false);
    ASSERT_NE(clSets.pclGetRecordObjectSet(), nullptr);
    EXPECT_EQ(clSets.pclGetRecordObjectSet()->iGetFileType(), CKeyword::I_FT_RCD);
}

// Behind begins strictly beyond a right angle: exactly π/2 is not behind, 0.01 rad more is, and at
// 1.5π the boom is no longer behind. Without a provider the engine answers true.
TEST(GuidanceState, BoomBehindFromTheProviderAndTrueWithoutOne)
{
    const struct {
        double dSideAngle;
        bool bBehind;
    } astCases[] = {{0.0, false}, {M_PI, true}, {M_PI / 2, false}, {M_PI / 2 + 0.01, true}, {1.5 * M_PI, false}};
    for (const auto& st : astCases) {
        EngineFixes::CFixedBoomOffset clBoom(1.0, 0.0, st.dSideAngle);
        TestSupport::CEngineOnSets clSets(&clBoom);
        EXPECT_EQ(clSets.clGuidance().bBoomBehindAntenna(), st.bBehind) << st.dSideAngle;
    }
    TestSupport::CEngineOnSets clNone(nullptr);
    EXPECT_TRUE(clNone.clGuidance().bBoomBehindAntenna());
}

TEST(GuidanceState, PatternCountersAndContinuation)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    cl.vSetPattern(Guidance::I_PATTERN_CIRCLE);
    EXPECT_EQ(cl.eGetPattern(), Guidance::I_PATTERN_CIRCLE);
    cl.vSetPattern(Guidance::I_PATTERN_NONE);
    EXPECT_EQ(cl.eGetPattern(), Guidance::I_PATTERN_NONE);
    // EXPECT_DEATH runs the call in a child process, so the engine used below keeps its pattern.
    // The text is matched against the error output and repeats the checked condition, so renaming
    // the parameter there means changing it here too.
    EXPECT_DEATH(cl.vSetPattern(Guidance::I_PATTERN_HEADLAND), "ePattern_ != Guidance::I_PATTERN_HEADLAND");

    // The counter only moves up: after 17, neither 3 nor 0 lowers it.
    cl.vRaiseRecordCounter(17);
    EXPECT_EQ(cl.uiGetRecordCounter(), 17u);
    cl.vRaiseRecordCounter(3);
    EXPECT_EQ(cl.uiGetRecordCounter(), 17u);
    cl.vRaiseRecordCounter(0);
    EXPECT_EQ(cl.uiGetRecordCounter(), 17u);

    CGeoObjectSet* pclSet = pclGuidelineSet();
    // The continuation mode is read back from the curved line the engine holds, so an active curve
    // must be switched in first.
    pclSet->vAddElement(pclCurved(4, true));
    clSets.vSwitchGuidelineData(pclSet);
    ASSERT_TRUE(cl.bHaveCurvedAB());
    cl.vSetCurvedABContinuationMode(CGuideCurvedAB::I_CONTINUE_HEADING);
    EXPECT_EQ(cl.pclGetCurvedAB()->m_eContinuation, CGuideCurvedAB::I_CONTINUE_HEADING);
}

TEST(GuidanceState, SameWidthChangesNothingNewWidthClearsEveryHaveFlag)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    CGeoObjectSet* pclLines = pclGuidelineSet();
    // This one active curve gives two of the flags checked below, because the engine also builds a
    // straight line through its ends.
    pclLines->vAddElement(pclCurved(4, true));
    // No vSetActive call is needed: a newly constructed adaptive curve is already taken as active.
    pclLines->vAddElement(new CGuideAdaptiveCurve);
    clSets.vSwitchGuidelineData(pclLines);
    auto* pclCircles = new CGeoObjectSet(0, 0);
    pclCircles->vAddElement(pclCircle(100.0, true));
    clSets.vSwitchGuideCircleData(pclCircles);
    auto* pclNecklace = new CGuidePolygonSet(0, 0);
    // A polygon without any points is enough for the engine to report a necklace.
    pclNecklace->vAddElement(new CGuidePolygon);
    clSets.vSwitchNecklaceData(pclNecklace);
    ASSERT_TRUE(cl.bHaveABLine() && cl.bHaveCurvedAB() && cl.bHaveAdaptiveCurve() && cl.bHaveCircle() &&
                cl.bHaveNecklace());
    EXPECT_EQ(cl.pclGetGuidePolygonSet(), pclNecklace);

    // With both flags true the fix opens a spray line. Its pointer serves as a marker: if it is
    // unchanged after a width call, the engine did not reset its current line.
    cl.vNewPosition(clFix(0.0, 0.0, 1000), true, true);
    const CPolylineRecord* pclLine = cl.pclGetCurrSprayLine();
    ASSERT_NE(pclLine, nullptr);
    // 5.0 is the width the engine already has, so the call must leave the spray line and the
    // guidance untouched.
    cl.vSetSwathWidth(5.0);
    EXPECT_EQ(cl.pclGetCurrSprayLine(), pclLine);
    EXPECT_TRUE(cl.bHaveABLine() && cl.bHaveCurvedAB() && cl.bHaveCircle() && cl.bHaveNecklace());

    // A really different width ends the current spray line and drops all guidance, so a caller has
    // to switch the data in again before it can guide.
    cl.vSetSwathWidth(6.0);
    EXPECT_EQ(cl.pclGetCurrSprayLine(), nullptr);
    EXPECT_FALSE(cl.bHaveABLine());
    EXPECT_FALSE(cl.bHaveCurvedAB());
    EXPECT_FALSE(cl.bHaveAdaptiveCurve());
    EXPECT_FALSE(cl.bHaveCircle());
    EXPECT_FALSE(cl.bHaveNecklace());
    EXPECT_EQ(cl.dGetSwathWidth(), 6.0);
    // The necklace set was deleted with its variable cleared, not dropped.
    EXPECT_EQ(clSets.pclGetNecklaceSet(), nullptr);
    // The lines stay in their set, deactivated: the rebuilt curved line in
    // place of the stored one, the straight line through its ends, the
    // adaptive curve.
    EXPECT_EQ(uiCount(clSets.pclGetGuidelineSet(), 0), 3u);
    // The cast is unchecked and holds because the set contains only line classes here. Iterating
    // with class 0 visits all three of them.
    for (auto it = clSets.pclGetGuidelineSet()->begin(0); it != clSets.pclGetGuidelineSet()->end(); ++it)
        EXPECT_FALSE(static_cast<CGuidelineBase*>(*it)->bIsActive());
}

TEST(GuidanceState, InactiveLinesGiveNoGuidanceActiveOnesAreRebuilt)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    {
        CGeoObjectSet* pclSet = pclGuidelineSet();
        // An inactive line is neither used nor rebuilt, so the set keeps exactly the one object it
        // was given.
        pclSet->vAddElement(pclStraight(0.0, 0.0, 0.0, 100.0, false));
        clSets.vSwitchGuidelineData(pclSet);
        EXPECT_FALSE(cl.bHaveABLine());
        EXPECT_FALSE(cl.bHaveCurvedAB());
        EXPECT_EQ(uiCount(clSets.pclGetGuidelineSet(), 0), 1u);
    }
    {
        CGeoObjectSet* pclSet = pclGuidelineSet();
        pclSet->vAddElement(pclCurved(5, false));
        clSets.vSwitchGuidelineData(pclSet);
        EXPECT_FALSE(cl.bHaveABLine());
        EXPECT_FALSE(cl.bHaveCurvedAB());
    }
    // An active straight line: the straight line and a curved line through
    // its two points, both new and in the set; the stored straight line is
    // replaced.
    {
        CGeoObjectSet* pclSet = pclGuidelineSet();
        pclSet->vAddElement(pclStraight(0.0, 0.0, 0.0, 100.0, false));
        // The active line is deliberately the second one, and 10 m east of the first, so that the
        // easting of point A shows which of the two was used.
        pclSet->vAddElement(pclStraight(10.0, 0.0, 10.0, 100.0, true));
        clSets.vSwitchGuidelineData(pclSet);
        ASSERT_TRUE(cl.bHaveABLine());
        ASSERT_TRUE(cl.bHaveCurvedAB());
        // Two straight lines remain: the inactive one and the rebuilt one, which took the place of
        // the stored active line. The curved line through the same two points is the third object.
        EXPECT_EQ(uiCount(pclSet, CGeoData::I_CLASS_GUIDELINE), 2u);
        EXPECT_EQ(uiCount(pclSet, CGeoData::I_CLASS_GUIDETURN), 1u);
        EXPECT_NEAR(cl.pclGetABLine()->clGetPointA().dEasting, EngineFixes::D_E0 + 10.0, 1e-9);
        EXPECT_NEAR(cl.pclGetABLine()->clGetPointB().dNorthing, EngineFixes::D_N0 + 100.0, 1e-9);
        EXPECT_TRUE(cl.pclGetABLine()->bIsActive());
        EXPECT_TRUE(pclSet->bIsAMember(cl.pclGetCurvedAB()));
        EXPECT_EQ(cl.pclGetCurvedAB()->uiGetCount(), 2u);
    }
    // An active adaptive curve is taken as it is.
    {
        CGeoObjectSet* pclSet = pclGuidelineSet();
        // The inactive curve comes first in the set, so taking simply the first adaptive curve
        // would fail the pointer check below.
        auto* pclInactive = new CGuideAdaptiveCurve;
        pclInactive->vSetActive(false);
        pclSet->vAddElement(pclInactive);
        auto* pclActive = new CGuideAdaptiveCurve;
        pclSet->vAddElement(pclActive);
        clSets.vSwitchGuidelineData(pclSet);
        EXPECT_TRUE(cl.bHaveAdaptiveCurve());
        EXPECT_EQ(cl.pclGetAdaptiveCurve(), pclActive);
        // Null is a valid argument: the engine then lets go of its adaptive curve, both the flag
        // and the pointer.
        clSets.vSwitchGuidelineData(nullptr);
        EXPECT_FALSE(cl.bHaveAdaptiveCurve());
        EXPECT_EQ(cl.pclGetAdaptiveCurve(), nullptr);
    }
}

// Loading the guideline file, switching it in and saving it again (start-up,
// width change) must not make the set or the file grow.
TEST(GuidanceState, ReloadingTheGuidelinesDoesNotGrowTheSetOrTheFile)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/guidelines.gln");
    {
        CGeoObjectSet clSet(0, 0);
        clSet.vSetFileType(CKeyword::I_FT_GLN);
        clSet.vAddElement(pclStraight(0.0, 0.0, 60.0, 0.0, false));
        // This line and the curve are both active. The curve decides: the straight line found
        // after switching ends 12.8 m north, where the curve ends, and not at this line's 2 m.
        clSet.vAddElement(pclStraight(0.0, 0.0, 80.0, 2.0, true));
        clSet.vAddElement(pclCurved(9, true));
        ASSERT_EQ(FieldFixtures::iSaveSet(strFile, CKeyword::I_FT_GLN, clSet), 0);
    }
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    // The first run reads the hand-built set, the later ones read what the run before wrote. An
    // object added on each switch would therefore show up as a count above three in the next run.
    for (int iRun = 0; iRun < 3; ++iRun) {
        auto* pclSet = new CGeoObjectSet(0, 0);
        pclSet->vSetFileType(CKeyword::I_FT_GLN);
        ASSERT_EQ(FieldFixtures::iLoadSet(strFile, CKeyword::I_FT_GLN, pclSet), Guidance::I_LOAD_SUCCESS);
        ASSERT_EQ(uiCount(pclSet, 0), 3u) << "run " << iRun;
        clSets.vSwitchGuidelineData(pclSet);
        // The counts by class add up to the three objects loaded: the inactive straight line, the
        // rebuilt straight line and the rebuilt curve.
        EXPECT_EQ(uiCount(pclSet, CGeoData::I_CLASS_GUIDELINE), 2u) << "run " << iRun;
        EXPECT_EQ(uiCount(pclSet, CGeoData::I_CLASS_GUIDETURN), 1u) << "run " << iRun;
        ASSERT_TRUE(cl.bHaveCurvedAB());
        ASSERT_TRUE(cl.bHaveABLine());
        EXPECT_EQ(cl.pclGetCurvedAB()->uiGetCount(), 9u);
        // The straight line runs from the curve's first to its last point.
        EXPECT_NEAR(cl.pclGetABLine()->clGetPointB().dEasting, EngineFixes::D_E0 + 80.0, 0.03);
        // The curve's last point has i = 8, so its northing offset is 0.2 * 64 = 12.8. The
        // tolerance leaves room for the rounding of coordinates stored in the file.
        EXPECT_NEAR(cl.pclGetABLine()->clGetPointB().dNorthing, EngineFixes::D_N0 + 0.2 * 64, 0.03);
        std::remove(strFile.c_str()); // saved as a new file, as the data controller does
        ASSERT_EQ(FieldFixtures::iSaveSet(strFile, CKeyword::I_FT_GLN, *pclSet), 0);
        // The width changes after the save. The lines in memory are deactivated, but the file
        // still has them active, so the last run must find its guidance again, now at a width of
        // 6.0.
        if (iRun == 1)
            cl.vSetSwathWidth(6.0);
    }
    // Ids of the rebuilt lines keep rising.
    EXPECT_GT(cl.pclGetABLine()->uiGetID(), cl.pclGetCurvedAB()->uiGetID());
}

TEST(GuidanceState, CircleSetsInactiveCirclesAndEmptySets)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    {
        auto* pclSet = new CGeoObjectSet(0, 0);
        // If no circle is active, the first one in the set is used. Lines differ in this: an
        // inactive line gives no guidance at all.
        CGuideCircle* pclFirst = pclCircle(50.0, false);
        pclSet->vAddElement(pclFirst);
        pclSet->vAddElement(pclCircle(60.0, false));
        clSets.vSwitchGuideCircleData(pclSet);
        EXPECT_TRUE(cl.bHaveCircle());
        EXPECT_EQ(cl.pclGetGuideCircle(), pclFirst);
        // The builder set no width, so this 5.0 is the engine's swath width, given to the circle
        // when it was switched in.
        EXPECT_EQ(pclFirst->dGetBoomWidth(), 5.0);
    }
    {
        auto* pclSet = new CGeoObjectSet(0, 0);
        pclSet->vAddElement(pclCircle(50.0, false));
        // An active circle takes precedence over an earlier inactive one.
        CGuideCircle* pclActive = pclCircle(60.0, true);
        pclSet->vAddElement(pclActive);
        clSets.vSwitchGuideCircleData(pclSet);
        EXPECT_EQ(cl.pclGetGuideCircle(), pclActive);
    }
    // A set without circles counts as having none, and the pointer to the circle of the previous
    // set must not survive the switch.
    clSets.vSwitchGuideCircleData(new CGeoObjectSet(0, 0));
    EXPECT_FALSE(cl.bHaveCircle());
    EXPECT_EQ(cl.pclGetGuideCircle(), nullptr);
}

// With the flag true the engine leaves the replaced set alive and the caller has to delete it.
// Passing the set already in use deletes nothing, whatever the flag says.
TEST(GuidanceState, KeepFlagHandsTheOldSetBack)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();

    CGeoObjectSet* pclOldLines = clSets.pclGetGuidelineSet();
    // The curve is put straight into the set the engine already holds; it gives guidance only once
    // the set is switched in again.
    pclOldLines->vAddElement(pclCurved(4, true));
    cl.vSwitchGuidelineData(pclOldLines, true); // the same set again: nothing deleted
    ASSERT_EQ(clSets.pclGetGuidelineSet(), pclOldLines);
    ASSERT_TRUE(cl.bHaveCurvedAB());
    cl.vSwitchGuidelineData(pclGuidelineSet(), true);
    EXPECT_FALSE(cl.bHaveCurvedAB());
    // The two objects are the curve and the straight line built through its ends. Reading them
    // here relies on the old set being kept.
    EXPECT_EQ(uiCount(pclOldLines, 0), 2u); // still alive: the caller has it back
    delete pclOldLines;

    CGeoObjectSet* pclOldCircles = clSets.pclGetCircleSet();
    pclOldCircles->vAddElement(pclCircle(40.0, true));
    // The flag is false, yet the set must survive, because old and new are the same object. The
    // next call then replaces it with the flag true.
    cl.vSetCircleData(pclOldCircles, false);
    cl.vSetCircleData(new CGeoObjectSet(0, 0), true);
    EXPECT_EQ(uiCount(pclOldCircles, CGeoData::I_CLASS_GUIDECIRCLE), 1u);
    delete pclOldCircles;

    // Two fixes with both flags true leave one polyline record in the set, which is counted after
    // the switch to show that the kept set still has its contents.
    cl.vNewPosition(clFix(0.0, 0.0, 1000), true, true);
    cl.vNewPosition(clFix(5.0, 0.0, 2000), true, true);
    CRecordObjectSet* pclOldRecords = clSets.pclGetRecordObjectSet();
    auto* pclNew = new CRecordObjectSet(0, 0);
    cl.vSetAppliedData(pclNew, true);
    EXPECT_EQ(cl.pclGetCurrSprayLine(), nullptr); // no line left pointing into the old set
    EXPECT_EQ(clSets.pclGetRecordObjectSet(), pclNew);
    EXPECT_EQ(pclOldRecords->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD), 1u);
    delete pclOldRecords;
    cl.vSetAppliedData(pclNew, false); // the same set again: not deleted
    EXPECT_EQ(clSets.pclGetRecordObjectSet(), pclNew);
    EXPECT_EQ(pclNew->uiGetObjCount(), 0u);
}

TEST(GuidanceState, AppliedDataIsSwitchedClearedAndMeshedWithItsRadii)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    auto* pclSet = new CRecordObjectSet(0, 0);
    auto* pclRecord = new CPolylineRecord;
    pclRecord->vSetID(4);
    pclRecord->fWidth = 4.0f;
    pclRecord->fActualRate = 1.0f;
    // The three points run 20 m due north. With the record width of 4 m this gives the 80 square
    // metres expected below.
    for (int i = 0; i < 3; ++i) {
        CPosition clPoint = clFix(0.0, 10.0 * i, 1000 * i);
        pclRecord->vAddElement(&clPoint);
    }
    pclSet->vAddElement(pclRecord);
    clSets.vSwitchAppliedData(pclSet);
    EXPECT_EQ(clSets.pclGetRecordObjectSet(), pclSet);
    // The radii start from half the record width, 4.0 / 2 = 2.0, and not from the swath width. The
    // inner one becomes 3.25 and the outer one 8.25, where the 6.25 added equals the mesh cell
    // size of a new engine.
    EXPECT_FLOAT_EQ(pclRecord->fInnerRadius, 2.0f + 1.25f);
    EXPECT_FLOAT_EQ(pclRecord->fInnerRadiusSq, 3.25f * 3.25f);
    EXPECT_FLOAT_EQ(pclRecord->fOuterRadius, 2.0f + 6.25f);
    EXPECT_FLOAT_EQ(pclRecord->fHalfWidthSq, 4.0f);
    EXPECT_NEAR(pclRecord->pstHead->clPosition.dSegmentBearing, 0.0, 1e-9); // due north
    EXPECT_GT(cl.pclGetRecordMesh()->uiGetEntryCount(), 0u);
    cl.vNewPosition(clFix(100.0, 100.0, 60000), false, false);
    // The point is 1.5 m beside the recorded line, inside the half width of 2 m, and halfway along
    // its first segment.
    EXPECT_TRUE(cl.bIsApplied(clFix(1.5, 5.0, 0)));
    EXPECT_NEAR(cl.dGetAppliedArea(), 80.0, 1e-3);

    // Clearing leaves an empty record set, not a null one, and empties the mesh as well. The point
    // found applied a moment ago must no longer be found.
    cl.vClearAppliedData();
    ASSERT_NE(clSets.pclGetRecordObjectSet(), nullptr);
    EXPECT_EQ(clSets.pclGetRecordObjectSet()->uiGetObjCount(), 0u);
    EXPECT_EQ(clSets.pclGetRecordObjectSet()->iGetFileType(), CKeyword::I_FT_RCD);
    EXPECT_EQ(cl.pclGetRecordMesh()->uiGetEntryCount(), 0u);
    EXPECT_FALSE(cl.bIsApplied(clFix(1.5, 5.0, 0)));
}

TEST(GuidanceState, DestructorDeletesTheRecordSetAndClearsItsVariable)
{
    CGeoObjectSet* pclLines = pclGuidelineSet();
    CGeoObjectSet* pclCircles = new CGeoObjectSet(0, 0);
    // The engine takes this variable by reference: it stores the set it creates here and writes
    // null back when destroyed. The variable must therefore outlive the engine, which is why the
    // engine lives in an inner scope.
    CRecordObjectSet* pclRecords = nullptr;
    CGuidePolygonSet* pclNecklace = nullptr;
    {
        CGuidance cl(true, 5.0, pclLines, pclRecords, pclCircles, nullptr, nullptr, nullptr, nullptr, 1, 0,
                     pclNecklace, nullptr, nullptr);
        cl.vNewPosition(clFix(0.0, 0.0, 1000), true, true);
        cl.vNewPosition(clFix(5.0, 0.0, 2000), true, true);
        cl.vNewPosition(clFix(10.0, 0.0, 3000), true, true);
        ASSERT_NE(pclRecords, nullptr);
    }
    EXPECT_EQ(pclRecords, nullptr);
    // The other sets are their holder's.
    delete pclLines;
    delete pclCircles;
}

TEST(GuidanceState, ClearAllRemovesEveryObjectOfTheKind)
{
    TestSupport::CEngineOnSets clSets(nullptr);
    CGuidance& cl = clSets.clGuidance();
    CGeoObjectSet* pclLines = pclGuidelineSet();
    // After switching, the set holds four objects: this inactive line, the rebuilt curve, the
    // straight line through its ends and the adaptive curve.
    pclLines->vAddElement(pclStraight(0.0, 0.0, 0.0, 50.0, false));
    pclLines->vAddElement(pclCurved(4, true));
    pclLines->vAddElement(new CGuideAdaptiveCurve);
    clSets.vSwitchGuidelineData(pclLines);
    auto* pclCircles = new CGeoObjectSet(0, 0);
    pclCircles->vAddElement(pclCircle(30.0, true));
    pclCircles->vAddElement(pclCircle(40.0, false));
    clSets.vSwitchGuideCircleData(pclCircles);
    ASSERT_TRUE(cl.bHaveABLine() && cl.bHaveCurvedAB() && cl.bHaveAdaptiveCurve() && cl.bHaveCircle());

    // Both straight lines go, the inactive one included, and the curve they were derived from
    // stays. The total falls from four to two, and the next two calls bring it to zero.
    cl.vClearAllAB();
    EXPECT_FALSE(cl.bHaveABLine());
    EXPECT_EQ(uiCount(pclLines, CGeoData::I_CLASS_GUIDELINE), 0u);
    EXPECT_EQ(uiCount(pclLines, 0), 2u);
    cl.vClearAllCurvedAB();
    EXPECT_FALSE(cl.bHaveCurvedAB());
    EXPECT_EQ(cl.pclGetCurvedAB(), nullptr);
    EXPECT_EQ(uiCount(pclLines, CGeoData::I_CLASS_GUIDETURN), 0u);
    cl.vClearAllAdaptiveCurve();
    EXPECT_FALSE(cl.bHaveAdaptiveCurve());
    EXPECT_EQ(uiCount(pclLines, 0), 0u);
    // The inactive circle is removed along with the active one. The set itself stays in place,
    // empty.
    cl.vClearAllCircle();
    EXPECT_FALSE(cl.bHaveCircle());
    EXPECT_EQ(cl.pclGetGuideCircle(), nullptr);
    EXPECT_EQ(uiCount(pclCircles, 0), 0u);
}
