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
#pragma once

#include "core/NMEAStuff.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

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
    static std::string strSentence(const std::string& strBody)
    {
        return "$" + strBody + "*" + NMEAStuff::clChecksumText("$" + strBody) + "\r\n";
    }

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

} // namespace TestSupport
