// Mapping of the board's fixed paths to the machine the program runs on.
//
// On the board (ORVANE_BOARD) a board path is used as it stands. In the host
// build every absolute board path ("/dev/ksgps", "/usr/local/orvane/",
// "/tmp/._kscanmux", "/etc/localtime", "/media/sda1", ...) lies under the
// directory named by ORVANE_BOARD_ROOT (default "/tmp/orvane-board"), so that
// nothing the programs do reaches the host's own devices or files.
#pragma once

#include <string>

namespace BoardPath {

// Root directory of the board in the host build; "" on the board.
std::string strRoot();

// The host build's root for a value of ORVANE_BOARD_ROOT (null or empty: the
// default), without trailing slashes: what strRoot() gives while the
// variable holds that value.
std::string strRootFor(const char* pcValue);

// Host path of a board path. Relative paths are returned unchanged.
std::string strHostPath(const std::string& strBoardPath);

// Creates every missing directory of a host path (like mkdir -p); true when
// the directory exists afterwards.
bool bMakeDirs(const std::string& strHostDir);

} // namespace BoardPath
