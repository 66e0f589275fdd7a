/*
 * Checks a zone name, finds its file and swaps the local-time link over to it by symlink and
 * rename. Each failing step leaves through bFail, which reports the reason and supplies the false
 * result. The process's own zone is set separately and does not touch the link.
 */
#include "devices/TimeZoneLink.h"

#include "core/BoardPath.h"
#include "devices/DebugOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

CTimeZoneLink::CTimeZoneLink()
    : CTimeZoneLink(BoardPath::strHostPath("/etc/localtime"), BoardPath::strHostPath("/usr/share/zoneinfo/"))
{
}

CTimeZoneLink::CTimeZoneLink(std::string strLinkPath, std::string strZoneFolder)
    : m_strLinkPath(std::move(strLinkPath)), m_strZoneFolder(std::move(strZoneFolder))
{
    // strZoneFile joins folder and name as they are, so the slash must be there.
    if (m_strZoneFolder.empty() || m_strZoneFolder.back() != '/')
        m_strZoneFolder += '/';
}

// "America/New_York" passes as two components; "Etc/GMT+1" fails on the plus sign and the digit.
bool CTimeZoneLink::bIsValidZoneName(const std::string& strZone)
{
    size_t uiStart = 0;
    for (;;) {
        const size_t uiEnd = strZone.find('/', uiStart);
        const std::string strPart = strZone.substr(uiStart, uiEnd == std::string::npos ? std::string::npos
                                                                                     : uiEnd - uiStart);
        if (strPart.empty() || strPart == "." || strPart == "..")
            return false;
        for (char c : strPart) {
            const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!bLetter && c != '_' && c != '-')
                return false;
        }
        if (uiEnd == std::string::npos)
            return true;
        // After a trailing slash this equals the string's length; substr then gives an empty part,
        // which is refused above.
        uiStart = uiEnd + 1;
    }
}

std::string CTimeZoneLink::strZoneFile(const std::string& strZone) const
{
    return m_strZoneFolder + strZone;
}

bool CTimeZoneLink::bFail(const std::string& strZone, const std::string& strWhy) const
{
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Time zone " << strZone << " not linked: " << strWhy << std::endl;
    return false;
}

bool CTimeZoneLink::bLink(const std::string& strZone) const
{
    if (!bIsValidZoneName(strZone))
        return bFail(strZone, "not a zone name");
    const std::string strTarget = strZoneFile(strZone);
    // stat() follows links, so a zone file that is itself a link to a regular file is accepted,
    // while a folder such as "Europe" is refused.
    struct stat st {};
    if (::stat(strTarget.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return bFail(strZone, "no zone file " + strTarget);
    // Our own temporary name: one left by an earlier failure goes first.
    const std::string strTemporary = m_strLinkPath + ".new-" + std::to_string(::getpid());
    ::unlink(strTemporary.c_str());
    if (::symlink(strTarget.c_str(), strTemporary.c_str()) != 0)
        return bFail(strZone, std::string("symlink: ") + std::strerror(errno));
    if (::rename(strTemporary.c_str(), m_strLinkPath.c_str()) != 0) {
        // Kept because the unlink may overwrite errno before the message is built.
        const int iErrno = errno;
        ::unlink(strTemporary.c_str());
        return bFail(strZone, std::string("rename: ") + std::strerror(iErrno));
    }
    return true;
}

// The name is not checked here. tzset() prefers "TZ" to the local-time link, so a later change of
// the link does not move this process.
void CTimeZoneLink::vSetProcessZone(const std::string& strZone)
{
    ::setenv("TZ", strZone.c_str(), 1);
    ::tzset();
}
