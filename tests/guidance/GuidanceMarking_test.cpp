// Marking of the guidance engine: adaptive curve, circle, necklace, aborts,
// nudges and shifts, driven through the engine's fix cycle where the marking
// collects from fixes.
#include "guidance/Guidance.h"

#include "LocalPlane.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/RecordObjectSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestSupport::clAt;
using TestSupport::stLocal;

// Used to turn the degree angles of the arcs below into radians.
constexpr double D_PI = 3.141592653589793;

// A fix is a plane position plus its time of day in milliseconds. The stamp has to be set
// separately because clAt takes only the two coordinates.
CPosition clFix(double x, double y, int iMs)
{
    CPosition cl = clAt(x, y);
    cl.iMsOfDay = iMs;
    return cl;
}

// The engine as the model holds it, with its data sets (owned here) and
// optional starting lines (handed in, held by the guideline set).
class CEngine {
public:
    // A starting line goes in twice: into the guideline set, which holds it from then on, and to
    // the engine as its current line. The caller passes a fresh heap object and does not delete
    // it. The sets are filled before the engine is built, so the engine finds its line already in
    // the set.
    explicit CEngine(double dWidth, CGuideline* pclABLine = nullptr, CGuideCurvedAB* pclCurvedAB = nullptr)
        : m_pclGuidelines(new CGeoObjectSet(0, 0)), m_pclCircles(new CGeoObjectSet(0, 0))
    {
        if (pclABLine != nullptr)
            m_pclGuidelines->vAddElement(pclABLine);
        if (pclCurvedAB != nullptr)
            m_pclGuidelines->vAddElement(pclCurvedAB);
        // The necklace member is handed over as a null pointer that the engine later fills and
        // clears itself; the necklace tests read the result back from m_pclNecklace.
        m_pclEngine = std::make_unique<CGuidance>(true, dWidth, m_pclGuidelines, m_pclRecords, m_pclCircles,
                                                  pclABLine, nullptr, pclCurvedAB, nullptr, 1, 0, m_pclNecklace,
                                                  nullptr, nullptr);
    }
    ~CEngine()
    {
        // The engine goes first because it still works with the sets deleted below. Left to the
        // member's own destruction, it would outlive them, since members are destroyed only after
        // this body has run.
        m_pclEngine.reset();
        delete m_pclGuidelines;
        delete m_pclCircles;
        // This is whatever necklace the engine last left here; after an abort it is null and the
        // delete does nothing.
        delete m_pclNecklace;
    }

    CGuidance& operator*() { return *m_pclEngine; }
    // With this operator, clEngine->x asks the engine while clEngine.x reads the fixture, so the
    // tests can compare the engine's view with the content of its sets.
    CGuidance* operator->() { return m_pclEngine.get(); }

    // Fixes along the points, one second apart, nothing sprayed.
    void vDrive(const std::vector<xy>& astPoints)
    {
        for (const xy& p : astPoints) {
            // The clock is a member and runs on between calls, so two drives in a row look like
            // one journey with rising times. The points are taken as they are, without filling in
            // between them.
            m_pclEngine->vNewPosition(clFix(p.x, p.y, m_iMs), false, false);
            m_iMs += 1000;
        }
    }

    CGeoObjectSet* m_pclGuidelines;
    CRecordObjectSet* m_pclRecords = nullptr;
    CGeoObjectSet* m_pclCircles;
    CGuidePolygonSet* m_pclNecklace = nullptr;
    // Time of the next fix: 36000000 ms is 10:00:00.
    int m_iMs = 36000000;

private:
    std::unique_ptr<CGuidance> m_pclEngine;
};

// Points on the circle of radius r around (cx, cy) from angle a0 to a1 (degrees) in steps.
std::vector<xy> astArc(double cx, double cy, double r, double a0, double a1, double dStep)
{
    std::vector<xy> ast;
    // The small allowance keeps the end angle in the list although repeated adding of dStep
    // gathers rounding errors. From 0 to 210 in steps of 17.5 this gives 13 points, from 180 to
    // 540 in steps of 5 it gives 73, the last one back at the place of the first. Angles run
    // counterclockwise from east.
    for (double a = a0; a <= a1 + 1e-9; a += dStep)
        ast.emplace_back(cx + r * std::cos(a * D_PI / 180.0), cy + r * std::sin(a * D_PI / 180.0));
    return ast;
}

// Returns iSteps + 1 points with both ends included, so 60 m in 15 steps are 16 points 4 m apart.
// iSteps is a divisor and must be at least 1.
std::vector<xy> astStraight(double x0, double y0, double x1, double y1, int iSteps)
{
    std::vector<xy> ast;
    for (int i = 0; i <= iSteps; ++i)
        ast.emplace_back(x0 + (x1 - x0) * i / iSteps, y0 + (y1 - y0) * i / iSteps);
    return ast;
}

// A straight line from (0, 0) to (0, 100): heading north, left is west.
CGuideline* pclNorthLine(double dWidth)
{
    // The order of the two points sets the direction: A in the south, B in the north. Swapping
    // them would turn left into right and flip the signs the shift test expects.
    auto* pcl = new CGuideline(0, 0);
    pcl->vSetID(1);
    pcl->vSetBoomWidth(dWidth);
    CPosition clA = clAt(0.0, 0.0), clB = clAt(0.0, 100.0);
    pcl->vAddElement(&clA);
    pcl->vAddElement(&clB);
    pcl->vSetActive(true);
    return pcl;
}

CGuideCurvedAB* pclNorthCurve(double dWidth)
{
    // The curve is built like a recording: cleared, given its record width, filled with 11 points
    // 10 m apart, then ended. It lies on the same ground as the straight line above, so both kinds
    // can be tested with the same numbers.
    auto* pcl = new CGuideCurvedAB();
    pcl->vSetID(1);
    pcl->vSetBoomWidth(dWidth);
    pcl->vClearCurve();
    pcl->vSetRecordWidth(1.0);
    for (int i = 0; i <= 10; ++i)
        pcl->vAddElement(clAt(0.0, 10.0 * i));
    pcl->vEndCurve();
    pcl->vSetActive(true);
    return pcl;
}

// ---- nudges and shifts ---------------------------------------------------

struct SNudgeCase {
    double dVehicleX; // east of the line
    // True moves the line only as far as needed to put its nearest pass under the vehicle; false
    // moves the line itself there, over the full distance.
    bool bFold;
    double dLineX;    // where the line lies afterwards
};

// For a vehicle at -17, one width of 10 leaves 7 m to the left, more than half a width, so the
// line goes 3 m to the right instead. From x = 3 its passes lie at -7 and -17, and the vehicle is
// on one. Without folding, a vehicle at 17 pulls the line to 17.
TEST(GuidanceMarking, NudgeMovesTheNearestPassOntoTheVehicle)
{
    // Width 10; the vehicle 13 m left of the line moves it 3 m, 17 m left -3 m
    // (the next pass is nearer); the same on the right with the signs turned.
    const SNudgeCase astCases[] = {
        {-13.0, true, -3.0}, {-17.0, true, 3.0}, {13.0, true, 3.0},  {17.0, true, -3.0},
        {-3.0, true, -3.0},  {-25.0, true, 5.0}, {-13.0, false, -13.0}, {17.0, false, 17.0},
    };
    // The case at -25 is a tie, 5 m either way, and the expected 5 fixes which side wins. Each
    // case gets a new engine because a nudge changes the line the next one would start from.
    for (const SNudgeCase& st : astCases) {
        SCOPED_TRACE(st.dVehicleX);
        CEngine clEngine(10.0, pclNorthLine(10.0));
        ASSERT_TRUE(clEngine->vNudgeAB(clAt(st.dVehicleX, 50.0), st.bFold));
        // Both ends are checked, since a nudge must move the line in parallel and not turn it.
        EXPECT_NEAR(stLocal(clEngine->pclGetABLine()->clGetPointA()).x, st.dLineX, 1e-6);
        EXPECT_NEAR(stLocal(clEngine->pclGetABLine()->clGetPointB()).x, st.dLineX, 1e-6);
        // The remainder is taken over the pass width, so a vehicle on any pass gives nearly 0 or,
        // when rounding leaves the distance a hair short of a multiple, nearly 10. Both ends of
        // the range therefore count as a hit.
        const double dRest =
            std::fmod(std::fabs(clEngine->pclGetABLine()->dDistanceToPoint(clAt(st.dVehicleX, 50.0))), 10.0);
        EXPECT_TRUE(dRest < 1e-4 || dRest > 10.0 - 1e-4) << dRest; // on a pass
    }
}

TEST(GuidanceMarking, CurvedNudgeFoldsTheSameWay)
{
    CEngine clEngine(10.0, nullptr, pclNorthCurve(10.0));
    ASSERT_TRUE(clEngine->bHaveCurvedAB());
    // Same numbers as the straight case: 17 m to the left folds to 3 m to the right. The first and
    // the last point must both arrive at x = 3, which shows that the curve was moved as a whole.
    ASSERT_TRUE(clEngine->vNudgeCurvedAB(clAt(-17.0, 50.0), true));
    EXPECT_NEAR(stLocal(clEngine->pclGetCurvedAB()->pstFirst->clPosition).x, 3.0, 1e-6);
    EXPECT_NEAR(stLocal(clEngine->pclGetCurvedAB()->pstLast->clPosition).x, 3.0, 1e-6);
}

TEST(GuidanceMarking, NudgesAndShiftsWithoutALineDoNothing)
{
    CEngine clEngine(10.0);
    EXPECT_FALSE(clEngine->vNudgeAB(clAt(1.0, 1.0), true));
    EXPECT_FALSE(clEngine->vNudgeCurvedAB(clAt(1.0, 1.0), true));
    // This nudge is called for its effect alone; with no adaptive curve present it just has to
    // return.
    clEngine->vNudgeAdaptiveCurve(clAt(1.0, 1.0));
    EXPECT_FALSE(clEngine->bShiftABLine(2.0));
    EXPECT_FALSE(clEngine->bShiftCurvedAB(2.0));

    // The curved line shifts only when a straight line exists too.
    CEngine clCurveOnly(10.0, nullptr, pclNorthCurve(10.0));
    EXPECT_FALSE(clCurveOnly->bShiftCurvedAB(2.0));
}

TEST(GuidanceMarking, ShiftsMoveLeftForPositiveDistances)
{
    // Both lines are needed here, because the curved shift is refused without a straight one.
    CEngine clEngine(10.0, pclNorthLine(10.0), pclNorthCurve(10.0));
    ASSERT_TRUE(clEngine->bShiftABLine(2.5));
    EXPECT_NEAR(stLocal(clEngine->pclGetABLine()->clGetPointA()).x, -2.5, 1e-6);
    // The curve ends up at exactly 4.0 and not at 1.5, so the earlier shift of the straight line
    // by 2.5 did not carry over to it. Heading north, left is west, hence the negative x for the
    // positive distance above.
    ASSERT_TRUE(clEngine->bShiftCurvedAB(-4.0));
    EXPECT_NEAR(stLocal(clEngine->pclGetCurvedAB()->pstFirst->clPosition).x, 4.0, 1e-6);
}

TEST(GuidanceMarking, PositiveRemainder)
{
    // The result lies from 0 up to but not including the divisor, also for negative input.
    // std::fmod would give -2 for -7 and 5; adding the divisor once makes it 3. A whole multiple
    // gives 0, not the divisor.
    EXPECT_DOUBLE_EQ(CGuidance::dPositiveRemainder(7.0, 5.0), 2.0);
    EXPECT_DOUBLE_EQ(CGuidance::dPositiveRemainder(-7.0, 5.0), 3.0);
    EXPECT_DOUBLE_EQ(CGuidance::dPositiveRemainder(10.0, 5.0), 0.0);
    EXPECT_DOUBLE_EQ(CGuidance::dPositiveRemainder(-2.5, 10.0), 7.5);
}

// ---- adaptive curve --------------------------------------------------------

TEST(GuidanceMarking, AdaptivePointsCloserThanThreeMetresDoNotEnter)
{
    // Width 1.5: the recording has enough once a collected point lies more
    // than 1.5 m from the first. Each second point below lies that far but
    // within 3 m (east plus north) of the first, which always enters.
    struct SCase {
        xy stSecond;
        bool bEnters;
    };
    // The measure is the sum of the two coordinate differences, not the straight distance: (1.4,
    // 1.4) sums to 2.8 and stays out, (2.0, 1.0) sums to 3.0 and enters although it is only 2.24 m
    // away. So a sum of exactly 3 is enough.
    const SCase astCases[] = {
        {{1.4, 1.4}, false}, {{-1.4, 1.4}, false}, {{2.9, 0.0}, false}, {{2.0, 1.0}, true}, {{0.0, -3.5}, true},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.stSecond.x);
        CEngine clEngine(1.5);
        clEngine->vStartAdaptiveCurve();
        EXPECT_TRUE(clEngine->bCollectingAdaptiveCurve());
        // Starting alone supplies no point; the first one comes from the first fix of the drive.
        EXPECT_FALSE(clEngine->bHaveEnoughToDefineAdaptiveCurve());
        clEngine.vDrive({{0.0, 0.0}, st.stSecond});
        // Whether the second point entered is not asked directly. It shows in this answer, because
        // with the first point alone there is no distance to measure.
        EXPECT_EQ(clEngine->bHaveEnoughToDefineAdaptiveCurve(), st.bEnters);
    }
}

TEST(GuidanceMarking, AdaptiveCurveIsInstalledWithItsIds)
{
    CEngine clEngine(3.0);
    const unsigned int uiStart = clEngine->uiGetGuidelineCounter();
    clEngine->vStartAdaptiveCurve();
    // Fixes 4 m apart, so each step is beyond the 3 m limit for entering the recording.
    clEngine.vDrive(astStraight(0.0, 0.0, 0.0, 60.0, 15));
    ASSERT_TRUE(clEngine->bHaveEnoughToDefineAdaptiveCurve());
    clEngine->vFinishAdaptiveCurve();
    EXPECT_FALSE(clEngine->bCollectingAdaptiveCurve());
    ASSERT_TRUE(clEngine->bHaveAdaptiveCurve());
    CGuideAdaptiveCurve* pclCurve = clEngine->pclGetAdaptiveCurve();
    EXPECT_TRUE(clEngine.m_pclGuidelines->bIsAMember(pclCurve));
    // One id when recording starts, the next when it is installed.
    EXPECT_EQ(pclCurve->uiGetID(), uiStart + 2);
    EXPECT_EQ(clEngine->uiGetGuidelineCounter(), uiStart + 2);

    // The adaptive nudge brings the guide line onto the vehicle.
    const CPosition clVehicle = clAt(-7.0, 30.0);
    // The curve works in absolute grid coordinates, so the vehicle's easting and northing are used
    // and not the local x and y.
    const xy stVehicle(clVehicle.dEasting, clVehicle.dNorthing);
    const xy stBefore = pclCurve->clOffsetToLine(stVehicle);
    // Makes sure the vehicle is clearly off the line beforehand; otherwise the zero offset
    // expected after the nudge would prove nothing.
    ASSERT_GT(std::hypot(stBefore.x, stBefore.y), 1.0);
    clEngine->vNudgeAdaptiveCurve(clVehicle);
    const xy stAfter = pclCurve->clOffsetToLine(stVehicle);
    EXPECT_NEAR(std::hypot(stAfter.x, stAfter.y), 0.0, 1e-6);
}

TEST(GuidanceMarking, AdaptiveCurveWithoutAGuideLineIsNotInstalled)
{
    CEngine clEngine(3.0);
    clEngine->vStartAdaptiveCurve();
    // A single fix gives one point and no segment, so finishing has no line to install. The
    // recording must end all the same, and the set must stay without an entry.
    clEngine.vDrive({{0.0, 0.0}});
    clEngine->vFinishAdaptiveCurve();
    EXPECT_FALSE(clEngine->bHaveAdaptiveCurve());
    EXPECT_FALSE(clEngine->bCollectingAdaptiveCurve());
    EXPECT_EQ(clEngine.m_pclGuidelines->uiGetObjCount(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE), 0u);
}

// ---- circle ----------------------------------------------------------------

CPolygonBoundary* pclTrack(const std::vector<xy>& astPoints)
{
    // The caller owns the returned track.
    auto* pcl = new CPolygonBoundary();
    for (const xy& p : astPoints)
        pcl->vAddElement(clAt(p.x, p.y));
    return pcl;
}

TEST(GuidanceMarking, ATrackDefinesACircleWithThirteenPointsFiftyMetresAndAFit)
{
    struct SCase {
        const char* pcName;
        std::vector<xy> astPoints;
        bool bEnough;
    };
    // The lengths are sums of the chords between neighbouring points: 17.5 degrees at radius 20 is
    // a chord of 6.08 m, so 12 chords make 73 m and 11 make 67 m. Each failing case misses just
    // one condition: the twelve points are long enough, the 42 m track has enough points, and the
    // straight row has both but no circle through it.
    const SCase astCases[] = {
        // Radius 20: 10 degrees of arc are 3.5 m.
        {"13 points, 73 m", astArc(0.0, 0.0, 20.0, 0.0, 210.0, 17.5), true},
        {"12 points, 67 m", astArc(0.0, 0.0, 20.0, 0.0, 192.5, 17.5), false},
        {"13 points, 42 m", astArc(0.0, 0.0, 20.0, 0.0, 120.0, 10.0), false},
        {"13 points in a row, 60 m, no fit", astStraight(0.0, 0.0, 60.0, 0.0, 12), false},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        std::unique_ptr<CPolygonBoundary> pclBoundary(pclTrack(st.astPoints));
        CGuideCircle clCircle;
        EXPECT_EQ(CGuidance::bTrackDefinesCircle(pclBoundary.get(), clCircle), st.bEnough);
        EXPECT_FALSE(clCircle.bIsCircleSet()); // the test fit changes nothing
    }
    CGuideCircle clCircle;
    // A missing track is a plain no, not an error.
    EXPECT_FALSE(CGuidance::bTrackDefinesCircle(nullptr, clCircle));
}

TEST(GuidanceMarking, DrivenCircleIsFittedAndInstalled)
{
    CEngine clEngine(6.0);
    const unsigned int uiStart = clEngine->uiGetGuidelineCounter();
    // A full turn round (100, 0) that starts and ends at (70, 0), with 73 points about 2.6 m
    // apart.
    const std::vector<xy> astLoop = astArc(100.0, 0.0, 30.0, 180.0, 540.0, 5.0);
    clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
    EXPECT_TRUE(clEngine->bCollectingCirclePoints());
    // While points are being collected there is no current circle yet; it appears only after a
    // successful finish.
    EXPECT_FALSE(clEngine->bHaveCircle());
    clEngine.vDrive(std::vector<xy>(astLoop.begin(), astLoop.begin() + 6)); // 25 degrees, 13 m
    EXPECT_FALSE(clEngine->bHaveEnoughToDefineCircle());
    // Continues with the seventh point, so the engine sees one unbroken loop across both drives.
    clEngine.vDrive(std::vector<xy>(astLoop.begin() + 6, astLoop.end()));
    ASSERT_TRUE(clEngine->bHaveEnoughToDefineCircle());

    clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
    EXPECT_FALSE(clEngine->bCollectingCirclePoints());
    ASSERT_TRUE(clEngine->bHaveCircle());
    CGuideCircle* pclCircle = clEngine->pclGetGuideCircle();
    ASSERT_NE(pclCircle, nullptr);
    EXPECT_TRUE(clEngine.m_pclCircles->bIsAMember(pclCircle));
    // A circle uses one id for the whole marking, where an adaptive curve uses two.
    EXPECT_EQ(pclCircle->uiGetID(), uiStart + 1);
    EXPECT_DOUBLE_EQ(pclCircle->dGetBoomWidth(), 6.0);
    double dX = 0.0, dY = 0.0, dR = 0.0;
    pclCircle->vGetCircle(&dX, &dY, &dR);
    // The circle is stored in absolute grid coordinates, so the local origin is taken off before
    // comparing.
    EXPECT_NEAR(dX - TestSupport::I_ORIGIN_EAST, 100.0, 0.5);
    EXPECT_NEAR(dY - TestSupport::I_ORIGIN_NORTH, 0.0, 0.5);
    EXPECT_NEAR(dR, 30.0, 0.5);
}

TEST(GuidanceMarking, CircleWhoseFitFailsIsNotInstalled)
{
    CEngine clEngine(6.0);
    const std::vector<xy> astLoop = astArc(100.0, 0.0, 30.0, 180.0, 540.0, 5.0);
    clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
    clEngine.vDrive(astLoop);
    clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
    CGuideCircle* pclFirst = clEngine->pclGetGuideCircle();
    ASSERT_TRUE(clEngine->bHaveCircle());
    // Taken after the first circle, so that the failed marking can be shown to use up no id.
    const unsigned int uiCounter = clEngine->uiGetGuidelineCounter();

    // A straight drive: the track holds its two ends only, no circle fits.
    clEngine->vStartCircle(clAt(0.0, 200.0));
    // Starting a new marking switches the installed circle off at once, before it is known whether
    // the new one will succeed.
    EXPECT_FALSE(pclFirst->bIsActive());
    clEngine.vDrive(astStraight(0.0, 200.0, 80.0, 200.0, 40));
    EXPECT_FALSE(clEngine->bHaveEnoughToDefineCircle());
    clEngine->vFinishCircle(clAt(80.0, 200.0));

    EXPECT_FALSE(clEngine->bHaveCircle());
    EXPECT_FALSE(clEngine->bCollectingCirclePoints());
    // After the failure the engine has no current circle at all; it does not fall back to the
    // earlier one, even though that one is still in the set.
    EXPECT_EQ(clEngine->pclGetGuideCircle(), nullptr);
    EXPECT_EQ(clEngine.m_pclCircles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1u);
    EXPECT_EQ(clEngine->uiGetGuidelineCounter(), uiCounter);
    // The earlier circle is kept as it was stored.
    EXPECT_TRUE(clEngine.m_pclCircles->bIsAMember(pclFirst));
    // The failed finish undoes the switching off done by the start, so the stored circle is active
    // again.
    EXPECT_TRUE(pclFirst->bIsActive());
    EXPECT_TRUE(pclFirst->bIsCircleSet());

    // A new marking after the failure works as ever.
    clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
    clEngine.vDrive(astLoop);
    clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
    EXPECT_TRUE(clEngine->bHaveCircle());
    EXPECT_EQ(clEngine.m_pclCircles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 2u);
    // The next id follows directly on the one before the failure.
    EXPECT_EQ(clEngine->pclGetGuideCircle()->uiGetID(), uiCounter + 1);
}

// ---- ids ---------------------------------------------------------------------

TEST(GuidanceMarking, GuidelineIdsStrictlyIncreaseAndAreNeverReused)
{
    CEngine clEngine(3.0);
    std::vector<unsigned int> auiIds;
    const std::vector<xy> astLoop = astArc(100.0, 0.0, 30.0, 180.0, 540.0, 5.0);
    // The second round repeats the first after an abort and with older lines present, which is
    // where a reused id would show up.
    for (int iRound = 0; iRound < 2; ++iRound) {
        clEngine->vStartAdaptiveCurve();
        clEngine.vDrive(astStraight(0.0, 0.0, 0.0, 40.0, 10));
        clEngine->vFinishAdaptiveCurve();
        ASSERT_TRUE(clEngine->bHaveAdaptiveCurve());
        auiIds.push_back(clEngine->pclGetAdaptiveCurve()->uiGetID());
        // Only the newest adaptive curve is active, so a reload follows it.
        unsigned int uiActive = 0;
        // The whole set is searched, because an older curve left active would not be noticed by
        // looking at the newest one alone.
        for (auto it = clEngine.m_pclGuidelines->begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
             it != clEngine.m_pclGuidelines->end(); ++it)
            if (static_cast<CGuideAdaptiveCurve*>(*it)->bIsActive()) {
                ++uiActive;
                EXPECT_EQ(*it, clEngine->pclGetAdaptiveCurve());
            }
        EXPECT_EQ(uiActive, 1u);

        clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
        clEngine.vDrive(astLoop);
        clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
        ASSERT_TRUE(clEngine->bHaveCircle());
        auiIds.push_back(clEngine->pclGetGuideCircle()->uiGetID());
        // Only in the first round: one recording is abandoned and another completed, so the ids
        // after it have to step over the abandoned one.
        if (iRound == 0) {
            clEngine->vStartAdaptiveCurve(); // aborted: its id is not handed out again
            clEngine.vDrive({{50.0, 0.0}});
            clEngine->vAbortAdaptiveCurve();
            clEngine->vStartAdaptiveCurve(); // the next curve meets an active one
            clEngine.vDrive(astStraight(0.0, 0.0, 0.0, 40.0, 10));
            clEngine->vFinishAdaptiveCurve();
            auiIds.push_back(clEngine->pclGetAdaptiveCurve()->uiGetID());
        }
    }
    // Only a strict rise is asked for, not steps of one, since curves take more than one id and
    // the aborted recording leaves a gap.
    for (size_t i = 1; i < auiIds.size(); ++i)
        EXPECT_GT(auiIds[i], auiIds[i - 1]);
    // The last thing installed is the circle of the second round, and nothing has drawn an id
    // since, so the counter must still stand at its id.
    EXPECT_EQ(clEngine->uiGetGuidelineCounter(), auiIds.back());

}

// ---- necklace ----------------------------------------------------------------

// A closed 100 m square boundary with vertices every 5 m, one second apart.
CBoundaryObjectSet* pclSquareBoundarySet()
{
    auto* pclSet = new CBoundaryObjectSet(0, 0);
    auto* pclBoundary = new CPolygonBoundary();
    int iMs = 40000000;
    const xy astCorners[] = {{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}};
    // Each side adds its starting corner and 19 more vertices but not its end corner, which the
    // next side adds. That gives 80 vertices without duplicates, the last at (0, 5); the modulo
    // leads the fourth side back to the first corner.
    for (int iSide = 0; iSide < 4; ++iSide) {
        const xy& a = astCorners[iSide];
        const xy& b = astCorners[(iSide + 1) % 4];
        for (int k = 0; k < 20; ++k) {
            CPosition cl = clFix(a.x + (b.x - a.x) * k / 20.0, a.y + (b.y - a.y) * k / 20.0, iMs);
            pclBoundary->vAddElement(&cl);
            iMs += 1000;
        }
    }
    // Closing supplies the missing edge from (0, 5) to (0, 0).
    pclBoundary->vClose();
    pclSet->vAddElement(pclBoundary);
    return pclSet;
}

TEST(GuidanceMarking, NecklaceFromBoundary)
{
    CEngine clEngine(10.0);
    {
        // This set is destroyed at the end of the block while the engine lives on, and it contains
        // no polygon to build from.
        std::unique_ptr<CGeoObjectSet> pclEmpty(new CBoundaryObjectSet(0, 0));
        clEngine->vNecklaceFromBoundary(pclEmpty.get());
        EXPECT_FALSE(clEngine->bHaveNecklace());
        EXPECT_EQ(clEngine.m_pclNecklace, nullptr);
        EXPECT_FALSE(clEngine->bCollectingNecklacePoints());
    }
    std::unique_ptr<CBoundaryObjectSet> pclBoundaries(pclSquareBoundarySet());
    clEngine->vNecklaceFromBoundary(pclBoundaries.get());
    // The boundary already supplies the points, so the necklace is complete after the one call and
    // no collecting phase follows.
    EXPECT_FALSE(clEngine->bCollectingNecklacePoints());
    ASSERT_TRUE(clEngine->bHaveNecklace());
    ASSERT_NE(clEngine.m_pclNecklace, nullptr);
    // The engine and the fixture must point to the same set, as the engine puts the new necklace
    // into the pointer it was given.
    EXPECT_EQ(clEngine->pclGetGuidePolygonSet(), clEngine.m_pclNecklace);
    EXPECT_EQ(clEngine.m_pclNecklace->uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 1u);
    EXPECT_GT(clEngine->dGetNecklaceArea(), 0.0);
    // The boundary set handed in is only read.
    EXPECT_EQ(pclBoundaries->uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);

    // A set without a boundary polygon replaces the necklace by none.
    CBoundaryObjectSet clNone(0, 0);
    // The old necklace does not survive a failed attempt, unlike a circle, which stays in its set
    // when a new marking fails.
    clEngine->vNecklaceFromBoundary(&clNone);
    EXPECT_FALSE(clEngine->bHaveNecklace());
    EXPECT_EQ(clEngine.m_pclNecklace, nullptr);
}

// ---- aborts ------------------------------------------------------------------

TEST(GuidanceMarking, AbortsSwitchOffTheCurrentLineOfTheirKind)
{
    CEngine clEngine(10.0, nullptr, pclNorthCurve(10.0));
    // Kept from before the abort, so that the object itself can still be checked once the engine
    // no longer has it as its current line.
    CGuideCurvedAB* pclCurved = clEngine->pclGetCurvedAB();

    clEngine->vStartAdaptiveCurve();
    clEngine.vDrive(astStraight(0.0, 0.0, 0.0, 60.0, 15));
    clEngine->vFinishAdaptiveCurve();
    CGuideAdaptiveCurve* pclAdaptive = clEngine->pclGetAdaptiveCurve();
    ASSERT_TRUE(clEngine->bHaveAdaptiveCurve());

    const std::vector<xy> astLoop = astArc(100.0, 0.0, 30.0, 180.0, 540.0, 5.0);
    clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
    clEngine.vDrive(astLoop);
    clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
    ASSERT_TRUE(clEngine->bHaveCircle());

    std::unique_ptr<CBoundaryObjectSet> pclBoundaries(pclSquareBoundarySet());
    clEngine->vNecklaceFromBoundary(pclBoundaries.get());
    ASSERT_TRUE(clEngine->bHaveNecklace());

    // A new adaptive recording and a new circle are under way when the operator abandons.
    clEngine->vStartAdaptiveCurve();
    // Both recordings now run side by side, and each fix of the following drive is offered to
    // both.
    clEngine->vStartCircle(clAt(0.0, 300.0));
    clEngine.vDrive(astStraight(0.0, 300.0, 0.0, 330.0, 6));

    clEngine->vAbortCircle();
    clEngine->vAbortNecklace();
    // Has two things to end: the recording under way and the curve installed earlier, which is
    // checked through pclAdaptive below.
    clEngine->vAbortAdaptiveCurve();
    clEngine->vAbortCurvedAB();

    EXPECT_FALSE(clEngine->bCollectingCirclePoints());
    EXPECT_FALSE(clEngine->bHaveCircle());
    EXPECT_FALSE(clEngine->bCollectingNecklacePoints());
    EXPECT_FALSE(clEngine->bHaveNecklace());
    // The necklace differs from the other kinds: its set is gone after the abort, while an
    // installed curve or circle is only switched off and kept.
    EXPECT_EQ(clEngine.m_pclNecklace, nullptr);
    EXPECT_FALSE(clEngine->bCollectingAdaptiveCurve());
    EXPECT_FALSE(clEngine->bHaveAdaptiveCurve());
    EXPECT_FALSE(clEngine->bHaveEnoughToDefineAdaptiveCurve());
    EXPECT_FALSE(pclAdaptive->bIsActive());
    EXPECT_FALSE(clEngine->bCollectingCurve());
    EXPECT_FALSE(clEngine->bHaveCurvedAB());
    EXPECT_FALSE(pclCurved->bIsActive());
    // Installed lines stay in their sets.
    EXPECT_TRUE(clEngine.m_pclGuidelines->bIsAMember(pclAdaptive));
    // Only the finished circle is counted; the abandoned marking added none.
    EXPECT_EQ(clEngine.m_pclCircles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1u);

    // A fresh circle marking after the abort.
    clEngine->vStartCircle(clAt(astLoop.front().x, astLoop.front().y));
    clEngine.vDrive(astLoop);
    clEngine->vFinishCircle(clAt(astLoop.back().x, astLoop.back().y));
    EXPECT_TRUE(clEngine->bHaveCircle());
}

TEST(GuidanceMarking, ForgetAndDrops)
{
    CEngine clEngine(10.0, pclNorthLine(10.0), pclNorthCurve(10.0));
    // Both pointers are taken first, because the active flags are read from the objects after the
    // engine has let go of them.
    CGuideline* pclLine = clEngine->pclGetABLine();
    CGuideCurvedAB* pclCurved = clEngine->pclGetCurvedAB();
    clEngine->vForgetABLine();
    EXPECT_FALSE(clEngine->bHaveABLine());
    EXPECT_FALSE(pclLine->bIsActive());
    // Forgetting clears the engine's current line and its active flag but does not take the line
    // out of the set, which still holds it.
    EXPECT_TRUE(clEngine.m_pclGuidelines->bIsAMember(pclLine));
    clEngine->vDropCurvedAB();
    EXPECT_FALSE(clEngine->bHaveCurvedAB());
    EXPECT_FALSE(pclCurved->bIsActive());
    // No adaptive curve was ever marked here, so this checks that dropping nothing is allowed.
    clEngine->vDropAdaptiveCurve();
    EXPECT_FALSE(clEngine->bHaveAdaptiveCurve());
}

} // namespace
