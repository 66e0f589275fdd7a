// Test helpers for the board's init scripts off the board: a script written
// at its board path under the current board root, the project's stand-in
// (platform/initd, named by ORVANE_INITD_DIR at build time) installed there,
// and the record of every request the console made ("sim/initd.log").
#pragma once

#include "core/BoardPath.h"

#include "TextFile.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace TestSupport {

// The body as the script at the board path ("/etc/init.d/S70-fixrelay"), with the mode.
inline bool bInstallInitScript(const std::string& strBoardPath, const std::string& strBody, mode_t uiMode = 0755)
{
    const std::filesystem::path clPath = BoardPath::strHostPath(strBoardPath);
    std::error_code ec;
    std::filesystem::create_directories(clPath.parent_path(), ec);
    std::filesystem::remove(clPath, ec);
    vWriteFile(clPath.string(), strBody);
    return ::chmod(clPath.c_str(), uiMode) == 0;
}

#ifdef ORVANE_INITD_DIR
// The project's stand-in of the script with that name, at "/etc/init.d/<name>".
inline bool bInstallStandInScript(const std::string& strName)
{
    const std::string strBody = strReadFile(std::string(ORVANE_INITD_DIR) + "/" + strName);
    return !strBody.empty() && bInstallInitScript("/etc/init.d/" + strName, strBody);
}
#endif

inline std::string strInitdRecordPath()
{
    return BoardPath::strHostPath("/sim/initd.log");
}

// The requests recorded so far: "<board path> <action>: <outcome>".
inline std::vector<std::string> astrInitdRecord()
{
    std::istringstream clIn(strReadFile(strInitdRecordPath()));
    std::vector<std::string> astr;
    for (std::string str; std::getline(clIn, str);)
        astr.push_back(str);
    return astr;
}

inline void vClearInitdRecord()
{
    std::error_code ec;
    std::filesystem::remove(strInitdRecordPath(), ec);
}

} // namespace TestSupport
