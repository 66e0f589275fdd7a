/*
 * Turns a Unix signal into a byte on a local socket that the event loop can read. The constructor
 * makes the socket pair and files the writing end under the signal number; bInstallHandler then
 * points the signal at a handler shared by all pipes, which finds its socket through that number.
 */
#include "notifiers/SignalPipe.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace SignalPipe {

namespace {

// Per signal number: the writing socket and the failed writes. Lock-free
// atomics are safe to touch from a handler.
std::atomic<int> s_aiWriteFd[NSIG];
std::atomic<int> s_aiFailedWrites[NSIG];
static_assert(std::atomic<int>::is_always_lock_free, "handler state must be lock-free");

extern "C" void vWriteByteHandler(int iSignal)
{
    // The handler can interrupt code between a failed call and its errno check, and write() may
    // change errno, so the old value is put back at the end.
    const int iSavedErrno = errno;
    const char c = 1;
    const int iFd = iSignal > 0 && iSignal < NSIG ? s_aiWriteFd[iSignal].load() : -1;
    if (iFd < 0 || ::write(iFd, &c, 1) != 1)
        s_aiFailedWrites[iSignal > 0 && iSignal < NSIG ? iSignal : 0].fetch_add(1);
    errno = iSavedErrno;
}

void vReport(const char* pcOwner, const char* pcWhat)
{
    std::perror((std::string(pcOwner) + " - " + pcWhat).c_str());
}

} // namespace

CSignalPipe::CSignalPipe(int iSignal, const char* pcOwner) : m_iSignal(iSignal), m_pcOwner(pcOwner)
{
    int aiFd[2];
    if (iSignal <= 0 || iSignal >= NSIG ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, aiFd) != 0) {
        vReport(pcOwner, "socketpair");
        return;
    }
    // Non-blocking on both ends: the handler never waits on a full socket.
    m_iReadFd = aiFd[1];
    s_aiWriteFd[iSignal] = aiFd[0];
}

bool CSignalPipe::bInstallHandler()
{
    // An unfilled slot of s_aiWriteFd holds 0, which the handler would take for a real descriptor,
    // so the handler goes in only after the constructor has stored one.
    if (m_iReadFd < 0)
        return false;
    struct sigaction st;
    std::memset(&st, 0, sizeof st);
    st.sa_handler = vWriteByteHandler;
    sigemptyset(&st.sa_mask);
    st.sa_flags = SA_RESTART;
    if (::sigaction(m_iSignal, &st, nullptr) != 0) {
        vReport(m_pcOwner, "sigaction");
        return false;
    }
    return true;
}

bool CSignalPipe::bTakeByte()
{
    char c;
    ssize_t iGot;
    // A read interrupted by a signal is tried again; an empty socket fails with EAGAIN instead,
    // which ends the loop and gives false.
    do
        iGot = ::read(m_iReadFd, &c, 1);
    while (iGot < 0 && errno == EINTR);
    return iGot == 1;
}

int CSignalPipe::iTakeFailedWrites() { return s_aiFailedWrites[m_iSignal].exchange(0); }

} // namespace SignalPipe
