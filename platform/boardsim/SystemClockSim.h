// The system clock of the board ("/sim/settimeofday", off the board only):
// a set request is counted and recorded, never applied to the host.
#pragma once

#include "SimDevice.h"

#include <cstdint>

namespace BoardSim {

class CSystemClockSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iSets = 0;
    int64_t m_llLastSet = -1; // seconds since 1970 of the last set, -1 none
};

} // namespace BoardSim
