// The power driver "/dev/kspow": a switch-off request is only counted and
// recorded.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CPowerSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iPowerOffs = 0;
};

} // namespace BoardSim
