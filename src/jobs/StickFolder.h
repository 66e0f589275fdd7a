// A folder on the USB stick, held open by its descriptor, and the files the
// exports create in it.
//
// The stick is outside input and the console runs as root: whatever lies on
// it may be a link to somewhere else. A folder is therefore opened below the
// mount folder one component at a time without following links (a missing
// component is made), and every file is made relative to the folder's
// descriptor, new and without following a link: an existing entry is never
// truncated or written through. Names are single path components; "", ".",
// "..", names holding "/" or NUL and names longer than NAME_MAX are refused.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace StickFolder {

class CStickFolder {
public:
    // Not open.
    CStickFolder() = default;
    // The folder below the mount folder (a host path, trusted: links in it
    // are followed) reached through the components in order, each made when
    // missing and opened without following a link.
    CStickFolder(const std::string& strMountFolder, const std::vector<std::string>& astrComponents);
    CStickFolder(CStickFolder&& clOther) noexcept;
    CStickFolder& operator=(CStickFolder&& clOther) noexcept;
    CStickFolder(const CStickFolder&) = delete;
    CStickFolder& operator=(const CStickFolder&) = delete;
    ~CStickFolder();

    // The stick's mount folder of the board ("/media/sda1") as a host path.
    static std::string strMountFolder();

    bool bIsOpen() const { return m_iFd >= 0; }
    // errno of the step that failed (0 while open).
    int iError() const { return m_iError; }
    // Host path, for messages and for writers that only take a path.
    const std::string& strPath() const { return m_strPath; }
    int iDescriptor() const { return m_iFd; }

    // The same folder on a descriptor of its own (not open when this one is not).
    CStickFolder clDuplicate() const;

    // A folder inside this one: made (mkdirat) and opened without following
    // a link. With bMustBeNew an existing entry of that name fails (EEXIST),
    // so the folder is this caller's own and empty.
    CStickFolder clSubfolder(const std::string& strName, bool bMustBeNew) const;

    // A new file for writing (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0644): the
    // descriptor, or -1 with errno set (EEXIST for any existing entry).
    int iCreateFile(const std::string& strName) const;
    // An existing file (no O_CREAT), never through a link: O_RDONLY or O_RDWR
    // in iAccess. -1 with errno set.
    int iOpenFile(const std::string& strName, int iAccess) const;
    // Removes the entry (a link goes, never its target); true when it is gone
    // or was not there.
    bool bRemove(const std::string& strName) const;

    static bool bIsValidName(const std::string& strName);

private:
    CStickFolder(int iFd, std::string strPath) : m_iFd(iFd), m_strPath(std::move(strPath)) {}
    void vClose();

    int m_iFd = -1;
    int m_iError = 0;
    std::string m_strPath;
};

// Writes the bytes to a descriptor; true when all were written (EINTR retried).
bool bWriteAll(int iFd, const char* pcBytes, size_t uiSize);

// An output stream on a descriptor it owns, buffered. A failed write sets
// badbit; bClose flushes and closes and tells whether every byte reached
// the file. A stream on -1 is bad from the start.
class COutFile : public std::ostream {
public:
    explicit COutFile(int iFd);
    ~COutFile() override;
    COutFile(const COutFile&) = delete;
    COutFile& operator=(const COutFile&) = delete;

    bool bClose();

private:
    class CBuffer : public std::streambuf {
    public:
        explicit CBuffer(int iFd);
        bool bFlush();
        bool bClose();
        bool bFailed() const { return m_bFailed; }

    protected:
        int_type overflow(int_type iChar) override;
        std::streamsize xsputn(const char* pcText, std::streamsize llCount) override;
        int sync() override;

    private:
        int m_iFd;
        bool m_bFailed = false;
        std::vector<char> m_acBuffer;
    };

    CBuffer m_clBuffer;
    bool m_bClosed = false;
};

} // namespace StickFolder
