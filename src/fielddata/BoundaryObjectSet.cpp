/*
 * Records a field boundary from driven positions and answers area, perimeter and inside questions
 * from the closed polygons. vStartRecording ensures at least two boundaries exist, each usable
 * step then offers a point to the first two, and closing keeps the larger of them. dWidth,
 * bRecording and clLastPosition carry the state between these calls, so positions given before a
 * start are ignored. The queries walk the object list afresh on each call and cache nothing.
 */
#include "fielddata/BoundaryObjectSet.h"

#include "core/Keyword.h"
#include "fielddata/AgPoint.h"

#include <cmath>

namespace {

// The set also registers plain polygons and points, so this test must come before a cast to
// CPolygonBoundary.
bool bIsBoundary(const CGeoData* pcl)
{
    return pcl->ucClass == CGeoData::I_CLASS_POLYGON_BND;
}

bool bIsHole(const CPolygonBoundary* pcl)
{
    return pcl->iRingType == CPolygon::I_RING_INTERIOR;
}

bool bIsClosed(const CGeoData* pcl)
{
    return pcl->eState == CGeoData::I_DATA_CLOSED;
}

// Holes subtract from the field's area.
double dNetAreaTerm(CPolygonBoundary* pcl, int /*iRing*/)
{
    return bIsHole(pcl) ? -pcl->dGetArea() : pcl->dGetArea();
}

// The ring type must match exactly: a boundary of neither ring type adds 0 to both perimeters,
// although bIsHole makes it count as outer in the area.
double dPerimeterTerm(CPolygonBoundary* pcl, int iRing)
{
    return pcl->iRingType == iRing ? pcl->dGetPathLength() : 0.0;
}

} // namespace

CBoundaryObjectSet::CBoundaryObjectSet(int iZone, int iHemisphere) : CGeoObjectSet(iZone, iHemisphere)
{
    CPolygonBoundary::bRegisterKind();
    CPolygon::bRegisterKind();
    CAgPoint::bRegisterKind();
    vSetFileType(CKeyword::I_FT_BND);
}

CBoundaryObjectSet::~CBoundaryObjectSet() = default;

// The index counts boundaries only, in list order, so points or plain polygons in between do not
// shift it. An index past the last one gives null.
CPolygonBoundary* CBoundaryObjectSet::pclBoundary(int iIndex) const
{
    int i = 0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsBoundary(pst->pclObject))
            continue;
        if (i++ == iIndex)
            return static_cast<CPolygonBoundary*>(pst->pclObject);
    }
    return nullptr;
}

void CBoundaryObjectSet::vStartRecording(double dRecordWidth, bool bAutoClose)
{
    dWidth = dRecordWidth;
    // Makes the next position a mere starting point; otherwise the first step would run from where
    // an earlier recording stopped.
    clLastPosition.vClearFlag(CPosition::BIT_HAVE_DATA);
    // Boundaries already in the set count towards the two; auto-close and thinning are set up on
    // the new ones only.
    while (uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND) < 2) {
        CPolygonBoundary* pcl = new CPolygonBoundary;
        if (bAutoClose)
            pcl->vSetAutoClose(1, 5.0 * dRecordWidth, dRecordWidth);
        pcl->vSetThinTolerance(0.25f);
        vAddElement(pcl);
    }
    bRecording = true;
}

void CBoundaryObjectSet::vAddRecordedPosition(const CPosition& clPosition)
{
    if (!bRecording)
        return;
    if (!clLastPosition.bTestFlag(CPosition::BIT_HAVE_DATA)) {
        clLastPosition = clPosition;
        return;
    }
    double dLength = 0.0;
    const xy u = stGetDirection(clPosition, clLastPosition, true, &dLength);
    // A step under 1 cm adds no points, but the reference still moves on to the new position.
    if (dLength < 0.01) {
        clLastPosition = clPosition;
        return;
    }
    // With a width of 24 m, h is 12: one point lands 12 m to the left and one 12 m to the right of
    // the new position, square to the step just driven.
    const double h = dWidth * 0.5;
    const xy clLeft = stGetPerpendicular(u, false);
    const xy clRight = stGetPerpendicular(u, true);
    CPosition clPL = clPosition;
    clPL.vOffset(clLeft.x * h, clLeft.y * h);
    CPosition clPR = clPosition;
    clPR.vOffset(clRight.x * h, clRight.y * h);
    CPolygonBoundary* pclFirst = pclBoundary(0);
    CPolygonBoundary* pclSecond = pclBoundary(1);
    bool bAutoClosed = false;
    // A boundary the caller closed meanwhile takes no more points.
    if (pclFirst != nullptr && !bIsClosed(pclFirst)) {
        pclFirst->vAddElement(&clPL);
        // True only if this very point closed the polygon, since closed ones never get here.
        // Either side closing ends the recording for both.
        bAutoClosed = bIsClosed(pclFirst);
    }
    if (pclSecond != nullptr && !bIsClosed(pclSecond)) {
        pclSecond->vAddElement(&clPR);
        bAutoClosed = bAutoClosed || bIsClosed(pclSecond);
    }
    clLastPosition = clPosition;
    if (bAutoClosed)
        vCloseBoundaries();
}

void CBoundaryObjectSet::vCloseBoundaries()
{
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (bIsBoundary(pst->pclObject) && !bIsClosed(pst->pclObject))
            static_cast<CPolygonBoundary*>(pst->pclObject)->vClose();
    }
    if (!bRecording)
        return;
    // Cleared before the early return below, so a second call cannot discard another boundary.
    bRecording = false;
    CPolygonBoundary* pclB0 = pclBoundary(0);
    CPolygonBoundary* pclB1 = pclBoundary(1);
    if (pclB0 == nullptr || pclB1 == nullptr)
        return;
    // Compared only after the loop above has closed both polygons. On equal areas the second one
    // is kept.
    CPolygonBoundary* pclKept = pclB0->dGetArea() > pclB1->dGetArea() ? pclB0 : pclB1;
    CPolygonBoundary* pclGone = pclKept == pclB0 ? pclB1 : pclB0;
    // Unlinked before the delete, so the list is not left pointing at freed memory.
    vRemoveElement(pclGone);
    delete pclGone;
    pclKept->uiID = 1;
}

int CBoundaryObjectSet::iSumClosed(double (*pfTerm)(CPolygonBoundary*, int), int iRing, double* pdSum) const
{
    *pdSum = 0.0;
    int iStatus = I_RES_NOTHING_TO_WRITE;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsBoundary(pst->pclObject))
            continue;
        CPolygonBoundary* pcl = static_cast<CPolygonBoundary*>(pst->pclObject);
        // Only the initial status is replaced, so a 500 from an open boundary survives later
        // closed ones. An outer ring of 900, a hole of 100 and one open boundary give an area of
        // 800 with status 500.
        if (iStatus == I_RES_NOTHING_TO_WRITE)
            iStatus = I_RES_SUCCESS;
        if (!bIsClosed(pcl)) {
            iStatus = I_RES_OPEN_BOUNDARY;
            continue;
        }
        *pdSum += pfTerm(pcl, iRing);
    }
    return iStatus;
}

int CBoundaryObjectSet::iGetArea(double* pdArea) const
{
    return iSumClosed(&dNetAreaTerm, 0, pdArea);
}

bool CBoundaryObjectSet::bHasUsableBoundary() const
{
    // Exactly one boundary is required, so an outer ring with a hole does not qualify. A lone hole
    // fails too, because its net area is negative.
    if (uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND) != 1)
        return false;
    double dArea = 0.0;
    if (iGetArea(&dArea) != I_RES_SUCCESS || std::isnan(dArea))
        return false;
    return dArea >= D_MIN_USABLE_AREA;
}

bool CBoundaryObjectSet::bIsInside(const CPosition* pclPosition) const
{
    return bIsInside(pclPosition->dEasting, pclPosition->dNorthing);
}

bool CBoundaryObjectSet::bIsInside(double dEasting, double dNorthing) const
{
    // Holes get a pass of their own first, so that a hole wins over an outer ring wherever the two
    // stand in the list.
    bool bAny = false;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsBoundary(pst->pclObject))
            continue;
        bAny = true;
        CPolygonBoundary* pcl = static_cast<CPolygonBoundary*>(pst->pclObject);
        if (bIsClosed(pcl) && bIsHole(pcl) && pcl->iInside(dEasting, dNorthing) != 0)
            return false;
    }
    if (!bAny)
        return true;
    bool bClosedSeen = false;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsBoundary(pst->pclObject) || !bIsClosed(pst->pclObject))
            continue;
        bClosedSeen = true;
        CPolygonBoundary* pcl = static_cast<CPolygonBoundary*>(pst->pclObject);
        if (!bIsHole(pcl) && pcl->iInside(dEasting, dNorthing) != 0)
            return true;
    }
    // Reached when no closed outer ring contains the point. With only open boundaries the answer
    // is true; a single closed ring, even a hole, makes it false.
    return !bClosedSeen;
}

void CBoundaryObjectSet::vGetRingSummary(int* piInterior, int* piExterior, double* pdInterior,
                                         double* pdExterior) const
{
    *piInterior = 0;
    *piExterior = 0;
    *pdInterior = 0.0;
    *pdExterior = 0.0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsBoundary(pst->pclObject))
            continue;
        CPolygonBoundary* pcl = static_cast<CPolygonBoundary*>(pst->pclObject);
        const bool bHole = bIsHole(pcl);
        ++(bHole ? *piInterior : *piExterior);
        // Open boundaries are counted above but add no area.
        if (bIsClosed(pcl))
            *(bHole ? pdInterior : pdExterior) += pcl->dGetArea();
    }
}

int CBoundaryObjectSet::iGetOpenBoundary(CGeoData** ppclOut) const
{
    *ppclOut = nullptr;
    int iOpen = 0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (bIsBoundary(pst->pclObject) && !bIsClosed(pst->pclObject)) {
            *ppclOut = pst->pclObject;
            ++iOpen;
        }
    }
    // Three open boundaries give 2. One and none both give 0, so the caller must test *ppclOut to
    // tell them apart.
    return iOpen > 0 ? iOpen - 1 : 0;
}

int CBoundaryObjectSet::iGetInteriorPerimeter(double* pdPerimeter) const
{
    return iSumClosed(&dPerimeterTerm, CPolygon::I_RING_INTERIOR, pdPerimeter);
}

int CBoundaryObjectSet::iGetExteriorPerimeter(double* pdPerimeter) const
{
    return iSumClosed(&dPerimeterTerm, CPolygon::I_RING_EXTERIOR, pdPerimeter);
}
