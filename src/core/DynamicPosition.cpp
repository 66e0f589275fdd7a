/*
 * Treats a grid position as a plane vector that can be shifted, added, subtracted and rotated.
 * Each changing method computes both new coordinates first and passes them to vStoreGrid together;
 * the position must already hold data, which the asserts check.
 */
#include "core/DynamicPosition.h"

#include <cassert>
#include <cmath>

void CDynamicPosition::vAdd(double dEast, double dNorth)
{
    assert(iFlagState(CPosition::BIT_HAVE_DATA));
    vStoreGrid(dEasting + dEast, dNorthing + dNorth);
}

CDynamicPosition& CDynamicPosition::operator+=(const CPosition& clPosition)
{
    assert(clPosition.iFlagState(CPosition::BIT_HAVE_DATA));
    assert(iFlagState(CPosition::BIT_HAVE_DATA));
    vStoreGrid(dEasting + clPosition.dEasting, dNorthing + clPosition.dNorthing);
    return *this;
}

CDynamicPosition& CDynamicPosition::operator-=(const CPosition& clPosition)
{
    assert(clPosition.iFlagState(CPosition::BIT_HAVE_DATA));
    assert(iFlagState(CPosition::BIT_HAVE_DATA));
    vStoreGrid(dEasting - clPosition.dEasting, dNorthing - clPosition.dNorthing);
    return *this;
}

void CDynamicPosition::vRotate(double dAngle)
{
    assert(iFlagState(CPosition::BIT_HAVE_DATA));
    const double r = std::sqrt(dEasting * dEasting + dNorthing * dNorthing);
    if (r <= 0.01)
        return;
    // An easting below 0.01 m counts as zero, so the point is taken to lie straight north or south
    // by the sign of its northing. Thus (0, 5) turned by pi/2 goes from angle pi/2 to pi, about
    // (-5, 0).
    double a = dEasting * dEasting < 1e-4 ? std::copysign(CDefine::HALFPI, dNorthing) : std::atan2(dNorthing, dEasting);
    a += dAngle;
    vStoreGrid(r * std::cos(a), r * std::sin(a));
}

double CDynamicPosition::dGetAngleTo(const CPosition& clOther) const
{
    double dE = dEasting - clOther.dEasting;
    const double dN = dNorthing - clOther.dNorthing;
    // The sign is kept so the vector stays on its side; two equal positions give angle 0.
    if (std::fabs(dE) < 0.01)
        dE = dE >= 0.0 ? 0.01 : -0.01;
    return std::atan2(dN, dE);
}
