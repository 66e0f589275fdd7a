/*
 * Supplies plane geometry for guidance: signed distances from a line, angle differences,
 * perpendicular feet and points at a given angle. stMakePrecomputes turns two points into line
 * coefficients once, and dLineValue reuses them for each position tested. The functions keep no
 * state between calls.
 */
#include "fielddata/LineMaths.h"

#include "geometry/Constants.h"
#include "geometry/Primitives.h"

#include <cassert>
#include <cmath>

namespace Guidance {

using CompGeom::I_HALF_PI;
using CompGeom::I_PI;
using CompGeom::I_TWO_PI;

SDistPrecomputes stMakePrecomputes(double x0, double y0, double x1, double y1)
{
    // dLength becomes the divisor in dLineValue, so coincident points would give no usable
    // distance.
    assert(! (x0==x1 && y0==y1));
    SDistPrecomputes st;
    st.dA = y0 - y1;
    st.dB = x1 - x0;
    st.dC = x0 * y1 - x1 * y0;
    st.dLength = std::sqrt(st.dA * st.dA + st.dB * st.dB);
    st.dX0 = x0;
    st.dY0 = y0;
    st.dX1 = x1;
    st.dY1 = y1;
    return st;
}

SDistPrecomputes stMakePrecomputes(const xy& p0, const xy& p1) { return stMakePrecomputes(p0.x, p0.y, p1.x, p1.y); }

SDistPrecomputes stMakePrecomputes(const CPosition& clP0, const CPosition& clP1)
{
    return stMakePrecomputes(clP0.dEasting, clP0.dNorthing, clP1.dEasting, clP1.dNorthing);
}

double dLineValue(const xy& p, const SDistPrecomputes& stLine)
{
    return (stLine.dA * p.x + stLine.dB * p.y + stLine.dC) / stLine.dLength;
}

double dLineValue(const CPosition& clP, const SDistPrecomputes& stLine)
{
    return dLineValue(xy(clP.dEasting, clP.dNorthing), stLine);
}

double dLineAngleDifference(double dA, double dB)
{
    double dT = dA - dB;
    // Adds two full turns, of which the next step takes one off: 0.1 - 3.0 = -2.9 becomes 9.67,
    // 3.38, -2.9 and, after the half-turn fold, 0.24.
    if (dT < 0.0)
        dT += 2.0 * I_TWO_PI;
    if (dT > I_TWO_PI)
        dT -= I_TWO_PI;
    if (dT > I_PI)
        dT -= I_TWO_PI;
    if (dT > I_HALF_PI)
        dT -= I_PI;
    else if (dT < -I_HALF_PI)
        dT += I_PI;
    return dT;
}

double dAngleBetween(double dA, double dB)
{
    const double dT = std::fabs(dNormalizeAngle(dA) - dNormalizeAngle(dB));
    return dT < I_TWO_PI - dT ? dT : I_TWO_PI - dT;
}

double dAngleFromTo(double dA, double dB) { return dB >= dA ? dB - dA : I_TWO_PI - dA + dB; }

double dNormalizeAngle(double dAngle) { return CompGeom::Primitives::dNormalizeAngle(dAngle); }

xy clProjectOntoLine(const line& clSegment, const xy& q)
{
    const xy stDir = clSegment.p1 - clSegment.p0;
    const xy stRel = q - clSegment.p0;
    // Fraction along the segment, not clamped to its ends: for (0, 0) to (10, 0) and q (15, 3) it
    // is 1.5, so the foot is (15, 0).
    const double dT = (stRel.x * stDir.x + stRel.y * stDir.y) / (stDir.x * stDir.x + stDir.y * stDir.y);
    return clSegment.p0 + stDir * dT;
}

double dProjectOntoLine(const line& clSegment, const xy& q, xy* pstFoot)
{
    *pstFoot = clProjectOntoLine(clSegment, q);
    // q is read again after the foot has been stored, so pstFoot must not point at q.
    const xy stD = q - *pstFoot;
    return stD.x * stD.x + stD.y * stD.y;
}

xy clPointAt(const xy& p, double dAngle, double dDistance, int iConvention)
{
    switch (iConvention) {
    case I_BEARING:
        return xy(p.x + dDistance * std::sin(dAngle), p.y + dDistance * std::cos(dAngle));
    case I_DIRECTION:
        return xy(p.x + dDistance * std::cos(dAngle), p.y + dDistance * std::sin(dAngle));
    default:
        return xy(0.0, 0.0);
    }
}

void vPointAt(const xy& p, double dAngle, double dDistance, xy* pstOut, int iConvention)
{
    // Tested first because clPointAt returns (0, 0) for another convention, which would overwrite
    // the caller's point.
    if (iConvention == I_BEARING || iConvention == I_DIRECTION)
        *pstOut = clPointAt(p, dAngle, dDistance, iConvention);
}

} // namespace Guidance
