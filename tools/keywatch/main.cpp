// keywatch: turns a press of the board's power switch, held for more than
// half a second, into the console's power-down ("killall -PWR orvane"; off
// the board its stand-in, devices/PowerDownCommand.h), then ends. The loop
// is CKeyWatch; this file opens the node and waits with select(). No
// options: the command line is ignored. It does not detach.
#include "KeyWatch.h"

#include "devices/PowerDownCommand.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/select.h>

namespace {

// select() on the node, the time-out set anew on each call.
bool bSelect(int iFd, int64_t llTimeoutUs)
{
    fd_set stRead;
    FD_ZERO(&stRead);
    const bool bWatch = iFd >= 0 && iFd < FD_SETSIZE;
    if (bWatch)
        FD_SET(iFd, &stRead);
    timeval stTimeout{static_cast<time_t>(llTimeoutUs / 1000000), static_cast<suseconds_t>(llTimeoutUs % 1000000)};
    return ::select(bWatch ? iFd + 1 : 0, &stRead, nullptr, nullptr, &stTimeout) > 0 && bWatch &&
           FD_ISSET(iFd, &stRead);
}

} // namespace

int main()
{
    const auto pclNode = KSFamily::pclOpenDeviceNode("/dev/ovpwrsw", O_RDONLY);
    if (!pclNode) {
        std::perror("open ovpwrsw");
        return 1;
    }
    CKeyWatch clWatch(*pclNode, bSelect, [] { (void)PowerDownCommand::iRun(); });
    return clWatch.iRun();
}
