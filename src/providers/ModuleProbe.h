// The probe loop that the module providers share: tries a query until it
// succeeds or a second has passed, sleeping 10 ms and running one nested turn
// of the event loop between tries (that is where the module's reply arrives
// through the CAN notifier). Blocks the loop for at most about a second.
#pragma once

#include <functional>

namespace ModuleProbe {

constexpr double D_PROBE_SECONDS = 1.0;
constexpr unsigned I_RETRY_MS = 10;

// True as soon as fnTry gives true; false once dSeconds have passed
// (TimeStuff::rstCurrentTime) without it.
bool bPollFor(double dSeconds, const std::function<bool()>& fnTry);

} // namespace ModuleProbe
