// The GPS driver: the relay stores records and port names on "/dev/ksgps_ctl";
// readers fetch the latest of each kind on "/dev/ksgps", which becomes
// readable (one byte) per stored record.
#pragma once

#include "SimDevice.h"
#include "devices/GpsDriverRecords.h"

namespace BoardSim {

class CGpsDriverSim : public CSimDevice {
public:
    explicit CGpsDriverSim(INoticeSink& rclSink) : m_rclSink(rclSink) {}
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    template <class TRecord>
    SRequestEntry stStore(uint32_t uiRequest, const char* pcName, TRecord& rstRecord);
    template <class TRecord>
    SRequestEntry stFetch(uint32_t uiRequest, const char* pcName, const TRecord& rstRecord);
    SRequestEntry stSpeed(uint32_t uiRequest, const char* pcName, uint64_t& ruiSpeed);
    SRequestEntry stPortName(uint32_t uiRequest, const char* pcName, bool bDuplicate);

    INoticeSink& m_rclSink;
    KS_SGGA m_stGGA{};
    KS_SVTG m_stVTG{};
    KS_SZDA m_stZDA{};
    KS_SPORTINFO m_stPorts{};
    int m_iReceiverType = I_RECEIVER_UNINITIALISED;
    uint64_t m_uiGpsBaud = 0; // termios speed codes as handed in
    uint64_t m_uiDupBaud = 0;
    int m_iStored = 0;        // records stored since start
};

} // namespace BoardSim
