// The real-time clock "/dev/rtc0". It runs at the host's pace from the time
// last set; a set request is recorded in sim/rtc0.log and never reaches the
// host's clock.
#pragma once

#include "SimDevice.h"

#include <cstdint>

namespace BoardSim {

class CRtcSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int64_t llNow() const; // the clock's seconds since 1970 (UTC)

    int64_t m_llOffset = 0; // clock minus host time, seconds
    int m_iSets = 0;
};

} // namespace BoardSim
