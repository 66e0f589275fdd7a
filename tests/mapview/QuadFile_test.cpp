// The coverage file: byte-exact saves, loads of what was saved, and the
// refusal of every kind of bad file without touching the trees or the file.
#include "mapview/MVQuadDebugger.h"
#include "mapview/MVQuadLoad.h"
#include "mapview/MVQuadSave.h"
#include "mapview/MVQuadWrite.h"

#include "TextFile.h"

#include "QuadCells.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <random>
#include <string>

using TestSupport::CFileTest;

namespace {

// A root whose only child, 00, is packed.
CMVQuadNode* pclRootWithChild00()
{
    // The caller gets a bare pointer and must hand it to SetRoot or SetChild00 of another node. In
    // the file this tree is the two nibbles 1 and 0: bit 0 of the first says that child 00
    // follows, and the 0 is the packed child itself.
    CMVQuadNode* pcl = new CMVQuadNode;
    pcl->SetChild00(TestSupport::pclPackedNode());
    return pcl;
}

// A number in the file is one length byte followed by its text, without a terminator. "1.000000"
// becomes the byte 8 and eight characters; the length has to fit into that one byte.
std::string strNumber(const std::string& strText)
{
    return std::string(1, static_cast<char>(strText.size())) + strText;
}

// Format byte, kind and the six numbers: origin (500000.5, 6000000.25), box (1, 2, 3, 4).
std::string strHeader(char cKind)
{
    // The explicit lengths here and below keep zero bytes, which a plain C string would end at.
    // The header is 67 bytes long: 2 for format and kind, 14 and 15 for the origin, and 4 times 9
    // for the box. The node nibbles follow directly.
    return std::string("\x01", 1) + cKind + strNumber("500000.500000") + strNumber("6000000.250000") +
           strNumber("1.000000") + strNumber("2.000000") + strNumber("3.000000") + strNumber("4.000000");
}

class QuadFile : public CFileTest {
protected:
    // Writes random coverage with overlap into both trees.
    void vFill(int iSeed) { vFill(m_clPrimary, m_clSecondary, iSeed); }
    // The same seed gives the same trees within one build, so a second pair filled with it can
    // serve as a reference copy. Several draws sit in one argument list, whose order of evaluation
    // is up to the compiler; tests should therefore compare trees with each other and not with
    // fixed shapes.
    static void vFill(CMVQuadTree& clPrimary, CMVQuadTree& clSecondary, int iSeed)
    {
        CMVQuadWrite clWrite(&clPrimary, &clSecondary);
        std::mt19937 clRandom(static_cast<unsigned>(iSeed));
        std::uniform_real_distribution<float> clPos(-15.0f, 15.0f);
        for (int n = 0; n < 12; ++n) {
            const float x = clPos(clRandom), y = clPos(clRandom);
            // The second corner moves at most 3 up or down (15 / 5) and so stays below the third
            // at y + 4; the fourth moves at most 2.5 sideways (15 / 6). Twelve such quads on a
            // field of 30 by 30 are crowded enough to overlap, which is what fills the secondary
            // tree.
            clWrite.SetQuad(x, y, x + 9, y + clPos(clRandom) / 5, x + 8, y + 4, x - clPos(clRandom) / 6, y + 6);
        }
    }
    int iSave(const std::string& strFile, const CMVQuadTree* pclSecondary)
    {
        // The origin is the one strHeader writes. Both values are exact in binary and in six
        // decimals, so tests can compare them with == after a load.
        return CMVQuadSave().Save(strFile.c_str(), 500000.5, 6000000.25, &m_clPrimary, pclSecondary);
    }
    int iLoad(const std::string& strFile, CMVQuadTree* pclPrimary, CMVQuadTree* pclSecondary)
    {
        return CMVQuadLoad().Load(strFile.c_str(), m_dOriginX, m_dOriginY, pclPrimary, pclSecondary);
    }

    CMVQuadTree m_clPrimary, m_clSecondary;
    // A load writes the file's origin here. The -1 is a marker that no test file contains, so an
    // origin left alone can be told from one that was read.
    double m_dOriginX = -1, m_dOriginY = -1;
};

TEST_F(QuadFile, EmptyPrimarySavesTwoBytesAndLoadsAsEmpty)
{
    const std::string strFile = strPath("quadtree.dat");
    EXPECT_EQ(iSave(strFile, &m_clSecondary), 0);
    EXPECT_EQ(strRead(strFile), std::string("\x01\x00", 2));

    // Both trees are filled first so that the load has something to remove; on empty trees the
    // checks below would pass even if it did nothing.
    vFill(1);
    EXPECT_EQ(iLoad(strFile, &m_clPrimary, &m_clSecondary), 0);
    EXPECT_EQ(m_clPrimary.GetRoot(), nullptr);
    EXPECT_EQ(m_clSecondary.GetRoot(), nullptr);
    EXPECT_TRUE(m_clPrimary.GetAABB()->Degenerate());
    // The count covers all live nodes, so zero shows that the load freed the old nodes and did not
    // just drop the roots.
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), 0);
    // The file gives no origin.
    EXPECT_EQ(m_dOriginX, -1.0);
    EXPECT_EQ(m_dOriginY, -1.0);
}

TEST_F(QuadFile, NodeStreamsByteForByte)
{
    // The nodes are allocated while the table is built and each row gives its own to the trees in
    // the loop, so a row can be used once. Nibbles go high half first, and an odd number of them
    // is filled up with 0: a lone packed root becomes the byte 0x00.
    const struct {
        const char* pcName;
        CMVQuadNode* pclPrimary;
        CMVQuadNode* pclSecondary;
        std::string strBytes;
    } ast[] = {
        {"packed root", TestSupport::pclPackedNode(), nullptr, strHeader(1) + std::string("\x00", 1)},
        {"only child 00, packed", pclRootWithChild00(), nullptr, strHeader(1) + "\x10"},
        // Nibbles 0 | 1 0: the secondary tree's first nibble shares the primary's byte.
        {"both trees", TestSupport::pclPackedNode(), pclRootWithChild00(), strHeader(2) + std::string("\x01\x00", 2)},
        {"both trees, even", pclRootWithChild00(), pclRootWithChild00(), strHeader(2) + std::string("\x10\x10", 2)},
    };
    for (const auto& st : ast) {
        CMVQuadTree clPrimary, clSecondary;
        clPrimary.SetRoot(st.pclPrimary);
        clPrimary.GetAABB()->Set(1, 2, 3, 4);
        if (st.pclSecondary != nullptr)
            clSecondary.SetRoot(st.pclSecondary);
        const std::string strFile = strPath("quadtree.dat");
        // The secondary tree is passed even when the row has none. Its missing root, not a null
        // pointer, must then lead to kind 1, as the first two rows expect.
        EXPECT_EQ(CMVQuadSave().Save(strFile.c_str(), 500000.5, 6000000.25, &clPrimary, &clSecondary), 0);
        EXPECT_EQ(strRead(strFile), st.strBytes) << st.pcName;

        CMVQuadTree clPrimaryBack, clSecondaryBack;
        double dX = 0, dY = 0;
        EXPECT_EQ(CMVQuadLoad().Load(strFile.c_str(), dX, dY, &clPrimaryBack, &clSecondaryBack), 0) << st.pcName;
        EXPECT_TRUE(CMVQuadNode::Equal(clPrimaryBack.GetRoot(), clPrimary.GetRoot())) << st.pcName;
        EXPECT_TRUE(CMVQuadNode::Equal(clSecondaryBack.GetRoot(), clSecondary.GetRoot())) << st.pcName;
        EXPECT_EQ(dX, 500000.5);
        EXPECT_EQ(dY, 6000000.25);
        // The file holds a single box, and the secondary tree receives it too, even in the rows
        // where that tree stays empty.
        EXPECT_EQ(clSecondaryBack.GetAABB()->m_fMaxY, 4.0f);
    }
}

TEST_F(QuadFile, SaveThenLoadGivesTheSameTrees)
{
    vFill(2);
    // Without overlap the file would be of kind 1 and the rest of the test would say nothing about
    // the secondary part.
    ASSERT_NE(m_clSecondary.GetRoot(), nullptr);
    const std::string strFile = strPath("quadtree.dat");
    ASSERT_EQ(iSave(strFile, &m_clSecondary), 0);
    CMVQuadTree clPrimary, clSecondary;
    ASSERT_EQ(iLoad(strFile, &clPrimary, &clSecondary), 0);
    EXPECT_TRUE(CMVQuadNode::Equal(clPrimary.GetRoot(), m_clPrimary.GetRoot()));
    EXPECT_TRUE(CMVQuadNode::Equal(clSecondary.GetRoot(), m_clSecondary.GetRoot()));
    const CMVQuadAABB& clBox = *m_clPrimary.GetAABB();
    // The box is stored with six decimals, so a coordinate can lose up to half a millionth on the
    // way; hence a tolerance here and exact comparison for the origin.
    for (const CMVQuadTree* pcl : {&clPrimary, &clSecondary}) {
        EXPECT_NEAR(pcl->GetAABB()->m_fMinX, clBox.m_fMinX, 1e-6);
        EXPECT_NEAR(pcl->GetAABB()->m_fMinY, clBox.m_fMinY, 1e-6);
        EXPECT_NEAR(pcl->GetAABB()->m_fMaxX, clBox.m_fMaxX, 1e-6);
        EXPECT_NEAR(pcl->GetAABB()->m_fMaxY, clBox.m_fMaxY, 1e-6);
    }
    EXPECT_EQ(m_dOriginX, 500000.5);
    EXPECT_EQ(m_dOriginY, 6000000.25);

    // Without a secondary tree the overlap part is skipped.
    CMVQuadTree clOnly;
    EXPECT_EQ(iLoad(strFile, &clOnly, nullptr), 0);
    EXPECT_TRUE(CMVQuadNode::Equal(clOnly.GetRoot(), m_clPrimary.GetRoot()));
    // A primary-only file leaves a given secondary tree empty, with the primary's box.
    ASSERT_EQ(iSave(strFile, nullptr), 0);
    EXPECT_EQ(strRead(strFile)[1], '\x01');
    // clSecondary still holds the tree of the first load, so this also shows that old overlap is
    // removed when the file has none.
    EXPECT_EQ(iLoad(strFile, &clPrimary, &clSecondary), 0);
    EXPECT_EQ(clSecondary.GetRoot(), nullptr);
    EXPECT_NEAR(clSecondary.GetAABB()->m_fMaxX, clBox.m_fMaxX, 1e-6);
}

TEST_F(QuadFile, NumbersIgnoreACommaLocale)
{
    const char* pcOld = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the next setlocale call may overwrite the buffer that pcOld
    // points to.
    const std::string strOld = pcOld != nullptr ? pcOld : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // Not installed: build it into the test's folder.
        const std::string strCommand =
            "localedef -i de_DE -f UTF-8 '" + strPath("de_DE.UTF-8") + "' >/dev/null 2>&1";
        // Failure is no error here: the locale then stays as it was and the check of the printed
        // number below skips the test. LOCPATH is needed just while setlocale loads the locale, so
        // it is removed again at once.
        if (std::system(strCommand.c_str()) == 0) {
            ::setenv("LOCPATH", m_clRoot.strRoot().c_str(), 1);
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
            ::unsetenv("LOCPATH");
        }
    }
    char ac[16];
    std::snprintf(ac, sizeof ac, "%.1f", 1.5);
    // The test asks for the effect and not for the locale's name: unless printf really writes a
    // comma, saving and loading would prove nothing. The old locale goes back first, since
    // GTEST_SKIP leaves the function.
    if (std::string(ac) != "1,5") {
        std::setlocale(LC_NUMERIC, strOld.c_str());
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    CMVQuadTree clPrimary;
    clPrimary.SetRoot(TestSupport::pclPackedNode());
    clPrimary.GetAABB()->Set(1, 2, 3, 4);
    const std::string strFile = strPath("quadtree.dat");
    // Results are kept in variables and checked after the old locale is back, so that a failing
    // check cannot leave the comma locale to later tests.
    const int iSaved = CMVQuadSave().Save(strFile.c_str(), 500000.5, 6000000.25, &clPrimary, nullptr);
    CMVQuadTree clBack;
    double dX = 0, dY = 0;
    const int iLoaded = CMVQuadLoad().Load(strFile.c_str(), dX, dY, &clBack, nullptr);
    std::setlocale(LC_NUMERIC, strOld.c_str());
    EXPECT_EQ(iSaved, 0);
    EXPECT_EQ(strRead(strFile), strHeader(1) + std::string("\x00", 1));
    EXPECT_EQ(iLoaded, 0);
    // A reader that followed the locale would stop at the point in "500000.500000" and give
    // 500000.
    EXPECT_EQ(dX, 500000.5);
}

TEST_F(QuadFile, BadFilesAreRefusedAndChangeNothing)
{
    // A valid origin and a valid box, so that a row built from them can spoil one chosen part.
    const std::string strNums = strNumber("0.000000") + strNumber("0.000000");
    const std::string strBox = strNumber("1.000000") + strNumber("2.000000") + strNumber("3.000000") + strNumber("4.000000");
    // Rows that name a result need that exact code. The header takes 67 bytes and its second
    // number ends at byte 31, so 30 bytes cut off its last digit. In "secondary cut" the byte 0x01
    // holds a whole primary tree (0) and a secondary root (1) whose child is missing; in
    // "secondary missing" the primary tree uses both nibbles of 0x10.
    const struct {
        const char* pcName;
        std::string strBytes;
        int iResult; // 0: any failure
    } ast[] = {
        {"empty", "", CMVQuadLoad::I_EMPTY},
        {"cut after the numbers", strHeader(1), CMVQuadLoad::I_BAD_PRIMARY},
        {"primary cut", strHeader(1) + "\x11", CMVQuadLoad::I_BAD_PRIMARY},
        {"secondary cut", strHeader(2) + "\x01", CMVQuadLoad::I_BAD_SECONDARY},
        {"secondary missing", strHeader(2) + "\x10", CMVQuadLoad::I_BAD_SECONDARY},
        {"first byte without bit 0", std::string("\x02\x00", 2), 0},
        {"no kind", "\x01", 0},
        {"cut inside a number", strHeader(1).substr(0, 30), 0},
        {"length byte past the end", std::string("\x01\x01", 2) + strNums + "\x40" + "1.0", 0},
        {"zero length", std::string("\x01\x01", 2) + strNums + std::string("\x00", 1) + strBox + "\x00", 0},
        {"not a number", std::string("\x01\x01", 2) + strNumber("abc") + strNumber("0") + strBox + std::string("\x00", 1), 0},
        {"number with trailing text", std::string("\x01\x01", 2) + strNumber("1.5x") + strNumber("0") + strBox + std::string("\x00", 1), 0},
        {"not finite", std::string("\x01\x01", 2) + strNumber("inf") + strNumber("0") + strBox + std::string("\x00", 1), 0},
        {"nan in the box", std::string("\x01\x01", 2) + strNums + strNumber("nan") + strNumber("2") + strNumber("3") +
                               strNumber("4") + std::string("\x00", 1), 0},
        {"box beyond float", std::string("\x01\x01", 2) + strNums + strNumber("1") + strNumber("2") +
                                 strNumber("1e300") + strNumber("4") + std::string("\x00", 1), 0},
        {"box min above max", std::string("\x01\x01", 2) + strNums + strNumber("5") + strNumber("2") +
                                  strNumber("3") + strNumber("4") + std::string("\x00", 1), 0},
        // Nibble 1s for ever: deeper than a tree can go.
        {"too deep", strHeader(1) + std::string(40, '\x11'), CMVQuadLoad::I_BAD_PRIMARY},
        // 33 levels of child 00 end in a single cell that has children.
        {"children below a single cell", strHeader(1) + std::string(17, '\x11') + std::string("\x10", 1),
         CMVQuadLoad::I_BAD_PRIMARY},
        {"secondary outside the primary", strHeader(2) + std::string("\x10\x80", 2), CMVQuadLoad::I_BAD_SECONDARY},
        {"packed secondary under a partial primary", strHeader(2) + std::string("\x10\x00", 2),
         CMVQuadLoad::I_BAD_SECONDARY},
    };
    vFill(3);
    CMVQuadTree clPrimaryRef, clSecondaryRef;
    vFill(clPrimaryRef, clSecondaryRef, 3);
    // Taken after both pairs are filled: a refused load that leaves behind even one half-built
    // node changes this number.
    const int iNodes = CMVQuadNode::TotalNodeCount();
    for (const auto& st : ast) {
        const std::string strFile = strMake("quadtree.dat", st.strBytes);
        for (CMVQuadTree* pclSecondary : {&m_clSecondary, static_cast<CMVQuadTree*>(nullptr)}) {
            if (st.iResult == CMVQuadLoad::I_BAD_SECONDARY && pclSecondary == nullptr) {
                // The overlap part is not read without a secondary tree.
                CMVQuadTree clScratch;
                // Here the load succeeds and replaces the tree it is given, so it gets a scratch
                // tree; m_clPrimary must stay equal to its reference for the rows that follow.
                EXPECT_EQ(iLoad(strFile, &clScratch, nullptr), 0) << st.pcName;
                continue;
            }
            const int iResult = iLoad(strFile, &m_clPrimary, pclSecondary);
            EXPECT_NE(iResult, 0) << st.pcName;
            if (st.iResult != 0) {
                EXPECT_EQ(iResult, st.iResult) << st.pcName;
            }
            EXPECT_TRUE(CMVQuadNode::Equal(m_clPrimary.GetRoot(), clPrimaryRef.GetRoot())) << st.pcName;
            EXPECT_TRUE(CMVQuadNode::Equal(m_clSecondary.GetRoot(), clSecondaryRef.GetRoot())) << st.pcName;
            EXPECT_EQ(m_clPrimary.GetAABB()->m_fMaxX, clPrimaryRef.GetAABB()->m_fMaxX) << st.pcName;
            EXPECT_EQ(m_clSecondary.GetAABB()->m_fMinY, clSecondaryRef.GetAABB()->m_fMinY) << st.pcName;
            EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iNodes) << st.pcName;
            EXPECT_EQ(strRead(strFile), st.strBytes) << st.pcName;
        }
    }
    EXPECT_EQ(iLoad(strPath("missing.dat"), &m_clPrimary, &m_clSecondary), CMVQuadLoad::I_NOT_OPENED);
    // On Linux a folder can be opened for reading and fails at the first read, yet it must give
    // the same result as a missing file.
    EXPECT_EQ(iLoad(m_clRoot.strRoot(), &m_clPrimary, &m_clSecondary), CMVQuadLoad::I_NOT_OPENED);
}

TEST_F(QuadFile, SaveReportsFilesItCannotWrite)
{
    vFill(4);
    testing::internal::CaptureStdout();
    const std::string strMissing = strPath("no-such-folder/quadtree.dat");
    // The two results tell the failures apart: -1 when the file cannot be opened, -2 when it opens
    // but the data cannot be written. /dev/full gives the second case, and since output is
    // buffered, such an error may show up as late as the flush or close.
    EXPECT_EQ(iSave(strMissing, &m_clSecondary), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File wouldn't open (" + strMissing + ")\n");
    // A full device: the write fails and is not reported as success.
    EXPECT_EQ(iSave("/dev/full", &m_clSecondary), -2);
}

TEST(QuadDebugger, ValidityCatchesBrokenTrees)
{
    CMVQuadTree clPrimary, clSecondary;
    EXPECT_TRUE(CMVQuadDebugger::CheckValidity(&clPrimary, &clSecondary));
    clPrimary.SetRoot(pclRootWithChild00());
    EXPECT_TRUE(CMVQuadDebugger::CheckValidity(&clPrimary, &clSecondary));
    testing::internal::CaptureStdout();
    {
        // A node alive outside the trees.
        CMVQuadNode clStray;
        // The check looks at the count of all live nodes, so a node held anywhere else in the
        // process makes it fail. The inner block ends the stray node before the next check, which
        // must fail for its own reason.
        EXPECT_FALSE(CMVQuadDebugger::CheckValidity(&clPrimary, &clSecondary));
    }
    // A secondary tree covering more than the primary one.
    clSecondary.SetRoot(TestSupport::pclPackedNode());
    EXPECT_FALSE(CMVQuadDebugger::CheckValidity(&clPrimary, &clSecondary));
    // Emptied again so that the too deep primary tree is the one thing left to object to.
    clSecondary.Clear();
    // A chain of child-00 nodes deeper than a single cell.
    CMVQuadNode* pclDeep = TestSupport::pclPackedNode();
    // Built from the bottom up: each turn puts a new parent on top, so the packed node ends 33
    // levels below the root.
    for (int i = 0; i < 33; ++i) {
        CMVQuadNode* pcl = new CMVQuadNode;
        pcl->SetChild00(pclDeep);
        pclDeep = pcl;
    }
    clPrimary.Clear();
    clPrimary.SetRoot(pclDeep);
    EXPECT_FALSE(CMVQuadDebugger::CheckValidity(&clPrimary, nullptr));
    // Ends the capture and drops what the failing checks printed; gtest allows one capture at a
    // time, so the next test could not start its own otherwise.
    testing::internal::GetCapturedStdout();
}

TEST(QuadDebugger, PrintShowsBothTreesInPairs)
{
    CMVQuadTree clPrimary, clSecondary;
    clPrimary.SetRoot(pclRootWithChild00());
    CMVQuadNode* pclSecondary = new CMVQuadNode;
    pclSecondary->SetChild00(pclRootWithChild00());
    clSecondary.SetRoot(pclSecondary);
    testing::internal::CaptureStdout();
    // The third argument picks the node to mark with a star and an arrow. The lines go on while
    // either tree has a node: the primary tree ends packed at level 1, so level 2 shows NULL
    // beside the secondary node. The last digit is the child nibble, 1 for child 00 and 0 for
    // packed.
    CMVQuadDebugger::Print(&clPrimary, &clSecondary, clPrimary.GetRoot());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "0:[0x11*][0x11] <<====\n"
              "  1:[0x10][0x11]\n"
              "    2:[NULL][0x10]\n");
    testing::internal::CaptureStdout();
    CMVQuadDebugger::Print(&clPrimary, &clSecondary, clSecondary.GetRoot());
    // The first line is exactly 23 characters with its line end; the star has moved to the second
    // column because the marked node is now the secondary root.
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 23), "0:[0x11][0x11*] <<====\n");
}

} // namespace
