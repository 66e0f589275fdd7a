// The stand-in's server: one listening socket per device node at the node's
// host path, and the control socket. Single-threaded poll() loop that ends
// on a stop signal (devices/StopSignals.h).
#pragma once

#include "SimDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BoardSim {

class CServer : public INoticeSink {
public:
    CServer() = default;
    ~CServer() override;
    CServer(const CServer&) = delete;
    CServer& operator=(const CServer&) = delete;

    // Creates the devices and listens on every node; false (with a message
    // on stderr) when a socket cannot be made.
    bool bStart();
    // Serves until a stop signal arrives (StopSignals::bInstall() first).
    void vRun();

    void vNotify(const std::string& strBoardPath, const void* pvBytes, size_t uiBytes) override;

private:
    struct SNode {
        std::string strBoardPath;
        std::string strHostPath;
        int iListenFd = -1;
        std::vector<SRequestEntry> aclRequests;
        std::string strRecordFile; // empty: not recorded
    };
    // A fault a test asked for, applied once to the next call of the request.
    enum EFault { I_FAULT_ERROR, I_FAULT_SHORT, I_FAULT_LONG };
    struct SConnection {
        int iFd = -1;
        int iNode = -1;        // index into m_aclNodes; -1 for a control connection
        uint32_t uiChannel = 0; // 0 until the hello arrived
    };

    void vAccept(int iListenFd, int iNode);
    void vServe(SConnection& rstConn);
    void vHello(SConnection& rstConn, const uint8_t* puc, size_t uiBytes);
    void vRequest(SConnection& rstConn, const uint8_t* puc, size_t uiBytes);
    void vControl(SConnection& rstConn, const std::string& strLine);
    std::string strCommand(const std::string& strLine);
    std::string strFault(std::istream& rclArgs);
    void vRecord(const SNode& rstNode, const std::string& strLine);
    void vClose(SConnection& rstConn);

    std::vector<std::unique_ptr<CSimDevice>> m_aclDevices;
    std::vector<SNode> m_aclNodes;
    std::vector<SProperty> m_aclProperties;
    std::string m_strControlPath;
    int m_iControlFd = -1;
    std::vector<SConnection> m_aclConnections;
    std::map<std::pair<std::string, std::string>, EFault> m_aeFaults; // (board path, request name)
};

} // namespace BoardSim
