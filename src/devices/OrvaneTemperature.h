// The board's two temperature sensors, "/dev/ovdigitemp0" (sensor 0) and
// "/dev/ovdigitemp1" (sensor 1), opened together on the first call and kept.
// Any other sensor index fails.
#pragma once

#include "devices/GpsDriverRecords.h"

#include <cstdint>

namespace Orvane {
namespace Temperature {

// A reading as handed out: the driver's valid byte and time, and degrees Celsius.
struct STemperature {
    uint8_t ucValid = 0;
    KS_STIMEVAL stTime = {0, 0};
    float fCelsius = 0.0f;
};

// True when the driver delivered the reading; false with ucValid 0 (and the
// rest untouched) when the request failed or the sensor does not exist.
bool bGetTemperature(int iSensor, STemperature* pstReading);
// The same by value (ucValid 0 on failure).
STemperature stGetTemperature(int iSensor);
// The sensor's descriptor, readable when a reading is ready once
// notification was asked for; -1 for another index or an unopenable sensor.
// It stays readable until its notice bytes are read: a watcher reads them
// (KSFamily::iDrainNotices) at each readiness.
int iGetFd(int iSensor);
// Issues the notification requests whose bits are set (bit 0, 1, 2 in this
// order), stopping at the first failure.
void vSetNotify(int iSensor, int iMask);
// Tenths of a kelvin to degrees Celsius: (raw - 2730) / 10.
float fToCelsius(int iRaw);

} // namespace Temperature
} // namespace Orvane
