// The speaker volume: the playback volume of the simple element "Master"
// (index 0) of the ALSA mixer "default". Off the board the board stand-in's
// mixer takes it (HostSystemRequests.h), so the host's mixer stays untouched.
#pragma once

#include <memory>

namespace Orvane {
namespace Audio {

// Volume in percent, limited to 0-100. Opens the mixer on first use (and on
// every call until that succeeds), then sets every playback channel 0-31 of
// the element to (maximum - minimum) x percent / 100 (the minimum is not
// added). Failures are counted, not reported.
void vSetVolume(int iPercent);

// The mixer element as the volume needs it (the ALSA one on the board).
class CMixerElement {
public:
    virtual ~CMixerElement() = default;
    virtual void vGetPlaybackRange(long* plMin, long* plMax) const = 0;
    virtual bool bHasPlaybackChannel(int iChannel) const = 0;
    virtual bool bSetPlaybackVolume(int iChannel, long lValue) = 0;
};

// Opens "Master" of "default" and reads its range; nullptr when any step fails
// (what was opened is closed again).
std::unique_ptr<CMixerElement> pclOpenMixerElement();

} // namespace Audio
} // namespace Orvane
