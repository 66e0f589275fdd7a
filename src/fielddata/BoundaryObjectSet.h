// The field boundaries of a job ("boundaries.bnd"): records a boundary by
// driving around the field (a point half the width to each side of the
// vehicle into one of two polygons, the larger kept), and answers whether a
// point lies inside the field (holes excluded), the net area and whether one
// usable boundary exists.
//
// Boundaries of ring type 2 are holes; every other type counts as outer.
#pragma once

#include "fielddata/GeoObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "geometry/xy.h"

class CBoundaryObjectSet : public CGeoObjectSet {
public:
    static constexpr int I_RES_OPEN_BOUNDARY = 500;
    // Smallest net area (square metres) of a usable boundary.
    static constexpr double D_MIN_USABLE_AREA = 50.0;

    double dWidth = 0.0; // metres between the two recorded sides
    bool bRecording = false;
    CPosition clLastPosition; // BIT_HAVE_DATA says whether there is one

    // Registers the kinds a boundary file holds and sets the file type BND.
    CBoundaryObjectSet(int iZone, int iHemisphere);
    ~CBoundaryObjectSet() override;

    void vStartRecording(double dRecordWidth, bool bAutoClose);
    void vAddRecordedPosition(const CPosition& clPosition);
    void vCloseBoundaries();
    // 0 every boundary closed, 400 no boundary, 500 one is still open (*pdArea
    // holds the closed ones); holes subtract.
    int iGetArea(double* pdArea) const;
    bool bHasUsableBoundary() const;

    // Inside the field: outside every closed hole and inside a closed outer
    // boundary. True while there is no closed boundary at all (none yet, or
    // one still being recorded). The per-fix query of the section control.
    bool bIsInside(const CPosition* pclPosition) const;
    bool bIsInside(double dEasting, double dNorthing) const;
    bool bIsInside(const xy& stPoint) const { return bIsInside(stPoint.x, stPoint.y); }

    void vGetRingSummary(int* piInterior, int* piExterior, double* pdInterior, double* pdExterior) const;
    // *ppclOut := the last open boundary (null when none); answers how many open ones come before it.
    int iGetOpenBoundary(CGeoData** ppclOut) const;
    int iGetInteriorPerimeter(double* pdPerimeter) const;
    int iGetExteriorPerimeter(double* pdPerimeter) const;

private:
    // Sum of pfTerm over the closed boundaries, with the status of iGetArea.
    int iSumClosed(double (*pfTerm)(CPolygonBoundary*, int), int iRing, double* pdSum) const;
    CPolygonBoundary* pclBoundary(int iIndex) const;
};
