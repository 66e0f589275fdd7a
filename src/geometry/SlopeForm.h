// Plane helpers in slope-intercept form (y = m x + b), compass bearings,
// small numeric comparisons, text-to-number parsing, a quoted-field reader and
// arithmetic on times of day written as hhmmss numbers.
//
// Metres in the UTM plane (x easting, y northing). The slope-form helpers call
// a segment vertical, a slope zero and two slopes parallel when the difference
// is at most 0.001; the tolerant box test allows 1e-5 beyond an edge. Times of
// day wrap at 86400 s.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

// Tolerance of the slope-form helpers: vertical, zero and parallel slopes and
// the on-segment distance.
constexpr double I_SLOPE_TOLERANCE = 0.001;
constexpr double I_SECONDS_PER_DAY = 86400.0;

double dCircleArea(double dRadius);
double dFahrenheitToCelsius(double dFahrenheit);
double dRadiansToDegrees(double dRadians);
double dDegreesToRadians(double dDegrees);

// Crossing of y = m1 x + b1 and y = m2 x + b2; false (out untouched) for parallel slopes.
bool bIntersectSlopeLines(double dM1, double dB1, double dM2, double dB2, xy* pstOut);
// x where y = m x + b reaches y; false for a near-zero slope.
bool bXAtY(double dM, double dB, double dY, double* pdX);
void vYAtX(double dM, double dB, double dX, double* pdY);
// Slope of the segment p1 -> p2; false for a near-vertical one.
bool bSlope(const xy& p1, const xy& p2, double* pdM);
// -1 / m; false for a near-zero slope.
bool bPerpendicularSlope(double dM, double* pdOut);
double dIntercept(const xy& p, double dM);
void vMidpoint(const xy& a, const xy& b, xy* pstOut);
double dPointDistance(const xy& a, const xy& b);
// Bearing from one point to another, clockwise from north in [0, 2 pi); 0 for
// two equal points.
double dBearing(const xy& stFrom, const xy& stTo);

// Crossing of the lines through two segments. A segment whose flag (bLineA,
// bLineB) is false must also hold the crossing in its box: strictly inside, or
// with bTolerant within 1e-5 of each edge. True with the point in *pstOut
// (when not null); false leaves it untouched.
bool bIntersectLines(const line& clA, const line& clB, xy* pstOut, bool bTolerant, bool bLineA, bool bLineB);
// p lies on the segment within 0.001 (and within its tolerant box).
bool bOnSegment(const line& clL, const xy& p);
// Midpoint of a and b always written. 0: the bisector is y = m x + b (both
// written); 1: a-b is vertical, the bisector is y = mid.y; 2: a-b is
// horizontal, the bisector is x = mid.x.
int iPerpendicularBisector(const xy& a, const xy& b, double* pdM, double* pdB, xy* pstMid);

// The first argument on a tie.
double dMin(double a, double b);
double dMax(double a, double b);
int iMin(int a, int b);
int iMax(int a, int b);
bool bNearlyEqual(double a, double b, double dTolerance);
bool bNearlyEqualF(float a, float b, float fTolerance);
// The difference is below fPercent of the mean magnitude; magnitudes below
// 0.0001 count as zero.
bool bPercentEqual(float a, float b, float fPercent);

// hhmmss(.s) to seconds since midnight; with dStep > 0.0001 the seconds are
// rounded to the nearest multiple of dStep.
double dTimeOfDaySeconds(float fHHMMSS, double dStep);
// Seconds from t2 to t1 (both hhmmss), plus 86400 when negative.
float fTimeDifference(float fT1, float fT2);

// Copies the next double-quoted field at *ppcCursor into pcOut (which holds
// iMax + 1 characters); a doubled quote inside stands for one quote. The
// opening quote is looked for among the next iMax characters. The cursor ends
// one past the closing quote. Returns the number of characters copied; never
// reads past the end of the text.
int iReadQuotedString(char** ppcCursor, char* pcOut, int iMax);

// The whole text is one number (C conventions, whatever the locale), ended by
// the end of the text or a space; a value of 0 only when the text starts with
// '0'. False leaves the output untouched.
bool bParseDouble(const char* pcText, double* pdOut);
bool bParseFloat(const char* pcText, float* pfOut);
