// Where the boom lies relative to the GPS position reference.
#pragma once

#include "geometry/Primitives.h"

namespace Guidance {

class CBoomOffsetProvider {
public:
    virtual ~CBoomOffsetProvider();

    // Vector (east, north, metres) from the reference to the boom centre.
    virtual xy stGetBoomOffset() const;
    // Distance (m) from the reference to the boom centre along the line of travel.
    virtual double dGetBoomDistance() const = 0;
    // Bearing (rad, clockwise from north) from the reference to the boom centre.
    virtual double dGetBoomBearing() const = 0;
    // The same direction as a mathematical angle (counter-clockwise from east).
    virtual double dGetBoomDirection() const = 0;
    // 0 when the boom lies behind the reference, pi otherwise.
    virtual double dGetBoomSideAngle() const = 0;
    // Whether the direction of travel is known.
    virtual bool bHaveDirection() const = 0;
};

} // namespace Guidance
