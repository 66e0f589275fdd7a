/*
 * Answers whether a point lies in worked ground by walking a binary tree of rectangles. An inner
 * node takes over two finished sons and merges their rectangles, so sons are built before their
 * parent; the query runs the other way, from a node down to the leaves, whose own test decides.
 */
#include "fielddata/WorkedAreaNode.h"

#include <cassert>

CWorkedAreaNode::SExtent::SExtent(float fL, float fR, float fT, float fB)
    : bValid(true), fLeft(fL), fRight(fR), fTop(fT), fBottom(fB)
{
    assert(fL < fR);
    assert(fT > fB);
}

void CWorkedAreaNode::SExtent::vUpdate(SExtent stOther)
{
    if (!stOther.bValid)
        return;
    bValid = true;
    if (stOther.fLeft < fLeft)
        fLeft = stOther.fLeft;
    if (stOther.fRight > fRight)
        fRight = stOther.fRight;
    if (stOther.fTop > fTop)
        fTop = stOther.fTop;
    if (stOther.fBottom < fBottom)
        fBottom = stOther.fBottom;
    assert(fLeft < fRight);
    assert(fTop > fBottom);
}

bool CWorkedAreaNode::SExtent::bContains(float fX, float fY) const
{
    return fLeft <= fX && fX <= fRight && fBottom <= fY && fY <= fTop;
}

CWorkedAreaNode::CWorkedAreaNode(CWorkedAreaNode* pclSon1, CWorkedAreaNode* pclSon2)
    : m_pclSon1(pclSon1), m_pclSon2(pclSon2)
{
    assert(pclSon1 != nullptr);
    assert(pclSon2 != nullptr);
    // Clamping the first son alone keeps the level at 1 or more; sons of levels 0 and 2 give 3.
    const int iFirst = pclSon1->iLevel < 0 ? 0 : pclSon1->iLevel;
    iLevel = 1 + (iFirst > pclSon2->iLevel ? iFirst : pclSon2->iLevel);
    clExtent.vUpdate(pclSon1->clExtent);
    clExtent.vUpdate(pclSon2->clExtent);
}

CWorkedAreaNode::~CWorkedAreaNode()
{
    delete m_pclSon1;
    delete m_pclSon2;
}

bool CWorkedAreaNode::bInWorkedArea(double dX, double dY)
{
    assert((m_pclSon1 == 0 && m_pclSon2 == 0) || (m_pclSon1 != 0 && m_pclSon2 != 0));
    if (!clExtent.bValid)
        return false;
    // Rounded to the precision of the stored rectangle; near northing 5 000 000 floats step by 0.5
    // m, while the leaf test still gets the full doubles.
    const float fX = static_cast<float>(dX);
    const float fY = static_cast<float>(dY);
    if (fX > clExtent.fRight || fX < clExtent.fLeft || fY > clExtent.fTop || fY < clExtent.fBottom)
        return false;
    if (m_pclSon1 == nullptr)
        return bInArea(dX, dY);
    return m_pclSon1->bInWorkedArea(dX, dY) || m_pclSon2->bInWorkedArea(dX, dY);
}
