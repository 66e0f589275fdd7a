// Power of the CAN bus, switched through the CAN driver "/dev/kscan" (all
// frames go through the multiplexer's socket instead, KSCanMux.h).
#pragma once

namespace KSFamily {
namespace CAN {

// 1 on, 0 off: opens the driver, issues KSCAN_IOCT_SETBUSPOWER, waits 1 s
// for the bus to settle (also after a failed request) and closes the driver.
// A driver that cannot be opened is skipped silently; a failed request is
// reported through perror.
void vSetBusPower(int iOn);

} // namespace CAN
} // namespace KSFamily
