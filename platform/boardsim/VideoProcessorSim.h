// The board's video processor "/dev/ks8051_vidproc". Its status bits are set
// by tests (bit 0: the processor does the overlay, bit 1: a camera signal);
// the overlay width and colour key last given are kept.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CVideoProcessorSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iStatus = 0;   // no processor overlay, no signal
    int m_iOverlay = 0;  // 0 off, else the screen width
    int m_iKey = -1;     // -1 until set
    int m_iUpdates = 0;
};

} // namespace BoardSim
