#include "fielddata/GuideCurvedAB.h"

#include "BoardRoot.h"
#include "LocalPlane.h"

#include "core/AgFile.h"
#include "geometry/CompGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using TestSupport::clAt;
using TestSupport::stLocal;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;

// Records the points (local metres) as the engine does and ends the curve.
std::unique_ptr<CGuideCurvedAB> pclCurve(const std::vector<xy>& clPoints, double dWidth, double dRecordWidth = 0.0,
                                         CGuideCurvedAB::EContinuationStyle eStyle = CGuideCurvedAB::I_CONTINUE_AB)
{
    auto pcl = std::make_unique<CGuideCurvedAB>();
    pcl->vSetID(5);
    pcl->vSetBoomWidth(dWidth);
    pcl->vClearCurve();
    pcl->vSetRecordWidth(dRecordWidth);
    pcl->m_eContinuation = eStyle;
    for (const xy& p : clPoints) {
        CPosition cl = clAt(p.x, p.y);
        pcl->vAddElement(&cl, true);
    }
    pcl->vEndCurve();
    pcl->vSetActive(true);
    return pcl;
}

xy stUTM(double x, double y) { return xy(TestSupport::I_ORIGIN_EAST + x, TestSupport::I_ORIGIN_NORTH + y); }

std::vector<xy> clNorthward(int iPoints, double dStep)
{
    std::vector<xy> cl;
    for (int i = 0; i < iPoints; ++i)
        cl.push_back(xy(0, i * dStep));
    return cl;
}

struct SResult {
    double dDistance;
    CGuidelineBase::EDirection eDirection;
    CGuidelineBase::ESide eSide;
    double dBearing;
};

SResult stUpdate(CGuideCurvedAB& cl, double x, double y, double dHeading, bool bSwitch)
{
    cl.vUpdatePosition(clAt(x, y), dHeading, bSwitch);
    SResult st{};
    cl.vGetDirectionsToLine(&st.dDistance, &st.eDirection, &st.eSide, &st.dBearing);
    return st;
}

} // namespace

TEST(GuideCurvedAB, StraightCurveTableAndGuidance)
{
    auto pcl = pclCurve(clNorthward(11, 10.0), 10.0);
    ASSERT_EQ(pcl->iInitialized(), 1);
    ASSERT_EQ(pcl->iGetOffsetCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(pcl->m_clOffsets[static_cast<size_t>(i)].dDistFromB, 100.0 - 10.0 * i, 1e-6);
        EXPECT_NEAR(pcl->m_clOffsets[static_cast<size_t>(i)].dOffset, 0.0, 1e-6);
    }
    EXPECT_NEAR(pcl->m_dABLength, 100.0, 1e-9);
    EXPECT_EQ(pcl->dGetHeading(), 0.0);
    EXPECT_TRUE(pcl->m_strName.empty());

    SResult st = stUpdate(*pcl, 4, 50, 0.0, false);
    EXPECT_NEAR(st.dDistance, 4.0, 1e-6);
    EXPECT_EQ(st.eSide, CGuidelineBase::Right);
    EXPECT_NEAR(st.dBearing, 3 * PI / 2, 1e-12);
    EXPECT_EQ(st.eDirection, CGuidelineBase::MoveToLeft);
    EXPECT_TRUE(pcl->bInCurveSpan(clAt(4, 50)));
    EXPECT_FALSE(pcl->bInCurveSpan(clAt(4, 101)));
    EXPECT_NEAR(pcl->dCrossTrackToCurve(clAt(4, 50)), -4.0, 1e-6);
    EXPECT_NEAR(pcl->dDistanceToPoint(clAt(-3, 10)), 3.0, 1e-6);

    // 6 m right of pass 0 with w = 10: pass 1, 4 m to its left.
    EXPECT_TRUE(pcl->bUpdatePositionSwitchPass(clAt(6, 50), 0.0));
    EXPECT_EQ(pcl->lGetCurrentPass(), 1);
    double d = 0;
    CGuidelineBase::EDirection e;
    CGuidelineBase::ESide eSide;
    pcl->vGetDirectionsToLine(&d, &e, &eSide, nullptr);
    EXPECT_NEAR(d, 4.0, 1e-6);
    EXPECT_EQ(eSide, CGuidelineBase::Left);
    EXPECT_EQ(e, CGuidelineBase::MoveToRight);
    // On the pass: distance 0 counts as right of it.
    st = stUpdate(*pcl, 10, 30, 0.0, true);
    EXPECT_NEAR(st.dDistance, 0.0, 1e-6);
    // 5.4 m from pass 1 keeps it, 5.6 m moves on.
    EXPECT_FALSE(pcl->bUpdatePositionSwitchPass(clAt(15.4, 50), 0.0));
    EXPECT_TRUE(pcl->bUpdatePositionSwitchPass(clAt(15.6, 50), 0.0));
    EXPECT_EQ(pcl->lGetCurrentPass(), 2);
    // Without switching the pass stays whatever the distance.
    st = stUpdate(*pcl, -33, 50, 0.0, false);
    EXPECT_EQ(pcl->lGetCurrentPass(), 2);
    EXPECT_NEAR(st.dDistance, 53.0, 1e-6);
}

TEST(GuideCurvedAB, SwitchingFromTheOtherSideOfTheCurve)
{
    // On pass 1, a vehicle one width left of the curve is two widths from its
    // pass: it goes to the pass it is on (-1).
    auto pcl = pclCurve(clNorthward(11, 10.0), 10.0);
    pcl->vSetCurrentPass(1);
    EXPECT_TRUE(pcl->bUpdatePositionSwitchPass(clAt(-10, 50), 0.0));
    EXPECT_EQ(pcl->lGetCurrentPass(), -1);
    double d = 1;
    CGuidelineBase::EDirection e;
    pcl->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    EXPECT_NEAR(d, 0.0, 1e-6);
}

TEST(GuideCurvedAB, RecordingKeepsTheCornersAndTheTableRunsForward)
{
    // Corridor half-width 0.5: the straight run keeps only its ends.
    std::vector<xy> clPoints;
    for (int i = 0; i <= 10; ++i)
        clPoints.push_back(xy(0.01 * (i % 2), 5.0 * i)); // wobble within the corridor
    for (int i = 1; i <= 10; ++i)
        clPoints.push_back(xy(5.0 * i, 50.0 + 5.0 * i)); // the corner at (0, 50)
    auto pcl = pclCurve(clPoints, 10.0, 1.0);
    // A, the end of the straight run, the first point past the corner (a
    // corner keeps the point before it), B.
    ASSERT_EQ(pcl->uiGetCount(), 4u);
    EXPECT_EQ(stLocal(pcl->pstFirst->pstNext->clPosition), xy(0, 50));
    EXPECT_EQ(stLocal(pcl->clGetEndPos()), xy(50, 100));

    // A point behind the one before along the chord stays out of the table,
    // unless it is the last point.
    auto pclBack = pclCurve({xy(0, 0), xy(0, 40), xy(1, 30), xy(0, 60), xy(0, 100)}, 10.0);
    EXPECT_EQ(pclBack->uiGetCount(), 5u);
    ASSERT_EQ(pclBack->iGetOffsetCount(), 4);
    EXPECT_NEAR(pclBack->m_clOffsets[2].dDistFromB, 40.0, 1e-6);
    auto pclLastBack = pclCurve({xy(0, 0), xy(0, 40), xy(0, 100), xy(0, 90)}, 10.0);
    EXPECT_EQ(pclLastBack->iGetOffsetCount(), 3);
}

TEST(GuideCurvedAB, ContinuationBeyondTheEnds)
{
    // The last segment turns 45 degrees east of north.
    const std::vector<xy> clPoints = {xy(0, 0), xy(0, 90), xy(10, 100)};
    const double dStep = 20.0 * std::sqrt(0.5);
    const xy stBeyond(10 + dStep, 100 + dStep); // 20 m on along the last segment
    auto pclChord = pclCurve(clPoints, 10.0, 0.0, CGuideCurvedAB::I_CONTINUE_AB);
    auto pclHeading = pclCurve(clPoints, 10.0, 0.0, CGuideCurvedAB::I_CONTINUE_HEADING);
    // Along the chord's line: the point lies well right of it.
    const double dChordOffset = Guidance::dLineValue(clAt(stBeyond.x, stBeyond.y), pclChord->m_stChord);
    EXPECT_NEAR(pclChord->dCrossTrackToCurve(clAt(stBeyond.x, stBeyond.y)), dChordOffset, 1e-9);
    EXPECT_LT(dChordOffset, -10.0);
    // Along the last segment: the point is on the continued pass 0.
    EXPECT_NEAR(pclHeading->dCrossTrackToCurve(clAt(stBeyond.x, stBeyond.y)), 0.0, 1e-6);
    // Beyond A: the first segment (0,0)-(0,90) is 5.7 degrees off the chord,
    // and the heading continuation follows it.
    const xy stBehind(0, -30);
    EXPECT_NEAR(pclHeading->dCrossTrackToCurve(clAt(stBehind.x, stBehind.y)), 0.0, 1e-6);
    EXPECT_GT(std::fabs(pclChord->dCrossTrackToCurve(clAt(stBehind.x, stBehind.y))), 2.0);

    // The drawing points cover a window beyond B with one point past the end.
    const xy astCorners[4] = {stUTM(-20, 80), stUTM(40, 80), stUTM(40, 140), stUTM(-20, 140)};
    const std::vector<xy> clDrawn = pclHeading->clGetCurvePoints(astCorners);
    ASSERT_GE(clDrawn.size(), 3u);
    const xy stLast = clDrawn.back() - xy(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH);
    EXPECT_NEAR(stLast.y - 100.0, stLast.x - 10.0, 1e-6); // on the continued last segment
    EXPECT_GT(stLast.y, 140.0);
}

TEST(GuideCurvedAB, CurvesWithoutAChordAreNotInstalled)
{
    // One recorded point, or a loop that ends where it began: no chord, no table.
    for (const std::vector<xy>& clPoints :
         {std::vector<xy>{}, std::vector<xy>{xy(3, 4)}, std::vector<xy>{xy(0, 0), xy(20, 20), xy(40, 0), xy(0, 0)}}) {
        auto pcl = pclCurve(clPoints, 10.0);
        EXPECT_EQ(pcl->iInitialized(), 0) << clPoints.size();
        EXPECT_EQ(pcl->iGetOffsetCount(), 0);
        EXPECT_NE(pcl->eState, CGeoData::I_DATA_CLOSED);
        EXPECT_TRUE(pcl->clGetCurvePoints(nullptr).empty());
    }
    // Two points make a chord.
    EXPECT_EQ(pclCurve({xy(0, 0), xy(0, 1)}, 10.0)->iInitialized(), 1);
}

TEST(GuideCurvedAB, DrivenSCurveGivesOffsetPasses)
{
    // A few hundred fixes along an S (20 m amplitude over 400 m northwards),
    // 2 cm noise on both coordinates, recorded with a 10 cm corridor.
    std::mt19937 clRandom(20240611);
    std::normal_distribution<double> clNoise(0.0, 0.02);
    auto fX = [](double y) { return 20.0 * std::sin(2.0 * PI * y / 400.0); };
    std::vector<xy> clDriven;
    for (double y = 0.0; y <= 400.0; y += 1.25)
        clDriven.push_back(xy(fX(y) + clNoise(clRandom), y + clNoise(clRandom)));
    ASSERT_GT(clDriven.size(), 300u);
    const double w = 12.0;
    auto pcl = pclCurve(clDriven, w, 0.1);
    ASSERT_EQ(pcl->iInitialized(), 1);
    EXPECT_LT(pcl->uiGetCount(), clDriven.size()); // thinned while recording
    EXPECT_GT(pcl->uiGetCount(), 20u);
    EXPECT_NEAR(pcl->dGetHeading(), 0.0, 1e-3); // the chord runs north

    // Pass n is the curve moved n widths to the right, at right angles to the
    // chord: 0.8 m right of it the vehicle is 0.8 m from pass n.
    for (double y : {37.0, 100.0, 163.5, 250.0, 371.0})
        for (long n : {-2L, 0L, 1L, 3L}) {
            const double x = fX(y) + static_cast<double>(n) * w + 0.8;
            const double dSlope = 20.0 * 2.0 * PI / 400.0 * std::cos(2.0 * PI * y / 400.0); // dx / dy
            const double dHeading = CompGeom::dAngleToBearing(std::atan2(1.0, dSlope));
            const SResult st = stUpdate(*pcl, x, y, dHeading, true);
            EXPECT_EQ(pcl->lGetCurrentPass(), n) << y << " " << n;
            EXPECT_NEAR(st.dDistance, 0.8, 0.06) << y << " " << n;
            EXPECT_EQ(st.eSide, CGuidelineBase::Right) << y << " " << n;
            EXPECT_NEAR(st.dBearing, 3 * PI / 2, 1e-3);
            // And 1.5 m left of the same pass.
            const SResult stLeft = stUpdate(*pcl, x - 2.3, y, dHeading, false);
            EXPECT_NEAR(stLeft.dDistance, 1.5, 0.06) << y << " " << n;
            EXPECT_EQ(stLeft.eSide, CGuidelineBase::Left);
        }

    // A sideways nudge of 2 m to the east moves every pass with it.
    ASSERT_TRUE(pcl->bShift(PI / 2, 2.0));
    pcl->vSetCurrentPass(0);
    const SResult st = stUpdate(*pcl, fX(200.0) + 2.0, 200.0, 0.0, false);
    EXPECT_NEAR(st.dDistance, 0.0, 0.06);
}

TEST(GuideCurvedAB, Records)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/curve.gln";
    auto pcl = pclCurve({xy(0, 0), xy(3, 50), xy(0, 100)}, 9.0);
    pcl->vSetCurrentPass(-2);
    CGuideCurvedAB clOpen;
    clOpen.vSetID(6);
    clOpen.vSetBoomWidth(9.0);
    CPosition cl = clAt(0, 0);
    clOpen.vAddElement(&cl, true); // still recording
    {
        CAgFile clFile(strPath.c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        EXPECT_EQ(clOpen.iWriteToFile(&clFile), 5000);
        ASSERT_EQ(pcl->iWriteToFile(&clFile), 0);
        clFile.iClose();
    }
    std::ifstream clIn(strPath, std::ios::binary);
    std::vector<std::string> clLines;
    for (std::string s; std::getline(clIn, s);)
        clLines.push_back(s);
    ASSERT_EQ(clLines.size(), 5u);
    EXPECT_EQ(clLines[0], "$SGT__,5,9.00000,-2,0,-2,1,\"\"\r");
    EXPECT_EQ(clLines[1].compare(0, 7, "$GT___,"), 0);
    EXPECT_EQ(clLines[1].substr(clLines[1].size() - 3), ",5\r");
    EXPECT_EQ(clLines[4], "$EGT__,5\r");

    auto fRead = [&clRoot](const std::string& strText) {
        const std::string strOne = clRoot.strRoot() + "/one.gln";
        { std::ofstream(strOne, std::ios::binary) << strText; }
        CAgFile clFile(strOne.c_str());
        auto pclRead = std::make_unique<CGuideCurvedAB>();
        EXPECT_EQ(clFile.iOpen(CFileBase::Read), 0);
        EXPECT_EQ(pclRead->iGetFromFile(&clFile), 0);
        long lNext = 0;
        clFile.iGetPosition(&lNext);
        return std::make_pair(std::move(pclRead), lNext);
    };
    std::string strAll;
    for (const std::string& s : clLines)
        strAll += s + "\n";
    auto [pclRead, lEnd] = fRead(strAll);
    EXPECT_EQ(pclRead->iInitialized(), 1);
    EXPECT_EQ(pclRead->uiGetCount(), 3u);
    EXPECT_EQ(pclRead->lGetCurrentPass(), -2);
    EXPECT_EQ(pclRead->uiGetID(), 5u);
    EXPECT_NEAR(stLocal(pclRead->clGetEndPos()).y, 100.0, 0.02);
    EXPECT_EQ(lEnd, static_cast<long>(strAll.size()));

    // A header without a width leaves the object empty; the reader still answers 0.
    auto [pclNoWidth, lUnused] = fRead("$SGT__,5,,-2,0,-2,1,\"\"\r\n" + clLines[1] + "\n");
    EXPECT_EQ(pclNoWidth->uiGetCount(), 0u);
    EXPECT_EQ(pclNoWidth->iInitialized(), 0);
    // So does a width that gives no passes.
    auto [pclZero, lUnused2] = fRead("$SGT__,5,0.0,-2,0,-2,1,\"\"\r\n" + clLines[1] + "\n" + clLines[2] + "\n");
    EXPECT_EQ(pclZero->uiGetCount(), 0u);
    // Or one without an object number (it could not be written back).
    auto [pclNoNumber, lUnused3] = fRead("$SGT__,0,9.0,-2,0,-2,1,\"\"\r\n" + clLines[1] + "\n" + clLines[2] + "\n");
    EXPECT_EQ(pclNoNumber->uiGetCount(), 0u);
    (void)lUnused3;
    // A file cut short after two points: the curve ends there, and the next
    // object's line is left for the set's reader.
    const std::string strCut = clLines[0] + "\n" + clLines[1] + "\n" + clLines[2] + "\n";
    const std::string strNext = "$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"\r\n";
    auto [pclCut, lAfter] = fRead(strCut + strNext);
    EXPECT_EQ(pclCut->uiGetCount(), 2u);
    EXPECT_EQ(pclCut->iInitialized(), 1);
    EXPECT_EQ(lAfter, static_cast<long>(strCut.size()));
    (void)lUnused;
    (void)lUnused2;
}

TEST(GuideCurvedAB, PointWindows)
{
    auto pcl = std::make_unique<CGuideCurvedAB>();
    pcl->vSetID(5);
    pcl->vSetBoomWidth(10.0);
    pcl->vEnableWindows(3, 0.0f);
    for (const xy& p : clNorthward(11, 10.0)) {
        CPosition cl = clAt(p.x, p.y);
        pcl->vAddElement(&cl, true);
    }
    pcl->vEndCurve();
    EXPECT_EQ(pcl->m_iNumTrimbleWindows, 4); // 11 entries, 3 a window
    stUpdate(*pcl, 2, 5, 0.0, true);         // entry 1: window 1
    EXPECT_EQ(pcl->m_iCurrentWindow, 1);
    EXPECT_EQ(pcl->iGetWindowRequest(), 1);
    pcl->vClearWindowRequest();
    EXPECT_EQ(pcl->iGetWindowRequest(), 2);
    stUpdate(*pcl, 2, 95, 0.0, true); // entry 10: window 4, a jump
    EXPECT_EQ(pcl->m_iCurrentWindow, 4);
    EXPECT_EQ(pcl->iGetWindowRequest(), 4);
    CPosition::SLatLonPos astOut[3];
    EXPECT_EQ(pcl->iGetTrimbleWindowData(astOut, 4), 2);
    EXPECT_NEAR(CPosition(&astOut[1]).dNorthing - TestSupport::I_ORIGIN_NORTH, 100.0, 0.02);
    pcl->vSetActive(false);
    EXPECT_EQ(pcl->m_iCurrentWindow, 0);
    // Entries closer than the spacing are left out of the table (B stays).
    auto pclSpaced = std::make_unique<CGuideCurvedAB>();
    pclSpaced->vSetBoomWidth(10.0);
    pclSpaced->vEnableWindows(3, 25.0f);
    for (const xy& p : clNorthward(11, 10.0)) {
        CPosition cl = clAt(p.x, p.y);
        pclSpaced->vAddElement(&cl, true);
    }
    pclSpaced->vEndCurve();
    EXPECT_EQ(pclSpaced->iGetOffsetCount(), 5); // 0, 30, 60, 90 m and B
}
