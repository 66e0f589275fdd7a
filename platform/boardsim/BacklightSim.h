// The display backlight "/dev/ks8051_backlite": the level last set.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CBacklightSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iLevel = -1; // -1 until set
};

} // namespace BoardSim
