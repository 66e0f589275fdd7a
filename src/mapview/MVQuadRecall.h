// The coverage recall: draws the coverage trees through IMVBaseRenderer,
// only the part inside a window and only as finely as the viewing distance
// needs. Each node it stops at becomes one polygon (a fan of at most five
// vertices, or two triangles) approximating the quarters present in it.
// Applied area is blue; with overlap recording the overlap is orange-red
// over it.
//
// Windows and reference points are float metres; the offset is added to
// every tree coordinate to give drawing coordinates. The caller loads the
// renderer's projection and world matrices first.
#pragma once

#include "mapview/MVQuadTree.h"

class IMVBaseRenderer;

class CMVQuadRecall {
public:
    // Trees not owned; secondaryTree null: no overlap recording.
    CMVQuadRecall(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree);
    virtual ~CMVQuadRecall();
    CMVQuadRecall(const CMVQuadRecall&) = delete;
    CMVQuadRecall& operator=(const CMVQuadRecall&) = delete;

    // Perspective draw: nodes are refined to 0.6 m near the reference point
    // (refX, refY in drawing coordinates) and coarser with its distance and
    // with the camera height refHeight. window: drawing coordinates.
    void Render(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window, float refX,
                float refY, float refHeight);
    // Plan draw: nodes are refined down to sizeLimit metres.
    void Render(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window,
                float sizeLimit);

    // True when a node of this box and side (metres) is drawn without refining.
    bool DepthReached(const CMVQuadAABB* box, float side) const;

    static const float APPLIED_COLOUR[3];
    static const float OVERLAP_COLOUR[3];

private:
    void Draw(IMVBaseRenderer* renderer, float offsetX, float offsetY, const CMVQuadAABB* window);
    // False when the node's box lies outside the view box; else its side and centre.
    bool Visible(const CMVQuadAABB* box, float& side, float& centreX, float& centreY) const;
    void Quad(const CMVQuadAABB* box, float centreX, float centreY, quadByte state, bool overlap);
    void Recall(const CMVQuadNode* node, const CMVQuadAABB* box, bool overlap);
    void RecallOverlap(const CMVQuadNode* node1, const CMVQuadNode* node2, const CMVQuadAABB* box);
    void RecallPrimary();
    void RecallBoth();
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2);
    static const CMVQuadNode* FindNode(const CMVQuadNode* node, quadUint px, quadUint py, quadUint high,
                                       quadUint low);

    const CMVQuadTree* m_pclPrimaryTree;   // never null
    const CMVQuadTree* m_pclSecondaryTree; // null without overlap recording
    bool m_bOverlap;
    float m_afVertices[10] = {};                 // five (x, y), refilled for every polygon
    IMVBaseRenderer* m_pclTempRenderer = nullptr; // only during Render
    CMVQuadAABB* m_pclViewAABB;                  // owned; the window in tree coordinates
    float m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;
    bool m_bDistanceMode = false;
    float m_fRefX = 0.0f, m_fRefY = 0.0f; // tree coordinates
    float m_fRefHeight = 0.0f;
    float m_fSizeLimit = 0.0f;
};
