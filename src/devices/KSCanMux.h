// Client of the CAN multiplexer daemon: every CAN frame of the system goes
// through its local sequenced-packet socket "/tmp/._kscanmux" (under the
// board root in the host build). One connection per process; the client
// binds its own socket at the server path + "." + its process id.
//
// Frame on the socket, both ways, 15 bytes "!BBLB8s": kind 1 (CAN frame),
// identifier format (1 standard, 2 extended), identifier, data length, eight
// data bytes.
#pragma once

#include "modules/Packing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace KSCanMux {

// The multiplexer frames are packed by the same packer as every payload.
namespace Packing {
using ::Packing::bPack;
using ::Packing::bUnpack;
using ::Packing::iCalcSize;
} // namespace Packing

constexpr const char* PC_SERVER_PATH = "/tmp/._kscanmux"; // board path
constexpr const char* PC_FRAME_FORMAT = "!BBLB8s";
constexpr int I_FRAME_BYTES = 15;
constexpr uint8_t I_KIND_CAN_FRAME = 1;
constexpr uint8_t I_FORMAT_STANDARD = 1;
constexpr uint8_t I_FORMAT_EXTENDED = 2;

// Host path of the server socket.
std::string strServerPath();

// The connected descriptor, connecting when needed (one retry after 1 s);
// -1 when no connection can be had. Never ends the process.
int iConnect();
// The descriptor of the current connection without connecting; -1 if none.
int iGetCurrentFd();
// The connected descriptor after at most one connect attempt, without the
// retry's sleep (for callers in an event loop that try again on a timer).
int iConnectOnce();

// Writes one frame; pvData must hold eight readable bytes, iLen goes into
// the length byte unclamped (low 8 bits). iTimeoutMs: 0 write at once, -1
// wait for the socket without limit, > 0 wait at most that long, other
// negative values poll. A connection lost because the daemon went away is
// re-established and the frame sent once more.
bool bSendPacket(uint32_t uiId, const void* pvData, int iLen, int iTimeoutMs, bool bExtended);

// Reads one valid frame (eight bytes into pvData); iTimeoutMs > 0 waits at
// most that long, anything else polls. Packets of another size or kind, or
// with a length above 8, are dropped (false). End of stream closes the
// connection so that the next call connects anew.
bool bReceivePacket(uint32_t* puiId, void* pvData, int* piLen, bool* pbExtended, int iTimeoutMs);

// Closes the connection and removes the client socket path (the exit
// handler; also used when the connection is lost).
void vDisconnect();

// Decodes one received datagram; false unless it is a valid frame.
bool bDecodeFrame(const uint8_t* pucPacket, size_t uiBytes, uint32_t* puiId, uint8_t* pucData8, int* piLen,
                  bool* pbExtended);

} // namespace KSCanMux
