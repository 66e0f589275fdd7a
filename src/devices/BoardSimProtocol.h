// Wire format between the device library's host backend and the board
// stand-in (platform/boardsim), which serves every board device node as a
// Unix sequenced-packet socket at the node's host path.
//
// Opening a node makes two connections, each starting with an SHello:
// a request channel (one SRequest datagram, one SReply datagram back) and a
// notice channel, which carries what the node's read() would give (for the
// GPS read node one byte per stored record) and is what callers wait on.
// Integers are in host order: both ends run on the same machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace BoardSimProtocol {

constexpr uint32_t I_MAGIC = 0x5342564F; // "OVBS"
constexpr uint32_t I_VERSION = 1;

enum EChannel : uint32_t { I_CHANNEL_REQUESTS = 1, I_CHANNEL_NOTICES = 2 };

struct SHello {
    uint32_t uiMagic;
    uint32_t uiVersion;
    uint32_t uiChannel;  // EChannel
    int32_t iOpenFlags;  // the open() flags the caller asked for
};

enum EOperation : uint32_t {
    I_OP_IOCTL = 1,       // pointer argument: payload in for write requests, out for read requests
    I_OP_IOCTL_VALUE = 2, // argument passed by value in uiValue
    I_OP_WRITE = 3        // write() of the payload
};

// Followed by uiSize payload bytes.
struct SRequest {
    uint32_t uiOperation; // EOperation
    uint32_t uiRequest;   // ioctl request number
    uint64_t uiValue;
    uint32_t uiSize;
    uint32_t uiReserved;
};

// Followed by uiSize payload bytes. iResult is what the call returns; on -1
// iErrno is the error.
struct SReply {
    int32_t iResult;
    int32_t iErrno;
    uint32_t uiSize;
    uint32_t uiReserved;
};

constexpr size_t I_MAX_PAYLOAD = 4096;
constexpr size_t I_MAX_DATAGRAM = sizeof(SRequest) + I_MAX_PAYLOAD;

// A request that gets no reply within this time fails with ETIMEDOUT.
constexpr int I_REPLY_TIMEOUT_MS = 2000;

// Host paths of the stand-in's own files under the board root: its control
// socket (line commands for tests and simulators) and the records of
// requests it does not apply to the host (e.g. "rtc0.log").
std::string strControlSocket();
std::string strRecordFile(const std::string& strName);
// Appends one line (and its line end) to that record, creating "sim/" when
// needed; false, with a perror() line naming the file, when it cannot.
bool bAppendRecordLine(const std::string& strName, const std::string& strLine);

} // namespace BoardSimProtocol
