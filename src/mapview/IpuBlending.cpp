/*
 * Sends blending requests to the display controller through ioctls on its device node. Enabling
 * sends global alpha and then the colour key, while disabling sends only the alpha request. Each
 * call opens a node of its own, held by a unique_ptr until the call returns, so no state is kept
 * between calls.
 */
#include "mapview/IpuBlending.h"

#include "devices/BoardRequests.h"
#include "devices/DeviceNode.h"

#include <cstdio>
#include <fcntl.h>

namespace {

constexpr uint32_t UI_FOREGROUND_CHANNEL = 0x0A6FF7FF; // the driver's synchronous foreground channel
constexpr uint32_t UI_KEY_COLOUR = 0x080408;          // RGB (8, 4, 8)

std::unique_ptr<KSFamily::CDeviceNode> pclOpen()
{
    std::unique_ptr<KSFamily::CDeviceNode> pcl = KSFamily::pclOpenDeviceNode("/dev/mxc_ipu", O_RDWR);
    if (!pcl)
        std::perror("ERROR opening /dev/mxc_ipu:");
    return pcl;
}

void vSetGlobalAlpha(KSFamily::CDeviceNode& rclNode, bool bEnable, uint8_t ucAlpha)
{
    SIpuGlobalAlpha st{bEnable ? 1 : 0, ucAlpha, {0, 0, 0}};
    if (rclNode.iIoctl(IPU_SDC_SET_GLOBAL_ALPHA, &st) != 0)
        std::perror("ERROR IPU_SDC_SET_GLOBAL_ALPHA ioctl:");
}

} // namespace

void ipu_blending_enable()
{
    std::unique_ptr<KSFamily::CDeviceNode> pclNode = pclOpen();
    if (!pclNode)
        return;
    vSetGlobalAlpha(*pclNode, true, 255);
    SIpuColorKey st{UI_FOREGROUND_CHANNEL, 1, UI_KEY_COLOUR};
    // Sent even when the alpha request failed, because vSetGlobalAlpha reports its error without
    // returning it.
    if (pclNode->iIoctl(IPU_SDC_SET_COLOR_KEY, &st) != 0)
        std::perror("ERROR IPU_SDC_SET_COLOR_KEY ioctl:");
}

void ipu_blending_disable()
{
    std::printf("%s:%d (%s)\n", "ipu_blending_disable", __LINE__, __FILE__);
    // Pushes the trace line out before the device is touched.
    std::fflush(stdout);
    std::unique_ptr<KSFamily::CDeviceNode> pclNode = pclOpen();
    if (!pclNode)
        return;
    vSetGlobalAlpha(*pclNode, false, 0);
}
