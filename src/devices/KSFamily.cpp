#include "devices/KSFamily.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "core/TimeStuff.h"
#include "devices/Delay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace KSFamily {

const char* pcGetComPortName(int iPort)
{
    static const char* const s_apcPorts[] = {"/dev/ttymxc0", "/dev/ttymxc1", "/dev/ttymxc2"};
    static std::string s_astrHostPorts[3];
    if (iPort < 0 || iPort > 2)
        return nullptr;
    char acVariable[32];
    std::snprintf(acVariable, sizeof acVariable, "LIBKESTRANE_COM%d", iPort);
    const char* pcOverride = std::getenv(acVariable);
    if (pcOverride != nullptr && *pcOverride != '\0' && ::access(pcOverride, R_OK | W_OK) == 0)
        return pcOverride;
    s_astrHostPorts[iPort] = BoardPath::strHostPath(s_apcPorts[iPort]);
    return s_astrHostPorts[iPort].c_str();
}

std::string clGetDataDirectory()
{
    // A relative or empty HOME would put the data wherever the program was
    // started; it counts as no HOME.
    const char* pcHome = std::getenv("HOME");
    const bool bHaveHome = pcHome != nullptr && pcHome[0] == '/';
    const std::string strDir =
        (::getuid() == 0 || !bHaveHome) ? std::string("/usr/local/orvane/") : FileStuff::clJoinPath(pcHome, ".orvane");
    return BoardPath::strHostPath(strDir);
}

void vSleepHundredths(unsigned uiHundredths) { Delay::vWait(uiHundredths * 10u); }

unsigned uiGetHundredths()
{
    // An interval: monotonic, so that setting the wall clock from GPS time does not move it.
    static const int64_t s_llStartMs = TimeStuff::llMonotonicMilliseconds();
    return static_cast<unsigned>((TimeStuff::llMonotonicMilliseconds() - s_llStartMs) / 10);
}

int64_t llGetMilliseconds()
{
    const timeval tv = TimeStuff::rstCurrentTime();
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

} // namespace KSFamily
