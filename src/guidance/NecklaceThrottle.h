// Thins the points added to the necklace of guide polygons: a point is taken
// only at least 1 s (time of day) and 3 m (east plus north difference) away
// from the last one taken. One throttle serves every necklace addition of the
// process (shared()); tests use their own instances.
#pragma once

#include "core/Position.h"

namespace Guidance {

class CNecklaceThrottle {
public:
    // True when p is taken; it then becomes the last point.
    bool bAccept(const CPosition& p);

    static CNecklaceThrottle& clShared();

private:
    int m_iLastMs = 0;
    double m_dLastEast = 0.0;
    double m_dLastNorth = 0.0;
};

} // namespace Guidance
