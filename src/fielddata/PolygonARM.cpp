/*
 * Keeps a closed region polygon ready for repeated inside tests on a moving position. Closing or
 * copying takes the extents and sizes a scratch array to the chain. iDecideInOut then runs
 * iCrossingTest at two points, one on each side of the position, and remembers the answer in
 * ulInsideBits under the caller's mask. The array needs one entry per chain element, so on closing
 * the last vertex goes in before vPrepare runs.
 */
#include "fielddata/PolygonARM.h"

#include "fielddata/GeoObjectSet.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace {

CGeoData* pclCreateArm()
{
    return new CPolygonARM;
}

CGeoData* pclCopyArm(const CGeoData* pclSource, unsigned int uiNumber)
{
    return new CPolygonARM(pclSource, uiNumber);
}

[[maybe_unused]] const bool s_bArmKind = CPolygonARM::bRegisterKind();

} // namespace

CPolygonARM::CPolygonARM()
{
    ucClass = I_CLASS_POLYGON_ARM;
}

CPolygonARM::CPolygonARM(const CGeoData* pclPoly) : CPolygonARM(pclPoly, 0U) {}

CPolygonARM::CPolygonARM(const CGeoData* pclPoly, unsigned int uiNumber)
    : CPolygon(static_cast<const CPolygon*>(pclPoly), uiNumber)
{
    assert(pclPoly->ucClass >= I_CLASS_POLYGON_BASE && pclPoly->ucClass <= I_CLASS_POLYGON_MAXIMUM);
    assert(uiCount > 3);
    ucClass = I_CLASS_POLYGON_ARM;
    vPrepare();
    vComputeArea();
    // A copied region carries the plain polygon keywords, whatever kind its source was.
    std::memcpy(acStartKeyword, "$SPG__", sizeof acStartKeyword);
    std::memcpy(acEndKeyword, "$EPG__", sizeof acEndKeyword);
}

CPolygonARM::~CPolygonARM()
{
    delete[] pstPoints;
}

bool CPolygonARM::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateArm;
    stKind.pfCopy = &pclCopyArm;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYGON_ARM, stKind);
}

void CPolygonARM::vPrepare()
{
    delete[] pstPoints;
    pstPoints = nullptr;
    if (uiCount <= 3)
        return;
    vGetExtents(&stExtents, 0);
    pstPoints = new SPointFloat[uiCount];
}

void CPolygonARM::vClose()
{
    // The base appends the closing vertex first; an array sized before that would be one entry
    // short for iCrossingTest.
    CPolygon::vClose();
    vPrepare();
}

int CPolygonARM::iCrossingTest(double dX, double dY)
{
    const unsigned int n = eState == I_DATA_CLOSED ? uiCount - 1 : uiCount;
    unsigned int i = 0;
    // The shift to the test point is done in double before narrowing: near a northing of 5,000,000
    // m a float resolves only 0.5 m, while the differences stay small.
    for (const SListElement* pst = pstFirst; pst != nullptr && i < uiCount; pst = pst->pstNext, ++i) {
        pstPoints[i].x = static_cast<float>(pst->clPosition.dEasting - dX);
        pstPoints[i].y = static_cast<float>(pst->clPosition.dNorthing - dY);
    }
    if (eState != I_DATA_CLOSED)
        return I_OUTSIDE; // never reached: decisions need a closed polygon
    unsigned int uiCrossings = 0;
    for (i = 0; i < n; ++i) {
        const SPointFloat& a = pstPoints[i];
        const SPointFloat& b = pstPoints[i + 1];
        if (a.y * b.y > 0.0f)
            continue;
        if (a.x > 0.0f && b.x > 0.0f) {
            ++uiCrossings;
            continue;
        }
        if (a.x < 0.0f && b.x < 0.0f)
            continue;
        float fDy = a.y - b.y;
        if (std::fabs(fDy) < 0.0001f)
            fDy = 0.0001f;
        // Easting at which the edge meets the ray's line: from (2, -1) to (-1, 2) it is 2 - (-1) *
        // 3 / (-3) = 1, east of the point, so the edge counts.
        if (a.x - a.y * (a.x - b.x) / fDy > 0.0f)
            ++uiCrossings;
    }
    return (uiCrossings & 1U) != 0 ? I_INSIDE : I_OUTSIDE;
}

int CPolygonARM::iDecideInOut(CPosition* pclPos, unsigned long ulMask, SPointDouble stOffset, int* piAmbiguous)
{
    assert(I_DATA_CLOSED == eState);
    const int iPrevious = (ulInsideBits & ulMask) != 0 ? I_INSIDE : I_OUTSIDE;
    if (pstPoints == nullptr)
        return I_OUTSIDE;
    const double dX = pclPos->dEasting, dY = pclPos->dNorthing;
    // The shortcut holds only while the last answer was outside; to leave a region, both offset
    // points must still test outside.
    if (iPrevious == I_OUTSIDE &&
        (dX > stExtents.dRight || dX < stExtents.dLeft || dY > stExtents.dTop || dY < stExtents.dBottom))
        return I_OUTSIDE;
    const int iPlus = iCrossingTest(dX + stOffset.x, dY + stOffset.y);
    const int iMinus = iCrossingTest(dX - stOffset.x, dY - stOffset.y);
    int iAnswer = iPrevious;
    if (iPlus == I_INSIDE && iMinus == I_INSIDE)
        iAnswer = I_INSIDE;
    else if (iPlus == I_OUTSIDE && iMinus == I_OUTSIDE)
        iAnswer = I_OUTSIDE;
    else if (piAmbiguous != nullptr)
        *piAmbiguous = 1;
    if (iAnswer != iPrevious) {
        if (iAnswer == I_INSIDE)
            ulInsideBits |= ulMask;
        else
            ulInsideBits &= ~ulMask;
    }
    return iAnswer;
}
