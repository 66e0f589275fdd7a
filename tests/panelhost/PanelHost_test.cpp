// panelhost as a program: one start per case, since each Xvfb start takes
// about half a second. The display it records is read back with xdpyinfo.
#include "devices/PanelDisplay.h"

#include "BoardRoot.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace TestSupport;

namespace {

std::string strPanelHost() { return strBinaryDir() + "/tools/panelhost/panelhost"; }

// panelhost under the current root, with no display of its own and
// ORVANE_SCREEN as given (null: unset).
std::unique_ptr<CProcess> pclStartPanelHost(const char* pcScreen, const std::vector<std::string>& astrArgs = {})
{
    const CScopedVariable clDisplay("DISPLAY", nullptr);
    const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
    const CScopedVariable clScreen("ORVANE_SCREEN", pcScreen);
    return std::make_unique<CProcess>(strPanelHost(), astrArgs);
}

// xdpyinfo on that display with that authority file; its exit status and output.
SChildResult stDpyInfo(const std::string& strDisplay, const std::string& strAuthority)
{
    return stRunInChild([&] {
        ::setenv("DISPLAY", strDisplay.c_str(), 1);
        ::setenv("XAUTHORITY", strAuthority.c_str(), 1);
        ::execlp("xdpyinfo", "xdpyinfo", static_cast<char*>(nullptr));
        return 127;
    });
}

std::string strDimensions(const std::string& strDpyInfo)
{
    const size_t uiAt = strDpyInfo.find("dimensions:");
    if (uiAt == std::string::npos)
        return "";
    std::istringstream clIn(strDpyInfo.substr(uiAt + 11));
    std::string str;
    clIn >> str;
    return str;
}

// True when something listens on the TCP port (IPv4 or IPv6).
bool bListensOnTcp(int iPort)
{
    for (const char* pcTable : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream clIn(pcTable);
        std::string strLine;
        std::getline(clIn, strLine); // the heading
        while (std::getline(clIn, strLine)) {
            std::istringstream clFields(strLine);
            std::string strSlot, strLocal, strRemote, strState;
            clFields >> strSlot >> strLocal >> strRemote >> strState;
            const size_t uiColon = strLocal.rfind(':');
            if (uiColon != std::string::npos && strState == "0A" &&
                std::stoi(strLocal.substr(uiColon + 1), nullptr, 16) == iPort)
                return true;
        }
    }
    return false;
}

// The process is gone (or only a zombie of it is left).
bool bGone(pid_t iPid)
{
    std::ifstream clIn("/proc/" + std::to_string(iPid) + "/stat");
    std::string strStat;
    if (!std::getline(clIn, strStat))
        return true;
    const size_t uiEnd = strStat.rfind(')');
    return uiEnd == std::string::npos || uiEnd + 2 >= strStat.size() || strStat[uiEnd + 2] == 'Z' ||
           strStat[uiEnd + 2] == 'X';
}

struct SServed {
    PanelDisplay::SDisplay stDisplay;
    pid_t iServer = -1;
};

// Waits for panelhost's display; the display file and the server's process.
SServed stServed(CProcess& rclHost)
{
    SServed st;
    if (rclHost.bWaitForOutput("panelhost: display ", 20000) && rclHost.bWaitForOutput("\n", 1000)) {
        EXPECT_TRUE(PanelDisplay::bRead(st.stDisplay));
        st.iServer = iChildOf(rclHost.iPid());
    }
    return st;
}

} // namespace

// 800x600 on the recorded display, with the recorded cookie only, not on
// TCP; after SIGTERM the server and the display file are gone.
TEST(PanelHost, ServesTheSizeAskedForWithItsCookieOnly)
{
    CBoardRoot clRoot;
    auto pclHost = pclStartPanelHost("800x600");
    const SServed st = stServed(*pclHost);
    ASSERT_FALSE(st.stDisplay.strDisplay.empty()) << pclHost->strOutput();
    ASSERT_GT(st.iServer, 0);
    EXPECT_EQ(st.stDisplay.strAuthority, PanelDisplay::strCookieFile());
    struct stat stCookie{};
    ASSERT_EQ(::stat(st.stDisplay.strAuthority.c_str(), &stCookie), 0);
    EXPECT_EQ(stCookie.st_mode & 0777, 0600u);

    const SChildResult stInfo = stDpyInfo(st.stDisplay.strDisplay, st.stDisplay.strAuthority);
    EXPECT_EQ(stInfo.iExitStatus, 0) << stInfo.strErr;
    EXPECT_EQ(strDimensions(stInfo.strOut), "800x600");
    const SChildResult stStranger = stDpyInfo(st.stDisplay.strDisplay, "/dev/null");
    EXPECT_NE(stStranger.iExitStatus, 0);
    EXPECT_EQ(strDimensions(stStranger.strOut), "");
    EXPECT_FALSE(bListensOnTcp(6000 + std::stoi(st.stDisplay.strDisplay.substr(1))));

    EXPECT_EQ(pclHost->iStopWith(SIGTERM, 5000), 0);
    EXPECT_TRUE(bWaitUntil([&] { return bGone(st.iServer); }, 1000));
    EXPECT_FALSE(std::ifstream(PanelDisplay::strDisplayFile()).good());
    EXPECT_FALSE(std::ifstream(PanelDisplay::strCookieFile()).good());
}

// Without ORVANE_SCREEN 320x240, whatever the arguments; a server whose
// panelhost is killed (kill -9) ends with it.
TEST(PanelHost, DefaultSizeArgumentsIgnoredAndKilled)
{
    CBoardRoot clRoot;
    auto pclHost = pclStartPanelHost(nullptr, {"-qws", "--svga", "800x600"});
    const SServed st = stServed(*pclHost);
    ASSERT_GT(st.iServer, 0) << pclHost->strOutput();
    const SChildResult stInfo = stDpyInfo(st.stDisplay.strDisplay, st.stDisplay.strAuthority);
    EXPECT_EQ(strDimensions(stInfo.strOut), "320x240") << stInfo.strErr;

    EXPECT_EQ(pclHost->iStopWith(SIGKILL, 5000), -1);
    EXPECT_TRUE(bWaitUntil([&] { return bGone(st.iServer); }, 1000));
}

// A server that dies takes panelhost with it: status 1, a message, the
// display file removed.
TEST(PanelHost, EndsWhenItsServerDies)
{
    CBoardRoot clRoot;
    auto pclHost = pclStartPanelHost("640x480");
    const SServed st = stServed(*pclHost);
    ASSERT_GT(st.iServer, 0) << pclHost->strOutput();
    ASSERT_EQ(::kill(st.iServer, SIGKILL), 0);
    EXPECT_EQ(pclHost->iWaitForExit(5000), 1);
    EXPECT_FALSE(std::ifstream(PanelDisplay::strDisplayFile()).good());
}

// With a display given it starts nothing and lives on.
TEST(PanelHost, StartsNothingWithADisplayGiven)
{
    const std::pair<const char*, const char*> astGiven[] = {{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto& [pcName, pcValue] : astGiven) {
        SCOPED_TRACE(pcName);
        CBoardRoot clRoot;
        const CScopedVariable clOther(std::string(pcName) == "DISPLAY" ? "QT_QPA_PLATFORM" : "DISPLAY", nullptr);
        const CScopedVariable clGiven(pcName, pcValue);
        CProcess clHost(strPanelHost());
        ASSERT_TRUE(clHost.bWaitForOutput("panelhost: a display is given, none started\n"));
        EXPECT_EQ(iChildOf(clHost.iPid()), -1);
        EXPECT_FALSE(std::ifstream(PanelDisplay::strDisplayFile()).good());
        EXPECT_EQ(::kill(clHost.iPid(), 0), 0);
    }
}

// A screen size that is none, and no Xvfb to start: status 1 and a message,
// no display recorded.
TEST(PanelHost, BadScreenOrNoServerExits1)
{
    struct SCase {
        const char* pcScreen;
        const char* pcPath; // null: the test's own
        const char* pcMessage;
    };
    const SCase astCases[] = {
        {"800", nullptr, "ORVANE_SCREEN \"800\""},         {"0x0", nullptr, "ORVANE_SCREEN \"0x0\""},
        {"99999x1", nullptr, "ORVANE_SCREEN \"99999x1\""}, {"800x600x24", nullptr, "ORVANE_SCREEN"},
        {"x600", nullptr, "ORVANE_SCREEN"},                {"-800x600", nullptr, "ORVANE_SCREEN"},
        {"800x600", "/nonexistent", "Xvfb is not installed"},
    };
    for (const SCase& rst : astCases) {
        SCOPED_TRACE(rst.pcScreen);
        CBoardRoot clRoot;
        const CScopedVariable clDisplay("DISPLAY", nullptr);
        const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
        const CScopedVariable clScreen("ORVANE_SCREEN", rst.pcScreen);
        std::unique_ptr<CScopedVariable> pclPath;
        if (rst.pcPath != nullptr)
            pclPath = std::make_unique<CScopedVariable>("PATH", rst.pcPath);
        const SChildResult st = stRunProgram(strPanelHost(), {});
        EXPECT_EQ(st.iExitStatus, 1);
        EXPECT_NE(st.strErr.find(rst.pcMessage), std::string::npos) << st.strErr;
        EXPECT_FALSE(std::ifstream(PanelDisplay::strDisplayFile()).good());
    }
}
