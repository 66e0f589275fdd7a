// Device node backend for the board: the real character device.
#pragma once

#include "devices/DeviceNode.h"

namespace KSFamily {

// Owns its descriptor from pclOpen until destruction, which closes the device.
class CBoardDeviceNode : public CDeviceNode {
public:
    // Returns null when the device cannot be opened.
    static std::unique_ptr<CDeviceNode> pclOpen(const std::string& strPath, int iFlags);
    ~CBoardDeviceNode() override;

    // The descriptor stays owned by the node: callers must not close it.
    int iGetFd() const override { return m_iFd; }
    int iIoctl(uint32_t uiRequest, void* pvArg) override;
    int iIoctlValue(uint32_t uiRequest, unsigned long ulValue) override;
    ssize_t iRead(void* pvBuf, size_t uiBytes) override;
    ssize_t iWrite(const void* pvBuf, size_t uiBytes) override;

private:
    explicit CBoardDeviceNode(int iFd) : m_iFd(iFd) {}
    int m_iFd;
};

} // namespace KSFamily
