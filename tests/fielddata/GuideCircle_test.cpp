/*
 * Checks a guidance circle: fitting it to recorded points, moving between concentric passes,
 * reporting extents and points, and writing and reading its text record. The tests work in local
 * metres, which clAt turns into positions; subtracting the origin constants turns results back.
 * CTrack supplies the points for fitting, while pclCircle sets a circle directly around the local
 * origin, so that a position (0, d) lies d metres from its center. Pass n has the base radius plus
 * n boom widths, which is what the switching and extents checks rest on.
 */
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"

#include "BoardRoot.h"
#include "LocalPlane.h"

#include "core/AgFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

using TestSupport::clAt;

namespace {

// The initializer registers the environment before the tests run, and googletest takes ownership
// of it; the pointer itself is not read again.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// A position list to fit circles to: a curve being recorded without a
// corridor keeps every point.
class CTrack : public CGuideCurvedAB {
public:
    void vAdd(double x, double y)
    {
        CPosition cl = clAt(x, y);
        vAddElement(&cl, true);
    }
};

// Adds points counter-clockwise from the one due east of the center. The last angle is (iPoints -
// 1) * dStepDegrees: 36 points at 10 degrees end at 350, so the first is not repeated, and 10
// points end at 90, a quarter circle.
void vAddCircle(CTrack& cl, double cx, double cy, double r, int iPoints, double dStepDegrees)
{
    for (int i = 0; i < iPoints; ++i) {
        const double a = i * dStepDegrees * M_PI / 180.0;
        cl.vAdd(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// The caller owns the returned circle. Points A and B, the ID and the pass are left for the caller
// to set.
CGuideCircle* pclCircle(double dRadius, double dWidth)
{
    auto* pcl = new CGuideCircle();
    pcl->vSetCircle(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH, dRadius);
    pcl->vSetBoomWidth(dWidth);
    return pcl;
}

} // namespace

TEST(GuideCircle, FitsPointsTakenAroundACircle)
{
    CTrack clTrack;
    vAddCircle(clTrack, 30, -20, 50, 36, 10.0);
    CGuideCircle cl;
    EXPECT_EQ(cl.iFitCircle(&clTrack, true), 0);
    EXPECT_FALSE(cl.bIsCircleSet()); // test only: nothing changes
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_NONE);
    ASSERT_EQ(cl.iFitCircle(&clTrack, false), 0);
    EXPECT_TRUE(cl.bIsCircleSet());
    double x = 0, y = 0, r = 0;
    cl.vGetCircle(&x, &y, &r);
    EXPECT_NEAR(x - TestSupport::I_ORIGIN_EAST, 30.0, 1e-6);
    EXPECT_NEAR(y - TestSupport::I_ORIGIN_NORTH, -20.0, 1e-6);
    EXPECT_NEAR(r, 50.0, 1e-6);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(cl.ucFormat, 1);

    // A part of the circle (a quarter) still gives it.
    CTrack clArc;
    vAddCircle(clArc, 0, 0, 80, 10, 10.0);
    CGuideCircle clFromArc;
    ASSERT_EQ(clFromArc.iFitCircle(&clArc, false), 0);
    clFromArc.vGetCircle(&x, &y, &r);
    EXPECT_NEAR(r, 80.0, 1e-6);
}

TEST(GuideCircle, FitFailures)
{
    CGuideCircle cl;
    CTrack clTwo;
    clTwo.vAdd(0, 0);
    clTwo.vAdd(5, 5);
    EXPECT_EQ(cl.iFitCircle(&clTwo, false), 1);
    CTrack clLine;
    // The points are (0, 0), (1, 2) and (2, 4), all on y = 2x, so no circle passes through them.
    for (int i = 0; i < 3; ++i)
        clLine.vAdd(i, 2 * i);
    EXPECT_EQ(cl.iFitCircle(&clLine, false), 1);
    // Four points: only the first three are tried, and they are collinear.
    clLine.vAdd(40, -7);
    EXPECT_EQ(cl.iFitCircle(&clLine, false), 1);
    EXPECT_FALSE(cl.bIsCircleSet());
    // Six points: the triples (0,2,4) and (1,3,5) both lie on a line, then (0,1,2) is tried.
    CTrack clSix;
    // Every point has x = y, so whichever three are picked are collinear and no fallback can
    // succeed.
    for (double x : {0.0, 10.0, 1.0, 20.0, 2.0, 30.0})
        clSix.vAdd(x, x);
    EXPECT_EQ(cl.iFitCircle(&clSix, false), 1);
}

TEST(GuideCircle, PassSwitching)
{
    // The new pass is counted from the base radius, not from the current pass: q = (distance -
    // dRadius) / dWidth, rounded to the nearest pass, with an exact half staying at the truncated
    // value. The current pass only decides whether to switch at all. From pass 2, R = 50 + 2 * 10
    // = 70 and |88 - 70| = 18 reaches half a width, then q = (88 - 50) / 10 = 3.8 gives pass 4.
    struct {
        double dRadius, dWidth;
        long lFrom;
        double dFromCenter;
        bool bSwitch;
        long lTo;
    } const astCases[] = {
        {50, 10, 0, 56, true, 1},   // |56 - 50| >= 5, q = 0.6
        {50, 10, 0, 54, false, 0},  //
        {50, 10, 0, 55, true, 0},   // |55 - 50| >= 5 but q = 0.5 keeps the truncated value
        {50, 10, 0, 44, true, -1},  // q = -0.6
        {50, 10, 2, 88, true, 4},   // R = 70; q = 3.8
        {5, 10, 0, 2, false, 0},    // R = 5 is not above the width and r <= R: no inward switch
        {5, 10, 0, 16, true, 1},    // outwards it may
        {50, 10, 0, 50, false, 0},  //
    };
    for (const auto& c : astCases) {
        std::unique_ptr<CGuideCircle> pcl(pclCircle(c.dRadius, c.dWidth));
        pcl->vSetPass(c.lFrom);
        // The return value says that the half-width limit was reached, not that the number
        // changed: at 55 m it is true while the pass stays 0.
        EXPECT_EQ(pcl->bUpdatePass(clAt(0, c.dFromCenter)), c.bSwitch) << c.dRadius << " " << c.dFromCenter;
        EXPECT_EQ(pcl->lGetPass(), c.lTo) << c.dRadius << " " << c.dFromCenter;
    }
    std::unique_ptr<CGuideCircle> pcl(pclCircle(50, 10));
    // The circle remembers the range of passes it has been on. 78 m gives q = 2.8, pass 3; 31 m
    // then gives q = -1.9, pass -2, and both ends remain after the second call.
    pcl->bUpdatePass(clAt(0, 78));
    pcl->bUpdatePass(clAt(0, 31));
    EXPECT_EQ(pcl->lGetMinPass(), -2);
    EXPECT_EQ(pcl->lGetMaxPass(), 3);
    // No circle, or no width: nothing to switch between.
    CGuideCircle clNone;
    clNone.vSetBoomWidth(10);
    EXPECT_FALSE(clNone.bUpdatePass(clAt(0, 500)));
    std::unique_ptr<CGuideCircle> pclNoWidth(pclCircle(50, 0.0));
    EXPECT_FALSE(pclNoWidth->bUpdatePass(clAt(0, 500)));
}

TEST(GuideCircle, PointsExtentsAndDescriptions)
{
    CGuideCircle cl;
    CGeoData::SExtents st;
    // Without a circle the box is inside out, top at -1e9 and left at 1e9, so that merging it by
    // minimum and maximum leaves a real box unchanged.
    cl.vGetExtents(&st, 0);
    EXPECT_EQ(st.dTop, -1e9);
    EXPECT_EQ(st.dLeft, 1e9);
    EXPECT_EQ(cl.uiGetCount(), 1u);
    double dRange[2];
    EXPECT_EQ(cl.iGetAltitudeRange(dRange), 5008);
    EXPECT_FALSE(cl.bGetPoint(CGuideCircle::I_POINT_A, nullptr));
    int iResult = 0;
    // With no point to take an altitude from, the value is 0.0 and only iResult = 1 tells it from
    // a real altitude of zero.
    EXPECT_EQ(cl.dGetAltitude(&iResult), 0.0);
    EXPECT_EQ(iResult, 1);

    CPosition clA = clAt(1, 2);
    clA.fAltitude = 100.0f;
    CPosition clB = clAt(3, 4);
    clB.fAltitude = 110.0f;
    cl.vSetPoint(&clA, CGuideCircle::I_POINT_A);
    cl.vSetPoint(&clB, 5); // anything but A means B
    CPosition clOut;
    EXPECT_TRUE(cl.bGetPoint(CGuideCircle::I_POINT_B, &clOut));
    EXPECT_EQ(TestSupport::stLocal(clOut), xy(3, 4));
    // The altitude is the mean of both points: (100 + 110) / 2 = 105.
    EXPECT_DOUBLE_EQ(cl.dGetAltitude(&iResult), 105.0);
    EXPECT_EQ(iResult, 0);
    // Passing null removes the point.
    cl.vSetPoint(nullptr, CGuideCircle::I_POINT_B);
    EXPECT_FALSE(cl.bGetPoint(CGuideCircle::I_POINT_B, nullptr));

    cl.vSetCircle(clAt(0, 0).dEasting, clAt(0, 0).dNorthing, 40.0);
    cl.vSetBoomWidth(10.0);
    // Extents follow the current pass: 40 + 1 * 10 = 50 m from the center.
    cl.vSetPass(1);
    cl.vGetExtents(&st, 0);
    EXPECT_DOUBLE_EQ(st.dTop - TestSupport::I_ORIGIN_NORTH, 50.0);
    EXPECT_DOUBLE_EQ(st.dLeft - TestSupport::I_ORIGIN_EAST, -50.0);
    cl.vGetExtents(&st, CGeoData::I_EXTENTS_LATLON);
    // 50 m north is less than 0.001 degrees of latitude, so the top edge in degrees is still about
    // 50.
    EXPECT_NEAR(st.dTop, 50.0, 0.01);
    EXPECT_GT(st.dTop, st.dBottom);
    EXPECT_GT(st.dRight, st.dLeft);

    char acText[8];
    cl.vSetID(123456);
    // The length includes the terminating zero, so 4 leaves room for three digits and the rest is
    // cut off.
    cl.vGetIDText(acText, 4);
    EXPECT_STREQ(acText, "123");
    cl.vGetInfoText(acText, sizeof acText, nullptr, nullptr); // texts of ids the table lacks: empty
    EXPECT_STREQ(acText, "");
    EXPECT_DEATH(cl.vSetPosLimits(1, 5), "lOut > lIn");
}

TEST(GuideCircle, RecordRoundTripAndRefusals)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/circles.gln";
    std::unique_ptr<CGuideCircle> pcl(pclCircle(60.0, 12.0));
    pcl->vSetID(9);
    CPosition clA = clAt(60, 0), clB = clAt(59, 5);
    pcl->vSetPoint(&clA, CGuideCircle::I_POINT_A);
    pcl->vSetPoint(&clB, CGuideCircle::I_POINT_B);
    pcl->vSetPass(-1);
    pcl->vSetActive(0);
    {
        CAgFile clFile(strPath.c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        CGuideCircle clNoPoints;
        clNoPoints.vSetCircle(1, 2, 3);
        // A circle given only a center and radius is refused. The first line read back below
        // belongs to object 9, so the refusal leaves no line in the file.
        EXPECT_EQ(clNoPoints.iWriteToFile(&clFile), 5000);
        EXPECT_EQ(pcl->iWriteToFile(&clFile), 0);
        clFile.iClose();
    }
    std::ifstream clIn(strPath, std::ios::binary);
    std::string strLine;
    std::getline(clIn, strLine);
    EXPECT_EQ(strLine.compare(0, 9, "$GC___,9,"), 0) << strLine;
    // The record ends in CR LF; getline removes only the LF because the stream is binary, so the
    // CR is part of the match.
    EXPECT_NE(strLine.find(",60.0000000,12.0000000,-1,0,-1,0\r"), std::string::npos) << strLine;

    // A full record has 14 fields, counting the keyword. The refused rows each spoil one thing:
    // the field count, the object number, the width, a longitude beyond 180, the keyword, a pass
    // number too large for 32 bits, or the keyword's length. A different keyword gives 5000, a
    // damaged $GC___ record 5001.
    struct {
        std::string strLine;
        int iResult;
    } const astCases[] = {
        {strLine, 0},
        {"$GC___,9,50,8.5,50,8.5,50,8.5,60.0,12.0,-1,0,-1", 5001}, // 13 fields
        {"$GC___,0,50,8.5,50,8.5,50,8.5,60.0,12.0,-1,0,-1,0", 5001},
        {"$GC___,9,50,8.5,50,8.5,50,8.5,60.0,0.001,-1,0,-1,0", 5001},
        {"$GC___,9,50,8.5,50,8.5,50,198.5,60.0,12.0,-1,0,-1,0", 5001},
        {"$GL___,9,50,8.5,50,8.5,50,8.5,60.0,12.0,-1,0,-1,0", 5000},
        {"$GC___,9,50,8.5,50,8.5,50,8.5,60.0,12.0,-5000000000,0,-1,0", 5001},
        {"$GC___" + std::string(100, 'X') + ",9,50,8.5,50,8.5,50,8.5,60.0,12.0,-1,0,-1,0", 5001},
    };
    for (const auto& c : astCases) {
        const std::string strOne = clRoot.strRoot() + "/one.gln";
        { std::ofstream(strOne, std::ios::binary) << c.strLine << "\n"; }
        // The block above has closed its stream, so the line is on disk before it is opened for
        // reading.
        CAgFile clFile(strOne.c_str());
        ASSERT_EQ(clFile.iOpen(CFileBase::Read), 0);
        CGuideCircle clRead;
        EXPECT_EQ(clRead.iGetFromFile(&clFile), c.iResult) << c.strLine;
        if (c.iResult != 0)
            continue;
        EXPECT_EQ(clRead.uiGetID(), 9u);
        EXPECT_EQ(clRead.lGetPass(), -1);
        EXPECT_FALSE(clRead.bIsActive());
        EXPECT_EQ(clRead.dGetBoomWidth(), 12.0);
        EXPECT_TRUE(clRead.bIsCircleSet());
        EXPECT_EQ(clRead.eState, CGeoData::I_DATA_CLOSED);
        // Positions are stored as text in degrees, so they come back rounded; the tolerance allows
        // 2 cm, while the width is compared exactly.
        EXPECT_NEAR(clRead.clGetCenter().x, TestSupport::I_ORIGIN_EAST, 0.02);
        CPosition clReadB;
        ASSERT_TRUE(clRead.bGetPoint(CGuideCircle::I_POINT_B, &clReadB));
        EXPECT_NEAR(TestSupport::stLocal(clReadB).y, 5.0, 0.02);
    }
}
