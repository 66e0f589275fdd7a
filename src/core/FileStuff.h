// Path texts, file tests and the backup of a data file while it is rewritten.
//
// Paths are plain byte strings; the separator is "/" (C_PATH_SEPARATOR) and
// the extension separator '.'. Nothing here logs; failures come back as
// false, an empty text or an empty list, with errno as the system call left it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace FileStuff {

// The one path separator of the program, usable during static initialisation.
constexpr char C_PATH_SEPARATOR = '/';
constexpr const char* S_PATH_SEPARATOR = "/";

// Text before the last "/"; empty when there is none or it is the first character.
std::string clDirName(const std::string& clPath);
// Text after the last "/". With bStripExtension the text ends before the last
// '.' of the whole path (so "/a/b.c/name" stays "name", "/a/.hidden" gives "").
std::string clBaseName(const std::string& clPath, bool bStripExtension);
// Text from the last '.' to the end (with or without the '.'); empty without a '.'.
std::string clExtension(const std::string& clPath, bool bKeepDot);
// (text before the last '.', text from the last '.'); (path, "") without a '.'.
std::pair<std::string, std::string> stSplitExtension(const std::string& clPath);
// The path followed by "~".
std::string clBackupName(const std::string& clPath);

// base + "/" + relative. An empty relative part gives the base; an absolute
// relative part replaces the base. No separator is added after an empty base,
// a base ending in "/", or a drive prefix (a letter and a colon, "C:").
std::string clJoinPath(const std::string& clBase, const std::string& clRelative);
std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC);
std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC,
                       const std::string& clD);
std::string clJoinPath(const std::string& clA, const std::string& clB, const std::string& clC,
                       const std::string& clD, const std::string& clE);

bool bRename(const std::string& clOldPath, const std::string& clNewPath);
// Directory test; stat when bFollowLinks, lstat otherwise. False when the status cannot be read.
bool bIsDirectory(const std::string& clPath, bool bFollowLinks);
// Regular file, tested with lstat (a symbolic link is not one).
bool bIsFile(const std::string& clPath);
// Removes the path only when bIsFile; true when it was removed.
bool bDeleteFile(const std::string& clPath);
// Paths matching a shell pattern, unsorted, in glob's order; empty on no match or error.
std::vector<std::string> clListFiles(const std::string& clPattern);
// Creates every missing directory along the path (mode 0777 before the umask).
// Goes on after a failed mkdir; true when none failed.
bool bMakeDirectories(const std::string& clPath);

// Keeps the previous version of a data file under its backup name while the
// file is rewritten. vFinish(false) deletes the new file and moves the old one
// back; vFinish(true) deletes the backup. A backup that is not finished
// explicitly is finished as a success when it goes out of scope.
class CFileBackup {
public:
    explicit CFileBackup(const std::string& clPath);
    ~CFileBackup();
    CFileBackup(const CFileBackup&) = delete;
    CFileBackup& operator=(const CFileBackup&) = delete;

    void vFinish(bool bSuccess);

private:
    std::string m_clPath;
    bool m_bActive;
    bool m_bFailed;
};

} // namespace FileStuff
