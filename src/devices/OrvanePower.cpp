/*
 * Switches the board off through a device request and passes CAN bus power on to KSFamily::CAN;
 * vPowerOff flushes the file systems first, because data still in memory would be lost with the
 * power.
 */
#include "devices/OrvanePower.h"

#include "devices/BoardRequests.h"
#include "devices/CanBusPower.h"
#include "devices/DeviceNode.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Orvane {

bool bIsEmbedded() { return true; }

void vPowerOff()
{
#ifdef ORVANE_BOARD
    ::sync();
#endif
    const auto pclNode = KSFamily::pclOpenDeviceNode("/dev/kspow", O_RDONLY);
    if (!pclNode) {
        std::perror("open(/dev/kspw)");
        return;
    }
    if (pclNode->iIoctlValue(KSPOW_IOC_POWOFF, 0) != 0)
        std::perror("ioctl(fd, KSPOW_IOC_POWOFF)");
}

void vSetCanBusPower(int iOn) { KSFamily::CAN::vSetBusPower(iOn); }

} // namespace Orvane
