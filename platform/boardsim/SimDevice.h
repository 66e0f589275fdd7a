// A simulated board device: the nodes it serves, the requests each node
// answers, and named properties that tests and simulators read and set
// through the control socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BoardSim {

// One request on a node, as the driver would see it.
struct SCall {
    uint32_t uiRequest = 0;         // ioctl number (0 for write())
    uint64_t uiValue = 0;           // argument passed by value
    const uint8_t* pucIn = nullptr; // record handed in (write direction, write())
    size_t uiInBytes = 0;
    std::vector<uint8_t> aucOut;    // record handed back (read direction)
    int iErrno = 0;                 // set with a result of -1
    std::string strNote;            // what the record file shows of the argument (default: the value)
};

// Result as the ioctl's: >= 0 success, -1 with SCall::iErrno.
using RequestHandler = std::function<int(SCall&)>;

// Kinds of calls a request table entry answers. A record both ways is
// handed in and back at the request's size (V4L2's read-write requests).
enum ECallKind { I_CALL_RECORD_IN, I_CALL_RECORD_OUT, I_CALL_RECORD_INOUT, I_CALL_VALUE, I_CALL_WRITE };

struct SRequestEntry {
    uint32_t uiRequest;
    const char* pcName;
    ECallKind eKind;
    RequestHandler fnHandler;
};

struct SNodeEntry {
    std::string strBoardPath; // e.g. "/dev/ksgps"
    std::vector<SRequestEntry> aclRequests;
    // When set, every open and every request of the node is appended to this
    // record file under "sim/" (all nodes that name the same file share one
    // ordered record).
    std::string strRecordFile = {};
};

// The record file that the board's devices share: one line per open and per
// request, in the order they were served ("/dev/fb0 MXCFB_SET_GBL_ALPHA
// enable=1 alpha=127").
constexpr const char* PC_BOARD_RECORD = "board.log";

struct SProperty {
    std::string strName;                                     // "<device>.<name>"
    std::function<std::string()> fnGet;                      // current value as text
    std::function<bool(const std::string&)> fnSet;           // empty: read-only
};

// Lets a device make a node readable: the bytes reach every reader of the
// node's notice channel as one datagram.
class INoticeSink {
public:
    virtual ~INoticeSink() = default;
    virtual void vNotify(const std::string& strBoardPath, const void* pvBytes, size_t uiBytes) = 0;
};

class CSimDevice {
public:
    virtual ~CSimDevice() = default;
    virtual std::vector<SNodeEntry> aclNodes() = 0;
    virtual std::vector<SProperty> aclProperties() = 0;
};

// Appends one line to a record file under the board root ("sim/<name>"):
// where requests that must never reach the host are kept for tests.
void vRecordLine(const std::string& strFile, const std::string& strLine);

// The devices the stand-in serves (Devices.cpp holds the list).
std::vector<std::unique_ptr<CSimDevice>> aclMakeDevices(INoticeSink& rclSink);

} // namespace BoardSim
