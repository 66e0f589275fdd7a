// The GPS notifier's clock arithmetic on any GPS time a relay could store and
// any system clock: the time set keeps the GPS time of day and lies within a
// day of the system clock's date; no overflow (UBSan).
#include "notifiers/GPSClock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 12)
        return 0;
    KS_STIMEVAL stGps;
    std::memcpy(&stGps, pucData, sizeof stGps);
    uint32_t uiSystem;
    std::memcpy(&uiSystem, pucData + 8, sizeof uiSystem);
    // System clocks from 1970 to 2106.
    const timeval stSystem{static_cast<time_t>(uiSystem), 0};
    const timeval stSet = GPSNotifier::stTimeFromGGA(stGps, stSystem);
    const auto llFloorDiv = [](int64_t ll) { return ll >= 0 ? ll / 86400 : -((-ll + 86399) / 86400); };
    const int64_t llGps = static_cast<int64_t>(stGps.iSec) + stGps.iUsec / 1000000;
    const int64_t llSet = static_cast<int64_t>(stSet.tv_sec);
    if (stSet.tv_usec != 0 || llSet - llFloorDiv(llSet) * 86400 != llGps - llFloorDiv(llGps) * 86400 ||
        std::llabs(llFloorDiv(llSet) - llFloorDiv(static_cast<int64_t>(stSystem.tv_sec))) > 1)
        std::abort();
    return 0;
}
