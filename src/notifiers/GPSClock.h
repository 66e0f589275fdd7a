// The clock arithmetic of the GPS notifier (no Qt): the moment a GGA's time
// of day stands for, and the earliest time the clock may be set to.
#pragma once

#include "devices/GpsDriverRecords.h"

#include <sys/time.h>

namespace GPSNotifier {

// The GGA's GPS time of day (seconds + microseconds / 1000000, whole
// seconds) on the system clock's UTC date; the day before when the GPS hour
// lies more than 12 hours after the system's (GPS 23:59:59, system 00:00:05),
// the day after when it lies more than 12 hours before (GPS 00:00:01, system
// 23:59:59). Microseconds 0.
timeval stTimeFromGGA(const KS_STIMEVAL& stGpsTime, const timeval& stSystemNow);

// The start (UTC) of the day the software was built: a receiver with the GPS
// week-rollover fault reports dates 1024 weeks back, and the clock is never
// set before this.
timeval stEarliestClockTime();

} // namespace GPSNotifier
