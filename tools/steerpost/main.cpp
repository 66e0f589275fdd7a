// steerpost: streams the vehicle's heading, velocity and acceleration to the
// steering module on CAN, from the fixes and course records of the GPS
// driver. The pass logic is CSteerPost; this file parses the options,
// detaches and waits for the driver's notices.
#include "SteerPost.h"

#include "core/TimeStuff.h"
#include "devices/DaemonStart.h"
#include "devices/ModuleCanDevices.h"

#include <cstdio>
#include <sys/select.h>
#include <unistd.h>

namespace {

// Waits at most 1 s for the driver's notice and takes it; false when there
// was none (or the node cannot be opened, which costs the whole second).
bool bWaitForNotice()
{
    const int iFd = KSFamily::GPS::iGetFd();
    if (iFd < 0 || iFd >= FD_SETSIZE) {
        TimeStuff::vDelayMilliseconds(1000);
        return false;
    }
    fd_set stSet;
    FD_ZERO(&stSet);
    FD_SET(iFd, &stSet);
    timeval stTimeout{0, 1000000};
    if (::select(iFd + 1, &stSet, nullptr, nullptr, &stTimeout) <= 0 || !FD_ISSET(iFd, &stSet))
        return false;
    char c;
    if (::read(iFd, &c, 1) != 1) {
        // A node that reads nothing although readable (the driver went
        // away) would spin this loop: wait as for a node that cannot be opened.
        TimeStuff::vDelayMilliseconds(1000);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const DaemonStart::SOptions stOptions = DaemonStart::stParseOptions(argc, argv, "qnh");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!stOptions.bQuiet)
        std::printf("Starting steerpost\n");
    if (stOptions.bDetach)
        DaemonStart::vDetach(stOptions.bQuiet);

    CSkardenCanDevice clDevice;
    SkardenProtocol::CSkarden clModule(&clDevice);
    KSFamily::GPS::CDriverRecordSource clSource;
    CSteerPost clPost(clSource, clModule);
    for (;;) {
        if (bWaitForNotice())
            clPost.bRunPass();
    }
}
