// Serial port helpers of the GPS tools: raw mode, speed setting (also told
// to the GPS driver) and the port's interrupt counters.
#pragma once

#include <linux/serial.h>
#include <termios.h>

namespace KSFamily {
class CDeviceNode;
}

namespace SerialPortStuff {

// cfmakeraw on the port; a failing tcgetattr or tcsetattr is reported with
// perror and the port is left as it is.
void vMakeRawTTY(int iFd);
// Sets input and output speed (a termios code such as B19200) at once; false
// at the first step that fails.
bool bSetBaud(int iFd, speed_t uiSpeed);
// Sets the speed on the receiver port and, when that worked, tells the GPS
// driver (pclControl, may be null) and sets the same speed on the duplicate
// port (iDupFd, -1 for none). The result is the receiver port's.
bool bSetBaud(int iFd, speed_t uiSpeed, KSFamily::CDeviceNode* pclControl, int iDupFd);

// The port's interrupt counters (TIOCGICOUNT); all zero when the port has none.
serial_icounter_struct stGetCounters(int iFd);
static_assert(sizeof(serial_icounter_struct) == 80, "interrupt counter record");

// Where the baud search reads the counters; tests stand in a port with
// framing errors of their own.
using FnGetCounters = serial_icounter_struct (*)(int iFd);
extern FnGetCounters pfnGetCounters;

} // namespace SerialPortStuff
