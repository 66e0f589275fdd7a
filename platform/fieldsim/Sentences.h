// The receiver's sentences, "$...*hh" and CR LF, with the GPS talker.
#pragma once

#include <cstdint>
#include <string>

namespace FieldSim {

struct SFix {
    int64_t lUtcMs;       // milliseconds since 1970, UTC
    double dLatitude;     // degrees, north positive
    double dLongitude;    // degrees, east positive
    double dAltitude;     // metres
    int iQuality;         // GGA fix quality
    double dCourse;       // degrees clockwise from north
    double dSpeed;        // m/s
};

// Degrees as NMEA "ddmm.mmmmmmm" (iDegreeDigits 2) or "dddmm.mmmmmmm" (3),
// sign dropped: seven decimals of a minute, about 0.2 mm.
std::string strAngle(double dDegrees, int iDegreeDigits);

std::string strGGA(const SFix& st);
std::string strVTG(const SFix& st);
std::string strZDA(const SFix& st);

} // namespace FieldSim
