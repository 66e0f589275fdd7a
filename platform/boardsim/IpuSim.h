// The display controller "/dev/mxc_ipu": the two blending requests, each
// recorded in sim/mxc_ipu.log with its name and the payload bytes in hex
// ("IPU_SDC_SET_GLOBAL_ALPHA 01 00 00 00 FF 00 00 00"). Nothing is blended.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CIpuSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iAlpha = -1; // -1 until set; 0 while global alpha is off
    int m_iKey = -1;
};

} // namespace BoardSim
