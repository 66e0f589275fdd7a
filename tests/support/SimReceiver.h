// Test helper: a GPS receiver on a pseudo-terminal pair. The program under
// test opens the slave (strPort()) as its serial port; the receiver talks at
// the master.
//
// A pty moves bytes at any speed, so the receiver models the UART itself: it
// talks at its own speed (vSetSpeed) and reads the speed the program set on
// the port (the master sees the slave's settings). When the two differ, the
// bytes arrive garbled, as a UART sampling at the wrong speed delivers them:
// nothing of the sentences survives and many bytes have their top bit set.
// A pty has no framing-error counters, so the program sees none. Link
// orvane_core.
//
// CScriptedReceiver (below) is a receiver of one family (V1, JSeries,
// Novatel, or silent) that answers the configurer's probes and commands from
// its own thread, records what it took and sends its sentences at the rates
// it was told.
#pragma once

#include "ReceiverScript.h"
#include "core/NMEAStuff.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

class CSimReceiver {
public:
    explicit CSimReceiver(speed_t uiSpeed = B19200)
        : m_uiSpeed(uiSpeed)
    {
        char acName[256] = {};
        if (::openpty(&m_iMaster, &m_iSlave, acName, nullptr, nullptr) == 0) {
            m_strPort = acName;
            // Programs the test starts must not hold the pair open.
            ::fcntl(m_iMaster, F_SETFD, FD_CLOEXEC);
            ::fcntl(m_iSlave, F_SETFD, FD_CLOEXEC);
        }
    }
    ~CSimReceiver() { vUnplug(); }
    CSimReceiver(const CSimReceiver&) = delete;
    CSimReceiver& operator=(const CSimReceiver&) = delete;

    bool bOpen() const { return m_iMaster >= 0; }
    const std::string& strPort() const { return m_strPort; }
    int iMasterFd() const { return m_iMaster; }

    // The speed the receiver talks at.
    void vSetSpeed(speed_t uiSpeed) { m_uiSpeed = uiSpeed; }
    speed_t uiSpeed() const { return m_uiSpeed; }
    // The speed the program set on the port (0 when it cannot be read).
    speed_t uiPortSpeed() const
    {
        termios st;
        return ::tcgetattr(m_iMaster, &st) == 0 ? ::cfgetispeed(&st) : 0;
    }

    // Sends the bytes, garbled when the port is at another speed. Blocks
    // while the port's input queue is full.
    bool bSend(const std::string& strBytes)
    {
        std::string str = strBytes;
        if (uiPortSpeed() != m_uiSpeed)
            for (char& c : str)
                c = cGarble(static_cast<unsigned char>(c), m_uiGarbled++);
        size_t uiDone = 0;
        while (uiDone < str.size()) {
            const ssize_t iPut = ::write(m_iMaster, str.data() + uiDone, str.size() - uiDone);
            if (iPut < 0 && errno == EINTR)
                continue;
            if (iPut <= 0)
                return false;
            uiDone += static_cast<size_t>(iPut);
        }
        return true;
    }

    // What the program wrote to the port, waiting up to iTimeoutMs for the
    // first bytes.
    std::string strReceive(int iTimeoutMs = 0)
    {
        std::string str;
        pollfd st{m_iMaster, POLLIN, 0};
        while (::poll(&st, 1, str.empty() ? iTimeoutMs : 0) > 0 && (st.revents & POLLIN) != 0) {
            char ac[4096];
            const ssize_t iGot = ::read(m_iMaster, ac, sizeof ac);
            if (iGot <= 0)
                break;
            str.append(ac, static_cast<size_t>(iGot));
        }
        return str;
    }

    // Raw mode on the port, as a serial line has before a program sets it:
    // a pty starts cooked and would echo the receiver's bytes back to it.
    void vMakeRaw()
    {
        termios st;
        if (m_iSlave >= 0 && ::tcgetattr(m_iSlave, &st) == 0) {
            ::cfmakeraw(&st);
            ::tcsetattr(m_iSlave, TCSANOW, &st);
        }
    }

    // Drops what waits in the port's input queue, unread by the program.
    void vDropPortInput()
    {
        if (m_iSlave >= 0)
            ::tcflush(m_iSlave, TCIFLUSH);
    }

    // Pulls the plug: the port hangs up and its name goes away.
    void vUnplug()
    {
        if (m_iSlave >= 0)
            ::close(m_iSlave);
        if (m_iMaster >= 0)
            ::close(m_iMaster);
        m_iSlave = m_iMaster = -1;
    }

    // "$" + body + "*hh" + CR LF with the body's checksum.
    static std::string strSentence(const std::string& strBody) { return CReceiverScript::strSentence(strBody); }

    // A fixed scramble of the n-th garbled byte: any value can come out.
    static char cGarble(unsigned char uc, unsigned uiNth)
    {
        return static_cast<char>((uc * 73u + 41u + uiNth * 151u) & 0xFFu);
    }

private:
    speed_t m_uiSpeed;
    unsigned m_uiGarbled = 0;
    int m_iMaster = -1;
    int m_iSlave = -1;
    std::string m_strPort;
};

// A receiver of one family on a pty, run by its own thread until destroyed.
//
// It hears a command only while the port's speed is its own; at another
// speed the bytes are garbage to it and the line they fall in is lost. Each
// command it took is recorded with the speed and the time it came. What it
// answers and the rates it sends at are those of CReceiverScript
// (ReceiverScript.h); sentence times step by the period from 12:00:00 on the
// receiver's clock.
//
// The answer styles stand for faulty receivers: garbage, NUL bytes or lines
// over 200 bytes in place of the answers, answers cut in two with a pause
// (vSetSplit), or sent one byte at a time, or a receiver that is unplugged
// when it hears its n-th line (vSetUnplugAfter).
class CScriptedReceiver {
public:
    enum EFamily { Silent = CReceiverScript::Silent, V1 = CReceiverScript::V1, JSeries = CReceiverScript::JSeries,
                   Novatel = CReceiverScript::Novatel };
    enum EAnswerStyle { Normal, Garbage, NulBytes, LongLines, Split, ByteByByte };
    using SCommand = CReceiverScript::SCommand;

    explicit CScriptedReceiver(EFamily eFamily, int iBaud = 19200)
        : m_clLine(uiSpeedOfBaud(iBaud)), m_clScript(static_cast<CReceiverScript::EFamily>(eFamily), iBaud),
          m_tStart(std::chrono::steady_clock::now())
    {
        if (!m_clLine.bOpen())
            return;
        m_clLine.vMakeRaw();
        // A full input queue loses bytes, as a UART overrun does, instead of
        // stopping the receiver.
        ::fcntl(m_clLine.iMasterFd(), F_SETFL, ::fcntl(m_clLine.iMasterFd(), F_GETFL) | O_NONBLOCK);
        m_clThread = std::thread([this] { vRun(); });
    }
    ~CScriptedReceiver()
    {
        m_bStop = true;
        if (m_clThread.joinable())
            m_clThread.join();
    }
    CScriptedReceiver(const CScriptedReceiver&) = delete;
    CScriptedReceiver& operator=(const CScriptedReceiver&) = delete;

    bool bOpen() const { return m_clLine.bOpen(); }
    const std::string& strPort() const { return m_clLine.strPort(); }

    // Set before the program talks to it.
    void vSetAnswerStyle(EAnswerStyle eStyle)
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_eStyle = eStyle;
    }
    // Answers cut after uiBytes, the rest iPauseMs later.
    void vSetSplit(size_t uiBytes, int iPauseMs)
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_eStyle = Split;
        m_uiSplitAt = uiBytes;
        m_iSplitPauseMs = iPauseMs;
    }
    // Pulls its own plug on hearing its n-th line (1 = the first).
    void vSetUnplugAfter(int iLines)
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_clScript.vSetLineLimit(iLines);
    }

    std::vector<SCommand> astCommands() const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_clScript.astCommands();
    }
    std::vector<std::string> astrCommands() const
    {
        std::vector<std::string> astr;
        for (const SCommand& rst : astCommands())
            astr.push_back(rst.strText);
        return astr;
    }
    // Every byte the program wrote, whatever the speed.
    std::string strHeard() const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_strHeard;
    }
    int iBaud() const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_clScript.iBaud();
    }
    // The speed the program set on the port (baud, 0 when unplugged).
    int iPortBaud() const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_bUnplugged ? 0 : iBaudOfSpeed(m_clLine.uiPortSpeed());
    }
    // Period of a sentence ("GPGGA", ...) in ms, 0 while off.
    int iPeriodMs(const std::string& strSentence) const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_clScript.iPeriodMs(strSentence);
    }
    bool bUnplugged() const
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        return m_bUnplugged;
    }
    // Drops what waits in the port's input, as the last close of a real
    // port does (the test holds the pty open between the programs).
    void vDropPortInput()
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_clLine.vDropPortInput();
    }

    // Waits until the receiver has taken every byte the program wrote (at
    // most iTimeoutMs): call after the program ended, before the checks.
    void vWaitUntilHeard(int iTimeoutMs = 2000)
    {
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (std::chrono::steady_clock::now() < tEnd) {
            int iWaiting = 0;
            if (bUnplugged() || (::ioctl(m_clLine.iMasterFd(), FIONREAD, &iWaiting) == 0 && iWaiting == 0))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Two turns of the receiver's loop: what it read is handled.
        const unsigned uiTurn = m_uiTurns;
        while (m_uiTurns < uiTurn + 2 && std::chrono::steady_clock::now() < tEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The sentences it sends for a log name.
    static std::string strOutputOf(const std::string& strLog) { return CReceiverScript::strOutputOf(strLog); }

private:
    struct SPending {
        long lDueMs;
        std::string strBytes;
    };

    long lNowMs() const
    {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_tStart).count());
    }

    void vRun()
    {
        while (!m_bStop) {
            pollfd st{m_clLine.iMasterFd(), POLLIN, 0};
            if (!bUnplugged() && ::poll(&st, 1, 5) > 0 && (st.revents & POLLIN) != 0) {
                char ac[512];
                const ssize_t iGot = ::read(st.fd, ac, sizeof ac);
                if (iGot > 0)
                    vHear(std::string(ac, static_cast<size_t>(iGot)));
            } else if (bUnplugged()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            vSendDue();
            ++m_uiTurns;
        }
    }

    void vHear(const std::string& strBytes)
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        m_strHeard += strBytes;
        if (m_bUnplugged)
            return;
        std::vector<std::string> astrAnswers;
        const bool bGoesOn = m_clScript.bHear(strBytes, iBaudOfSpeed(m_clLine.uiPortSpeed()), lNowMs(), astrAnswers);
        m_clLine.vSetSpeed(uiSpeedOfBaud(m_clScript.iBaud()));
        for (const std::string& str : astrAnswers)
            vAnswer(str);
        if (!bGoesOn) {
            m_clLine.vUnplug();
            m_bUnplugged = true;
        }
    }

    // The answer in the current style.
    void vAnswer(const std::string& strAnswer)
    {
        const long lNow = lNowMs();
        switch (m_eStyle) {
        case Normal:
            m_astPending.push_back({lNow, strAnswer});
            break;
        case Garbage: {
            std::string str;
            for (int i = 0; i < 600; ++i)
                str += CSimReceiver::cGarble(static_cast<unsigned char>(i), m_uiGarbage++);
            m_astPending.push_back({lNow, str});
            break;
        }
        case NulBytes:
            m_astPending.push_back({lNow, std::string(300, '\0') + "\r\n"});
            break;
        case LongLines:
            m_astPending.push_back({lNow, std::string(450, 'A') + strAnswer.substr(0, strAnswer.size() - 2) +
                                              std::string(450, 'B') + "\r\n"});
            break;
        case Split:
            m_astPending.push_back({lNow, strAnswer.substr(0, m_uiSplitAt)});
            m_astPending.push_back({lNow + m_iSplitPauseMs, strAnswer.substr(std::min(m_uiSplitAt, strAnswer.size()))});
            break;
        case ByteByByte:
            for (size_t ui = 0; ui < strAnswer.size(); ++ui)
                m_astPending.push_back({lNow + static_cast<long>(ui) * 20, strAnswer.substr(ui, 1)});
            break;
        }
    }

    static std::string strSentenceFor(const std::string& strOutput, long lAtMs)
    {
        const long lHundredths = 12L * 360000 + lAtMs / 10;
        char acTime[16];
        std::snprintf(acTime, sizeof acTime, "%02ld%02ld%02ld.%02ld", lHundredths / 360000 % 24, lHundredths / 6000 % 60,
                      lHundredths / 100 % 60, lHundredths % 100);
        const std::string strTime = acTime;
        if (strOutput == "GPGGA")
            return CSimReceiver::strSentence("GPGGA," + strTime + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        if (strOutput == "GPVTG")
            return CSimReceiver::strSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
        if (strOutput == "GPZDA")
            return CSimReceiver::strSentence("GPZDA," + strTime + ",11,03,2024,00,00");
        if (strOutput == "GPGSA")
            return CSimReceiver::strSentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
        if (strOutput == "GPGSV")
            return CSimReceiver::strSentence("GPGSV,1,1,02,04,45,120,40,05,30,200,38");
        return "";
    }

    void vSendDue()
    {
        std::lock_guard<std::mutex> cl(m_clMutex);
        if (m_bUnplugged)
            return;
        const long lNow = lNowMs();
        std::string strOut;
        while (!m_astPending.empty() && m_astPending.front().lDueMs <= lNow) {
            strOut += m_astPending.front().strBytes;
            m_astPending.erase(m_astPending.begin());
        }
        m_clScript.vForEachDue(lNow, [&](const std::string& strOutput, long lDueMs) {
            strOut += strSentenceFor(strOutput, lDueMs);
        });
        if (!strOut.empty())
            m_clLine.bSend(strOut);
    }

    CSimReceiver m_clLine;
    CReceiverScript m_clScript;
    const std::chrono::steady_clock::time_point m_tStart;
    mutable std::mutex m_clMutex;
    std::atomic<bool> m_bStop{false};
    std::atomic<unsigned> m_uiTurns{0};
    std::thread m_clThread;

    EAnswerStyle m_eStyle = Normal;
    size_t m_uiSplitAt = 0;
    int m_iSplitPauseMs = 0;
    bool m_bUnplugged = false;
    unsigned m_uiGarbage = 0;
    std::string m_strHeard;
    std::vector<SPending> m_astPending;
};

} // namespace TestSupport
