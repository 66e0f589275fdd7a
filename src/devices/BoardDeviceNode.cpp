/*
 * Passes each operation straight to the system call on one open descriptor, so failures come back
 * as -1 with the reason in errno.
 */
#include "devices/BoardDeviceNode.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace KSFamily {

std::unique_ptr<CDeviceNode> CBoardDeviceNode::pclOpen(const std::string& strPath, int iFlags)
{
    // O_CLOEXEC keeps the device from staying open in programs that this process executes.
    const int iFd = ::open(strPath.c_str(), iFlags | O_CLOEXEC);
    if (iFd < 0)
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<CDeviceNode>(new CBoardDeviceNode(iFd));
}

CBoardDeviceNode::~CBoardDeviceNode() { ::close(m_iFd); }

int CBoardDeviceNode::iIoctl(uint32_t uiRequest, void* pvArg) { return ::ioctl(m_iFd, uiRequest, pvArg); }

int CBoardDeviceNode::iIoctlValue(uint32_t uiRequest, unsigned long ulValue)
{
    return ::ioctl(m_iFd, uiRequest, ulValue);
}

ssize_t CBoardDeviceNode::iRead(void* pvBuf, size_t uiBytes) { return ::read(m_iFd, pvBuf, uiBytes); }

ssize_t CBoardDeviceNode::iWrite(const void* pvBuf, size_t uiBytes) { return ::write(m_iFd, pvBuf, uiBytes); }

} // namespace KSFamily
