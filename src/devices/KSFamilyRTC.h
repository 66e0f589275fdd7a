// The board's real-time clock "/dev/rtc0", which holds UTC. The device is
// opened and closed on every call. In the host build the stand-in records a
// set request and never touches the host's clock.
#pragma once

#include <ctime>

namespace KSFamily {
namespace RTC {

// Writes seconds to year, day of week and day of year of the time.
bool bSetTime(const struct tm* pstTime);
// Fills the same eight fields from the clock.
bool bGetTime(struct tm* pstTime);
// The same by value; all fields 0 on failure.
struct tm stGetTime();
// The clock's time since 1970 (UTC rules); -1 on failure.
time_t tGetTime();

} // namespace RTC
} // namespace KSFamily
