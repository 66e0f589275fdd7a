/*
 * Sets the speaker volume by scaling a percentage to the mixer element's range, keeping the opened
 * element for later calls.
 */
#include "devices/OrvaneAudio.h"

#include <algorithm>

namespace Orvane {
namespace Audio {

namespace {
constexpr int I_MAX_CHANNELS = 32;
int s_iFailures = 0; // kept for a debugger: the volume reports nothing
} // namespace

void vSetVolume(int iPercent)
{
    static std::unique_ptr<CMixerElement> s_pclElement;
    if (!s_pclElement && !(s_pclElement = pclOpenMixerElement())) {
        ++s_iFailures;
        return;
    }
    const long lPercent = std::clamp(iPercent, 0, 100);
    long lMin = 0, lMax = 0;
    s_pclElement->vGetPlaybackRange(&lMin, &lMax);
    // Multiplying before dividing keeps the precision: a span of 151 at 50 percent gives 7550 /
    // 100 = 75.
    const long lValue = (lMax - lMin) * lPercent / 100;
    for (int iChannel = 0; iChannel < I_MAX_CHANNELS; ++iChannel)
        if (s_pclElement->bHasPlaybackChannel(iChannel) && !s_pclElement->bSetPlaybackVolume(iChannel, lValue))
            ++s_iFailures;
}

} // namespace Audio
} // namespace Orvane
