// Where will the vehicle be in so many seconds? Implemented by the
// application model from the vehicle motion model.
#pragma once

#include "geometry/Primitives.h"

namespace Guidance {

class CLocationPredictor {
public:
    virtual ~CLocationPredictor() = default;

    // Displacement (east, north, metres) after dSeconds at the present
    // motion; (0, 0) while the velocity is unknown.
    virtual xy stPredictOffset(double dSeconds) const = 0;
    // The reference point of the last fix plus stPredictOffset(dSeconds).
    virtual xy stPredictLocation(double dSeconds) const = 0;
    // The reference point (easting, northing) of the last fix.
    virtual xy stGetLocation() const = 0;
};

} // namespace Guidance
