/*
 * Formats one fix as GGA, VTG or ZDA text. Each of these functions builds the body from the fix,
 * and strSentence then puts the dollar sign, the checksum and the line end around it. Times and
 * angles are first turned into whole units and then split, so that no field can round up to 60.
 * The functions keep no state, so the order of calls is free.
 */
#include "Sentences.h"

#include "core/NMEAStuff.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace FieldSim {

namespace {

// A knot is 1852 m an hour, so 1 m/s is about 1.944 knots.
constexpr double D_KNOTS_PER_MS = 3600.0 / 1852.0;

std::string strSentence(const std::string& strBody)
{
    const std::string str = "$" + strBody;
    return str + "*" + NMEAStuff::clChecksumText(str) + "\r\n";
}

// "hhmmss.ss" of the time of day.
std::string strTimeOfDay(int64_t lUtcMs)
{
    // The remainder of a negative number is negative in C++. Adding a day and taking it again
    // brings -1 to 86399999, the last millisecond of the day before.
    const int64_t lMs = ((lUtcMs % 86400000) + 86400000) % 86400000;
    char ac[16];
    // Hundredths are cut, not rounded: 59.999 s gives "59.99" and not "60.00".
    std::snprintf(ac, sizeof ac, "%02d%02d%02d.%02d", static_cast<int>(lMs / 3600000),
                  static_cast<int>(lMs / 60000 % 60), static_cast<int>(lMs / 1000 % 60),
                  static_cast<int>(lMs % 1000 / 10));
    return ac;
}

} // namespace

std::string strAngle(double dDegrees, int iDegreeDigits)
{
    // Whole units of 1e-7 minute, so that rounding never gives 60 minutes.
    const int64_t lUnits = std::llround(std::fabs(dDegrees) * 60.0 * 1e7);
    const int64_t lPerDegree = 600000000;
    const int64_t lMinutes = lUnits % lPerDegree;
    char ac[32];
    std::snprintf(ac, sizeof ac, "%0*d%02d.%07d", iDegreeDigits, static_cast<int>(lUnits / lPerDegree),
                  static_cast<int>(lMinutes / 10000000), static_cast<int>(lMinutes % 10000000));
    return ac;
}

std::string strGGA(const SFix& st)
{
    // From quality 2 on, the sentence carries a correction age and a station number. Below that
    // both fields stay empty but keep their commas.
    const bool bCorrected = st.iQuality >= 2;
    char ac[160];
    // Satellite count, dilution and geoid height are fixed values. The hemisphere letters carry
    // the signs that strAngle drops.
    std::snprintf(ac, sizeof ac, "GPGGA,%s,%s,%c,%s,%c,%d,12,0.8,%.2f,M,47.00,M,%s,%s",
                  strTimeOfDay(st.lUtcMs).c_str(), strAngle(st.dLatitude, 2).c_str(), st.dLatitude < 0 ? 'S' : 'N',
                  strAngle(st.dLongitude, 3).c_str(), st.dLongitude < 0 ? 'W' : 'E', st.iQuality, st.dAltitude,
                  bCorrected ? "1.0" : "", bCorrected ? "0001" : "");
    return strSentence(ac);
}

std::string strVTG(const SFix& st)
{
    char ac[96];
    // The magnetic course is left empty, and the speed is given in knots and in km/h.
    std::snprintf(ac, sizeof ac, "GPVTG,%.2f,T,,M,%.3f,N,%.3f,K,D", st.dCourse, st.dSpeed * D_KNOTS_PER_MS,
                  st.dSpeed * 3.6);
    return strSentence(ac);
}

std::string strZDA(const SFix& st)
{
    const std::time_t t = static_cast<std::time_t>(st.lUtcMs / 1000);
    std::tm stTm{};
    gmtime_r(&t, &stTm);
    char ac[64];
    // The tm structure counts months from 0 and years from 1900. The two closing zeros are the
    // local zone's offset, as the time is UTC.
    std::snprintf(ac, sizeof ac, "GPZDA,%s,%02d,%02d,%04d,00,00", strTimeOfDay(st.lUtcMs).c_str(), stTm.tm_mday,
                  stTm.tm_mon + 1, stTm.tm_year + 1900);
    return strSentence(ac);
}

} // namespace FieldSim
