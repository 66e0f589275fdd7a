// Abstract named file read and written as text lines ending in CR LF.
//
// Every operation answers a result code; none throws. The descriptor is a
// POSIX descriptor; positioning, reading and writing go through the shims.
#pragma once

#include "core/Define.h"
#include "core/Shims.h"

#include <cstddef>
#include <string>

class CFileBase {
public:
    enum EAccess {
        Read = 0,      // read-only
        Write = 1,     // read-write, positioned at the end
        WriteOnly = 2, // write-only
    };

    static constexpr int I_RES_SUCCESS = 0;
    static constexpr int I_RES_CANT_CLOSE = 100;
    static constexpr int I_RES_CANT_OPEN = 101;
    static constexpr int I_RES_CANT_DELETE = 102;
    static constexpr int I_RES_ALREADY_OPEN = 103;
    static constexpr int I_RES_NOT_OPEN = 104;
    static constexpr int I_RES_KEY_MISMATCH = 105;
    static constexpr int I_RES_END_OF_FILE = 106;
    static constexpr int I_RES_LINE_TOO_LONG = 107;
    static constexpr int I_RES_KEY_NOT_FOUND = 108;
    static constexpr int I_RES_CANT_READ = 109;
    static constexpr int I_RES_WRITE_FAILED = 110;
    static constexpr int I_RES_BAD_RECORD = 111;
    static constexpr int I_RES_TIME_ONLY = 112;
    static constexpr int I_RES_READ_ONLY = 113;
    static constexpr int I_RES_NO_FILE = 114;
    static constexpr int I_RES_BAD_HEADER = 115;
    static constexpr int I_RES_CANT_CREATE = 117;
    static constexpr int I_RES_FILE_EXISTS = 118;
    static constexpr int I_RES_CANT_SEEK = 119;
    static constexpr int I_RES_CANT_TELL = 120;
    static constexpr int I_RES_CANT_RENAME = 121;
    static constexpr int I_RES_RENAME_OPEN = 122;

    CFileBase();
    virtual ~CFileBase();
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;

    // Reads the next line into pcBuffer (ulCharsToRead bytes, at most
    // CDefine::I_MAXLENGTH); the line end is not handed out.
    virtual int iGetString(char* pcBuffer, unsigned long ulCharsToRead) = 0;
    // Writes a text of fewer than CDefine::I_MAXLENGTH characters, with CR LF when bNewLine.
    virtual int iPutString(const char* pcText, bool bNewLine) = 0;
    virtual void vMarkPosition() = 0;
    virtual void vReturnToMark() = 0;
    virtual void vFullRewind() = 0;
    // Back to the start of the last line read.
    virtual void vRewindLine() = 0;
    virtual int iOpen(EAccess eAccess) = 0;
    virtual bool bIsOpen() const = 0;
    virtual int iClose() = 0;
    virtual int iGetFileSize(unsigned long* pulSize) = 0;
    virtual int iCreate() = 0;
    virtual int iWrite(const void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiItemsWritten) = 0;
    virtual int iRead(void* pvBuffer, size_t uiItemSize, size_t uiItemCount, size_t* puiBytesRead) = 0;
    // Closes the file and deletes it.
    virtual int iDelete();
    virtual void vResetState();
    virtual void vGetLocalTime(Shims::SYSTEMTIME* pstTime);

protected:
    // Text buffers of the line layer: a line and its CR LF, terminated.
    static constexpr int I_LINE_BUFFER_SIZE = CDefine::I_MAXLENGTH + 2;

    long m_lLineStart;          // offset of the last line read
    unsigned long m_ulOpenSize; // size seen by the open
    long m_lMarkedPosition;
    int m_iDescriptor;          // -1 when closed
    EAccess m_eAccess;
    bool m_bOverwrite;          // iCreate replaces an existing file
    char m_acLineBuffer[I_LINE_BUFFER_SIZE];
    std::string m_strFileName;  // empty before a name is set
};
