// The stand-ins end on every stop, wherever in their loop it lands: a table
// of moments (idle, right after a reply, with requests still queued, a burst
// of stops after many replies, a client connecting, under a stream of
// requests that does not let up, SIGINT), each tried many times. Every time
// the daemon must exit within a bound, with status 0 and the sockets it made
// removed.
#include "devices/BoardSimProtocol.h"

#include "BoardRoot.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace {

using namespace TestSupport;

constexpr int I_TRIES = 8;          // of each moment
constexpr int I_REQUESTS = 40;      // short requests before a stop
constexpr int I_EXIT_BOUND_MS = 5000; // a lost stop never ends

// A daemon under test with one client of its own.
class IStandIn {
public:
    virtual ~IStandIn() = default;
    virtual CProcess& rclProcess() = 0;
    // One short request, its answer awaited; false when none came.
    virtual bool bExchange() = 0;
    // One short request, the answer left unread.
    virtual bool bSendOnly() = 0;
    // Connects one more client (kept until the daemon is gone).
    virtual bool bConnectClient() = 0;
    // A socket of the rig that is not the daemon's ("" for none).
    virtual std::string strNotItsSocket() const { return ""; }
};

// A sequenced-packet connection, closed with the object.
class CConnection {
public:
    explicit CConnection(const std::string& strPath) : m_iFd(UnixSocket::iConnect(strPath)) {}
    ~CConnection()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    bool bSend(const std::string& str) const
    {
        return m_iFd >= 0 && ::send(m_iFd, str.data(), str.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(str.size());
    }
    std::string strReceive() const
    {
        char ac[256];
        if (UnixSocket::iWait(m_iFd, POLLIN, 5000) <= 0)
            return "";
        const ssize_t iGot = ::recv(m_iFd, ac, sizeof ac, 0);
        return iGot > 0 ? std::string(ac, static_cast<size_t>(iGot)) : std::string();
    }

private:
    int m_iFd;
};

// boardsim, asked "ping" on its control socket; clients open a node.
class CBoardSimStandIn : public IStandIn {
public:
    CProcess& rclProcess() override { return m_clSim.rclProcess(); }
    bool bExchange() override { return m_clControl.bSend("ping") && m_clControl.strReceive() == "ok"; }
    bool bSendOnly() override { return m_clControl.bSend("ping"); }
    bool bConnectClient() override
    {
        m_aclClients.push_back(std::make_unique<CConnection>(BoardPath::strHostPath("/dev/ksgps")));
        const BoardSimProtocol::SHello st{BoardSimProtocol::I_MAGIC, BoardSimProtocol::I_VERSION,
                                          BoardSimProtocol::I_CHANNEL_NOTICES, 0};
        return m_aclClients.back()->bSend(std::string(reinterpret_cast<const char*>(&st), sizeof st));
    }
    bool bReady() const { return m_clSim.bReady(); }

private:
    CBoardSim m_clSim;
    CConnection m_clControl{BoardSimProtocol::strControlSocket()};
    std::vector<std::unique_ptr<CConnection>> m_aclClients;
};

// canmuxd, relaying one frame from one tap to the other.
class CCanMuxdStandIn : public IStandIn {
public:
    CProcess& rclProcess() override { return m_clMux.rclProcess(); }
    bool bExchange() override { return bSendOnly() && m_clTo.aucReceive().size() == KSCanMux::I_FRAME_BYTES; }
    bool bSendOnly() override { return m_clFrom.bSendFrame(0x18EFFFC0, {0x01}); }
    bool bConnectClient() override
    {
        m_aclClients.push_back(std::make_unique<CCanTap>());
        return m_aclClients.back()->bConnected();
    }
    bool bReady() const { return m_clMux.bReady(); }

private:
    CCanMuxd m_clMux;
    CCanTap m_clFrom, m_clTo;
    std::vector<std::unique_ptr<CCanTap>> m_aclClients;
};

// modulesim (the cable) on a canmuxd of its own, asked "ping".
class CModuleSimStandIn : public IStandIn {
public:
    CProcess& rclProcess() override { return m_clSim.rclProcess(); }
    bool bExchange() override { return m_clControl.bSend("ping") && m_clControl.strReceive() == "ok"; }
    bool bSendOnly() override { return m_clControl.bSend("ping"); }
    bool bConnectClient() override
    {
        m_aclClients.push_back(std::make_unique<CConnection>(BoardPath::strRoot() + "/sim/modulesim.ctl"));
        return m_aclClients.back()->bSend("ping");
    }
    bool bReady() const { return m_clMux.bReady() && m_clSim.bReady(); }
    std::string strNotItsSocket() const override { return KSCanMux::strServerPath(); }

private:
    CCanMuxd m_clMux;
    CModuleSim m_clSim{{"-c", "6"}};
    CConnection m_clControl{BoardPath::strRoot() + "/sim/modulesim.ctl"};
    std::vector<std::unique_ptr<CConnection>> m_aclClients;
};

void vSignal(IStandIn& rcl, int iSignal) { ::kill(rcl.rclProcess().iPid(), iSignal); }

struct SMoment {
    const char* pcName;
    std::function<void(IStandIn&)> fnStop; // leads up to the stop and sends it
    bool bUnderStream = false;             // requests keep coming from another thread
};

const std::vector<SMoment>& astMoments()
{
    static const std::vector<SMoment> s_ast = {
        {"idle", [](IStandIn& rcl) { vSignal(rcl, SIGTERM); }},
        {"right after a reply",
         [](IStandIn& rcl) {
             for (int i = 0; i < I_REQUESTS; ++i)
                 ASSERT_TRUE(rcl.bExchange());
             vSignal(rcl, SIGTERM);
         }},
        {"with requests queued",
         [](IStandIn& rcl) {
             for (int i = 0; i < I_REQUESTS; ++i)
                 ASSERT_TRUE(rcl.bSendOnly());
             vSignal(rcl, SIGTERM);
         }},
        {"a burst after many replies",
         [](IStandIn& rcl) {
             for (int i = 0; i < I_REQUESTS; ++i)
                 ASSERT_TRUE(rcl.bExchange());
             for (int i = 0; i < 8; ++i)
                 vSignal(rcl, SIGTERM);
         }},
        {"as a client connects",
         [](IStandIn& rcl) {
             ASSERT_TRUE(rcl.bExchange());
             ASSERT_TRUE(rcl.bConnectClient());
             vSignal(rcl, SIGTERM);
         }},
        {"SIGINT right after a reply",
         [](IStandIn& rcl) {
             ASSERT_TRUE(rcl.bExchange());
             vSignal(rcl, SIGINT);
         }},
        {"under a stream of requests", [](IStandIn& rcl) { vSignal(rcl, SIGTERM); }, true},
    };
    return s_ast;
}

std::set<std::string> astrSockets(const std::string& strRoot)
{
    std::set<std::string> astr;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(strRoot, ec), itEnd; !ec && it != itEnd; it.increment(ec))
        if (it->is_socket(ec))
            astr.insert(it->path().string());
    return astr;
}

// Every moment, I_TRIES times, on a fresh daemon each.
template <class TStandIn>
void vExpectEveryStopHeard()
{
    for (const SMoment& stMoment : astMoments()) {
        for (int iTry = 0; iTry < I_TRIES; ++iTry) {
            SCOPED_TRACE(std::string(stMoment.pcName) + ", try " + std::to_string(iTry));
            CBoardRoot clRoot;
            TStandIn clStandIn;
            ASSERT_TRUE(clStandIn.bReady());
            std::set<std::string> astrMade = astrSockets(clRoot.strRoot());
            astrMade.erase(clStandIn.strNotItsSocket());
            const pid_t iPid = clStandIn.rclProcess().iPid();
            std::atomic<bool> bEnd{false};
            std::atomic<int> iSent{0};
            std::thread clStream;
            if (stMoment.bUnderStream) {
                // Until the daemon is gone (its end fails the send) or the test ends it.
                clStream = std::thread([&] {
                    while (!bEnd && clStandIn.bSendOnly())
                        ++iSent;
                });
                while (iSent < I_REQUESTS)
                    std::this_thread::yield();
            }
            stMoment.fnStop(clStandIn);
            const int iStatus =
                testing::Test::HasFatalFailure() ? 0 : clStandIn.rclProcess().iWaitForExit(I_EXIT_BOUND_MS);
            bEnd = true;
            if (clStream.joinable())
                clStream.join();
            if (testing::Test::HasFatalFailure())
                return;
            ASSERT_NE(iStatus, CProcess::I_STILL_RUNNING) << "pid " << iPid << " missed its stop";
            EXPECT_EQ(iStatus, 0);
            const std::set<std::string> astrLeft = astrSockets(clRoot.strRoot());
            for (const std::string& str : astrMade)
                EXPECT_EQ(astrLeft.count(str), 0u) << str << " left behind";
        }
    }
}

TEST(StandInStops, BoardSimHearsEveryStop) { vExpectEveryStopHeard<CBoardSimStandIn>(); }
TEST(StandInStops, CanMuxdHearsEveryStop) { vExpectEveryStopHeard<CCanMuxdStandIn>(); }
TEST(StandInStops, ModuleSimHearsEveryStop) { vExpectEveryStopHeard<CModuleSimStandIn>(); }

} // namespace
