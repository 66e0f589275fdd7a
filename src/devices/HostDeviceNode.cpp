/*
 * Serves one device node over two connections to the same socket path. Ioctls and writes go
 * through iTransact on the request channel, one message out and one reply back, while reads and
 * waiting use the notice channel, so notices never mix with replies. A broken exchange closes the
 * request channel for good and later requests fail with EIO; a request that is merely refused
 * leaves it open. There is no locking, so callers must not overlap requests on one node.
 */
#include "devices/HostDeviceNode.h"

#include "devices/BoardSimProtocol.h"
#include "devices/IoctlCode.h"
#include "devices/UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace KSFamily {

namespace {

using namespace BoardSimProtocol;

// Connects one channel and waits for the stand-in's acceptance.
int iOpenChannel(const std::string& strHostPath, uint32_t uiChannel, int iFlags)
{
    const int iFd = UnixSocket::iConnect(strHostPath);
    if (iFd < 0)
        return -1;
    const SHello stHello{I_MAGIC, I_VERSION, uiChannel, iFlags};
    SReply stReply{};
    int iErr = EIO;
    if (::send(iFd, &stHello, sizeof stHello, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof stHello) &&
        UnixSocket::iWait(iFd, POLLIN, I_REPLY_TIMEOUT_MS) > 0 &&
        ::recv(iFd, &stReply, sizeof stReply, 0) == static_cast<ssize_t>(sizeof stReply)) {
        if (stReply.iResult == 0)
            return iFd;
        iErr = stReply.iErrno > 0 ? stReply.iErrno : EIO;
    }
    ::close(iFd);
    errno = iErr;
    return -1;
}

} // namespace

std::unique_ptr<CDeviceNode> CHostDeviceNode::pclOpen(const std::string& strHostPath, int iFlags)
{
    const int iRequestFd = iOpenChannel(strHostPath, I_CHANNEL_REQUESTS, iFlags);
    if (iRequestFd < 0)
        return nullptr;
    const int iNoticeFd = iOpenChannel(strHostPath, I_CHANNEL_NOTICES, iFlags);
    if (iNoticeFd < 0) {
        // close may overwrite errno, so the cause of the failure is saved around it.
        const int iErr = errno;
        ::close(iRequestFd);
        errno = iErr;
        return nullptr;
    }
    return std::unique_ptr<CDeviceNode>(new CHostDeviceNode(iRequestFd, iNoticeFd));
}

CHostDeviceNode::~CHostDeviceNode()
{
    // Negative once iTransact has closed the channel; closing the old number again could hit a
    // descriptor opened since.
    if (m_iRequestFd >= 0)
        ::close(m_iRequestFd);
    ::close(m_iNoticeFd);
}

int CHostDeviceNode::iTransact(uint32_t uiOperation, uint32_t uiRequest, uint64_t uiValue, const void* pvIn,
                               size_t uiInBytes, void* pvOut, size_t uiOutBytes, size_t* puiOutGot)
{
    if (m_iRequestFd < 0) {
        errno = EIO;
        return -1;
    }
    if (uiInBytes > I_MAX_PAYLOAD || uiOutBytes > I_MAX_PAYLOAD) {
        errno = EINVAL;
        return -1;
    }
    // Header and payload share one buffer so that a single send carries the whole request.
    std::vector<uint8_t> aucMsg(sizeof(SRequest) + uiInBytes);
    const SRequest stRequest{uiOperation, uiRequest, uiValue, static_cast<uint32_t>(uiInBytes), 0};
    std::memcpy(aucMsg.data(), &stRequest, sizeof stRequest);
    if (uiInBytes > 0)
        std::memcpy(aucMsg.data() + sizeof stRequest, pvIn, uiInBytes);

    // Sized for the largest payload, not for uiOutBytes, so an oversized reply reaches the size
    // check below instead of being cut to fit.
    std::vector<uint8_t> aucReply(sizeof(SReply) + I_MAX_PAYLOAD);
    ssize_t iGot = -1;
    int iErr = EIO;
    if (::send(m_iRequestFd, aucMsg.data(), aucMsg.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(aucMsg.size())) {
        const int iReady = UnixSocket::iWait(m_iRequestFd, POLLIN, I_REPLY_TIMEOUT_MS);
        if (iReady > 0)
            iGot = ::recv(m_iRequestFd, aucReply.data(), aucReply.size(), 0);
        else if (iReady == 0)
            iErr = ETIMEDOUT;
    }
    SReply stReply{};
    if (iGot >= static_cast<ssize_t>(sizeof stReply))
        std::memcpy(&stReply, aucReply.data(), sizeof stReply);
    // The first test rules out a failed or short receive before the unsigned subtraction. The
    // stated size must then equal what arrived: a header announcing 24 bytes with 20 behind it is
    // refused, as is a payload larger than the caller's buffer.
    if (iGot < static_cast<ssize_t>(sizeof stReply) ||
        stReply.uiSize != static_cast<size_t>(iGot) - sizeof stReply || stReply.uiSize > uiOutBytes) {
        ::close(m_iRequestFd);
        m_iRequestFd = -1;
        errno = iErr;
        return -1;
    }
    if (stReply.iResult < 0) {
        errno = stReply.iErrno > 0 ? stReply.iErrno : EIO;
        return -1;
    }
    if (stReply.uiSize > 0)
        std::memcpy(pvOut, aucReply.data() + sizeof stReply, stReply.uiSize);
    if (puiOutGot != nullptr)
        *puiOutGot = stReply.uiSize;
    return stReply.iResult;
}

int CHostDeviceNode::iIoctl(uint32_t uiRequest, void* pvArg)
{
    // KSGPS_IOCG_GETLOCATION (0x8058BB01) decodes to direction read and size 0x58, so no payload
    // is sent and 88 bytes are expected back.
    const uint32_t uiDir = IoctlCode::uiDirection(uiRequest);
    const size_t uiSize = IoctlCode::uiSize(uiRequest);
    const bool bIn = (uiDir & IoctlCode::I_DIR_WRITE) != 0;
    const bool bOut = (uiDir & IoctlCode::I_DIR_READ) != 0;
    if ((bIn || bOut) && uiSize > 0 && pvArg == nullptr) {
        errno = EFAULT;
        return -1;
    }
    size_t uiGot = 0;
    const int iResult = iTransact(I_OP_IOCTL, uiRequest, 0, bIn ? pvArg : nullptr, bIn ? uiSize : 0,
                                  bOut ? pvArg : nullptr, bOut ? uiSize : 0, &uiGot);
    if (iResult >= 0 && bOut && uiGot != uiSize) {
        // A driver fills the whole record or fails.
        errno = EIO;
        return -1;
    }
    return iResult;
}

int CHostDeviceNode::iIoctlValue(uint32_t uiRequest, unsigned long ulValue)
{
    return iTransact(I_OP_IOCTL_VALUE, uiRequest, ulValue, nullptr, 0, nullptr, 0, nullptr);
}

ssize_t CHostDeviceNode::iRead(void* pvBuf, size_t uiBytes) { return ::read(m_iNoticeFd, pvBuf, uiBytes); }

ssize_t CHostDeviceNode::iWrite(const void* pvBuf, size_t uiBytes)
{
    // The reply's result is returned as the byte count; more than I_MAX_PAYLOAD bytes fails with
    // EINVAL before anything is sent.
    return iTransact(I_OP_WRITE, 0, 0, pvBuf, uiBytes, nullptr, 0, nullptr);
}

} // namespace KSFamily
