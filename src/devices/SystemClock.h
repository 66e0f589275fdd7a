// Setting the system clock (settimeofday). Off the board the request goes to
// the board stand-in, which records it; the host's clock is never touched.
#pragma once

#include <sys/time.h>

namespace KSFamily {

// True when the clock was set (off the board: when the stand-in took it).
bool bSetSystemTime(const timeval& stTime);

} // namespace KSFamily
