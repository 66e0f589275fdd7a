// Test helper: drive paths in a plane (easting, northing in metres;
// bearings clockwise from grid north), shared by the guidance tests and the
// field simulator (platform/fieldsim).
//
// CDrivePath is a chain of straight legs and circular arcs; SPassPlan draws
// the back-and-forth passes over a rectangle with half-circle turns;
// CPathWalk takes poses along a path at a constant speed and rate.
//
// Only the geometry library and the standard library here: no gtest, no
// program-wide state.
#pragma once

#include "geometry/xy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace TestSupport {

constexpr double D_PI = 3.14159265358979323846;

// A place on a drive path and the way the vehicle faces there.
struct SDrivePose {
    xy stPoint;          // easting, northing (m)
    double dBearing;     // of travel, clockwise from north, [0, 2 pi)
    double dDistance;    // along the path from its start (m)
    int iTag;            // of the leg: the caller's label (e.g. a pass number)
};

class CDrivePath {
public:
    CDrivePath(const xy& stStart, double dBearing) : m_stEnd(stStart), m_dEndBearing(dWrap(dBearing)) {}

    void vStraight(double dLength, int iTag)
    {
        assert(dLength > 0.0);
        vAddLeg(dLength, 0.0, iTag);
    }
    // An arc of dRadius metres turning by |dAngle| radians: clockwise (to the
    // right) for a positive angle.
    void vTurn(double dRadius, double dAngle, int iTag)
    {
        assert(dRadius > 0.0 && dAngle != 0.0);
        vAddLeg(dRadius * std::fabs(dAngle), (dAngle > 0.0 ? 1.0 : -1.0) / dRadius, iTag);
    }

    double dLength() const { return m_clLegs.empty() ? 0.0 : m_clLegs.back().dStart + m_clLegs.back().dLength; }
    const xy& stEnd() const { return m_stEnd; }
    double dEndBearing() const { return m_dEndBearing; }

    // The pose dDistance metres from the start (clamped to the path).
    SDrivePose stAt(double dDistance) const
    {
        assert(!m_clLegs.empty());
        dDistance = std::max(0.0, std::min(dDistance, dLength()));
        auto it = std::upper_bound(m_clLegs.begin(), m_clLegs.end(), dDistance,
                                   [](double d, const SLeg& stLeg) { return d < stLeg.dStart; });
        const SLeg& stLeg = *(it - 1);
        const double s = dDistance - stLeg.dStart;
        SDrivePose stPose;
        stPose.dDistance = dDistance;
        stPose.iTag = stLeg.iTag;
        stPose.stPoint = stAlong(stLeg.stStart, stLeg.dBearing, stLeg.dCurvature, s);
        stPose.dBearing = dWrap(stLeg.dBearing + stLeg.dCurvature * s);
        return stPose;
    }

private:
    struct SLeg {
        xy stStart;
        double dBearing;   // at the start
        double dCurvature; // 1/m, positive clockwise; 0 straight
        double dLength;
        double dStart;     // path distance at the start
        int iTag;
    };

    static double dWrap(double dBearing)
    {
        const double d = std::fmod(dBearing, 2.0 * D_PI);
        return d < 0.0 ? d + 2.0 * D_PI : d;
    }

    // s metres along a leg: the bearing b grows by k per metre, so the point
    // moves by the integral of (sin b, cos b).
    static xy stAlong(const xy& p, double b, double k, double s)
    {
        if (k == 0.0)
            return xy(p.x + s * std::sin(b), p.y + s * std::cos(b));
        return xy(p.x + (std::cos(b) - std::cos(b + k * s)) / k, p.y + (std::sin(b + k * s) - std::sin(b)) / k);
    }

    void vAddLeg(double dLength, double dCurvature, int iTag)
    {
        m_clLegs.push_back(SLeg{m_stEnd, m_dEndBearing, dCurvature, dLength, this->dLength(), iTag});
        m_stEnd = stAlong(m_stEnd, m_dEndBearing, dCurvature, dLength);
        m_dEndBearing = dWrap(m_dEndBearing + dCurvature * dLength);
    }

    std::vector<SLeg> m_clLegs;
    xy m_stEnd;
    double m_dEndBearing;
};

// Back-and-forth passes over a rectangle. The field's own frame: u along the
// first pass's direction from its start, v to the right of it (so that pass
// n of an A-B line marked along the first pass lies at v = n widths).
struct SPassPlan {
    xy stOrigin;             // UTM point of u = 0, v = 0
    double dBearing;         // of the u axis
    double dLength;          // of a pass inside the field (m)
    double dRunOut;          // straight run beyond each end before turning (m)
    std::vector<double> clV; // lateral place of each pass in driving order (m)

    xy stToUtm(double u, double v) const
    {
        const double s = std::sin(dBearing), c = std::cos(dBearing);
        // u along (sin, cos); v to the right of it, along (cos, -sin).
        return xy(stOrigin.x + u * s + v * c, stOrigin.y + u * c - v * s);
    }
    // Field frame (u, v) of a UTM point.
    xy stToField(const xy& p) const
    {
        const double s = std::sin(dBearing), c = std::cos(dBearing);
        const double dx = p.x - stOrigin.x, dy = p.y - stOrigin.y;
        return xy(dx * s + dy * c, dx * c - dy * s);
    }

    // Pass k (tag k) runs from u = -run-out to u = length + run-out, the even
    // passes along u and the odd ones back; turns (tag -1) are half circles.
    CDrivePath clPath() const
    {
        assert(!clV.empty());
        CDrivePath clPath(stToUtm(-dRunOut, clV[0]), dBearing);
        for (size_t k = 0; k < clV.size(); ++k) {
            clPath.vStraight(dLength + 2.0 * dRunOut, static_cast<int>(k));
            if (k + 1 == clV.size())
                break;
            // The next pass lies to the right of travel when it is further
            // along v on a pass driven along u, or nearer on one driven back.
            const double dStep = clV[k + 1] - clV[k];
            assert(dStep != 0.0);
            const bool bAlongU = k % 2 == 0;
            const bool bRight = (dStep > 0.0) == bAlongU;
            clPath.vTurn(std::fabs(dStep) / 2.0, bRight ? D_PI : -D_PI, -1);
        }
        return clPath;
    }
};

// Poses every 1/rate seconds at a constant speed along a path, the first at its start.
class CPathWalk {
public:
    CPathWalk(const CDrivePath& rclPath, double dSpeed, double dFixRateHz)
        : m_rclPath(rclPath), m_dStep(dSpeed / dFixRateHz)
    {
        assert(m_dStep > 0.0);
    }
    bool bDone() const { return m_lIndex * m_dStep > m_rclPath.dLength(); }
    SDrivePose stNext() { return m_rclPath.stAt(static_cast<double>(m_lIndex++) * m_dStep); }

private:
    const CDrivePath& m_rclPath;
    double m_dStep;
    long m_lIndex = 0;
};

} // namespace TestSupport
