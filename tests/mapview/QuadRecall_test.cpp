// The coverage recall through the recording renderer: the calls of a draw,
// the polygon of each quarter pattern, the distance-dependent limit, the
// colours with overlap recording, and a full-resolution recall that gives
// back exactly the trees' cells.
#include "mapview/MVQuadRecall.h"
#include "mapview/MVQuadWrite.h"
#include "mapview/MVRendererQt.h"

#include "MapPictures.h"
#include "QuadCells.h"
#include "RecordingRenderer.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using TestSupport::CellSet;
using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;
using TestSupport::setCells;

namespace {

using Colour = std::array<float, 3>;
// The draw tests compare this with the recorded colour for exact equality, so the literals have to
// be the very floats the recall passes on. Only the picture test, which reads 8-bit pixels, allows
// a tolerance.
const Colour clApplied{0.15f, 0.25f, 1.0f};
const Colour clOverlap{0.95f, 0.25f, 0.0f};

// A node whose children (all packed) are those of the pattern's bits; 0 gives a packed node.
CMVQuadNode* pclPattern(int iBits)
{
    // The node is handed over with its children. In these tests it goes straight to a tree, which
    // takes it as part of its structure.
    CMVQuadNode* pcl = new CMVQuadNode;
    // A packed node has no children and still stands for the whole block, so pattern 0 must draw
    // the same polygon as pattern 15, where four packed children were left unmerged.
    if (iBits == 0)
        pcl->SetFull();
    // Bit 1 of the index picks the x half and bit 0 the y half. Pattern 2 has i = 1, so x is low
    // and y high: the upper left quarter. Pattern 4 has i = 2 and gives the lower right one.
    for (int i = 0; i < 4; ++i)
        if ((iBits & (1 << i)) != 0)
            pcl->SetChild((i & 2) != 0, (i & 1) != 0, TestSupport::pclPackedNode());
    return pcl;
}

// A tree whose only node below the chain from the root is node, at level 1
// with lowest cell (0, 0): the block from 0 to 0.6 m.
void vPlaceAtFirstBlock(CMVQuadTree& clTree, CMVQuadNode* node)
{
    // Builds the chain from the bottom up, one parent for each bit from 2 to 0x80000000. The next
    // shift pushes the bit out of the 32-bit word and ends the loop, after 31 parents.
    for (quadUint h = 2; h != 0; h <<= 1) {
        bool x, y;
        // Both coordinates name the cell that starts at 0 m. Only its top bit is set, so the last
        // parent, the root, holds the chain in child 11 and the parents below it use child 00.
        CMVQuadTree::GetPath(0x80000000u, 0x80000000u, h, x, y);
        CMVQuadNode* pclParent = new CMVQuadNode;
        pclParent->SetChild(x, y, node);
        node = pclParent;
    }
    // Only the root is set here and not the tree's box, so the draws expected from such a tree
    // must come from the nodes and the window alone.
    clTree.SetRoot(node);
}

// Flattens the points to x, y, x, y, the layout of the recorded vertices, and moves them from tree
// to drawing coordinates by the render offset.
std::vector<float> afPoints(const std::vector<std::array<float, 2>>& ast, float fOffsetX, float fOffsetY)
{
    std::vector<float> af;
    for (const auto& a : ast) {
        af.push_back(a[0] + fOffsetX);
        af.push_back(a[1] + fOffsetY);
    }
    return af;
}

TEST(QuadRecall, EmptyTreeOnlyChecksForErrors)
{
    CMVQuadTree clPrimary, clSecondary;
    const CMVQuadAABB clWindow(-100, -100, 100, 100);
    // The cast gives both list entries one pointer type; a bare nullptr beside a tree pointer
    // would leave the list's type undeducible. A null secondary and an empty one must behave
    // alike.
    for (const CMVQuadTree* pclSecondary : {static_cast<CMVQuadTree*>(nullptr), &clSecondary}) {
        CMVQuadRecall clRecall(&clPrimary, pclSecondary);
        CRecordingRenderer clRec;
        // This overload derives the limit from a reference point and a camera height, the next one
        // takes a fixed limit. Both write to the same recorder, hence two entries in the expected
        // list.
        clRecall.Render(&clRec, 0, 0, &clWindow, 0, 0, 20);
        clRecall.Render(&clRec, 0, 0, &clWindow, 0.3f);
        EXPECT_EQ(clRec.astrNames(), (std::vector<std::string>{"CheckForErrors", "CheckForErrors"}));
    }
}

// The limit of 0.6 equals the side of the level 1 block, so the recall stops at that node and
// turns its four child bits into polygons instead of descending to the cells.
TEST(QuadRecall, QuarterPatternsAtTheLimit)
{
    // Corners and edge midpoints of the block 0..0.6 drawn at offset (100, 200);
    // the maxima are pushed out by 0.03.
    const std::array<float, 2> LL{0, 0}, LR{0.63f, 0}, UR{0.63f, 0.63f}, UL{0, 0.63f};
    // A midpoint keeps its 0.3 along the edge it halves, and only a coordinate on a maximum edge
    // moves out. The top midpoint is therefore (0.3, 0.63).
    const std::array<float, 2> BC{0.3f, 0}, TC{0.3f, 0.63f}, LC{0, 0.3f}, RC{0.63f, 0.3f};
    using Polygon = std::vector<std::array<float, 2>>;
    // Indexed by the quarter bits. At the limit the shape is approximate: a lone quarter becomes a
    // triangle with half that quarter's area, and three quarters become a pentagon with the
    // missing corner cut diagonally. The diagonal pairs 6 and 9 share no edge and need two fans.
    // Values are compared in sequence, so the starting vertex and the order of the fans matter
    // too.
    const std::vector<Polygon> aaExpected[16] = {
        {{LL, LR, UR, UL}},
        {{LL, BC, LC}},
        {{TC, UL, LC}},
        {{LL, BC, TC, UL}},
        {{BC, LR, RC}},
        {{LL, LR, RC, LC}},
        {{BC, LR, RC}, {TC, UL, LC}},
        {{LL, LR, RC, TC, UL}},
        {{RC, UR, TC}},
        {{LC, LL, BC}, {RC, UR, TC}},
        {{RC, UR, UL, LC}},
        {{LL, BC, RC, UR, UL}},
        {{BC, LR, UR, TC}},
        {{LL, LR, UR, TC, LC}},
        {{BC, LR, UR, UL, LC}},
        {{LL, LR, UR, UL}},
    };
    // The window is in drawing coordinates. Less the offset it runs from 0.01 to 0.59, inside
    // cells 0 and 1 on both axes, so rounding cannot draw a neighbouring cell into the window's
    // block.
    const CMVQuadAABB clWindow(100.01f, 200.01f, 100.59f, 200.59f);
    for (int iBits = 0; iBits < 16; ++iBits) {
        CMVQuadTree clTree;
        vPlaceAtFirstBlock(clTree, pclPattern(iBits));
        CMVQuadRecall clRecall(&clTree, nullptr);
        CRecordingRenderer clRec;
        clRecall.Render(&clRec, 100, 200, &clWindow, 0.6f);
        const std::vector<SRendererCall> astDraws = clRec.astDraws();
        ASSERT_EQ(astDraws.size(), aaExpected[iBits].size()) << "bits " << iBits;
        for (size_t i = 0; i < astDraws.size(); ++i) {
            const std::vector<float> afExpected = afPoints(aaExpected[iBits][i], 100, 200);
            EXPECT_EQ(astDraws[i].strName, "DrawTriangleFan");
            // The arguments are the first vertex and the number of vertices, which is half the
            // number of floats.
            EXPECT_EQ(astDraws[i].afArgs, (std::vector<float>{0, static_cast<float>(afExpected.size() / 2)}));
            ASSERT_EQ(astDraws[i].afVertices.size(), afExpected.size()) << "bits " << iBits;
            // Near 200 neighbouring floats are about 0.000015 apart, so adding the offset rounds
            // the corners and exact equality would be too strict.
            for (size_t j = 0; j < afExpected.size(); ++j)
                EXPECT_NEAR(astDraws[i].afVertices[j], afExpected[j], 1e-4) << "bits " << iBits << " value " << j;
            EXPECT_EQ(astDraws[i].afColour, clApplied);
        }
        const std::vector<std::string> astrNames = clRec.astrNames();
        // The vertex pointer and a colour must be set before the first fan, and the error check
        // closes the draw just as it does for an empty tree.
        EXPECT_EQ(astrNames.front(), "SetXYVertexPointer");
        EXPECT_EQ(astrNames[1], "SetColor");
        EXPECT_EQ(astrNames.back(), "CheckForErrors");
    }
}

TEST(QuadRecall, DepthReachedByDistanceAndHeight)
{
    // The tree stays empty because Render is called here only for the state it leaves in the
    // recall. DepthReached then answers from that state, so it has to follow a Render.
    CMVQuadTree clTree;
    CMVQuadRecall clRecall(&clTree, nullptr);
    CRecordingRenderer clRec;
    const CMVQuadAABB clWindow(0, 0, 1, 1);
    // For the far 9.6 box v is 40.4 x 8 / 30 = 10.8, a limit of about 13.5, so it is reached; for
    // 19.2 the limit is only about 10.5. With the other axis at -300 the distance term is 211.6
    // and the limit about 68, although x alone would give about 3.7 and refuse 38.4.
    const struct {
        const char* pcName;
        float fHeight;
        float fMinX, fMinY, fSide;
        bool bReached;
    } ast[] = {
        {"near and low: 0.6", 10, 10, 10, 0.6f, true},
        {"near and low: 1.2", 10, 10, 10, 1.2f, false},
        // Within 50 m of the minimum corner, however far the box reaches.
        {"minimum near, box large", 10, 40, 0, 19.2f, false},
        {"behind, 45 m", 10, -45, -10, 1.2f, false},
        // 100 m away: v = (100 - side - 50) x 8 / 30, limit v x 1.2 + 0.6.
        {"far: 9.6", 10, 100, 0, 9.6f, true},
        {"far: 19.2", 10, 0, 100, 19.2f, false},
        {"far, other axis wins", 10, 100, -300, 38.4f, true},
        // A 200 m high camera: v = (200 - side - 50) / 30.
        {"high: 4.8", 200, 10, 10, 4.8f, true},
        {"high: 9.6", 200, 10, 10, 9.6f, false},
    };
    // Reference point (100, 0) in drawing coordinates at offset (100, 0): (0, 0) in the tree.
    for (const auto& st : ast) {
        clRecall.Render(&clRec, 100, 0, &clWindow, 100, 0, st.fHeight);
        const CMVQuadAABB clBox(st.fMinX, st.fMinY, st.fMinX + st.fSide, st.fMinY + st.fSide);
        EXPECT_EQ(clRecall.DepthReached(&clBox, st.fSide), st.bReached) << st.pcName;
    }
    // The fixed limit replaces the distance rule of the renders before it. At 1000 m the distance
    // rule would accept 2.4 m easily, yet now only sides up to 1.5 pass. The second argument
    // decides; the box is the same in the three checks.
    clRecall.Render(&clRec, 0, 0, &clWindow, 1.5f);
    const CMVQuadAABB clBox(1000, 1000, 1001.2f, 1001.2f);
    EXPECT_TRUE(clRecall.DepthReached(&clBox, 1.2f));
    EXPECT_TRUE(clRecall.DepthReached(&clBox, 1.5f));
    EXPECT_FALSE(clRecall.DepthReached(&clBox, 2.4f));
}

TEST(QuadRecall, OverlapColours)
{
    // Where both trees hold the same state, the applied fan would be painted over completely, so
    // just the overlap fan is expected. Where they differ, the applied fan comes first and the
    // overlap fan goes on top; the reverse order would hide the overlap.
    const struct {
        const char* pcName;
        int iPrimary, iSecondary;
        std::vector<int> aiDrawn; // quarter bits of each draw in order; applied first
        std::vector<Colour> aclColours;
    } ast[] = {
        {"covered twice, packed", 0, 0, {0}, {clOverlap}},
        {"covered twice, same quarters", 3, 3, {3}, {clOverlap}},
        {"states differ", 7, 1, {7, 1}, {clApplied, clOverlap}},
    };
    const CMVQuadAABB clWindow(0.01f, 0.01f, 0.59f, 0.59f);
    for (const auto& st : ast) {
        CMVQuadTree clPrimary, clSecondary;
        vPlaceAtFirstBlock(clPrimary, pclPattern(st.iPrimary));
        vPlaceAtFirstBlock(clSecondary, pclPattern(st.iSecondary));
        CMVQuadRecall clRecall(&clPrimary, &clSecondary);
        CRecordingRenderer clRec;
        clRecall.Render(&clRec, 0, 0, &clWindow, 0.6f);
        const std::vector<SRendererCall> astDraws = clRec.astDraws();
        std::vector<int> aiCounts;
        std::vector<Colour> aclColours;
        for (const SRendererCall& stDraw : astDraws) {
            // The vertex count stands for the pattern here; the vertices themselves are checked in
            // QuarterPatternsAtTheLimit.
            aiCounts.push_back(static_cast<int>(stDraw.afArgs[1]));
            aclColours.push_back(stDraw.afColour);
        }
        // Patterns 0, 3 and 7 are single fans of 4, 4 and 5 vertices, pattern 1 a triangle.
        std::vector<int> aiExpected;
        for (int iBits : st.aiDrawn)
            aiExpected.push_back(iBits == 7 ? 5 : (iBits == 1 ? 3 : 4));
        EXPECT_EQ(aiCounts, aiExpected) << st.pcName;
        EXPECT_EQ(aclColours, st.aclColours) << st.pcName;
    }
}

TEST(QuadRecall, WindowInsideAPackedNodeDrawsItsBlock)
{
    CMVQuadTree clTree;
    // Without a secondary tree the writer marks a cell as soon as the quad meets it with some
    // area, so the partly covered outer cells are marked too.
    CMVQuadWrite clWrite(&clTree, nullptr);
    // Cells 0..31 on both axes: one packed node of level 16.
    clWrite.SetQuad(0.05f, 0.05f, 9.55f, 0.05f, 9.55f, 9.55f, 0.05f, 9.55f);
    CMVQuadRecall clRecall(&clTree, nullptr);
    CRecordingRenderer clRec;
    // Cells 3 and 6 differ in binary 101, which gives mask 7. The smallest aligned block holding
    // both therefore has 8 cells, or 2.4 m.
    const CMVQuadAABB clWindow(1.0f, 1.0f, 2.0f, 2.0f); // cells 3..6: the block 0..2.4
    // A limit of 0.1 is below the cell side, so the limit cannot end the descent. The packed node
    // met above the window's block does, and the fan must cover that block, not the node's 9.6 m.
    clRecall.Render(&clRec, 0, 0, &clWindow, 0.1f);
    ASSERT_EQ(clRec.uiCount("DrawTriangleFan"), 1u);
    const std::vector<float>& af = clRec.stCall("DrawTriangleFan").afVertices;
    const std::vector<float> afExpected{0, 0, 2.43f, 0, 2.43f, 2.43f, 0, 2.43f};
    ASSERT_EQ(af.size(), afExpected.size());
    for (size_t i = 0; i < af.size(); ++i)
        EXPECT_NEAR(af[i], afExpected[i], 1e-4);
}

TEST(QuadRecall, WindowEndingInsideACellDrawsThatCell)
{
    // Only cell (2, 2) is covered; the window ends 0.05 m into it, beyond the
    // block edge at 0.6 m that the cell below the maximum would give.
    CMVQuadTree clTree;
    CMVQuadWrite clWrite(&clTree, nullptr);
    clWrite.SetQuad(0.65f, 0.65f, 0.85f, 0.65f, 0.85f, 0.85f, 0.65f, 0.85f);
    ASSERT_EQ(setCells(clTree.GetRoot()), (CellSet{{2, 2}}));
    CMVQuadRecall clRecall(&clTree, nullptr);
    CRecordingRenderer clRec;
    // The maximum 0.65 lies in cell 2, so with cell 0 the mask is 3 and the block reaches 1.2 m.
    // Taking cell 1 instead would give mask 1, a block ending at 0.6, and no draw.
    const CMVQuadAABB clWindow(0.05f, 0.05f, 0.65f, 0.65f);
    clRecall.Render(&clRec, 0, 0, &clWindow, 0.3f);
    ASSERT_EQ(clRec.uiCount("DrawTriangleFan"), 1u);
    EXPECT_NEAR(clRec.stCall("DrawTriangleFan").afVertices[0], 0.6f, 1e-5);
}

// Cells whose centres lie inside a convex polygon of the draw.
void vRasterise(const SRendererCall& st, CellSet& set)
{
    const std::vector<float>& af = st.afVertices;
    const size_t n = af.size() / 2;
    float fMinX = af[0], fMaxX = af[0], fMinY = af[1], fMaxY = af[1];
    for (size_t i = 1; i < n; ++i) {
        fMinX = std::min(fMinX, af[2 * i]);
        fMaxX = std::max(fMaxX, af[2 * i]);
        fMinY = std::min(fMinY, af[2 * i + 1]);
        fMaxY = std::max(fMaxY, af[2 * i + 1]);
    }
    // Rounds down rather than towards zero, or negative coordinates would start one cell late. A
    // maximum of 0.63 makes cell 2 a candidate, but its centre at 0.75 lies outside, so the 0.03
    // overhang adds no cell.
    for (int64_t x = static_cast<int64_t>(std::floor(fMinX / 0.3)); x * 0.3 < fMaxX; ++x) {
        for (int64_t y = static_cast<int64_t>(std::floor(fMinY / 0.3)); y * 0.3 < fMaxY; ++y) {
            const double cx = (x + 0.5) * 0.3, cy = (y + 0.5) * 0.3;
            // A centre is inside a convex polygon when it lies on one side of its edges. Tracking
            // both sides makes the test work for either turning direction.
            bool bLeft = false, bRight = false;
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                const double c = (af[2 * j] - af[2 * i]) * (cy - af[2 * i + 1]) -
                                 (af[2 * j + 1] - af[2 * i + 1]) * (cx - af[2 * i]);
                (c > 0 ? bLeft : bRight) = true;
            }
            if (!(bLeft && bRight))
                set.insert({x, y});
        }
    }
}

TEST(QuadRecall, FullResolutionRecallGivesBackEveryCell)
{
    for (bool bOverlap : {false, true}) {
        CMVQuadTree clPrimary, clSecondary;
        CMVQuadWrite clWrite(&clPrimary, bOverlap ? &clSecondary : nullptr);
        // The seed is fixed, but the distribution's values and the order in which the SetQuad
        // arguments are evaluated depend on the toolchain. The test therefore compares the draw
        // with the tree itself and not with stored cells.
        std::mt19937 clRandom(34);
        std::uniform_real_distribution<float> clPos(-12.0f, 12.0f);
        for (int n = 0; n < 25; ++n) {
            const float x = clPos(clRandom), y = clPos(clRandom);
            clWrite.SetQuad(x, y, x + clPos(clRandom) / 2 + 7, y + 1, x + 6, y + 8 + clPos(clRandom) / 3,
                            x - 1 + clPos(clRandom) / 4, y + 5);
        }
        // Works on a copy, so widening the window leaves the tree's own box as it was.
        CMVQuadAABB clWindow = *clPrimary.GetAABB();
        clWindow.Expand(1.0f);
        CMVQuadRecall clRecall(&clPrimary, bOverlap ? &clSecondary : nullptr);
        CRecordingRenderer clRec;
        // With the limit at the cell side, the recall descends past 0.6 m blocks that are not
        // packed, so the approximate quarter polygons do not appear and the cells come back
        // exactly.
        clRecall.Render(&clRec, 0, 0, &clWindow, 0.3f);
        CellSet setApplied, setOverlap;
        for (const SRendererCall& st : clRec.astDraws()) {
            // Overlap fans count as applied too, because the applied fan is left out where both
            // trees agree.
            vRasterise(st, setApplied);
            if (st.afColour == clOverlap)
                vRasterise(st, setOverlap);
        }
        EXPECT_EQ(setApplied, setCells(clPrimary.GetRoot())) << bOverlap;
        EXPECT_EQ(setOverlap, setCells(clSecondary.GetRoot())) << bOverlap;
        if (bOverlap) {
            // Keeps the comparison above from passing with two empty sets.
            EXPECT_FALSE(setOverlap.empty());
        }
    }
}

TEST(QuadRecall, PictureOfTwoOverlappingPasses)
{
    // Two tilted 10 m passes, 2 m apart at the bottom, overlapping by 1 m at
    // the top; the picture shows 0..20 x 0..20 m at 400 x 400 pixels.
    CMVQuadTree clPrimary, clSecondary;
    CMVQuadWrite clWrite(&clPrimary, &clSecondary);
    clWrite.SetQuad(0.1f, 0.1f, 10.1f, 0.1f, 10.6f, 19.9f, 0.6f, 19.9f);
    clWrite.SetQuad(12.1f, 0.1f, 22.1f, 0.1f, 19.6f, 19.9f, 9.6f, 19.9f);
    const int iSide = 400;
    QImage clImage(iSide, iSide, QImage::Format_RGB32);
    clImage.fill(QColor::fromRgbF(TestSupport::pfFieldColour()[0], TestSupport::pfFieldColour()[1],
                                  TestSupport::pfFieldColour()[2]));
    {
        // The inner scope ends the painter before the image is saved and read. EndUpdate comes
        // earlier still, while the painter exists.
        QPainter clPainter(&clImage);
        CMVRendererQt* pclRenderer = CMVRendererQt::pclGetInstance();
        pclRenderer->PrepareForUpdate(&clPainter, iSide, iSide);
        pclRenderer->LoadProjectionIdentity();
        // 0..20 m onto -1..1 on both axes.
        const float afWorld[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        // The matrix is stored by columns, with the shift in elements 12 and 13: 20 m x 0.1 - 1 =
        // 1 and 0 m gives -1.
        pclRenderer->LoadWorldMatrix(afWorld);
        CMVQuadRecall clRecall(&clPrimary, &clSecondary);
        const CMVQuadAABB clWindow(0, 0, 20, 20);
        // The limit is the size of a pixel, 20 / 400 = 0.05 m. That is finer than a cell, so the
        // cells are drawn in full.
        clRecall.Render(pclRenderer, 0, 0, &clWindow, 20.0f / iSide);
        pclRenderer->EndUpdate();
    }
    // Saved before the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(clImage.save(QString::fromStdString(TestSupport::strPictureFolder() + "/coverage-two-passes.png")));
    // Pixel of a ground point (y up in the picture).
    auto clAt = [&](float x, float y) {
        // Image rows count downwards, hence the flipped y: (5, 10) is pixel (100, 200). A y of 0
        // would give row 400, just outside the image.
        return clImage.pixelColor(static_cast<int>(x / 20 * iSide), static_cast<int>((1 - y / 20) * iSide));
    };
    const QColor clBlue = QColor::fromRgbF(clApplied[0], clApplied[1], clApplied[2]);
    const QColor clRed = QColor::fromRgbF(clOverlap[0], clOverlap[1], clOverlap[2]);
    const QColor clField = QColor::fromRgbF(TestSupport::pfFieldColour()[0], TestSupport::pfFieldColour()[1],
                                            TestSupport::pfFieldColour()[2]);
    auto bNear = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    EXPECT_TRUE(bNear(clAt(5, 10), clBlue));     // first pass
    EXPECT_TRUE(bNear(clAt(16, 10), clBlue));    // second pass
    // At y = 2 the first pass ends near x = 10.15 and the second starts near 11.86, so 11.2 is
    // several cells from... both sides by more than one cell. At y = 19 the passes share about
    // 9.71 to 10.58, which holds the 10.1 of the next check.
    EXPECT_TRUE(bNear(clAt(11.2f, 2), clField)); // the gap at the bottom
    EXPECT_TRUE(bNear(clAt(10.1f, 19), clRed));  // the overlap at the top
    EXPECT_TRUE(bNear(clAt(1, 19.5f), clBlue));
}

} // namespace
