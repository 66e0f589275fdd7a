// The CAN driver "/dev/kscan", used only to switch the bus power.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CCanDriverSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iBusPower = -1; // -1 until set
};

} // namespace BoardSim
