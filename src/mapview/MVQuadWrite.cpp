/*
 * The vertices of a shape are turned into slopes and a bounding box, kept as members that the
 * whole descent reads, so one object handles one shape at a time. One path leads from the root to
 * the shape's block; below it each quarter is tested against the shape's edges, and the centre
 * decides where no edge touches. Helpers hand back just new, decided nodes for the caller to
 * attach, and change existing nodes in place. Overlap writes walk both trees in step and rely on
 * every overlap cell also being covered in the primary tree.
 */
#include "mapview/MVQuadWrite.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

// Region of a point against a box: x part L 0, C 1, R 2; y part B 0, M 4, T 8.
int iRegion(const CMVQuadAABB* aabb, float x, float y)
{
    // Points on a side of the box count as C or M, so an edge that merely touches the box is not
    // ruled out. For the box (0, 0, 1, 1) the point (-1, 0.5) gives 0 + 4 = 4 and (2, 3) gives 2 +
    // 8 = 10.
    const int iX = x < aabb->m_fMinX ? 0 : (x > aabb->m_fMaxX ? 2 : 1);
    const int iY = y < aabb->m_fMinY ? 0 : (y > aabb->m_fMaxY ? 8 : 4);
    return iX + iY;
}

// For the regions of an edge's two endpoints (first * 16 + second): 0x10 the
// edge certainly touches the box, 0 it cannot, otherwise the box sides whose
// lines decide (1 left, 2 right, 4 bottom, 8 top). Other indices hold 0xFF.
struct SRegionTable {
    // The largest index iRegion can lead to is 10 * 16 + 10 = 170, and the 0xFF entries belong to
    // codes 3 and 7, or above 10, which it never returns.
    uint8_t aucEntry[256];
    SRegionTable()
    {
        static const int aiCode[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10}; // LB CB RB LM IN RM LT CT RT
        // Rows and columns follow aiCode, and the table is symmetric because the direction of an
        // edge does not matter. LB to LT is 0: both ends lie left of the box. LM to RM is 0x10:
        // the edge spans the width while staying within the height. LB to RT is 5: such an edge
        // can enter only through the left or the bottom side.
        static const uint8_t aucRows[9][9] = {
            {0, 0, 0, 0, 0x10, 2, 0, 8, 5},
            {0, 0, 0, 1, 0x10, 2, 4, 0x10, 4},
            {0, 0, 0, 1, 0x10, 0, 6, 8, 0},
            {0, 1, 1, 0, 0x10, 0x10, 0, 1, 1},
            {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},
            {2, 2, 0, 0x10, 0x10, 0, 2, 2, 0},
            {0, 4, 6, 0, 0x10, 2, 0, 0, 0},
            {8, 0x10, 8, 1, 0x10, 2, 0, 0, 0},
            {5, 4, 0, 1, 0x10, 0, 0, 0, 0},
        };
        for (uint8_t& uc : aucEntry)
            uc = 0xFF;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                aucEntry[aiCode[i] * 16 + aiCode[j]] = aucRows[i][j];
    }
};

const SRegionTable s_stRegions;

// Edges in test order: its reference endpoint A, its other endpoint and
// where its slopes are stored (E0 = V0-V1, E1 = V1-V2, E2 = V2-V3, E3 = V3-V0).
constexpr int I_TEST_A[4] = {0, 0, 2, 2};
constexpr int I_TEST_B[4] = {1, 3, 1, 3};
// The test number is not the edge number: test 1 runs from V0 to V3, whose slope is stored under
// E3. The three arrays must be changed together.
constexpr int I_TEST_EDGE[4] = {0, 3, 1, 2};

bool bFinite(float v)
{
    return std::fabs(v) <= CMVQuadTree::COORD_LIMIT; // false for NaN
}

} // namespace

// The mode is settled here: m_bOverlap picks both the write path in SetQuad and the rule for
// single cells in SetShape.
CMVQuadWrite::CMVQuadWrite(CMVQuadTree* primaryTree, CMVQuadTree* secondaryTree)
    : m_pclPrimaryTree(primaryTree)
    , m_pclSecondaryTree(secondaryTree)
    , m_bOverlap(secondaryTree != nullptr)
{
    assert(primaryTree != nullptr);
}

void CMVQuadWrite::SetQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float afX[4] = {x0, x1, x2, x3}, afY[4] = {y0, y1, y2, y3};
    for (int i = 0; i < 4; ++i)
        if (!bFinite(afX[i]) || !bFinite(afY[i]))
            return;
    for (int i = 0; i < 4; ++i) {
        m_afX[i] = afX[i];
        m_afY[i] = afY[i];
    }
    // E0: V1 - V0, E1: V1 - V2, E2: V3 - V2, E3: V3 - V0.
    const float afDx[4] = {x1 - x0, x1 - x2, x3 - x2, x3 - x0};
    const float afDy[4] = {y1 - y0, y1 - y2, y3 - y2, y3 - y0};
    for (int i = 0; i < 4; ++i) {
        // The 0 for a vertical or horizontal edge is never used as a slope. The region table asks
        // for a left or right side only when the endpoints differ in x part, for bottom or top
        // only when they differ in y part, and Inside uses the inverse slope only for edges whose
        // ends differ in y.
        m_afSlope[i] = afDx[i] != 0.0f ? afDy[i] / afDx[i] : 0.0f;
        m_afInvSlope[i] = afDy[i] != 0.0f ? afDx[i] / afDy[i] : 0.0f;
    }
    // Include needs a box with min <= max to start from, so the box begins as the single point V0.
    m_clAABB.Set(x0, y0, x0, y0);
    m_clAABB.Include(x1, y1);
    m_clAABB.Include(x2, y2);
    m_clAABB.Include(x3, y3);
    // This return must come before the tree boxes are updated, so that a flat shape leaves both
    // trees as they were.
    if (m_clAABB.Degenerate())
        return;

    // The root has to be looked at before the write creates one: an empty tree takes the shape's
    // box as it is, whatever its old box held. Otherwise two opposite corners are enough to form
    // the union.
    CMVQuadAABB* pclBox = m_pclPrimaryTree->GetAABB();
    if (m_pclPrimaryTree->GetRoot() == nullptr) {
        *pclBox = m_clAABB;
    } else {
        pclBox->Include(m_clAABB.m_fMinX, m_clAABB.m_fMinY);
        pclBox->Include(m_clAABB.m_fMaxX, m_clAABB.m_fMaxY);
    }
    if (m_bOverlap)
        *m_pclSecondaryTree->GetAABB() = m_clAABB;
    quadUint px, py, mask;
    CMVQuadTree::GetShapePath(&m_clAABB, px, py, mask);
    CMVQuadAABB clBlock;
    CMVQuadTree::GetPathAABB(px, py, mask, &clBlock);
    // SetShape halves the block's width and asserts that it is positive.
    if (clBlock.Degenerate())
        return;
    if (m_bOverlap)
        WriteOverlap(&clBlock, px, py, CMVQuadTree::GetHigh(mask));
    else
        WritePrimary(&clBlock, px, py, CMVQuadTree::GetHigh(mask));
}

void CMVQuadWrite::WritePrimary(const CMVQuadAABB* block, quadUint px, quadUint py, quadUint low)
{
    CMVQuadNode* pclRoot = m_pclPrimaryTree->GetRoot();
    if (pclRoot != nullptr) {
        TraceToHead(pclRoot, block, px, py, CMVQuadTree::HEAD_BIT, low);
        pclRoot->Pack();
    } else {
        CMVQuadNode* pclNode = CreateFromHead(block, px, py, CMVQuadTree::HEAD_BIT, low);
        if (pclNode != nullptr)
            m_pclPrimaryTree->SetRoot(pclNode);
    }
}

// Recurses first and allocates on the way back, so a shape that marks no cell leaves no chain of
// empty parents. That can happen with overlap recording, when a narrow shape passes between cell
// centres. The result is null or a decided node that the caller owns.
CMVQuadNode* CMVQuadWrite::CreateFromHead(const CMVQuadAABB* aabb, quadUint px, quadUint py, quadUint high,
                                          quadUint low)
{
    assert(aabb != nullptr);
    if (high > low) {
        CMVQuadNode* pclChild = CreateFromHead(aabb, px, py, high >> 1, low);
        if (pclChild == nullptr)
            return nullptr;
        bool x, y;
        CMVQuadTree::GetPath(px, py, high, x, y);
        CMVQuadNode* pclNode = new CMVQuadNode;
        pclNode->SetChild(x, y, pclChild);
        return pclNode;
    }
    assert(high==low);
    CMVQuadNode* pclNode = new CMVQuadNode;
    SetShape(pclNode, aabb, 0, high);
    if (!pclNode->Undecided())
        return pclNode;
    delete pclNode;
    return nullptr;
}

void CMVQuadWrite::TraceToHead(CMVQuadNode* node, const CMVQuadAABB* aabb, quadUint px, quadUint py,
                               quadUint high, quadUint low)
{
    assert(node != nullptr);
    // A packed node has no children and already covers the square, so descending would add
    // nothing.
    if (node->Packed())
        return;
    if (high > low) {
        bool x, y;
        CMVQuadTree::GetPath(px, py, high, x, y);
        CMVQuadNode* pclChild = node->GetChild(x, y);
        if (pclChild != nullptr) {
            TraceToHead(pclChild, aabb, px, py, high >> 1, low);
        } else {
            pclChild = CreateFromHead(aabb, px, py, high >> 1, low);
            if (pclChild != nullptr)
                node->SetChild(x, y, pclChild);
        }
        // The write below may have completed the fourth packed child. Pack merges one level only,
        // so each level repeats it on the way up.
        node->Pack();
        return;
    }
    assert(high==low);
    // A node for a single cell can only be packed, so it has already returned above.
    assert(low>0x00);
    SetShape(node, aabb, 0, high);
}

// Tests numbered below first are known to miss this box, and so miss every box inside it; children
// inherit the number and skip them.
void CMVQuadWrite::SetShape(CMVQuadNode* node, const CMVQuadAABB* aabb, int first, quadUint high)
{
    assert(node != nullptr);
    assert(aabb != nullptr);
    const float size = aabb->GetWidth();
    assert(size>0.0f);
    const float half = size * 0.5f;
    const float midX = aabb->m_fMinX + half, midY = aabb->m_fMinY + half;
    if (high == 0) {
        assert(node->Undecided());
        // Without overlap recording, reaching a cell is enough, since the callers have found that
        // the shape meets it. With it, the centre decides.
        if (!m_bOverlap || Inside(midX, midY))
            node->SetFull();
        return;
    }
    const float quarter = half * 0.5f;
    CMVQuadAABB aclBox[4];
    CMVQuadTree::GetQuarters(aabb, aclBox);
    for (int i = 0; i < 4; ++i) {
        // Bit 1 of i is the x half and bit 0 the y half, matching the order of GetQuarters: i = 1
        // is child 01, low in x and high in y.
        const bool x = (i & 2) != 0, y = (i & 1) != 0;
        CMVQuadNode* pcl = CheckChildSetShape(node->GetChild(x, y), &aclBox[i], first, aclBox[i].m_fMinX + quarter,
                                              aclBox[i].m_fMinY + quarter, high >> 1);
        if (pcl != nullptr)
            node->SetChild(x, y, pcl);
    }
    node->Pack();
}

// Returns a node only when the slot was empty and something was marked; null means there is
// nothing to attach, even if an existing child was changed.
CMVQuadNode* CMVQuadWrite::CheckChildSetShape(CMVQuadNode* child, const CMVQuadAABB* aabb, int first,
                                              float centreX, float centreY, quadUint high)
{
    if (!m_clAABB.Overlaps(aabb))
        return nullptr;
    // If no edge touches the box, it lies wholly inside or wholly outside the shape, so its centre
    // answers for all of it.
    const int e = Intersects(aabb, first);
    if (e < 0) {
        if (!Inside(centreX, centreY))
            return nullptr;
        if (child != nullptr) {
            child->SetFull();
            return nullptr;
        }
        CMVQuadNode* pclNew = new CMVQuadNode;
        pclNew->SetFull();
        return pclNew;
    }
    if (child == nullptr) {
        CMVQuadNode* pclNew = new CMVQuadNode;
        SetShape(pclNew, aabb, e, high);
        // Still undecided means that no cell below counted; an undecided node must not be
        // attached.
        if (!pclNew->Undecided())
            return pclNew;
        delete pclNew;
        return nullptr;
    }
    if (!child->Packed())
        SetShape(child, aabb, e, high);
    return nullptr;
}

void CMVQuadWrite::WriteOverlap(const CMVQuadAABB* block, quadUint px, quadUint py, quadUint low)
{
    CMVQuadNode* pclPrimary = m_pclPrimaryTree->GetRoot();
    CMVQuadNode* pclSecondary = m_pclSecondaryTree->GetRoot();
    // With nothing covered before, no part of the shape can be overlap, so just the primary tree
    // is written.
    if (pclPrimary == nullptr) {
        CMVQuadNode* pclNode = CreateFromHead(block, px, py, CMVQuadTree::HEAD_BIT, low);
        if (pclNode != nullptr) {
            pclNode->Pack();
            m_pclPrimaryTree->SetRoot(pclNode);
        }
    } else if (pclSecondary == nullptr) {
        CMVQuadNode* pclNode = TracePrimaryCreateSecondary(pclPrimary, block, px, py, CMVQuadTree::HEAD_BIT, low);
        if (pclNode != nullptr) {
            pclNode->Pack();
            m_pclSecondaryTree->SetRoot(pclNode);
        }
        pclPrimary->Pack();
    } else {
        TraceToHeadOverlap(pclPrimary, pclSecondary, block, px, py, CMVQuadTree::HEAD_BIT, low);
        pclPrimary->Pack();
        pclSecondary->Pack();
    }
}

// Writes the shape into the primary subtree at node and returns the overlap found there as a new,
// unattached secondary subtree, or null if there is none.
CMVQuadNode* CMVQuadWrite::TracePrimaryCreateSecondary(CMVQuadNode* node, const CMVQuadAABB* aabb, quadUint px,
                                                       quadUint py, quadUint high, quadUint low)
{
    assert(node != nullptr);
    CMVQuadNode* pclResult = nullptr;
    if (high > low) {
        bool x, y;
        CMVQuadTree::GetPath(px, py, high, x, y);
        CMVQuadNode* pclBelow = nullptr;
        // Everything below is covered already, so the whole shape here is overlap and the primary
        // tree needs no change.
        if (node->Packed()) {
            pclBelow = CreateFromHead(aabb, px, py, high >> 1, low);
        } else if (CMVQuadNode* pclChild = node->GetChild(x, y)) {
            pclBelow = TracePrimaryCreateSecondary(pclChild, aabb, px, py, high >> 1, low);
        } else {
            // New ground only: nothing of it is overlap.
            pclChild = CreateFromHead(aabb, px, py, high >> 1, low);
            if (pclChild != nullptr)
                node->SetChild(x, y, pclChild);
        }
        if (pclBelow != nullptr) {
            pclResult = new CMVQuadNode;
            pclResult->SetChild(x, y, pclBelow);
        }
    } else {
        assert(high==low);
        pclResult = new CMVQuadNode;
        if (node->Packed())
            SetShape(pclResult, aabb, 0, high);
        else
            SetShapeOverlap(node, pclResult, aabb, 0, high);
        if (pclResult->Undecided()) {
            delete pclResult;
            pclResult = nullptr;
        }
    }
    node->Pack();
    return pclResult;
}

void CMVQuadWrite::TraceToHeadOverlap(CMVQuadNode* node1, CMVQuadNode* node2, const CMVQuadAABB* aabb,
                                      quadUint px, quadUint py, quadUint high, quadUint low)
{
    assert(node1 != nullptr);
    assert(node2 != nullptr);
    // Ground that is wholly overlap is also wholly covered, so neither tree can change here.
    if (node2->Packed())
        return;
    // The primary square is full, so the rest is a plain write of the shape into the secondary
    // tree.
    if (node1->Packed()) {
        TraceToHead(node2, aabb, px, py, high, low);
        return;
    }
    if (high > low) {
        bool x, y;
        CMVQuadTree::GetPath(px, py, high, x, y);
        CMVQuadNode* pclChild1 = node1->GetChild(x, y);
        if (pclChild1 == nullptr) {
            pclChild1 = CreateFromHead(aabb, px, py, high >> 1, low);
            if (pclChild1 != nullptr)
                node1->SetChild(x, y, pclChild1);
        } else if (CMVQuadNode* pclChild2 = node2->GetChild(x, y)) {
            TraceToHeadOverlap(pclChild1, pclChild2, aabb, px, py, high >> 1, low);
        } else {
            pclChild2 = TracePrimaryCreateSecondary(pclChild1, aabb, px, py, high >> 1, low);
            if (pclChild2 != nullptr)
                node2->SetChild(x, y, pclChild2);
        }
        node1->Pack();
        node2->Pack();
        return;
    }
    assert(high==low);
    SetShapeOverlap(node1, node2, aabb, 0, high);
}

void CMVQuadWrite::SetShapeOverlap(CMVQuadNode* node1, CMVQuadNode* node2, const CMVQuadAABB* aabb, int first,
                                   quadUint high)
{
    assert(node1 != nullptr);
    assert(node2 != nullptr);
    // A node for a single cell is packed, and the callers deal with packed primary nodes
    // themselves.
    assert(high>0x00);
    const float size = aabb->GetWidth();
    assert(size>0.0f);
    const float quarter = size * 0.25f;
    CMVQuadAABB aclBox[4];
    CMVQuadTree::GetQuarters(aabb, aclBox);
    for (int i = 0; i < 4; ++i) {
        const bool x = (i & 2) != 0, y = (i & 1) != 0;
        CMVQuadNode* child1 = node1->GetChild(x, y);
        CMVQuadNode* child2 = node2->GetChild(x, y);
        CheckChildSetShapeOverlap(child1, child2, &aclBox[i], first, aclBox[i].m_fMinX + quarter,
                                  aclBox[i].m_fMinY + quarter, high >> 1);
        // A new primary child means that the ground was bare, so the same quarter cannot also
        // yield new overlap.
        assert((child1==nullptr)||(child2==nullptr));
        if (child1 != nullptr)
            node1->SetChild(x, y, child1);
        else if (child2 != nullptr)
            node2->SetChild(x, y, child2);
    }
    node1->Pack();
    node2->Pack();
}

void CMVQuadWrite::CheckChildSetShapeOverlap(CMVQuadNode*& child1, CMVQuadNode*& child2, const CMVQuadAABB* aabb,
                                             int first, float centreX, float centreY, quadUint high)
{
    CMVQuadNode* const pclPrimary = child1;
    CMVQuadNode* const pclSecondary = child2;
    // The incoming children are saved before the references are cleared; from here on each early
    // return means that there is nothing to attach.
    child1 = child2 = nullptr;
    if (!m_clAABB.Overlaps(aabb))
        return;
    const int e = Intersects(aabb, first);
    if (e < 0) {
        if (!Inside(centreX, centreY))
            return;
        if (pclPrimary == nullptr) {
            child1 = new CMVQuadNode; // new coverage
            child1->SetFull();
        } else if (pclPrimary->Packed()) {
            if (pclSecondary == nullptr) {
                child2 = new CMVQuadNode;
                child2->SetFull();
            } else {
                pclSecondary->SetFull();
            }
        } else {
            // All that was covered becomes overlap; the box becomes covered.
            if (pclSecondary == nullptr) {
                child2 = new CMVQuadNode;
                pclPrimary->CopyOverPack(child2);
            } else {
                // The old overlap children are freed, but nothing is lost: they marked only ground
                // that the primary node covered, and that coverage now takes their place.
                pclPrimary->CopyOverPack(pclSecondary);
            }
        }
        return;
    }
    if (pclPrimary == nullptr) {
        CMVQuadNode* pclNew = new CMVQuadNode;
        SetShape(pclNew, aabb, e, high);
        if (pclNew->Undecided())
            delete pclNew;
        else
            child1 = pclNew;
        return;
    }
    // The box is covered but the shape fills only part of it, so the shape's cells go to the
    // secondary side alone.
    if (pclPrimary->Packed()) {
        if (pclSecondary == nullptr) {
            CMVQuadNode* pclNew = new CMVQuadNode;
            SetShape(pclNew, aabb, e, high);
            if (pclNew->Undecided())
                delete pclNew;
            else
                child2 = pclNew;
        } else if (!pclSecondary->Packed()) {
            SetShape(pclSecondary, aabb, e, high);
        }
        return;
    }
    if (pclSecondary == nullptr) {
        CMVQuadNode* pclNew = new CMVQuadNode;
        SetShapeOverlap(pclPrimary, pclNew, aabb, e, high);
        if (pclNew->Undecided())
            delete pclNew;
        else
            child2 = pclNew;
    } else {
        SetShapeOverlap(pclPrimary, pclSecondary, aabb, e, high);
    }
}

// Reads the table for all remaining edges before doing any arithmetic.
int CMVQuadWrite::Intersects(const CMVQuadAABB* aabb, int first) const
{
    assert(aabb != nullptr);
    int aiCode[4];
    for (int i = 0; i < 4; ++i)
        aiCode[i] = iRegion(aabb, m_afX[i], m_afY[i]);
    int aiEntry[4] = {0, 0, 0, 0};
    for (int t = first; t < 4; ++t) {
        aiEntry[t] = s_stRegions.aucEntry[aiCode[I_TEST_A[t]] * 16 + aiCode[I_TEST_B[t]]];
        // Returns first rather than t, because the tests between them have not been shown to miss
        // and the children must still try them.
        if (aiEntry[t] == 0x10)
            return first;
    }
    for (int t = first; t < 4; ++t)
        if (aiEntry[t] != 0 && IntersectsSides(aabb, t, aiEntry[t]))
            return t;
    return -1;
}

// Works in offsets from endpoint A. For the box (0, 0, 1, 1) and an edge from (-1, -0.5) to (2,
// 2.5), the slope is 1 and sides is 5. On the left side y = (0 + 1) * 1 = 1, which lies between
// 0.5 and 1.5, so the edge touches.
bool CMVQuadWrite::IntersectsSides(const CMVQuadAABB* aabb, int test, int sides) const
{
    const int a = I_TEST_A[test], edge = I_TEST_EDGE[test];
    const float ax = m_afX[a], ay = m_afY[a];
    const float slope = m_afSlope[edge], inv = m_afInvSlope[edge];
    if ((sides & 1) != 0) {
        const float y = (aabb->m_fMinX - ax) * slope;
        if (aabb->m_fMinY - ay <= y && y <= aabb->m_fMaxY - ay)
            return true;
    }
    if ((sides & 2) != 0) {
        const float y = (aabb->m_fMaxX - ax) * slope;
        if (aabb->m_fMinY - ay <= y && y <= aabb->m_fMaxY - ay)
            return true;
    }
    if ((sides & 4) != 0) {
        const float x = (aabb->m_fMinY - ay) * inv;
        if (aabb->m_fMinX - ax <= x && x <= aabb->m_fMaxX - ax)
            return true;
    }
    if ((sides & 8) != 0) {
        const float x = (aabb->m_fMaxY - ay) * inv;
        if (aabb->m_fMinX - ax <= x && x <= aabb->m_fMaxX - ax)
            return true;
    }
    return false;
}

bool CMVQuadWrite::Inside(float x, float y) const
{
    // Winding count in half crossings of a ray from (x, y) toward -x.
    int iSum = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        const float ax = m_afX[i], ay = m_afY[i], bx = m_afX[j], by = m_afY[j];
        if (ay > y) {
            // Skips edges that do not reach the ray's line or do not cross it strictly left of x.
            // A point on a left-hand edge is therefore outside, and one on a right-hand edge
            // inside.
            if (by > y || (ax >= x && bx >= x) || x <= ax + m_afInvSlope[i] * (y - ay))
                continue;
            // An edge ending on the ray counts half. Where the outline passes through at that
            // vertex, the next edge adds the other half with the same sign; where it turns back,
            // the two cancel.
            iSum += by == y ? 1 : 2;
        } else if (ay < y) {
            if (by < y || (ax >= x && bx >= x) || x <= ax + m_afInvSlope[i] * (y - ay))
                continue;
            iSum -= by == y ? 1 : 2;
        } else {
            if (by == y || ax >= x)
                continue;
            iSum += by > y ? -1 : 1;
        }
    }
    // One full crossing is 2. For the square (0, 0), (1, 0), (1, 1), (0, 1) and the point (0.5,
    // 0.5), only E3 counts, giving 2. The opposite turning direction gives -2, hence both signs.
    return iSum >= 2 || iSum <= -2;
}
