// A private X server (Xvfb) started as a child: reachable only through the
// local socket and only with the cookie of its own authority file, and never
// outliving the thread that started it. panelhost runs the console's display
// on one; tests that need an X server start their own.
#pragma once

#include <string>
#include <sys/types.h>

namespace XvfbServer {

// Writes a fresh authority file (mode 0600, replacing any file there) with
// one MIT-MAGIC-COOKIE-1 entry of 16 random bytes for any address and any
// display number (FamilyWild, empty number), so that it can be written
// before the server has chosen its display. False when it cannot.
bool bWriteCookieFile(const std::string& strPath);

class CXvfb {
public:
    // Starts "Xvfb -displayfd N -auth strAuthFile -nolisten tcp -noreset
    // -screen 0 WxHx24" with its output into strLogFile (appended; "" keeps this
    // process's streams) and waits up to iTimeoutMs for its display number.
    // The server gets SIGTERM when the calling thread ends, also by kill -9.
    CXvfb(const std::string& strAuthFile, int iWidth, int iHeight, const std::string& strLogFile,
          int iTimeoutMs = 20000);
    // Stops the server (SIGTERM, waited for); in a forked copy of the
    // starting process nothing is done.
    ~CXvfb();
    CXvfb(const CXvfb&) = delete;
    CXvfb& operator=(const CXvfb&) = delete;

    // Empty while the server runs; else why it does not.
    const std::string& strError() const { return m_strError; }
    // ":<n>", once it runs.
    const std::string& strDisplay() const { return m_strDisplay; }
    pid_t iPid() const { return m_iPid; }

    // True once the server has ended (it is then reaped); never waits.
    bool bEnded();
    // Stops the server and waits for it.
    void vStop();

private:
    void vStart(const std::string& strAuthFile, const std::string& strScreen, const std::string& strLogFile,
                int iTimeoutMs);

    pid_t m_iOwner;
    pid_t m_iPid = -1;
    std::string m_strDisplay, m_strError;
};

} // namespace XvfbServer
