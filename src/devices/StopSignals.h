// The stop of a long-running host program (the board stand-ins): SIGTERM and
// SIGINT set a flag, and they are blocked everywhere but inside the
// program's wait, so a stop can never land between the check of the flag
// and a wait without a time limit.
//
//   StopSignals::bInstall();                  // first, before serving
//   while (!StopSignals::bStopRequested())
//       if (StopSignals::iPoll(ast, n, -1) < 0 && errno != EINTR) break;
#pragma once

#include <poll.h>

namespace StopSignals {

// Blocks SIGTERM and SIGINT for the calling thread and installs their
// handler (SIGPIPE ignored); false with errno when that fails.
bool bInstall();

// True once a stop signal was taken.
bool bStopRequested();

// poll() over the descriptors, the stop signals let through only while it
// waits (iTimeoutMs as poll's, -1: no limit). A stop ends the wait with -1
// and errno EINTR, also one that came while the program was busy; one that
// finds input waiting is taken as the wait returns the ready descriptors.
int iPoll(pollfd* pastFds, nfds_t uiCount, int iTimeoutMs);

} // namespace StopSignals
