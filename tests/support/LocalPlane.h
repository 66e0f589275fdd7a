// Test helper: positions given in metres from a local origin inside the
// program-wide UTM frame of TestSupport::CUtmFrame(50.0, 8.5) (zone 32 north),
// so that fixtures read like plane drawings while the code sees UTM-sized
// coordinates.
#pragma once

#include "UtmFrame.h"

#include "core/Position.h"
#include "geometry/xy.h"

namespace TestSupport {

constexpr double I_ORIGIN_EAST = 464000.0;
constexpr double I_ORIGIN_NORTH = 5539000.0;

// A position with a fix, x metres east and y metres north of the origin.
inline CPosition clAt(double x, double y)
{
    return CPosition(I_ORIGIN_EAST + x, I_ORIGIN_NORTH + y, -1, -1);
}

inline xy stLocal(const CPosition& cl) { return xy(cl.dEasting - I_ORIGIN_EAST, cl.dNorthing - I_ORIGIN_NORTH); }

} // namespace TestSupport
