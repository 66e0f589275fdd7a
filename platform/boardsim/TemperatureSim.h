// The two temperature sensors "/dev/ovdigitemp0" and "/dev/ovdigitemp1".
// Tests set a reading (degrees Celsius, raw tenths of a kelvin, invalid) or
// make the reading request fail; once any of the three notification requests
// was issued on a sensor, each new reading makes its node readable (one byte).
#pragma once

#include "SimDevice.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

class CTemperatureSim : public CSimDevice {
public:
    explicit CTemperatureSim(INoticeSink& rclSink);
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    struct SSensor {
        std::string strBoardPath;
        OV_STEMPERATURE stReading{};
        int iFailing = 0;    // non-zero: the reading request fails
        int iNotifyMask = 0; // notification requests issued (bit 0 0xB405 ...)
    };
    void vNewReading(SSensor& rstSensor);
    std::vector<SProperty> aclSensorProperties(SSensor& rstSensor, const std::string& strPrefix);

    INoticeSink& m_rclSink;
    SSensor m_astSensors[2];
};

} // namespace BoardSim
