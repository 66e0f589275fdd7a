// The speaker's mixer element ("/sim/mixer", off the board only): tests set
// its playback range and channel count; the volume of each channel is kept
// and recorded, never applied to the host's mixer.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CMixerSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iMin = 0;
    int m_iMax = 63;
    int m_iChannels = 2; // playback channels 0 .. n-1
    std::vector<int> m_aiVolumes = std::vector<int>(32, -1);
};

} // namespace BoardSim
