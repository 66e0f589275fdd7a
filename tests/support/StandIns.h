// Test helpers for the board stand-ins: boardsim and canmuxd started as
// processes under the current board root (set a TestSupport::CBoardRoot
// first), boardsim's control commands, and a raw client of the multiplexer
// socket that sees and injects frames byte for byte. Link orvane_devices.
#pragma once

#include "BoardRoot.h"
#include "Process.h"

#include "core/BoardPath.h"
#include "devices/BoardSimProtocol.h"
#include "devices/KSCanMux.h"
#include "devices/UnixSocket.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

inline std::string strProgram(const std::string& strName)
{
    return strBinaryDir() + "/platform/" + strName + "/" + strName;
}

// One command on a stand-in's control socket (sequenced packets); the reply
// line, "" when the socket cannot be reached.
inline std::string strControlCommand(const std::string& strSocket, const std::string& strLine)
{
    const int iFd = UnixSocket::iConnect(strSocket);
    if (iFd < 0)
        return "";
    std::string strReply;
    if (::send(iFd, strLine.data(), strLine.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(strLine.size()) &&
        UnixSocket::iWait(iFd, POLLIN, 5000) > 0) {
        char ac[4096];
        const ssize_t iGot = ::recv(iFd, ac, sizeof ac, 0);
        if (iGot > 0)
            strReply.assign(ac, static_cast<size_t>(iGot));
    }
    ::close(iFd);
    return strReply;
}

// boardsim serving the nodes under the current root; bReady() tells it came up.
class CBoardSim {
public:
    CBoardSim() : m_clProcess(strProgram("boardsim")) { m_bReady = m_clProcess.bWaitForOutput("boardsim: ready"); }
    bool bReady() const { return m_bReady; }
    CProcess& rclProcess() { return m_clProcess; }

    // One control command ("get gps.records", "set gps.receiver_type 5");
    // the reply line, "" when the socket cannot be reached.
    static std::string strCommand(const std::string& strLine)
    {
        return strControlCommand(BoardSimProtocol::strControlSocket(), strLine);
    }

private:
    CProcess m_clProcess;
    bool m_bReady = false;
};

// modulesim playing the modules its arguments name ("-c", "15", "-s",
// "steering", "-v", "-d", "steer=300"); bReady() once it is on the bus.
class CModuleSim {
public:
    explicit CModuleSim(const std::vector<std::string>& astrArgs) : m_clProcess(strProgram("modulesim"), astrArgs)
    {
        m_bReady = m_clProcess.bWaitForOutput("modulesim: ready");
    }
    bool bReady() const { return m_bReady; }
    CProcess& rclProcess() { return m_clProcess; }

    // One control command ("send steer 2000000005", "get cable.sections");
    // the reply line, "" when the socket cannot be reached.
    static std::string strCommand(const std::string& strLine)
    {
        return strControlCommand(BoardPath::strRoot() + "/sim/modulesim.ctl", strLine);
    }
    // Host path of the record of every frame the modules received:
    // "<module> <payload hex> <ms since start>" lines.
    static std::string strRecordPath() { return BoardPath::strRoot() + "/sim/modulesim.log"; }

private:
    CProcess m_clProcess;
    bool m_bReady = false;
};

// canmuxd on the multiplexer socket under the current root.
class CCanMuxd {
public:
    explicit CCanMuxd(const std::vector<std::string>& astrArgs = {}) : m_clProcess(strProgram("canmuxd"), astrArgs)
    {
        m_bReady = m_clProcess.bWaitForOutput("canmuxd: ready");
    }
    bool bReady() const { return m_bReady; }
    int iStop() { return m_clProcess.iStop(); }
    CProcess& rclProcess() { return m_clProcess; }

private:
    CProcess m_clProcess;
    bool m_bReady = false;
};

using AFrameBytes = std::array<uint8_t, 15>;

// A raw client of the multiplexer socket: a simulated module or a bus
// monitor. It binds no path of its own, so any number can attach.
class CCanTap {
public:
    CCanTap() : m_iFd(UnixSocket::iConnect(KSCanMux::strServerPath())) {}
    ~CCanTap()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CCanTap(const CCanTap&) = delete;
    CCanTap& operator=(const CCanTap&) = delete;

    bool bConnected() const { return m_iFd >= 0; }
    bool bSend(const void* pv, size_t uiBytes)
    {
        return ::send(m_iFd, pv, uiBytes, MSG_NOSIGNAL) == static_cast<ssize_t>(uiBytes);
    }
    // Sends a valid frame as a module would.
    bool bSendFrame(uint32_t uiId, const std::vector<uint8_t>& aucData, bool bExtended = true)
    {
        AFrameBytes ac{};
        uint8_t aucData8[8] = {};
        for (size_t i = 0; i < aucData.size() && i < 8; ++i)
            aucData8[i] = aucData[i];
        KSCanMux::Packing::bPack(ac.data(), KSCanMux::PC_FRAME_FORMAT, 1, bExtended ? 2 : 1, uiId,
                                 static_cast<int>(aucData.size()), aucData8);
        return bSend(ac.data(), ac.size());
    }
    // The next packet as raw bytes, empty after iTimeoutMs.
    std::vector<uint8_t> aucReceive(int iTimeoutMs = 5000)
    {
        if (UnixSocket::iWait(m_iFd, POLLIN, iTimeoutMs) <= 0)
            return {};
        uint8_t auc[64];
        const ssize_t iGot = ::recv(m_iFd, auc, sizeof auc, 0);
        return iGot > 0 ? std::vector<uint8_t>(auc, auc + iGot) : std::vector<uint8_t>{};
    }

private:
    int m_iFd;
};

// A bus monitor that records every frame from its own thread, with the
// time it arrived, while the test does other things. Start the processes
// first: a fork while this thread allocates can leave the child stuck.
class CBusRecorder {
public:
    struct SFrame {
        std::chrono::steady_clock::time_point tArrived;
        std::vector<uint8_t> aucPacket; // as it crossed the socket
        uint32_t uiId = 0;
        uint8_t aucData[8] = {};
        int iLen = 0;
        bool bExtended = false;
    };

    CBusRecorder() : m_clThread([this] { vRun(); }) {}
    ~CBusRecorder()
    {
        m_bStop = true;
        m_clThread.join();
    }
    CBusRecorder(const CBusRecorder&) = delete;
    CBusRecorder& operator=(const CBusRecorder&) = delete;

    bool bConnected() const { return m_clTap.bConnected(); }
    // The frames so far on this identifier (all for 0).
    std::vector<SFrame> astFrames(uint32_t uiId = 0) const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        std::vector<SFrame> ast;
        for (const SFrame& rst : m_astFrames)
            if (uiId == 0 || rst.uiId == uiId)
                ast.push_back(rst);
        return ast;
    }
    void vClear()
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_astFrames.clear();
    }

private:
    void vRun()
    {
        while (!m_bStop) {
            SFrame st;
            st.aucPacket = m_clTap.aucReceive(50);
            if (st.aucPacket.empty()) {
                // A tap whose daemon went away returns at once: do not spin.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            st.tArrived = std::chrono::steady_clock::now();
            if (!KSCanMux::bDecodeFrame(st.aucPacket.data(), st.aucPacket.size(), &st.uiId, st.aucData, &st.iLen,
                                        &st.bExtended))
                continue;
            std::lock_guard<std::mutex> cl(m_clMutex);
            m_astFrames.push_back(st);
        }
    }

    CCanTap m_clTap;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_clMutex;
    std::vector<SFrame> m_astFrames;
    std::thread m_clThread;
};

// The value below which the fraction of the samples lies (0.5 the median),
// for the timing figures of the process tests; 0 without samples.
inline double dPercentile(std::vector<double> ad, double dFraction)
{
    if (ad.empty())
        return 0.0;
    std::sort(ad.begin(), ad.end());
    return ad[static_cast<size_t>(dFraction * static_cast<double>(ad.size() - 1) + 0.5)];
}

} // namespace TestSupport
