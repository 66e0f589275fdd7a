// A whole job saved by the data controller and loaded back in a fresh
// process (this test program started again for the other side) gives equal
// objects and the same guidance.
#include "JobData.h"
#include "JobSquare.h"

#include "BoardRoot.h"
#include "ModelRig.h"

#include "core/FileStuff.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "modules/Vehicle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using JobData::astSquare;
using JobData::clAt;

namespace {

// Splits the two tests between processes: only the forked child sets this variable, the whole-job
// test skips when it is set and the fresh-process test skips when it is not.
constexpr char S_CHILD_VARIABLE[] = "ORVANE_TEST_JOB_CHILD";
// Records 1 to 3 are driven before the save and record 4 after it, so the file the child reads
// holds both saved and appended records.
constexpr int I_RECORDS_BEFORE_SAVE = 3;
constexpr int I_RECORDS = 4;

// Record k (1-based) of the job: ten points 5 m apart going north.
std::vector<CPosition> astRecordPoints(int k)
{
    // For k = 2 and j = 3 the point is (24, 15) with time 120023. With k up to 4 and j up to 9 the
    // last time is 120049, so the seconds stay below 60. Neighbouring records run 12 m apart.
    std::vector<CPosition> ast;
    for (int j = 0; j < 10; ++j)
        ast.push_back(clAt(12.0 * k, 5.0 * j, 120000.0f + static_cast<float>(10 * k + j)));
    return ast;
}

// The engine records the line as the model drives it: sections on, a fix
// every 5 m.
void vRecord(TestSupport::CTestModel& rclModel, int k)
{
    rclModel.vSetAppliedDataTolerance(0.0); // every point kept, as the expected records hold them
    CGuidance& rcl = rclModel.rclEngine();
    // The 6.0 has to agree with fWidth in pclExpectedRecord, since the loaded records are compared
    // with that one exactly.
    rcl.bSetNewActiveState(6.0f, 0.0f, 0.0);
    for (const CPosition& cl : astRecordPoints(k))
        rcl.vNewPosition(cl, true, true);
    // Ends the line so that the next call begins a record of its own; the tests count one record
    // for each k.
    rcl.vFinishSprayLine();
}

// The line as the engine makes it: the active width, actual rate 1, no target.
std::unique_ptr<CPolylineRecord> pclExpectedRecord(int k)
{
    auto pcl = std::make_unique<CPolylineRecord>();
    // The engine numbers the lines from 1 in the order they are driven, so k serves as the record
    // number as well.
    pcl->uiID = static_cast<unsigned int>(k);
    pcl->fWidth = 6.0f;
    pcl->fActualRate = 1.0f;
    pcl->fTargetRate = 0.0f;
    for (const CPosition& cl : astRecordPoints(k))
        pcl->vAddElementCopy(cl);
    pcl->vClose();
    return pcl;
}

// The job's patterns and boundary, the same in every process.
struct SJob {
    // The job owns its sets until a test releases them into a model, after which the pointer here
    // is null. The fresh-process test releases only the guidelines and circles and keeps the
    // necklace and boundary for direct comparison.
    std::unique_ptr<CGeoObjectSet> pclGuidelines{new CGeoObjectSet(0, 0)};
    std::unique_ptr<CGeoObjectSet> pclCircles{new CGeoObjectSet(0, 0)};
    std::unique_ptr<CGuidePolygonSet> pclNecklace{new CGuidePolygonSet(0, 0)};
    std::unique_ptr<CBoundaryObjectSet> pclBoundary{new CBoundaryObjectSet(0, 0)};

    SJob()
    {
        pclGuidelines->vSetFileType(CKeyword::I_FT_GLN);
        pclCircles->vSetFileType(CKeyword::I_FT_GLN);
        auto* pclLine = new CGuideline();
        pclLine->vSetID(1);
        pclLine->vSetBoomWidth(10.0);
        // A to B runs 80 m east and 60 m north, 100 m in all. The slanted line makes a mix-up of
        // easting and northing visible, which a line at 45 degrees would hide.
        CPosition clA = clAt(0, 0), clB = clAt(80, 60);
        pclLine->vAddElement(&clA, true);
        pclLine->vAddElement(&clB, true);
        pclGuidelines->vAddElement(pclLine);

        auto* pclCurve = new CGuideCurvedAB();
        pclCurve->vSetID(2);
        pclCurve->vSetBoomWidth(8.0);
        pclCurve->vClearCurve();
        pclCurve->vSetRecordWidth(0.2);
        // The step of 2.0 is exact in a double, so y reaches 100.0 and the loop gives 51 points.
        // Their easting bends from 200 to about 206 near y = 47 and back to about 199 at the end.
        for (double y = 0; y <= 100.0; y += 2.0) {
            CPosition cl = clAt(200.0 + 6.0 * std::sin(y / 30.0), y);
            pclCurve->vAddElement(&cl, true);
        }
        pclCurve->vEndCurve();
        pclGuidelines->vAddElement(pclCurve);

        auto* pclCircle = new CGuideCircle();
        pclCircle->vSetID(3);
        const CPosition clCentre = clAt(-300, 0);
        pclCircle->vSetCircle(clCentre.dEasting, clCentre.dNorthing, 60.0);
        pclCircle->vSetBoomWidth(12.0);
        // The start lies 60 m from the centre, on the circle. The end is 59 m east and 5 m south
        // of the centre, about 59.2 m away, so it is slightly inside.
        CPosition clStart = clAt(-240, 0), clEnd = clAt(-241, -5);
        pclCircle->vSetPoint(&clStart, CGuideCircle::I_POINT_A);
        pclCircle->vSetPoint(&clEnd, CGuideCircle::I_POINT_B);
        pclCircles->vAddElement(pclCircle);

        pclNecklace->vSetNecklaceWidths(10.0, 6.0);
        for (CPosition& cl : astSquare(400, 0, 100, 5.0))
            pclNecklace->vAddSprayedPoint(cl);
        // When the points are not enough, nothing is built and the constructor stays silent; the
        // whole-job test catches that by asserting exactly one guide polygon.
        if (pclNecklace->bReadyToBuild())
            pclNecklace->vBuildGuidePolygon();

        // Recording stops by itself when the boundary closes, which shows as bRecording turning
        // false. Both loops watch that flag so that no position is fed to a closed boundary.
        pclBoundary->vStartRecording(10.0, true);
        for (CPosition& cl : astSquare(-50, -50, 400, 2.0)) {
            pclBoundary->vAddRecordedPosition(cl);
            if (!pclBoundary->bRecording)
                break;
        }
        // Once more along the first side until it closes by itself.
        for (CPosition& cl : astSquare(-50, -50, 400, 2.0)) {
            // Tested before adding, unlike in the first lap, because the first lap may already
            // have closed the boundary.
            if (!pclBoundary->bRecording)
                break;
            pclBoundary->vAddRecordedPosition(cl);
        }
    }
};

// Moves the set's own cursor, so it must not be called in the middle of another walk over the same
// set. The cast is unchecked: iClass has to be the class number that belongs to T. A null result
// stays null, and callers have to test for it where an object may be absent.
template <typename T>
T* pclFirst(CGeoObjectSet* pclSet, int iClass)
{
    pclSet->vResetCursor();
    return static_cast<T*>(pclSet->pclGetNextObject(iClass));
}

// A place in local metres and a heading from 0 to 6.28, just under a full turn in radians.
struct SProbe {
    double x, y, dHeading;
};

// The fixed seed gives the same sequence on each run, so a failing probe can be repeated. dSize is
// half the side of the square: (40, 30, 120) spreads x over -80 to 160 and y over -90 to 150.
std::vector<SProbe> astProbes(double dX0, double dY0, double dSize)
{
    std::mt19937 clRandom(13);
    std::uniform_real_distribution<double> clPlace(-dSize, dSize), clHeading(0.0, 6.28);
    std::vector<SProbe> ast;
    for (int i = 0; i < 40; ++i)
        ast.push_back({dX0 + clPlace(clRandom), dY0 + clPlace(clRandom), clHeading(clRandom)});
    return ast;
}

// Both lines carry their current pass from probe to probe, so they must start alike and get the
// same probes in the same order. A difference at one probe can therefore show up again at later
// ones.
void vExpectSameLineGuidance(CGuidelineBase& a, CGuidelineBase& b, const std::vector<SProbe>& astAt)
{
    for (const SProbe& st : astAt) {
        SCOPED_TRACE(testing::Message() << "probe " << st.x << " " << st.y);
        double adDistance[2] = {};
        CGuidelineBase::EDirection aeDirection[2] = {};
        CGuidelineBase::ESide aeSide[2] = {};
        CGuidelineBase* apcl[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            // The update has to come first: vGetDirectionsToLine takes no position and answers for
            // the one set here.
            apcl[i]->bUpdatePositionSwitchPass(clAt(st.x, st.y), st.dHeading);
            apcl[i]->vGetDirectionsToLine(&adDistance[i], &aeDirection[i], &aeSide[i], nullptr);
        }
        EXPECT_NEAR(adDistance[0], adDistance[1], 1e-6);
        EXPECT_EQ(aeDirection[0], aeDirection[1]);
        EXPECT_EQ(aeSide[0], aeSide[1]);
        EXPECT_EQ(a.lGetCurrentPass(), b.lGetCurrentPass());
    }
}

// What seven decimals of a degree keep of a computed position, metres.
constexpr double D_STORED = 0.02;

bool bSameVertices(const CGeoDataSet& a, const CGeoDataSet& b)
{
    // The cast picks the comparison of the CGeoData part alone, which leaves the vertices out of
    // the exact test; they are compared with a tolerance below.
    if (a.uiCount != b.uiCount || !(static_cast<const CGeoData&>(a) == b))
        return false;
    // The tolerance holds for each axis separately. One step in the seventh decimal of a degree of
    // latitude is about 0.011 m, so rounding moves a vertex by about 0.006 m, well within 0.02 m.
    for (auto *pa = a.pstFirst, *pb = b.pstFirst; pa != nullptr && pb != nullptr; pa = pa->pstNext, pb = pb->pstNext)
        if (std::fabs(pa->clPosition.dEasting - pb->clPosition.dEasting) > D_STORED ||
            std::fabs(pa->clPosition.dNorthing - pb->clPosition.dNorthing) > D_STORED)
            return false;
    return true;
}

bool bSameRecord(const CPolylineRecord& a, const CPolylineRecord& b)
{
    // Exact, without the tolerance of bSameVertices: the number, the record's data, the point
    // count and the whole chain of points must agree.
    return a.uiID == b.uiID && a == b && a.uiCount == b.uiCount && CPolylineRecord::bChainEqual(a.pstHead, b.pstHead);
}

// Name of the empty file that the child leaves in the board root when its checks have passed.
constexpr char S_MARKER[] = "fresh-process-checked";

// Runs this program again with only the fresh-process side selected.
int iRunFreshProcess()
{
    const pid_t iPid = ::fork();
    if (iPid == 0) {
        ::setenv(S_CHILD_VARIABLE, "1", 1);
        // The filter keeps the child to one test, and the null ends the list as execv requires.
        // execv keeps the environment, so the child sees the variable set above. It returns only
        // on failure; _exit then ends the child with 127 without running the exit handlers copied
        // from the parent.
        const char* apcArgs[] = {"/proc/self/exe", "--gtest_filter=DataControllerJob.FreshProcessSide", nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(apcArgs));
        ::_exit(127);
    }
    int iStatus = 0;
    ::waitpid(iPid, &iStatus, 0);
    // A child ended by a signal has no exit status and gives -1, so a crash is not taken for
    // success.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

} // namespace

TEST(DataControllerJob, WholeJobLoadsInAFreshProcess)
{
    // Keeps a process that has the variable set from starting another one in turn.
    if (std::getenv(S_CHILD_VARIABLE) != nullptr)
        GTEST_SKIP();
    // Declared outside the inner block because the child reads the files under this root after the
    // rig and controller are gone.
    TestSupport::CBoardRoot clRoot;
    ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
    {
        TestSupport::CModelRig clRig;
        TestSupport::CTestModel& clModel = clRig.rclModel();
        // Declared after the rig, so it is destroyed before the model it points to.
        JobData::CController clController(&clModel);
        const std::string strApplied = CDataController::clGetAppliedFileName();
        // The applied file is created and loaded before anything is driven, so the job starts
        // without records and the numbering begins at 1.
        ASSERT_TRUE(clController.bCreateNewFile(strApplied));
        ASSERT_TRUE(clController.bLoadAppliedData(strApplied));
        for (int k = 1; k <= I_RECORDS_BEFORE_SAVE; ++k)
            vRecord(clModel, k);

        SJob stJob;
        // Both checks must come before the release calls below, which leave these pointers null.
        ASSERT_TRUE(stJob.pclBoundary->bHasUsableBoundary());
        ASSERT_EQ(stJob.pclNecklace->uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE), 1u);
        clModel.vSwitchGuidelineData(stJob.pclGuidelines.release(), false);
        clModel.vSwitchGuideCircleData(stJob.pclCircles.release(), false);
        clModel.vSwitchNecklaceData(stJob.pclNecklace.release(), false);
        clModel.vSwitchBoundaryData(stJob.pclBoundary.release(), false);

        EXPECT_TRUE(clController.bSaveGuidelines(CDataController::clGetGuidelinesFileName()));
        EXPECT_TRUE(clController.bSaveGuideCircles(CDataController::clGetGuideCirclesFileName()));
        EXPECT_TRUE(clController.bSaveGuidePolygons(CDataController::clGetGuidePolygonsFileName()));
        EXPECT_TRUE(clController.bSaveBoundaries(CDataController::clGetBoundariesFileName()));
        EXPECT_TRUE(clController.bSaveAppliedData(strApplied));
        // Work goes on after the save: the new line is appended to the saved file.
        for (int k = I_RECORDS_BEFORE_SAVE + 1; k <= I_RECORDS; ++k)
            vRecord(clModel, k);
        // No name ending in a tilde may remain beside the job files after the saves. Looking only
        // after record 4 covers the append as well.
        for (const char* pcName : {"applied.rcd~", "boundaries.bnd~", "guidelines.gln~", "guidecircles.gln~",
                                   "guidepolygons.gln~"})
            EXPECT_FALSE(FileStuff::bIsFile(FileStuff::clJoinPath(CDataController::clGetDataDirectory(), pcName)))
                << pcName;
    }
    // Started after the inner block has ended, so the saving model and controller are destroyed
    // before the files are read.
    EXPECT_EQ(iRunFreshProcess(), 0);
    // A skipped test also exits with 0, so the exit status alone does not show that the checks
    // were made.
    EXPECT_TRUE(FileStuff::bIsFile(clRoot.strRoot() + "/" + S_MARKER));
}

TEST(DataControllerJob, FreshProcessSide)
{
    if (std::getenv(S_CHILD_VARIABLE) == nullptr)
        GTEST_SKIP() << "runs in the process that the whole-job test starts";
    // Has to stand before the loads and before the first clAt, so that the files are read without
    // a frame left over from the saving process.
    ASSERT_FALSE(CPosition::bUTMValid()); // nothing has chosen the frame yet

    TestSupport::CModelRig clRig;
    TestSupport::CTestModel& clModel = clRig.rclModel();
    JobData::CController clController(&clModel);
    ASSERT_TRUE(clController.bLoadGuidelines(CDataController::clGetGuidelinesFileName()));
    ASSERT_TRUE(clController.bLoadGuideCircles(CDataController::clGetGuideCirclesFileName()));
    ASSERT_TRUE(clController.bLoadGuidePolygons(CDataController::clGetGuidePolygonsFileName()));
    ASSERT_TRUE(clController.bLoadBoundaries(CDataController::clGetBoundariesFileName()));
    ASSERT_TRUE(clController.bLoadAppliedData(CDataController::clGetAppliedFileName()));
    // The counter stands at 4 although only three records existed at the save, so the appended
    // record was read too.
    EXPECT_EQ(clModel.rclEngine().uiGetRecordCounter(), static_cast<unsigned int>(I_RECORDS));

    // Applied records: every one, each once, in the order they were made.
    CRecordObjectSet* pclApplied = clModel.pclGetRecordObjectSet();
    ASSERT_NE(pclApplied, nullptr);
    ASSERT_EQ(pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD), static_cast<unsigned>(I_RECORDS));
    // pclGetNextObject goes on from the cursor, so the walk has to start from a reset one to meet
    // record 1 first.
    pclApplied->vResetCursor();
    for (int k = 1; k <= I_RECORDS; ++k) {
        auto* pcl = static_cast<CPolylineRecord*>(pclApplied->pclGetNextObject(CGeoData::I_CLASS_POLYLINE_RCD));
        ASSERT_NE(pcl, nullptr);
        EXPECT_TRUE(bSameRecord(*pcl, *pclExpectedRecord(k))) << "record " << k;
    }
    // The loaded coverage answers the applied test.
    EXPECT_TRUE(clModel.rclEngine().bTestApplied(xy(clAt(24.0, 20.0).dEasting, clAt(24.0, 20.0).dNorthing)));
    // The records lie at x = 12, 24, 36 and 48 and are 6 m wide, so coverage ends near x = 51 and
    // x = 100 is bare. The point (24, 20) above is a recorded point of record 2.
    EXPECT_FALSE(clModel.rclEngine().bTestApplied(xy(clAt(100.0, 20.0).dEasting, clAt(100.0, 20.0).dNorthing)));

    // The built patterns as the engine holds them (it rebuilds the lines it
    // takes, so the saved lines are the engine's).
    SJob stJob;
    // A second model in the same process takes the freshly built patterns, so that the loaded ones
    // are compared with what an engine makes of the same input.
    TestSupport::CModelRig clBuiltRig;
    TestSupport::CTestModel& clBuilt = clBuiltRig.rclModel();
    clBuilt.vSwitchGuidelineData(stJob.pclGuidelines.release(), false);
    clBuilt.vSwitchGuideCircleData(stJob.pclCircles.release(), false);
    CGeoObjectSet* pclGuidelines = clModel.pclGetGuidelineSet();
    auto* pclLine = pclFirst<CGuideline>(pclGuidelines, CGeoData::I_CLASS_GUIDELINE);
    auto* pclCurve = pclFirst<CGuideCurvedAB>(pclGuidelines, CGeoData::I_CLASS_GUIDETURN);
    auto* pclLineBuilt = pclFirst<CGuideline>(clBuilt.pclGetGuidelineSet(), CGeoData::I_CLASS_GUIDELINE);
    auto* pclCurveBuilt = pclFirst<CGuideCurvedAB>(clBuilt.pclGetGuidelineSet(), CGeoData::I_CLASS_GUIDETURN);
    // Checked before both pointers are dereferenced below.
    ASSERT_TRUE(pclLine && pclCurve);
    EXPECT_EQ(pclGuidelines->uiGetObjCount(), 2u);
    EXPECT_TRUE(static_cast<CGeoDataSet&>(*pclLine) == *pclLineBuilt);
    EXPECT_EQ(pclCurve->uiGetCount(), pclCurveBuilt->uiGetCount());
    EXPECT_EQ(pclCurve->iGetOffsetCount(), pclCurveBuilt->iGetOffsetCount());
    vExpectSameLineGuidance(*pclLineBuilt, *pclLine, astProbes(40, 30, 120));
    vExpectSameLineGuidance(*pclCurveBuilt, *pclCurve, astProbes(200, 50, 80));

    CGuideCircle* pclCircle = clModel.pclGetGuideCircleSet();
    auto* pclCircleBuilt = clBuilt.pclGetGuideCircleSet();
    ASSERT_NE(pclCircle, nullptr);
    // Compares only the CGeoData part; the centre and radius follow separately with a tolerance of
    // 1 mm.
    EXPECT_TRUE(static_cast<CGeoData&>(*pclCircle) == *pclCircleBuilt);
    EXPECT_EQ(pclCircle->uiGetID(), 3u);
    EXPECT_NEAR(pclCircle->m_dCenterX, pclCircleBuilt->m_dCenterX, 1e-3);
    EXPECT_NEAR(pclCircle->m_dCenterY, pclCircleBuilt->m_dCenterY, 1e-3);
    EXPECT_NEAR(pclCircle->m_dRadius, pclCircleBuilt->m_dRadius, 1e-3);
    EXPECT_EQ(pclCircle->dGetBoomWidth(), pclCircleBuilt->dGetBoomWidth());
    // The probes reach 110 m from the centre along each axis, so they fall both inside and outside
    // the 60 m circle. Each bUpdatePass must precede the matching lGetPass.
    for (const SProbe& st : astProbes(-300, 0, 110)) {
        pclCircle->bUpdatePass(clAt(st.x, st.y));
        pclCircleBuilt->bUpdatePass(clAt(st.x, st.y));
        EXPECT_EQ(pclCircle->lGetPass(), pclCircleBuilt->lGetPass()) << st.x << " " << st.y;
    }

    CGuidePolygonSet* pclNecklace = clModel.pclGetGuidePolygonSet();
    ASSERT_NE(pclNecklace, nullptr);
    EXPECT_EQ(pclNecklace->uiGetObjCount(), stJob.pclNecklace->uiGetObjCount());
    // Guide polygon and boundary vertices are computed, not driven: the file
    // keeps them to its seven decimals of a degree.
    EXPECT_TRUE(bSameVertices(*pclFirst<CGuidePolygon>(pclNecklace, CGeoData::I_CLASS_POLYGON_GUIDE),
                              *pclFirst<CGuidePolygon>(stJob.pclNecklace.get(), CGeoData::I_CLASS_POLYGON_GUIDE)));
    // The square spans 400 to 500 by 0 to 100, and the probes go 20 m beyond it on each side.
    for (const SProbe& st : astProbes(450, 50, 70)) {
        unsigned int auiNumber[2];
        double adDistance[2];
        CGuidePolygon::EDirection aeDirection[2];
        CGuidePolygonSet* apcl[2] = {pclNecklace, stJob.pclNecklace.get()};
        for (int i = 0; i < 2; ++i) {
            // uiSelectNearest takes no position, so the vehicle has to be set first for each
            // probe.
            apcl[i]->vSetVehicle(clAt(st.x, st.y), st.dHeading);
            auiNumber[i] = apcl[i]->uiSelectNearest(&adDistance[i], &aeDirection[i]);
        }
        EXPECT_EQ(auiNumber[0], auiNumber[1]);
        // The distance is measured to stored vertices, so it gets their tolerance and not the 1e-6
        // used for the lines.
        EXPECT_NEAR(adDistance[0], adDistance[1], D_STORED);
        EXPECT_EQ(aeDirection[0], aeDirection[1]);
    }

    CBoundaryObjectSet* pclBoundary = clModel.pclGetBoundarySet();
    ASSERT_NE(pclBoundary, nullptr);
    EXPECT_TRUE(bSameVertices(*pclFirst<CPolygonBoundary>(pclBoundary, CGeoData::I_CLASS_POLYGON_BND),
                              *pclFirst<CPolygonBoundary>(stJob.pclBoundary.get(), CGeoData::I_CLASS_POLYGON_BND)));
    double adArea[2] = {};
    EXPECT_EQ(pclBoundary->iGetArea(&adArea[0]), 0);
    EXPECT_EQ(stJob.pclBoundary->iGetArea(&adArea[1]), 0);
    // The tolerance is relative: for a square of 400 m, 160000 square metres, it allows about 16.
    EXPECT_NEAR(adArea[0], adArea[1], adArea[1] * 1e-4);
    // The boundary spans -50 to 350 on both axes and the probes -110 to 410, so both answers of
    // bIsInside can occur.
    for (const SProbe& st : astProbes(150, 150, 260)) {
        const CPosition cl = clAt(st.x, st.y);
        EXPECT_EQ(pclBoundary->bIsInside(&cl), stJob.pclBoundary->bIsInside(&cl)) << st.x << " " << st.y;
    }

    // The engine guides alike over the loaded and the built patterns.
    CGuidance* apclEngine[2] = {&clModel.rclEngine(), &clBuilt.rclEngine()};
    // The set holds a straight line and a curve, so the pattern follows what the loaded engine
    // reports. The next check makes sure that the built engine agrees before both are given the
    // same pattern.
    const Guidance::EGuidePattern eLinePattern =
        apclEngine[0]->bHaveCurvedAB() ? Guidance::I_PATTERN_CURVE_AB : Guidance::I_PATTERN_AB;
    EXPECT_EQ(apclEngine[1]->bHaveCurvedAB(), apclEngine[0]->bHaveCurvedAB());
    EXPECT_TRUE(apclEngine[0]->bHaveCurvedAB() || apclEngine[0]->bHaveABLine());
    for (CGuidance* pcl : apclEngine)
        pcl->vSetPattern(eLinePattern);
    for (const SProbe& st : astProbes(100, 50, 150)) {
        double adCrossTrack[2];
        for (int i = 0; i < 2; ++i)
            adCrossTrack[i] = apclEngine[i]->dCalculateCrossTrack(clAt(st.x, st.y), st.dHeading);
        EXPECT_NEAR(adCrossTrack[0], adCrossTrack[1], 1e-6) << st.x << " " << st.y;
        // Read after the cross track of the same probe, so that both engines have handled the same
        // positions by then.
        EXPECT_EQ(apclEngine[0]->iGetCurrentPass(), apclEngine[1]->iGetCurrentPass()) << st.x << " " << st.y;
    }
    ASSERT_TRUE(apclEngine[0]->bHaveCircle());
    for (CGuidance* pcl : apclEngine)
        pcl->vSetPattern(Guidance::I_PATTERN_CIRCLE);
    CVehicle clVehicle;
    // The known heading and the speed stay fixed for all probes; only the compass heading changes
    // in the loop.
    clVehicle.iKnowHeading = 1;
    clVehicle.stVelocity.dSpeed = 2.0;
    for (const SProbe& st : astProbes(-300, 0, 110)) {
        clVehicle.dCompassHeading = st.dHeading;
        double adCrossTrack[2];
        for (int i = 0; i < 2; ++i) {
            // A new list for each call keeps the points of one engine from reaching the other.
            Guidance::CPointList clPoints;
            adCrossTrack[i] = apclEngine[i]->dCalculateCircleCrossTrack(clAt(st.x, st.y), clPoints, clVehicle);
        }
        EXPECT_NEAR(adCrossTrack[0], adCrossTrack[1], 1e-6) << st.x << " " << st.y;
        EXPECT_EQ(apclEngine[0]->iGetCurrentPass(), apclEngine[1]->iGetCurrentPass()) << st.x << " " << st.y;
    }

    // Tells the starting test that this side ran (a filter that matched nothing would also exit 0).
    if (!HasFailure())
        JobData::vWrite(std::string(std::getenv("ORVANE_BOARD_ROOT")) + "/" + S_MARKER, "");
}
