/*
 * Opens a device node on demand and keeps it, and empties a descriptor's notice bytes without
 * blocking.
 */
#include "devices/KeptNode.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace KSFamily {

CDeviceNode* CKeptNode::pclOpen()
{
    if (!m_pclNode)
        m_pclNode = pclOpenDeviceNode(m_strBoardPath, m_iFlags);
    return m_pclNode.get();
}

int CKeptNode::iGetFd()
{
    CDeviceNode* pcl = pclOpen();
    return pcl != nullptr ? pcl->iGetFd() : -1;
}

int iDrainNotices(int iFd)
{
    int iDrained = 0;
    char ac[256];
    // The limit is tested before each read: sixteen full reads of 256 bytes reach 4096 and end the
    // loop, so a busy node cannot hold the caller. A negative descriptor skips the loop and gives
    // 0.
    while (iFd >= 0 && iDrained < 4096) {
        pollfd st{iFd, POLLIN, 0};
        const int iReady = ::poll(&st, 1, 0);
        if (iReady < 0 && errno == EINTR)
            continue;
        if (iReady <= 0 || (st.revents & POLLIN) == 0)
            break;
        const ssize_t iGot = ::read(iFd, ac, sizeof ac);
        if (iGot < 0 && errno == EINTR)
            continue;
        if (iGot < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (iGot <= 0)
            return -1; // the node hung up: it stays readable for ever
        iDrained += static_cast<int>(iGot);
    }
    return iDrained;
}

} // namespace KSFamily
