// A position with the data of one GPS fix.
#pragma once

#include "core/Position.h"

#include <iosfwd>

class CGPSPosition : public CPosition {
public:
    static constexpr int I_TEXT_SIZE = 200;

    // Filled and read by the GPS interpretation code; this class only resets
    // and copies them, apart from iDiffStatus and iDifferential.
    int iFixMode = 0; // 1 after vReset
    int iSatellites = 0;
    // Fix quality: 0 no fix, 1 autonomous, 2 and above differential or better.
    int iDiffStatus = 0;
    int iDiffAge = 0;
    double dHDOP = 0.0;
    double dHorizontalError = 0.0;
    double dVerticalError = 0.0;
    char acStationId[I_TEXT_SIZE] = {};
    char acSentence[I_TEXT_SIZE] = {};
    // 1 when iDiffStatus is 2 or more.
    int iDifferential = 0;
    int iReportedDiffAge = 0;
    int iSpeedValid = 0;
    int iCourseValid = 0;
    double dSpeed = 0.0;
    double dCourse = 0.0;

    CGPSPosition() = default;
    CGPSPosition(const CGPSPosition&) = default;
    CGPSPosition& operator=(const CGPSPosition&) = default;
    ~CGPSPosition() override = default;

    // Date 0; every GPS field other than the fix quality (and the differential
    // flag that follows from it) starts at 0.
    CGPSPosition(const SUTMPos* pstUTMPos, int iFixQuality);
    // A record CPosition refuses leaves the position without a location.
    CGPSPosition(const SLatLonPos* pstLatLonPos, int iFixQuality);

    // Empty position at midnight without a date, fix quality 1, other fields 0
    // (the segment bearing, which belongs to the holder, is kept).
    void vReset();

    // Seconds of the day from the hhmmss.sss time; with dStep > 1e-4 the
    // seconds part is first rounded to a multiple of dStep.
    double dGetSecondsOfDay(double dStep) const;

    // a - b for seconds of the day, plus 86400 when b is before midnight and a after it.
    static double dGetTimeDifference(double a, double b);

    // A record that stands for a time without a position (lat, lon, altitude within 0.01 of 0).
    static bool bIsUnreal(const SLatLonPos* pstLatLonPos);
    static void vSetUnreal(SLatLonPos* pstLatLonPos);
};

// "[ms;quality;lat;lon;alt]" with 10 significant digits; the last three only
// when the quality is above 0.
std::ostream& operator<<(std::ostream& os, const CGPSPosition& clPos);
// Reads that form. A quality below 1 ends the record after the time (the
// closing bracket is taken when it follows). A malformed record, a time
// outside the day or a latitude/longitude that cannot be converted sets
// failbit; the position is then left as far as it was read.
std::istream& operator>>(std::istream& is, CGPSPosition& clPos);
