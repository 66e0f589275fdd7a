// Automatic speed search of the GPS receiver port. While valid records keep
// coming the speed stays; after 3 s without one, or after a burst of framing
// errors (more than 4 outstanding, one forgiven per second), the next speed
// of the list is tried, at most one change per 1.8 s. Every change is set on
// the receiver and duplicate ports and told to the GPS driver.
//
// All times are the time library's monotonic clock (seconds).
#pragma once

#include "devices/SerialPortStuff.h"

#include <termios.h>

namespace SerialPortStuff {

class CBaudSetter {
public:
    // Tried in this order, then from the start again.
    static const speed_t m_aiBaudChoices[];
    static const int m_iBaudChoicesCount = 6;

    // Sets uiStartSpeed (its place in the list; the first speed of the list
    // when it is not listed) on the ports. pclControl (the driver's control
    // node, may be null) is not owned; iDupFd is -1 without a duplicate port.
    CBaudSetter(int iFd, speed_t uiStartSpeed, KSFamily::CDeviceNode* pclControl, int iDupFd);

    // A valid record arrived.
    void vGotData();
    void vResetFrameErrorCount();
    // Framing errors since the last reset, less those forgiven.
    int iFrameErrorCount() const;
    // Forgives one outstanding framing error.
    void vAgeFrameErrorCount();
    // Least seconds between two changes at the current speed.
    double dDelayBetweenChanges() const;
    void vTryNextBaud();
    // The periodic check (at least once a second): changes speed when needed.
    void vHandleAutoBaud();

    // The receiver port was opened again (after a hang-up): the current speed
    // is set on it and its framing errors count from now. -1 while closed.
    void vSetReceiverPort(int iFd);
    speed_t uiCurrentBaud() const { return m_aiBaudChoices[m_iBaudIndex]; }

private:
    int iReadFrameErrors() const;

    int m_iFd;
    KSFamily::CDeviceNode* m_pclControl;
    int m_iDupFd;
    int m_iFrameErrorThreshold;
    int m_iBaudIndex;
    double m_dLastData; // s, monotonic
    double m_dLastAging;
    double m_dLastChange;
    int m_iFrameErrorBaseline;
};

} // namespace SerialPortStuff
