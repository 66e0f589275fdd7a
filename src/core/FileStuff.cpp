#include "core/FileStuff.h"

#include <glob.h>
#include <sys/stat.h>
#include <cstdio>

namespace FileStuff {

namespace {

// "C:" and the like: the only base after which a join puts no separator
// although the base does not end in one.
bool bIsDrivePrefix(const std::string& clBase)
{
    if (clBase.size() != 2 || clBase[1] != ':')
        return false;
    const char cDrive = clBase[0];
    return (cDrive >= 'A' && cDrive <= 'Z') || (cDrive >= 'a' && cDrive <= 'z');
}

} // namespace

std::string clDirName(const std::string& clPath)
{
    const size_t uiSlash = clPath.rfind(C_PATH_SEPARATOR);
    if (uiSlash == std::string::npos || uiSlash == 0)
        return std::string();
    return clPath.substr(0, uiSlash);
}

std::string clBaseName(const std::string& clPath, bool bStripExtension)
{
    const size_t uiSlash = clPath.rfind(C_PATH_SEPARATOR);
    const size_t uiStart = (uiSlash == std::string::npos) ? 0 : uiSlash + 1;
    if (bStripExtension) {
        const size_t uiDot = clPath.rfind('.');
        // A dot inside the directory part does not end the name.
        if (uiDot != std::string::npos && uiDot >= uiStart)
            return clPath.substr(uiStart, uiDot - uiStart);
    }
    return clPath.substr(uiStart);
}

std::string clExtension(const std::string& clPath, bool bKeepDot)
{
    const size_t uiDot = clPath.rfind('.');
    if (uiDot == std::string::npos)
        return std::string();
    return clPath.substr(bKeepDot ? uiDot : uiDot + 1);
}

std::pair<std::string, std::string> stSplitExtension(const std::string& clPath)
{
    const size_t uiDot = clPath.rfind('.');
    if (uiDot == std::string::npos)
        return std::make_pair(clPath, std::string());
    return std::make_pair(clPath.substr(0, uiDot), clPath.substr(uiDot));
}

std::string clBackupName(const std::string& clPath)
{
    return clPath + "~";
}

std::string clJoinPath(const std::string& clBase, const std::string& clRelative)
{
    if (clRelative.empty())
        return clBase;
    if (clRelative[0] == C_PATH_SEPARATOR)
        return clRelative;
    if (clBase.empty() || clBase.back() == C_PATH_SEPARATOR || bIsDrivePrefix(clBase))
        return clBase + clRelative;
    return clBase + S_PATH_SEPARATOR + clRelative;
}

std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC)
{
    return clJoinPath(clJoinPath(clA, clB), clC);
}

std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC,
                       const std::string& clD)
{
    return clJoinPath(clJoinPath(clA, clB, clC), clD);
}

std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC,
                       const std::string& clD, const std::string& clE)
{
    return clJoinPath(clJoinPath(clA, clB, clC, clD), clE);
}

bool bRename(const std::string& clOldPath, const std::string& clNewPath)
{
    return std::rename(clOldPath.c_str(), clNewPath.c_str()) == 0;
}

bool bIsDirectory(const std::string& clPath, bool bFollowLinks)
{
    struct stat stStatus;
    const int iResult = bFollowLinks ? ::stat(clPath.c_str(), &stStatus) : ::lstat(clPath.c_str(), &stStatus);
    return iResult == 0 && S_ISDIR(stStatus.st_mode);
}

bool bIsFile(const std::string& clPath)
{
    struct stat stStatus;
    return ::lstat(clPath.c_str(), &stStatus) == 0 && S_ISREG(stStatus.st_mode);
}

bool bDeleteFile(const std::string& clPath)
{
    return bIsFile(clPath) && std::remove(clPath.c_str()) == 0;
}

std::vector<std::string> clListFiles(const std::string& clPattern)
{
    std::vector<std::string> clFiles;
    glob_t stGlob = {};
    if (::glob(clPattern.c_str(), GLOB_ERR | GLOB_NOSORT, nullptr, &stGlob) == 0) {
        for (size_t i = 0; i < stGlob.gl_pathc; ++i)
            clFiles.emplace_back(stGlob.gl_pathv[i]);
    }
    ::globfree(&stGlob);
    return clFiles;
}

bool bMakeDirectories(const std::string& clPath)
{
    if (clPath.empty())
        return true;
    bool bResult = true;
    std::string clRunning = (clPath[0] == C_PATH_SEPARATOR) ? std::string(S_PATH_SEPARATOR) : std::string();
    size_t uiStart = 0;
    for (;;) {
        const size_t uiSlash = clPath.find(C_PATH_SEPARATOR, uiStart);
        const std::string clField = clPath.substr(uiStart, uiSlash == std::string::npos ? std::string::npos
                                                                                        : uiSlash - uiStart);
        clRunning = clJoinPath(clRunning, clField);
        if (!clRunning.empty() && !bIsDirectory(clRunning, true) && ::mkdir(clRunning.c_str(), 0777) != 0)
            bResult = false;
        if (uiSlash == std::string::npos)
            break;
        uiStart = uiSlash + 1;
    }
    return bResult;
}

CFileBackup::CFileBackup(const std::string& clPath)
    : m_clPath(clPath), m_bActive(true), m_bFailed(false)
{
    // A missing file simply has no backup.
    (void)bRename(m_clPath, clBackupName(m_clPath));
}

CFileBackup::~CFileBackup()
{
    if (m_bActive)
        vFinish(true);
}

void CFileBackup::vFinish(bool bSuccess)
{
    if (!m_bActive)
        return;
    m_bFailed = m_bFailed || !bSuccess;
    m_bActive = false;
    const std::string clBackup = clBackupName(m_clPath);
    if (m_bFailed) {
        (void)bDeleteFile(m_clPath);
        (void)bRename(clBackup, m_clPath);
    } else {
        (void)bDeleteFile(clBackup);
    }
}

} // namespace FileStuff
