// panelhost: gives the console's clients a display. On the board the
// clients draw through their own platform plugin, so it only lives (sleeps,
// forever). Off the board, without a display given, it runs a private Xvfb
// at the size in ORVANE_SCREEN (WxH, default 320x240) for as long as it
// runs, and records the display for the clients (devices/PanelDisplay.h).
// Its arguments are ignored.
#include "core/BoardPath.h"
#include "devices/PanelDisplay.h"
#include "devices/XvfbServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr unsigned I_DAY_SECONDS = 86400;
constexpr int I_MAX_SIDE = 8192; // pixels

[[noreturn]] void vSleepForever()
{
    for (;;)
        ::sleep(I_DAY_SECONDS);
}

#ifndef ORVANE_BOARD
// "WxH" with 1 <= W, H <= I_MAX_SIDE, digits only.
bool bParseScreen(const std::string& str, int& riWidth, int& riHeight)
{
    const size_t uiX = str.find('x');
    if (uiX == std::string::npos)
        return false;
    const auto bSide = [](const std::string& s, int& ri) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        ri = std::atoi(s.c_str());
        return ri >= 1 && ri <= I_MAX_SIDE;
    };
    return bSide(str.substr(0, uiX), riWidth) && bSide(str.substr(uiX + 1), riHeight);
}

int iFail(const std::string& strWhy)
{
    std::fprintf(stderr, "panelhost: %s\n", strWhy.c_str());
    return 1;
}

// Serves the display until SIGTERM or SIGINT (0) or until the server ends (1).
int iServe(int iWidth, int iHeight)
{
    // Taken synchronously below; blocked before the server starts so that none is lost.
    sigset_t stSignals;
    sigemptyset(&stSignals);
    for (const int iSignal : {SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&stSignals, iSignal);
    ::sigprocmask(SIG_BLOCK, &stSignals, nullptr);

    if (!BoardPath::bMakeDirs(BoardPath::strRoot() + "/sim"))
        return iFail("cannot make " + BoardPath::strRoot() + "/sim");
    const std::string strCookie = PanelDisplay::strCookieFile();
    if (!XvfbServer::bWriteCookieFile(strCookie))
        return iFail("cannot write the cookie file " + strCookie);
    XvfbServer::CXvfb clServer(strCookie, iWidth, iHeight, BoardPath::strRoot() + "/sim/panelhost.xvfb.log");
    if (!clServer.strError().empty()) {
        std::remove(strCookie.c_str());
        return iFail(clServer.strError());
    }
    if (!PanelDisplay::bWrite({clServer.strDisplay(), strCookie})) {
        std::remove(strCookie.c_str());
        return iFail("cannot write " + PanelDisplay::strDisplayFile());
    }
    std::printf("panelhost: display %s (%dx%d)\n", clServer.strDisplay().c_str(), iWidth, iHeight);
    std::fflush(stdout);

    int iResult = 0;
    for (;;) {
        const int iSignal = ::sigwaitinfo(&stSignals, nullptr);
        if (iSignal == SIGCHLD && !clServer.bEnded())
            continue;
        if (iSignal == SIGCHLD) {
            std::fprintf(stderr, "panelhost: Xvfb on %s ended\n", clServer.strDisplay().c_str());
            iResult = 1;
        }
        if (iSignal == SIGCHLD || iSignal == SIGTERM || iSignal == SIGINT)
            break;
    }
    // The file goes first: no client takes a display that is going away.
    (void)PanelDisplay::bRemove();
    clServer.vStop();
    std::remove(strCookie.c_str());
    return iResult;
}
#endif

} // namespace

int main()
{
#ifdef ORVANE_BOARD
    vSleepForever();
#else
    if (PanelDisplay::bDisplayGiven()) {
        std::printf("panelhost: a display is given, none started\n");
        std::fflush(stdout);
        vSleepForever();
    }
    const char* pcScreen = std::getenv("ORVANE_SCREEN");
    int iWidth = 320, iHeight = 240;
    if (pcScreen != nullptr && *pcScreen != '\0' && !bParseScreen(pcScreen, iWidth, iHeight))
        return iFail(std::string("ORVANE_SCREEN \"") + pcScreen + "\" is no screen size WIDTHxHEIGHT (1 to " +
                     std::to_string(I_MAX_SIDE) + " pixels each)");
    return iServe(iWidth, iHeight);
#endif
}
