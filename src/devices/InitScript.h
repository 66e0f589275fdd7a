// The board's init scripts, as the console may run them: which one, whether
// it may run, and (off the board) the record of each request.
//
// A script runs only when it is a regular file (not a link), owned by root or
// by the user the console runs as, and writable by no one else: off the
// board the scripts lie under the board root, by default a shared temporary
// folder. The host build runs the script at the board path under the root,
// never one of the host's own, and appends every request with its outcome to
// "sim/initd.log" under the root.
#pragma once

#include <string>

namespace InitScript {

// The NMEA relay's start script; "restart" stops it, configures the
// receiver on the chosen port and starts it again.
constexpr const char* PC_FIXRELAY = "/etc/init.d/S70-fixrelay";

// Why the script at the host path may not run ("missing", "not a regular
// file", "not owned by root or this user", "writable by others"); empty
// when it may.
std::string strRefusal(const std::string& strHostPath);

// Off the board: "<board path> <action>: <outcome>" appended to
// sim/initd.log under the root. Nothing on the board.
void vRecord(const std::string& strBoardScript, const std::string& strAction, const std::string& strOutcome);

} // namespace InitScript
