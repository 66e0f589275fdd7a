#include "devices/PowerDownCommand.h"

#include <cstdlib>

#ifndef ORVANE_BOARD
#include "core/BoardPath.h"
#include "core/TimeStuff.h"
#include "devices/BoardSimProtocol.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace PowerDownCommand {

#ifndef ORVANE_BOARD
namespace {

constexpr const char* PC_CONSOLE_NAME = "orvane";
constexpr size_t UI_MAX_ENVIRON = 1 << 20;

// At most uiMax bytes of a /proc file; "" when it cannot be read.
std::string strReadProcFile(const std::string& strPath, size_t uiMax)
{
    std::ifstream clIn(strPath, std::ios::binary);
    std::string str;
    char ac[4096];
    while (clIn && str.size() < uiMax) {
        clIn.read(ac, static_cast<std::streamsize>(std::min(sizeof ac, uiMax - str.size())));
        str.append(ac, static_cast<size_t>(clIn.gcount()));
    }
    return str;
}

// The board root a process runs on, from its environment at start.
bool bRootOf(pid_t iPid, std::string& rstrRoot)
{
    const std::string strEnv = strReadProcFile("/proc/" + std::to_string(iPid) + "/environ", UI_MAX_ENVIRON);
    if (strEnv.empty())
        return false; // not readable (another user's, or ended); an empty environment counts the same
    static const std::string s_strKey = "ORVANE_BOARD_ROOT=";
    for (size_t uiAt = 0; uiAt < strEnv.size();) {
        const size_t uiEnd = std::min(strEnv.find('\0', uiAt), strEnv.size());
        if (strEnv.compare(uiAt, s_strKey.size(), s_strKey) == 0 && uiEnd >= uiAt + s_strKey.size()) {
            rstrRoot = BoardPath::strRootFor(strEnv.substr(uiAt + s_strKey.size(), uiEnd - uiAt - s_strKey.size()).c_str());
            return true;
        }
        uiAt = uiEnd + 1;
    }
    rstrRoot = BoardPath::strRootFor(nullptr);
    return true;
}

// The same directory, also when one is spelt through a link or with "..".
bool bSameRoot(const std::string& strA, const std::string& strB)
{
    std::error_code ecA, ecB;
    const std::filesystem::path clA = std::filesystem::weakly_canonical(strA, ecA);
    const std::filesystem::path clB = std::filesystem::weakly_canonical(strB, ecB);
    return (ecA || ecB) ? strA == strB : clA == clB;
}

bool bIsConsoleOfRoot(pid_t iPid, const std::string& strRoot)
{
    const std::string strDir = "/proc/" + std::to_string(iPid);
    struct stat st{};
    if (::stat(strDir.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    std::string strName = strReadProcFile(strDir + "/comm", 64);
    if (!strName.empty() && strName.back() == '\n')
        strName.pop_back();
    std::string strItsRoot;
    return strName == PC_CONSOLE_NAME && bRootOf(iPid, strItsRoot) && bSameRoot(strItsRoot, strRoot);
}

// Checks and signals one process. Through a process descriptor taken before
// the checks, a process that ends meanwhile and whose id is reused is never
// the one signalled.
bool bSignalIfConsole(pid_t iPid, const std::string& strRoot)
{
#ifdef SYS_pidfd_open
    const int iPidFd = static_cast<int>(::syscall(SYS_pidfd_open, iPid, 0));
    if (iPidFd >= 0) {
        const bool bSent = bIsConsoleOfRoot(iPid, strRoot) &&
                           ::syscall(SYS_pidfd_send_signal, iPidFd, SIGPWR, nullptr, 0) == 0;
        ::close(iPidFd);
        return bSent;
    }
#endif
    return bIsConsoleOfRoot(iPid, strRoot) && ::kill(iPid, SIGPWR) == 0;
}

std::string strNow()
{
    const timeval st = TimeStuff::rstCurrentTime();
    char ac[48];
    std::snprintf(ac, sizeof ac, "%lld.%06ld", static_cast<long long>(st.tv_sec), static_cast<long>(st.tv_usec));
    return ac;
}

} // namespace

std::vector<pid_t> aiSignalConsoles()
{
    const std::string strRoot = BoardPath::strRoot();
    std::vector<pid_t> aiSignalled;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
        const std::string strName = it->path().filename().string();
        if (strName.empty() || strName.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t iPid = static_cast<pid_t>(std::atol(strName.c_str()));
        if (iPid > 0 && iPid != ::getpid() && bSignalIfConsole(iPid, strRoot))
            aiSignalled.push_back(iPid);
    }
    std::sort(aiSignalled.begin(), aiSignalled.end());
    return aiSignalled;
}
#endif

int iRun()
{
#ifdef ORVANE_BOARD
    return std::system(PC_COMMAND);
#else
    // The time the command ran, before the walk through /proc.
    std::string strLine = strNow() + " " + PC_COMMAND;
    const std::vector<pid_t> aiSignalled = aiSignalConsoles();
    for (const pid_t iPid : aiSignalled)
        strLine += " " + std::to_string(iPid);
    if (aiSignalled.empty())
        strLine += " none";
    return BoardSimProtocol::bAppendRecordLine(PC_RECORD_FILE, strLine) ? 0 : -1;
#endif
}

} // namespace PowerDownCommand
