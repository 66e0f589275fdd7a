/*
 * Answers whether a point lies within the strip radius of a run of consecutive list elements, one
 * run per leaf of the worked-area tree. vAddElement lengthens the run and widens the extent that
 * bIsFull then measures. The run is a window, from first to last element, on a list that continues
 * into other leaves, so the walks here stop at the last element rather than at the list's end.
 */
#include "fielddata/GeoDataSubset.h"

#include <cassert>
#include <cmath>

namespace {

// Both ends of an interval in single precision, one step further apart when
// rounding would make them meet: at a northing of 9 000 000 m a float is only
// good to 1 m, and a narrow strip must still give a rectangle.
void vSpread(double dLow, double dHigh, float& rfLow, float& rfHigh)
{
    // For example, 9 000 000.1 and 9 000 000.3 both round to 9 000 000, and the ends become 8 999
    // 999 and 9 000 001.
    rfLow = static_cast<float>(dLow);
    rfHigh = static_cast<float>(dHigh);
    if (!(rfLow < rfHigh)) {
        rfLow = std::nextafter(rfLow, -HUGE_VALF);
        rfHigh = std::nextafter(rfHigh, HUGE_VALF);
    }
}

} // namespace

CGeoDataSubset::CGeoDataSubset(double dRadiusIn, double dLeafSizeIn) : dRadius(dRadiusIn), dLeafSize(dLeafSizeIn) {}

CGeoDataSubset::CGeoDataSubset(CWorkedAreaNode* pclSon1, CWorkedAreaNode* pclSon2)
    : CWorkedAreaNode(pclSon1, pclSon2)
{
}

void CGeoDataSubset::vAddElement(CGeoDataSet::SListElement* pstPosition)
{
    if (m_pstStart == nullptr) {
        m_pstStart = pstPosition;
        m_pstEnd = pstPosition;
    } else {
        assert(pstPosition == m_pstEnd->pstNext);
        m_pstEnd = pstPosition;
    }
    assert(dRadius > 0.0);
    const double dE = pstPosition->clPosition.dEasting;
    const double dN = pstPosition->clPosition.dNorthing;
    float fLeft = 0.0f, fRight = 0.0f, fBottom = 0.0f, fTop = 0.0f;
    vSpread(dE - dRadius, dE + dRadius, fLeft, fRight);
    vSpread(dN - dRadius, dN + dRadius, fBottom, fTop);
    clExtent.vUpdate(SExtent(fLeft, fRight, fTop, fBottom));
}

// The extent includes the radius on both sides: with dRadius 6 and dLeafSize 50, a leaf is full
// once its positions spread over more than 38 m along one axis.
bool CGeoDataSubset::bIsFull() const
{
    if (!clExtent.bValid)
        return false;
    const double dHeight = std::fabs(static_cast<double>(clExtent.fTop) - static_cast<double>(clExtent.fBottom));
    const double dWidth = std::fabs(static_cast<double>(clExtent.fRight) - static_cast<double>(clExtent.fLeft));
    return dHeight > dLeafSize || dWidth > dLeafSize;
}

bool CGeoDataSubset::bInArea(double dX, double dY)
{
    const double dRadiusSquared = dRadius * dRadius;
    for (const CGeoDataSet::SListElement* pst = m_pstStart; pst != nullptr; pst = pst->pstNext) {
        const double dDX = pst->clPosition.dEasting - dX;
        const double dDY = pst->clPosition.dNorthing - dY;
        if (!(std::fabs(dDX) > dRadius || std::fabs(dDY) > dRadius) && dDX * dDX + dDY * dDY < dRadiusSquared)
            return true;
        if (pst == m_pstEnd)
            break;
    }
    return false;
}

unsigned int CGeoDataSubset::uiGetNumSegments() const
{
    if (m_pstStart == nullptr || m_pstEnd == nullptr)
        return 0;
    // Counts links, not elements: a run of one gives 0, a run of four gives 3.
    unsigned int uiSteps = 0;
    for (const CGeoDataSet::SListElement* pst = m_pstStart; pst != m_pstEnd && pst != nullptr; pst = pst->pstNext)
        ++uiSteps;
    return uiSteps;
}
