/*
 * Keeps one socket to the multiplexer per process in s_iFd and moves fixed-size frames over it.
 * Sending and receiving both begin with iConnect, which returns the existing descriptor or makes a
 * new one. When a call finds the daemon gone, vCloseSocket sets s_iFd back to -1, and that alone
 * makes the next iConnect build a new connection. s_iOwnerPid is compared with the current process
 * id before the descriptor is reused, so a forked child makes its own connection.
 */
#include "devices/KSCanMux.h"

#include "core/BoardPath.h"
#include "devices/UnixSocket.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KSCanMux {

namespace {

int s_iFd = -1;
pid_t s_iOwnerPid = -1; // process that made s_iFd (a forked child must not use it)
std::string s_strClientPath;
pid_t s_iPathPid = -1;
bool s_bExitHandlerSet = false;

const std::string& strClientPath()
{
    // A forked child inherits the parent's cached text; comparing process ids makes it build a
    // path of its own instead of binding at the parent's.
    if (s_iPathPid != ::getpid()) {
        s_strClientPath = strServerPath() + "." + std::to_string(::getpid());
        s_iPathPid = ::getpid();
    }
    return s_strClientPath;
}

void vCloseSocket()
{
    // A forked child only forgets the inherited descriptor; it closes nothing and unlinks nothing.
    if (s_iFd != -1 && s_iOwnerPid == ::getpid()) {
        ::close(s_iFd);
        ::unlink(strClientPath().c_str());
    }
    s_iFd = -1;
}

// The daemon must run as root or as this user; anyone else could have
// created the socket on the shared /tmp path.
bool bPeerTrusted(int iFd)
{
    ucred stCred{};
    socklen_t uiLen = sizeof stCred;
    // For a connecting client these are the credentials the server had when it called listen().
    if (::getsockopt(iFd, SOL_SOCKET, SO_PEERCRED, &stCred, &uiLen) != 0) {
        std::perror("client peer check");
        return false;
    }
    if (stCred.uid == 0 || stCred.uid == ::geteuid())
        return true;
    std::fprintf(stderr, "client peer check: multiplexer socket served by uid %u, refused\n",
                 static_cast<unsigned>(stCred.uid));
    return false;
}

bool bTryConnect()
{
    const int iFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (iFd < 0) {
        std::perror("socket");
        return false;
    }
    // A socket file left by an ended process with the same id would make bind() fail, so the path
    // is unlinked first.
    const std::string& strPath = strClientPath();
    sockaddr_un stAddr;
    socklen_t uiLen;
    ::unlink(strPath.c_str());
    if (!UnixSocket::bMakeAddress(strPath, stAddr, uiLen) ||
        ::bind(iFd, reinterpret_cast<const sockaddr*>(&stAddr), uiLen) != 0) {
        std::perror("client bind");
        ::close(iFd);
        return false;
    }
    ::chmod(strPath.c_str(), 0700);
    const std::string strServer = strServerPath();
    if (!UnixSocket::bMakeAddress(strServer, stAddr, uiLen) ||
        ::connect(iFd, reinterpret_cast<const sockaddr*>(&stAddr), uiLen) != 0) {
        std::perror("client to server connect");
        ::close(iFd);
        ::unlink(strPath.c_str());
        return false;
    }
    // The check needs a connected peer, and it runs before s_iFd is set so that a refused socket
    // never becomes the current connection.
    if (!bPeerTrusted(iFd)) {
        ::close(iFd);
        ::unlink(strPath.c_str());
        return false;
    }
    // Set only now, so that connect() above could block until accepted. A failure is merely
    // reported, because send() and recv() pass MSG_DONTWAIT themselves.
    const int iFlags = ::fcntl(iFd, F_GETFL);
    if (iFlags < 0 || ::fcntl(iFd, F_SETFL, iFlags | O_NONBLOCK) != 0)
        std::perror("client fcntl(O_NONBLOCK)");
    s_iFd = iFd;
    s_iOwnerPid = ::getpid();
    return true;
}

// EAGAIN is not among these: a full or empty socket buffer leaves the connection in place.
bool bConnectionLost(int iErr) { return iErr == EPIPE || iErr == ECONNRESET || iErr == ENOTCONN; }

// Waits as the multiplexer link does: a positive timeout waits at most that
// long (restarted in full after a signal); -1 waits without limit when
// bUnlimited allows it; anything else polls. The poll() revents, 0 when the
// time ran out, -1 on error or interruption.
int iWaitFor(short sEvents, int iTimeoutMs, bool bUnlimited)
{
    // 250 waits 250 ms; -1 stays -1 for sending but becomes 0 for receiving; -5 becomes 0 for
    // both.
    const int iPollMs = iTimeoutMs > 0 ? iTimeoutMs : ((iTimeoutMs == -1 && bUnlimited) ? -1 : 0);
    for (;;) {
        pollfd stPoll{s_iFd, sEvents, 0};
        const int iReady = ::poll(&stPoll, 1, iPollMs);
        if (iReady > 0)
            return stPoll.revents;
        if (iReady == 0)
            return 0;
        if (errno != EINTR || iTimeoutMs <= 0)
            return -1;
    }
}

} // namespace

std::string strServerPath() { return BoardPath::strHostPath(PC_SERVER_PATH); }

void vDisconnect() { vCloseSocket(); }

int iGetCurrentFd() { return s_iOwnerPid == ::getpid() ? s_iFd : -1; }

namespace {
// The current connection, or one connect attempt; true when connected.
bool bConnectedOrTried()
{
    if (s_iFd != -1 && s_iOwnerPid == ::getpid())
        return true;
    s_iFd = -1; // a descriptor inherited over fork() belongs to the parent's connection
    // atexit() would add the handler again at each reconnect, and the flag keeps it to one
    // registration.
    if (!s_bExitHandlerSet) {
        s_bExitHandlerSet = true;
        std::atexit(vDisconnect);
    }
    return bTryConnect();
}
} // namespace

int iConnect()
{
    if (!bConnectedOrTried()) {
        ::sleep(1);
        // Calls bTryConnect directly, since the first attempt already dropped an inherited
        // descriptor and registered the exit handler. If this fails too, s_iFd is still -1 and is
        // returned as such.
        bTryConnect();
    }
    return s_iFd;
}

int iConnectOnce()
{
    bConnectedOrTried();
    return s_iFd;
}

bool bSendPacket(uint32_t uiId, const void* pvData, int iLen, int iTimeoutMs, bool bExtended)
{
    uint8_t aucFrame[I_FRAME_BYTES];
    // The format adds up to 1 + 1 + 4 + 1 + 8 = 15 bytes. All eight data bytes are sent whatever
    // iLen says, which is why pvData must hold eight.
    const bool bOkay = Packing::bPack(aucFrame, PC_FRAME_FORMAT, I_KIND_CAN_FRAME,
                                      bExtended ? I_FORMAT_EXTENDED : I_FORMAT_STANDARD, uiId,
                                      static_cast<uint8_t>(iLen), pvData);
    assert(bOkay);
    // Only a lost connection reaches the second round; a time-out or another write error returns
    // at once. The second round waits the full iTimeoutMs again.
    for (int iAttempt = 0; iAttempt < 2; ++iAttempt) {
        if (iConnect() < 0)
            return false;
        if (iTimeoutMs != 0) {
            const int iReady = iWaitFor(POLLOUT, iTimeoutMs, true);
            if (iReady > 0 && (iReady & (POLLHUP | POLLERR)) != 0) {
                vCloseSocket(); // the daemon went away: connect to its successor
                continue;
            }
            if (iReady <= 0 || (iReady & POLLOUT) == 0)
                return false;
        }
        // MSG_NOSIGNAL turns the SIGPIPE of a vanished daemon, which would by default end the
        // process, into EPIPE, and that leads to the second attempt.
        const ssize_t iSent = ::send(s_iFd, aucFrame, sizeof aucFrame, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (iSent == I_FRAME_BYTES)
            return true;
        if (iSent < 0 && bConnectionLost(errno)) {
            vCloseSocket();
            continue;
        }
        if (iSent <= 0)
            std::perror("write");
        return false;
    }
    return false;
}

bool bReceivePacket(uint32_t* puiId, void* pvData, int* piLen, bool* pbExtended, int iTimeoutMs)
{
    if (iConnect() < 0)
        return false;
    const int iReady = iWaitFor(POLLIN, iTimeoutMs, false);
    if (iReady <= 0)
        return false;
    // Larger than a frame on purpose: a buffer of exactly 15 bytes would cut a longer packet to
    // the valid size, and bDecodeFrame could not reject it by length.
    uint8_t aucPacket[32];
    const ssize_t iGot = ::recv(s_iFd, aucPacket, sizeof aucPacket, MSG_DONTWAIT);
    if (iGot < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return false;
        std::perror("read");
        if (bConnectionLost(errno))
            vCloseSocket();
        return false;
    }
    if (iGot == 0) {
        // A sequenced-packet socket also gives 0 for an empty packet; only POLLHUP marks the end
        // of the stream.
        if ((iReady & POLLHUP) != 0)
            vCloseSocket(); // end of stream: the next call connects anew
        return false;
    }
    return bDecodeFrame(aucPacket, static_cast<size_t>(iGot), puiId, static_cast<uint8_t*>(pvData), piLen,
                        pbExtended);
}

bool bDecodeFrame(const uint8_t* pucPacket, size_t uiBytes, uint32_t* puiId, uint8_t* pucData8, int* piLen,
                  bool* pbExtended)
{
    if (uiBytes != static_cast<size_t>(I_FRAME_BYTES))
        return false;
    uint8_t ucKind = 0, ucFormat = 0, ucLen = 0;
    uint32_t uiId = 0;
    uint8_t aucData[8];
    // Unpacking goes to locals, so the caller's variables are untouched when the frame is
    // rejected.
    if (!Packing::bUnpack(pucPacket, PC_FRAME_FORMAT, &ucKind, &ucFormat, &uiId, &ucLen, aucData) ||
        ucKind != I_KIND_CAN_FRAME || ucLen > 8)
        return false;
    *puiId = uiId;
    std::memcpy(pucData8, aucData, sizeof aucData);
    *piLen = ucLen;
    *pbExtended = ucFormat == I_FORMAT_EXTENDED;
    return true;
}

} // namespace KSCanMux
