// The lightbar "/dev/ks8051_led": the LED word and the brightness last set.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CLightbarSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iWord = 0;
    int m_iBrightness = -1; // -1 until set
};

} // namespace BoardSim
