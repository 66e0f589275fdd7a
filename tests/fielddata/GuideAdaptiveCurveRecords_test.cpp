// The adaptive curve's block in the guideline file: its lines, reading it
// back through the guideline set, and the blocks a reader must refuse.
#include "fielddata/GuideAdaptiveCurve.h"

#include "BoardRoot.h"
#include "LocalPlane.h"

#include "core/AgFile.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::clAt;

namespace {

// Nothing reads this variable; its initialiser registers the environment with GoogleTest, which
// then owns it.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;
// Points are stored as degrees with 7 decimals: about a centimetre.
constexpr double I_STORED = 0.03;

// Width 12, a gently curving first pass east, counters 1 and 3.
std::unique_ptr<CGuideAdaptiveCurve> pclCurve()
{
    // The positions run from x = 0 to 150 in steps of 3, and their times differ from 93000 at the
    // first to 93150 at the last, so a test can tell whose time a record carries.
    auto pcl = std::make_unique<CGuideAdaptiveCurve>();
    pcl->vSetID(4);
    pcl->vSetBoomWidth(12.0);
    pcl->vStartCurve();
    for (int x = 0; x <= 150; x += 3) {
        CPosition cl = clAt(x, 10.0 * std::sin(x / 40.0));
        cl.fAltitude = 110.0f;
        cl.iYYDDD = 24123;
        cl.vSetTimeHMS(93000.0f + x);
        pcl->vAddElement(&cl);
    }
    pcl->vEndCurve();
    // Set after vEndCurve, which leaves both counters at 1. Different values let the header test
    // notice if left and right are swapped.
    pcl->m_lRightPasses = 3;
    return pcl;
}

std::vector<std::string> clLinesOf(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary);
    std::vector<std::string> cl;
    for (std::string s; std::getline(clIn, s);) {
        // The file is opened in binary mode, so the carriage return survives getline and has to be
        // removed before lines are compared.
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        cl.push_back(s);
    }
    return cl;
}

std::vector<std::string> clWritten(CGuideAdaptiveCurve& cl, const std::string& strPath)
{
    // The checks here are EXPECT because ASSERT needs a function that returns void. The file is
    // closed before clLinesOf opens it by path.
    CAgFile clFile(strPath.c_str());
    EXPECT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(cl.iWriteToFile(&clFile), 0);
    clFile.iClose();
    return clLinesOf(strPath);
}

// Keeps the records in file order. Just the first six characters are compared, so pcKeyword must
// be exactly six characters long to match anything.
std::vector<std::string> clWithKeyword(const std::vector<std::string>& cl, const char* pcKeyword)
{
    std::vector<std::string> clOut;
    for (const std::string& s : cl)
        if (s.compare(0, 6, pcKeyword) == 0)
            clOut.push_back(s);
    return clOut;
}

// The date and time field of a position record.
std::string strDateTime(const std::string& s) { return s.substr(7, s.find(',', 7) - 7); }

// The curve is handed back even when reading failed, so that a test can check what a refused block
// leaves behind.
struct SRead {
    int iResult;
    std::unique_ptr<CGuideAdaptiveCurve> pcl;
};

SRead stRead(const std::string& strPath, const std::vector<std::string>& clLines)
{
    {
        // The inner scope closes the stream, and so flushes it, before the file is opened for
        // reading. With no lines it leaves an empty file.
        std::ofstream clOut(strPath, std::ios::binary);
        for (const std::string& s : clLines)
            clOut << s << "\r\n";
    }
    CAgFile clFile(strPath.c_str());
    EXPECT_EQ(clFile.iOpen(CFileBase::Read), 0);
    SRead st{0, std::make_unique<CGuideAdaptiveCurve>()};
    testing::internal::CaptureStdout(); // a successful read dumps both trees
    st.iResult = st.pcl->iGetFromFile(&clFile);
    testing::internal::GetCapturedStdout();
    return st;
}

} // namespace

TEST(GuideAdaptiveCurveRecords, Lines)
{
    TestSupport::CBoardRoot clRoot;
    auto pcl = pclCurve();
    const std::vector<std::string> cl = clWritten(*pcl, clRoot.strRoot() + "/curve.gln");
    ASSERT_GE(cl.size(), 6u);
    // After the ID 4 and the width with five decimals come the pass counters, left before right:
    // 1, then 3.
    EXPECT_EQ(cl.front(), "$SAC__,4,12.00000,1,3,0,1,\"\"");
    EXPECT_EQ(cl.back(), "$EAC__,4");

    const std::vector<std::string> clMaster = clWithKeyword(cl, "$AM___");
    const std::vector<std::string> clRight = clWithKeyword(cl, "$AR___");
    const std::vector<std::string> clLeft = clWithKeyword(cl, "$AL___");
    EXPECT_EQ(clMaster.size(), pcl->uiCount);
    // A leaf stands for one segment, and a line of n segments has n + 1 vertices, hence one record
    // more than there are leaves.
    EXPECT_EQ(clRight.size(), pcl->m_pclRight->uiLeafCount() + 1);
    EXPECT_EQ(clLeft.size(), pcl->m_pclLeft->uiLeafCount() + 1);
    // Header and end line make the 2. The sum proves that no line with another keyword was
    // written, and it guards the indexes used below.
    ASSERT_EQ(cl.size(), 2 + clMaster.size() + clRight.size() + clLeft.size());
    // In order: header, first pass, right line, left line, end.
    EXPECT_EQ(cl[1], clMaster.front());
    EXPECT_EQ(cl[1 + clMaster.size()], clRight.front());
    EXPECT_EQ(cl[1 + clMaster.size() + clRight.size()], clLeft.front());
    // Guide-line vertices carry the first recorded position's date and time.
    for (const std::string& s : clRight) {
        EXPECT_EQ(strDateTime(s), strDateTime(clMaster.front()));
        // A record ends with the ID of the curve it belongs to.
        EXPECT_EQ(s.substr(s.size() - 2), ",4");
    }
    // Without this the comparison in the loop would prove little, as it would also hold if all
    // recorded positions had the same time.
    EXPECT_NE(strDateTime(clMaster.back()), strDateTime(clMaster.front()));

    // Only a closed curve writes.
    CGuideAdaptiveCurve clOpen;
    // This curve is still recording when it is written: it holds a position, yet the writer
    // answers that there is no element.
    clOpen.vSetBoomWidth(12.0);
    clOpen.vStartCurve();
    clOpen.vAddElement(clAt(0, 0));
    CAgFile clFile((clRoot.strRoot() + "/open.gln").c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(clOpen.iWriteToFile(&clFile), CGeoData::I_RES_NO_ELEMENT);
}

TEST(GuideAdaptiveCurveRecords, WrittenAndLoadedBackGuidesAlike)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidelines.gln";
    CGeoObjectSet clSaved(32, CDefine::NORTH);
    CGuideAdaptiveCurve* pclSaved = pclCurve().release(); // owned by the set
    clSaved.vAddElement(pclSaved);
    // Latched and switched once, so that the two lines come from different passes.
    for (int x = 150; x >= 0; x -= 3)
        pclSaved->vUpdatePosition(clAt(x, 10.0 * std::sin(x / 40.0) - 12.0), 3 * PI / 2, true);
    // The turn at the west end: first south at (-3, -15), then south-east at (0, -20), across the
    // right line and heading back. It takes the right counter from 3 to 4 while the left line
    // stays as it was.
    pclSaved->vUpdatePosition(clAt(-3, -15), PI, true);
    pclSaved->vUpdatePosition(clAt(0, -20), 3 * PI / 4, true);
    ASSERT_EQ(pclSaved->m_lRightPasses, 4);
    {
        // The scope ends the writer's life before the same path is opened again for reading. The
        // start and end data enclose the objects, and the set writes its curve between them.
        CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(clFile.iOpen(CFileBase::Write), 0);
        clFile.iPutStartData();
        ASSERT_EQ(clSaved.iWriteToFile(&clFile, 0, nullptr, nullptr), 0);
        clFile.iPutEndData();
        ASSERT_EQ(clFile.iClose(), 0);
    }

    CGeoObjectSet clLoaded(32, CDefine::NORTH);
    clLoaded.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
    ASSERT_EQ(clFile.iOpen(CFileBase::Read), 0);
    // What the reader prints is kept, because it is compared below with a dump made from the
    // loaded trees.
    testing::internal::CaptureStdout();
    ASSERT_EQ(clLoaded.iReadFromFile(&clFile, 0, nullptr), 0);
    const std::string strDump = testing::internal::GetCapturedStdout();
    clFile.iClose();
    ASSERT_EQ(clLoaded.uiGetObjCount(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE), 1u);
    clLoaded.vResetCursor();
    // The cast relies on the class passed to pclGetNextObject. The curve still belongs to
    // clLoaded, so the pointer is valid no longer than that set.
    auto* pclRead = static_cast<CGuideAdaptiveCurve*>(clLoaded.pclGetNextObject(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE));
    ASSERT_NE(pclRead, nullptr);

    EXPECT_EQ(pclRead->iInitialized(), 1);
    // A loaded curve starts as Ended, not Latched: it has its lines but has not yet chosen one to
    // follow.
    EXPECT_EQ(pclRead->m_eState, CGuideAdaptiveCurve::Ended);
    EXPECT_DOUBLE_EQ(pclRead->dGetBoomWidth(), 12.0);
    EXPECT_EQ(pclRead->m_lLeftPasses, 1);
    EXPECT_EQ(pclRead->m_lRightPasses, 4);
    EXPECT_TRUE(pclRead->bIsActive());
    EXPECT_EQ(pclRead->uiGetID(), 4u);
    // Every stored vertex is a vertex again: one leaf per stored segment.
    EXPECT_EQ(pclRead->m_pclRight->uiLeafCount(), pclSaved->m_pclRight->uiLeafCount());
    EXPECT_EQ(pclRead->m_pclLeft->uiLeafCount(), pclSaved->m_pclLeft->uiLeafCount());
    // The dump: one line per node of the right tree, then of the left one.
    std::stringstream clExpected;
    pclRead->m_pclRight->vDump(clExpected, 0);
    pclRead->m_pclLeft->vDump(clExpected, 0);
    EXPECT_EQ(strDump, clExpected.str());

    // Both latch at the next position and guide alike from then on.
    for (CGuideAdaptiveCurve* pcl : {pclSaved, pclRead})
        pcl->m_eState = CGuideAdaptiveCurve::Ended;
    // The step of 7 makes x alternate between odd and even, so the 21 places switch between a
    // roughly eastward and a roughly westward heading.
    for (int x = 5; x <= 145; x += 7) {
        // These offsets count from the first pass, in metres to the north, and reach beyond the
        // guide lines on both sides as well as between them.
        for (const double dAcross : {-30.0, -14.5, -3.0, 2.5, 11.0, 26.0}) {
            const CPosition clFix = clAt(x, 10.0 * std::sin(x / 40.0) + dAcross);
            const double dHeading = x % 2 == 0 ? PI / 2 + 0.2 : 3 * PI / 2 - 0.3;
            double adDistance[2];
            CGuidelineBase::EDirection aeDirection[2];
            CGuidelineBase::ESide aeSide[2];
            int i = 0;
            for (CGuideAdaptiveCurve* pcl : {pclSaved, pclRead}) {
                // Switching is turned off, so neither curve rebuilds a line during the comparison
                // and both are judged on the lines as stored.
                pcl->vUpdatePosition(clFix, dHeading, false);
                pcl->vGetDirectionsToLine(&adDistance[i], &aeDirection[i], &aeSide[i], nullptr);
                ++i;
            }
            // Distances may differ by the rounding of the stored degrees. Direction and side are
            // discrete and must agree exactly, so the fixes have to stay clear of their thresholds
            // by more than that rounding.
            EXPECT_NEAR(adDistance[0], adDistance[1], I_STORED) << x << " " << dAcross;
            EXPECT_EQ(aeDirection[0], aeDirection[1]) << x << " " << dAcross;
            EXPECT_EQ(aeSide[0], aeSide[1]) << x << " " << dAcross;
            EXPECT_EQ(pclSaved->m_iCurrentSide, pclRead->m_iCurrentSide) << x << " " << dAcross;
        }
    }

    // Written again, the loaded curve gives the same guide-line vertices (the
    // writer truncates degrees to seven decimals, so the last digit may drop by one).
    const std::vector<std::string> clFirst = clLinesOf(strPath);
    // This file is written without the start and end data of the first one. Filtering by keyword
    // makes that difference irrelevant.
    const std::vector<std::string> clAgain = clWritten(*pclRead, clRoot.strRoot() + "/again.gln");
    for (const char* pcKeyword : {"$AR___", "$AL___"}) {
        const std::vector<std::string> clA = clWithKeyword(clFirst, pcKeyword);
        const std::vector<std::string> clB = clWithKeyword(clAgain, pcKeyword);
        ASSERT_EQ(clA.size(), clB.size()) << pcKeyword;
        for (size_t i = 0; i < clA.size(); ++i) {
            CPosition::SLatLonPos stA, stB;
            ASSERT_EQ(CAgFile::iGetKeyedPosStringFaster(clA[i].c_str(), nullptr, &stA, nullptr), 0);
            ASSERT_EQ(CAgFile::iGetKeyedPosStringFaster(clB[i].c_str(), nullptr, &stB, nullptr), 0);
            // One unit of the seventh decimal is 1e-7, so 1.5e-7 admits a drop by one but not by
            // two. The numbers are compared, not the text, since a drop by one can change several
            // digits, as from 0.5000000 to 0.4999999.
            EXPECT_NEAR(stA.dLatitude, stB.dLatitude, 1.5e-7) << clA[i] << " " << clB[i];
            EXPECT_NEAR(stA.dLongitude, stB.dLongitude, 1.5e-7) << clA[i] << " " << clB[i];
        }
    }
}

TEST(GuideAdaptiveCurveRecords, BlocksThatAreRefused)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/block.gln";
    auto pcl = pclCurve();
    // The lines are held in memory from here on, so stRead can overwrite the same path for each
    // case.
    const std::vector<std::string> cl = clWritten(*pcl, strPath);
    const std::vector<std::string> clMaster = clWithKeyword(cl, "$AM___");
    const std::vector<std::string> clRight = clWithKeyword(cl, "$AR___");
    const std::vector<std::string> clLeft = clWithKeyword(cl, "$AL___");
    // Builds a block in the writer's order. An empty vector leaves its section out, and the end
    // line is always added, so a reader meets it where the missing records should be.
    auto clBlock = [&](const std::string& strHeader, const std::vector<std::string>& clM,
                       const std::vector<std::string>& clR, const std::vector<std::string>& clL) {
        std::vector<std::string> clOut{strHeader};
        clOut.insert(clOut.end(), clM.begin(), clM.end());
        clOut.insert(clOut.end(), clR.begin(), clR.end());
        clOut.insert(clOut.end(), clL.begin(), clL.end());
        clOut.push_back("$EAC__,4");
        return clOut;
    };
    std::vector<std::string> clDamaged = clRight;
    // The second record is damaged, not the first, so the reader has already accepted the first
    // pass and one vertex of the right line when it has to give up.
    clDamaged[1] = "$AR___,garbled";

    struct SCase {
        const char* pcName;
        std::vector<std::string> clLines;
        int iResult;
        bool bEmptied;
    };
    // A bad header or a line of one vertex, which makes no segment, gives 109; a missing section,
    // a garbled position or an empty file gives 111. The last column marks the cases where the
    // curve must also be back to Idle with no elements; false means that this is not checked.
    const std::vector<SCase> astCases = {
        {"older header keyword", clBlock("$SAC_U,4,12.00000,1,3,0,1,\"\"", clMaster, clRight, clLeft), 0, false},
        {"single left record", clBlock(cl.front(), clMaster, clRight, {clLeft.front()}), 109, false},
        {"no first pass", clBlock(cl.front(), {}, clRight, clLeft), 111, true},
        {"no left line", clBlock(cl.front(), clMaster, clRight, {}), 111, true},
        {"garbled position", clBlock(cl.front(), clMaster, clDamaged, clLeft), 111, true},
        {"width 0", clBlock("$SAC__,4,0.00000,1,3,0,1,\"\"", clMaster, clRight, clLeft), 109, false},
        {"width not a number", clBlock("$SAC__,4,nan,1,3,0,1,\"\"", clMaster, clRight, clLeft), 109, false},
        {"header cut short", clBlock("$SAC__,4,12.0,1", clMaster, clRight, clLeft), 109, false},
        {"not a header", clBlock("$SGT__,4,12.00000,1,3,0,1,\"\"", clMaster, clRight, clLeft), 109, false},
        {"nothing to read", {}, 111, true},
    };
    for (const SCase& c : astCases) {
        SRead st = stRead(strPath, c.clLines);
        EXPECT_EQ(st.iResult, c.iResult) << c.pcName;
        if (c.bEmptied) {
            EXPECT_EQ(st.pcl->m_eState, CGuideAdaptiveCurve::Idle) << c.pcName;
            EXPECT_EQ(st.pcl->uiGetCount(), 0u) << c.pcName;
        }
        // Whatever the error code, a refused block must not leave a curve that reports itself as
        // initialised.
        if (c.iResult != 0) {
            EXPECT_EQ(st.pcl->iInitialized(), 0) << c.pcName;
        }
    }

    // The older keyword is read like the newer one and written back as it.
    SRead st = stRead(strPath, astCases[0].clLines);
    ASSERT_EQ(st.iResult, 0);
    // The whole header line is compared, so besides the keyword the ID, width, counters and
    // remaining fields must survive reading and writing.
    EXPECT_EQ(clWritten(*st.pcl, clRoot.strRoot() + "/rewritten.gln").front(), cl.front());
}

TEST(GuideAdaptiveCurveRecords, AFailedWriteIsReported)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/readonly.gln";
    { std::ofstream(strPath, std::ios::binary) << "x\r\n"; }
    auto pcl = pclCurve();
    CAgFile clFile(strPath.c_str());
    ASSERT_EQ(clFile.iOpen(CFileBase::Read), 0); // open, but not for writing
    // Any non-zero code will do; what matters is that the failure of the underlying file reaches
    // the caller although the curve itself is complete and could be written.
    EXPECT_NE(pcl->iWriteToFile(&clFile), 0);
}
