// The polygon of a prescription-map region: closed, keeps its extents, and
// decides inside or outside for a moving implement with a single-precision
// crossing test and the last decision remembered per caller mask.
#pragma once

#include "fielddata/Polygon.h"

class CPolygonARM : public CPolygon {
public:
    struct SPointFloat {
        float x = 0.0f;
        float y = 0.0f;
    };
    // An offset in metres (easting, northing).
    struct SPointDouble {
        double x = 0.0;
        double y = 0.0;
    };
    enum : int { I_OUTSIDE = 1, I_INSIDE = 2 };

    unsigned long ulInsideBits = 0;
    CGeoData::SExtents stExtents;
    SPointFloat* pstPoints = nullptr; // owned, uiCount entries

    CPolygonARM();
    // A copy of a polygon (class 14 to 18) with more than three chain elements.
    explicit CPolygonARM(const CGeoData* pclPoly);
    CPolygonARM(const CGeoData* pclPoly, unsigned int uiNumber);
    ~CPolygonARM() override;

    // A polygon closed with three chain elements or fewer (a file's degenerate
    // ring) gets no point array and decides every position outside.
    void vClose() override;

    // 1 outside, 2 inside. Both pos + offset and pos - offset must agree to
    // change the last decision for ulMask; otherwise *piAmbiguous (may be null) := 1.
    int iDecideInOut(CPosition* pclPos, unsigned long ulMask, SPointDouble stOffset, int* piAmbiguous);

    // Usable for decisions: closed with more than three chain elements.
    bool bUsable() const { return pstPoints != nullptr; }

    static bool bRegisterKind();

private:
    void vPrepare();
    int iCrossingTest(double dX, double dY);
};
