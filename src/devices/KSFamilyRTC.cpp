#include "devices/KSFamilyRTC.h"

#include "devices/DeviceNode.h"
#include "devices/RtcTime.h"

#include <fcntl.h>

namespace KSFamily {
namespace RTC {

bool bSetTime(const struct tm* pstTime)
{
    const auto pclNode = pclOpenDeviceNode("/dev/rtc0", O_RDWR);
    if (!pclNode)
        return false;
    rtc_time stRtc{};
    vCopyClockFields(*pstTime, stRtc);
    return pclNode->iIoctl(RTC_SET_TIME, &stRtc) == 0;
}

bool bGetTime(struct tm* pstTime)
{
    const auto pclNode = pclOpenDeviceNode("/dev/rtc0", O_RDONLY);
    if (!pclNode)
        return false;
    rtc_time stRtc{};
    if (pclNode->iIoctl(RTC_RD_TIME, &stRtc) != 0)
        return false;
    vCopyClockFields(stRtc, *pstTime);
    return true;
}

struct tm stGetTime()
{
    struct tm st{}; // stays zero when the clock cannot be read
    bGetTime(&st);
    return st;
}

time_t tGetTime()
{
    struct tm st{};
    if (!bGetTime(&st))
        return -1;
    // The clock holds UTC: local rules (mktime) would shift it by the zone.
    return ::timegm(&st);
}

} // namespace RTC
} // namespace KSFamily
