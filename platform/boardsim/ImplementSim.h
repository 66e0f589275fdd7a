// The implement-status input "/dev/ovimpstatus": tests set the state byte
// (or make the reading invalid); each change makes the node readable (one byte).
#pragma once

#include "SimDevice.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

class CImplementSim : public CSimDevice {
public:
    explicit CImplementSim(INoticeSink& rclSink);
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    bool bSet(uint8_t OV_SIMPLEMENT::*pucField, const std::string& strValue, int iMax);

    INoticeSink& m_rclSink;
    OV_SIMPLEMENT m_stState{};
};

} // namespace BoardSim
