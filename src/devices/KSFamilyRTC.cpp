#include "devices/KSFamilyRTC.h"

#include "devices/DeviceNode.h"

#include <fcntl.h>
#include <linux/rtc.h>

namespace KSFamily {
namespace RTC {

static_assert(RTC_SET_TIME == 0x4024700A && RTC_RD_TIME == 0x80247009, "real-time clock requests");

bool bSetTime(const struct tm* pstTime)
{
    const auto pclNode = pclOpenDeviceNode("/dev/rtc0", O_RDWR);
    if (!pclNode)
        return false;
    rtc_time stRtc{};
    stRtc.tm_sec = pstTime->tm_sec;
    stRtc.tm_min = pstTime->tm_min;
    stRtc.tm_hour = pstTime->tm_hour;
    stRtc.tm_mday = pstTime->tm_mday;
    stRtc.tm_mon = pstTime->tm_mon;
    stRtc.tm_year = pstTime->tm_year;
    stRtc.tm_wday = pstTime->tm_wday;
    stRtc.tm_yday = pstTime->tm_yday;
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
    pstTime->tm_sec = stRtc.tm_sec;
    pstTime->tm_min = stRtc.tm_min;
    pstTime->tm_hour = stRtc.tm_hour;
    pstTime->tm_mday = stRtc.tm_mday;
    pstTime->tm_mon = stRtc.tm_mon;
    pstTime->tm_year = stRtc.tm_year;
    pstTime->tm_wday = stRtc.tm_wday;
    pstTime->tm_yday = stRtc.tm_yday;
    return true;
}

struct tm stGetTime()
{
    struct tm st{};
    if (!bGetTime(&st))
        st = tm{};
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
