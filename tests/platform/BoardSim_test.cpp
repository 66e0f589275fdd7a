// boardsim as a process: bad requests get errors and the daemon serves on;
// the control socket; sockets are cleaned up and stale ones replaced.
#include "devices/BoardSimProtocol.h"
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"

#include "BoardRoot.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

using TestSupport::CBoardRoot;
using TestSupport::CBoardSim;
using namespace BoardSimProtocol;

namespace {

// A raw connection to a node: sends a datagram, returns the reply.
std::vector<uint8_t> aucExchange(int iFd, const void* pv, size_t uiBytes)
{
    // A partial send, a wait of three seconds without a reply and a failed receive all come back
    // as an empty vector. MSG_NOSIGNAL turns a closed peer into a failed send; without it SIGPIPE
    // would end the test process.
    if (::send(iFd, pv, uiBytes, MSG_NOSIGNAL) != static_cast<ssize_t>(uiBytes) ||
        UnixSocket::iWait(iFd, POLLIN, 3000) <= 0)
        return {};
    uint8_t auc[8192];
    const ssize_t iGot = ::recv(iFd, auc, sizeof auc, 0);
    return iGot > 0 ? std::vector<uint8_t>(auc, auc + iGot) : std::vector<uint8_t>{};
}

// Starts from a preset with -2, a value no check here expects, so an empty or short reply cannot
// pass for a real one. Bytes beyond an SReply are ignored.
SReply stReplyOf(const std::vector<uint8_t>& auc)
{
    SReply st{-2, 0, 0, 0};
    if (auc.size() >= sizeof st)
        std::memcpy(&st, auc.data(), sizeof st);
    return st;
}

// Uses lstat because a socket file cannot be opened like a regular one; it only asks whether the
// name is there, not whether a daemon still listens on it.
bool bExists(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0;
}

} // namespace

TEST(BoardSim, BadRequestsGetErrorsAndTheNodeServesOn)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    const std::string strNode = clRoot.strPath("/dev/ksgps_ctl");

    // A hello of the wrong size or magic is refused and the connection closed.
    {
        const int iFd = UnixSocket::iConnect(strNode);
        ASSERT_GE(iFd, 0);
        EXPECT_EQ(stReplyOf(aucExchange(iFd, "garbage", 7)).iErrno, EPROTO);
        ::close(iFd);
    }
    const int iFd = UnixSocket::iConnect(strNode);
    ASSERT_GE(iFd, 0);
    const SHello stHello{I_MAGIC, I_VERSION, I_CHANNEL_REQUESTS, O_RDWR};
    // The greeting has to be accepted before the connection carries requests, so the errors below
    // come from the requests themselves.
    ASSERT_EQ(stReplyOf(aucExchange(iFd, &stHello, sizeof stHello)).iResult, 0);

    struct {
        std::vector<uint8_t> aucMsg;
        int iErrno;
    } astCases[3];
    astCases[0] = {{1, 2, 3}, EINVAL}; // shorter than a request
    SRequest stShortRecord{I_OP_IOCTL, KSGPS_IOCT_SETGGA, 0, 10, 0};
    // The ten zero bytes after the header match the length it states, which leaves the record size
    // as the only thing wrong.
    astCases[1].aucMsg.resize(sizeof stShortRecord + 10);
    std::memcpy(astCases[1].aucMsg.data(), &stShortRecord, sizeof stShortRecord);
    astCases[1].iErrno = EINVAL;                                 // 10 bytes for an 88-byte record
    SRequest stLying{I_OP_IOCTL, KSGPS_IOCT_SETGGA, 0, 88, 0};  // claims a payload it lacks
    astCases[2].aucMsg.resize(sizeof stLying);
    std::memcpy(astCases[2].aucMsg.data(), &stLying, sizeof stLying);
    astCases[2].iErrno = EINVAL;
    // All three go over the same connection, so each further reply also shows that the refusal
    // before it did not close it.
    for (const auto& st : astCases) {
        const SReply stReply = stReplyOf(aucExchange(iFd, st.aucMsg.data(), st.aucMsg.size()));
        EXPECT_EQ(stReply.iResult, -1);
        EXPECT_EQ(stReply.iErrno, st.iErrno);
    }
    ::close(iFd);

    // Through the device library: unknown requests and write() are refused.
    auto pclNode = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
    ASSERT_TRUE(pclNode);
    KS_SGGA stGGA{};
    // Cleared first so that ENOTTY can only come from this call. The write below needs no reset,
    // since EINVAL differs from the ENOTTY left here.
    errno = 0;
    EXPECT_EQ(pclNode->iIoctl(KSGPS_IOCG_GETLOCATION, &stGGA), -1); // a read-node request
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_EQ(pclNode->iWrite("x", 1), -1);
    EXPECT_EQ(errno, EINVAL);
    stGGA.ucValid = 1;
    EXPECT_EQ(pclNode->iIoctl(KSGPS_IOCT_SETGGA, &stGGA), 0);
    // Exactly one record: the two malformed KSGPS_IOCT_SETGGA requests above were not counted.
    EXPECT_EQ(CBoardSim::strCommand("get gps.records"), "ok 1");
}

TEST(BoardSim, ControlCommands)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    // The order matters, as one daemon answers all of them: the receiver type reads 1, is set to 5
    // and then reads 5.
    struct {
        const char* pcCommand;
        const char* pcReply;
    } astCases[] = {
        {"ping", "ok"},
        {"get gps.receiver_type", "ok 1"},
        {"set gps.receiver_type 5\n", "ok"},
        {"get gps.receiver_type", "ok 5"},
        {"set gps.receiver_type five", "error bad value for gps.receiver_type"},
        {"set gps.records 7", "error gps.records is read-only"},
        {"get gps.nothing", "error unknown property 'gps.nothing'"},
        {"reboot", "error unknown command 'reboot' (ping, list, get NAME, set NAME VALUE, fail NODE REQUEST [KIND])"},
        {"fail /dev/video0 VIDIOC_S_FMT", "ok"},
        {"fail /dev/fb0 FBIOGET_VSCREENINFO short", "ok"},
        {"fail /dev/video1 VIDIOC_S_FMT", "error unknown node '/dev/video1'"},
        {"fail /dev/video0 VIDIOC_S_NOTHING", "error /dev/video0 has no request 'VIDIOC_S_NOTHING'"},
        {"fail /dev/video0 VIDIOC_S_FMT often", "error unknown fault 'often' (error, short, long)"},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(CBoardSim::strCommand(st.pcCommand), st.pcReply) << st.pcCommand;
    // The leading space ties the match to the start of a property name.
    EXPECT_NE(CBoardSim::strCommand("list").find(" rtc.time"), std::string::npos);
}

TEST(BoardSim, SocketsAreRemovedAtExitAndStaleOnesReplaced)
{
    CBoardRoot clRoot;
    {
        CBoardSim clFirst;
        ASSERT_TRUE(clFirst.bReady());
        ::kill(clFirst.rclProcess().iPid(), SIGKILL); // leaves its sockets behind
    }
    // Without this check the second start could succeed merely because nothing stale was in its
    // way.
    EXPECT_TRUE(bExists(clRoot.strPath("/dev/ksgps")));
    CBoardSim clSecond;
    ASSERT_TRUE(clSecond.bReady());
    EXPECT_EQ(CBoardSim::strCommand("ping"), "ok");
    // Stopped explicitly, so that the exit status can be checked and the sockets are looked for
    // only after the daemon has ended.
    EXPECT_EQ(clSecond.rclProcess().iStop(), 0);
    for (const char* pc : {"/dev/ksgps", "/dev/ksgps_ctl", "/dev/rtc0", "/sim/boardsim.ctl"})
        EXPECT_FALSE(bExists(clRoot.strPath(pc))) << pc;
}
