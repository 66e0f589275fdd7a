/*
 * Changes port settings by reading the present termios, altering it and writing it back, so
 * settings outside the change are kept. The longer bSetBaud builds on the shorter one and passes
 * the speed on to the driver and the duplicate port.
 */
#include "devices/SerialPortStuff.h"

#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"

#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>

namespace SerialPortStuff {

FnGetCounters pfnGetCounters = stGetCounters;

void vMakeRawTTY(int iFd)
{
    termios stTio;
    if (::tcgetattr(iFd, &stTio) != 0) {
        std::perror("tcgetattr");
        return;
    }
    ::cfmakeraw(&stTio);
    if (::tcsetattr(iFd, TCSANOW, &stTio) != 0)
        std::perror("tcsetattr");
}

bool bSetBaud(int iFd, speed_t uiSpeed)
{
    termios stTio;
    return ::tcgetattr(iFd, &stTio) == 0 && ::cfsetispeed(&stTio, uiSpeed) == 0 &&
        ::cfsetospeed(&stTio, uiSpeed) == 0 && ::tcsetattr(iFd, TCSANOW, &stTio) == 0;
}

bool bSetBaud(int iFd, speed_t uiSpeed, KSFamily::CDeviceNode* pclControl, int iDupFd)
{
    // The receiver port goes first: when it refuses the speed, neither the driver nor the
    // duplicate port hears of it.
    if (!bSetBaud(iFd, uiSpeed))
        return false;
    if (pclControl != nullptr)
        pclControl->iIoctlValue(KSGPS_IOCT_SETGPSBAUD, uiSpeed);
    if (iDupFd != -1) {
        bSetBaud(iDupFd, uiSpeed);
        if (pclControl != nullptr)
            pclControl->iIoctlValue(KSGPS_IOCT_SETDUPBAUD, uiSpeed);
    }
    return true;
}

serial_icounter_struct stGetCounters(int iFd)
{
    serial_icounter_struct st;
    std::memset(&st, 0, sizeof st);
    // Cleared again, so that a failed request gives zeros whatever it left in the record.
    if (::ioctl(iFd, TIOCGICOUNT, &st) != 0)
        std::memset(&st, 0, sizeof st);
    return st;
}

} // namespace SerialPortStuff
