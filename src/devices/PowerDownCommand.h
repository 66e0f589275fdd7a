// The command that powers the console down from outside: "killall -PWR
// orvane" (the console's power notifier turns SIGPWR into its power-down).
//
// On the board it runs through the shell as it stands. Off the board no
// shell and no killall run: SIGPWR goes only to processes of this user
// named orvane whose board root (ORVANE_BOARD_ROOT, or the default when
// unset) is this process's own, and one line is appended to
// "sim/powerdown.log" under the root:
//
//     <seconds since 1970>.<microseconds> killall -PWR orvane <pid>...|none
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace PowerDownCommand {

constexpr const char* PC_COMMAND = "killall -PWR orvane";
constexpr const char* PC_RECORD_FILE = "powerdown.log";

// Runs the command (on the board: its system() status; off it: 0, or -1
// when the record could not be written).
int iRun();

#ifndef ORVANE_BOARD
// SIGPWR to each console of this user on this board root; the ids of those
// signalled, in ascending order.
std::vector<pid_t> aiSignalConsoles();
#endif

} // namespace PowerDownCommand
