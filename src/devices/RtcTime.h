// The eight fields the real-time clock holds (seconds to year, day of week,
// day of year), copied between struct tm and the clock's struct rtc_time,
// which name them alike.
#pragma once

#include <ctime>
#include <linux/rtc.h>

namespace KSFamily {
namespace RTC {

static_assert(RTC_SET_TIME == 0x4024700A && RTC_RD_TIME == 0x80247009, "real-time clock requests");

template <class TFrom, class TTo>
void vCopyClockFields(const TFrom& rstFrom, TTo& rstTo)
{
    rstTo.tm_sec = rstFrom.tm_sec;
    rstTo.tm_min = rstFrom.tm_min;
    rstTo.tm_hour = rstFrom.tm_hour;
    rstTo.tm_mday = rstFrom.tm_mday;
    rstTo.tm_mon = rstFrom.tm_mon;
    rstTo.tm_year = rstFrom.tm_year;
    rstTo.tm_wday = rstFrom.tm_wday;
    rstTo.tm_yday = rstFrom.tm_yday;
}

} // namespace RTC
} // namespace KSFamily
