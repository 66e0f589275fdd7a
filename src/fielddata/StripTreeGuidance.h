// One guide line of the adaptive curve held as a strip tree, with the
// guidance results of the last position update: distance, steering
// direction, side, bearing to the nearest point, heading error against the
// travel direction, whether the vehicle is beyond one of the two ends, and
// which way along the line it travels.
//
// Headings and bearings are compass radians (clockwise from grid north);
// segment directions are plane angles (counter-clockwise from east). The
// side is named the opposite way to the A-B lines: Right when the point lies
// left of the nearest chord (or on its line), Left when it lies right of it.
#pragma once

#include "fielddata/GuidelineBase.h"
#include "geometry/StripTree.h"

class CStripTreeGuidance : public CompGeom::StripTree::CStripTree {
public:
    // Travel directions along the line.
    static constexpr int I_TRAVEL_AGAINST = 0;    // from its last point to its first
    static constexpr int I_TRAVEL_ALONG = 1;      // from its first point to its last
    static constexpr int I_TRAVEL_UNDECIDED = 2;

    // The tree over [pclFirst, pclEnd), at least two points.
    CStripTreeGuidance(const xy* pclFirst, const xy* pclEnd, double dTolerance);

    // Recomputes every result for the point and the vehicle heading. bNear
    // (the vehicle is close to the line) lets the travel direction be fixed,
    // once for the life of the line.
    void vUpdate(const xy& p, double dHeading, bool bNear);
    // The nearest point of the line is not one of its two end points.
    bool bIsAlongside(const xy& p) const;
    // The foot is the first point of the first chord or the last point of the last one.
    bool bIsEndPoint(const xy& clFoot, const line& stSegment) const;
    xy clStartPoint() const;
    xy clEndPoint() const;
    // The first (bAtEnd false) or last chord; with an extension above 1e-8 m
    // instead the straight continuation of that chord beyond the line by it.
    line stEndSegment(bool bAtEnd, double dExtension) const;

    double m_dSegmentDistance = -200.0; // to the nearest chord (m)
    // The distance to report: m_dSegmentDistance, or beyond an end the
    // distance from the infinite line through the end chord.
    double m_dLineDistance = -100.0;
    CGuidelineBase::ESide m_eSide = CGuidelineBase::Same;
    CGuidelineBase::EDirection m_eDirection = CGuidelineBase::OnLine;
    double m_dBearingToLine = 0.0; // to the foot on the nearest chord, [0, 2 pi)
    double m_dSegmentAngle = 0.0;  // plane angle of the nearest chord
    double m_dHeadingError = 0.0;  // (-pi, pi]; 0 while the travel direction is undecided
    int m_eTravel = I_TRAVEL_UNDECIDED;
    bool m_bBeyondEnd = false;     // the nearest point is the first or the last point
    xy m_clLastPoint = xy(-1.0, -1.0);

private:
    line stFirstChord() const;
    line stLastChord() const;
};
