// steerpost: streams the vehicle's heading, velocity and acceleration to the
// steering module on CAN, from the fixes and course records of the GPS
// driver. The pass logic is CSteerPost; this file parses the options,
// detaches and waits for the driver's notices.
#include "SteerPost.h"

#include "core/TimeStuff.h"
#include "devices/ModuleCanDevices.h"

#include <cstdio>
#include <cstdlib>
#include <sys/select.h>
#include <unistd.h>

namespace {

struct SOptions {
    bool bQuiet = false;
    bool bDetach = true;
};

void vPrintUsage(const char* pcProgram)
{
    std::fprintf(stderr, "Usage: %s [-n]\n", pcProgram);
    std::fprintf(stderr, "   -n  Don't detach \n");
}

SOptions stParseOptions(int argc, char** argv)
{
    SOptions st;
    ::opterr = 0;
    int iOption;
    while ((iOption = ::getopt(argc, argv, "qnh")) != -1) {
        switch (iOption) {
        case 'q':
            st.bQuiet = true;
            break;
        case 'n':
            st.bDetach = false;
            break;
        case 'h':
            vPrintUsage(argv[0]);
            std::exit(0);
        default:
            vPrintUsage(argv[0]);
            std::exit(1);
        }
    }
    return st;
}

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
    const SOptions stOptions = stParseOptions(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!stOptions.bQuiet)
        std::printf("Starting steerpost\n");
    if (stOptions.bDetach) {
        if (!stOptions.bQuiet)
            std::printf("Detaching\n");
        std::fflush(stdout);
        if (::daemon(1, 0) != 0) {
            std::perror("detaching from ctty");
            return 1;
        }
    }

    CSkardenCanDevice clDevice;
    SkardenProtocol::CSkarden clModule(&clDevice);
    KSFamily::GPS::CDriverRecordSource clSource;
    CSteerPost clPost(clSource, clModule);
    for (;;) {
        if (bWaitForNotice())
            clPost.bRunPass();
    }
}
