/*
 * Turns a switch held down into one command. iRun repeats bPass until it returns false; each pass
 * waits on the node, drains its notices, and lets vReadStatus update the pressed flag and press
 * time that the hold check then compares with the clock.
 */
#include "KeyWatch.h"

#include "core/TimeStuff.h"
#include "devices/BoardRequests.h"
#include "devices/KeptNode.h"

#include <cstdio>
#include <utility>

CKeyWatch::CKeyWatch(KSFamily::CDeviceNode& rclNode, FnWait fnWait, FnCommand fnCommand)
    : m_rclNode(rclNode), m_fnWait(std::move(fnWait)), m_fnCommand(std::move(fnCommand))
{
}

void CKeyWatch::vReadStatus()
{
    OV_SPWRSWSTATUS stStatus{};
    if (m_rclNode.iIoctl(OVPWRSW_IOCG_GETSTATUS, &stStatus) < 0)
        return; // ignored: the held-time check goes on
    const int64_t llNowUs = TimeStuff::llMonotonicMicroseconds();
    // Only the change to Pressed stamps the time. A second Pressed status 400 ms later keeps the
    // first stamp, so the 500 ms still count from the start.
    if (stStatus.eState == EPwrSwitchState::Pressed && !m_bPressed) {
        m_bPressed = true;
        m_llPressUs = llNowUs;
    } else if (stStatus.eState == EPwrSwitchState::Released) {
        m_bPressed = false;
        m_llPressUs = llNowUs;
    }
}

bool CKeyWatch::bPass()
{
    // With -1 the wait only passes time, so a press already noted can still reach the hold limit
    // after a hang-up.
    const int iFd = m_bNodeGone ? -1 : m_rclNode.iGetFd();
    if (m_fnWait(iFd, LL_WAIT_US) && iFd >= 0) {
        // Every notice is taken, so that the next wait does not see this change again.
        if (KSFamily::iDrainNotices(iFd) < 0) {
            std::fprintf(stderr, "keywatch: ovpwrsw hung up\n");
            m_bNodeGone = true;
        }
        vReadStatus();
    }
    if (m_bPressed && TimeStuff::llMonotonicMicroseconds() - m_llPressUs > LL_HOLD_US) {
        m_fnCommand();
        return false;
    }
    return true;
}

int CKeyWatch::iRun()
{
    while (bPass()) {
    }
    return 0;
}
