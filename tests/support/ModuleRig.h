// Test rig of the module providers: canmuxd recording every frame, modulesim
// playing the modules named, and the test body in a forked child (the
// providers, the notifier and the multiplexer connection are process-wide).
#pragma once

#include "ChildTest.h"
#include "QtApp.h"
#include "SettingFiles.h"
#include "SignalRecorder.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

class CModuleRig {
public:
    explicit CModuleRig(const std::vector<std::string>& astrModules)
    {
        std::filesystem::create_directories(m_clRoot.strPath("/dev"));
        m_pclMux = std::make_unique<CCanMuxd>(std::vector<std::string>{"-r", strBusRecord()});
        if (!astrModules.empty())
            m_pclModules = std::make_unique<CModuleSim>(astrModules);
    }
    bool bReady() const { return m_pclMux->bReady() && (!m_pclModules || m_pclModules->bReady()); }
    // Stops canmuxd and starts it again (recording on into the same file).
    bool bRestartMux()
    {
        m_pclMux.reset();
        m_pclMux = std::make_unique<CCanMuxd>(std::vector<std::string>{"-r", strBusRecord()});
        return m_pclMux->bReady();
    }

    std::string strBusRecord() const { return m_clRoot.strPath("/bus.txt"); }
    std::string strConsole() const { return strReadFile(m_clRoot.strPath("/dev/console")); }
    const CBoardRoot& rclRoot() const { return m_clRoot; }

    // The lines of a record file that contain the text.
    static std::vector<std::string> astrLines(const std::string& strPath, const std::string& strText = "")
    {
        std::vector<std::string> astr;
        std::ifstream clIn(strPath);
        for (std::string str; std::getline(clIn, str);)
            if (str.find(strText) != std::string::npos)
                astr.push_back(str);
        return astr;
    }

private:
    CBoardRoot m_clRoot;
    std::unique_ptr<CCanMuxd> m_pclMux;
    std::unique_ptr<CModuleSim> m_pclModules;
};

} // namespace TestSupport
