/*
 * Takes path texts apart and joins them, tests and lists files, and reads or replaces whole files
 * through POSIX calls. The text functions look only at characters and never touch the disk.
 * bReplaceFile writes a temporary file beside the target and renames it over the target, so the
 * path names either the old or the new content. CFileBackup protects a rewrite done by other code:
 * the constructor moves the file to its backup name, and vFinish or the destructor settles which
 * of the two survives.
 */
#include "core/FileStuff.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileStuff {

namespace {

// "C:" and the like: the only base after which a join puts no separator
// although the base does not end in one.
bool bIsDrivePrefix(const CTString& clBase)
{
    if (clBase.size() != 2 || clBase[1] != ':')
        return false;
    const char cDrive = clBase[0];
    return (cDrive >= 'A' && cDrive <= 'Z') || (cDrive >= 'a' && cDrive <= 'z');
}

} // namespace

// Both "name" and "/name" give an empty text, so a caller that needs the real folder must tell
// them apart itself, as vSyncFolder does.
CTString clDirName(const CTString& clPath)
{
    const size_t uiSlash = clPath.rfind(C_PATH_SEPARATOR);
    if (uiSlash == CTString::npos || uiSlash == 0)
        return CTString();
    return clPath.substr(0, uiSlash);
}

CTString clBaseName(const CTString& clPath, bool bStripExtension)
{
    const size_t uiSlash = clPath.rfind(C_PATH_SEPARATOR);
    const size_t uiStart = (uiSlash == CTString::npos) ? 0 : uiSlash + 1;
    if (bStripExtension) {
        const size_t uiDot = clPath.rfind('.');
        // A dot inside the directory part does not end the name.
        if (uiDot != CTString::npos && uiDot >= uiStart)
            return clPath.substr(uiStart, uiDot - uiStart);
    }
    return clPath.substr(uiStart);
}

CTString clExtension(const CTString& clPath, bool bKeepDot)
{
    const size_t uiDot = clPath.rfind('.');
    if (uiDot == CTString::npos)
        return CTString();
    return clPath.substr(bKeepDot ? uiDot : uiDot + 1);
}

// The dot stays with the second text, so the two joined give the path back: "a/b.txt" becomes
// "a/b" and ".txt".
std::pair<CTString, CTString> stSplitExtension(const CTString& clPath)
{
    const size_t uiDot = clPath.rfind('.');
    if (uiDot == CTString::npos)
        return std::make_pair(clPath, CTString());
    return std::make_pair(clPath.substr(0, uiDot), clPath.substr(uiDot));
}

CTString clBackupName(const CTString& clPath)
{
    return clPath + "~";
}

CTString clJoinPath(const CTString& clBase, const CTString& clRelative)
{
    if (clRelative.empty())
        return clBase;
    if (clRelative[0] == C_PATH_SEPARATOR)
        return clRelative;
    // A separator after an empty base would turn a relative path into an absolute one.
    if (clBase.empty() || clBase.back() == C_PATH_SEPARATOR || bIsDrivePrefix(clBase))
        return clBase + clRelative;
    return clBase + S_PATH_SEPARATOR + clRelative;
}

CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC)
{
    // Joining from the left lets an absolute later part discard what came before it, while an
    // empty part changes nothing: "a", "", "b" gives "a/b".
    return clJoinPath(clJoinPath(clA, clB), clC);
}

CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC,
                       const CTString& clD)
{
    return clJoinPath(clJoinPath(clA, clB, clC), clD);
}

CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC,
                       const CTString& clD, const CTString& clE)
{
    return clJoinPath(clJoinPath(clA, clB, clC, clD), clE);
}

bool bRename(const CTString& clOldPath, const CTString& clNewPath)
{
    return std::rename(clOldPath.c_str(), clNewPath.c_str()) == 0;
}

bool bIsDirectory(const CTString& clPath, bool bFollowLinks)
{
    struct stat stStatus;
    const int iResult = bFollowLinks ? ::stat(clPath.c_str(), &stStatus) : ::lstat(clPath.c_str(), &stStatus);
    return iResult == 0 && S_ISDIR(stStatus.st_mode);
}

bool bIsFile(const CTString& clPath)
{
    struct stat stStatus;
    return ::lstat(clPath.c_str(), &stStatus) == 0 && S_ISREG(stStatus.st_mode);
}

bool bDeleteFile(const CTString& clPath)
{
    // std::remove would also take an empty directory or a symbolic link; the test in front keeps
    // it to regular files.
    return bIsFile(clPath) && std::remove(clPath.c_str()) == 0;
}

std::vector<CTString> clListFiles(const CTString& clPattern)
{
    std::vector<CTString> clFiles;
    // Zeroed so that globfree has defined fields to work on even when glob fails.
    glob_t stGlob = {};
    if (::glob(clPattern.c_str(), GLOB_ERR | GLOB_NOSORT, nullptr, &stGlob) == 0) {
        for (size_t i = 0; i < stGlob.gl_pathc; ++i)
            clFiles.emplace_back(stGlob.gl_pathv[i]);
    }
    ::globfree(&stGlob);
    return clFiles;
}

bool bMakeDirectories(const CTString& clPath)
{
    const std::vector<CTString> clFields = CTStringOps::clSplit(clPath, S_PATH_SEPARATOR);
    if (clFields.empty())
        return true;
    bool bResult = true;
    // An empty first field stands for a leading separator. The walk then starts at "/", so "a" and
    // "b" are made as "/a" and "/a/b" and not below the working directory.
    CTString clRunning = clFields.front().empty() ? CTString(S_PATH_SEPARATOR) : CTString();
    for (const CTString& clField : clFields) {
        clRunning = clJoinPath(clRunning, clField);
        // A failed mkdir does not stop the walk: later parts may exist already.
        if (!clRunning.empty() && !bIsDirectory(clRunning, true) && ::mkdir(clRunning.c_str(), 0777) != 0)
            bResult = false;
    }
    return bResult;
}

bool bReadRegularFile(const CTString& clPath, size_t uiMaxBytes, bool bFollowLinks, std::string& rstrBytes)
{
    rstrBytes.clear();
    const int iFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (bFollowLinks ? 0 : O_NOFOLLOW);
    const int iFd = ::open(clPath.c_str(), iFlags);
    if (iFd < 0)
        return false;
    struct stat st {};
    // The type is asked of the open descriptor, not of the path, so the file tested is the file
    // read even if the path is renamed meanwhile.
    bool bOkay = ::fstat(iFd, &st) == 0;
    if (bOkay && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        bOkay = false;
    }
    // One byte more than allowed tells a longer file, whatever its size said.
    char ac[4096];
    while (bOkay) {
        const ssize_t iRead = ::read(iFd, ac, sizeof ac);
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead <= 0) {
            bOkay = iRead == 0;
            break;
        }
        // Tested before appending, so the result never grows past the limit. With a limit of 5000,
        // a read of 4096 bytes and then 904 passes, but 4096 and then 905 ends with EFBIG.
        if (rstrBytes.size() + static_cast<size_t>(iRead) > uiMaxBytes) {
            errno = EFBIG;
            bOkay = false;
            break;
        }
        rstrBytes.append(ac, static_cast<size_t>(iRead));
    }
    // close may change errno, and the caller is to see the reason of the failure above.
    const int iErrno = errno;
    ::close(iFd);
    errno = iErrno;
    if (!bOkay)
        rstrBytes.clear();
    return bOkay;
}

namespace {

// write may take fewer bytes than offered, so the loop goes on from uiDone. An empty text succeeds
// without a call.
bool bWriteAll(int iFd, const std::string& strBytes)
{
    size_t uiDone = 0;
    while (uiDone < strBytes.size()) {
        const ssize_t iWritten = ::write(iFd, strBytes.data() + uiDone, strBytes.size() - uiDone);
        if (iWritten < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too; going on without progress could loop forever.
        if (iWritten <= 0)
            return false;
        uiDone += static_cast<size_t>(iWritten);
    }
    return true;
}

// A rename lives in the folder's data, so the folder needs its own fsync to make it durable.
// Errors are ignored because the new file is already in place.
void vSyncFolder(const CTString& clPath)
{
    CTString clFolder = clDirName(clPath);
    if (clFolder.empty())
        clFolder = clPath.rfind(C_PATH_SEPARATOR) == 0 ? S_PATH_SEPARATOR : ".";
    const int iFd = ::open(clFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFd >= 0) {
        (void)::fsync(iFd);
        ::close(iFd);
    }
}

} // namespace

bool bReplaceFile(const CTString& clPath, const std::string& strBytes)
{
    CTString clTemp;
    int iFd = -1;
    // O_EXCL refuses a name that exists, and the counter then tries the next one, from
    // ".new-<pid>-0" to ".new-<pid>-99". Another error ends the search at once.
    for (int i = 0; i < 100 && iFd < 0; ++i) {
        clTemp = clPath + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        iFd = ::open(clTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (iFd < 0 && errno != EEXIST)
            return false;
    }
    if (iFd < 0)
        return false;
    // The data must reach storage before the rename, or a power cut could leave the path naming an
    // incomplete file.
    bool bOkay = bWriteAll(iFd, strBytes) && ::fsync(iFd) == 0;
    // close stands first in the expression so that it also runs after a failed write.
    bOkay = ::close(iFd) == 0 && bOkay;
    bOkay = bOkay && ::rename(clTemp.c_str(), clPath.c_str()) == 0;
    // Saved because unlink and the folder sync may overwrite errno.
    const int iErrno = errno;
    if (!bOkay)
        (void)::unlink(clTemp.c_str());
    else
        vSyncFolder(clPath);
    errno = iErrno;
    return bOkay;
}

CFileBackup::CFileBackup(const CTString& clPath)
    : m_clPath(clPath), m_bActive(true), m_bFailed(false)
{
    const CTString clBackup = clBackupName(m_clPath);
    if (bIsFile(clBackup)) {
        (void)bDeleteFile(m_clPath);
        // m_bActive stays true, so vFinish treats the leftover backup like a fresh one and
        // vFinish(false) moves it back.
        return;
    }
    // A missing file simply has no backup.
    (void)bRename(m_clPath, clBackup);
}

CFileBackup::~CFileBackup()
{
    if (m_bActive)
        vFinish(true);
}

// Only the first call has an effect; later calls and the destructor find m_bActive false.
void CFileBackup::vFinish(bool bSuccess)
{
    if (!m_bActive)
        return;
    m_bFailed = m_bFailed || !bSuccess;
    m_bActive = false;
    const CTString clBackup = clBackupName(m_clPath);
    // If there was no file at the start, there is no backup either: the rename fails and the path
    // ends without a file, as before.
    if (m_bFailed) {
        (void)bDeleteFile(m_clPath);
        (void)bRename(clBackup, m_clPath);
    } else {
        (void)bDeleteFile(clBackup);
    }
}

} // namespace FileStuff
