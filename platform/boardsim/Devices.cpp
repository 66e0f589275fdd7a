// The devices the stand-in serves. A new device kind is one class with its
// node and request tables and one line here.
#include "GpsDriverSim.h"
#include "RtcSim.h"

namespace BoardSim {

std::vector<std::unique_ptr<CSimDevice>> aclMakeDevices(INoticeSink& rclSink)
{
    std::vector<std::unique_ptr<CSimDevice>> acl;
    acl.push_back(std::make_unique<CGpsDriverSim>(rclSink));
    acl.push_back(std::make_unique<CRtcSim>());
    return acl;
}

} // namespace BoardSim
