/*
 * Turns the implementer's distance and bearing into an east/north vector.
 */
#include "guidance/BoomOffsetProvider.h"

#include <cmath>

namespace Guidance {

CBoomOffsetProvider::~CBoomOffsetProvider() = default;

xy CBoomOffsetProvider::stGetBoomOffset() const
{
    const double dDistance = dGetBoomDistance();
    const double dBearing = dGetBoomBearing();
    // Bearings start at north, so sine gives east: 10 m at pi/2 is (10, 0).
    return xy(dDistance * std::sin(dBearing), dDistance * std::cos(dBearing));
}

} // namespace Guidance
