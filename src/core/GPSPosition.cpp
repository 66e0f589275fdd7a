#include "core/GPSPosition.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

CGPSPosition::CGPSPosition(const SUTMPos* pstUTMPos, int iFixQuality)
    : CPosition(pstUTMPos, 0), iDiffStatus(iFixQuality), iDifferential(iFixQuality >= 2 ? 1 : 0)
{
}

CGPSPosition::CGPSPosition(const SLatLonPos* pstLatLonPos, int iFixQuality)
    : CPosition(pstLatLonPos), iDiffStatus(iFixQuality), iDifferential(iFixQuality >= 2 ? 1 : 0)
{
}

void CGPSPosition::vReset()
{
    const double dBearing = dSegmentBearing;
    *this = CGPSPosition();
    dSegmentBearing = dBearing;
    m_usBitFlags = 0;
    vSetMsOfDay(0);
    iDiffStatus = 1;
    iFixMode = 1;
}

double CGPSPosition::dGetSecondsOfDay(double dStep) const
{
    // From the millisecond of the day, in integers: the float hhmmss.ss form
    // holds 1/64 s late in the day, and a time half a step off the grid
    // (10 Hz at hh:mm:ss.05) would round up or down by the float's error.
    const long long llMinuteMs = iMsOfDay / 60000 * 60000LL;
    long long llSecondMs = iMsOfDay - llMinuteMs;
    if (dStep > 1e-4) {
        const long long llStep = std::max(1LL, std::llround(dStep * 1000.0));
        llSecondMs = (llSecondMs + llStep / 2) / llStep * llStep;
    }
    return static_cast<double>(llMinuteMs + llSecondMs) / 1000.0;
}

double CGPSPosition::dGetTimeDifference(double a, double b) { return a < b ? a - b + 86400.0 : a - b; }

bool CGPSPosition::bIsUnreal(const SLatLonPos* pstLatLonPos)
{
    return std::fabs(pstLatLonPos->dLatitude) <= 0.01 && std::fabs(pstLatLonPos->dLongitude) <= 0.01 &&
           std::fabs(pstLatLonPos->fAltitude) <= 0.01;
}

void CGPSPosition::vSetUnreal(SLatLonPos* pstLatLonPos)
{
    pstLatLonPos->dLatitude = 0.0;
    pstLatLonPos->dLongitude = 0.0;
    pstLatLonPos->fAltitude = 0.0f;
}

std::ostream& operator<<(std::ostream& os, const CGPSPosition& clPos)
{
    const std::streamsize iOld = os.precision(10);
    os << '[' << clPos.iMsOfDay << ';' << clPos.iDiffStatus;
    if (clPos.iDiffStatus > 0)
        os << ';' << clPos.dGetLatitude() << ';' << clPos.dGetLongitude() << ';' << clPos.fAltitude;
    os << ']';
    os.precision(iOld);
    return os;
}

namespace {

bool bExpect(std::istream& is, char cWanted)
{
    char c = 0;
    if (!(is >> c))
        return false;
    if (c != cWanted) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

} // namespace

std::istream& operator>>(std::istream& is, CGPSPosition& clPos)
{
    int iMs = 0, iQuality = 0;
    if (!bExpect(is, '[') || !(is >> iMs))
        return is;
    if (iMs < 0 || iMs >= 86400000) {
        is.setstate(std::ios::failbit);
        return is;
    }
    clPos.vSetMsOfDay(iMs);
    if (!bExpect(is, ';') || !(is >> iQuality))
        return is;
    clPos.iDiffStatus = iQuality;
    if (iQuality < 1) {
        // A time without a position; take its closing bracket so that the
        // next record of a stream can be read.
        if (is.peek() == ']')
            is.get();
        return is;
    }
    CPosition::SLatLonPos st;
    if (!bExpect(is, ';') || !(is >> st.dLatitude) || !bExpect(is, ';') || !(is >> st.dLongitude) ||
        !bExpect(is, ';') || !(is >> st.fAltitude) || !bExpect(is, ']'))
        return is;
    st.fTimeHMS = clPos.fMsToHMS();
    st.iYYDDD = 0;
    if (clPos.iSetLatLonPos(&st) != CPosition::I_RES_SUCCESS) {
        is.setstate(std::ios::failbit);
        return is;
    }
    // The float time of the record is coarser than the milliseconds read.
    clPos.vSetMsOfDay(iMs);
    clPos.iDifferential = iQuality >= 2 ? 1 : 0;
    return is;
}
