#include "fielddata/Guideline.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCurvedAB.h"

#include "BoardRoot.h"
#include "ChildTest.h"
#include "LocalPlane.h"

#include "core/AgFile.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using TestSupport::clAt;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;

// The line from (x0, y0) to (x1, y1) with width w, numbered 7.
std::unique_ptr<CGuideline> pclLine(double x0, double y0, double x1, double y1, double w)
{
    auto pcl = std::make_unique<CGuideline>();
    pcl->vSetID(7);
    pcl->vSetBoomWidth(w);
    CPosition clA = clAt(x0, y0), clB = clAt(x1, y1);
    pcl->vAddElement(&clA, true);
    pcl->vAddElement(&clB, true);
    pcl->vSetActive(true);
    return pcl;
}

struct SResult {
    double dDistance;
    CGuidelineBase::EDirection eDirection;
    CGuidelineBase::ESide eSide;
    double dBearing;
};

SResult stResult(CGuidelineBase& cl)
{
    SResult st{};
    cl.vGetDirectionsToLine(&st.dDistance, &st.eDirection, &st.eSide, &st.dBearing);
    return st;
}

// A one-line file holding lines (a keyed file read from its first line).
class CRecordFile {
public:
    explicit CRecordFile(const std::string& strText)
    {
        { std::ofstream(m_strPath, std::ios::binary) << strText; }
        m_clFile.vSetFileName(m_strPath.c_str());
        m_clFile.iOpen(CFileBase::Read);
    }
    CAgFile* pclFile() { return &m_clFile; }

private:
    TestSupport::CBoardRoot m_clRoot;
    std::string m_strPath = m_clRoot.strRoot() + "/line.gln";
    CAgFile m_clFile;
};

} // namespace

TEST(GuidelineBase, FreshStateWidthsPassesAndNames)
{
    CGuideCurvedAB clFresh; // keeps the base's initial values
    const SResult st = stResult(clFresh);
    EXPECT_EQ(st.dDistance, -100.0);
    EXPECT_EQ(st.eDirection, CGuidelineBase::OnLine);
    EXPECT_EQ(st.eSide, CGuidelineBase::Same);
    EXPECT_EQ(st.dBearing, -1.0);
    EXPECT_EQ(clFresh.lGetPassNumber(), 0);
    EXPECT_TRUE(clFresh.bIsActive());
    EXPECT_EQ(clFresh.iGetGuidelineNameLength(), 0);
    EXPECT_EQ(clFresh.iInitialized(), 0);
    EXPECT_DEATH(clFresh.dGetBoomWidth(), "m_dBoomWidth >= 0.0");

    clFresh.vSetBoomWidth(12.0);
    EXPECT_DOUBLE_EQ(clFresh.m_dTwoThirdsWidth, 8.0);
    EXPECT_DOUBLE_EQ(clFresh.m_dSwitchDistance, 6.6);
    clFresh.vSetCurrentPass(-3);
    clFresh.vSetCurrentPass(2);
    EXPECT_EQ(clFresh.m_lMinPass, -3);
    EXPECT_EQ(clFresh.m_lMaxPass, 2);
    EXPECT_EQ(clFresh.lGetCurrentPass(), 2);

    double d = 1;
    CGuidelineBase::EDirection e = CGuidelineBase::MoveAhead;
    clFresh.vGetDirections(&d, &e, nullptr, nullptr); // side and bearing are optional
    EXPECT_EQ(d, -100.0);
    EXPECT_DEATH(clFresh.vGetDirectionsToLine(nullptr, &e, nullptr, nullptr), "pdDistance");

    EXPECT_STREQ(CGuidelineBase::pcDirectionName(static_cast<CGuidelineBase::EDirection>(7)), "???");
    EXPECT_STREQ(CGuidelineBase::pcSideName(static_cast<CGuidelineBase::ESide>(-1)), "???");
    EXPECT_STREQ(CGuidelineBase::pcDirectionName(CGuidelineBase::MoveAhead), "MoveAhead");
    clFresh.vSetGuidelineName("north field");
    char acName[6];
    clFresh.vGetGuidelineName(acName, sizeof acName);
    EXPECT_STREQ(acName, "north"); // cut to the buffer
}

TEST(GuidelineBase, SteeringRule)
{
    // Line to the west of a vehicle heading north: the bearing to it is 3 pi/2.
    struct {
        double dDistance, dHeading, dBearing;
        CGuidelineBase::EDirection e;
    } const astCases[] = {
        {0.0, 1.0, 3 * PI / 2, CGuidelineBase::OnLine}, // exactly 0 m, whatever the heading
        {1e-9, 0.5, 0.5, CGuidelineBase::MoveAhead},
        {2.0, 0.5 + 0.0259, 0.5, CGuidelineBase::MoveAhead},
        {2.0, 0.5 + 0.027, 0.5, CGuidelineBase::MoveToLeft},
        {2.0, 0.5 - 0.027, 0.5, CGuidelineBase::MoveToRight},
        {7.0, 0.0, 3 * PI / 2, CGuidelineBase::MoveToLeft}, // wrapped: +pi/2
        {7.0, 0.0, PI / 2, CGuidelineBase::MoveToRight},
        {7.0, 0.1, 2 * PI - 0.01, CGuidelineBase::MoveToLeft}, // across north
        {7.0, PI, 0.0, CGuidelineBase::MoveToRight},          // exactly opposite
    };
    for (const auto& c : astCases)
        EXPECT_EQ(CGuidelineBase::eSteeringDirection(c.dDistance, c.dHeading, c.dBearing), c.e)
            << c.dDistance << " " << c.dHeading << " " << c.dBearing;

    EXPECT_EQ(CGuidelineBase::eSideOfLine(line(0, 0, 0, 10), xy(-1, 5)), CGuidelineBase::Left);
    EXPECT_EQ(CGuidelineBase::eSideOfLine(line(0, 0, 0, 10), xy(1, 5)), CGuidelineBase::Right);
    EXPECT_EQ(CGuidelineBase::eSideOfLine(line(0, 0, 0, 10), xy(0, 50)), CGuidelineBase::Same);
    const line clPerp = CGuidelineBase::clPerpendicularLine(xy(1, 1), line(0, 0, 0, 10));
    EXPECT_NEAR(clPerp.p1.x, -9.0, 1e-12); // left of north is west
    EXPECT_NEAR(clPerp.p1.y, 1.0, 1e-12);
}

TEST(Guideline, NorthSouthLineDistancesSidesAndPasses)
{
    auto pcl = pclLine(0, 0, 0, 100, 10.0);
    ASSERT_EQ(pcl->iInitialized(), 1);
    EXPECT_EQ(pcl->m_bVertical, 1);
    EXPECT_EQ(pcl->dGetHeading(), 0.0);
    EXPECT_EQ(pcl->eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(pcl->m_strName, "7");

    struct {
        long lPass;
        double x, y, dHeading;
        double dDistance;
        CGuidelineBase::EDirection e;
        CGuidelineBase::ESide eSide;
    } const astCases[] = {
        {0, 7, 50, 0.0, 7.0, CGuidelineBase::MoveToLeft, CGuidelineBase::Right},
        {0, 0, 50, 0.0, 0.0, CGuidelineBase::OnLine, CGuidelineBase::Right},
        {0, -3, 20, 0.0, 3.0, CGuidelineBase::MoveToRight, CGuidelineBase::Left},
        {1, 10, 50, 0.0, 0.0, CGuidelineBase::OnLine, CGuidelineBase::Right}, // pass 1 runs through x = 10
        {1, 13, 50, 0.0, 3.0, CGuidelineBase::MoveToLeft, CGuidelineBase::Right},
        {-2, -16, 50, 0.0, 4.0, CGuidelineBase::MoveToLeft, CGuidelineBase::Right},
        {-2, -24, 50, 0.0, 4.0, CGuidelineBase::MoveToRight, CGuidelineBase::Left},
        // Heading 0.02 rad off the bearing to the line is ahead, 0.03 is not:
        // turned clockwise of it the vehicle must turn left, and the other way.
        {0, 7, 50, 3 * PI / 2 + 0.02, 7.0, CGuidelineBase::MoveAhead, CGuidelineBase::Right},
        {0, 7, 50, 3 * PI / 2 - 0.02, 7.0, CGuidelineBase::MoveAhead, CGuidelineBase::Right},
        {0, 7, 50, 3 * PI / 2 + 0.03, 7.0, CGuidelineBase::MoveToLeft, CGuidelineBase::Right},
        {0, 7, 50, 3 * PI / 2 - 0.03, 7.0, CGuidelineBase::MoveToRight, CGuidelineBase::Right},
    };
    for (const auto& c : astCases) {
        pcl->vSetCurrentPass(c.lPass);
        pcl->vUpdatePositionOnPass(clAt(c.x, c.y), c.dHeading);
        const SResult st = stResult(*pcl);
        EXPECT_NEAR(st.dDistance, c.dDistance, 1e-6) << c.lPass << " " << c.x;
        EXPECT_EQ(st.eDirection, c.e) << c.lPass << " " << c.x << " " << c.dHeading;
        EXPECT_EQ(st.eSide, c.eSide) << c.lPass << " " << c.x;
    }
    pcl->vSetCurrentPass(0);
    pcl->vUpdatePositionOnPass(clAt(7, 50), 0.0);
    EXPECT_NEAR(stResult(*pcl).dBearing, 3 * PI / 2, 1e-9);
    EXPECT_NEAR(pcl->dDistanceToPoint(clAt(-4, 1000)), 4.0, 1e-6); // signed, left positive, unbounded
    EXPECT_NEAR(pcl->dDistanceToPoint(clAt(4, -80)), -4.0, 1e-6);
}

TEST(Guideline, ObliqueLinePassesLieToTheRight)
{
    // Heading north-east; pass n is n widths to the right at right angles to it.
    auto pcl = pclLine(0, 0, 100, 100, 6.0);
    const double dSqrtHalf = std::sqrt(0.5);
    for (long n : {-3L, -1L, 0L, 2L, 5L}) {
        pcl->vSetCurrentPass(n);
        const double dOff = 6.0 * static_cast<double>(n) + 1.5; // 1.5 m right of pass n
        pcl->vUpdatePositionOnPass(clAt(40 + dOff * dSqrtHalf, 40 - dOff * dSqrtHalf), PI / 4);
        const SResult st = stResult(*pcl);
        EXPECT_NEAR(st.dDistance, 1.5, 1e-6) << n;
        EXPECT_EQ(st.eSide, CGuidelineBase::Right) << n;
        EXPECT_EQ(st.eDirection, CGuidelineBase::MoveToLeft) << n;
    }
    double dE = 0, dN = 0;
    pcl->vGetLineRefPoint(2, &dE, &dN, CGuideline::I_END_B);
    EXPECT_NEAR(dE - TestSupport::I_ORIGIN_EAST, 100 + 12 * dSqrtHalf, 1e-6);
    EXPECT_NEAR(dN - TestSupport::I_ORIGIN_NORTH, 100 - 12 * dSqrtHalf, 1e-6);
    CGuideline::SPassEndPoint stEnd;
    EXPECT_EQ(pcl->iGetPassEndPoint(-1, &stEnd, CGuideline::I_END_A), 0);
    EXPECT_NEAR(stEnd.dEasting - TestSupport::I_ORIGIN_EAST, -6 * dSqrtHalf, 1e-6);
    EXPECT_NEAR(stEnd.dHeading, PI / 4, 1e-12);
}

TEST(Guideline, AutomaticPassSwitching)
{
    // w = 10 on a north-south line: switching only beyond 5.5 m from the current pass.
    struct {
        long lFrom;
        double x;
        bool bSwitch;
        long lTo;
    } const astCases[] = {
        {0, 5.4, false, 0}, {0, 5.5, false, 0}, {0, 5.6, true, 1},  {0, -5.6, true, -1},
        {2, 35.0, true, 3}, {2, 35.6, true, 4}, {2, 4.4, true, 0},   {0, 9.9, true, 1},
        {0, 30.0, true, 3}, {1, 15.0, false, 1}, {-1, -25.6, true, -3},
    };
    for (const auto& c : astCases) {
        auto pcl = pclLine(0, 0, 0, 100, 10.0);
        pcl->vSetCurrentPass(c.lFrom);
        EXPECT_EQ(pcl->bUpdatePositionSwitchPass(clAt(c.x, 50), 0.0), c.bSwitch) << c.lFrom << " " << c.x;
        EXPECT_EQ(pcl->lGetCurrentPass(), c.lTo) << c.lFrom << " " << c.x;
        // After a switch the results are those of the new pass.
        EXPECT_NEAR(stResult(*pcl).dDistance, std::fabs(c.x - 10.0 * static_cast<double>(c.lTo)), 1e-6);
    }
    // The range widens with every switch.
    auto pcl = pclLine(0, 0, 0, 100, 10.0);
    pcl->bUpdatePositionSwitchPass(clAt(-31, 50), 0.0);
    pcl->bUpdatePositionSwitchPass(clAt(22, 50), 0.0);
    EXPECT_EQ(pcl->m_lMinPass, -3);
    EXPECT_EQ(pcl->m_lMaxPass, 2);
    EXPECT_TRUE(pcl->bIsPassInRange(-1));
    EXPECT_FALSE(pcl->bIsPassInRange(3));
    // One step at a time towards the vehicle's side.
    EXPECT_TRUE(pcl->bMoveToNextPass(clAt(45, 50), 0.0));
    EXPECT_EQ(pcl->lGetCurrentPass(), 3);
    // A line without B never switches.
    CGuideline clOpen;
    clOpen.vSetBoomWidth(10.0);
    CPosition clA = clAt(0, 0);
    clOpen.vAddElement(&clA, true);
    EXPECT_EQ(clOpen.eState, CGeoData::I_DATA_PARTIAL);
    EXPECT_FALSE(clOpen.bUpdatePositionSwitchPass(clAt(40, 0), 0.0));
    EXPECT_FALSE(clOpen.bMoveToNextPass(clAt(40, 0), 0.0));
}

TEST(Guideline, CopiesKeepStateAndTakeTheNewNumber)
{
    auto pcl = pclLine(0, 0, 30, 40, 8.0);
    pcl->vSetGuidelineName("home");
    pcl->vSetCurrentPass(-2);
    pcl->vSetActive(false);
    CGuideline clCopy(*pcl, 12);
    EXPECT_EQ(clCopy.uiGetID(), 12u);
    EXPECT_EQ(clCopy.lGetCurrentPass(), -2);
    EXPECT_EQ(clCopy.m_lMinPass, -2);
    EXPECT_FALSE(clCopy.bIsActive());
    EXPECT_EQ(clCopy.uiGetCount(), 2u);
    EXPECT_EQ(clCopy.m_strName, "0"); // the number the copy held while its points went in
    EXPECT_NEAR(clCopy.dGetHeading(), pcl->dGetHeading(), 1e-15);
    EXPECT_EQ(TestSupport::stLocal(*clCopy.pclPointB()), xy(30, 40));
    // The copy owns its points: moving them leaves the source alone.
    clCopy.bShift(0.0, 5.0);
    EXPECT_NEAR(TestSupport::stLocal(clCopy.clGetPointA()).y, 5.0, 1e-6);
    EXPECT_NEAR(TestSupport::stLocal(pcl->clGetPointA()).y, 0.0, 1e-6);
}

TEST(Guideline, RecordRoundTripAndRefusals)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/lines.gln";
    auto pcl = pclLine(0, 0, 0, 100, 12.5);
    pcl->vSetCurrentPass(3);
    {
        CAgFile clFile(strPath.c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(pcl->iWriteToFile(&clFile), 0);
        clFile.iClose();
    }
    std::ifstream clIn(strPath, std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(clIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strText.compare(0, 9, "$GL___,7,"), 0) << strText;
    EXPECT_NE(strText.find(",12.50000,0,3,3,1,\"7\"\r\n"), std::string::npos) << strText;

    CRecordFile clFile(strText);
    CGuideline clRead;
    ASSERT_EQ(clRead.iGetFromFile(clFile.pclFile()), 0);
    EXPECT_EQ(clRead.uiGetID(), 7u);
    EXPECT_EQ(clRead.lGetCurrentPass(), 3);
    EXPECT_EQ(clRead.iInitialized(), 1);
    EXPECT_NEAR(TestSupport::stLocal(clRead.clGetPointB()).x, 0.0, 0.02); // 7 decimals of a degree
    EXPECT_NEAR(TestSupport::stLocal(clRead.clGetPointB()).y, 100.0, 0.02);

    struct {
        const char* pcLine;
        int iResult;
        const char* pcName;
    } const astCases[] = {
        {"$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"", 0, "4"}, // empty name: the number
        {"$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"Top, west\"", 0, "Top, west"},
        {"$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1", 0, "4"}, // no name at all
        {"$GL___,4,50.0,8.5,50.001,8.5,0.005,0,0,0,1,\"\"", 5001, ""},
        {"$GL___,4,50.0,8.5,50.001,8.5,nan,0,0,0,1,\"\"", 5001, ""},
        {"$GL___,0,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"", 5001, ""},
        {"$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0", 5001, ""},       // 10 fields
        {"$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,9223372036854775807,1,\"\"", 5001, ""}, // no such pass
        {"$GL___,4,95.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"", 5001, ""}, // latitude beyond the pole
        {"$GC___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"", 5000, ""},
        // A first field longer than its 27-byte buffer is refused, not copied past it.
        {"$GL___ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"", 5001,
         ""},
        {"", 5000, ""},
    };
    for (const auto& c : astCases) {
        CRecordFile clOne(std::string(c.pcLine) + "\r\n");
        CGuideline clLine;
        EXPECT_EQ(clLine.iGetFromFile(clOne.pclFile()), c.iResult) << c.pcLine;
        if (c.iResult == 0) {
            EXPECT_EQ(clLine.m_strName, c.pcName);
            EXPECT_EQ(clLine.iInitialized(), 1);
            EXPECT_NEAR(clLine.dGetHeading(), 0.0, 0.01); // north along the meridian, less the grid convergence
        }
    }
}

// Before any frame is chosen, A chooses it: a B far from that frame's
// meridian would not come back from a save, so the line is refused, and the
// frame stays unchosen. In a child, whose frame is reset to none.
TEST(Guideline, WithoutAFrameBIsCheckedInTheFrameOfA)
{
    TestSupport::vExpectInChild([] {
        const struct {
            const char* pcLine;
            int iResult;
        } astCases[] = {
            {"$GL___,1,50.0022,50.0022291,8.4884658,60.0,12.0,0,0,0,1", 5001}, // B 9 degrees east of A's meridian
            {"$GL___,1,50.0022,50.0022291,50.0027,50.0022291,12.0,0,0,0,1", 0},
        };
        for (const auto& st : astCases) {
            CPosition::iUTMZONE = 0;
            CPosition::iHEMISPHERE = 0;
            CRecordFile clOne(std::string(st.pcLine) + "\r\n");
            CGuideline clLine;
            EXPECT_EQ(clLine.iGetFromFile(clOne.pclFile()), st.iResult) << st.pcLine;
            EXPECT_EQ(CPosition::iUTMZONE, st.iResult == 0 ? 39 : 0) << st.pcLine;
        }
    });
}

// A point within 0.01 degree of 0, 0 at altitude 0 is "no position" to the
// writer, which leaves its coordinates empty: a curve must not load one.
TEST(Guideline, CurvesDoNotLoadAPointTheWriterWritesAsNoPosition)
{
    TestSupport::vExpectInChild([] {
        const std::string strCurvedAB = "$SGT__,5,9.00000,0,0,0,1,\"\"\r\n"
                                        "$GT___,00000000000.00,0.0200000,0.0200000,0.00,5\r\n"
                                        "$GT___,00000000000.00,0.0209000,0.0200000,0.00,5\r\n";
        const std::string strAtZero = "$GT___,00000000000.00,0.0000000,0.0000000,0.00,5\r\n";
        CPosition::iUTMZONE = 0;
        CPosition::iHEMISPHERE = 0;
        CRecordFile clCurve(strCurvedAB + strAtZero);
        CGuideCurvedAB clRead;
        EXPECT_EQ(clRead.iGetFromFile(clCurve.pclFile()), 0);
        EXPECT_EQ(clRead.uiGetCount(), 2u); // the curve ends before it
        EXPECT_EQ(CPosition::iUTMZONE, 31);
        long lNext = 0;
        clCurve.pclFile()->iGetPosition(&lNext);
        EXPECT_EQ(lNext, static_cast<long>(strCurvedAB.size()));

        std::string strAdaptive = "$SAC__,1,6.00000,1,1,0,1,\"\"\r\n";
        for (const char* pcKey : {"$AM___", "$AR___", "$AL___"})
            for (int i = 0; i < 4; ++i) {
                char acLine[96];
                const double dSide = pcKey[2] == 'M' ? 0.0 : pcKey[2] == 'R' ? 0.0000540 : -0.0000540;
                std::snprintf(acLine, sizeof acLine, "%s,00000000000.00,%.7f,%.7f,0.00,1\r\n", pcKey,
                              0.0200000 + dSide, 0.0200000 + 0.0004 * i);
                strAdaptive += acLine;
                if (pcKey[2] == 'R' && i == 1)
                    strAdaptive += "$AR___,00000000000.00,0.0000000,0.0000000,0.00,1\r\n";
            }
        strAdaptive += "$EAC__,1\r\n";
        CPosition::iUTMZONE = 0;
        CPosition::iHEMISPHERE = 0;
        CRecordFile clBlock(strAdaptive);
        CGuideAdaptiveCurve clAdaptive;
        EXPECT_NE(clAdaptive.iGetFromFile(clBlock.pclFile()), 0) << strAdaptive;
        EXPECT_EQ(clAdaptive.iInitialized(), 0);
    });
}

TEST(Guideline, WritingNeedsBothPointsAndFitsTheRecord)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/lines.gln";
    CAgFile clFile(strPath.c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    CGuideline clHalf;
    clHalf.vSetID(3);
    clHalf.vSetBoomWidth(10.0);
    CPosition clA = clAt(0, 0);
    clHalf.vAddElement(&clA, true);
    EXPECT_EQ(clHalf.iWriteToFile(&clFile), 5000);

    auto pcl = pclLine(0, 0, 10, 0, 10.0);
    pcl->vSetGuidelineName(std::string(400, 'n').append("\"x").c_str());
    EXPECT_EQ(pcl->iWriteToFile(&clFile), 0);
    clFile.iClose();
    std::ifstream clIn(strPath, std::ios::binary);
    std::string strLine;
    std::getline(clIn, strLine);
    EXPECT_EQ(strLine.size(), static_cast<size_t>(CDefine::I_MAXLENGTH - 1 + 1)); // 349 characters and the CR
    EXPECT_EQ(strLine.substr(strLine.size() - 3), "n\"\r");
}

// A name of nothing but quotes and line ends cannot stand in the record: the
// line is written with the name a load gives it, its number, so a save, a
// load and a save again write the same record.
TEST(Guideline, NameWithNothingThatFitsTheRecordIsWrittenAsTheNumber)
{
    TestSupport::CBoardRoot clRoot;
    std::string astrWritten[2];
    for (int i = 0; i < 2; ++i) {
        const std::string strPath = clRoot.strRoot() + "/line" + std::to_string(i) + ".gln";
        std::unique_ptr<CGuideline> pcl;
        if (i == 0) {
            pcl = pclLine(0, 0, 10, 0, 10.0);
            pcl->vSetID(5);
            pcl->vSetGuidelineName("\r\n\"");
        } else {
            CRecordFile clRead(astrWritten[0]);
            pcl = std::make_unique<CGuideline>();
            ASSERT_EQ(pcl->iGetFromFile(clRead.pclFile()), 0);
            EXPECT_EQ(pcl->m_strName, "5");
        }
        {
            CAgFile clFile(strPath.c_str());
            ASSERT_EQ(clFile.iCreate(), 0);
            ASSERT_EQ(pcl->iWriteToFile(&clFile), 0);
            clFile.iClose();
        }
        std::ifstream clIn(strPath, std::ios::binary);
        astrWritten[i].assign(std::istreambuf_iterator<char>(clIn), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(astrWritten[0].find(",1,\"5\"\r\n"), std::string::npos) << astrWritten[0];
    EXPECT_EQ(astrWritten[1], astrWritten[0]);
}

TEST(Guideline, LoadsFromAFileWithADamagedVersion)
{
    // A version too large for a number keeps the set's default version.
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidelines.gln";
    {
        std::ofstream clOut(strPath, std::ios::binary);
        clOut << "$FH___,\"Harrowdale GLN File\"\r\n$FV___," << std::string(60, '9') << "\r\n$MDAT_,01012024\r\n"
              << "$SDATA\r\n$GL___,4,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\"\r\n$EDATA\r\n";
    }
    CGeoObjectSet clSet(32, CDefine::NORTH);
    clSet.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
    ASSERT_EQ(Guidance::iLoadObjectSet(&clFile, &clSet, nullptr), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_GUIDELINE), 1u);
    EXPECT_EQ(clSet.iFixOldDate(24001), 24001); // read as a current file
}
