// Field decoders of the GGA, VTG and ZDA sentences into the GPS driver's
// records. A sentence's fields are its text split at every "," (empty
// fields kept), field 0 being the tag; the checksum stays on the last field.
//
// The location record's GPS time counts days since 1970 on top of the time
// of day: the day count is taken once from the system clock, on the first
// GGA with coordinates, and afterwards only advances when the hour of the
// fix goes back (midnight UTC).
#pragma once

#include "core/TStringOps.h"
#include "devices/GpsDriverRecords.h"

#include <sys/time.h>
#include <vector>

namespace DecodeNMEA {

// dCvtGGAToDecimal's result for a coordinate that cannot be one.
constexpr double D_IMPOSSIBLE_COORDINATE = 4000000.0;

// Valid when latitude and longitude are present and in range.
KS_SGGA stDecodeGGA(const std::vector<CTString>& aclFields);
// Valid when course (true, "T") and speed (km/h, "K") are present numbers.
KS_SVTG stDecodeVTG(const std::vector<CTString>& aclFields);
// Valid when the time of day and the date are present and in range.
KS_SZDA stDecodeZDA(const std::vector<CTString>& aclFields);

// Degrees of a "dddmm.mmmm" value with its hemisphere letter (N, E, S, W;
// S and W negative); D_IMPOSSIBLE_COORDINATE for a wrong letter, minutes
// outside 0..59 or degrees outside 0..179 (0..89 for N and S).
double dCvtGGAToDecimal(const CTString& clValue, const CTString& clHemisphere);
// Time of day of a "hhmmss.ssssss" text as seconds since midnight and
// microseconds (the first six decimals); missing parts read as 0. The parts
// also go to the optional out-parameters.
timeval stCvtGGATime(const CTString& clText, int* piHours = nullptr, int* piMinutes = nullptr,
                     int* piSeconds = nullptr, int* piMicroseconds = nullptr);
// The leading decimal number of the text (C locale); 0 when there is none.
double dCvtNumber(const CTString& clText);
// dCvtNumber of the value; the unit is not looked at.
double dCvtDistance(const CTString& clValue, const CTString& clUnit);
// Current time (TimeStuff::rstCurrentTime) in seconds since 1970 / 86400.
int iDaysSinceEpoch();
// Seconds since 1970 of a UTC date and time (timegm).
int iCvtYMDHMS(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond);

// Back to the state at process start: no day count, previous hour 0. For tests.
void vResetState();

} // namespace DecodeNMEA
