// What the position cycle remembers for the whole program, one value each
// however many models exist: the speed and heading last notified, whether a
// vehicle position and a boundary recording were seen, the time of the last
// recorded point, and the UTM zone and hemisphere fixed by the first fix that
// found one. All start at zero. Inside the model library only; tests reset it
// through tests/support/ModelReset.h.
#pragma once

#include <sys/time.h>

namespace ModelCycle {

struct SMemory {
    double dLastNotifiedSpeed = 0.0;   // m/s
    double dLastNotifiedHeading = 0.0; // rad
    bool bVehiclePositionSeen = false;
    bool bBoundaryRecordingSeen = false;
    timeval stLastRecordedPoint = {0, 0};
    int iUtmZone = 0;
    int iUtmHemisphere = 0;
};

// A function-level static.
SMemory& rstMemory();

} // namespace ModelCycle
