// The coverage quad trees: a box (CMVQuadAABB), a node (CMVQuadNode) and a
// tree (CMVQuadTree, a root and a box), with the arithmetic that ties metres
// to cells and tree paths.
//
// The grid is made of square cells CELL_SIZE (0.3 m) wide. A cell index is
// biased by 2^31 so that it fits 32 unsigned bits: the cell starting at 0.0 m
// is 0x80000000, the one below it 0x7FFFFFFF. A node is named by its path
// (px, py: the indices of its lowest cell) and its level bit h (HEAD_BIT for
// the root down to 1, and 0 for a single cell); a node of level h covers
// 2h x 2h cells and its children split it at bit h. Child names give the x
// half first: child 01 is low in x and high in y.
//
// Coordinates are float metres in the frame of the trees (east, north); the
// trees know nothing of geodesy. Only the GUI thread touches them.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

typedef uint32_t quadUint; // a biased cell index, a path, a mask or a level bit
typedef uint8_t quadByte;  // a node state

// An axis-aligned box in metres. Invariant: min <= max on both axes.
class CMVQuadAABB {
public:
    CMVQuadAABB() = default;
    CMVQuadAABB(float minX, float minY, float maxX, float maxY);

    void Set(float minX, float minY, float maxX, float maxY)
    {
        assert(minX<=maxX);
        assert(minY<=maxY);
        m_fMinX = minX;
        m_fMinY = minY;
        m_fMaxX = maxX;
        m_fMaxY = maxY;
    }
    // Minima decrease and maxima increase by d (d < 0 shrinks).
    void Expand(float d);
    // Grows the box to hold the point.
    void Include(float x, float y)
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
    // Zero width or zero height.
    bool Degenerate() const { return m_fMinX == m_fMaxX || m_fMinY == m_fMaxY; }
    // Overlap with positive area: boxes that only share an edge or a corner do not.
    bool Overlaps(const CMVQuadAABB* aabb) const
    {
        assert(aabb!=0);
        return !(m_fMinX >= aabb->m_fMaxX) && !(m_fMaxX <= aabb->m_fMinX) && !(m_fMinY >= aabb->m_fMaxY) &&
               !(m_fMaxY <= aabb->m_fMinY);
    }

    float GetWidth() const { return m_fMaxX - m_fMinX; }
    float GetHeight() const { return m_fMaxY - m_fMinY; }

    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
};

// One node. State bits: 0x01 child 00, 0x02 child 01, 0x04 child 10, 0x08
// child 11 present, 0x10 decided. 0x00 is undecided (only while a node is
// being built), 0x10 packed (the whole square covered, no children), 0x11 to
// 0x1F partly covered (exactly where the present children say). A node owns
// its children.
class CMVQuadNode {
public:
    CMVQuadNode();
    ~CMVQuadNode();
    CMVQuadNode(const CMVQuadNode&) = delete;
    CMVQuadNode& operator=(const CMVQuadNode&) = delete;

    // Each takes ownership of a decided child for an empty slot and marks the node decided.
    void SetChild00(CMVQuadNode* child);
    void SetChild01(CMVQuadNode* child);
    void SetChild10(CMVQuadNode* child);
    void SetChild11(CMVQuadNode* child);
    // x, y: the high half in x, in y.
    void SetChild(bool x, bool y, CMVQuadNode* child);
    CMVQuadNode* GetChild(bool x, bool y) const
    {
        if (x)
            return y ? m_pclChild11 : m_pclChild10;
        return y ? m_pclChild01 : m_pclChild00;
    }

    // Covers the whole square: frees the children, state 0x10.
    void SetFull();
    // Merges four packed children into a packed node (one level deep only);
    // true when the node is packed afterwards.
    bool Pack();
    // Moves this node's state and children into node (freeing node's old
    // children) and leaves this node packed.
    void CopyOverPack(CMVQuadNode* node);
    // Same shape and states all the way down (both null counts as equal).
    static bool Equal(const CMVQuadNode* a, const CMVQuadNode* b);

    quadByte bState() const { return m_bState; }
    CMVQuadNode* pclChild00() const { return m_pclChild00; }
    CMVQuadNode* pclChild01() const { return m_pclChild01; }
    CMVQuadNode* pclChild10() const { return m_pclChild10; }
    CMVQuadNode* pclChild11() const { return m_pclChild11; }
    bool Undecided() const { return (m_bState & 0x10) == 0; }
    bool Packed() const { return m_bState == 0x10; }

    // Live nodes in the process.
    static int TotalNodeCount() { return s_iTotalNodeCount; }

    // Nodes come from a free list of blocks (plain heap objects in builds
    // with AddressSanitizer, so that it still sees every node). Freed nodes
    // are kept for reuse, never returned to the system.
    static void* operator new(size_t size);
    static void operator delete(void* node);

private:
    quadByte m_bState = 0x00;
    CMVQuadNode* m_pclChild00 = nullptr;
    CMVQuadNode* m_pclChild01 = nullptr;
    CMVQuadNode* m_pclChild10 = nullptr;
    CMVQuadNode* m_pclChild11 = nullptr;

    static int s_iTotalNodeCount;
};

// A root (owned, null for an empty tree) and a box (owned). For the applied
// (primary) tree the box is the union of the shapes written since the tree
// was last empty; for the overlap (secondary) tree it is the last shape's box.
class CMVQuadTree {
public:
    static constexpr float CELL_SIZE = 0.3f;            // metres
    static constexpr float INV_CELL_SIZE = 3.3333333f;  // cells per metre
    static constexpr quadUint HEAD_BIT = 0x80000000u;   // level bit of the root
    static constexpr quadUint ALL_ONES = 0xFFFFFFFFu;   // mask of the whole grid
    // Metres from the trees' origin that shapes and windows may reach: far
    // enough for any field, near enough that float cells keep a width.
    static constexpr float COORD_LIMIT = 1.0e6f;

    CMVQuadTree();
    virtual ~CMVQuadTree();
    CMVQuadTree(const CMVQuadTree&) = delete;
    CMVQuadTree& operator=(const CMVQuadTree&) = delete;

    CMVQuadNode* GetRoot() const { return m_pclRoot; }
    CMVQuadAABB* GetAABB() const { return m_pclAABB; }
    // Installs the root of an empty tree (takes ownership of a decided node).
    void SetRoot(CMVQuadNode* root);
    // Frees every node; the box becomes (0, 0, 0, 0).
    void Clear();

    // Metres to a biased cell index: positive coordinates fall into cells
    // closed at the low edge, zero and negative ones into cells closed at
    // the high edge (0.0 and -0.1 both give 0x7FFFFFFF).
    static quadUint GetCell(float v);
    // The low edge of cell c in metres.
    static float GetCoord(quadUint c);
    // All bits at and below the highest set bit of d.
    static quadUint GetMask(quadUint d);
    static quadUint GetMask(quadUint a, quadUint b);
    static quadUint GetMask(quadUint x0, quadUint y0, quadUint x1, quadUint y1);
    // The level bit of the block a mask describes (0 for one cell).
    static quadUint GetHigh(quadUint mask);
    // The smallest aligned block holding cells (x0, y0) and (x1, y1).
    static void GetBlockPath(quadUint x0, quadUint y0, quadUint x1, quadUint y1, quadUint& px, quadUint& py,
                             quadUint& high, quadUint& mask);
    // The block of a box whose maxima lie on cell edges (as GetPathAABB
    // gives them): the upper cell is that of max - CELL_SIZE.
    static void GetAABBPath(const CMVQuadAABB* aabb, quadUint& px, quadUint& py, quadUint& mask);
    // The block of any box (a shape, a window): holds every cell the box
    // meets with positive area. The upper cell is the one holding the
    // maximum, a maximum on a cell edge counting to the cell below, and is
    // never below the lower cell.
    static void GetShapePath(const CMVQuadAABB* aabb, quadUint& px, quadUint& py, quadUint& mask);
    // Which child of the node of level high lies on the path to (px, py).
    static void GetPath(quadUint px, quadUint py, quadUint high, bool& x, bool& y)
    {
        assert(high>0x00);
        x = (px & high) != 0;
        y = (py & high) != 0;
    }
    // The block's extent in metres, its last cell included.
    static void GetPathAABB(quadUint px, quadUint py, quadUint mask, CMVQuadAABB* aabb);
    // The boxes of a square node's children 00, 01, 10, 11, split at its centre.
    static void GetQuarters(const CMVQuadAABB* aabb, CMVQuadAABB quarters[4])
    {
        const float midX = aabb->m_fMinX + aabb->GetWidth() * 0.5f, midY = aabb->m_fMinY + aabb->GetWidth() * 0.5f;
        quarters[0].Set(aabb->m_fMinX, aabb->m_fMinY, midX, midY);
        quarters[1].Set(aabb->m_fMinX, midY, midX, aabb->m_fMaxY);
        quarters[2].Set(midX, aabb->m_fMinY, aabb->m_fMaxX, midY);
        quarters[3].Set(midX, midY, aabb->m_fMaxX, aabb->m_fMaxY);
    }

private:
    CMVQuadNode* m_pclRoot = nullptr;
    CMVQuadAABB* m_pclAABB = nullptr;
};
