// Where a reader of fixes takes the GPS driver's latest records from: the
// driver itself in the programs, a stand-in in tests. The daemons fetch
// through this so that their pass logic runs without a driver.
#pragma once

#include "devices/KSFamilyGPS.h"

namespace KSFamily {
namespace GPS {

class IRecordSource {
public:
    virtual ~IRecordSource() = default;
    // As KSFamily::GPS::bGetGGA / bGetVTG: false (valid byte 0) when the
    // record cannot be fetched.
    virtual bool bGetGGA(SGGA* pstGGA) = 0;
    virtual bool bGetVTG(SVTG* pstVTG) = 0;
};

// The board's GPS driver through the device library.
class CDriverRecordSource : public IRecordSource {
public:
    bool bGetGGA(SGGA* pstGGA) override { return GPS::bGetGGA(pstGGA); }
    bool bGetVTG(SVTG* pstVTG) override { return GPS::bGetVTG(pstVTG); }
};

// Whether a fetched record is one the driver marked valid.
inline bool bIsValid(uint8_t ucValid) { return ucValid == 1; }

} // namespace GPS
} // namespace KSFamily
