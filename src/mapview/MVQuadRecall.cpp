/*
 * Draws coverage by walking one or both quadtrees, starting at the smallest block that holds the
 * window. Each Render overload stores its own refinement rule and hands over to Draw, which sets
 * the view box in tree coordinates and the renderer pointer that the polygon methods use until it
 * returns. The walk carries a node together with its box, and the two must stay the same square at
 * each step. Where both trees have area, the applied polygon goes out before the overlap polygon,
 * so that the overlap ends up on top.
 */
#include "mapview/MVQuadRecall.h"

#include "mapview/MVBaseRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

const float CMVQuadRecall::APPLIED_COLOUR[3] = {0.15f, 0.25f, 1.0f};
const float CMVQuadRecall::OVERLAP_COLOUR[3] = {0.95f, 0.25f, 0.0f};

namespace {

// Pushes the maximum edges out by a tenth of a cell so that neighbouring
// polygons overlap and leave no cracks.
constexpr float F_CRACK = 0.03f;

// Brings a window value into the range the cell arithmetic handles.
float fClampCoord(float v)
{
    return std::max(-CMVQuadTree::COORD_LIMIT, std::min(v, CMVQuadTree::COORD_LIMIT));
}

} // namespace

CMVQuadRecall::CMVQuadRecall(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree)
    : m_pclPrimaryTree(primaryTree)
    , m_pclSecondaryTree(secondaryTree)
    , m_bOverlap(secondaryTree != nullptr)
    , m_pclViewAABB(new CMVQuadAABB)
{
    assert(primaryTree != nullptr);
}

CMVQuadRecall::~CMVQuadRecall()
{
    delete m_pclViewAABB;
}

void CMVQuadRecall::Render(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window,
                           float refX, float refY, float refHeight)
{
    m_bDistanceMode = true;
    // DepthReached compares the reference point with tree boxes, so the offset is taken off here.
    m_fRefX = refX - offsetX;
    m_fRefY = refY - offsetY;
    m_fRefHeight = refHeight;
    Draw(renderer, offsetX, offsetY, window);
}

void CMVQuadRecall::Render(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window,
                           float sizeLimit)
{
    m_bDistanceMode = false;
    m_fSizeLimit = sizeLimit;
    Draw(renderer, offsetX, offsetY, window);
}

void CMVQuadRecall::Draw(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window)
{
    assert(m_pclTempRenderer == nullptr);
    assert(renderer != nullptr);
    assert(window != nullptr);
    m_fOffsetX = offsetX;
    m_fOffsetY = offsetY;
    const float afView[4] = {fClampCoord(window->m_fMinX - offsetX), fClampCoord(window->m_fMinY - offsetY),
                             fClampCoord(window->m_fMaxX - offsetX), fClampCoord(window->m_fMaxY - offsetY)};
    // NaN survives the clamp and fails these tests: nothing to draw then.
    const bool bValidView = afView[0] <= afView[2] && afView[1] <= afView[3];
    if (bValidView && m_pclPrimaryTree->GetRoot() != nullptr) {
        m_pclViewAABB->Set(afView[0], afView[1], afView[2], afView[3]);
        m_pclTempRenderer = renderer;
        // Set once per draw: Triangle and Quad refill this same array before each fan.
        renderer->SetXYVertexPointer(m_afVertices);
        if (!m_bOverlap) {
            renderer->SetColor(APPLIED_COLOUR);
            RecallPrimary();
        } else {
            RecallBoth();
        }
        m_pclTempRenderer = nullptr;
    }
    renderer->CheckForErrors();
}

// In distance mode the limit stays at 0.6 m until the distance, taken from the box's minimum
// corner along the larger axis, or the height exceeds side plus 50 m. At distance 100 with a low
// camera, side 20 gives a = 240, v = 8 and a limit of 10.2, so the node is refined; side 10 gives
// a = 320, v = 10.67 and a limit of 13.4, so it is drawn.
bool CMVQuadRecall::DepthReached(const CMVQuadAABB* box, float side) const
{
    assert(box != nullptr);
    if (!m_bDistanceMode)
        return side <= m_fSizeLimit;
    const float d = std::max(std::fabs(m_fRefX - box->m_fMinX), std::fabs(m_fRefY - box->m_fMinY));
    const float a = (d - side - 50.0f) * 8.0f;
    const float b = m_fRefHeight - side - 50.0f;
    const float v = std::max(a, b) * 0.033333335f;
    const float limit = v <= 0.0f ? 0.6f : v * 1.2f + 0.6f;
    return side <= limit;
}

// Follows the path down from level high and stops early at a packed node, which covers the whole
// block below it. A result that is neither null nor packed therefore sits exactly at level low,
// where low 0 is a single cell. Null means that the block has no coverage.
const CMVQuadNode* CMVQuadRecall::FindNode(const CMVQuadNode* node, quadUint px, quadUint py, quadUint high,
                                           quadUint low)
{
    while (node != nullptr && high > low && !node->Packed()) {
        bool x, y;
        CMVQuadTree::GetPath(px, py, high, x, y);
        node = node->GetChild(x, y);
        high >>= 1;
    }
    return node;
}

void CMVQuadRecall::RecallPrimary()
{
    const CMVQuadNode* pclRoot = m_pclPrimaryTree->GetRoot();
    if (pclRoot == nullptr)
        return;
    quadUint px, py, mask;
    CMVQuadTree::GetShapePath(m_pclViewAABB, px, py, mask);
    CMVQuadAABB clBlock;
    CMVQuadTree::GetPathAABB(px, py, mask, &clBlock);
    const CMVQuadNode* pclNode = FindNode(pclRoot, px, py, CMVQuadTree::HEAD_BIT, CMVQuadTree::GetHigh(mask));
    if (pclNode == nullptr)
        return;
    // A packed result may be an ancestor larger than the block, so the block itself is drawn as
    // one full square.
    if (pclNode->Packed()) {
        const float half = clBlock.GetWidth() * 0.5f;
        Quad(&clBlock, clBlock.m_fMinX + half, clBlock.m_fMinY + half, 0x10, false);
    } else {
        Recall(pclNode, &clBlock, false);
    }
}

void CMVQuadRecall::RecallBoth()
{
    const CMVQuadNode* pclRoot1 = m_pclPrimaryTree->GetRoot();
    if (pclRoot1 == nullptr)
        return;
    const CMVQuadNode* pclRoot2 = m_pclSecondaryTree->GetRoot();
    if (pclRoot2 == nullptr) {
        RecallPrimary();
        return;
    }
    quadUint px, py, mask;
    CMVQuadTree::GetShapePath(m_pclViewAABB, px, py, mask);
    CMVQuadAABB clBlock;
    CMVQuadTree::GetPathAABB(px, py, mask, &clBlock);
    const quadUint low = CMVQuadTree::GetHigh(mask);
    const CMVQuadNode* pclNode1 = FindNode(pclRoot1, px, py, CMVQuadTree::HEAD_BIT, low);
    const CMVQuadNode* pclNode2 = FindNode(pclRoot2, px, py, CMVQuadTree::HEAD_BIT, low);
    // Drawing nothing here relies on the rule that secondary area lies within primary area.
    if (pclNode1 == nullptr)
        return;
    const float half = clBlock.GetWidth() * 0.5f;
    const float centreX = clBlock.m_fMinX + half, centreY = clBlock.m_fMinY + half;
    if (pclNode2 == nullptr) {
        if (pclNode1->Packed())
            Quad(&clBlock, centreX, centreY, 0x10, false);
        else
            Recall(pclNode1, &clBlock, false);
    } else if (pclNode2->Packed()) {
        // A packed overlap hides the applied area of the whole block, so only the overlap is
        // drawn.
        Quad(&clBlock, centreX, centreY, 0x10, true);
    } else if (pclNode1->Packed()) {
        Quad(&clBlock, centreX, centreY, 0x10, false);
        Recall(pclNode2, &clBlock, true);
    } else {
        RecallOverlap(pclNode1, pclNode2, &clBlock);
    }
}

bool CMVQuadRecall::Visible(const CMVQuadAABB* box, float& side, float& centreX, float& centreY) const
{
    assert(box != nullptr);
    if (!box->Overlaps(m_pclViewAABB))
        return false;
    side = box->GetWidth();
    assert(side>0.0f);
    centreX = box->m_fMinX + side * 0.5f;
    centreY = box->m_fMinY + side * 0.5f;
    return true;
}

void CMVQuadRecall::Recall(const CMVQuadNode* node, const CMVQuadAABB* box, bool overlap)
{
    assert(node != nullptr);
    assert(box != nullptr);
    float side, cx, cy;
    if (!Visible(box, side, cx, cy))
        return;
    // A node drawn before its children are visited passes on its child bits, so a quarter that is
    // only partly covered further down shows as present.
    if (DepthReached(box, side) || node->Packed()) {
        Quad(box, cx, cy, node->bState(), overlap);
        return;
    }
    // The quarters are indexed like the child bits, with bit 1 for x and bit 0 for y: i = 2 is
    // child 10, the lower right quarter.
    CMVQuadAABB aclQuarter[4];
    CMVQuadTree::GetQuarters(box, aclQuarter);
    for (int i = 0; i < 4; ++i)
        if (const CMVQuadNode* pcl = node->GetChild((i & 2) != 0, (i & 1) != 0))
            Recall(pcl, &aclQuarter[i], overlap);
}

// Walks both trees in step, so node1 and node2 stand for the same square. It hands over to Recall
// as soon as only one tree is left to follow.
void CMVQuadRecall::RecallOverlap(const CMVQuadNode* node1, const CMVQuadNode* node2, const CMVQuadAABB* box)
{
    assert(node1 != nullptr);
    assert(node2 != nullptr);
    assert(box != nullptr);
    float side, cx, cy;
    if (!Visible(box, side, cx, cy))
        return;
    if (DepthReached(box, side)) {
        if (node2->Packed()) {
            Quad(box, cx, cy, 0x10, true);
            return;
        }
        // Equal states give the same polygon, which the overlap would hide completely, so the
        // applied one is left out. With 0x13 under 0x11 both are drawn: the left half, then the
        // lower left corner.
        if (node1->bState() != node2->bState())
            Quad(box, cx, cy, node1->bState(), false);
        Quad(box, cx, cy, node2->bState(), true);
        return;
    }
    if (node2->Packed()) {
        Quad(box, cx, cy, 0x10, true);
        return;
    }
    CMVQuadAABB aclQuarter[4];
    CMVQuadTree::GetQuarters(box, aclQuarter);
    if (node1->Packed()) {
        Quad(box, cx, cy, 0x10, false);
        for (int i = 0; i < 4; ++i)
            if (const CMVQuadNode* pcl2 = node2->GetChild((i & 2) != 0, (i & 1) != 0))
                Recall(pcl2, &aclQuarter[i], true);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const bool x = (i & 2) != 0, y = (i & 1) != 0;
        const CMVQuadNode* pcl1 = node1->GetChild(x, y);
        if (pcl1 == nullptr)
            continue;
        if (const CMVQuadNode* pcl2 = node2->GetChild(x, y))
            RecallOverlap(pcl1, pcl2, &aclQuarter[i]);
        else
            Recall(pcl1, &aclQuarter[i], false);
    }
}

void CMVQuadRecall::Triangle(float x0, float y0, float x1, float y1, float x2, float y2)
{
    m_afVertices[0] = x0;
    m_afVertices[1] = y0;
    m_afVertices[2] = x1;
    m_afVertices[3] = y1;
    m_afVertices[4] = x2;
    m_afVertices[5] = y2;
    m_pclTempRenderer->DrawTriangleFan(0, 3);
}

void CMVQuadRecall::Quad(const CMVQuadAABB* box, float centreX, float centreY, quadByte state, bool overlap)
{
    // Child bits 0 mean a packed node, so an undecided state such as 0x00 would draw as a full
    // square if it got past this check.
    if (!((state>=0x10) && (state<=0x1F))) {
        std::printf("State=0x%02X\n", state);
        assert((state>=0x10) && (state<=0x1F));
        std::abort();
    }
    if (m_bOverlap)
        m_pclTempRenderer->SetColor(overlap ? OVERLAP_COLOUR : APPLIED_COLOUR);
    const float X0 = m_fOffsetX + box->m_fMinX, Y0 = m_fOffsetY + box->m_fMinY;
    const float X1 = m_fOffsetX + box->m_fMaxX + F_CRACK, Y1 = m_fOffsetY + box->m_fMaxY + F_CRACK;
    const float XC = m_fOffsetX + centreX, YC = m_fOffsetY + centreY;
    // Named points: corners LL LR UR UL, edge midpoints BC TC LC RC.
    enum { LL, LR, UR, UL, BC, TC, LC, RC };
    const float afX[8] = {X0, X1, X1, X0, XC, XC, X0, X1};
    const float afY[8] = {Y0, Y0, Y1, Y1, Y0, Y1, YC, YC};
    // Quarters present: 1 lower left, 2 upper left, 4 lower right, 8 upper right.
    static const signed char s_aacFan[16][5] = {
        {LL, LR, UR, UL, -1}, {LL, BC, LC, -1, -1},  {TC, UL, LC, -1, -1},  {LL, BC, TC, UL, -1},
        {BC, LR, RC, -1, -1}, {LL, LR, RC, LC, -1},  {-1, -1, -1, -1, -1},  {LL, LR, RC, TC, UL},
        {RC, UR, TC, -1, -1}, {-1, -1, -1, -1, -1},  {RC, UR, UL, LC, -1},  {LL, BC, RC, UR, UL},
        {BC, LR, UR, TC, -1}, {LL, LR, UR, TC, LC},  {BC, LR, UR, UL, LC},  {LL, LR, UR, UL, -1},
    };
    // Selects the table row. Rows 0 (packed) and 15 (four children) are both the full square; row
    // 7 lists LL LR RC TC UL, the square with its upper right corner cut off.
    const int bits = state & 0x0F;
    // Two quarters that touch only at the centre do not form one fan, so bits 6 and 9 become two
    // corner triangles and their table rows hold just -1.
    if (bits == 6) {
        Triangle(afX[BC], afY[BC], afX[LR], afY[LR], afX[RC], afY[RC]);
        Triangle(afX[TC], afY[TC], afX[UL], afY[UL], afX[LC], afY[LC]);
        return;
    }
    if (bits == 9) {
        Triangle(afX[LC], afY[LC], afX[LL], afY[LL], afX[BC], afY[BC]);
        Triangle(afX[RC], afY[RC], afX[UR], afY[UR], afX[TC], afY[TC]);
        return;
    }
    int n = 0;
    // Shorter rows end at -1; the n < 5 test ends the rows that use all five places.
    while (n < 5 && s_aacFan[bits][n] >= 0) {
        m_afVertices[2 * n] = afX[s_aacFan[bits][n]];
        m_afVertices[2 * n + 1] = afY[s_aacFan[bits][n]];
        ++n;
    }
    if (n == 3)
        Triangle(m_afVertices[0], m_afVertices[1], m_afVertices[2], m_afVertices[3], m_afVertices[4],
                 m_afVertices[5]);
    else
        m_pclTempRenderer->DrawTriangleFan(0, n);
}
