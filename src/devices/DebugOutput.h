// Process-wide output streams of the console and the UDP position broadcast.
//
// The console stream ("/dev/console") takes every part's "$PVLT," lines; the
// debug stream is standard error, or "/dev/null" in a released (tagged)
// build; the first-name and second-name streams write to the two device
// names the GPS driver reports (its information block), or are the console
// stream itself when a name is empty. All four are created together on the
// first request of any of them (each name is read once) and live until the
// process ends. A stream that cannot be opened is a failed stream: writes are
// dropped and the program runs on. Writers end their lines with std::endl.
#pragma once

#include <ostream>

class CPosition;

namespace DebugOutput {

std::ostream& clConsoleStream();
std::ostream& clDebugStream();
// A name is only opened when it is an absolute path without ".." that names
// an existing character device (under the board root in the host build); it
// is opened for writing without truncation and without following a symbolic
// link. Any other name gives a failed stream and a line on the console stream.
std::ostream& clFirstNameStream();
std::ostream& clSecondNameStream();

// UDP port of the position broadcast. In the host build the broadcast goes
// to loopback only, and ORVANE_BROADCAST_PORT (1-65535) replaces the port.
constexpr int I_BROADCAST_PORT = 33951;

// Sends the 14-byte datagram "!LLLBB" (process id, easting and northing in
// whole centimetres, the program's UTM zone and hemisphere) to every IPv4
// broadcast address of the machine as found at the first successful set-up.
// Set-up failures are retried on the next call; send errors are ignored.
void vBroadcastPosition(const CPosition& rclPosition);

} // namespace DebugOutput
