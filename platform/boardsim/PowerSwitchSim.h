// The power switch "/dev/ovpwrsw": tests press and release it; each change
// stamps the time and makes the node readable (one byte). While failing,
// every status request fails (EIO).
#pragma once

#include "SimDevice.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

class CPowerSwitchSim : public CSimDevice {
public:
    explicit CPowerSwitchSim(INoticeSink& rclSink);
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    bool bSetState(const std::string& strValue);

    INoticeSink& m_rclSink;
    OV_SPWRSWSTATUS m_stStatus{};
    int m_iFailing = 0;
};

} // namespace BoardSim
