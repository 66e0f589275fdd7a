#include "devices/BoardSimProtocol.h"

#include "core/BoardPath.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace BoardSimProtocol {

std::string strControlSocket() { return BoardPath::strRoot() + "/sim/boardsim.ctl"; }

std::string strRecordFile(const std::string& strName) { return BoardPath::strRoot() + "/sim/" + strName; }

bool bAppendRecordLine(const std::string& strName, const std::string& strLine)
{
    const std::string strPath = strRecordFile(strName);
    (void)BoardPath::bMakeDirs(BoardPath::strRoot() + "/sim");
    // O_APPEND puts each write at the current end of the file. O_NOFOLLOW makes the open fail when
    // the file name is a symbolic link.
    const int iFd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFd < 0) {
        std::perror(strPath.c_str());
        return false;
    }
    // One write: lines of concurrent writers never interleave.
    const std::string strOut = strLine + "\n";
    // A short write counts as a failure.
    const bool bOk = ::write(iFd, strOut.data(), strOut.size()) == static_cast<ssize_t>(strOut.size());
    if (!bOk)
        std::perror(strPath.c_str());
    // close() comes first in the test so that the file is closed even after a failed write.
    return ::close(iFd) == 0 && bOk;
}

} // namespace BoardSimProtocol
