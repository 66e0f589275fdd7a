// CAN access of the device library: frames to and from the multiplexer.
#pragma once

#include <cstdint>
#include <functional>

namespace KSFamily {
namespace CAN {

// Identifier format as the rest of the system sees it.
enum EIDType { I_ID_STANDARD = 0, I_ID_EXTENDED = 1 };

// Sends one frame (pvData: eight readable bytes, iLen the data length),
// connecting on first use; false when no connection can be had or the frame
// was not written. Timeout as KSCanMux::bSendPacket.
bool bSendMsg(uint32_t uiId, const void* pvData, int iLen, EIDType eType, int iTimeoutMs);

// Receives one frame (eight bytes into pvData8); eType is I_ID_EXTENDED for
// an extended frame, I_ID_STANDARD for any other.
bool bReceiveMsg(uint32_t* puiId, void* pvData8, int* piLen, EIDType* peType, int iTimeoutMs);

// The multiplexer socket to wait on for frames, connecting on first use; -1
// when no connection can be had. It changes when a lost connection is
// re-established, so watchers fetch it again after a failed read.
int iGetFd();
// As iGetFd, but with a single connect attempt that never sleeps.
int iTryGetFd();
// The descriptor of the current connection, -1 when there is none.
int iGetCurrentFd();

struct SFrame {
    uint32_t uiId = 0;
    uint8_t aucData[8] = {};
    int iLen = 0;
    EIDType eType = I_ID_STANDARD;
};
using FrameHandler = std::function<void(const SFrame&)>;

// Where frames go that are read while a module transport waits for its
// reply (see bWaitForFrames); the CAN notifier installs its router here so
// that no frame is lost to the other modules. An empty handler removes it.
void vSetFrameHandler(FrameHandler fnHandler);

// Waits at most iTimeoutMs for frames on the current connection and reads
// every frame that is waiting: each goes to the installed handler, or to
// fnFallback when none is installed. False (at once) when there is no
// connection, so nothing can arrive.
bool bWaitForFrames(int iTimeoutMs, const FrameHandler& fnFallback);

} // namespace CAN
} // namespace KSFamily
