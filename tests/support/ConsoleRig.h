// Test helper: the whole console as the operator runs it off the board,
// through the launcher of ./run.sh console (tools/orvane/launch.sh): the
// stand-ins (boardsim, canmuxd -r, modulesim, fieldsim, fixrelay -n) under a
// fresh board root, the console on a private X server, the X server clicked
// and keyed (xdotool) and its screens read back as pictures (Xvfb -fbdir,
// xwdpng).
//
// Everything is waited for by what it writes (lines, records, files,
// pixels), with a deadline, never for a fixed time.
#pragma once

#include "BoardRecord.h"
#include "BoardRoot.h"
#include "Process.h"
#include "StandIns.h"
#include "XClients.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// A private Xvfb with screens of the given sizes (24 bits), display ":n.i"
// for screen i; each screen is also kept as a window dump that xwdpng reads.
class CXServer {
public:
    explicit CXServer(const std::vector<std::pair<int, int>>& astScreens)
    {
        std::vector<std::string> astrArgs{"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-fbdir",
                                          m_clDumps.strPath()};
        for (size_t i = 0; i < astScreens.size(); ++i) {
            astrArgs.insert(astrArgs.end(), {"-screen", std::to_string(i),
                                             std::to_string(astScreens[i].first) + "x" +
                                                 std::to_string(astScreens[i].second) + "x24"});
        }
        m_pclServer = std::make_unique<CProcess>("/usr/bin/Xvfb", astrArgs);
        if (m_pclServer->bWaitForOutput("\n", 20000))
            m_strDisplay = ":" + m_pclServer->strOutput().substr(0, m_pclServer->strOutput().find('\n'));
    }

    bool bReady() const { return !m_strDisplay.empty(); }
    std::string strScreen(int iScreen) const { return m_strDisplay + "." + std::to_string(iScreen); }

    // A left click at (x, y) of the screen.
    bool bClick(int iScreen, int x, int y) const
    {
        return bXdotool({"mousemove", "--screen", std::to_string(iScreen), std::to_string(x), std::to_string(y),
                         "click", "1"});
    }

    // A press and release of the key (an X key name: "Home") for the window
    // under the pointer, as the server's default focus gives it.
    bool bKey(const std::string& strKey) const { return bXdotool({"key", strKey}); }

    // What the screen shows now; a null image when it cannot be read.
    QImage clPicture(int iScreen) const
    {
        const std::string strPng = m_clDumps.strPath() + "/screen" + std::to_string(iScreen) + ".png";
        const SChildResult st = stRunProgram(strProgram("xwdpng"), {strDump(iScreen), strPng});
        return st.iExitStatus == 0 ? QImage(QString::fromStdString(strPng)) : QImage();
    }

private:
    bool bXdotool(const std::vector<std::string>& astrArgs) const
    {
        std::vector<std::string> astr{"xdotool"};
        astr.insert(astr.end(), astrArgs.begin(), astrArgs.end());
        return stOnDisplay(m_strDisplay, "", astr).iExitStatus == 0;
    }
    std::string strDump(int iScreen) const { return m_clDumps.strPath() + "/Xvfb_screen" + std::to_string(iScreen); }

    CTempDirectory m_clDumps;
    std::unique_ptr<CProcess> m_pclServer;
    std::string m_strDisplay;
};

// The stand-ins up under a fresh board root (seeded as the launcher seeds a
// new one: the field's boundary and A-B line, straight A-B pattern,
// screenshots on, the stick folder; and the build's tones in the data
// directory's "share/sounds"), and down again when the rig goes.
// astrDrive: the launcher's options for fieldsim ("--path", FILE, "--speed", KMH).
class CConsoleRig {
public:
    explicit CConsoleRig(const std::vector<std::string>& astrDrive = {})
    {
        const SChildResult st = stRunProgram(strLauncher(), astrLauncher(astrDrive, "up", {}));
        m_bUp = st.iExitStatus == 0;
        m_strUpOutput = st.strOut + st.strErr;
    }
    ~CConsoleRig() { (void)stRunProgram(strLauncher(), astrLauncher({}, "down", {})); }
    CConsoleRig(const CConsoleRig&) = delete;
    CConsoleRig& operator=(const CConsoleRig&) = delete;

    bool bUp() const { return m_bUp; }
    const std::string& strUpOutput() const { return m_strUpOutput; }
    const CBoardRoot& rclRoot() const { return m_clRoot; }

    // The console through the launcher on that X display (":n.i"), with
    // those options. It runs on the X server (not the tests' offscreen
    // platform), with Qt's GL integration off; a console drawing its map
    // through EGL runs without the leak check, as the GL tests do.
    std::unique_ptr<CProcess> pclStartConsole(const std::string& strDisplay, const std::vector<std::string>& astrOptions,
                                              bool bDrawsThroughEgl) const
    {
        const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
        const CScopedVariable clGl("QT_XCB_GL_INTEGRATION", "none");
        std::unique_ptr<CScopedVariable> pclAsan;
        if (bDrawsThroughEgl)
            pclAsan = std::make_unique<CScopedVariable>("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        return std::make_unique<CProcess>(strLauncher(), astrLauncher({"--display", strDisplay}, "console", astrOptions));
    }

    // The console's data directory and its job folder, as the device library finds them.
    std::string strDataDirectory() const
    {
        const char* pcHome = std::getenv("HOME");
        const bool bHome = pcHome != nullptr && pcHome[0] == '/' && ::getuid() != 0;
        return m_clRoot.strPath(bHome ? std::string(pcHome) + "/.orvane" : std::string("/usr/local/orvane"));
    }
    std::string strJobFolder() const { return strDataDirectory() + "/share/data"; }
    std::string strStick() const { return m_clRoot.strPath("/media/sda1"); }

    // A setting as settingctl prints its value ("-q").
    std::string strSetting(const std::string& strId) const
    {
        const SChildResult st = stRunProgram(strBinaryDir() + "/tools/settingctl/settingctl", {"-q", strId});
        std::string str = st.strOut;
        while (!str.empty() && (str.back() == '\n' || str.back() == '\r'))
            str.pop_back();
        return str;
    }
    int iProperty(const std::string& strName) const { return std::atoi(strSimProperty(strName).c_str()); }

private:
    static std::string strLauncher()
    {
        const char* pc = std::getenv("ORVANE_SOURCE_DIR");
        return std::string(pc != nullptr ? pc : ".") + "/tools/orvane/launch.sh";
    }
    // The launcher's options for this tree and root, then the command and its arguments.
    std::vector<std::string> astrLauncher(const std::vector<std::string>& astrOptions, const std::string& strCommand,
                                          const std::vector<std::string>& astrArgs) const
    {
        std::vector<std::string> astr{"--build", strBinaryDir(), "--root", m_clRoot.strRoot()};
        astr.insert(astr.end(), astrOptions.begin(), astrOptions.end());
        astr.push_back(strCommand);
        astr.insert(astr.end(), astrArgs.begin(), astrArgs.end());
        return astr;
    }

    CBoardRoot m_clRoot;
    bool m_bUp = false;
    std::string m_strUpOutput;
};

} // namespace TestSupport
