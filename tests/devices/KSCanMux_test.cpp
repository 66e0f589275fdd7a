// The multiplexer client against canmuxd and against a fake daemon run by
// the test; every client runs in a process of its own, as on the board.
#include "core/BoardPath.h"
#include "devices/KSCanMux.h"
#include "devices/KSFamilyCAN.h"
#include "devices/ModuleCanDevices.h"

#include "BoardRoot.h"
#include "Process.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>

using TestSupport::CBoardRoot;
using TestSupport::CCanMuxd;
using TestSupport::CCanTap;
using TestSupport::CChild;

namespace {

using Clock = std::chrono::steady_clock;

long lMsSince(Clock::time_point t)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Prints all eight data bytes whatever iLen says, so the tests also see what lies behind the
// announced length. A two-byte extended frame gives "18EFD0C0 2 1 14 01 30 30 30 30 30 30".
void vPrintFrame(uint32_t uiId, const uint8_t* puc, int iLen, int iType)
{
    std::printf("%08X %d %d", uiId, iLen, iType);
    for (int i = 0; i < 8; ++i)
        std::printf(" %02X", puc[i]);
    std::printf("\n");
    // Output to a pipe is buffered; without the flush a parent waiting for this line would not see
    // it until the child ends.
    std::fflush(stdout);
}


// One packet is always 15 bytes: 0x01, then 0x02 for an extended id, the id with its high byte
// first (18 EF D0 C0), the length 2, and eight data bytes. The two used ones are 14 01, the rest
// is filled with 0x30.
const std::vector<uint8_t> AUC_STEERING_FRAME = {0x01, 0x02, 0x18, 0xEF, 0xD0, 0xC0, 0x02, 0x14,
                                                 0x01, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};

} // namespace

// One message is followed from a module device in one process through canmuxd to three places: a
// monitor in the test, a receiver in another process and the daemon's record file. All three must
// show the same bytes.
TEST(KSCanMux, SteeringMessageCrossesTheMultiplexerByteForByte)
{
    CBoardRoot clRoot;
    const std::string strRecord = clRoot.strPath("/frames.log");
    CCanMuxd clMux({"-r", strRecord});
    ASSERT_TRUE(clMux.bReady());
    CCanTap clMonitor;
    ASSERT_TRUE(clMonitor.bConnected());

    // The receiver connects first and says so. The test sends only after that word, so the frame
    // cannot pass before there is anyone to take it.
    CChild clReceiver([] {
        if (KSFamily::CAN::iGetFd() < 0)
            return 1;
        std::printf("connected\n");
        std::fflush(stdout);
        uint32_t uiId = 0;
        uint8_t auc[8] = {};
        int iLen = -1;
        KSFamily::CAN::EIDType eType = KSFamily::CAN::I_ID_STANDARD;
        if (!KSFamily::CAN::bReceiveMsg(&uiId, auc, &iLen, &eType, 5000))
            return 2;
        vPrintFrame(uiId, auc, iLen, eType);
        return 0;
    });
    ASSERT_TRUE(clReceiver.bWaitForOutput("connected"));

    const auto stSender = TestSupport::stRunInChild([] {
        CSkardenCanDevice clDevice;
        // The constructor's argument becomes the first data byte, so the payload set here starts
        // at index 1 and the length of 2 counts both.
        SkardenProtocol::SMessage clMsg(0x14);
        clMsg.aucData[1] = 0x01;
        clMsg.iLength = 2;
        return clDevice.bWriteMsg(clMsg, 50) ? 0 : 1;
    });
    EXPECT_EQ(stSender.iExitStatus, 0) << stSender.strErr;

    EXPECT_EQ(clMonitor.aucReceive(), AUC_STEERING_FRAME);
    const auto stReceived = clReceiver.stWait();
    EXPECT_EQ(stReceived.iExitStatus, 0) << stReceived.strErr;
    EXPECT_EQ(stReceived.strOut, "connected\n18EFD0C0 2 1 14 01 30 30 30 30 30 30\n");

    // Stopped before the file is read, so that the record is no longer being written.
    clMux.iStop();
    std::ifstream clIn(strRecord);
    std::string strLine;
    std::getline(clIn, strLine);
    EXPECT_EQ(strLine, "01 02 18 EF D0 C0 02 14 01 30 30 30 30 30 30");
}

// The test plays the daemon: it sees the client's own socket path and every
// byte the client writes, and hands it packets no daemon would send.
TEST(KSCanMux, FrameCodingAgainstAFakeDaemon)
{
    CBoardRoot clRoot;
    // No CCanMuxd runs in this test, so the directory for the socket has to be made here.
    ASSERT_TRUE(BoardPath::bMakeDirs(clRoot.strPath("/tmp")));
    // Has to listen before the child is forked, because the client's first send also connects.
    const int iListen = UnixSocket::iListen(KSCanMux::strServerPath());
    ASSERT_GE(iListen, 0);
    // Holds the client back from reading until the fake daemon has sent its whole list of packets.
    TestSupport::CGate clGate;

    CChild clClient([&clGate] {
        // A stale file of an earlier process with this id is removed first.
        std::ofstream(KSCanMux::strServerPath() + "." + std::to_string(::getpid())) << "stale";
        const uint8_t aucData[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
        // The second call passes a length of 12, more than a CAN frame can hold, and must still
        // succeed.
        if (!KSCanMux::bSendPacket(0x123, aucData, 3, 100, false) || !KSCanMux::bSendPacket(0x18EFFFC0, aucData, 12, 100, true))
            return 1;
        clGate.bWait();
        // One turn for each entry of astCases; a new case there needs this count raised. A bad
        // packet ends one call with false and is not skipped in favour of the next, so the output
        // lines match the cases one by one.
        for (int i = 0; i < 7; ++i) {
            uint32_t uiId = 0;
            uint8_t auc[8] = {};
            int iLen = -1;
            bool bExtended = false;
            if (KSCanMux::bReceivePacket(&uiId, auc, &iLen, &bExtended, 2000))
                vPrintFrame(uiId, auc, iLen, bExtended);
            else
                std::printf("dropped\n");
        }
        return 0;
    });

    const int iConn = ::accept(iListen, nullptr, nullptr);
    ASSERT_GE(iConn, 0);
    sockaddr_un stPeer{};
    socklen_t uiLen = sizeof stPeer;
    ASSERT_EQ(::getpeername(iConn, reinterpret_cast<sockaddr*>(&stPeer), &uiLen), 0);
    const std::string strPeerPath = stPeer.sun_path;
    // The client binds its own end to the server path, a dot and its process id. Only the part up
    // to the dot is compared.
    EXPECT_EQ(strPeerPath.substr(0, KSCanMux::strServerPath().size() + 1), KSCanMux::strServerPath() + ".");

    uint8_t auc[32];
    // The buffer is larger than a packet, so a longer one would show up in the count instead of
    // being cut to 15.
    ASSERT_EQ(::recv(iConn, auc, sizeof auc, 0), 15);
    // Length 3 still carries all eight bytes of the caller's buffer.
    EXPECT_EQ(std::vector<uint8_t>(auc, auc + 15), (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x00, 0x01, 0x23, 0x03, 0xA0,
                                                                        0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}));
    ASSERT_EQ(::recv(iConn, auc, sizeof auc, 0), 15);
    // Marks the extended id; the first packet, with a standard id, has 0x01 in this place.
    EXPECT_EQ(auc[1], 0x02);
    EXPECT_EQ(auc[6], 12); // not clamped by the client

    // Packets of 14 and 16 bytes, a wrong first byte and a length above 8 are refused. The kind of
    // id is taken more loosely: 0x07 in the second byte passes as a standard id. Length 0 is valid
    // too, and the eight data bytes are still handed over.
    struct {
        std::vector<uint8_t> aucPacket;
        const char* pcResult;
    } astCases[] = {
        {std::vector<uint8_t>(14, 0x01), "dropped"},
        {std::vector<uint8_t>(16, 0x01), "dropped"},
        {{0x02, 0x02, 0x18, 0xEF, 0xC0, 0xD0, 0x02, 1, 2, 3, 4, 5, 6, 7, 8}, "dropped"}, // kind 2
        {{0x01, 0x02, 0x18, 0xEF, 0xC0, 0xD0, 0x09, 1, 2, 3, 4, 5, 6, 7, 8}, "dropped"}, // length 9
        {{0x01, 0x01, 0x00, 0x00, 0x07, 0xFF, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, "000007FF 8 0 01 02 03 04 05 06 07 08"},
        {{0x01, 0x07, 0x00, 0x00, 0x00, 0x10, 0x00, 9, 9, 9, 9, 9, 9, 9, 9}, "00000010 0 0 09 09 09 09 09 09 09 09"},
        {{0x01, 0x02, 0x18, 0xEF, 0xC0, 0xD0, 0x03, 0x20, 1, 2, 0, 0, 0, 0, 0}, "18EFC0D0 3 1 20 01 02 00 00 00 00 00"},
    };
    std::string strExpected;
    for (const auto& st : astCases) {
        ASSERT_EQ(::send(iConn, st.aucPacket.data(), st.aucPacket.size(), 0), static_cast<ssize_t>(st.aucPacket.size()));
        strExpected += std::string(st.pcResult) + "\n";
    }
    // Opened only now, when all packets are queued, so no receive call depends on how fast the
    // test sends.
    ASSERT_TRUE(clGate.bOpen());
    const auto stResult = clClient.stWait();
    EXPECT_EQ(stResult.iExitStatus, 0) << stResult.strErr;
    EXPECT_EQ(stResult.strOut, strExpected);
    // The exit handler removed the client's socket path.
    EXPECT_NE(::access(strPeerPath.c_str(), F_OK), 0);
    ::close(iConn);
    ::close(iListen);
}

// A missing daemon costs one wait between two tries and then gives an ordinary failure. That
// failure is not remembered: the next call tries to connect again.
TEST(KSCanMux, NoDaemonFailsAfterOneRetryAndTriesAgainNextTime)
{
    CBoardRoot clRoot;
    const auto st = TestSupport::stRunInChild([] {
        const auto tStart = Clock::now();
        const int iFirst = KSCanMux::iConnect();
        const long lFirstMs = lMsSince(tStart);
        const uint8_t auc[8] = {};
        const bool bSent = KSFamily::CAN::bSendMsg(0x100, auc, 1, KSFamily::CAN::I_ID_STANDARD, 0);
        // Only the first call is timed. At least 900 ms shows that it paused before its second
        // try.
        std::printf("%d %d %s\n", iFirst, bSent, lFirstMs >= 900 ? "waited" : "no-wait");
        return 0;
    });
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "-1 0 waited\n");
    size_t uiCount = 0;
    // Counts the error lines by the word they contain: two calls with two tries each make 4.
    for (size_t ui = st.strErr.find("client "); ui != std::string::npos; ui = st.strErr.find("client ", ui + 1))
        ++uiCount;
    EXPECT_EQ(uiCount, 4u) << st.strErr; // two tries per call
}

// With every descriptor in use, no socket can be created. Both calls must report that and return,
// leaving the process running.
TEST(KSCanMux, SocketFailureIsReturnedNotFatal)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    const auto st = TestSupport::stRunInChild([] {
        // A low limit lets a few openings use up all descriptors. It is set in the child, so the
        // test process keeps its own.
        const rlimit stLimit{32, 32};
        if (::setrlimit(RLIMIT_NOFILE, &stLimit) != 0)
            return 3;
        std::vector<int> aiFiller;
        // Runs until open() itself fails, which proves that not one descriptor is left for the
        // socket.
        for (int iFd; (iFd = ::open("/dev/null", O_RDONLY)) >= 0;)
            aiFiller.push_back(iFd);
        const uint8_t auc[8] = {};
        const bool bSent = KSFamily::CAN::bSendMsg(0x100, auc, 1, KSFamily::CAN::I_ID_STANDARD, 0);
        const int iFd = KSCanMux::iConnect();
        for (int iFiller : aiFiller) // the process's exit (and the leak check) needs descriptors
            ::close(iFiller);
        std::printf("still running %d %d\n", iFd, bSent);
        return 0;
    });
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "still running -1 0\n");
    // The text on stderr shows that the failure came from creating the socket and not from a
    // missing daemon.
    EXPECT_NE(st.strErr.find("socket: "), std::string::npos) << st.strErr;
}

// The client's connection belongs to the first daemon. Its second send has to notice that this one
// is gone, connect to the new one and deliver the frame, all within one call.
TEST(KSCanMux, ReconnectsAfterTheDaemonRestarts)
{
    CBoardRoot clRoot;
    // Held by pointer so that the daemon and its monitor can be replaced in the middle of the
    // test.
    auto pclMux = std::make_unique<CCanMuxd>();
    ASSERT_TRUE(pclMux->bReady());
    auto pclTap = std::make_unique<CCanTap>();
    TestSupport::CGate clGate;

    CChild clClient([&clGate] {
        const uint8_t auc[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::printf("first %d\n", KSFamily::CAN::bSendMsg(0x18EFD0C0, auc, 8, KSFamily::CAN::I_ID_EXTENDED, 100));
        std::fflush(stdout);
        // Waits here while the daemon is exchanged; the old connection is not touched in the
        // meantime.
        clGate.bWait();
        std::printf("second %d\n", KSFamily::CAN::bSendMsg(0x18EFD0C0, auc, 8, KSFamily::CAN::I_ID_EXTENDED, 100));
        return 0;
    });
    ASSERT_TRUE(clClient.bWaitForOutput("first 1"));
    EXPECT_EQ(pclTap->aucReceive().size(), 15u);

    pclTap.reset();
    // The old daemon has to be down before the next line: the assignment starts the new one first
    // and only then destroys the old object.
    EXPECT_EQ(pclMux->iStop(), 0);
    pclMux = std::make_unique<CCanMuxd>();
    ASSERT_TRUE(pclMux->bReady());
    pclTap = std::make_unique<CCanTap>();
    // The new daemon and its monitor are both ready by now, so the second frame can be both sent
    // and seen.
    ASSERT_TRUE(clGate.bOpen());
    ASSERT_TRUE(clClient.bWaitForOutput("second 1")) << clClient.stWait().strErr;
    EXPECT_EQ(pclTap->aucReceive().size(), 15u);
}

TEST(KSCanMux, RefusesADaemonOfAnotherUser)
{
    // Only root can change to another user id, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a forged daemon as another user";
    CBoardRoot clRoot;
    ASSERT_TRUE(BoardPath::bMakeDirs(clRoot.strPath("/tmp")));
    // Bound by root, listening as nobody: the peer credentials are the listener's.
    const int iFd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un stAddr;
    socklen_t uiLen;
    ASSERT_TRUE(UnixSocket::bMakeAddress(KSCanMux::strServerPath(), stAddr, uiLen));
    // Bound before the fork, so the child inherits the socket and only has to call listen() on it.
    ASSERT_EQ(::bind(iFd, reinterpret_cast<sockaddr*>(&stAddr), uiLen), 0);
    CChild clForger([iFd] {
        // The group goes first: once the user id is no longer root's, setgid() would be refused.
        // listen() comes last because it fixes the credentials the client will see.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(iFd, 8) != 0)
            return 1;
        std::printf("listening\n");
        std::fflush(stdout);
        ::pause();
        return 0;
    });
    // Waits until the forger listens. After that the test can close its own copy, as the child's
    // keeps the socket alive.
    ASSERT_TRUE(clForger.bWaitForOutput("listening"));
    ::close(iFd);

    const auto st = TestSupport::stRunInChild([] {
        const uint8_t auc[8] = {};
        std::printf("%d %d\n", KSCanMux::iConnect(),
                    KSFamily::CAN::bSendMsg(0x100, auc, 1, KSFamily::CAN::I_ID_STANDARD, 0));
        return 0;
    });
    EXPECT_EQ(st.strOut, "-1 0\n");
    // The refusal has to name the user it found. This sets it apart from a connection that merely
    // failed, which would also give -1 and 0.
    EXPECT_NE(st.strErr.find("uid 65534, refused"), std::string::npos) << st.strErr;
}

// A module transport's read with a timeout waits on the multiplexer socket,
// so the module's reply arriving meanwhile is returned; frames of other
// modules are not taken for it.
TEST(KSCanMux, TransportReadWaitsForTheReplyOnTheSocket)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    CCanTap clModule;
    TestSupport::CGate clGate;

    CChild clConsole([&clGate] {
        uint32_t uiId;
        uint8_t auc[8];
        int iLen;
        KSFamily::CAN::EIDType eType;
        auto tStart = Clock::now();
        // With a timeout of 0 and nothing received, the call must return false without waiting.
        const bool bEmpty = KSFamily::CAN::bReceiveMsg(&uiId, auc, &iLen, &eType, 0);
        std::printf("poll %d %s\n", bEmpty, lMsSince(tStart) < 200 ? "at-once" : "late");

        CSkardenCanDevice clDevice;
        SkardenProtocol::SMessage clQuery(0x01);
        clQuery.iLength = 1;
        if (!clDevice.bWriteMsg(clQuery, 50))
            return 1;
        // Makes sure that both foreign frames were sent before the read begins, so that it has to
        // pass over them.
        clGate.bWait(); // the replies are on their way
        SkardenProtocol::SMessage clReply;
        tStart = Clock::now();
        const bool bGot = clDevice.bGetMsg(clReply, 3000);
        // The reply comes about 100 ms into a wait of 3000. Returning before 2500 shows that its
        // arrival ended the wait, not the timeout.
        std::printf("reply %d %s", bGot, lMsSince(tStart) < 2500 ? "in-time" : "late");
        for (uint8_t uc : clReply.aucData)
            std::printf(" %02X", uc);
        tStart = Clock::now();
        const bool bMore = clDevice.bGetMsg(clReply, 300);
        const long lWaited = lMsSince(tStart);
        // The lower limit lies 10 ms below the 300 asked for, to allow for rounding. Getting
        // nothing also shows that the foreign frames were not kept for a later read.
        std::printf("\nmore %d %s\n", bMore, lWaited >= 290 && lWaited < 2000 ? "timed-out" : "wrong-wait");
        return 0;
    });

    const auto aucQuery = clModule.aucReceive();
    ASSERT_EQ(aucQuery.size(), 15u);
    EXPECT_EQ(aucQuery[6], 1);
    // Another module's reply, one of ours to someone else, then ours.
    ASSERT_TRUE(clModule.bSendFrame(0x18EFC0B5, {0x55, 0x55}));
    // Differs from our reply's id in the third byte, 80 instead of C0, which is the addressee; the
    // frame before differs in the last byte, the sender.
    ASSERT_TRUE(clModule.bSendFrame(0x18EF80D0, {0x66}));
    ASSERT_TRUE(clGate.bOpen());
    ::usleep(100 * 1000); // the console is waiting by now
    ASSERT_TRUE(clModule.bSendFrame(0x18EFC0D0, {0x21, 0x02, 0x05}));

    const auto st = clConsole.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    // The module sent three bytes, 21 02 05; the other five of the message read as 0x30.
    EXPECT_EQ(st.strOut, "poll 0 at-once\nreply 1 in-time 21 02 05 30 30 30 30 30\nmore 0 timed-out\n");
}
