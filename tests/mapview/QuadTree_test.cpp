// The coverage trees' data classes: cell and path arithmetic, boxes, node
// packing and moving, and clearing a tree.
#include "mapview/MVQuadTree.h"

#include "QuadCells.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QuadTree, CellsOfCoordinates)
{
    // Cells count up from 0x80000000, which starts at 0 m. 10 / 0.3 is 33.3, so cell 33 or 0x21;
    // -10 rounds down to cell -34. Exactly 0 belongs to the cell below.
    const struct {
        float fV;
        quadUint uiCell;
    } ast[] = {
        {0.0f, 0x7FFFFFFFu}, {0.1f, 0x80000000u}, {0.3f, 0x80000001u}, {-0.1f, 0x7FFFFFFFu},
        {-0.3f, 0x7FFFFFFEu}, {10.0f, 0x80000021u}, {-10.0f, 0x80000000u - 34},
    };
    for (const auto& st : ast)
        EXPECT_EQ(CMVQuadTree::GetCell(st.fV), st.uiCell) << st.fV;
    // GetCoord gives a cell's lower edge: 33 x 0.3 = 9.9. It does not undo GetCell at zero, where
    // 0.0 gives cell 0x7FFFFFFF with its lower edge at -0.3.
    EXPECT_EQ(CMVQuadTree::GetCoord(0x80000000u), 0.0f);
    EXPECT_FLOAT_EQ(CMVQuadTree::GetCoord(0x7FFFFFFFu), -0.3f);
    EXPECT_FLOAT_EQ(CMVQuadTree::GetCoord(0x80000021u), 9.9f);
}

TEST(QuadTree, MasksAndLevels)
{
    EXPECT_EQ(CMVQuadTree::GetMask(0u), 0u);
    EXPECT_EQ(CMVQuadTree::GetMask(1u), 1u);
    // The mask fills in each bit below the highest one set, so 10010 becomes 11111.
    EXPECT_EQ(CMVQuadTree::GetMask(0x12u), 0x1Fu);
    EXPECT_EQ(CMVQuadTree::GetMask(0x80000000u), 0xFFFFFFFFu);
    // With several cells the mask comes from the bits in which they differ: 0x21 and 0x2D differ
    // in 0xC, which fills to 0xF. In the next line the widest difference is 4, which gives 7.
    EXPECT_EQ(CMVQuadTree::GetMask(0x21u, 0x2Du), 0xFu);
    EXPECT_EQ(CMVQuadTree::GetMask(0x21u, 0x21u, 0x21u, 0x25u), 0x7u);
    EXPECT_EQ(CMVQuadTree::GetHigh(0u), 0u);
    EXPECT_EQ(CMVQuadTree::GetHigh(0xFu), 0x8u);
    EXPECT_EQ(CMVQuadTree::GetHigh(0xFFFFFFFFu), CMVQuadTree::HEAD_BIT);
    quadUint px, py, high, mask;
    CMVQuadTree::GetBlockPath(0x80000021u, 0x80000021u, 0x8000002Du, 0x80000025u, px, py, high, mask);
    EXPECT_EQ(mask, 0xFu);
    EXPECT_EQ(high, 0x8u);
    // The path is the cell with the mask bits cleared, 0x21 without its low four bits, which is
    // the block's lowest cell. One mask serves both axes, so blocks are square.
    EXPECT_EQ(px, 0x80000020u);
    EXPECT_EQ(py, 0x80000020u);
    bool x, y;
    // GetPath tests a single bit of each coordinate: 0x24 contains 4 and 0x21 does not, so the
    // step goes to the high x and low y child.
    CMVQuadTree::GetPath(0x80000024u, 0x80000021u, 0x4u, x, y);
    EXPECT_TRUE(x);
    EXPECT_FALSE(y);
}

TEST(QuadTree, BlocksOfBoxes)
{
    // The block of an edge-aligned box, and of shape boxes whose maxima lie
    // inside a cell (the upper cell is the one holding the maximum).
    const struct {
        const char* pcName;
        CMVQuadAABB clBox;
        bool bShape;
        quadUint uiMask;
        float afBlock[4];
    } ast[] = {
        {"path (10,10,14,11.5)", {10, 10, 14, 11.5f}, false, 0xF, {9.6f, 9.6f, 14.4f, 14.4f}},
        {"path one cell below 0", {-0.1f, -0.1f, 0.1f, 0.1f}, false, 0, {-0.3f, -0.3f, 0, 0}},
        {"shape (10,10,14,11.5)", {10, 10, 14, 11.5f}, true, 0xF, {9.6f, 9.6f, 14.4f, 14.4f}},
        {"shape in one cell", {0.1f, 0.1f, 0.2f, 0.2f}, true, 0, {0, 0, 0.3f, 0.3f}},
        {"shape over a cell edge", {0.05f, 0.05f, 0.55f, 0.55f}, true, 1, {0, 0, 0.6f, 0.6f}},
        {"shape ending on an edge", {0.05f, 0.05f, 0.6f, 0.3f}, true, 1, {0, 0, 0.6f, 0.6f}},
        {"shape on cell edges", {0.3f, 0.3f, 0.6f, 0.6f}, true, 0, {0.3f, 0.3f, 0.6f, 0.6f}},
        {"shape below 0", {-0.5f, -0.5f, -0.4f, -0.35f}, true, 0, {-0.6f, -0.6f, -0.3f, -0.3f}},
    };
    for (const auto& st : ast) {
        quadUint px, py, mask;
        // The two calls choose the upper cell differently. GetAABBPath takes the cell before the
        // maximum's, so -0.1 to 0.1 stays in cell -1 with mask 0. GetShapePath takes the cell
        // holding the maximum, and a maximum exactly on an edge counts to the cell below: 0.3 to
        // 0.6 is cell 1 alone.
        if (st.bShape)
            CMVQuadTree::GetShapePath(&st.clBox, px, py, mask);
        else
            CMVQuadTree::GetAABBPath(&st.clBox, px, py, mask);
        EXPECT_EQ(mask, st.uiMask) << st.pcName;
        CMVQuadAABB clBlock;
        // The block runs from the path to mask + 1 cells further. From cell 32 with mask 0xF that
        // is cell 48, so 9.6 to 14.4 m.
        CMVQuadTree::GetPathAABB(px, py, mask, &clBlock);
        EXPECT_NEAR(clBlock.m_fMinX, st.afBlock[0], 1e-5) << st.pcName;
        EXPECT_NEAR(clBlock.m_fMinY, st.afBlock[1], 1e-5) << st.pcName;
        EXPECT_NEAR(clBlock.m_fMaxX, st.afBlock[2], 1e-5) << st.pcName;
        EXPECT_NEAR(clBlock.m_fMaxY, st.afBlock[3], 1e-5) << st.pcName;
    }
    // A box narrower than a cell straddles the cell below the minimum's: the whole grid.
    const CMVQuadAABB clThin(0.1f, 0.1f, 0.2f, 0.2f);
    quadUint px, py, mask;
    CMVQuadTree::GetAABBPath(&clThin, px, py, mask);
    // The minimum is in cell 0x80000000 and the cell before the maximum's is 0x7FFFFFFF. These
    // differ in all 32 bits.
    EXPECT_EQ(mask, CMVQuadTree::ALL_ONES);
    EXPECT_EQ(CMVQuadTree::GetHigh(mask), CMVQuadTree::HEAD_BIT);
}

TEST(QuadTree, BoxOperations)
{
    CMVQuadAABB cl(0, 0, 1, 1);
    EXPECT_TRUE(cl.Overlaps(&cl));
    const CMVQuadAABB clEdge(1, 0, 2, 1), clCorner(1, 1, 2, 2), clInside(0.5f, 0.5f, 0.6f, 0.6f);
    // Touching is not overlapping: the comparison is strict, so boxes sharing only an edge or a
    // corner do not count.
    EXPECT_FALSE(cl.Overlaps(&clEdge));
    EXPECT_FALSE(clEdge.Overlaps(&cl));
    EXPECT_FALSE(cl.Overlaps(&clCorner));
    EXPECT_TRUE(cl.Overlaps(&clInside));
    const CMVQuadAABB clLine(0.5f, 0, 0.5f, 1);
    EXPECT_TRUE(clLine.Degenerate());
    // A box without width has no interior and so does not even overlap itself.
    EXPECT_FALSE(clLine.Overlaps(&clLine));

    cl.Include(2, -1);
    cl.Include(0.5f, 0.5f);
    EXPECT_EQ(cl.m_fMinX, 0.0f);
    EXPECT_EQ(cl.m_fMaxX, 2.0f);
    EXPECT_EQ(cl.m_fMinY, -1.0f);
    EXPECT_EQ(cl.m_fMaxY, 1.0f);
    cl.Expand(0.5f);
    EXPECT_EQ(cl.m_fMinX, -0.5f);
    EXPECT_EQ(cl.m_fMaxY, 1.5f);
    // A negative amount shrinks the box on each side: the minimum x goes from -0.5 to 0.5 and the
    // maximum x from 2.5 to 1.5.
    cl.Expand(-1.0f);
    EXPECT_EQ(cl.m_fMinX, 0.5f);
    EXPECT_EQ(cl.m_fMaxX, 1.5f);
    EXPECT_FALSE(CMVQuadAABB().Overlaps(&cl));
    EXPECT_TRUE(CMVQuadAABB().Degenerate());
}

// A node of state 0x1F whose children are all packed but child 11, which
// has one packed child of its own.
CMVQuadNode* pclAlmostFull()
{
    // Makes six nodes in all. State 0x1F only says that four children exist, not that they are
    // packed, so this node looks full by its state and still must not merge.
    CMVQuadNode* pcl = new CMVQuadNode;
    pcl->SetChild00(TestSupport::pclPackedNode());
    pcl->SetChild01(TestSupport::pclPackedNode());
    pcl->SetChild10(TestSupport::pclPackedNode());
    CMVQuadNode* pcl11 = new CMVQuadNode;
    pcl11->SetChild(true, false, TestSupport::pclPackedNode());
    pcl->SetChild11(pcl11);
    return pcl;
}

TEST(QuadTree, NodeStatesAndChildren)
{
    CMVQuadNode cl;
    EXPECT_TRUE(cl.Undecided());
    EXPECT_EQ(cl.bState(), 0x00);
    cl.SetChild(false, true, TestSupport::pclPackedNode());
    // Bit 0x10 is set together with the child's own bit, here 2 for child 01. 0x10 alone means
    // packed and 0x00 undecided, so a node with children is neither.
    EXPECT_EQ(cl.bState(), 0x12);
    EXPECT_FALSE(cl.Undecided());
    EXPECT_FALSE(cl.Packed());
    EXPECT_NE(cl.GetChild(false, true), nullptr);
    EXPECT_EQ(cl.GetChild(false, true), cl.pclChild01());
    EXPECT_EQ(cl.GetChild(true, false), nullptr);
    cl.SetChild(true, true, TestSupport::pclPackedNode());
    EXPECT_EQ(cl.bState(), 0x1A);
    EXPECT_EQ(cl.GetChild(true, true), cl.pclChild11());
}

TEST(QuadTree, PackMergesFourPackedChildrenOnly)
{
    // The count covers the whole process, so the test compares differences from this starting
    // value.
    const int iBefore = CMVQuadNode::TotalNodeCount();
    CMVQuadNode* pcl = pclAlmostFull();
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 6);
    EXPECT_FALSE(pcl->Pack());
    EXPECT_EQ(pcl->bState(), 0x1F);
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 6);

    CMVQuadNode* pclFull = new CMVQuadNode;
    for (int i = 0; i < 4; ++i)
        pclFull->SetChild((i & 2) != 0, (i & 1) != 0, TestSupport::pclPackedNode());
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 11);
    EXPECT_TRUE(pclFull->Pack());
    EXPECT_EQ(pclFull->bState(), 0x10);
    EXPECT_EQ(pclFull->pclChild00(), nullptr);
    // Merging frees the four children, 11 - 4 = 7. Packing a packed node again reports success and
    // changes nothing.
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 7);
    EXPECT_TRUE(pclFull->Pack());

    // Three packed children are not enough.
    CMVQuadNode* pclThree = new CMVQuadNode;
    for (int i = 0; i < 3; ++i)
        pclThree->SetChild((i & 2) != 0, (i & 1) != 0, TestSupport::pclPackedNode());
    EXPECT_FALSE(pclThree->Pack());
    EXPECT_EQ(pclThree->bState(), 0x17);
    delete pclThree;
    delete pclFull;
    delete pcl;
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore);
}

TEST(QuadTree, SetFullAndCopyOverPack)
{
    const int iBefore = CMVQuadNode::TotalNodeCount();
    CMVQuadNode* pclPackedNode = TestSupport::pclPackedNode();
    pclPackedNode->SetFull();
    EXPECT_EQ(pclPackedNode->bState(), 0x10);
    CMVQuadNode* pcl = pclAlmostFull();
    pcl->SetFull();
    EXPECT_TRUE(pcl->Packed());
    EXPECT_EQ(pcl->pclChild11(), nullptr);
    // The five nodes below the root are freed, which leaves this node and the single packed one.
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 2);

    // The source's structure moves into the target; the target's old children are freed.
    CMVQuadNode* pclSource = pclAlmostFull();
    CMVQuadNode* pclExpected = pclAlmostFull();
    CMVQuadNode* pclTarget = new CMVQuadNode;
    pclTarget->SetChild00(pclAlmostFull());
    // Remembered to show that the nodes themselves move and are not copied.
    CMVQuadNode* const pclMoved11 = pclSource->pclChild11();
    pclSource->CopyOverPack(pclTarget);
    // The source gives up its children and becomes packed, so each moved node has one owner and
    // deleting both trees frees it once.
    EXPECT_TRUE(pclSource->Packed());
    EXPECT_EQ(pclSource->pclChild00(), nullptr);
    EXPECT_EQ(pclTarget->bState(), 0x1F);
    EXPECT_EQ(pclTarget->pclChild11(), pclMoved11);
    EXPECT_TRUE(CMVQuadNode::Equal(pclTarget, pclExpected));
    // Two nodes from above, the emptied source, six for the target and six for the expected tree.
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore + 2 + 1 + 6 + 6); // the target: itself and the five moved nodes
    delete pclTarget;
    delete pclExpected;
    delete pclSource;
    delete pcl;
    delete pclPackedNode;
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore);
}

TEST(QuadTree, EqualComparesWholeSubtrees)
{
    CMVQuadNode* a = pclAlmostFull();
    CMVQuadNode* b = pclAlmostFull();
    // Two null nodes are equal, so empty trees can be compared through their roots.
    EXPECT_TRUE(CMVQuadNode::Equal(nullptr, nullptr));
    EXPECT_FALSE(CMVQuadNode::Equal(a, nullptr));
    EXPECT_TRUE(CMVQuadNode::Equal(a, b));
    // The parent's state stays 0x1F, so the difference shows only if the comparison goes down into
    // child 11.
    b->pclChild11()->SetFull();
    EXPECT_FALSE(CMVQuadNode::Equal(a, b));
    delete a;
    delete b;
}

TEST(QuadTree, ClearEmptiesTheTree)
{
    const int iBefore = CMVQuadNode::TotalNodeCount();
    CMVQuadTree cl;
    // Clearing a tree that has no root must work too.
    cl.Clear();
    EXPECT_EQ(cl.GetRoot(), nullptr);
    EXPECT_TRUE(cl.GetAABB()->Degenerate());
    cl.SetRoot(pclAlmostFull());
    cl.GetAABB()->Set(1, 2, 3, 4);
    // Clear frees the nodes and also sets the box back to zero; a box left behind would describe
    // coverage that is gone.
    cl.Clear();
    EXPECT_EQ(cl.GetRoot(), nullptr);
    EXPECT_EQ(cl.GetAABB()->m_fMinX, 0.0f);
    EXPECT_EQ(cl.GetAABB()->m_fMaxY, 0.0f);
    EXPECT_EQ(CMVQuadNode::TotalNodeCount(), iBefore);
}

} // namespace
