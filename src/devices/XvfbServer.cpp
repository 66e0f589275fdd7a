/*
 * Runs an Xvfb child process and learns its display number through a pipe. vStart forks, the child
 * becomes the server, and the parent reads until a line end, the end of the pipe or the time
 * limit. Success leaves a display name and a positive process id; failure leaves an error text and
 * no child behind. That id marks a child not yet reaped, and bEnded and vStop both rely on it and
 * clear it.
 */
#include "devices/XvfbServer.h"

#include "core/TimeStuff.h"
#include "devices/UnixSocket.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace XvfbServer {

namespace {

// vStart takes this exit status to mean that Xvfb could not be run.
constexpr int I_EXEC_FAILED = 127;
constexpr int I_PARENT_GONE = 126;

// A field is its length in two bytes, high byte first, then its bytes: the 18 characters of the
// cookie's name are preceded by 0x00 0x12.
void vAddField(std::string& rstrEntry, const std::string& strField)
{
    rstrEntry.push_back(static_cast<char>((strField.size() >> 8) & 0xFF));
    rstrEntry.push_back(static_cast<char>(strField.size() & 0xFF));
    rstrEntry += strField;
}

// In the child: the server's process, then Xvfb itself.
[[noreturn]] void vExecServer(pid_t iParent, int iNumberFd, const std::string& strAuthFile, const std::string& strScreen,
                              const std::string& strLogFile)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != iParent) // the starter ended before the line above
        ::_exit(I_PARENT_GONE);
    // Blocked and ignored signals survive exec. With SIGTERM still blocked, the server would not
    // react to vStop, which waits for its end.
    sigset_t stNone;
    sigemptyset(&stNone);
    ::sigprocmask(SIG_SETMASK, &stNone, nullptr); // a starter that waits for signals blocks them
    ::signal(SIGPIPE, SIG_DFL);
    ::fcntl(iNumberFd, F_SETFD, 0);
    // A log that cannot be opened does not stop the start; the server then writes to the inherited
    // outputs.
    if (!strLogFile.empty()) {
        const int iLog = ::open(strLogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
        if (iLog >= 0) {
            ::dup2(iLog, STDOUT_FILENO);
            ::dup2(iLog, STDERR_FILENO);
        }
    }
    const std::string strFd = std::to_string(iNumberFd);
    // -noreset: the server keeps running as it is when its last client leaves.
    ::execlp("Xvfb", "Xvfb", "-displayfd", strFd.c_str(), "-auth", strAuthFile.c_str(), "-nolisten", "tcp",
             "-noreset", "-screen", "0", strScreen.c_str(), static_cast<char*>(nullptr));
    ::_exit(I_EXEC_FAILED);
}

} // namespace

bool bWriteCookieFile(const std::string& strPath)
{
    std::random_device clRandom;
    std::string strCookie;
    for (int i = 0; i < 16; ++i)
        strCookie.push_back(static_cast<char>(clRandom() & 0xFF));
    std::string strEntry = "\xFF\xFF"; // FamilyWild
    vAddField(strEntry, "");           // any address
    vAddField(strEntry, "");           // any display number
    vAddField(strEntry, "MIT-MAGIC-COOKIE-1");
    vAddField(strEntry, strCookie);

    // A new file of our own: never one that another user made readable, nor through a link.
    if (::unlink(strPath.c_str()) != 0 && errno != ENOENT)
        return false;
    const int iFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (iFd < 0)
        return false;
    // The umask can take bits from the mode given to open(), so fchmod sets it exactly. A short
    // write counts as failure.
    const bool bOk = ::fchmod(iFd, 0600) == 0 &&
                     ::write(iFd, strEntry.data(), strEntry.size()) == static_cast<ssize_t>(strEntry.size());
    // close() stands first so that it runs even when the write failed.
    return ::close(iFd) == 0 && bOk;
}

CXvfb::CXvfb(const std::string& strAuthFile, int iWidth, int iHeight, const std::string& strLogFile, int iTimeoutMs)
    : m_iOwner(::getpid())
{
    vStart(strAuthFile, std::to_string(iWidth) + "x" + std::to_string(iHeight) + "x24", strLogFile, iTimeoutMs);
}

CXvfb::~CXvfb()
{
    // A forked copy of this object must not stop the server, which belongs to the process that
    // started it.
    if (::getpid() == m_iOwner)
        vStop();
}

// On Linux the parent-death signal follows the thread that forked, so the thread that starts the
// server must live as long as the server is needed.
void CXvfb::vStart(const std::string& strAuthFile, const std::string& strScreen, const std::string& strLogFile,
                   int iTimeoutMs)
{
    // Close-on-exec keeps the pipe out of other programs the starter runs; the child lifts it from
    // the write end for Xvfb alone.
    int aiPipe[2];
    if (::pipe2(aiPipe, O_CLOEXEC) != 0) {
        m_strError = "no pipe";
        return;
    }
    m_iPid = ::fork();
    // Only the parent gets past this call. It must close its own write end next, or read() would
    // never report the end of the pipe.
    if (m_iPid == 0)
        vExecServer(m_iOwner, aiPipe[1], strAuthFile, strScreen, strLogFile);
    ::close(aiPipe[1]);
    std::string strNumber; // the display number and a line end, once the server listens
    bool bEnded = false;   // the server closed the pipe without a number: it is ending
    const int64_t llEndUs = TimeStuff::llMonotonicMicroseconds() + static_cast<int64_t>(iTimeoutMs) * 1000;
    while (m_iPid > 0 && strNumber.find('\n') == std::string::npos && !bEnded) {
        // The limit covers the whole exchange, not each read; less than 1 ms left counts as
        // time-out.
        const int64_t llLeftMs = (llEndUs - TimeStuff::llMonotonicMicroseconds()) / 1000;
        if (llLeftMs <= 0 || UnixSocket::iWait(aiPipe[0], POLLIN, static_cast<int>(llLeftMs)) <= 0)
            break;
        char ac[64];
        const ssize_t iGot = ::read(aiPipe[0], ac, sizeof ac);
        if (iGot > 0)
            strNumber.append(ac, static_cast<size_t>(iGot));
        bEnded = iGot == 0 || (iGot < 0 && errno != EINTR);
    }
    ::close(aiPipe[0]);
    const size_t uiEnd = strNumber.find('\n');
    // The first character that is no digit must be the line end, with a digit before it: "99" and
    // a line end give ":99", a lone line end is refused.
    if (m_iPid > 0 && uiEnd != std::string::npos && uiEnd > 0 &&
        strNumber.find_first_not_of("0123456789") == uiEnd) {
        m_strDisplay = ":" + strNumber.substr(0, uiEnd);
        return;
    }
    if (m_iPid < 0) {
        m_strError = "cannot start Xvfb";
        return;
    }
    int iStatus = 0;
    // A server that closed the pipe is ending by itself; any other is told to stop, or the wait
    // below could last forever.
    if (!bEnded)
        ::kill(m_iPid, SIGTERM); // no number in time
    ::waitpid(m_iPid, &iStatus, 0);
    m_iPid = -1;
    const bool bMissing = WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == I_EXEC_FAILED;
    m_strError = bMissing ? "Xvfb is not installed"
                          : (bEnded ? "Xvfb ended before it served a display" : "Xvfb gave no display in time");
    if (!bMissing && !strLogFile.empty())
        m_strError += " (see " + strLogFile + ")";
}

bool CXvfb::bEnded()
{
    if (m_iPid <= 0)
        return true;
    int iStatus = 0;
    // WNOHANG returns 0 while the server runs. Once it is reaped the id is cleared, so vStop
    // cannot signal a later process that was given the same number.
    if (::waitpid(m_iPid, &iStatus, WNOHANG) != m_iPid)
        return false;
    m_iPid = -1;
    return true;
}

void CXvfb::vStop()
{
    if (m_iPid <= 0)
        return;
    ::kill(m_iPid, SIGTERM);
    // A signal can break the wait; without the repeat the child could stay unreaped.
    while (::waitpid(m_iPid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_iPid = -1;
}

} // namespace XvfbServer
