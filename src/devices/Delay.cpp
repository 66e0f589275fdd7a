#include "devices/Delay.h"

#include <cerrno>
#include <ctime>

namespace KSFamily {
namespace Delay {

namespace {
FnWait& fnStandIn()
{
    static FnWait s_fnWait;
    return s_fnWait;
}
} // namespace

void vWait(unsigned uiMilliseconds)
{
    if (fnStandIn()) {
        fnStandIn()(uiMilliseconds);
        return;
    }
    timespec stLeft{static_cast<time_t>(uiMilliseconds / 1000), static_cast<long>(uiMilliseconds % 1000) * 1000000L};
    while (::nanosleep(&stLeft, &stLeft) != 0 && errno == EINTR) {
    }
}

FnWait fnReplace(FnWait fnWait)
{
    FnWait fnOld = std::move(fnStandIn());
    fnStandIn() = std::move(fnWait);
    return fnOld;
}

} // namespace Delay
} // namespace KSFamily
