#include "StopSignals.h"

#include <cerrno>
#include <csignal>
#include <ctime>

namespace StopSignals {

namespace {

volatile sig_atomic_t s_bStop = 0;
sigset_t s_stStops;    // SIGTERM and SIGINT
sigset_t s_stWaitMask; // the mask while waiting: the stop signals open

void vOnStop(int) { s_bStop = 1; }

} // namespace

bool bInstall()
{
    sigemptyset(&s_stStops);
    sigaddset(&s_stStops, SIGTERM);
    sigaddset(&s_stStops, SIGINT);
    sigset_t stOld;
    if (::sigprocmask(SIG_BLOCK, &s_stStops, &stOld) != 0)
        return false;
    s_stWaitMask = stOld;
    sigdelset(&s_stWaitMask, SIGTERM);
    sigdelset(&s_stWaitMask, SIGINT);
    struct sigaction stAction{};
    stAction.sa_handler = vOnStop;
    sigemptyset(&stAction.sa_mask);
    struct sigaction stIgnore{};
    stIgnore.sa_handler = SIG_IGN;
    sigemptyset(&stIgnore.sa_mask);
    return ::sigaction(SIGTERM, &stAction, nullptr) == 0 && ::sigaction(SIGINT, &stAction, nullptr) == 0 &&
           ::sigaction(SIGPIPE, &stIgnore, nullptr) == 0;
}

bool bStopRequested() { return s_bStop != 0; }

int iPoll(pollfd* pastFds, nfds_t uiCount, int iTimeoutMs)
{
    const timespec stTimeout{iTimeoutMs / 1000, static_cast<long>(iTimeoutMs % 1000) * 1000000L};
    const int iReady = ::ppoll(pastFds, uiCount, iTimeoutMs < 0 ? nullptr : &stTimeout, &s_stWaitMask);
    if (iReady >= 0) {
        // With input waiting, ppoll() returns without taking a pending stop:
        // take it here, or a peer that never lets up would hold the program.
        const int iErrno = errno;
        const timespec stNow{0, 0};
        if (::sigtimedwait(&s_stStops, nullptr, &stNow) > 0)
            s_bStop = 1;
        errno = iErrno;
    }
    return iReady;
}

} // namespace StopSignals
