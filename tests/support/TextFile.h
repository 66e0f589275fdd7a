// Test helpers: a file's bytes written or read in one go.
#pragma once

#include "BoardRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline void vWriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream clOut(strPath, std::ios::binary | std::ios::trunc);
    clOut << strBytes;
}

// "" for a missing file.
inline std::string strReadFile(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary);
    std::ostringstream clBytes;
    clBytes << clIn.rdbuf();
    return clBytes.str();
}

// A test with its own folder of files.
class CFileTest : public ::testing::Test {
protected:
    std::string strPath(const std::string& strName) const { return m_clRoot.strRoot() + "/" + strName; }
    // Writes a file in the folder and answers its path.
    std::string strMake(const std::string& strName, const std::string& strBytes) const
    {
        const std::string strFile = strPath(strName);
        vWriteFile(strFile, strBytes);
        return strFile;
    }
    static std::string strRead(const std::string& strFile) { return strReadFile(strFile); }

    CBoardRoot m_clRoot;
};

} // namespace TestSupport
