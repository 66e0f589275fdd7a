// Test helpers for code that runs as real processes: a program started with
// its standard output read by the test, a function run in a forked child
// (for process-wide state) with its output and exit status collected, a
// program run to its end, and a daemon that detaches, adopted and ended;
// an environment variable set for a scope, and a wait for a condition.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// Reads what is available on fd into rstr; false at end of file.
inline bool bReadSome(int iFd, std::string& rstr)
{
    char ac[4096];
    const ssize_t iGot = ::read(iFd, ac, sizeof ac);
    if (iGot > 0)
        rstr.append(ac, static_cast<size_t>(iGot));
    return iGot > 0 || (iGot < 0 && errno == EINTR);
}

// An environment variable set (or unset, for null) for the life of the object.
class CScopedVariable {
public:
    CScopedVariable(const char* pcName, const char* pcValue) : m_strName(pcName)
    {
        const char* pcOld = std::getenv(pcName);
        m_bHadOld = pcOld != nullptr;
        if (m_bHadOld)
            m_strOld = pcOld;
        if (pcValue != nullptr)
            ::setenv(pcName, pcValue, 1);
        else
            ::unsetenv(pcName);
    }
    ~CScopedVariable()
    {
        if (m_bHadOld)
            ::setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHadOld = false;
};

// True once fnDone holds, looked at every 20 ms; false after iTimeoutMs.
inline bool bWaitUntil(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() >= tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A program of the build started by the test; stopped (SIGTERM) when the
// object goes. Its standard error passes through to the test's.
class CProcess {
public:
    CProcess(const std::string& strPath, const std::vector<std::string>& astrArgs = {})
    {
        int aiPipe[2];
        if (::pipe2(aiPipe, O_CLOEXEC) != 0)
            return;
        m_iPid = ::fork();
        if (m_iPid == 0) {
            // A test that crashes takes its stand-ins with it (they hold its output pipes).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(aiPipe[1], STDOUT_FILENO);
            std::vector<char*> apcArgv;
            apcArgv.push_back(const_cast<char*>(strPath.c_str()));
            for (const std::string& str : astrArgs)
                apcArgv.push_back(const_cast<char*>(str.c_str()));
            apcArgv.push_back(nullptr);
            ::execv(strPath.c_str(), apcArgv.data());
            ::_exit(127);
        }
        ::close(aiPipe[1]);
        m_iOut = aiPipe[0];
    }
    ~CProcess()
    {
        iStop();
        if (m_iOut >= 0)
            ::close(m_iOut);
    }
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    pid_t iPid() const { return m_iPid; }
    const std::string& strOutput() const { return m_strOut; }

    // Waits until the output holds the text; false after iTimeoutMs.
    bool bWaitForOutput(const std::string& strText, int iTimeoutMs = 5000)
    {
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (m_strOut.find(strText) == std::string::npos) {
            const auto lLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
            if (lLeft <= 0 || m_iOut < 0)
                return false;
            pollfd st{m_iOut, POLLIN, 0};
            if (::poll(&st, 1, static_cast<int>(lLeft)) > 0 && !bReadSome(m_iOut, m_strOut)) {
                ::close(m_iOut);
                m_iOut = -1;
            }
        }
        return true;
    }

    // Sends SIGTERM and returns the exit status (-1 when it did not exit
    // normally or was not running).
    int iStop()
    {
        if (m_iPid <= 0)
            return -1;
        ::kill(m_iPid, SIGTERM);
        return iReap();
    }

    // Waits at most iTimeoutMs for the program to end by itself (the end of
    // its output comes when it exits); its exit status as iStop gives it, or
    // I_STILL_RUNNING, and then it is killed.
    static constexpr int I_STILL_RUNNING = -2;
    int iWaitForExit(int iTimeoutMs)
    {
        if (m_iPid <= 0)
            return -1;
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (m_iOut >= 0) {
            const auto lLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
            pollfd st{m_iOut, POLLIN, 0};
            if (lLeft <= 0 || (::poll(&st, 1, static_cast<int>(lLeft)) < 0 && errno != EINTR)) {
                ::kill(m_iPid, SIGKILL);
                iReap();
                return I_STILL_RUNNING;
            }
            if (st.revents != 0 && !bReadSome(m_iOut, m_strOut)) {
                ::close(m_iOut);
                m_iOut = -1;
            }
        }
        return iReap();
    }

    // Sends the signal and waits up to iTimeoutMs for the program to end;
    // then the exit status as iStop gives it. A program still there then is
    // killed: -1.
    int iStopWith(int iSignal, int iTimeoutMs)
    {
        if (m_iPid <= 0)
            return -1;
        ::kill(m_iPid, iSignal);
        const int iStatus = iWaitForExit(iTimeoutMs);
        return iStatus == I_STILL_RUNNING ? -1 : iStatus;
    }

private:
    int iReap()
    {
        int iStatus = 0;
        ::waitpid(m_iPid, &iStatus, 0);
        m_iPid = -1;
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }

    pid_t m_iPid = -1;
    int m_iOut = -1;
    std::string m_strOut;
};

struct SChildResult {
    int iExitStatus = -1; // -1 when killed by a signal
    std::string strOut;
    std::string strErr;
};

// A function run in a forked child, concurrently with the test. Its result
// is the child's exit status; its stdout and stderr are collected. The child
// ends with exit(), so the exit handlers of the code under test run as in a
// real process, while the parent's stack (e.g. a CBoardRoot) is not unwound.
class CChild {
public:
    explicit CChild(const std::function<int()>& fn)
    {
        int aiOut[2], aiErr[2];
        if (::pipe(aiOut) != 0 || ::pipe(aiErr) != 0)
            return;
        std::fflush(nullptr);
        m_iPid = ::fork();
        if (m_iPid == 0) {
            ::dup2(aiOut[1], STDOUT_FILENO);
            ::dup2(aiErr[1], STDERR_FILENO);
            // Only 1 and 2 lead to the pipes: a daemon the child starts
            // keeps no other copy of them open, so the output ends with the child.
            for (int iFd : {aiOut[0], aiErr[0], aiOut[1], aiErr[1]})
                if (iFd > STDERR_FILENO)
                    ::close(iFd);
            const int iStatus = fn();
            std::fflush(nullptr);
            std::exit(iStatus);
        }
        ::close(aiOut[1]);
        ::close(aiErr[1]);
        m_aiFd[0] = aiOut[0];
        m_aiFd[1] = aiErr[0];
    }
    ~CChild()
    {
        if (m_iPid > 0) {
            ::kill(m_iPid, SIGKILL);
            stWait();
        }
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    // Waits until the child's stdout holds the text; false after iTimeoutMs.
    bool bWaitForOutput(const std::string& strText, int iTimeoutMs = 5000)
    {
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (m_stResult.strOut.find(strText) == std::string::npos) {
            const auto lLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
            if (lLeft <= 0 || !bPump(static_cast<int>(lLeft)))
                return false;
        }
        return true;
    }

    // What the child wrote to stdout so far (as far as a wait has read it).
    const std::string& strOutput() const { return m_stResult.strOut; }

    // Kills the child at once (SIGKILL); stWait then collects what it wrote before.
    void vKill()
    {
        if (m_iPid > 0)
            ::kill(m_iPid, SIGKILL);
    }

    // Waits for the child to end.
    SChildResult stWait()
    {
        while (bPump(-1)) {
        }
        if (m_iPid > 0) {
            int iStatus = 0;
            ::waitpid(m_iPid, &iStatus, 0);
            m_iPid = -1;
            m_stResult.iExitStatus = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
        }
        return m_stResult;
    }

private:
    // Reads what arrives on either pipe; false once both are closed.
    bool bPump(int iTimeoutMs)
    {
        if (m_aiFd[0] < 0 && m_aiFd[1] < 0)
            return false;
        pollfd ast[2] = {{m_aiFd[0], POLLIN, 0}, {m_aiFd[1], POLLIN, 0}};
        if (::poll(ast, 2, iTimeoutMs) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (m_aiFd[i] >= 0 && ast[i].revents != 0 &&
                !bReadSome(m_aiFd[i], i == 0 ? m_stResult.strOut : m_stResult.strErr)) {
                ::close(m_aiFd[i]);
                m_aiFd[i] = -1;
            }
        }
        return true;
    }

    pid_t m_iPid = -1;
    int m_aiFd[2] = {-1, -1};
    SChildResult m_stResult;
};

// A pipe through which the test lets a child go on (create it before the
// child; the child waits, the test opens).
class CGate {
public:
    CGate()
    {
        if (::pipe(m_aiFd) != 0)
            m_aiFd[0] = m_aiFd[1] = -1;
    }
    ~CGate()
    {
        ::close(m_aiFd[0]);
        ::close(m_aiFd[1]);
    }
    CGate(const CGate&) = delete;
    CGate& operator=(const CGate&) = delete;

    bool bOpen() { return ::write(m_aiFd[1], "g", 1) == 1; }
    bool bWait() const
    {
        char c;
        return ::read(m_aiFd[0], &c, 1) == 1;
    }
    // The end a waiter polls (readable once open), and closing it (a write
    // then meets a pipe nobody reads).
    int iWaitFd() const { return m_aiFd[0]; }
    void vCloseWaitEnd()
    {
        ::close(m_aiFd[0]);
        m_aiFd[0] = -1;
    }

private:
    int m_aiFd[2];
};

inline SChildResult stRunInChild(const std::function<int()>& fn) { return CChild(fn).stWait(); }

// The program run to its end with these arguments, its output collected.
inline SChildResult stRunProgram(const std::string& strPath, const std::vector<std::string>& astrArgs)
{
    return stRunInChild([&] {
        std::vector<char*> apc{const_cast<char*>(strPath.c_str())};
        for (const std::string& str : astrArgs)
            apc.push_back(const_cast<char*>(str.c_str()));
        apc.push_back(nullptr);
        ::execv(strPath.c_str(), apc.data());
        return 127;
    });
}

// The shared libraries a program loads, as ldd lists them.
inline std::string strLinkedLibraries(const std::string& strProgram)
{
    std::string strOut;
    FILE* pf = ::popen(("ldd '" + strProgram + "'").c_str(), "r");
    if (pf == nullptr)
        return strOut;
    char ac[512];
    while (std::fgets(ac, sizeof ac, pf) != nullptr)
        strOut += ac;
    ::pclose(pf);
    return strOut;
}

// A process whose parent is iParent, -1 for none. Processes come and go
// while /proc is read: nothing here throws.
inline pid_t iChildOf(pid_t iParent)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
        std::ifstream clStat(it->path().string() + "/stat");
        std::string strStat;
        std::getline(clStat, strStat);
        const size_t uiEnd = strStat.rfind(')');
        if (uiEnd != std::string::npos && uiEnd + 4 < strStat.size() && std::atoi(strStat.c_str() + uiEnd + 4) == iParent)
            return static_cast<pid_t>(std::atoi(strStat.c_str()));
    }
    return -1;
}

// Runs the program without "-n" in a child that adopts the detached daemon
// (a subreaper), runs fnWhileDetached beside it, then ends it. The exit
// status is the starter's, +10 when no daemon was found.
inline SChildResult stRunDetached(const std::string& strProgram, const std::function<void()>& fnWhileDetached)
{
    return stRunInChild([&] {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t iStarter = ::fork();
        if (iStarter == 0) {
            ::execl(strProgram.c_str(), strProgram.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int iStatus = 0;
        ::waitpid(iStarter, &iStatus, 0);
        std::fflush(stdout);
        pid_t iDaemon = -1;
        for (int iTry = 0; iTry < 50 && iDaemon < 0; ++iTry) {
            iDaemon = iChildOf(::getpid());
            if (iDaemon < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (iDaemon > 0) {
            fnWhileDetached();
            ::kill(iDaemon, SIGTERM);
            ::waitpid(iDaemon, nullptr, 0);
        }
        return (WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 99) + (iDaemon > 0 ? 0 : 10);
    });
}


} // namespace TestSupport
