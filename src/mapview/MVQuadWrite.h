// The coverage rasteriser: writes one quadrilateral of sprayed ground into
// the coverage trees.
//
// Without overlap recording (no secondary tree) every cell that the shape
// meets is marked in the primary tree. With it a cell counts when its centre
// lies inside the shape, and every such cell that the primary tree held
// before is also marked in the secondary (overlap) tree.
//
// A write descends from the root to the smallest block holding the shape,
// subdivides that block, classifying each quarter as outside, wholly inside
// or crossed by the boundary, and packs nodes on the way back. Each SetQuad
// is complete when it returns. Vertices are float metres in the trees'
// frame, in order around the quadrilateral (either turning direction).
#pragma once

#include "mapview/MVQuadTree.h"

class CMVQuadWrite {
public:
    // Trees not owned; secondaryTree null: no overlap recording.
    CMVQuadWrite(CMVQuadTree* primaryTree, CMVQuadTree* secondaryTree);
    virtual ~CMVQuadWrite() = default;
    CMVQuadWrite(const CMVQuadWrite&) = delete;
    CMVQuadWrite& operator=(const CMVQuadWrite&) = delete;

    // Writes the quadrilateral V0..V3. A shape of zero width or height, or
    // with a vertex that is not finite or beyond COORD_LIMIT, changes nothing.
    void SetQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

private:
    // block: the box of the shape's block, its lowest cell (px, py) and level low.
    void WritePrimary(const CMVQuadAABB* block, quadUint px, quadUint py, quadUint low);
    void WriteOverlap(const CMVQuadAABB* block, quadUint px, quadUint py, quadUint low);
    CMVQuadNode* CreateFromHead(const CMVQuadAABB* aabb, quadUint px, quadUint py, quadUint high, quadUint low);
    void TraceToHead(CMVQuadNode* node, const CMVQuadAABB* aabb, quadUint px, quadUint py, quadUint high,
                     quadUint low);
    void SetShape(CMVQuadNode* node, const CMVQuadAABB* aabb, int first, quadUint high);
    CMVQuadNode* CheckChildSetShape(CMVQuadNode* child, const CMVQuadAABB* aabb, int first, float centreX,
                                    float centreY, quadUint high);
    CMVQuadNode* TracePrimaryCreateSecondary(CMVQuadNode* node, const CMVQuadAABB* aabb, quadUint px, quadUint py,
                                             quadUint high, quadUint low);
    void TraceToHeadOverlap(CMVQuadNode* node1, CMVQuadNode* node2, const CMVQuadAABB* aabb, quadUint px,
                            quadUint py, quadUint high, quadUint low);
    void SetShapeOverlap(CMVQuadNode* node1, CMVQuadNode* node2, const CMVQuadAABB* aabb, int first,
                         quadUint high);
    // child1, child2 come in as the existing primary and secondary children
    // and go out as the new primary or the new secondary child to attach.
    void CheckChildSetShapeOverlap(CMVQuadNode*& child1, CMVQuadNode*& child2, const CMVQuadAABB* aabb, int first,
                                   float centreX, float centreY, quadUint high);
    // The test index (>= first) of an edge that touches the box, or -1.
    int Intersects(const CMVQuadAABB* aabb, int first) const;
    bool IntersectsSides(const CMVQuadAABB* aabb, int test, int sides) const;
    bool Inside(float x, float y) const;

    CMVQuadTree* m_pclPrimaryTree;   // never null
    CMVQuadTree* m_pclSecondaryTree; // null without overlap recording
    bool m_bOverlap;
    float m_afX[4] = {0, 0, 0, 0}; // V0..V3
    float m_afY[4] = {0, 0, 0, 0};
    float m_afSlope[4] = {0, 0, 0, 0};    // dy/dx of E0..E3 (0 when dx is 0)
    float m_afInvSlope[4] = {0, 0, 0, 0}; // dx/dy of E0..E3 (0 when dy is 0)
    CMVQuadAABB m_clAABB;                 // the shape's box
};
