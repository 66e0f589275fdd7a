/*
 * Turns board paths into host paths by putting a root directory in front of absolute ones, and
 * creates directories on the host.
 */
#include "core/BoardPath.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace BoardPath {

std::string strRoot()
{
#ifdef ORVANE_BOARD
    return std::string();
#else
    return strRootFor(std::getenv("ORVANE_BOARD_ROOT"));
#endif
}

std::string strRootFor(const char* pcValue)
{
    std::string strRoot = (pcValue != nullptr && *pcValue != '\0') ? pcValue : "/tmp/orvane-board";
    // Stops at one character so that a root of "/" survives.
    while (strRoot.size() > 1 && strRoot.back() == '/')
        strRoot.pop_back();
    return strRoot;
}

std::string strHostPath(const std::string& strBoardPath)
{
    if (strBoardPath.empty() || strBoardPath[0] != '/')
        return strBoardPath;
    return strRoot() + strBoardPath;
}

bool bMakeDirs(const std::string& strHostDir)
{
    if (strHostDir.empty())
        return false;
    std::string strPart;
    size_t uiPos = 0;
    while (uiPos != std::string::npos) {
        // Searching from uiPos + 1 skips a leading slash: "/a/b" creates "/a", then "/a/b".
        uiPos = strHostDir.find('/', uiPos + 1);
        strPart = strHostDir.substr(0, uiPos);
        if (strPart.empty())
            continue;
        if (::mkdir(strPart.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // EEXIST also arises for a plain file, so the final path is checked.
    return ::stat(strHostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace BoardPath
