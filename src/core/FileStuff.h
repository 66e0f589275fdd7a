// Path texts, file tests and the backup of a data file while it is rewritten.
//
// Paths are CTString byte strings; the separator is "/" (C_PATH_SEPARATOR) and
// the extension separator '.'. Nothing here logs; failures come back as
// false, an empty text or an empty list, with errno as the system call left it.
#pragma once

#include "core/TStringOps.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace FileStuff {

// The one path separator of the program, usable during static initialisation.
constexpr char C_PATH_SEPARATOR = '/';
constexpr const char* S_PATH_SEPARATOR = "/";

// Text before the last "/"; empty when there is none or it is the first character.
CTString clDirName(const CTString& clPath);
// Text after the last "/". With bStripExtension the text ends before the last
// '.' of the whole path (so "/a/b.c/name" stays "name", "/a/.hidden" gives "").
CTString clBaseName(const CTString& clPath, bool bStripExtension);
// The same, under the name by which the settings tool knows it.
inline CTString clFileName(const CTString& clPath, bool bStripExtension) { return clBaseName(clPath, bStripExtension); }
// Text from the last '.' to the end (with or without the '.'); empty without a '.'.
CTString clExtension(const CTString& clPath, bool bKeepDot);
// (text before the last '.', text from the last '.'); (path, "") without a '.'.
std::pair<CTString, CTString> stSplitExtension(const CTString& clPath);
// The path followed by "~".
CTString clBackupName(const CTString& clPath);

// base + "/" + relative. An empty relative part gives the base; an absolute
// relative part replaces the base. No separator is added after an empty base,
// a base ending in "/", or a drive prefix (a letter and a colon, "C:").
CTString clJoinPath(const CTString& clBase, const CTString& clRelative);
CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC);
CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC,
                       const CTString& clD);
CTString clJoinPath(const CTString& clA, const CTString& clB, const CTString& clC,
                       const CTString& clD, const CTString& clE);

bool bRename(const CTString& clOldPath, const CTString& clNewPath);
// Directory test; stat when bFollowLinks, lstat otherwise. False when the status cannot be read.
bool bIsDirectory(const CTString& clPath, bool bFollowLinks);
// Regular file, tested with lstat (a symbolic link is not one).
bool bIsFile(const CTString& clPath);
// Removes the path only when bIsFile; true when it was removed.
bool bDeleteFile(const CTString& clPath);
// Paths matching a shell pattern, unsorted, in glob's order; empty on no match or error.
std::vector<CTString> clListFiles(const CTString& clPattern);
// Creates every missing directory along the path (mode 0777 before the umask).
// Goes on after a failed mkdir; true when none failed.
bool bMakeDirectories(const CTString& clPath);

// The whole content of a regular file of at most uiMaxBytes. It is opened
// without blocking (a FIFO never waits) and, unless bFollowLinks, without
// following a symbolic link. False otherwise, with errno: ELOOP for a link,
// EINVAL for anything but a regular file, EFBIG for a longer file.
bool bReadRegularFile(const CTString& clPath, size_t uiMaxBytes, bool bFollowLinks, std::string& rstrBytes);
// Replaces the file by the bytes: a new file beside it (created exclusively,
// never through a link, mode 0644), written, synced, renamed over the path
// and the folder synced. False, with the old file untouched and no new file
// left, when any step fails.
bool bReplaceFile(const CTString& clPath, const std::string& strBytes);

// Keeps the previous version of a data file under its backup name while the
// file is rewritten. vFinish(false) deletes the new file and moves the old one
// back; vFinish(true) deletes the backup. A backup that is not finished
// explicitly is finished as a success when it goes out of scope.
// A finished rewrite leaves no backup, so a backup that is already there when
// a rewrite starts is what an interrupted one left: the file beside it may be
// incomplete and the backup the only whole copy. It is kept, and the file is
// deleted instead of being moved over it.
class CFileBackup {
public:
    explicit CFileBackup(const CTString& clPath);
    ~CFileBackup();
    CFileBackup(const CFileBackup&) = delete;
    CFileBackup& operator=(const CFileBackup&) = delete;

    void vFinish(bool bSuccess);

private:
    CTString m_clPath;
    bool m_bActive;
    bool m_bFailed;
};

} // namespace FileStuff
