/*
 * Chooses the node backend at build time: the board one gets the path unchanged, the host one a
 * path mapped by BoardPath.
 */
#include "devices/DeviceNode.h"

#include "core/BoardPath.h"
#include "devices/BoardDeviceNode.h"
#include "devices/HostDeviceNode.h"

namespace KSFamily {

std::unique_ptr<CDeviceNode> pclOpenDeviceNode(const std::string& strBoardPath, int iFlags)
{
#ifdef ORVANE_BOARD
    return CBoardDeviceNode::pclOpen(strBoardPath, iFlags);
#else
    return CHostDeviceNode::pclOpen(BoardPath::strHostPath(strBoardPath), iFlags);
#endif
}

} // namespace KSFamily
