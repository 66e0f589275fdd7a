/*
 * Reads and writes text lines and raw bytes through one descriptor that iOpen or iCreate must set
 * up first. Lines come from a block that iFillReadAhead loads, so the descriptor usually stands
 * further on than the caller's cursor. Raw reads, writes and seeks that leave the block therefore
 * go through vDropReadAhead, which brings the descriptor back to the cursor. iGetPosition and
 * iSetPosition hide which of the two holds the cursor, and the mark and rewind methods rest on
 * them.
 */
#include "core/BasicFile.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// End-of-file code of the Win32 layer that a failed read may leave.
constexpr Shims::DWORD I_ERROR_HANDLE_EOF = 38;

// Cuts the text to fit and terminates it: with uiSize 4, "jpeg" becomes "jpe". A size of 0 writes
// nothing, since not even the terminator has room.
void vCopyBounded(char* pcBuffer, size_t uiSize, const char* pcText, size_t uiLength)
{
    if (uiSize == 0)
        return;
    if (uiLength > uiSize - 1)
        uiLength = uiSize - 1;
    std::memcpy(pcBuffer, pcText, uiLength);
    pcBuffer[uiLength] = '\0';
}

} // namespace

CBasicFile::CBasicFile() = default;

CBasicFile::CBasicFile(const char* pcFileName, bool bOverwrite)
{
    if (pcFileName != nullptr)
        m_strFileName = pcFileName;
    m_bOverwrite = bOverwrite;
}

// Inside a destructor the virtual call resolves to this class's own iClose, and its result is
// lost. Callers that need to know whether the data reached storage must call iClose themselves.
CBasicFile::~CBasicFile()
{
    iClose();
}

int CBasicFile::iGetString(char* pcBuffer, unsigned long ulCharsToRead)
{
    assert(ulCharsToRead != 0);
    assert(ulCharsToRead <= static_cast<unsigned long>(CDefine::I_MAXLENGTH));
    pcBuffer[0] = '\0';
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    long lStart = 0;
    if (iGetPosition(&lStart) != I_RES_SUCCESS)
        return I_RES_CANT_TELL;
    // Recorded before anything is read, so vRewindLine can return to this line even when the read
    // below fails or finds it too long.
    m_lLineStart = lStart;

    // One byte more than the caller's buffer: a line that fills the buffer
    // (ulCharsToRead - 1 characters and the terminator) still shows its CR LF,
    // so every line the writer accepts reads back.
    const size_t uiWanted = static_cast<size_t>(ulCharsToRead) + 1;
    size_t uiGot = 0;
    const int iFill = iFillReadAhead(lStart, uiWanted, &uiGot);
    if (iFill != I_RES_SUCCESS)
        return iFill;
    if (uiGot == 0)
        return I_RES_END_OF_FILE;
    // The block often holds far more than one line. Without this limit the search could accept a
    // line that overruns pcBuffer.
    if (uiGot > uiWanted)
        uiGot = uiWanted;
    // Computed only after the fill, which may move the held bytes and change m_lAheadStart.
    const char* pcBytes = m_pcAhead.get() + (lStart - m_lAheadStart);

    // A CR in the last byte held cannot start the line end.
    size_t i = 0;
    // Only CR followed directly by LF ends a line; a lone CR stays in the text and the search
    // resumes behind it. With ulCharsToRead 10, at most 11 bytes are examined, so the CR is found
    // at index 9 at the latest and the terminator still fits.
    while (i + 1 < uiGot) {
        const void* pvCR = std::memchr(pcBytes + i, '\r', uiGot - 1 - i);
        if (pvCR == nullptr)
            break;
        i = static_cast<size_t>(static_cast<const char*>(pvCR) - pcBytes);
        if (pcBytes[i + 1] == '\n') {
            std::memcpy(pcBuffer, pcBytes, i);
            pcBuffer[i] = '\0';
            m_lAheadCursor = lStart + static_cast<long>(i) + 2;
            return I_RES_SUCCESS;
        }
        ++i;
    }
    // No line end: the last line of a file cut short (the cursor stays at the
    // end, so nothing written afterwards leaves a gap), or an over-long line.
    m_lAheadCursor = lStart + static_cast<long>(uiGot);
    // Fewer bytes than wanted means that the data ran out; the second test keeps room for the
    // terminator. With ulCharsToRead 10, nine remaining bytes are handed out, but ten give
    // I_RES_LINE_TOO_LONG with pcBuffer empty and the cursor behind the examined bytes.
    if (uiGot < uiWanted && uiGot < ulCharsToRead) {
        std::memcpy(pcBuffer, pcBytes, uiGot);
        pcBuffer[uiGot] = '\0';
        return I_RES_SUCCESS;
    }
    return I_RES_LINE_TOO_LONG;
}

int CBasicFile::iFillReadAhead(long lFrom, size_t uiWanted, size_t* puiGot)
{
    if (!m_pcAhead)
        m_pcAhead.reset(new char[I_READ_AHEAD]);
    if (m_uiAheadLength == 0) {
        // The descriptor stands at lFrom (it is the cursor).
        m_lAheadStart = lFrom;
        m_lAheadCursor = lFrom;
    }
    // Relies on lFrom lying within the block or at its end, which holds because iSetPosition drops
    // the block for targets outside it.
    size_t uiHeld = m_uiAheadLength - static_cast<size_t>(lFrom - m_lAheadStart);
    if (uiHeld < uiWanted) {
        // Keep what is held from lFrom on and read more behind it; the
        // descriptor already stands at the end of the block.
        if (lFrom != m_lAheadStart && uiHeld > 0)
            std::memmove(m_pcAhead.get(), m_pcAhead.get() + (lFrom - m_lAheadStart), uiHeld);
        m_lAheadStart = lFrom;
        m_uiAheadLength = uiHeld;
        m_lAheadCursor = lFrom;
        Shims::DWORD dwGot = 0;
        const Shims::BOOL bRead = Shims::ReadFile(m_iDescriptor, m_pcAhead.get() + uiHeld,
                                                  static_cast<Shims::DWORD>(I_READ_AHEAD - uiHeld), &dwGot, nullptr);
        // A read of 0 bytes is no error here: the caller sees the end of the file from a *puiGot
        // of 0. If nothing was held either, the length stays 0 and the descriptor is the cursor
        // again.
        m_uiAheadLength += dwGot;
        if (bRead == 0) {
            // The error code is fetched before the drop, whose seek could replace it. The drop
            // then returns the descriptor to lFrom if bytes were still held.
            const Shims::DWORD dwError = Shims::GetLastError();
            vDropReadAhead();
            *puiGot = 0;
            return dwError == I_ERROR_HANDLE_EOF ? I_RES_END_OF_FILE : I_RES_CANT_READ;
        }
        uiHeld = m_uiAheadLength;
    }
    *puiGot = uiHeld;
    return I_RES_SUCCESS;
}

bool CBasicFile::bReadBytes(void* pvBuffer, Shims::DWORD dwWanted, Shims::DWORD* pdwGot)
{
    vDropReadAhead();
    return Shims::ReadFile(m_iDescriptor, pvBuffer, dwWanted, pdwGot, nullptr) != 0;
}

// After one 20-byte line read from the start of a long file, the descriptor may stand at 65536
// while the cursor is 20; this seeks back to 20. With no bytes held, the descriptor is already the
// cursor and stays put.
void CBasicFile::vDropReadAhead()
{
    if (m_uiAheadLength == 0)
        return;
    m_uiAheadLength = 0;
    if (bIsOpen())
        Shims::SetFilePointer(m_iDescriptor, static_cast<Shims::LONG>(m_lAheadCursor), nullptr, Shims::I_FILE_BEGIN);
}

bool CBasicFile::bWriteAll(const void* pvData, size_t uiLength, size_t* puiWritten)
{
    // Without this the data would land behind the block instead of at the cursor, and later line
    // reads could serve bytes from before the write.
    vDropReadAhead();
    const char* pcData = static_cast<const char*>(pvData);
    size_t uiDone = 0;
    bool bResult = true;
    while (uiDone < uiLength) {
        Shims::DWORD dwPut = 0;
        const size_t uiChunk = uiLength - uiDone;
        // Caps one request at 1 GiB so that the length fits a DWORD; the loop carries on with the
        // rest.
        const Shims::DWORD dwAsk = uiChunk > 0x40000000u ? 0x40000000u : static_cast<Shims::DWORD>(uiChunk);
        // A write that succeeds with 0 bytes counts as a failure, because the loop would otherwise
        // never end.
        if (Shims::WriteFile(m_iDescriptor, pcData + uiDone, dwAsk, &dwPut, nullptr) == 0 || dwPut == 0) {
            bResult = false;
            break;
        }
        uiDone += dwPut;
    }
    if (puiWritten != nullptr)
        *puiWritten = uiDone;
    return bResult;
}

// The text must be shorter than CDefine::I_MAXLENGTH. It is joined with its line end in
// m_acLineBuffer so that both go to bWriteAll as one piece.
int CBasicFile::iPutString(const char* pcText, bool bNewLine)
{
    const size_t uiStringLen = std::strlen(pcText);
    assert(static_cast<size_t>(CDefine::I_MAXLENGTH) > uiStringLen);
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    if (m_eAccess == Read)
        return I_RES_READ_ONLY;
    std::memcpy(m_acLineBuffer, pcText, uiStringLen);
    size_t uiLength = uiStringLen;
    if (bNewLine) {
        m_acLineBuffer[uiLength++] = '\r';
        m_acLineBuffer[uiLength++] = '\n';
    }
    return bWriteAll(m_acLineBuffer, uiLength, nullptr) ? I_RES_SUCCESS : I_RES_WRITE_FAILED;
}

// If the position cannot be read, the earlier mark stays in force.
void CBasicFile::vMarkPosition()
{
    long lOffset = 0;
    if (bIsOpen() && iGetPosition(&lOffset) == I_RES_SUCCESS)
        m_lMarkedPosition = lOffset;
}

void CBasicFile::vReturnToMark()
{
    if (bIsOpen())
        iSetPosition(m_lMarkedPosition, 0);
}

void CBasicFile::vFullRewind()
{
    // The seek stands outside the assert so that it still runs in builds where asserts are
    // compiled out. The file must be open.
    const int iRewind = iSetPosition(0, 0);
    assert(I_RES_SUCCESS == iRewind);
    (void)iRewind;
}

// Goes back to where the latest iGetString began, so the next call reads the same line again. Raw
// reads and seeks do not move that point.
void CBasicFile::vRewindLine()
{
    const int iRewind = iSetPosition(m_lLineStart, 0);
    assert(I_RES_SUCCESS == iRewind);
    (void)iRewind;
}

int CBasicFile::iOpen(EAccess eAccess)
{
    if (bIsOpen())
        return I_RES_ALREADY_OPEN;
    unsigned long ulSize = 0;
    // Checked first so that a missing file can be told from one that exists but cannot be opened.
    // A directory counts as missing.
    if (iFileExists(&ulSize) == 0)
        return I_RES_NO_FILE;
    int iFlags = O_CLOEXEC;
    switch (eAccess) {
    case Read:
        iFlags |= O_RDONLY;
        break;
    case Write:
        iFlags |= O_RDWR;
        break;
    case WriteOnly:
        iFlags |= O_WRONLY;
        break;
    default:
        return I_RES_CANT_OPEN;
    }
    const int iDescriptor = ::open(m_strFileName.c_str(), iFlags);
    if (iDescriptor < 0)
        return I_RES_CANT_OPEN;
    m_uiAheadLength = 0;
    // Write access starts at the end of the file, so new lines are appended. WriteOnly starts at
    // offset 0 without truncating, so it overwrites existing bytes in place.
    if (eAccess == Write && Shims::SetFilePointer(iDescriptor, 0, nullptr, Shims::I_FILE_END) == Shims::I_INVALID_DWORD) {
        ::close(iDescriptor);
        return I_RES_CANT_OPEN;
    }
    // The members change only once every step has succeeded; a failed open leaves the object
    // closed.
    m_iDescriptor = iDescriptor;
    m_eAccess = eAccess;
    m_ulOpenSize = ulSize;
    return I_RES_SUCCESS;
}

bool CBasicFile::bIsOpen() const
{
    return m_iDescriptor >= 0;
}

int CBasicFile::iClose()
{
    // The block is discarded without seeking back, since the descriptor's offset no longer
    // matters. Closing a file that is not open succeeds, so repeated calls do no harm.
    m_uiAheadLength = 0;
    if (m_iDescriptor < 0)
        return I_RES_SUCCESS;
    bool bFailed = false;
    // A write error the kernel deferred shows here; special files cannot be synced.
    if (Shims::FlushFileBuffers(m_iDescriptor) == 0 && errno != EINVAL && errno != EROFS)
        bFailed = true;
    // The descriptor is gone after close() whatever it answers; keeping it
    // would close some later file's descriptor.
    if (::close(m_iDescriptor) != 0)
        bFailed = true;
    m_iDescriptor = -1;
    return bFailed ? I_RES_CANT_CLOSE : I_RES_SUCCESS;
}

int CBasicFile::iGetFileSize(unsigned long* pulSize)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    errno = 0;
    const Shims::DWORD dwSize = Shims::GetFileSize(m_iDescriptor, nullptr);
    // With EFBIG the call still succeeds and *pulSize receives I_INVALID_DWORD. Other errors come
    // back as their own number, not as an I_RES code.
    if (dwSize == Shims::I_INVALID_DWORD && Shims::GetLastError() != static_cast<Shims::DWORD>(EFBIG))
        return static_cast<int>(Shims::GetLastError());
    *pulSize = dwSize;
    return I_RES_SUCCESS;
}

int CBasicFile::iCreate()
{
    if (bIsOpen())
        return I_RES_ALREADY_OPEN;
    assert(!m_strFileName.empty());
    if (!m_bOverwrite && iFileExists(nullptr) != 0)
        return I_RES_FILE_EXISTS;
    // Truncating on open empties the old file only once the new one is open.
    const int iFlags = O_RDWR | O_CREAT | O_CLOEXEC | (m_bOverwrite ? O_TRUNC : O_EXCL);
    const int iDescriptor = ::open(m_strFileName.c_str(), iFlags, 0666);
    if (iDescriptor < 0)
        return I_RES_CANT_CREATE;
    m_uiAheadLength = 0;
    m_iDescriptor = iDescriptor;
    m_eAccess = Write;
    m_ulOpenSize = 0;
    return I_RES_SUCCESS;
}

int CBasicFile::iWrite(const void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiItemsWritten)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    if (m_eAccess == Read)
        return I_RES_WRITE_FAILED;
    // Rejects sizes whose product would wrap around and write too little.
    if (uiItemSize != 0 && uiItemCount > static_cast<size_t>(-1) / uiItemSize)
        return I_RES_WRITE_FAILED;
    size_t uiWritten = 0;
    const bool bDone = bWriteAll(pvBuffer, uiItemSize * uiItemCount, &uiWritten);
    // Counts whole items only: 10 bytes written of 4-byte items give 2.
    if (puiItemsWritten != nullptr)
        *puiItemsWritten = uiItemSize == 0 ? 0 : uiWritten / uiItemSize;
    return bDone ? I_RES_SUCCESS : I_RES_WRITE_FAILED;
}

// Reports bytes, not items. With 100 bytes wanted and 60 left, the 60 are in the buffer and
// counted in *puiBytesRead, yet the result is I_RES_CANT_READ; the next call then answers
// I_RES_END_OF_FILE.
int CBasicFile::iRead(void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiBytesRead)
{
    if (puiBytesRead != nullptr)
        *puiBytesRead = 0;
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    if (uiItemSize != 0 && uiItemCount > static_cast<size_t>(Shims::I_INVALID_DWORD) / uiItemSize)
        return I_RES_CANT_READ;
    vDropReadAhead();
    const Shims::DWORD dwWanted = static_cast<Shims::DWORD>(uiItemSize * uiItemCount);
    Shims::DWORD dwGot = 0;
    const Shims::BOOL bRead = Shims::ReadFile(m_iDescriptor, pvBuffer, dwWanted, &dwGot, nullptr);
    if (puiBytesRead != nullptr)
        *puiBytesRead = dwGot;
    if (bRead != 0 && dwGot == dwWanted)
        return I_RES_SUCCESS;
    if (dwGot == 0)
        return I_RES_END_OF_FILE;
    return I_RES_CANT_READ;
}

int CBasicFile::iFileExists(unsigned long* pulSize) const
{
    assert(!m_strFileName.empty());
    struct stat stStatus;
    if (::stat(m_strFileName.c_str(), &stStatus) != 0 || S_ISDIR(stStatus.st_mode))
        return 0;
    if (pulSize != nullptr)
        *pulSize = static_cast<unsigned long>(stStatus.st_size);
    return 1;
}

const char* CBasicFile::pcGetFileName() const
{
    return m_strFileName.c_str();
}

void CBasicFile::vSetFileName(const char* pcFileName)
{
    if (!m_strFileName.empty())
        iClose();
    m_strFileName = pcFileName != nullptr ? pcFileName : "";
    // The line start, the mark and the overwrite flag belonged to the old name. With the flag
    // cleared, iCreate refuses an existing file under the new one.
    m_lLineStart = 0;
    m_lMarkedPosition = 0;
    m_bOverwrite = false;
}

void CBasicFile::vGetExtension(char* pcBuffer, size_t uiSize) const
{
    // The last dot decides: "a.tar.gz" gives "gz", and a name without a dot gives an empty string.
    const size_t uiDot = m_strFileName.rfind('.');
    if (uiDot == std::string::npos)
        vCopyBounded(pcBuffer, uiSize, "", 0);
    else
        vCopyBounded(pcBuffer, uiSize, m_strFileName.c_str() + uiDot + 1, m_strFileName.size() - uiDot - 1);
}

void CBasicFile::vGetFileName(char* pcBuffer, size_t uiSize, bool bFullPath) const
{
    size_t uiStart = 0;
    if (!bFullPath) {
        const size_t uiSeparator = m_strFileName.find_last_of(":\\");
        if (uiSeparator != std::string::npos)
            uiStart = uiSeparator + 1;
    }
    vCopyBounded(pcBuffer, uiSize, m_strFileName.c_str() + uiStart, m_strFileName.size() - uiStart);
}

int CBasicFile::iGetPosition(long* plOffset) const
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // The descriptor stands at the end of the block here, so its offset would be too far on.
    if (m_uiAheadLength > 0) {
        *plOffset = m_lAheadCursor;
        return I_RES_SUCCESS;
    }
    const Shims::DWORD dwOffset = Shims::SetFilePointer(m_iDescriptor, 0, nullptr, Shims::I_FILE_CURRENT);
    if (dwOffset == Shims::I_INVALID_DWORD)
        return I_RES_CANT_TELL;
    *plOffset = static_cast<long>(dwOffset);
    return I_RES_SUCCESS;
}

int CBasicFile::iSetPosition(long lOffset, int iOrigin)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // Keeps the offset within 32 bits, so the cast to LONG below cannot change its value.
    if (lOffset > 0x7FFFFFFFL || lOffset < -0x7FFFFFFFL)
        return I_RES_CANT_SEEK;
    if (m_uiAheadLength > 0 && static_cast<Shims::DWORD>(iOrigin) != Shims::I_FILE_END) {
        const long lTarget = static_cast<Shims::DWORD>(iOrigin) == Shims::I_FILE_CURRENT ? m_lAheadCursor + lOffset : lOffset;
        // A target inside the block, or exactly at its end, only moves the cursor. With a block
        // from 0 to 65536 and the cursor at 100, a move of 50 from the current offset gives 150
        // without touching the descriptor.
        if (lTarget >= m_lAheadStart && lTarget <= m_lAheadStart + static_cast<long>(m_uiAheadLength)) {
            m_lAheadCursor = lTarget;
            return I_RES_SUCCESS;
        }
    }
    // Must precede the seek, because origin 1 counts from the descriptor's offset. From cursor
    // 100, a move of 70000 has to reach 70100, not 70000 past the end of the block.
    vDropReadAhead();
    const Shims::DWORD dwResult = Shims::SetFilePointer(m_iDescriptor, static_cast<Shims::LONG>(lOffset), nullptr,
                                                        static_cast<Shims::DWORD>(iOrigin));
    return dwResult == Shims::I_INVALID_DWORD ? I_RES_CANT_SEEK : I_RES_SUCCESS;
}

bool CBasicFile::bIsBlank(const char* pcText)
{
    for (const char* p = pcText; *p != '\0'; ++p) {
        if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t')
            return false;
    }
    return true;
}

// Ends at the latest at the end of the file, where iGetString stops succeeding. vRewindLine
// afterwards returns to the line handed out, not to the blank ones skipped.
int CBasicFile::iGetNonBlankString(char* pcBuffer, unsigned long ulCharsToRead)
{
    for (;;) {
        const int iResult = iGetString(pcBuffer, ulCharsToRead);
        if (iResult != I_RES_SUCCESS || !bIsBlank(pcBuffer))
            return iResult;
    }
}

// rename() replaces an existing file at the new path. The stored name changes only on success, so
// a failed call leaves the object usable under its old name.
int CBasicFile::iRename(const char* pcNewPath)
{
    if (bIsOpen())
        return I_RES_RENAME_OPEN;
    if (::rename(m_strFileName.c_str(), pcNewPath) != 0)
        return I_RES_CANT_RENAME;
    m_strFileName = pcNewPath;
    return I_RES_SUCCESS;
}
