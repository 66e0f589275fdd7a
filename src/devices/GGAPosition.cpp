#include "devices/GGAPosition.h"

#include "core/TimeStuff.h"

namespace KSFamily {
namespace GPS {

CGPSPosition clPositionFromGGA(const SGGA& rstGGA, int32_t iYYDDD)
{
    // Filled field by field: the checking constructor asserts its ranges,
    // and these values come from the receiver.
    CPosition::SLatLonPos stPos;
    stPos.fTimeHMS = TimeStuff::fToHMS(tvFromRecordTime(rstGGA.stGpsTime));
    stPos.dLatitude = rstGGA.dLatitude;
    stPos.dLongitude = rstGGA.dLongitude;
    stPos.fAltitude = static_cast<float>(rstGGA.dAltitude);
    stPos.iYYDDD = iYYDDD;
    return CGPSPosition(&stPos, I_POSITION_DIFF_STATUS);
}

int32_t iGpsDate(const SGGA& rstGGA) { return TimeStuff::iToYYDDD(tvFromRecordTime(rstGGA.stGpsTime)); }

} // namespace GPS
} // namespace KSFamily
