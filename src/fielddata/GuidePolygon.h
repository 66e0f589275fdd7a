// One headland guide polygon: the recorded field edge offset inwards by the
// guide width, followed around the inside of the field.
//
// Records as a polygon with the keywords "$SPGG_" and "$EPGG_"; the header
// carries an empty name.
#pragma once

#include "fielddata/GuidelineBase.h"
#include "fielddata/Polygon.h"
#include "geometry/xy.h"

class CGuidePolygon : public CPolygon {
public:
    // Steering advice: the guidelines' direction type.
    using EDirection = CGuidelineBase::EDirection;
    static constexpr EDirection MoveToLeft = CGuidelineBase::MoveToLeft;
    static constexpr EDirection MoveAhead = CGuidelineBase::MoveAhead;
    static constexpr EDirection MoveToRight = CGuidelineBase::MoveToRight;
    static constexpr EDirection OnLine = CGuidelineBase::OnLine;

    static constexpr double D_MIN_VERTEX_SPACING = 2.0; // metres

    bool m_bSelected = false;
    CPolygon* m_pclSource = nullptr; // not owned
    double m_dGuidanceWidth = 0.0;   // metres inside the source
    CPosition m_clVehiclePos;
    double m_dVehicleAngle = 0.0; // counter-clockwise from east, [-pi, pi]

    CGuidePolygon();
    CGuidePolygon(CPolygon* pclSource, double dWidth);

    static bool bReasonableGuideWidth(double dWidth) { return dWidth > 0.01 && dWidth < 1000000.0; }

    using CPolygon::vAddElement;
    // Drops a position closer than 2 m to the last vertex; one that turns back
    // by more than 120 degrees replaces the last vertex.
    void vAddElement(CPosition* pclPosition) override;
    void vWriteStart(CAgFile* pclTarget) override;
    // Takes the vertices as stored: the adding filter is for building, and
    // run again on what it once built it can move vertices at every load.
    int iGetFromFile(CAgFile* pclSourceFile) override;

    bool bBuildFromSource();
    bool bIsUsableSource(CPolygon* pclSource);
    // dHeading: bearing, radians clockwise from grid north.
    void vSetVehicle(const CPosition& clPosition, double dHeading);
    bool bHaveVehicle() const;
    double dDistanceToPolygon(const CPosition& clPosition, xy* pclNearest) const;
    void vGetGuidance(double* pdDistance, EDirection* peDirection) const;
    bool bIsRegularVertex(const CPosition& a, const CPosition& b, const CPosition& c) const;

    static bool bRegisterKind();

private:
    bool m_bLoading = false; // iGetFromFile runs: vertices pass the filter unchanged
    bool bOffsetVertices();
    // Candidate b moved by the guide width along the joined normals of the triple.
    CPosition clOffsetVertex(const CPosition& a, const CPosition& b, const CPosition& c, bool bRight) const;
};
