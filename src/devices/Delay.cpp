/*
 * Sends waits to a replaceable function when one is set, otherwise to the real delay.
 */
#include "devices/Delay.h"

#include "core/TimeStuff.h"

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
    TimeStuff::vDelayMilliseconds(uiMilliseconds);
}

FnWait fnReplace(FnWait fnWait)
{
    // The old function is returned so the caller can restore it; an empty one brings back the real
    // delay.
    FnWait fnOld = std::move(fnStandIn());
    fnStandIn() = std::move(fnWait);
    return fnOld;
}

} // namespace Delay
} // namespace KSFamily
