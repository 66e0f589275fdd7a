// The host backend against a stand-in that misbehaves: a request without a
// reply times out and closes the channel (a late reply can never be taken
// for the next request); a reply of the wrong size is an error.
#include "core/BoardPath.h"
#include "devices/BoardSimProtocol.h"
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"
#include "devices/UnixSocket.h"

#include "BoardRoot.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

using namespace BoardSimProtocol;

namespace {

// Request channel of the latest opening. A second vAcceptOpening() overwrites it, so a test that
// still needs the earlier one must copy it first.
int s_iRequestFd = -1;

// Accepts one opening (two channels) and answers both hellos.
void vAcceptOpening(int iListen)
{
    // The hello tells which channel a connection is, so the client may open the two in either
    // order.
    for (int i = 0; i < 2; ++i) {
        const int iFd = ::accept(iListen, nullptr, nullptr);
        ASSERT_GE(iFd, 0);
        SHello stHello{};
        ASSERT_EQ(::recv(iFd, &stHello, sizeof stHello, 0), static_cast<ssize_t>(sizeof stHello));
        // An all-zero reply accepts the hello.
        const SReply stOk{0, 0, 0, 0};
        ASSERT_EQ(::send(iFd, &stOk, sizeof stOk, 0), static_cast<ssize_t>(sizeof stOk));
        if (stHello.uiChannel == I_CHANNEL_REQUESTS)
            s_iRequestFd = iFd;
    }
}

} // namespace

TEST(HostDeviceNode, HungOrBrokenStandInFailsTheRequest)
{
    TestSupport::CBoardRoot clRoot;
    ASSERT_TRUE(BoardPath::bMakeDirs(clRoot.strPath("/dev")));
    // Listening starts before the child is forked, so its first opening finds the socket there.
    const int iListen = UnixSocket::iListen(clRoot.strPath("/dev/fake"));
    ASSERT_GE(iListen, 0);

    TestSupport::CChild clClient([] {
        KS_SGGA stGGA{};
        auto pclNode = KSFamily::pclOpenDeviceNode("/dev/fake", O_RDONLY);
        if (!pclNode)
            return 1;
        const int iTimedOut = pclNode->iIoctl(KSGPS_IOCG_GETLOCATION, &stGGA);
        std::printf("%d %d\n", iTimedOut, errno);
        // The timeout before has closed the channel, so this fails with EIO at once and the parent
        // has no request to read for it.
        const int iClosed = pclNode->iIoctlValue(KSGPS_IOC_GETCOUNT, 0);
        std::printf("%d %d\n", iClosed, errno);
        // Only a new opening brings the node back, which is why the parent accepts a second pair
        // of channels.
        auto pclAgain = KSFamily::pclOpenDeviceNode("/dev/fake", O_RDONLY);
        if (!pclAgain)
            return 2;
        const int iShort = pclAgain->iIoctl(KSGPS_IOCG_GETLOCATION, &stGGA);
        std::printf("%d %d\n", iShort, errno);
        // Cleared so that the ENOENT printed below can only come from this opening.
        errno = 0;
        const bool bNone = KSFamily::pclOpenDeviceNode("/dev/none", O_RDONLY) == nullptr;
        std::printf("%d %d\n", bNone, errno);
        return 0;
    });

    vAcceptOpening(iListen);
    uint8_t auc[512];
    EXPECT_EQ(::recv(s_iRequestFd, auc, sizeof auc, 0), static_cast<ssize_t>(sizeof(SRequest))); // never answered
    // Kept open until the end: a closed peer would show the client a hangup instead of silence.
    const int iFirstRequestFd = s_iRequestFd;
    vAcceptOpening(iListen);
    EXPECT_EQ(::recv(s_iRequestFd, auc, sizeof auc, 0), static_cast<ssize_t>(sizeof(SRequest)));
    // The reply is consistent in itself, announcing 10 bytes and carrying 10. It is wrong only
    // against the size of the record asked for.
    const SReply stShort{0, 0, 10, 0};
    std::memcpy(auc, &stShort, sizeof stShort);
    ASSERT_EQ(::send(s_iRequestFd, auc, sizeof stShort + 10, 0), static_cast<ssize_t>(sizeof stShort + 10));

    const auto st = clClient.stWait();
    // Exit status 1 means that the first opening failed, 2 the second.
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    EXPECT_EQ(st.strOut, "-1 " + std::to_string(ETIMEDOUT) + "\n-1 " + std::to_string(EIO) + "\n-1 " +
                             std::to_string(EIO) + "\n1 " + std::to_string(ENOENT) + "\n");
    ::close(iFirstRequestFd);
    ::close(iListen);
}
