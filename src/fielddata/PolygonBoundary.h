// A field boundary: a polygon that knows how it was recorded. It can close
// itself when the recording comes back near its first vertex, and keeps a
// thinned copy of its outline for quicker inside tests.
//
// Records as every polygon, with the keywords "$SPGB_" and "$EPGB_".
#pragma once

#include "fielddata/Polygon.h"

class CPolygonBoundary : public CPolygon {
public:
    CPolygon* pclThinned = nullptr; // owned; never writes itself
    int iAutoClose = 0;
    int iArmed = 0;
    double dArmDistance = 1000.0;  // metres from the first vertex that arm the auto-close
    double dCloseDistance = -1.0;  // an armed add closer than this to the first vertex closes
    float fThinTolerance = 0.5f;   // metres
    bool bPending = false;         // the last add was not taken into the thinned copy
    CPosition clPending;

    CPolygonBoundary();
    // Conversion of a plain polygon: no thinned copy, number 0.
    explicit CPolygonBoundary(const CPolygon* pclSource);
    explicit CPolygonBoundary(const CPolygonBoundary* pclSource);
    CPolygonBoundary(const CPolygonBoundary* pclSource, unsigned int uiNumber);
    ~CPolygonBoundary() override;

    using CPolygon::vAddElement;
    void vAddElement(const CPosition& clPosition) override;
    void vAddElement(CPosition* pclPosition) override;
    void vClose() override;
    int iInside(CPosition* pclPosition) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    virtual bool bShouldAutoClose(CPosition* pclPosition);

    // The inside test of iInside for a plane point (no position built).
    int iInside(double dEasting, double dNorthing);

    void vSetAutoClose(int iOn, double dArm, double dClose);
    void vSetThinTolerance(float fTolerance);
    double dGetLength() const { return dLength; }

    static bool bRegisterKind();

private:
    void vSetBoundaryKeywords();
};
