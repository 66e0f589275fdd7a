/*
 * Opens packet sockets on file-system paths and waits on them. Connecting and listening both build
 * their address with bMakeAddress first, and on failure they close the new socket and restore
 * errno, so the caller sees the cause and not the result of the close.
 */
#include "devices/UnixSocket.h"

#include "core/TimeStuff.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UnixSocket {

bool bMakeAddress(const std::string& strPath, sockaddr_un& rstAddr, socklen_t& ruiLen)
{
    std::memset(&rstAddr, 0, sizeof rstAddr);
    rstAddr.sun_family = AF_UNIX;
    // An empty path fails with the same errno. The longest path is one byte short of sun_path,
    // which leaves room for the final zero counted in the length below.
    if (strPath.empty() || strPath.size() >= sizeof rstAddr.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(rstAddr.sun_path, strPath.data(), strPath.size());
    ruiLen = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + strPath.size() + 1);
    return true;
}

int iConnect(const std::string& strPath)
{
    sockaddr_un stAddr;
    socklen_t uiLen;
    if (!bMakeAddress(strPath, stAddr, uiLen))
        return -1;
    const int iFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (iFd < 0)
        return -1;
    if (::connect(iFd, reinterpret_cast<const sockaddr*>(&stAddr), uiLen) != 0) {
        const int iErr = errno;
        ::close(iFd);
        errno = iErr;
        return -1;
    }
    return iFd;
}

int iListen(const std::string& strPath, int iBacklog)
{
    sockaddr_un stAddr;
    socklen_t uiLen;
    if (!bMakeAddress(strPath, stAddr, uiLen))
        return -1;
    // bind() refuses a name that exists, even when nobody listens there any more. lstat() looks at
    // the name itself, so a link to a socket counts as another kind of file and stays.
    struct stat st;
    if (::lstat(strPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            errno = EEXIST;
            return -1;
        }
        ::unlink(strPath.c_str());
    }
    const int iFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (iFd < 0)
        return -1;
    if (::bind(iFd, reinterpret_cast<const sockaddr*>(&stAddr), uiLen) != 0 || ::listen(iFd, iBacklog) != 0) {
        const int iErr = errno;
        ::close(iFd);
        errno = iErr;
        return -1;
    }
    return iFd;
}

int iWait(int iFd, short sEvents, int iTimeoutMs)
{
    const int64_t llEndMs = TimeStuff::llMonotonicMilliseconds() + (iTimeoutMs < 0 ? 0 : iTimeoutMs);
    int iLeft = iTimeoutMs;
    for (;;) {
        pollfd stPoll{iFd, sEvents, 0};
        const int iReady = ::poll(&stPoll, 1, iLeft);
        // The result may hold only POLLERR or POLLHUP, which poll() reports without being asked,
        // so callers must test the bits they need.
        if (iReady > 0)
            return stPoll.revents;
        if (iReady == 0)
            return 0;
        if (errno != EINTR)
            return -1;
        // A 1000 ms wait broken after 300 ms goes on with 700; a wait without limit keeps its
        // negative time.
        if (iTimeoutMs >= 0) {
            const int64_t llLeft = llEndMs - TimeStuff::llMonotonicMilliseconds();
            iLeft = llLeft > 0 ? static_cast<int>(llLeft) : 0;
        }
    }
}

} // namespace UnixSocket
