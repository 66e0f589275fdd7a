/*
 * Turns the split fields of GGA, VTG and ZDA sentences into driver records. Each decoder starts
 * from a zeroed record, checks the field count before indexing, and reports a bad sentence through
 * ucValid, not through an error. GGA and ZDA share the time-of-day parser, and GGA adds a day
 * count kept between calls, so its sentences must be decoded in the order they arrive. VTG and ZDA
 * keep nothing between calls.
 */
#include "devices/DecodeNMEA.h"

#include "core/NumericLocale.h"
#include "core/TimeStuff.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <sstream>

namespace DecodeNMEA {

namespace {

constexpr int I_SECONDS_PER_DAY = 86400;
constexpr double D_KMH_TO_MS = 0.2777777777777778;

// Day count and the previous fix's hour, for the GPS time of GGA.
struct SDayState {
    bool bHaveDays = false;
    int iDays = 0;
    int iPreviousHour = 0;
};

// One state for the whole process: each decoded GGA advances the same day count, whichever source
// it came from.
SDayState& rstDayState()
{
    static SDayState s_st;
    return s_st;
}

// atoi without its undefined overflow: saturates at the int range.
int iAtoi(const CTString& clText)
{
    // strtol itself stops at the limits of long; the tests below narrow that to int where long is
    // wider.
    const long l = std::strtol(clText.c_str(), nullptr, 10);
    if (l > INT_MAX)
        return INT_MAX;
    if (l < INT_MIN)
        return INT_MIN;
    return static_cast<int>(l);
}

// Characters uiFirst .. uiFirst + uiCount - 1, cut at the text's end.
CTString clPart(const CTString& clText, size_t uiFirst, size_t uiCount)
{
    // A start past the end gives an empty text, which iAtoi reads as 0; this is how missing parts
    // of a time become 0.
    return uiFirst < clText.size() ? clText.substr(uiFirst, uiCount) : CTString();
}

// A single-precision "%f" reading that refuses what is not a finite number.
bool bScanFloat(const CTString& clText, float* pfValue)
{
    float f = 0.0f;
    if (std::sscanf(clText.c_str(), "%f", &f) != 1 || !std::isfinite(f))
        return false;
    *pfValue = f;
    return true;
}

// The field's text before a checksum "*" attached to it.
CTString clBeforeChecksum(const CTString& clField)
{
    // Without a "*", find gives npos and the whole field is kept.
    return clField.substr(0, clField.find('*'));
}

bool bAllDigits(const CTString& clText)
{
    // An empty text passes, so callers that need digits check the length themselves.
    for (const char c : clText)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A field of uiMin..uiMax digits and nothing else.
bool bIsDigitField(const CTString& clField, size_t uiMin, size_t uiMax)
{
    const CTString clDigits = clBeforeChecksum(clField);
    return clDigits.size() >= uiMin && clDigits.size() <= uiMax && bAllDigits(clDigits);
}

// "hhmmss" with an optional "." and decimals; a leap second 60 is allowed.
bool bIsTimeOfDay(const CTString& clField)
{
    const CTString clText = clBeforeChecksum(clField);
    if (clText.size() < 6 || !bAllDigits(clText.substr(0, 6)))
        return false;
    // A point with no decimals after it is accepted, as in "123519.".
    if (clText.size() > 6 && (clText[6] != '.' || !bAllDigits(clText.substr(7))))
        return false;
    const int iHours = iAtoi(clText.substr(0, 2));
    const int iMinutes = iAtoi(clText.substr(2, 2));
    const int iSeconds = iAtoi(clText.substr(4, 2));
    return iHours < 24 && iMinutes < 60 && iSeconds <= 60;
}

bool bIsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int iDaysInMonth(int iYear, int iMonth)
{
    static const int AI_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // iMonth must be 1 to 12, as it indexes the table. The ZDA test checks the month before it
    // calls this.
    return (iMonth == 2 && bIsLeapYear(iYear)) ? 29 : AI_DAYS[iMonth - 1];
}

// timegm in the full width of time_t.
time_t tSecondsSince1970(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond)
{
    // In 64 bits: the offsets must not overflow for any field a sentence holds.
    const auto iOffset = [](int iValue, int iBy) {
        // Only the lower limit needs a check, because both offsets are positive and can only push
        // the value down.
        const long long ll = static_cast<long long>(iValue) - iBy;
        return static_cast<int>(ll < INT_MIN ? INT_MIN : ll);
    };
    tm stTm{};
    stTm.tm_year = iOffset(iYear, 1900);
    stTm.tm_mon = iOffset(iMonth, 1);
    stTm.tm_mday = iDay;
    stTm.tm_hour = iHour;
    stTm.tm_min = iMinute;
    stTm.tm_sec = iSecond;
    // Reads the fields as UTC, whatever the time zone of the machine.
    return ::timegm(&stTm);
}

} // namespace

KS_SGGA stDecodeGGA(const std::vector<CTString>& aclFields)
{
    KS_SGGA st{};
    if (aclFields.size() < 14)
        return st;
    // Without both coordinates the record stays zero and the day count is left untouched.
    st.ucValid = aclFields[2].size() >= 2 && aclFields[4].size() >= 2;
    if (st.ucValid) {
        SDayState& rstDays = rstDayState();
        if (!rstDays.bHaveDays) {
            rstDays.iDays = iDaysSinceEpoch();
            rstDays.bHaveDays = true;
        }
        st.stReceiveTime = stToRecordTime(TimeStuff::rstCurrentTime());

        int iHour = 0;
        timeval stGps = stCvtGGATime(aclFields[1], &iHour);
        // A fix at hour 23 followed by one at hour 0 adds a day. The previous hour starts at 0, so
        // a first fix at any hour from 0 to 23 adds none.
        if (iHour < rstDays.iPreviousHour)
            ++rstDays.iDays;
        rstDays.iPreviousHour = iHour;
        // Day 20000 at 12:00:00 becomes 20000 * 86400 + 43200 = 1728043200.
        stGps.tv_sec += static_cast<time_t>(rstDays.iDays) * I_SECONDS_PER_DAY;
        st.stGpsTime = stToRecordTime(stGps);

        st.dLatitude = dCvtGGAToDecimal(aclFields[2], aclFields[3]);
        st.dLongitude = dCvtGGAToDecimal(aclFields[4], aclFields[5]);
        st.iQuality = iAtoi(aclFields[6]);
        st.iSatellites = iAtoi(aclFields[7]);
        st.dHdop = dCvtNumber(aclFields[8]);
        st.dAltitude = dCvtDistance(aclFields[9], aclFields[10]);
        st.dGeoidSeparation = dCvtDistance(aclFields[11], aclFields[12]);
        st.dDiffAge = dCvtNumber(aclFields[13]);
        // The station may be the last field and carry the checksum; iAtoi stops at the "*".
        st.iStationId = aclFields.size() > 14 ? iAtoi(aclFields[14]) : 0;
        st.iPeriodMs = I_PERIOD_UNKNOWN;
    }
    // Also catches D_IMPOSSIBLE_COORDINATE, which stays in the record with ucValid cleared. The
    // negated form would reject a NaN too.
    if (!(st.dLongitude >= -180.00001 && st.dLongitude <= 180.00001 && st.dLatitude >= -90.0 && st.dLatitude <= 90.0))
        st.ucValid = 0;
    return st;
}

KS_SVTG stDecodeVTG(const std::vector<CTString>& aclFields)
{
    KS_SVTG st{};
    if (aclFields.size() <= 8)
        return st;
    // Compares only the first character of the unit, so a last field such as "K*4E" still counts
    // as "K".
    st.ucValid = !aclFields[7].empty() && aclFields[8].compare(0, 1, "K") == 0 && !aclFields[1].empty() &&
        aclFields[2].compare(0, 1, "T") == 0;
    st.stReceiveTime = stToRecordTime(TimeStuff::rstCurrentTime());
    // sscanf takes its decimal point from the current locale, so this object has to exist before
    // both scans.
    const CNumericLocale clCLocale;
    float fKmh = 0.0f;
    // A failed scan only clears ucValid and leaves the speed 0. A reading of 36 km/h is stored as
    // 10 m/s.
    if (bScanFloat(aclFields[7], &fKmh))
        st.dSpeed = static_cast<double>(fKmh) * D_KMH_TO_MS;
    else
        st.ucValid = 0;
    float fCourse = 0.0f;
    if (bScanFloat(aclFields[1], &fCourse))
        st.dCourse = static_cast<double>(fCourse);
    else
        st.ucValid = 0;
    st.iPeriodMs = I_PERIOD_UNKNOWN;
    return st;
}

KS_SZDA stDecodeZDA(const std::vector<CTString>& aclFields)
{
    KS_SZDA st{};
    if (aclFields.size() <= 4)
        return st;
    st.stReceiveTime = stToRecordTime(TimeStuff::rstCurrentTime());
    const timeval stTimeOfDay = stCvtGGATime(aclFields[1]);
    const int iDay = iAtoi(aclFields[2]);
    const int iMonth = iAtoi(aclFields[3]);
    const int iYear = iAtoi(aclFields[4]);
    st.iPeriodMs = I_PERIOD_UNKNOWN;

    // The console sets its clock from this record: an empty or impossible
    // date or time, or one past the record's 32-bit seconds, is not valid.
    if (!bIsTimeOfDay(aclFields[1]) || !bIsDigitField(aclFields[2], 1, 2) || !bIsDigitField(aclFields[3], 1, 2) ||
        !bIsDigitField(aclFields[4], 4, 4) || iYear < 1970 || iMonth < 1 || iMonth > 12 || iDay < 1 ||
        iDay > iDaysInMonth(iYear, iMonth))
        return st;
    // Added in 64 bits so that the limit test below sees the true sum. A leap second "235960"
    // gives 86400, the first second of the next day.
    const int64_t llUtc = static_cast<int64_t>(tSecondsSince1970(iYear, iMonth, iDay, 0, 0, 0)) + stTimeOfDay.tv_sec;
    if (llUtc > INT32_MAX)
        return st;
    st.stUtc.iSec = static_cast<int32_t>(llUtc);
    st.stUtc.iUsec = static_cast<int32_t>(stTimeOfDay.tv_usec);
    st.ucValid = 1;
    return st;
}

double dCvtGGAToDecimal(const CTString& clValue, const CTString& clHemisphere)
{
    const size_t uiPoint = clValue.find('.');
    const CTString clWhole = clValue.substr(0, uiPoint);
    CTString clFraction;
    // The fraction ends at a second point if there is one. Otherwise the count comes out larger
    // than the text, and substr takes all that is left.
    if (uiPoint != CTString::npos)
        clFraction = clValue.substr(uiPoint + 1, clValue.find('.', uiPoint + 1) - uiPoint - 1);

    // The last two digits before the point are minutes and the rest degrees, so two and three
    // digit degrees both work. "4807.038" splits into 48 degrees, 7 minutes and fraction 0380000.
    const size_t uiMinutesAt = clWhole.size() >= 2 ? clWhole.size() - 2 : 0;
    const int iMinutes = iAtoi(clWhole.substr(uiMinutesAt));
    const int iDegrees = uiMinutesAt > 0 ? iAtoi(clWhole.substr(0, uiMinutesAt)) : 0;
    // The decimals of the minutes as a count of 1e-7 minutes.
    const int iFraction = iAtoi((clFraction + "0000000").substr(0, 7));

    const char cHemisphere = clHemisphere.empty() ? '\0' : clHemisphere[0];
    const bool bNorthSouth = cHemisphere == 'N' || cHemisphere == 'S';
    if ((!bNorthSouth && cHemisphere != 'E' && cHemisphere != 'W') || iMinutes < 0 || iMinutes > 59 ||
        iDegrees < 0 || iDegrees > 179 || (bNorthSouth && iDegrees > 89))
        return D_IMPOSSIBLE_COORDINATE;
    // Dividing by 1e9 and 0.6 equals dividing by 1e7 and then 60. For "4807.038" this is 48 +
    // 0.07038 / 0.6 = 48.1173.
    const double dDegrees =
        iDegrees + (static_cast<double>(iMinutes) * 10000000.0 + iFraction) / 1000000000.0 / 0.6;
    return (cHemisphere == 'S' || cHemisphere == 'W') ? -dDegrees : dDegrees;
}

timeval stCvtGGATime(const CTString& clText, int* piHours, int* piMinutes, int* piSeconds, int* piMicroseconds)
{
    const int iHours = iAtoi(clPart(clText, 0, 2));
    const int iMinutes = iAtoi(clPart(clText, 2, 2));
    const int iSeconds = iAtoi(clPart(clText, 4, 2));
    // Index 7 skips the point. The added zeros scale short decimals: "123519.5" yields "500000",
    // half a second, where a bare "5" would mean 5 microseconds.
    const int iMicroseconds = iAtoi(clPart(clText + "000000", 7, 6));
    if (piHours != nullptr)
        *piHours = iHours;
    if (piMinutes != nullptr)
        *piMinutes = iMinutes;
    if (piSeconds != nullptr)
        *piSeconds = iSeconds;
    if (piMicroseconds != nullptr)
        *piMicroseconds = iMicroseconds;
    timeval st;
    // Two digits each: no overflow whatever the text holds.
    st.tv_sec = static_cast<time_t>(iHours) * 3600 + iMinutes * 60 + iSeconds;
    st.tv_usec = iMicroseconds;
    return st;
}

double dCvtNumber(const CTString& clText)
{
    std::istringstream clStream(clText);
    // Fixes the decimal point as "." even if the program's global locale uses a comma.
    clStream.imbue(std::locale::classic());
    double d = 0.0;
    clStream >> d;
    return clStream.fail() ? 0.0 : d;
}

double dCvtDistance(const CTString& clValue, const CTString& /*clUnit*/)
{
    return dCvtNumber(clValue);
}

int iDaysSinceEpoch()
{
    // The integer division drops the time of day.
    return static_cast<int>(TimeStuff::rstCurrentTime().tv_sec / I_SECONDS_PER_DAY);
}

int iCvtYMDHMS(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond)
{
    return static_cast<int>(tSecondsSince1970(iYear, iMonth, iDay, iHour, iMinute, iSecond));
}

void vResetState() { rstDayState() = SDayState{}; }

} // namespace DecodeNMEA
