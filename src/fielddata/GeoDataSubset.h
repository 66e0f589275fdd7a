// Leaf or inner node of a position list's worked-area tree. A leaf covers one
// run of consecutive elements of the list and the strip of half-width dRadius
// around each of them; an inner node joins two subtrees.
#pragma once

#include "fielddata/GeoDataSet.h"
#include "fielddata/WorkedAreaNode.h"

class CGeoDataSubset : public CWorkedAreaNode {
public:
    double dRadius = 0.0;   // half-width of the strip, metres; 0 in inner nodes
    double dLeafSize = 0.0; // largest width or height before the list begins a new leaf
    CGeoDataSet::SListElement* m_pstStart = nullptr; // first and last element of the run (not owned)
    CGeoDataSet::SListElement* m_pstEnd = nullptr;

    // An empty leaf.
    CGeoDataSubset(double dRadiusIn, double dLeafSizeIn);
    // An inner node over two sons.
    CGeoDataSubset(CWorkedAreaNode* pclSon1, CWorkedAreaNode* pclSon2);

    // Extends the run by the next element of the list and the extent by the
    // square of side 2 dRadius around it.
    void vAddElement(CGeoDataSet::SListElement* pstPosition);
    bool bIsFull() const;
    // Strictly closer than dRadius to a position of the run.
    bool bInArea(double dX, double dY) override;
    unsigned int uiGetNumSegments() const;
};
