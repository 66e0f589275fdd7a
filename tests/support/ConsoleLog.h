// Test helper: the console stream's lines as a test sees them. The stream is
// opened once per process, under the board root of its first use, so tests
// that read it share one board root for the whole test process
// (rclProcessBoardRoot) and clear what they wrote under it themselves.
//
//   CConsoleLog clLog;                 // marks the end of the stream so far
//   ...
//   EXPECT_EQ(clLog.strText(), "$PVLT,...\n");
#pragma once

#include "core/BoardPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace TestSupport {

// One temporary board root for the whole test process, with its "/dev"
// folder, created on the first call and pointed at by ORVANE_BOARD_ROOT from
// then on. Only the process that made it removes it at exit (a forked child
// that ends leaves it to its parent).
class CProcessBoardRoot {
public:
    CProcessBoardRoot() : m_iPid(::getpid())
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) != nullptr)
            m_strRoot = strTemplate;
        ::setenv("ORVANE_BOARD_ROOT", m_strRoot.c_str(), 1);
        std::filesystem::create_directories(strPath("/dev"));
    }
    ~CProcessBoardRoot()
    {
        std::error_code ec;
        if (::getpid() == m_iPid && !m_strRoot.empty())
            std::filesystem::remove_all(m_strRoot, ec);
    }
    CProcessBoardRoot(const CProcessBoardRoot&) = delete;
    CProcessBoardRoot& operator=(const CProcessBoardRoot&) = delete;

    const std::string& strRoot() const { return m_strRoot; }
    // Host path of a board path, e.g. strPath("/media").
    std::string strPath(const std::string& strBoardPath) const { return m_strRoot + strBoardPath; }

private:
    std::string m_strRoot;
    pid_t m_iPid;
};

inline CProcessBoardRoot& rclProcessBoardRoot()
{
    static CProcessBoardRoot s_clRoot;
    return s_clRoot;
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
