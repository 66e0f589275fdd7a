// One open device node of the board: the narrow boundary between the device
// library and the hardware. The board backend (ORVANE_BOARD) uses open, read,
// write and ioctl on the real node; the host backend talks to the board
// stand-in's socket for the node under the board root. Code above this
// cannot tell which one runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

namespace KSFamily {

class CDeviceNode {
public:
    virtual ~CDeviceNode() = default;

    // Descriptor to wait on for readability (select/poll), as the node's own.
    virtual int iGetFd() const = 0;
    // ioctl with a pointer argument; the size and direction come from the
    // request number. Returns the request's result, -1 with errno on failure.
    virtual int iIoctl(uint32_t uiRequest, void* pvArg) = 0;
    // ioctl with an integer argument passed by value.
    virtual int iIoctlValue(uint32_t uiRequest, unsigned long ulValue) = 0;
    virtual ssize_t iRead(void* pvBuf, size_t uiBytes) = 0;
    virtual ssize_t iWrite(const void* pvBuf, size_t uiBytes) = 0;
};

// Opens the node at a board path ("/dev/ksgps") with open() flags; nullptr
// with errno set when it cannot be opened.
std::unique_ptr<CDeviceNode> pclOpenDeviceNode(const std::string& strBoardPath, int iFlags);

} // namespace KSFamily
