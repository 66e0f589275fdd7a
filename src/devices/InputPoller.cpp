/*
 * Turns per-source flags into one select() call and keeps its answer per source. eWait lets
 * iFillSet collect the descriptors in m_aiFds, waits, then writes m_abReady from the returned set;
 * bHasInput only looks that up. vReset has to come before the first wait, because it makes the
 * m_abReady entries the other methods loop over; without them no source is reported ready.
 */
#include "devices/InputPoller.h"

#include "devices/KSFamilyCAN.h"
#include "devices/KSFamilyGPS.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <sys/time.h>

namespace KSFamily {

CInputPoller::CInputPoller()
{
    for (ESource e : {I_SOURCE_0, I_SOURCE_CAN, I_SOURCE_GPS, I_SOURCE_3})
        m_abPoll[e] = false;
}

void CInputPoller::vAdd(ESource eWhich)
{
    assert(m_abPoll.find(eWhich) != m_abPoll.end());
    m_abPoll[eWhich] = true;
}

void CInputPoller::vRemove(ESource eWhich)
{
    assert(m_abPoll.find(eWhich) != m_abPoll.end());
    m_abPoll[eWhich] = false;
}

void CInputPoller::vAddAll()
{
    for (auto& rclEntry : m_abPoll)
        rclEntry.second = true;
}

void CInputPoller::vReset()
{
    // The constructor gave m_abPoll all four keys, so this loop also creates the four entries of
    // the other two maps.
    for (auto& rclEntry : m_abPoll) {
        rclEntry.second = false;
        m_abReady[rclEntry.first] = false;
        m_aiFds[rclEntry.first] = -1;
    }
}

int CInputPoller::iFillSet(fd_set* pstSet)
{
    FD_ZERO(pstSet);
    for (auto& rclEntry : m_abReady) {
        rclEntry.second = false;
        m_aiFds[rclEntry.first] = -1;
    }
    // Both descriptors are fetched even for excluded sources, so a wait on GPS alone may still try
    // to connect to the multiplexer, including the retry's one-second sleep.
    m_aiFds[I_SOURCE_GPS] = GPS::iGetFd();
    m_aiFds[I_SOURCE_CAN] = CAN::iGetFd();
    int iMax = -1;
    for (ESource e : {I_SOURCE_CAN, I_SOURCE_GPS}) {
        const int iFd = m_aiFds[e];
        // select() cannot take descriptors beyond its set.
        if (m_abPoll[e] && iFd >= 0 && iFd < FD_SETSIZE) {
            FD_SET(iFd, pstSet);
            iMax = std::max(iMax, iFd);
        }
    }
    return iMax;
}

int CInputPoller::eWait(int iSeconds, int iMilliseconds)
{
    fd_set stSet;
    const int iMax = iFillSet(&stSet);
    const long lTotalMs = static_cast<long>(iSeconds) * 1000 + iMilliseconds;
    // The sum is split again because tv_usec must stay below one million: 1 s and 2500 ms make
    // 3500 ms, thus 3 s and 500000 us.
    timeval stTimeout{static_cast<time_t>(lTotalMs / 1000), static_cast<suseconds_t>(lTotalMs % 1000 * 1000)};
    if (lTotalMs < 0)
        stTimeout = timeval{0, 0};
    const int iReady = ::select(iMax + 1, &stSet, nullptr, nullptr, &stTimeout);
    if (iReady == 0)
        return I_WAIT_TIMED_OUT;
    // Here and on a time-out the ready flags stay false, as iFillSet left them.
    if (iReady < 0)
        return errno == EINTR ? I_WAIT_INTERRUPTED : I_WAIT_ERROR;
    for (auto& rclEntry : m_abReady) {
        const auto itFd = m_aiFds.find(rclEntry.first);
        rclEntry.second = itFd != m_aiFds.end() && itFd->second >= 0 && itFd->second < FD_SETSIZE &&
                          FD_ISSET(itFd->second, &stSet);
    }
    return I_WAIT_READY;
}

bool CInputPoller::bHasInput(ESource eSource)
{
    assert(m_abPoll.find(eSource) != m_abPoll.end());
    const auto it = m_abReady.find(eSource);
    return it != m_abReady.end() && it->second;
}

const char* pcGetWaitResultName(int iResult)
{
    switch (iResult) {
    case CInputPoller::I_WAIT_TIMED_OUT:
        return "TimedOut";
    case CInputPoller::I_WAIT_READY:
        return "Ready";
    case CInputPoller::I_WAIT_INTERRUPTED:
        return "Interrupted";
    case CInputPoller::I_WAIT_ERROR:
        return "Error";
    default:
        return "?Unk?";
    }
}

} // namespace KSFamily
