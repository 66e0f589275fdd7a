/*
 * Implements the nodes of the coverage quadtree and the arithmetic that turns metre coordinates
 * into paths through it. A node's state byte has 0x10 once it is decided plus one bit per child,
 * and 0x10 alone means that the whole square is covered. Nodes own their children and a tree owns
 * its root, so deleting one frees everything below it. Coordinates become biased cell numbers
 * whose bits, from the highest down, choose the child at each level; a block is such a path plus a
 * mask of the bits left open.
 */
#include "mapview/MVQuadTree.h"

#include <cassert>
#include <cstdint>

// --- CMVQuadAABB ---

CMVQuadAABB::CMVQuadAABB(float minX, float minY, float maxX, float maxY)
{
    Set(minX, minY, maxX, maxY);
}

void CMVQuadAABB::Expand(float d)
{
    m_fMinX -= d;
    m_fMinY -= d;
    m_fMaxX += d;
    m_fMaxY += d;
    assert(m_fMinX<=m_fMaxX);
    assert(m_fMinY<=m_fMaxY);
}

// --- CMVQuadNode ---

int CMVQuadNode::s_iTotalNodeCount = 0;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer tracks heap allocations; slots reused by the pool would hide a use after delete
// from it.
#define ORVANE_QUAD_HEAP_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_QUAD_HEAP_NODES 1
#endif
#endif

#ifdef ORVANE_QUAD_HEAP_NODES

void* CMVQuadNode::operator new(size_t size)
{
    return ::operator new(size);
}

void CMVQuadNode::operator delete(void* node)
{
    ::operator delete(node);
}

#else

namespace {

// Fixed-size slots carved from blocks; a freed slot holds the next free one.
// Only the GUI thread allocates nodes. Never destroyed, so that trees in
// static objects can still free their nodes at exit.
class CNodePool {
public:
    void* pvTake()
    {
        if (m_pstFree == nullptr)
            vGrow();
        SSlot* pst = m_pstFree;
        m_pstFree = pst->pstNext;
        return pst;
    }
    void vGive(void* pv)
    {
        SSlot* pst = static_cast<SSlot*>(pv);
        pst->pstNext = m_pstFree;
        m_pstFree = pst;
    }

private:
    // The link shares the node's bytes, so a free slot needs no extra memory, and giving a node
    // back overwrites part of it.
    union SSlot {
        SSlot* pstNext;
        alignas(CMVQuadNode) unsigned char aucNode[sizeof(CMVQuadNode)];
    };
    static constexpr size_t UI_BLOCK_SLOTS = 4096;

    void vGrow()
    {
        SSlot* pstBlock = new SSlot[UI_BLOCK_SLOTS];
        // Runs backwards so that a new block's slots are handed out in rising address order.
        for (size_t i = UI_BLOCK_SLOTS; i-- > 0;) {
            pstBlock[i].pstNext = m_pstFree;
            m_pstFree = &pstBlock[i];
        }
    }

    SSlot* m_pstFree = nullptr;
};

CNodePool& clPool()
{
    static CNodePool* s_pcl = new CNodePool;
    return *s_pcl;
}

} // namespace

void* CMVQuadNode::operator new(size_t size)
{
    assert(size == sizeof(CMVQuadNode));
    (void)size;
    return clPool().pvTake();
}

void CMVQuadNode::operator delete(void* node)
{
    if (node != nullptr)
        clPool().vGive(node);
}

#endif

CMVQuadNode::CMVQuadNode()
{
    ++s_iTotalNodeCount;
}

CMVQuadNode::~CMVQuadNode()
{
    --s_iTotalNodeCount;
    assert(s_iTotalNodeCount>=0);
    delete m_pclChild00;
    delete m_pclChild01;
    delete m_pclChild10;
    delete m_pclChild11;
}

// Takes ownership of child. 0x11 is the decided flag plus child bit 1, so on a packed node (0x10)
// this would leave only the one quarter covered.
void CMVQuadNode::SetChild00(CMVQuadNode* child)
{
    assert(child != nullptr);
    assert(!child->Undecided());
    assert(m_pclChild00 == nullptr);
    m_pclChild00 = child;
    m_bState |= 0x11;
}

void CMVQuadNode::SetChild01(CMVQuadNode* child)
{
    assert(child != nullptr);
    assert(!child->Undecided());
    assert(m_pclChild01 == nullptr);
    m_pclChild01 = child;
    m_bState |= 0x12;
}

void CMVQuadNode::SetChild10(CMVQuadNode* child)
{
    assert(child != nullptr);
    assert(!child->Undecided());
    assert(m_pclChild10 == nullptr);
    m_pclChild10 = child;
    m_bState |= 0x14;
}

void CMVQuadNode::SetChild11(CMVQuadNode* child)
{
    assert(child != nullptr);
    assert(!child->Undecided());
    assert(m_pclChild11 == nullptr);
    m_pclChild11 = child;
    m_bState |= 0x18;
}

void CMVQuadNode::SetChild(bool x, bool y, CMVQuadNode* child)
{
    if (x)
        y ? SetChild11(child) : SetChild10(child);
    else
        y ? SetChild01(child) : SetChild00(child);
}

void CMVQuadNode::SetFull()
{
    if (Packed())
        return;
    delete m_pclChild00;
    delete m_pclChild01;
    delete m_pclChild10;
    delete m_pclChild11;
    m_pclChild00 = m_pclChild01 = m_pclChild10 = m_pclChild11 = nullptr;
    m_bState = 0x10;
}

// Merges one level only, so lower levels must be packed first. The state test has to lead: 0x1F
// guarantees that the four pointers are set.
bool CMVQuadNode::Pack()
{
    if (Packed())
        return true;
    if (m_bState != 0x1F || !m_pclChild00->Packed() || !m_pclChild01->Packed() || !m_pclChild10->Packed() ||
        !m_pclChild11->Packed())
        return false;
    SetFull();
    return true;
}

// Moves this node's state and children into node and leaves this one packed and childless, so
// deleting it later does not free the moved children. The old children of node are deleted first,
// so this must not be node itself or lie below it.
void CMVQuadNode::CopyOverPack(CMVQuadNode* node)
{
    assert(node != nullptr);
    delete node->m_pclChild00;
    delete node->m_pclChild01;
    delete node->m_pclChild10;
    delete node->m_pclChild11;
    node->m_bState = m_bState;
    node->m_pclChild00 = m_pclChild00;
    node->m_pclChild01 = m_pclChild01;
    node->m_pclChild10 = m_pclChild10;
    node->m_pclChild11 = m_pclChild11;
    m_pclChild00 = m_pclChild01 = m_pclChild10 = m_pclChild11 = nullptr;
    m_bState = 0x10;
}

// Compares structure, not area: a packed node and one with four packed children cover the same
// square but are unequal (0x10 and 0x1F).
bool CMVQuadNode::Equal(const CMVQuadNode* a, const CMVQuadNode* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->m_bState == b->m_bState && Equal(a->m_pclChild00, b->m_pclChild00) &&
           Equal(a->m_pclChild01, b->m_pclChild01) && Equal(a->m_pclChild10, b->m_pclChild10) &&
           Equal(a->m_pclChild11, b->m_pclChild11);
}

// --- CMVQuadTree ---

constexpr float CMVQuadTree::CELL_SIZE;
constexpr float CMVQuadTree::INV_CELL_SIZE;
constexpr quadUint CMVQuadTree::HEAD_BIT;
constexpr quadUint CMVQuadTree::ALL_ONES;
constexpr float CMVQuadTree::COORD_LIMIT;

CMVQuadTree::CMVQuadTree()
    : m_pclAABB(new CMVQuadAABB)
{
}

CMVQuadTree::~CMVQuadTree()
{
    delete m_pclRoot;
    delete m_pclAABB;
}

void CMVQuadTree::SetRoot(CMVQuadNode* root)
{
    assert(root!=0);
    assert(!root->Undecided());
    assert(m_pclRoot==0);
    m_pclRoot = root;
}

void CMVQuadTree::Clear()
{
    delete m_pclRoot;
    m_pclRoot = nullptr;
    m_pclAABB->Set(0.0f, 0.0f, 0.0f, 0.0f);
}

namespace {

// Maps signed cells to unsigned ones in the same order: cell -1 becomes 0x7FFFFFFF and cell 0
// becomes 0x80000000. These differ in the top bit, so a box reaching across zero gets the largest
// block.
constexpr int64_t I_BIAS = int64_t(1) << 31;

quadUint uiBiased(int64_t iCell)
{
    return static_cast<quadUint>(static_cast<uint64_t>(iCell + I_BIAS));
}

} // namespace

quadUint CMVQuadTree::GetCell(float v)
{
    const float t = v * INV_CELL_SIZE;
    // The cast cuts towards zero, so values not above zero are first lowered by one: t = 2.7 gives
    // 2 and t = -0.5 gives -1. Zero and negative whole values go to the cell below the edge.
    return uiBiased(t > 0.0f ? static_cast<int64_t>(t) : static_cast<int64_t>(t - 1.0f));
}

float CMVQuadTree::GetCoord(quadUint c)
{
    return static_cast<float>(static_cast<int64_t>(c) - I_BIAS) * CELL_SIZE;
}

quadUint CMVQuadTree::GetMask(quadUint d)
{
    // __builtin_clz is undefined for 0. Otherwise the highest set bit and all bits below it are
    // filled: binary 0101 gives 0111.
    return d == 0 ? 0 : ALL_ONES >> __builtin_clz(d);
}

quadUint CMVQuadTree::GetMask(quadUint a, quadUint b)
{
    return GetMask(a ^ b);
}

quadUint CMVQuadTree::GetMask(quadUint x0, quadUint y0, quadUint x1, quadUint y1)
{
    return GetMask((x0 ^ x1) | (y0 ^ y1));
}

quadUint CMVQuadTree::GetHigh(quadUint mask)
{
    return mask ^ (mask >> 1);
}

// Cells x 5 to 6 and y 9 to 9 give mask 3, high 2, px 4 and py 8: a square block of 4 by 4 cells,
// sized by the axis that differs more.
void CMVQuadTree::GetBlockPath(quadUint x0, quadUint y0, quadUint x1, quadUint y1, quadUint& px, quadUint& py,
                               quadUint& high, quadUint& mask)
{
    mask = GetMask(x0, y0, x1, y1);
    high = GetHigh(mask);
    px = x0 & ~mask;
    py = y0 & ~mask;
}

void CMVQuadTree::GetAABBPath(const CMVQuadAABB* aabb, quadUint& px, quadUint& py, quadUint& mask)
{
    assert(aabb!=0);
    const quadUint x0 = GetCell(aabb->m_fMinX), y0 = GetCell(aabb->m_fMinY);
    const quadUint x1 = GetCell(aabb->m_fMaxX - CELL_SIZE), y1 = GetCell(aabb->m_fMaxY - CELL_SIZE);
    mask = GetMask(x0, y0, x1, y1);
    px = x0 & ~mask;
    py = y0 & ~mask;
}

namespace {

// The cell holding a box maximum v, v on a cell edge counting to the cell
// below, never below the box's lower cell.
quadUint uiUpperCell(float v, quadUint uiLower)
{
    const float t = v * CMVQuadTree::INV_CELL_SIZE;
    int64_t iCell;
    if (t > 0.0f) {
        iCell = static_cast<int64_t>(t);
        if (static_cast<float>(iCell) == t)
            --iCell;
    } else {
        iCell = static_cast<int64_t>(t - 1.0f); // already the cell below an edge
    }
    const quadUint uiCell = uiBiased(iCell);
    // A box without width at cell edge 4 has lower cell 4 and upper cell 3, and is raised to 4
    // here. The signed difference gives the right order while the cells are less than 2^31 apart.
    return static_cast<int32_t>(uiCell - uiLower) < 0 ? uiLower : uiCell;
}

} // namespace

void CMVQuadTree::GetShapePath(const CMVQuadAABB* aabb, quadUint& px, quadUint& py, quadUint& mask)
{
    assert(aabb!=0);
    const quadUint x0 = GetCell(aabb->m_fMinX), y0 = GetCell(aabb->m_fMinY);
    const quadUint x1 = uiUpperCell(aabb->m_fMaxX, x0), y1 = uiUpperCell(aabb->m_fMaxY, y0);
    mask = GetMask(x0, y0, x1, y1);
    px = x0 & ~mask;
    py = y0 & ~mask;
}

void CMVQuadTree::GetPathAABB(quadUint px, quadUint py, quadUint mask, CMVQuadAABB* aabb)
{
    assert(aabb!=0);
    // Adds the last cell's size in metres, because adding 1 to the cell number would wrap to 0 in
    // the topmost block. With px 4 and mask 3 the box spans cells 4 to 7.
    aabb->Set(GetCoord(px & ~mask), GetCoord(py & ~mask), GetCoord(px | mask) + CELL_SIZE,
              GetCoord(py | mask) + CELL_SIZE);
}
