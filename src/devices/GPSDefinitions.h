// Fixed names of the GPS receiver tools.
#pragma once

namespace GPSDefinitions {

// The receiver port when none is named (a board path).
constexpr const char* pcDefaultGPSPortName = "/dev/ttymxc0";

} // namespace GPSDefinitions
