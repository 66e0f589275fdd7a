/*
 * Passes the address of an X display between processes through a small text file. The writing side
 * checks the display and puts the file in place with bWrite; the reading side goes from
 * bUsePanelDisplay through bRead to bParse and ends in environment variables. Both sides apply the
 * same two checks, bIsLocalDisplay and bIsAbsolutePath.
 */
#include "devices/PanelDisplay.h"

#include "core/BoardPath.h"
#include "devices/BoardSimProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PanelDisplay {

namespace {

constexpr size_t UI_MAX_FILE = 4096;

bool bIsSet(const char* pcName)
{
    const char* pc = std::getenv(pcName);
    return pc != nullptr && *pc != '\0';
}

// ":<n>" or ":<n>.<screen>".
bool bIsLocalDisplay(const std::string& str)
{
    if (str.size() < 2 || str[0] != ':')
        return false;
    const size_t uiDot = str.find('.');
    // ":1.0" splits into "1" and "0". An empty part, as in ":.0" or ":1.", fails the digit test
    // below.
    const std::string strNumber = str.substr(1, uiDot == std::string::npos ? std::string::npos : uiDot - 1);
    const std::string strScreen = uiDot == std::string::npos ? "0" : str.substr(uiDot + 1);
    const auto bDigits = [](const std::string& s) {
        return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return bDigits(strNumber) && bDigits(strScreen);
}

bool bIsAbsolutePath(const std::string& str)
{
    if (str.empty() || str[0] != '/')
        return false;
    for (const char c : str)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The file's text, at most UI_MAX_FILE + 1 bytes; false when it cannot be opened.
bool bReadText(const std::string& strPath, std::string& rstrText)
{
    const int iFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFd < 0)
        return false;
    // One byte more than allowed, so that bParse sees 4097 bytes for a file that is too long and
    // refuses it instead of taking a cut text.
    char ac[UI_MAX_FILE + 1];
    size_t uiHave = 0;
    ssize_t iGot = 0;
    while (uiHave < sizeof ac && (iGot = ::read(iFd, ac + uiHave, sizeof ac - uiHave)) > 0)
        uiHave += static_cast<size_t>(iGot);
    ::close(iFd);
    rstrText.assign(ac, uiHave);
    return iGot >= 0;
}

} // namespace

std::string strDisplayFile() { return BoardSimProtocol::strRecordFile("panelhost.display"); }

std::string strCookieFile() { return BoardSimProtocol::strRecordFile("panelhost.xauth"); }

bool bParse(const std::string& strText, SDisplay& rstDisplay)
{
    if (strText.size() > UI_MAX_FILE)
        return false;
    // Filled separately, so the caller's structure is untouched on failure. If a key occurs twice,
    // the last line wins.
    SDisplay st;
    size_t uiAt = 0;
    while (uiAt < strText.size()) {
        size_t uiEnd = strText.find('\n', uiAt);
        if (uiEnd == std::string::npos)
            uiEnd = strText.size();
        const std::string strLine = strText.substr(uiAt, uiEnd - uiAt);
        uiAt = uiEnd + 1;
        if (strLine.rfind("DISPLAY=", 0) == 0)
            st.strDisplay = strLine.substr(8);
        else if (strLine.rfind("XAUTHORITY=", 0) == 0)
            st.strAuthority = strLine.substr(11);
    }
    if (!bIsLocalDisplay(st.strDisplay) || !bIsAbsolutePath(st.strAuthority))
        return false;
    rstDisplay = st;
    return true;
}

std::string strText(const SDisplay& rstDisplay)
{
    return "DISPLAY=" + rstDisplay.strDisplay + "\nXAUTHORITY=" + rstDisplay.strAuthority + "\n";
}

bool bDisplayGiven() { return bIsSet("DISPLAY") || bIsSet("QT_QPA_PLATFORM"); }

bool bWrite(const SDisplay& rstDisplay)
{
    if (!bIsLocalDisplay(rstDisplay.strDisplay) || !bIsAbsolutePath(rstDisplay.strAuthority) ||
        !BoardPath::bMakeDirs(BoardPath::strRoot() + "/sim"))
        return false;
    const std::string strFinal = strDisplayFile();
    // The temporary file lies in the same directory, since a rename can replace a file in one step
    // only within one file system.
    std::string strTemp = strFinal + ".XXXXXX";
    const int iFd = ::mkostemp(strTemp.data(), O_CLOEXEC);
    if (iFd < 0)
        return false;
    const std::string strOut = strText(rstDisplay);
    // mkostemp creates the file for its owner alone; 0644 lets other users read it. A short write
    // counts as a failure.
    bool bOk = ::fchmod(iFd, 0644) == 0 &&
               ::write(iFd, strOut.data(), strOut.size()) == static_cast<ssize_t>(strOut.size());
    // The close stands first so that it runs even when bOk is already false.
    bOk = ::close(iFd) == 0 && bOk;
    if (bOk && std::rename(strTemp.c_str(), strFinal.c_str()) == 0)
        return true;
    ::unlink(strTemp.c_str());
    return false;
}

bool bRemove()
{
    const std::string strPath = strDisplayFile();
    // A file that was never there makes remove fail, but access then confirms that none is left.
    return std::remove(strPath.c_str()) == 0 || ::access(strPath.c_str(), F_OK) != 0;
}

bool bRead(SDisplay& rstDisplay)
{
    const std::string strPath = strDisplayFile();
    std::string strFile;
    if (!bReadText(strPath, strFile))
        return false;
    if (!bParse(strFile, rstDisplay)) {
        std::fprintf(stderr, "%s: no display in this file, ignored\n", strPath.c_str());
        return false;
    }
    return true;
}

bool bUsePanelDisplay()
{
#ifdef ORVANE_BOARD
    return false;
#else
    SDisplay st;
    // A display given from outside wins, and the file is then not even read.
    if (bDisplayGiven() || !bRead(st))
        return false;
    ::setenv("DISPLAY", st.strDisplay.c_str(), 1);
    ::setenv("XAUTHORITY", st.strAuthority.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
#endif
}

} // namespace PanelDisplay
