// Test helper: X client programs (xdotool, xwd) run on a given display, and
// the whole screen of that display read through xwd and xwdpng.
#pragma once

#include "BoardRoot.h"
#include "Process.h"

#include <QImage>
#include <QString>

#include <string>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The program (a name found on PATH, or a path) with those arguments on the
// display, with the cookie file strAuthority ("" keeps the test's own); its
// status and output. The environment is built before the fork: the child
// only executes.
inline SChildResult stOnDisplay(const std::string& strDisplay, const std::string& strAuthority,
                                const std::vector<std::string>& astrCommand)
{
    if (astrCommand.empty())
        return SChildResult{};
    std::vector<std::string> astrEnvironment;
    for (char** ppc = environ; *ppc != nullptr; ++ppc) {
        const std::string str(*ppc);
        if (str.rfind("DISPLAY=", 0) != 0 && (strAuthority.empty() || str.rfind("XAUTHORITY=", 0) != 0))
            astrEnvironment.push_back(str);
    }
    astrEnvironment.push_back("DISPLAY=" + strDisplay);
    if (!strAuthority.empty())
        astrEnvironment.push_back("XAUTHORITY=" + strAuthority);
    std::vector<char*> apcArgs, apcEnvironment;
    for (const std::string& str : astrCommand)
        apcArgs.push_back(const_cast<char*>(str.c_str()));
    apcArgs.push_back(nullptr);
    for (const std::string& str : astrEnvironment)
        apcEnvironment.push_back(const_cast<char*>(str.c_str()));
    apcEnvironment.push_back(nullptr);
    return stRunInChild([&] {
        ::execvpe(apcArgs[0], apcArgs.data(), apcEnvironment.data());
        return 127;
    });
}

// The display's whole screen now, dumped by xwd into strFolder and read with
// xwdpng; a null image when it cannot be read.
inline QImage clDumpScreen(const std::string& strDisplay, const std::string& strAuthority, const std::string& strFolder)
{
    const std::string strDump = strFolder + "/screen.xwd", strPng = strFolder + "/screen.png";
    if (stOnDisplay(strDisplay, strAuthority, {"xwd", "-root", "-silent", "-out", strDump}).iExitStatus != 0 ||
        stRunProgram(strBinaryDir() + "/platform/xwdpng/xwdpng", {strDump, strPng}).iExitStatus != 0)
        return QImage();
    return QImage(QString::fromStdString(strPng));
}

} // namespace TestSupport
