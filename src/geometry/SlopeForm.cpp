/*
 * Solves plane problems through slope and intercept, with vertical segments split off first
 * because they have neither. bSlopeForm feeds both bIntersectLines and bOnSegment, which use boxes
 * to limit the endless line to the segment. Beside these stand bearings, comparisons, clock
 * arithmetic and text readers, where fTimeDifference builds on dTimeOfDaySeconds and bParseFloat
 * on bParseDouble. The only state kept between calls is one numeric locale, made at first use.
 */
#include "geometry/SlopeForm.h"

#include "geometry/Constants.h"
#include "geometry/box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Slope and intercept of a segment; false when it is vertical.
bool bSlopeForm(const line& l, double* pdM, double* pdB)
{
    // The test is on the width in x, not on the angle: a segment 0.0005 wide counts as vertical
    // whatever its height.
    const double dDx = l.p1.x - l.p0.x;
    if (std::fabs(dDx) <= I_SLOPE_TOLERANCE)
        return false;
    *pdM = (l.p1.y - l.p0.y) / dDx;
    *pdB = l.p0.y - *pdM * l.p0.x;
    return true;
}

// The C numeric conventions for strtod, independent of the process locale.
locale_t stCLocale()
{
    static const locale_t s_stLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return s_stLocale;
}

} // namespace

double dCircleArea(double dRadius) { return dRadius * dRadius * CompGeom::I_PI; }

double dFahrenheitToCelsius(double dFahrenheit) { return (dFahrenheit - 32.0) * 0.5555555555555556; }

double dRadiansToDegrees(double dRadians) { return dRadians * 57.2957795131; }

double dDegreesToRadians(double dDegrees) { return dDegrees * 0.0174532925; }

bool bIntersectSlopeLines(double dM1, double dB1, double dM2, double dB2, xy* pstOut)
{
    if (std::fabs(dM2 - dM1) <= I_SLOPE_TOLERANCE)
        return false;
    // Setting both lines equal gives x. For y = x and y = -x + 4 this is (0 - 4) / (-1 - 1) = 2,
    // and y is 2.
    const double dX = (dB1 - dB2) / (dM2 - dM1);
    pstOut->x = dX;
    pstOut->y = dM1 * dX + dB1;
    return true;
}

bool bXAtY(double dM, double dB, double dY, double* pdX)
{
    if (std::fabs(dM) <= I_SLOPE_TOLERANCE)
        return false;
    *pdX = (dY - dB) / dM;
    return true;
}

void vYAtX(double dM, double dB, double dX, double* pdY) { *pdY = dM * dX + dB; }

bool bSlope(const xy& p1, const xy& p2, double* pdM)
{
    if (std::fabs(p2.x - p1.x) <= I_SLOPE_TOLERANCE)
        return false;
    *pdM = (p2.y - p1.y) / (p2.x - p1.x);
    return true;
}

bool bPerpendicularSlope(double dM, double* pdOut)
{
    if (std::fabs(dM) <= I_SLOPE_TOLERANCE)
        return false;
    *pdOut = -1.0 / dM;
    return true;
}

double dIntercept(const xy& p, double dM) { return p.y - dM * p.x; }

void vMidpoint(const xy& a, const xy& b, xy* pstOut)
{
    pstOut->x = (a.x + b.x) * 0.5;
    pstOut->y = (a.y + b.y) * 0.5;
}

double dPointDistance(const xy& a, const xy& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double dBearing(const xy& stFrom, const xy& stTo)
{
    const double dD = dPointDistance(stFrom, stTo);
    // No direction between equal points; dividing by the zero distance would give NaN.
    if (dD == 0.0)
        return 0.0;
    const double dUx = (stTo.x - stFrom.x) / dD;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double dUy = std::clamp((stTo.y - stFrom.y) / dD, -1.0, 1.0);
    // The angle from north, 0 to pi, is the same for east and west, so a westward direction is
    // mirrored below. Due west gives pi/2 here and 3 pi/2 in the end.
    double dA = std::acos(dUy);
    if (dUx < 0.0)
        dA = CompGeom::I_TWO_PI - dA;
    return dA;
}

bool bIntersectLines(const line& clA, const line& clB, xy* pstOut, bool bTolerant, bool bLineA, bool bLineB)
{
    double dMA = 0.0, dBA = 0.0, dMB = 0.0, dBB = 0.0;
    const bool bSlopedA = bSlopeForm(clA, &dMA, &dBA);
    const bool bSlopedB = bSlopeForm(clB, &dMB, &dBB);
    xy stX;
    if (!bSlopedA && !bSlopedB)
        return false;
    // A vertical line fixes x, and the other line's equation gives y there. Two vertical lines
    // have already returned false, even if they coincide.
    if (!bSlopedA) {
        stX = xy(clA.p0.x, dMB * clA.p0.x + dBB);
    } else if (!bSlopedB) {
        stX = xy(clB.p0.x, dMA * clB.p0.x + dBA);
    } else {
        if (std::fabs(dMB - dMA) <= I_SLOPE_TOLERANCE)
            return false;
        const double dX = (dBA - dBB) / (dMB - dMA);
        stX = xy(dX, dMA * dX + dBA);
    }
    // The crossing is already on the line, so the box of the two end points is enough to tell
    // whether it falls within the segment.
    if (!bLineA && !box(clA.p0, clA.p1).bContains(stX, bTolerant))
        return false;
    if (!bLineB && !box(clB.p0, clB.p1).bContains(stX, bTolerant))
        return false;
    if (pstOut != nullptr)
        *pstOut = stX;
    return true;
}

bool bOnSegment(const line& clL, const xy& p)
{
    if (!box(clL.p0, clL.p1).bContains(p, true))
        return false;
    double dM = 0.0, dB = 0.0;
    if (!bSlopeForm(clL, &dM, &dB))
        return true;
    // The gap is measured along y, not square to the segment. A vertical segment has no such gap
    // to measure, so the box test alone decided it above.
    return std::fabs(p.y - (dM * p.x + dB)) <= I_SLOPE_TOLERANCE;
}

int iPerpendicularBisector(const xy& a, const xy& b, double* pdM, double* pdB, xy* pstMid)
{
    vMidpoint(a, b, pstMid);
    // Tested before the slope, so two equal points also return 1. Codes 1 and 2 leave *pdM and
    // *pdB unwritten.
    if (std::fabs(b.x - a.x) <= I_SLOPE_TOLERANCE)
        return 1;
    const double dSlopeAB = (b.y - a.y) / (b.x - a.x);
    if (std::fabs(dSlopeAB) <= I_SLOPE_TOLERANCE)
        return 2;
    *pdM = -1.0 / dSlopeAB;
    *pdB = pstMid->y - *pdM * pstMid->x;
    return 0;
}

double dMin(double a, double b) { return a <= b ? a : b; }

double dMax(double a, double b) { return a > b ? a : b; }

int iMin(int a, int b) { return a < b ? a : b; }

int iMax(int a, int b) { return a > b ? a : b; }

bool bNearlyEqual(double a, double b, double dTolerance) { return std::fabs(a - b) <= dTolerance; }

bool bNearlyEqualF(float a, float b, float fTolerance) { return std::fabs(a - b) <= fTolerance; }

bool bPercentEqual(float a, float b, float fPercent)
{
    const double dA = std::fabs(static_cast<double>(a));
    const double dB = std::fabs(static_cast<double>(b));
    constexpr double I_ZERO = 0.0001;
    if (dA < I_ZERO)
        return dB < I_ZERO;
    if (dB < I_ZERO)
        return false;
    // The factor 200 is 100 percent times the 2 of the mean. For 100 and 102 the result is 400 /
    // 202, about 1.98, which passes a limit of 2 but not one of 1.9.
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) * 200.0 / (dA + dB) < fPercent;
}

double dTimeOfDaySeconds(float fHHMMSS, double dStep)
{
    const double dT = fHHMMSS;
    // Splits the digits in pairs: 123456 gives 12 h, 34 min and 56 s, together 45296 s.
    const double dHours = std::trunc(dT / 10000.0);
    const double dRest = dT - 10000.0 * dHours;
    const double dMinutes = std::trunc(dRest / 100.0);
    double dSeconds = dRest - 100.0 * dMinutes;
    if (dStep > 0.0001)
        dSeconds = std::trunc(dSeconds / dStep + 0.5) * dStep;
    return 3600.0 * dHours + 60.0 * dMinutes + dSeconds;
}

float fTimeDifference(float fT1, float fT2)
{
    float fDiff = static_cast<float>(dTimeOfDaySeconds(fT1, 0.0) - dTimeOfDaySeconds(fT2, 0.0));
    // A negative difference means midnight lies between the two times: 10 (00:00:10) minus 235950
    // (23:59:50) is -86380, which becomes 20 s.
    if (fDiff < 0.0f)
        fDiff += static_cast<float>(I_SECONDS_PER_DAY);
    return fDiff;
}

int iReadQuotedString(char** ppcCursor, char* pcOut, int iMax)
{
    pcOut[0] = '\0';
    char* pc = *ppcCursor;
    int iScanned = 0;
    while (iScanned < iMax && *pc != '\0' && *pc != '"') {
        ++pc;
        ++iScanned;
    }
    // No opening quote within reach: the output stays empty and the cursor moves to where the scan
    // stopped.
    if (iScanned >= iMax || *pc != '"') {
        *ppcCursor = pc;
        return 0;
    }
    ++pc; // past the opening quote
    int iCopied = 0;
    while (iCopied < iMax && *pc != '\0') {
        if (*pc == '"') {
            // Looking one character ahead stays within the text, since the current one is a quote
            // and not the terminator.
            if (pc[1] != '"') {
                ++pc; // past the closing quote
                break;
            }
            ++pc; // a doubled quote stands for one
        }
        pcOut[iCopied++] = *pc++;
    }
    pcOut[iCopied] = '\0';
    *ppcCursor = pc;
    return iCopied;
}

bool bParseDouble(const char* pcText, double* pdOut)
{
    if (pcText == nullptr)
        return false;
    char* pcEnd = nullptr;
    const double dValue = strtod_l(pcText, &pcEnd, stCLocale());
    if (pcEnd == pcText)
        return false;
    // Makes ".0" and "-0" fail while "0.0" passes.
    if (dValue == 0.0 && pcText[0] != '0')
        return false;
    // "12 km" yields 12, but "12km" is refused.
    if (*pcEnd != '\0' && *pcEnd != ' ')
        return false;
    *pdOut = dValue;
    return true;
}

bool bParseFloat(const char* pcText, float* pfOut)
{
    // Parsing into a local keeps *pfOut unchanged on failure.
    double dValue = 0.0;
    if (!bParseDouble(pcText, &dValue))
        return false;
    *pfOut = static_cast<float>(dValue);
    return true;
}
