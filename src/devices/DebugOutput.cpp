#include "devices/DebugOutput.h"

#include "core/BoardPath.h"
#include "core/SuiteVersions.h"
#include "devices/KSFamilyGPS.h"

#include <cerrno>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace DebugOutput {

namespace {

using CFdBuffer = __gnu_cxx::stdio_filebuf<char>;

// A stream writing to a descriptor it owns; a failed stream for -1.
std::ostream* pclStreamOn(int iFd)
{
    if (iFd < 0)
        return new std::ostream(nullptr);
    return new std::ostream(new CFdBuffer(iFd, std::ios::out));
}

// "" when the name may be opened, else why not.
std::string strCheckName(const std::string& strName)
{
    if (strName[0] != '/')
        return "not an absolute path";
    if (("/" + strName + "/").find("/../") != std::string::npos)
        return "leaves its folder";
    return "";
}

int iOpenCharDevice(const std::string& strName, std::string& rstrWhy)
{
    rstrWhy = strCheckName(strName);
    if (!rstrWhy.empty())
        return -1;
    const std::string strPath = BoardPath::strHostPath(strName);
    // Non-blocking open: a FIFO or a line without carrier must not stall the console.
    const int iFd = ::open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0) {
        rstrWhy = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(iFd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(iFd);
        rstrWhy = "not a character device";
        return -1;
    }
    ::fcntl(iFd, F_SETFL, ::fcntl(iFd, F_GETFL) & ~O_NONBLOCK);
    return iFd;
}

std::ostream* pclNameStream(const char* pcName, std::ostream& rclConsole)
{
    if (pcName == nullptr || *pcName == '\0')
        return &rclConsole;
    std::string strWhy;
    const int iFd = iOpenCharDevice(pcName, strWhy);
    if (iFd < 0)
        rclConsole << "$PVLT,DBG,No stream on " << pcName << ": " << strWhy << std::endl;
    return pclStreamOn(iFd);
}

struct SStreams {
    std::ostream* pclConsole;
    std::ostream* pclSecond;
    std::ostream* pclFirst;
    std::ostream* pclDebug;
};

// Created once and never deleted: any code may still write during exit.
const SStreams& stStreams()
{
    static const SStreams* const s_pstStreams = [] {
        SStreams* pst = new SStreams;
        // The board's console is a character device; off the board the file
        // under the root starts empty with each run. A symbolic link there is
        // not followed.
        const std::string strConsole = BoardPath::strHostPath("/dev/console");
        pst->pclConsole =
            pclStreamOn(::open(strConsole.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
        pst->pclSecond = pclNameStream(KSFamily::GPS::pcGetSecondName(), *pst->pclConsole);
        pst->pclFirst = pclNameStream(KSFamily::GPS::pcGetFirstName(), *pst->pclConsole);
        // In a released build nothing of the debug stream shows anywhere.
        pst->pclDebug = SuiteVersions::bIsTaggedBuild() ? new std::ofstream("/dev/null") : &std::cerr;
        return pst;
    }();
    return *s_pstStreams;
}

} // namespace

std::ostream& clConsoleStream() { return *stStreams().pclConsole; }
std::ostream& clDebugStream() { return *stStreams().pclDebug; }
std::ostream& clFirstNameStream() { return *stStreams().pclFirst; }
std::ostream& clSecondNameStream() { return *stStreams().pclSecond; }

} // namespace DebugOutput
