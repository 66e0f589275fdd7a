// The headland (necklace) pattern's objects ("guidepolygons.gln"): the field
// edge recorded once as a self-closing boundary, a "HEADLAND START" point,
// and guide polygons one guide width inside the boundary.
//
// Calling order: vSetNecklaceWidths; per fix while recording vAddSprayedPoint;
// bReadyToBuild then vBuildGuidePolygon; per fix while guiding vSetVehicle
// then uiSelectNearest.
#pragma once

#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygon.h"
#include "fielddata/PolygonBoundary.h"

#include <cstdint>

class CGuidePolygonSet : public CGeoObjectSet {
public:
    static constexpr double D_NO_POLYGON = 1000000.0; // distance answered without a polygon, metres

    // The boundary being recorded; owned here until the build adds it to the set.
    CPolygonBoundary* m_pclHeadland = nullptr;
    double m_dGuideWidth = 0.0;
    double m_dAutoCloseDist = 0.0;
    uint32_t m_uiPolygonNumber = 0;
    bool m_bBuilding = false;

    // Registers the kinds the file holds and sets the file type GLN.
    CGuidePolygonSet(int iZone, int iHemisphere);
    ~CGuidePolygonSet() override;

    // True without a closed headland boundary, else whether the point (easting, northing) lies inside it.
    virtual bool bInsideGuidePolygon(const xy& stPoint);

    void vSetNecklaceWidths(double dGuideWidth, double dAutoCloseDist);
    void vAddSprayedPoint(CPosition& clPosition);
    // A recorded boundary is closed and waits for its guide polygon.
    bool bReadyToBuild() const;
    void vBuildGuidePolygon();
    void vSetVehicle(const CPosition& clPosition, double dHeading);
    unsigned int uiSelectNearest(double* pdDistance, CGuidePolygon::EDirection* peDirection);
    double dDistanceToPolygonNumber(const CPosition& clPosition, unsigned int uiNumber) const;
    double dGetGuideArea() const;
    unsigned int uiNextPolygonNumber() const;

private:
    bool bHeadlandInSet() const;
    CGuidePolygon* pclGuidePolygon(unsigned int uiNumber) const;
};
