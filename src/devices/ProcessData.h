// From a checked NMEA sentence to the GPS driver: the GGA, VTG and ZDA
// sentences of the GPS talker become the driver's location, course and time
// records, each with its measured update period; everything else is dropped.
//
// Process-wide state, per record kind: the previous reference time and the
// last 10 intervals (the period is their most common value once 5 are
// held); and the differential adjustment, which on a JSeries receiver hands
// corrected fixes on as quality 1 until they have come for 120 s.
#pragma once

#include "core/TStringOps.h"
#include "devices/GpsDriverRecords.h"

#include <vector>

namespace KSFamily {
class CDeviceNode;
}

namespace ProcessData {

// Strict checksum test: "$", a "*" and exactly two hexadecimal digits after
// the last "*" that equal the exclusive or of the characters between.
bool bHasValidChecksum(const CTString& clSentence);

// True when the sentence gave a valid record, which went to the driver's
// control node (pclControl; not owned, may be null for no driver).
bool bProcessNMEAString(KSFamily::CDeviceNode* pclControl, const CTString& clSentence);
bool bProcessGGA(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields);
bool bProcessVTG(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields);
bool bProcessZDA(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields);

// May lower a corrected fix's quality to 1 (see above). The first call asks
// the driver's read node "/dev/ksgps" for the receiver type, once.
void vAdjustDifferntial(KS_SGGA& rstGGA);

// Back to the state at process start (every series empty, the receiver type
// not yet asked). For tests.
void vResetState();

} // namespace ProcessData
