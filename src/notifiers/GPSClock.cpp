/*
 * Turns a GPS time of day into a full UTC time by borrowing the date from the system clock, and
 * gives the midnight that serves as lower limit for setting the clock.
 */
#include "notifiers/GPSClock.h"

#include "core/SuiteVersions.h"

#include <cstdint>
#include <ctime>

namespace GPSNotifier {

namespace {
constexpr int64_t I_SECONDS_PER_DAY = 86400;
constexpr int I_HALF_DAY_HOURS = 12;
} // namespace

timeval stTimeFromGGA(const KS_STIMEVAL& stGpsTime, const timeval& stSystemNow)
{
    // 64 bits: the record's words may hold anything a relay wrote.
    const int64_t llSeconds = static_cast<int64_t>(stGpsTime.iSec) + stGpsTime.iUsec / 1000000;
    // The second modulo lifts negative remainders into the day: -1 becomes 86399, which is
    // 23:59:59.
    const int64_t llOfDay = ((llSeconds % I_SECONDS_PER_DAY) + I_SECONDS_PER_DAY) % I_SECONDS_PER_DAY;
    const int iHours = static_cast<int>(llOfDay / 3600);

    const time_t tNow = stSystemNow.tv_sec;
    struct tm stTime{};
    gmtime_r(&tNow, &stTime);
    const int iSystemHours = stTime.tm_hour;
    stTime.tm_hour = iHours;
    stTime.tm_min = static_cast<int>(llOfDay / 60 % 60);
    stTime.tm_sec = static_cast<int>(llOfDay % 60);
    // Only whole hours are compared, and exactly 12 apart keeps the date: system 11:59 with GPS
    // 23:00 stays on the same day.
    if (iHours > iSystemHours + I_HALF_DAY_HOURS)
        --stTime.tm_mday; // normalised by timegm
    else if (iHours + I_HALF_DAY_HOURS < iSystemHours)
        ++stTime.tm_mday;
    timeval stOut;
    stOut.tv_sec = ::timegm(&stTime);
    stOut.tv_usec = 0;
    return stOut;
}

timeval stEarliestClockTime()
{
    timeval stBuild = SuiteVersions::stBuildTime();
    // Days in this count are multiples of 86400, so 100000 is cut to 86400.
    stBuild.tv_sec -= stBuild.tv_sec % I_SECONDS_PER_DAY;
    stBuild.tv_usec = 0;
    return stBuild;
}

} // namespace GPSNotifier
