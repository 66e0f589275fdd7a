/*
 * Checks the question whether a place lies within a radius of a stored position, answered through
 * a tree of rectangles. vEnableBinTree sets the radius and the leaf size; positions then fill
 * leaves, and vClose joins several leaves pairwise under pclTree, so questions about a whole list
 * of several leaves come after that call. Shifting, removing and switching the tree on late must
 * keep list and tree in step.
 */
#include "fielddata/GeoDataSubset.h"
#include "fielddata/WorkedAreaNode.h"

#include "TestKinds.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestKinds::clAt;
using TestKinds::CTestChain;

namespace {

using TestKinds::E0;
using TestKinds::N0;

// A leaf that answers yes wherever its rectangle lets the question through.
class CEverywhere : public CWorkedAreaNode {
public:
    explicit CEverywhere(const SExtent& st) { clExtent = st; }
    bool bInArea(double, double) override { return true; }
};

// Positions every 10 m eastwards; with radius 1 and leaf size 100 a leaf
// holds 11 of them (its width passes 100 m with the eleventh).
void vRow(CTestChain& cl, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        cl.vAddElement(clAt(E0 + 10.0 * i, N0));
}

// Reference answer: walks the list and compares squared distances. The comparison is strict, as
// the tree's is, so a place exactly the radius away is outside; an empty list gives false.
bool bBruteForce(const CGeoDataSet& cl, double dX, double dY, double dRadius)
{
    for (const CGeoDataSet::SListElement& st : cl) {
        const double dDX = st.clPosition.dEasting - dX;
        const double dDY = st.clPosition.dNorthing - dY;
        if (dDX * dDX + dDY * dDY < dRadius * dRadius)
            return true;
    }
    return false;
}

} // namespace

TEST(WorkedAreaTree, RectangleEdgesAndStripEdge)
{
    // The arguments are left, right, top and bottom: x from 10 to 20, y from 30 to 40.
    CWorkedAreaNode::SExtent stBox(10.0f, 20.0f, 40.0f, 30.0f);
    EXPECT_TRUE(stBox.bContains(10.0f, 40.0f));
    EXPECT_FALSE(stBox.bContains(9.999f, 35.0f));
    CWorkedAreaNode::SExtent stInvalid;
    // Merging an invalid rectangle changes nothing, while an invalid one takes over the valid one
    // merged into it.
    stBox.vUpdate(stInvalid);
    EXPECT_EQ(stBox.fLeft, 10.0f);
    stInvalid.vUpdate(stBox);
    EXPECT_TRUE(stInvalid.bValid);
    EXPECT_EQ(stInvalid.fTop, 40.0f);

    CEverywhere clNode(stBox);
    EXPECT_TRUE(clNode.bInWorkedArea(20.0, 30.0)); // a corner is inside the rectangle
    EXPECT_FALSE(clNode.bInWorkedArea(20.01, 30.0));

    CTestChain cl;
    cl.vEnableBinTree(2.0, 100.0);
    cl.vAddElement(clAt(E0, N0));
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 2.0, N0)); // exactly the radius away: outside
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 1.999, N0));
    // Inside the square around the position but sqrt(4.5), about 2.12 m, away from it: the circle
    // decides, not the rectangle.
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 1.5, N0 + 1.5));
}

TEST(WorkedAreaTree, OneLeafStaysTheTree)
{
    CTestChain cl;
    cl.vEnableBinTree(1.0, 100.0);
    vRow(cl, 6);
    cl.vClose();
    EXPECT_EQ(cl.m_ptLeaves.size(), 1u);
    // With one leaf there is nothing to join: that leaf is the whole tree and stays in m_ptLeaves.
    EXPECT_FALSE(cl.bMakeBinTree());
    EXPECT_EQ(cl.pclTree->iLevel, 0);
    EXPECT_EQ(cl.pclTree->uiGetNumSegments(), 5u);
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 50.5, N0));
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 55.0, N0));
}

TEST(WorkedAreaTree, ThreeLeavesJoinInTwoPasses)
{
    CTestChain cl;
    cl.vEnableBinTree(1.0, 100.0);
    vRow(cl, 26); // leaves of 11, 11 and 4 positions
    ASSERT_EQ(cl.m_ptLeaves.size(), 3u);
    // Taken before vClose, which empties m_ptLeaves. The first pass joins leaves 1 and 2 on level
    // 1 and carries the odd third over; the second puts that same object under the level 2 root.
    CGeoDataSubset* pclThird = cl.m_ptLeaves.back();
    // Before the list is closed only the leaf being filled answers.
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 250.0, N0));
    EXPECT_FALSE(cl.bInWorkedArea(E0, N0));

    cl.vClose();
    EXPECT_TRUE(cl.m_ptLeaves.empty());
    ASSERT_NE(cl.pclTree, nullptr);
    EXPECT_EQ(cl.pclTree->iLevel, 2);
    EXPECT_EQ(cl.pclTree->m_pclSon1->iLevel, 1);
    EXPECT_EQ(cl.pclTree->m_pclSon2, pclThird);
    EXPECT_TRUE(cl.bInWorkedArea(E0, N0));
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 110.0, N0 + 0.5));
    // Halfway between two positions, 5 m from each: a gap in the row does not count as worked.
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 105.0, N0));
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 250.0, N0 + 1.0));
}

TEST(WorkedAreaTree, AgreesWithEveryPositionOnAWanderingPath)
{
    std::mt19937 clRandom(42);
    std::normal_distribution<double> clTurn(0.0, 0.25);
    CTestChain cl;
    const double dRadius = 3.0;
    cl.vEnableBinTree(dRadius, 40.0);
    double dX = E0, dY = N0, dHeading = 0.3;
    for (int i = 0; i < 3000; ++i) {
        dHeading += clTurn(clRandom);
        dX += 1.7 * std::sin(dHeading);
        dY += 1.7 * std::cos(dHeading);
        cl.vAddElement(clAt(dX, dY));
    }
    cl.vClose();
    CGeoData::SExtents st;
    cl.vGetExtents(&st, 0);
    // The 5 m margin is wider than the 3 m radius, so some queries can fall beyond the reach of
    // the whole path.
    std::uniform_real_distribution<double> clEast(st.dLeft - 5, st.dRight + 5);
    std::uniform_real_distribution<double> clNorth(st.dBottom - 5, st.dTop + 5);
    int iInside = 0;
    for (int i = 0; i < 4000; ++i) {
        const double dQX = clEast(clRandom);
        const double dQY = clNorth(clRandom);
        const bool bExpected = bBruteForce(cl, dQX, dQY, dRadius);
        iInside += bExpected ? 1 : 0;
        ASSERT_EQ(cl.bInWorkedArea(dQX, dQY), bExpected) << dQX << " " << dQY;
    }
    EXPECT_GT(iInside, 50); // the test exercises both answers
}

TEST(WorkedAreaTree, ShiftedListAnswersAtItsNewPlace)
{
    CTestChain cl;
    cl.vEnableBinTree(1.0, 100.0);
    vRow(cl, 26);
    cl.vClose();
    ASSERT_TRUE(cl.bInWorkedArea(E0 + 100.0, N0));
    ASSERT_TRUE(cl.bShift(0.0, 20.0)); // 20 m north
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 100.0, N0));
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 100.0, N0 + 20.0));
    EXPECT_TRUE(cl.bInWorkedArea(E0, N0 + 20.5));
    EXPECT_TRUE(cl.m_ptLeaves.empty()); // still joined
}

TEST(WorkedAreaTree, RemovingTheLastLeavesNoStaleRun)
{
    CTestChain cl;
    cl.vEnableBinTree(1.0, 100.0);
    vRow(cl, 12); // the twelfth position starts a second leaf
    ASSERT_EQ(cl.m_ptLeaves.size(), 2u);
    cl.vRemoveLast();
    EXPECT_EQ(cl.m_ptLeaves.size(), 1u);
    // The second leaf held the removed position alone, so it must go too, or it would still answer
    // for E0 + 110.
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 110.0, N0));
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 100.0, N0));
    cl.vRemoveAll();
    EXPECT_EQ(cl.pclTree, nullptr);
    EXPECT_TRUE(cl.bBinTree);
    // vRemoveAll drops the tree but leaves it switched on, so the next position starts a new leaf.
    cl.vAddElement(clAt(E0, N0));
    EXPECT_TRUE(cl.bInWorkedArea(E0, N0));
}

TEST(WorkedAreaTree, NarrowStripFarNorth)
{
    // At 9 000 000 m a float is good to 1 m; a 0.3 m strip still needs a rectangle.
    CTestChain cl;
    cl.vEnableBinTree(0.15, 100.0);
    // The strip's edges, 9000000.15 and 9000000.45, both round to the float 9000000, which would
    // leave a rectangle without height.
    cl.vAddElement(clAt(E0, 9000000.3));
    cl.vAddElement(clAt(E0 + 0.2, 9000000.3));
    cl.vClose();
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 0.1, 9000000.35));
    EXPECT_FALSE(cl.bInWorkedArea(E0 + 0.1, 9000000.6));
}

TEST(WorkedAreaTree, TreeSwitchedOnLateCoversTheList)
{
    CTestChain cl;
    vRow(cl, 30);
    cl.vEnableBinTree(1.0, 100.0);
    // The thirty positions already listed are split as if added afterwards: 11, 11 and 8.
    EXPECT_EQ(cl.m_ptLeaves.size(), 3u);
    cl.vClose();
    EXPECT_TRUE(cl.bInWorkedArea(E0, N0));
    EXPECT_TRUE(cl.bInWorkedArea(E0 + 290.0, N0));
}
