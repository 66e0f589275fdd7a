// Test helper: the board stand-in's shared record of device requests
// ("sim/board.log" under the current root), one line per open and request in
// the order boardsim served them, e.g. "/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=127".
#pragma once

#include "StandIns.h"
#include "TextFile.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// The lines that start with the prefix ("" for all).
inline std::vector<std::string> astrBoardRecord(const std::string& strPrefix = "")
{
    std::istringstream clIn(strReadFile(BoardSimProtocol::strRecordFile("board.log")));
    std::vector<std::string> astr;
    for (std::string str; std::getline(clIn, str);)
        if (str.rfind(strPrefix, 0) == 0)
            astr.push_back(str);
    return astr;
}

// The value of a boardsim property ("get NAME" without its "ok "), "error..." on failure.
inline std::string strSimProperty(const std::string& strName)
{
    const std::string str = CBoardSim::strCommand("get " + strName);
    return str.rfind("ok ", 0) == 0 ? str.substr(3) : str;
}

} // namespace TestSupport
