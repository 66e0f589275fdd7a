// The devices the stand-in serves. A new device kind is one class with its
// node and request tables and one line here.
#include "BacklightSim.h"
#include "CanDriverSim.h"
#include "CaptureSim.h"
#include "FramebufferSim.h"
#include "IpuSim.h"
#include "GpsDriverSim.h"
#include "ImplementSim.h"
#include "LightbarSim.h"
#include "MixerSim.h"
#include "PowerSim.h"
#include "PowerSwitchSim.h"
#include "RtcSim.h"
#include "SpeedOutputSim.h"
#include "SystemClockSim.h"
#include "TemperatureSim.h"
#include "VideoProcessorSim.h"

namespace BoardSim {

// Creates one of each simulated device and hands ownership to the caller. Each device lives on the
// heap behind a unique_ptr, so its address stays the same while the vector grows or moves; request
// handlers and properties capture that address and must not be used after the vector is gone.
// Devices that announce events also receive rclSink. CGpsDriverSim and CImplementSim keep it as a
// reference, so the sink must outlive them.
std::vector<std::unique_ptr<CSimDevice>> aclMakeDevices(INoticeSink& rclSink)
{
    std::vector<std::unique_ptr<CSimDevice>> acl;
    acl.push_back(std::make_unique<CGpsDriverSim>(rclSink));
    acl.push_back(std::make_unique<CRtcSim>());
    acl.push_back(std::make_unique<CLightbarSim>());
    acl.push_back(std::make_unique<CBacklightSim>());
    acl.push_back(std::make_unique<CPowerSim>());
    acl.push_back(std::make_unique<CCanDriverSim>());
    acl.push_back(std::make_unique<CSpeedOutputSim>());
    acl.push_back(std::make_unique<CTemperatureSim>(rclSink));
    acl.push_back(std::make_unique<CImplementSim>(rclSink));
    acl.push_back(std::make_unique<CPowerSwitchSim>(rclSink));
    acl.push_back(std::make_unique<CVideoProcessorSim>());
    acl.push_back(std::make_unique<CCaptureSim>());
    acl.push_back(std::make_unique<CFramebufferSim>());
    acl.push_back(std::make_unique<CIpuSim>());
    acl.push_back(std::make_unique<CSystemClockSim>());
    acl.push_back(std::make_unique<CMixerSim>());
    return acl;
}

} // namespace BoardSim
