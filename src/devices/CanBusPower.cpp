/*
 * Switches the CAN bus power with one driver request.
 */
#include "devices/CanBusPower.h"

#include "devices/BoardRequests.h"
#include "devices/DeviceNode.h"
#include "devices/KSFamily.h"

#include <cstdio>
#include <fcntl.h>

namespace KSFamily {
namespace CAN {

void vSetBusPower(int iOn)
{
    const auto pclNode = pclOpenDeviceNode("/dev/kscan", O_RDWR);
    if (!pclNode)
        return;
    if (pclNode->iIoctlValue(KSCAN_IOCT_SETBUSPOWER, static_cast<unsigned long>(iOn)) != 0)
        std::perror("ioctl KSCAN_IOCT_SETBUSPOWER");
    // Waits while pclNode is still in scope, so the driver stays open until the bus has settled.
    vSleepHundredths(100);
}

} // namespace CAN
} // namespace KSFamily
