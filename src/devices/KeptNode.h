// A board device node that the library opens once and keeps for the life of
// the process (the board's device descriptors are process-wide).
#pragma once

#include "devices/DeviceNode.h"

#include <memory>
#include <string>

namespace KSFamily {

class CKeptNode {
public:
    CKeptNode(const char* pcBoardPath, int iFlags) : m_strBoardPath(pcBoardPath), m_iFlags(iFlags) {}

    // The node, opened now when it is not open; nullptr (errno set) when it
    // cannot be opened.
    CDeviceNode* pclOpen();
    // The node when it is open, else nullptr; never opens.
    CDeviceNode* pclIfOpen() const { return m_pclNode.get(); }
    // The node's descriptor, opening it when needed; -1 when it cannot be opened.
    int iGetFd();
    void vClose() { m_pclNode.reset(); }

private:
    std::string m_strBoardPath;
    int m_iFlags;
    std::unique_ptr<CDeviceNode> m_pclNode;
};

// Reads and drops every notice byte waiting on a node's descriptor without
// blocking, so that a level-triggered watcher does not see the same readiness
// again; at most 4096 bytes per call. The number of bytes read, or -1 when
// the node hung up or failed (its descriptor then stays readable: stop
// watching it).
int iDrainNotices(int iFd);

} // namespace KSFamily
