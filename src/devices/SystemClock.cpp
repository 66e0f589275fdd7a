#include "devices/SystemClock.h"

#ifndef ORVANE_BOARD
#include "devices/DeviceNode.h"
#include "devices/HostSystemRequests.h"

#include <fcntl.h>
#endif

namespace KSFamily {

bool bSetSystemTime(const timeval& stTime)
{
#ifdef ORVANE_BOARD
    return ::settimeofday(&stTime, nullptr) == 0;
#else
    const auto pclNode = pclOpenDeviceNode(PC_HOST_CLOCK_NODE, O_RDWR);
    HOST_STIME st{static_cast<int64_t>(stTime.tv_sec), static_cast<int32_t>(stTime.tv_usec), 0};
    return pclNode && pclNode->iIoctl(HOST_IOCT_SETTIMEOFDAY, &st) == 0;
#endif
}

} // namespace KSFamily
