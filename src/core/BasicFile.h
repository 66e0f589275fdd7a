// A named file of CR LF text lines over POSIX descriptors.
#pragma once

#include "core/FileBase.h"

#include <memory>

class CBasicFile : public CFileBase {
public:
    CBasicFile();
    // pcFileName may be null (no name yet).
    explicit CBasicFile(const char* pcFileName, bool bOverwrite = false);
    ~CBasicFile() override;

    // 0 with the line (without its CR LF), 106 at the end of the file, 107
    // when no line end follows within the bytes the buffer can take. A last
    // line without a line end is handed out as it stands.
    int iGetString(char* pcBuffer, unsigned long ulCharsToRead) override;
    // 113 on a file opened for reading, 110 when any byte of the text or of
    // its line end could not be written.
    int iPutString(const char* pcText, bool bNewLine) override;
    void vMarkPosition() override;
    void vReturnToMark() override;
    void vFullRewind() override;
    void vRewindLine() override;
    // 103 when already open (no other effect), 114 when the file does not exist, 101 when it cannot be opened.
    int iOpen(EAccess eAccess) override;
    bool bIsOpen() const override;
    // Flushes to storage and closes; 100 when either fails (the descriptor is released all the same).
    int iClose() override;
    int iGetFileSize(unsigned long* pulSize) override;
    // Creates the file read-write (access Write). Without the overwrite flag an
    // existing file answers 118; with it the file is emptied, but only once it
    // has been opened: a file that cannot be opened is left as it was (117).
    int iCreate() override;
    int iWrite(const void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiItemsWritten) override;
    int iRead(void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiBytesRead) override;

    // 1 when the path exists and is not a directory (its size in *pulSize when given).
    int iFileExists(unsigned long* pulSize) const;
    const char* pcGetFileName() const;
    // Closes the file first when a name was set.
    void vSetFileName(const char* pcFileName);
    void vGetExtension(char* pcBuffer, size_t uiSize) const;
    // The whole path, or the part after the last ':' or '\'.
    void vGetFileName(char* pcBuffer, size_t uiSize, bool bFullPath) const;
    int iGetPosition(long* plOffset) const;
    // iOrigin 0 from the start, 1 from the current offset, 2 from the end.
    int iSetPosition(long lOffset, int iOrigin);
    static bool bIsBlank(const char* pcText);
    int iGetNonBlankString(char* pcBuffer, unsigned long ulCharsToRead);
    // 122 while open, 121 when the rename fails; the object then carries the new path.
    int iRename(const char* pcNewPath);

protected:
    // Writes every byte, continuing after partial writes; false when a write fails or stalls.
    bool bWriteAll(const void* pvData, size_t uiLength, size_t* puiWritten);
    // Puts the descriptor back at the reading cursor and forgets the read-ahead;
    // due before any direct use of the descriptor's offset.
    void vDropReadAhead();
    // Raw read at the cursor (Shims::ReadFile); false when the read fails.
    bool bReadBytes(void* pvBuffer, Shims::DWORD dwWanted, Shims::DWORD* pdwGot);

private:
    // Line reads come from a block read ahead of the cursor, so a long file
    // costs a read call per block instead of three calls per line. While the
    // block holds bytes (m_uiAheadLength > 0) the cursor is m_lAheadCursor and
    // the descriptor stands at the end of the block; otherwise the descriptor
    // offset is the cursor.
    static constexpr size_t I_READ_AHEAD = 65536;
    // Makes the block hold the bytes from lFrom on, at least uiWanted of them
    // unless the file ends first; *puiGot: how many it holds from lFrom.
    int iFillReadAhead(long lFrom, size_t uiWanted, size_t* puiGot);

    std::unique_ptr<char[]> m_pcAhead; // I_READ_AHEAD bytes, allocated by the first line read
    long m_lAheadStart = 0;            // file offset of m_pcAhead[0]
    size_t m_uiAheadLength = 0;
    long m_lAheadCursor = 0;
};
