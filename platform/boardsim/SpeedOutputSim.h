// The speed-pulse output "/dev/ks8051_speed": the divisor and the enable
// state last set.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CSpeedOutputSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iDivisor = -1; // -1 until set
    int m_iEnabled = -1;
};

} // namespace BoardSim
