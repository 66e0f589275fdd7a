// The position of one location record as the vehicle model takes it: time
// of day from the record's GPS time (UTC), latitude, longitude, altitude and
// the given date, with the fix quality always 2 (the model's quality rules
// then accept it whatever the receiver reported).
#pragma once

#include "core/GPSPosition.h"
#include "devices/KSFamilyGPS.h"

#include <cstdint>

namespace KSFamily {
namespace GPS {

constexpr int I_POSITION_DIFF_STATUS = 2;

// A record whose latitude or longitude cannot be converted gives a position
// without a location (the model refuses it).
CGPSPosition clPositionFromGGA(const SGGA& rstGGA, int32_t iYYDDD);

// The date of the record's GPS time, (year mod 100) x 1000 + day (UTC).
int32_t iGpsDate(const SGGA& rstGGA);

} // namespace GPS
} // namespace KSFamily
