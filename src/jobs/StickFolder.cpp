/*
 * Creates, opens and removes entries relative to an open directory descriptor, and streams
 * buffered bytes into a file. A folder object owns one descriptor, handed over by moving and
 * closed by the destructor; -1 means not open, and file calls on it then fail with EBADF. COutFile
 * takes ownership of a descriptor, such as one from iCreateFile, collects bytes in CBuffer and
 * passes them to bWriteAll. The first failed write sticks, so the result of COutFile::bClose
 * covers the whole file.
 */
#include "jobs/StickFolder.h"

#include "core/BoardPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StickFolder {

namespace {

constexpr size_t I_BUFFER_SIZE = 64 * 1024;

// Opens (making it when missing) the folder strName inside iParent without
// following a link. bMustBeNew: an existing entry fails with EEXIST.
int iOpenChild(int iParent, const std::string& strName, bool bMustBeNew)
{
    if (!CStickFolder::bIsValidName(strName)) {
        errno = EINVAL;
        return -1;
    }
    // Making comes first and EEXIST is tolerated unless bMustBeNew, so there is no gap between a
    // look and the making. If the existing entry is a file or a link, O_DIRECTORY and O_NOFOLLOW
    // make openat fail.
    const bool bMade = ::mkdirat(iParent, strName.c_str(), 0755) == 0;
    if (!bMade && (errno != EEXIST || bMustBeNew))
        return -1;
    return ::openat(iParent, strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

CStickFolder::CStickFolder(const std::string& strMountFolder, const std::vector<std::string>& astrComponents)
    : m_strPath(strMountFolder)
{
    m_iFd = ::open(strMountFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& strName : astrComponents) {
        if (m_iFd < 0)
            break;
        const int iChild = iOpenChild(m_iFd, strName, false);
        // close may overwrite errno, so the value from opening the child is kept across it. The
        // parent is closed whether or not the child opened.
        const int iErrno = errno;
        ::close(m_iFd);
        m_iFd = iChild;
        errno = iErrno;
        m_strPath += "/" + strName;
    }
    if (m_iFd < 0)
        m_iError = errno;
}

CStickFolder::CStickFolder(CStickFolder&& clOther) noexcept
    : m_iFd(clOther.m_iFd), m_iError(clOther.m_iError), m_strPath(std::move(clOther.m_strPath))
{
    // The source gives up the descriptor, or both destructors would close the same number.
    clOther.m_iFd = -1;
}

CStickFolder& CStickFolder::operator=(CStickFolder&& clOther) noexcept
{
    if (this != &clOther) {
        vClose();
        m_iFd = clOther.m_iFd;
        m_iError = clOther.m_iError;
        m_strPath = std::move(clOther.m_strPath);
        clOther.m_iFd = -1;
    }
    return *this;
}

CStickFolder::~CStickFolder() { vClose(); }

void CStickFolder::vClose()
{
    if (m_iFd >= 0)
        ::close(m_iFd);
    m_iFd = -1;
}

std::string CStickFolder::strMountFolder() { return BoardPath::strHostPath("/media/sda1"); }

CStickFolder CStickFolder::clDuplicate() const
{
    CStickFolder clCopy(m_iFd < 0 ? -1 : ::fcntl(m_iFd, F_DUPFD_CLOEXEC, 0), m_strPath);
    clCopy.m_iError = clCopy.m_iFd < 0 ? (m_iFd < 0 ? m_iError : errno) : 0;
    return clCopy;
}

CStickFolder CStickFolder::clSubfolder(const std::string& strName, bool bMustBeNew) const
{
    CStickFolder clChild(-1, m_strPath + "/" + strName);
    if (m_iFd < 0) {
        clChild.m_iError = EBADF;
        return clChild;
    }
    clChild.m_iFd = iOpenChild(m_iFd, strName, bMustBeNew);
    if (clChild.m_iFd < 0)
        clChild.m_iError = errno;
    return clChild;
}

int CStickFolder::iCreateFile(const std::string& strName) const
{
    if (m_iFd < 0 || !bIsValidName(strName)) {
        errno = m_iFd < 0 ? EBADF : EINVAL;
        return -1;
    }
    return ::openat(m_iFd, strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int CStickFolder::iOpenFile(const std::string& strName, int iAccess) const
{
    if (m_iFd < 0 || !bIsValidName(strName)) {
        errno = m_iFd < 0 ? EBADF : EINVAL;
        return -1;
    }
    // Only the access mode is taken from iAccess: anything but O_RDWR opens read-only, and flags
    // such as O_TRUNC are dropped.
    const int iMode = (iAccess & O_ACCMODE) == O_RDWR ? O_RDWR : O_RDONLY;
    return ::openat(m_iFd, strName.c_str(), iMode | O_NOFOLLOW | O_CLOEXEC);
}

bool CStickFolder::bRemove(const std::string& strName) const
{
    if (m_iFd < 0 || !bIsValidName(strName)) {
        errno = m_iFd < 0 ? EBADF : EINVAL;
        return false;
    }
    return ::unlinkat(m_iFd, strName.c_str(), 0) == 0 || errno == ENOENT;
}

bool CStickFolder::bIsValidName(const std::string& strName)
{
    // The explicit length 2 puts the NUL into the search set; without it the set would end at the
    // slash.
    return !strName.empty() && strName != "." && strName != ".." && strName.size() <= NAME_MAX &&
           strName.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool bWriteAll(int iFd, const char* pcBytes, size_t uiSize)
{
    while (uiSize > 0) {
        // write may take only part of the bytes, so pointer and size move on by what was taken. A
        // result of 0 counts as failure, which keeps the loop from spinning.
        const ssize_t iDone = ::write(iFd, pcBytes, uiSize);
        if (iDone < 0 && errno == EINTR)
            continue;
        if (iDone <= 0)
            return false;
        pcBytes += iDone;
        uiSize -= static_cast<size_t>(iDone);
    }
    return true;
}

COutFile::CBuffer::CBuffer(int iFd) : m_iFd(iFd), m_bFailed(iFd < 0)
{
    m_acBuffer.resize(I_BUFFER_SIZE);
    setp(m_acBuffer.data(), m_acBuffer.data() + m_acBuffer.size());
}

bool COutFile::CBuffer::bFlush()
{
    const size_t uiUsed = static_cast<size_t>(pptr() - pbase());
    if (uiUsed > 0 && !m_bFailed && !bWriteAll(m_iFd, pbase(), uiUsed))
        m_bFailed = true;
    // The buffer is emptied even after a failure; the bytes in it are then dropped.
    setp(m_acBuffer.data(), m_acBuffer.data() + m_acBuffer.size());
    return !m_bFailed;
}

bool COutFile::CBuffer::bClose()
{
    bFlush();
    if (m_iFd >= 0 && ::close(m_iFd) != 0)
        m_bFailed = true;
    m_iFd = -1;
    return !m_bFailed;
}

COutFile::CBuffer::int_type COutFile::CBuffer::overflow(int_type iChar)
{
    // A flush frees the whole buffer, so the character that did not fit can be stored. With eof as
    // the argument the call is only a flush.
    if (!bFlush())
        return traits_type::eof();
    if (!traits_type::eq_int_type(iChar, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(iChar);
        pbump(1);
    }
    return traits_type::not_eof(iChar);
}

std::streamsize COutFile::CBuffer::xsputn(const char* pcText, std::streamsize llCount)
{
    std::streamsize llDone = 0;
    while (llDone < llCount) {
        // 100000 bytes into an empty buffer go as 65536, a flush, then 34464 that stay buffered. A
        // part never exceeds the buffer size, so it fits pbump's int.
        std::streamsize llRoom = epptr() - pptr();
        if (llRoom == 0) {
            if (!bFlush())
                return llDone;
            llRoom = epptr() - pptr();
        }
        const std::streamsize llPart = std::min(llRoom, llCount - llDone);
        std::memcpy(pptr(), pcText + llDone, static_cast<size_t>(llPart));
        pbump(static_cast<int>(llPart));
        llDone += llPart;
    }
    return llDone;
}

int COutFile::CBuffer::sync() { return bFlush() ? 0 : -1; }

COutFile::COutFile(int iFd) : std::ostream(nullptr), m_clBuffer(iFd)
{
    // The buffer member does not exist yet while the base is constructed, hence the nullptr there.
    // rdbuf clears the state bits, so badbit for a bad descriptor has to be set after it.
    rdbuf(&m_clBuffer);
    if (m_clBuffer.bFailed())
        setstate(std::ios::badbit);
}

COutFile::~COutFile()
{
    if (!m_bClosed)
        m_clBuffer.bClose();
}

bool COutFile::bClose()
{
    if (m_bClosed)
        return false;
    m_bClosed = true;
    // The buffer is closed before bad() is asked, so the descriptor is released on a broken stream
    // too.
    const bool bOkay = m_clBuffer.bClose() && !bad();
    if (!bOkay)
        setstate(std::ios::badbit);
    return bOkay;
}

} // namespace StickFolder
