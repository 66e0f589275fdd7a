// The console's diagnostic streams (the two names come from the GPS driver's
// information block, served by boardsim) and the position broadcast on
// loopback. Streams are created once per process, so each case runs in a
// forked child.
#include "core/Position.h"
#include "devices/DebugOutput.h"
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"

#include "ChildTest.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Runs the stream functions against a simulated GPS driver and the device folder below m_clRoot. A
// test puts the names into the driver with vSetNames, asks for the streams in a child and then
// reads the console file in the parent. The names must be in place before the child's first
// request, since a stream is created once and later calls in that process get the same one.
class DebugOutputStreams : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    // The names the relay would register: first (duplicate port), second (receiver port).
    static void vSetNames(const std::string& strFirst, const std::string& strSecond)
    {
        const auto pclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
        ASSERT_TRUE(pclControl);
        KS_SPORTINFO st{};
        // The record starts zeroed and one byte is held back, so a name that fills the field still
        // ends in a NUL.
        std::strncpy(st.acDupPort, strFirst.c_str(), I_PORT_NAME_BYTES - 1);
        std::strncpy(st.acGpsPort, strSecond.c_str(), I_PORT_NAME_BYTES - 1);
        ASSERT_EQ(pclControl->iIoctl(KSGPS_IOCT_SETDUPPORT, &st), 0);
        ASSERT_EQ(pclControl->iIoctl(KSGPS_IOCT_SETGPSPORT, &st), 0);
    }
    std::string strConsole() const { return strReadFile(m_clRoot.strPath("/dev/console")); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST_F(DebugOutputStreams, WithoutNamesBothNameStreamsAreTheConsole)
{
    vSetNames("", "");
    vExpectInChild([] {
        EXPECT_EQ(&DebugOutput::clFirstNameStream(), &DebugOutput::clConsoleStream());
        EXPECT_EQ(&DebugOutput::clSecondNameStream(), &DebugOutput::clConsoleStream());
        // Second before first: the console must show the lines in the order written, as one shared
        // stream does.
        DebugOutput::clSecondNameStream() << "$PVLT,MARK,A" << std::endl;
        DebugOutput::clFirstNameStream() << "$PVLT,MARK,B" << std::endl;
        // A development build: the debug stream is standard error.
        EXPECT_EQ(&DebugOutput::clDebugStream(), &std::cerr);
    });
    EXPECT_EQ(strConsole(), "$PVLT,MARK,A\n$PVLT,MARK,B\n");
}

TEST_F(DebugOutputStreams, OnlyAnExistingCharacterDeviceIsOpened)
{
    const std::string strDev = m_clRoot.strPath("/dev");
    vWriteFile(strDev + "/ttymxc1", "keep");
    // The link is refused for being a link, so its reason differs from that of the plain file it
    // points to.
    ASSERT_EQ(::symlink((strDev + "/ttymxc1").c_str(), (strDev + "/gpslink").c_str()), 0);
    struct {
        const char* pcName;
        const char* pcWhy; // nullptr: opened
    } astCases[] = {
        {"/dev/ttymxc1", "not a character device"},
        {"/dev/gpslink", "Too many levels of symbolic links"},
        {"/dev/../../etc/hostname", "leaves its folder"},
        {"dev/ttymxc1", "not an absolute path"},
        {"/dev/ttymxc2", "No such file or directory"},
        {"/dev/null0", nullptr}, // made below when this machine lets us
    };
    // Making a device node needs privileges; without them the one case that expects success is
    // skipped.
    const bool bHaveDevice = ::mknod((strDev + "/null0").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    for (const auto& st : astCases) {
        if (st.pcWhy == nullptr && !bHaveDevice)
            continue; // no device nodes may be made here
        for (bool bFirst : {true, false}) {
            vSetNames(bFirst ? st.pcName : "", bFirst ? "" : st.pcName);
            vExpectInChild([&st, bFirst] {
                std::ostream& rcl = bFirst ? DebugOutput::clFirstNameStream() : DebugOutput::clSecondNameStream();
                // A refused name gives a stream of its own that fails on writing, not the console,
                // so the marker is lost and the console shows only the reason.
                EXPECT_NE(&rcl, &DebugOutput::clConsoleStream()) << st.pcName;
                rcl << "$PVLT,MARK" << std::endl;
                EXPECT_EQ(rcl.good(), st.pcWhy == nullptr) << st.pcName;
            });
            const std::string strLine =
                st.pcWhy == nullptr ? "" : "$PVLT,DBG,No stream on " + std::string(st.pcName) + ": " + st.pcWhy + "\n";
            // The whole console text is compared, so a second message, or one left from the round
            // before, would fail.
            EXPECT_EQ(strConsole(), strLine) << st.pcName;
        }
    }
    // Never written, never emptied.
    EXPECT_EQ(strReadFile(strDev + "/ttymxc1"), "keep");
}

TEST(PositionBroadcast, OneDatagramOnLoopback)
{
    const int iListen = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(iListen, 0);
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back for the child.
    // Binding before the child runs means the datagram is queued even if it arrives before the
    // parent waits.
    ASSERT_EQ(::bind(iListen, reinterpret_cast<const sockaddr*>(&stAddr), sizeof stAddr), 0);
    socklen_t uiLen = sizeof stAddr;
    ASSERT_EQ(::getsockname(iListen, reinterpret_cast<sockaddr*>(&stAddr), &uiLen), 0);
    const std::string strPort = std::to_string(ntohs(stAddr.sin_port));

    const SChildResult stChild = stRunInChild([&strPort] {
        ::setenv("ORVANE_BROADCAST_PORT", strPort.c_str(), 1);
        CPosition::iUTMZONE = 32;
        CPosition::iHEMISPHERE = CDefine::NORTH;
        CPosition clPosition;
        clPosition.dEasting = 1.239;
        clPosition.dNorthing = 5539000.456;
        DebugOutput::vBroadcastPosition(clPosition);
        // The datagram begins with the sender's process id, which the parent learns from this
        // output.
        std::printf("%d", static_cast<int>(::getpid()));
        return 0;
    });
    ASSERT_EQ(stChild.iExitStatus, 0);
    const uint32_t uiPid = static_cast<uint32_t>(std::stoul(stChild.strOut));
    ASSERT_GT(UnixSocket::iWait(iListen, POLLIN, 5000), 0);
    // Larger than the 14 bytes expected, so that a longer datagram shows up as a wrong size
    // instead of being cut to fit.
    uint8_t auc[64];
    const ssize_t iGot = ::recv(iListen, auc, sizeof auc, 0);
    ::close(iListen);
    ASSERT_EQ(iGot, 14);
    // Numbers are sent high byte first and the centimetres are cut, not rounded: 1.239 m is 123.9
    // cm and goes out as 123. Zone 32 and NORTH give the last two bytes.
    const std::vector<uint8_t> aucExpected = {
        static_cast<uint8_t>(uiPid >> 24), static_cast<uint8_t>(uiPid >> 16), static_cast<uint8_t>(uiPid >> 8),
        static_cast<uint8_t>(uiPid), 0x00, 0x00, 0x00, 0x7B, // 123 cm
        0x21, 0x03, 0xD8, 0x0D,                               // 553900045 cm
        32, 2};
    EXPECT_EQ(std::vector<uint8_t>(auc, auc + iGot), aucExpected);
}
