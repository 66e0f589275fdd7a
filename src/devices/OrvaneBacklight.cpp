/*
 * Sets the display brightness through a device node that stays open between calls.
 */
#include "devices/OrvaneBacklight.h"

#include "devices/BoardRequests.h"
#include "devices/KeptNode.h"

#include <cassert>
#include <cstdio>
#include <fcntl.h>

namespace Orvane {
namespace Backlight {

void vSetBrightness(int iLevel)
{
    assert(iLevel >= 0);
    assert(iLevel < 256);
    static KSFamily::CKeptNode s_clNode("/dev/ks8051_backlite", O_RDONLY);
    KSFamily::CDeviceNode* pcl = s_clNode.pclIfOpen();
    if (pcl == nullptr && (pcl = s_clNode.pclOpen()) == nullptr) {
        std::perror("open(KS_BACKLIGHT_DEVICE_FILE)");
        return;
    }
    // A level of 50 goes out as 12750 / 100 = 127. A failed request is only printed, and the node
    // stays open.
    if (pcl->iIoctlValue(KSBKLT_IOCT_SET, static_cast<unsigned long>(iPercentToDeviceLevel(iLevel))) != 0)
        std::perror("ioctl(iBacklightFD, KSBKLT_IOCT_SET)");
}

} // namespace Backlight
} // namespace Orvane
