// Test helper: a temporary board root for the stand-in layer.
#pragma once

#include <cstdlib>
#include <string>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace TestSupport {

// Creates a fresh directory, points ORVANE_BOARD_ROOT at it for the life of
// the object and removes it afterwards.
class CBoardRoot {
public:
    CBoardRoot()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        char* p = ::mkdtemp(tmpl.data());
        if (p != nullptr)
            m_strRoot = p;
        const char* old = std::getenv("ORVANE_BOARD_ROOT");
        m_bHadOld = old != nullptr;
        if (m_bHadOld)
            m_strOld = old;
        ::setenv("ORVANE_BOARD_ROOT", m_strRoot.c_str(), 1);
    }
    ~CBoardRoot()
    {
        if (m_bHadOld)
            ::setenv("ORVANE_BOARD_ROOT", m_strOld.c_str(), 1);
        else
            ::unsetenv("ORVANE_BOARD_ROOT");
        std::error_code ec;
        if (!m_strRoot.empty())
            std::filesystem::remove_all(m_strRoot, ec);
    }
    CBoardRoot(const CBoardRoot&) = delete;
    CBoardRoot& operator=(const CBoardRoot&) = delete;

    const std::string& strRoot() const { return m_strRoot; }
    // Host path of a board path, e.g. strPath("/usr/local/orvane/share").
    std::string strPath(const std::string& boardPath) const { return m_strRoot + boardPath; }

private:
    std::string m_strRoot;
    std::string m_strOld;
    bool m_bHadOld = false;
};

// Directory of the build tree (for tests that start the project's programs).
inline std::string strBinaryDir()
{
    const char* p = std::getenv("ORVANE_BINARY_DIR");
    return p ? std::string(p) : std::string(".");
}

} // namespace TestSupport
