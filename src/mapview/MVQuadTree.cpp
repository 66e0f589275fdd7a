#include "mapview/MVQuadTree.h"

#include <cassert>
#include <cstdint>

// --- CMVQuadAABB ---

CMVQuadAABB::CMVQuadAABB(float minX, float minY, float maxX, float maxY)
{
    Set(minX, minY, maxX, maxY);
}

void CMVQuadAABB::Set(float minX, float minY, float maxX, float maxY)
{
    assert(minX<=maxX);
    assert(minY<=maxY);
    m_fMinX = minX;
    m_fMinY = minY;
    m_fMaxX = maxX;
    m_fMaxY = maxY;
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

void CMVQuadAABB::Include(float x, float y)
{
    if (x < m_fMinX)
        m_fMinX = x;
    else if (x > m_fMaxX)
        m_fMaxX = x;
    if (y < m_fMinY)
        m_fMinY = y;
    else if (y > m_fMaxY)
        m_fMaxY = y;
}

bool CMVQuadAABB::Overlaps(const CMVQuadAABB* aabb) const
{
    assert(aabb!=0);
    return !(m_fMinX >= aabb->m_fMaxX) && !(m_fMaxX <= aabb->m_fMinX) && !(m_fMinY >= aabb->m_fMaxY) &&
           !(m_fMaxY <= aabb->m_fMinY);
}

// --- CMVQuadNode ---

int CMVQuadNode::s_iTotalNodeCount = 0;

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

CMVQuadNode* CMVQuadNode::GetChild(bool x, bool y) const
{
    if (x)
        return y ? m_pclChild11 : m_pclChild10;
    return y ? m_pclChild01 : m_pclChild00;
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

constexpr int64_t I_BIAS = int64_t(1) << 31;

quadUint uiBiased(int64_t iCell)
{
    return static_cast<quadUint>(static_cast<uint64_t>(iCell + I_BIAS));
}

} // namespace

quadUint CMVQuadTree::GetCell(float v)
{
    const float t = v * INV_CELL_SIZE;
    return uiBiased(t > 0.0f ? static_cast<int64_t>(t) : static_cast<int64_t>(t - 1.0f));
}

float CMVQuadTree::GetCoord(quadUint c)
{
    return static_cast<float>(static_cast<int64_t>(c) - I_BIAS) * CELL_SIZE;
}

quadUint CMVQuadTree::GetMask(quadUint d)
{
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

void CMVQuadTree::GetPath(quadUint px, quadUint py, quadUint high, bool& x, bool& y)
{
    assert(high>0x00);
    x = (px & high) != 0;
    y = (py & high) != 0;
}

void CMVQuadTree::GetPathAABB(quadUint px, quadUint py, quadUint mask, CMVQuadAABB* aabb)
{
    assert(aabb!=0);
    aabb->Set(GetCoord(px & ~mask), GetCoord(py & ~mask), GetCoord(px | mask) + CELL_SIZE,
              GetCoord(py | mask) + CELL_SIZE);
}
