// Test helper: a temporary board root for the stand-in layer.
#pragma once

#include <cstdlib>
#include <string>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace TestSupport {

// A fresh directory under the temporary folder, removed with what it holds
// when the object goes.
class CTempDirectory {
public:
    CTempDirectory()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        char* p = ::mkdtemp(tmpl.data());
        if (p != nullptr)
            m_strPath = p;
    }
    ~CTempDirectory()
    {
        std::error_code ec;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, ec);
    }
    CTempDirectory(const CTempDirectory&) = delete;
    CTempDirectory& operator=(const CTempDirectory&) = delete;

    const std::string& strPath() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Creates a fresh directory, points ORVANE_BOARD_ROOT at it for the life of
// the object and removes it afterwards.
class CBoardRoot {
public:
    CBoardRoot()
    {
        const char* old = std::getenv("ORVANE_BOARD_ROOT");
        m_bHadOld = old != nullptr;
        if (m_bHadOld)
            m_strOld = old;
        ::setenv("ORVANE_BOARD_ROOT", m_clDirectory.strPath().c_str(), 1);
    }
    ~CBoardRoot()
    {
        if (m_bHadOld)
            ::setenv("ORVANE_BOARD_ROOT", m_strOld.c_str(), 1);
        else
            ::unsetenv("ORVANE_BOARD_ROOT");
    }
    CBoardRoot(const CBoardRoot&) = delete;
    CBoardRoot& operator=(const CBoardRoot&) = delete;

    const std::string& strRoot() const { return m_clDirectory.strPath(); }
    // Host path of a board path, e.g. strPath("/usr/local/orvane/share").
    std::string strPath(const std::string& boardPath) const { return strRoot() + boardPath; }

private:
    CTempDirectory m_clDirectory; // first: made before, removed after the variable's change
    std::string m_strOld;
    bool m_bHadOld = false;
};

inline std::string strBinaryDir()
{
    const char* p = std::getenv("ORVANE_BINARY_DIR");
    return p ? std::string(p) : std::string(".");
}

} // namespace TestSupport
