// Test helper: the console stream's lines as a test sees them. The stream is
// opened once per process, under the board root of its first use, so tests
// that read it share one board root for the whole test process
// (rclProcessBoardRoot) and clear what they wrote under it themselves.
//
//   CConsoleLog clLog;                 // marks the end of the stream so far
//   ...
//   EXPECT_EQ(clLog.strText(), "$PVLT,...\n");
#pragma once

#include "BoardRoot.h"
#include "core/BoardPath.h"

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

// Created on the first call with its "/dev" folder; removed when the
// process that made it ends (a forked child leaves it alone).
inline CBoardRoot& rclProcessBoardRoot()
{
    struct SHolder {
        SHolder() : pclRoot(new CBoardRoot), iPid(::getpid())
        {
            std::filesystem::create_directories(pclRoot->strPath("/dev"));
        }
        ~SHolder()
        {
            if (::getpid() != iPid)
                (void)pclRoot.release(); // the parent's to remove
        }
        std::unique_ptr<CBoardRoot> pclRoot;
        pid_t iPid;
    };
    static SHolder s_stHolder;
    return *s_stHolder.pclRoot;
}

class CConsoleLog {
public:
    CConsoleLog() : m_uiStart(strAll().size()) {}
    // What was written to the console stream since construction.
    std::string strText() const
    {
        const std::string str = strAll();
        return str.size() > m_uiStart ? str.substr(m_uiStart) : std::string();
    }

private:
    static std::string strAll()
    {
        rclProcessBoardRoot();
        std::ifstream clIn(BoardPath::strHostPath("/dev/console"), std::ios::binary);
        std::ostringstream cl;
        cl << clIn.rdbuf();
        return cl.str();
    }
    size_t m_uiStart;
};

} // namespace TestSupport
