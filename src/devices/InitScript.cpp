/*
 * Judges a script by its lstat() record alone, without opening or running it, and in the host
 * build appends a line per request to a log. The tests go from existence to type, owner and mode,
 * so the text returned names the first one that fails.
 */
#include "devices/InitScript.h"

#include "core/BoardPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InitScript {

std::string strRefusal(const std::string& strHostPath)
{
    struct stat st;
    // lstat() does not follow a link, so a link to a regular file still fails the S_ISREG test
    // below.
    if (::lstat(strHostPath.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "missing" : "cannot be examined";
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return "not owned by root or this user";
    // Mode 0775 has the group write bit and is refused; 0755 passes.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "writable by others";
    return std::string();
}

void vRecord(const std::string& strBoardScript, const std::string& strAction, const std::string& strOutcome)
{
#ifdef ORVANE_BOARD
    (void)strBoardScript;
    (void)strAction;
    (void)strOutcome;
#else
    const std::string strDir = BoardPath::strHostPath("/sim");
    if (!BoardPath::bMakeDirs(strDir))
        return;
    const int iFd =
        ::open((strDir + "/initd.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (iFd < 0)
        return;
    const std::string strLine = strBoardScript + " " + strAction + ": " + strOutcome + "\n";
    // One write per line: records of several programs never interleave.
    const ssize_t iPut = ::write(iFd, strLine.data(), strLine.size());
    (void)iPut;
    ::close(iFd);
#endif
}

} // namespace InitScript
