// Device library: serial port names, the data directory and time helpers.
// The device kinds have their own headers (KSFamilyGPS.h, KSFamilyRTC.h,
// KSFamilyCAN.h).
#pragma once

#include <cstdint>
#include <string>

namespace KSFamily {

// Device path of serial port n (0-2): the file named by the environment
// variable LIBKESTRANE_COMn when the process may read and write it, else the
// board's port ("/dev/ttymxc0".."/dev/ttymxc2", under the board root in the
// host build); nullptr for any other n. The text stays valid until the next
// call for the same port.
const char* pcGetComPortName(int iPort);

// Data directory: "/usr/local/orvane/" for root or without an absolute HOME,
// else HOME joined with ".orvane". In the host build either lies under the
// board root.
std::string clGetDataDirectory();

// Sleeps n hundredths of a second, continuing after signals (through
// KSFamily::Delay, which tests replace).
void vSleepHundredths(unsigned uiHundredths);
// Hundredths of a second since the first call in the process (which gives 0).
unsigned uiGetHundredths();
// Wall-clock milliseconds since 1970 (the time library's current time).
int64_t llGetMilliseconds();

} // namespace KSFamily
