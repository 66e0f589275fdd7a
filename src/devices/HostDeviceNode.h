// Device node backend for the host: the board stand-in's socket for the node
// under the board root (see BoardSimProtocol.h).
#pragma once

#include "devices/DeviceNode.h"

namespace KSFamily {

class CHostDeviceNode : public CDeviceNode {
public:
    // strHostPath is the node's socket, e.g. $ORVANE_BOARD_ROOT/dev/ksgps.
    static std::unique_ptr<CDeviceNode> pclOpen(const std::string& strHostPath, int iFlags);
    ~CHostDeviceNode() override;

    // The notice channel: readable when the node would be.
    int iGetFd() const override { return m_iNoticeFd; }
    int iIoctl(uint32_t uiRequest, void* pvArg) override;
    int iIoctlValue(uint32_t uiRequest, unsigned long ulValue) override;
    ssize_t iRead(void* pvBuf, size_t uiBytes) override;
    ssize_t iWrite(const void* pvBuf, size_t uiBytes) override;

private:
    CHostDeviceNode(int iRequestFd, int iNoticeFd) : m_iRequestFd(iRequestFd), m_iNoticeFd(iNoticeFd) {}
    // One request and its reply; the reply payload (at most uiOutBytes) goes
    // to pvOut. A missing or malformed reply fails with errno set and closes
    // the request channel, so no later reply can be taken for another request.
    int iTransact(uint32_t uiOperation, uint32_t uiRequest, uint64_t uiValue, const void* pvIn, size_t uiInBytes,
                  void* pvOut, size_t uiOutBytes, size_t* puiOutGot);

    int m_iRequestFd;
    int m_iNoticeFd;
};

} // namespace KSFamily
