/*
 * Holds a place as easting and northing in one zone and hemisphere shared by all instances, and
 * converts to and from latitude and longitude through CGeodetic. Setters fill the fields and raise
 * the data and time bits; the latitude/longitude and time getters test those bits before they
 * answer. vInitialize and the latitude/longitude setters choose the frame when it is unset,
 * whereas vSetUTMPos and the coordinate getters assert that it is already there. Time is kept as
 * whole milliseconds and takes the float hhmmss form only on the way in or out.
 */
#include "core/Position.h"

#include "core/Cogo.h"
#include "core/Geodetic.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>

namespace {

constexpr double I_DEG_TO_RAD = CDefine::PI / 180.0;
constexpr double I_RAD_TO_DEG = 180.0 / CDefine::PI;
constexpr double I_TIME_LIMIT = 240000.1; // hhmmss.ss bound of a time of day
constexpr int I_MS_PER_DAY = 86400000;
constexpr double D_MAX_FROM_MERIDIAN = 3.5; // degrees of longitude either side of the frame's meridian

// The projection keeps seven decimals of a degree only near its meridian
// (they begin to drift some 3.8 degrees away).
bool bNearMeridian(double dLongitude, int iZone)
{
    // Within 180 degrees the remainder is the difference itself: only
    // longitudes given past the date line need it.
    const double dFromMeridian = dLongitude - CGeodetic::dGetCentralMeridian(iZone);
    if (std::fabs(dFromMeridian) <= D_MAX_FROM_MERIDIAN)
        return true;
    // Past the date line the plain difference is a full turn off: longitude 179.5 against zone 1's
    // meridian at -177 differs by 356.5, which the remainder brings to -3.5, still near.
    return std::fabs(std::remainder(dFromMeridian, 360.0)) <= D_MAX_FROM_MERIDIAN;
}

// hhmmss.ss -> milliseconds of the day, in double precision from the float.
// Defined for any input (callers refuse or assert times outside the day
// first): negative and NaN give 0, and the result stays inside the day (the
// float of 23:59:59.999 is 235960.0, a whole day).
int iHMSToMs(float fTimeHMS)
{
    const double t = fTimeHMS;
    if (!(t > 0.0))
        return 0;
    // Keeps huge values and infinity away from the cast to int below, which would be undefined for
    // them.
    if (t >= 1e6)
        return I_MS_PER_DAY - 1;
    // 123456.5 splits into h = 12, r = 3456.5, m = 34 and s = 56.5, which makes 45296500 ms.
    // 240000 makes 86400000 and is held at 86399999.
    const double h = std::trunc(t / 10000.0);
    const double r = t - 10000.0 * h;
    const double m = std::trunc(r / 100.0);
    const double s = r - 100.0 * m;
    return std::min(static_cast<int>(std::trunc((3600.0 * h + 60.0 * m + s) * 1000.0)), I_MS_PER_DAY - 1);
}

// Decimals a file line keeps of a degree, and how far (in their last unit) a
// near conversion must lie from a rounding tie, or from zero (the sign of
// "%.7f"), to give the exact conversion's digits: ten times its bound.
constexpr double D_FILE_SCALE = 1.0e7;
constexpr double D_TIE_MARGIN = 10.0 * CGeodetic::D_NEAR_ERROR_DEG * D_FILE_SCALE;

// Tells whether a nearly exact value settles the same seventh decimal as the exact one would.
// 45.12345678 scales to 451234567.8, 0.3 from the tie, and is settled; 45.12345675 lands on the
// tie and is not.
bool bSevenDecimalsDecided(double dDegrees)
{
    // |degrees| <= 360 here: the scaled value's truncation is exact, and so its fraction.
    const double dScaled = std::fabs(dDegrees * D_FILE_SCALE);
    if (!(dScaled >= D_TIE_MARGIN && dScaled < 1e10))
        return false;
    const double dFraction = dScaled - static_cast<double>(static_cast<long long>(dScaled));
    return std::fabs(dFraction - 0.5) >= D_TIE_MARGIN;
}

bool bLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

void vRefused(const char* pcWhat, const CPosition::SLatLonPos& st)
{
    std::cerr << "$PVLT,DBG,position refused (" << pcWhat << "): lat " << st.dLatitude << " lon " << st.dLongitude
              << " time " << st.fTimeHMS << std::endl;
}

} // namespace

CPosition::SLatLonPos::SLatLonPos(double dLat, double dLon, float fAlt, int iDate, float fTime)
    : fTimeHMS(fTime), dLatitude(dLat), dLongitude(dLon), fAltitude(fAlt), iYYDDD(iDate)
{
    assert(dLatitude>=-90.1);
    assert(dLatitude<=90.1);
    assert(dLongitude>=-180.1);
    assert(dLongitude<=180.1);
}

bool CPosition::bUTMValid()
{
    return iUTMZONE >= 1 && iUTMZONE <= 60 && (iHEMISPHERE == CDefine::SOUTH || iHEMISPHERE == CDefine::NORTH);
}

bool CPosition::bLatLonUsable(const SLatLonPos& st)
{
    // Written so that NaN fails every test.
    return st.dLatitude >= -90.0 && st.dLatitude <= 90.0 && st.dLongitude >= -180.0 && st.dLongitude < 180.0 &&
           st.fTimeHMS >= 0.0f && st.fTimeHMS < I_TIME_LIMIT;
}

bool CPosition::bNearFrame(double dLongitude)
{
    return !bUTMValid() || bNearMeridian(dLongitude, iUTMZONE);
}

bool CPosition::bNearFrame(double dLongitude, double dFirstLongitude)
{
    // The zone a position made now chooses (see the constructors).
    int iZone = iUTMZONE;
    if (iZone == 0)
        CGeodetic::iGetZone(dFirstLongitude, &iZone);
    return iZone != 0 && bNearMeridian(dLongitude, iZone);
}

CPosition::CPosition(const SUTMPos* pstUTMPos, int iDate) : iYYDDD(iDate) { vSetUTMPos(pstUTMPos); }

CPosition::CPosition(const SLatLonPos* pstLatLonPos)
{
    // Null leaves the object empty without a message, while a refused record is logged. The check
    // precedes the choice of frame, since a bad longitude would otherwise fix the zone for the
    // whole process.
    if (pstLatLonPos == nullptr || !bLatLonUsable(*pstLatLonPos)) {
        if (pstLatLonPos != nullptr)
            vRefused("range", *pstLatLonPos);
        return;
    }
    if (iUTMZONE == 0) {
        CGeodetic::iGetZone(pstLatLonPos->dLongitude, &iUTMZONE);
        iHEMISPHERE = pstLatLonPos->dLatitude >= 0.0 ? CDefine::NORTH : CDefine::SOUTH;
    }
    iSetLatLonPos(pstLatLonPos);
}

CPosition::CPosition(double dE, double dN, int iZone, int iHemisphere, float fAlt, float fTimeHMS)
{
    SUTMPos st;
    st.fTimeHMS = fTimeHMS;
    st.dNorthing = dN;
    st.dEasting = dE;
    st.fAltitude = fAlt;
    // -1 borrows the frame's value, so it needs a frame already chosen: before that the zone
    // passed on is 0 and trips vInitialize's assertion.
    vInitialize(st, iZone == -1 ? iUTMZONE : iZone, iHemisphere == -1 ? iHEMISPHERE : iHemisphere);
}

// 1001 is day 1 of 2001 in the YYDDD form, so these positions carry a date although the caller
// gives none.
CPosition::CPosition(const SUTMPos& stUTMPos, int iZone, int iHemisphere) : iYYDDD(1001)
{
    vInitialize(stUTMPos, iZone, iHemisphere);
}

// Stores the values as they are, so they must already belong to the frame; points from another
// zone go through vInitialize. The date is left alone.
void CPosition::vSetUTMPos(const SUTMPos* pstUTMPos)
{
    assert(bUTMValid());
    dEasting = pstUTMPos->dEasting;
    dNorthing = pstUTMPos->dNorthing;
    fAltitude = pstUTMPos->fAltitude;
    m_usBitFlags |= BIT_HAVE_DATA;
    assert(pstUTMPos->fTimeHMS >= 0.0);
    assert(pstUTMPos->fTimeHMS < 240000.1);
    vSetTimeHMS(pstUTMPos->fTimeHMS);
}

int CPosition::iSetLatLonPos(const SLatLonPos* pstLatLonPos)
{
    if (pstLatLonPos == nullptr || !bLatLonUsable(*pstLatLonPos)) {
        if (pstLatLonPos != nullptr)
            vRefused("range", *pstLatLonPos);
        return I_RES_BAD_LATLON;
    }
    if (iUTMZONE == 0)
        CGeodetic::iGetZone(pstLatLonPos->dLongitude, &iUTMZONE);
    // The frame's meridian, so a point beyond the zone border stays in the frame.
    const double dCentralMeridian = CGeodetic::dGetCentralMeridian(iUTMZONE) * I_DEG_TO_RAD;
    double dN = 0.0, dE = 0.0;
    CGeodetic::vLatLonToUTM(pstLatLonPos->dLatitude * I_DEG_TO_RAD, pstLatLonPos->dLongitude * I_DEG_TO_RAD, &dN,
                            &dE, dCentralMeridian, &iHEMISPHERE);
    dEasting = dE;
    dNorthing = dN;
    fAltitude = pstLatLonPos->fAltitude;
    iYYDDD = pstLatLonPos->iYYDDD;
    iMsOfDay = iHMSToMs(pstLatLonPos->fTimeHMS);
    m_usBitFlags |= BIT_HAVE_DATA | BIT_HAVE_TIME;
    return I_RES_SUCCESS;
}

// A point already in the frame is stored unchanged, which spares it the rounding of a double
// conversion; any other goes to latitude and longitude and back with the frame's meridian. A frame
// chosen here comes from the point's own zone.
void CPosition::vInitialize(const SUTMPos& stUTMPos, int iUTMZone, int iHemisphere)
{
    const int iZone = iUTMZone;
    assert(iUTMZone>=1);
    assert(iUTMZone<=60);
    if (!bUTMValid()) {
        iUTMZONE = iZone;
        iHEMISPHERE = iHemisphere == CDefine::SOUTH ? CDefine::SOUTH : CDefine::NORTH;
        assert(bUTMValid());
    }
    if (iZone == iUTMZONE && iHemisphere == iHEMISPHERE) {
        vSetUTMPos(&stUTMPos);
        return;
    }
    double dLat = 0.0, dLon = 0.0;
    // dLat and dLon are radians here and feed straight into vLatLonToUTM, so no degree factor
    // belongs between the two calls.
    CGeodetic::iUTMToLatLon(&dLat, &dLon, stUTMPos.dNorthing, stUTMPos.dEasting, iZone, iHemisphere);
    const double dCentralMeridian = CGeodetic::dGetCentralMeridian(iUTMZONE) * I_DEG_TO_RAD;
    SUTMPos st = stUTMPos;
    CGeodetic::vLatLonToUTM(dLat, dLon, &st.dNorthing, &st.dEasting, dCentralMeridian, &iHEMISPHERE);
    vSetUTMPos(&st);
}

int CPosition::iGetUTMPos(SUTMPos* pstUTMPos) const
{
    assert(bUTMValid() == true);
    pstUTMPos->dNorthing = dNorthing;
    pstUTMPos->dEasting = dEasting;
    pstUTMPos->fAltitude = fAltitude;
    pstUTMPos->fTimeHMS = fMsToHMS();
    return I_RES_SUCCESS;
}

CPosition::SUTMPos CPosition::stGetUTMPos() const
{
    SUTMPos st;
    iGetUTMPos(&st);
    return st;
}

int CPosition::iGetLatLonPos(SLatLonPos* pstLatLonPos) const
{
    if ((m_usBitFlags & BIT_HAVE_DATA) == 0)
        return I_RES_NO_DATA;
    assert(bUTMValid() == true);
    double dLat = 0.0, dLon = 0.0;
    CGeodetic::iUTMToLatLon(&dLat, &dLon, dNorthing, dEasting, iUTMZONE, iHEMISPHERE);
    pstLatLonPos->dLatitude = dLat * I_RAD_TO_DEG;
    pstLatLonPos->dLongitude = dLon * I_RAD_TO_DEG;
    pstLatLonPos->fAltitude = fAltitude;
    pstLatLonPos->fTimeHMS = fMsToHMS();
    pstLatLonPos->iYYDDD = iYYDDD;
    return I_RES_SUCCESS;
}

// Tries the near conversion first and falls back to the exact one when it fails or when either
// angle lies too close to a tie or to zero. The near call already yields degrees, hence no
// I_RAD_TO_DEG here.
int CPosition::iGetFileLatLonPos(SLatLonPos* pstLatLonPos) const
{
    if ((m_usBitFlags & BIT_HAVE_DATA) == 0)
        return I_RES_NO_DATA;
    assert(bUTMValid() == true);
    double dLat = 0.0, dLon = 0.0;
    if (!CGeodetic::bUTMToLatLonNear(&dLat, &dLon, dNorthing, dEasting, iUTMZONE, iHEMISPHERE) ||
        !bSevenDecimalsDecided(dLat) || !bSevenDecimalsDecided(dLon) || !(std::fabs(dLon) < 180.0))
        return iGetLatLonPos(pstLatLonPos);
    pstLatLonPos->dLatitude = dLat;
    pstLatLonPos->dLongitude = dLon;
    pstLatLonPos->fAltitude = fAltitude;
    pstLatLonPos->fTimeHMS = fMsToHMS();
    pstLatLonPos->iYYDDD = iYYDDD;
    return I_RES_SUCCESS;
}

// 0.0 is also a real latitude, so a caller that must tell the equator from a missing location
// needs iGetLatLonPos, which also gives both angles for one conversion.
double CPosition::dGetLatitude() const
{
    SLatLonPos st;
    return iGetLatLonPos(&st) == I_RES_SUCCESS ? st.dLatitude : 0.0;
}

double CPosition::dGetLongitude() const
{
    SLatLonPos st;
    return iGetLatLonPos(&st) == I_RES_SUCCESS ? st.dLongitude : 0.0;
}

int CPosition::iGetTime(SLatLonPos* pstLatLonPos) const
{
    if ((m_usBitFlags & BIT_HAVE_TIME) == 0)
        return I_RES_NO_DATA;
    pstLatLonPos->fTimeHMS = fMsToHMS();
    pstLatLonPos->iYYDDD = iYYDDD;
    pstLatLonPos->dLatitude = 0.0;
    pstLatLonPos->dLongitude = 0.0;
    pstLatLonPos->fAltitude = 0.0f;
    return I_RES_SUCCESS;
}

void CPosition::vSetTimeHMS(float fTimeHMS)
{
    iMsOfDay = iHMSToMs(fTimeHMS);
    m_usBitFlags |= BIT_HAVE_TIME;
}

void CPosition::vSetMsOfDay(int iMs)
{
    iMsOfDay = iMs;
    m_usBitFlags |= BIT_HAVE_TIME;
}

// Splits in integers and joins in float: 45296500 gives h = 12, m = 34 and r = 56500, hence 123456
// + 0.5.
float CPosition::fMsToHMS() const
{
    const int h = iMsOfDay / 3600000;
    const int m = (iMsOfDay - 3600000 * h) / 60000;
    const int r = iMsOfDay - 3600000 * h - 60000 * m;
    return static_cast<float>(10000 * h + 100 * m + r / 1000) + static_cast<float>(r % 1000) * 0.001f;
}

// Built in double because the product outgrows an int: day 60 of 2024 at 12:34:56.5 gives
// 24060123456.5.
double CPosition::dGetDateTimeStamp() const { return iYYDDD * 1000000.0 + fMsToHMS(); }

// Steps one day at a time, so the cost grows with the size of iDays. 24366 plus one day overruns
// the 366 days of 2024 and becomes 25001. Going back, the year is lowered before its length is
// looked up, so 25001 returns to 24366.
void CPosition::vAddDays(int iDays)
{
    int iYear = iYYDDD / 1000 + 2000;
    int iDay = iYYDDD % 1000;
    for (; iDays > 0; --iDays) {
        if (++iDay > (bLeapYear(iYear) ? 366 : 365)) {
            iDay = 1;
            ++iYear;
        }
    }
    for (; iDays < 0; ++iDays) {
        if (--iDay <= 0) {
            --iYear;
            iDay = bLeapYear(iYear) ? 366 : 365;
        }
    }
    iYYDDD = (iYear - 2000) * 1000 + iDay;
}

// The result describes the bits after the action: toggling 3 while only 1 is set leaves 2 and
// returns 1. An unknown action asserts; with assertions compiled out it changes nothing.
int CPosition::iFlagState(unsigned int uiBits, int iAction)
{
    const auto usBits = static_cast<unsigned short>(uiBits);
    switch (iAction) {
    case CDefine::I_BIT_NO_CHANGE:
        break;
    case CDefine::I_BIT_SET_ON:
        m_usBitFlags |= usBits;
        break;
    case CDefine::I_BIT_SET_OFF:
        m_usBitFlags &= static_cast<unsigned short>(~usBits);
        break;
    case CDefine::I_BIT_TOGGLE:
        m_usBitFlags ^= usBits;
        break;
    default:
        assert(iAction == CDefine::I_BIT_NO_CHANGE || iAction == CDefine::I_BIT_SET_ON ||
               iAction == CDefine::I_BIT_SET_OFF || iAction == CDefine::I_BIT_TOGGLE);
    }
    return (m_usBitFlags & usBits) != 0 ? 1 : 0;
}

void CPosition::vStoreGrid(double dE, double dN)
{
    assert(bUTMValid());
    dEasting = dE;
    dNorthing = dN;
    m_usBitFlags |= BIT_HAVE_DATA | BIT_HAVE_TIME;
}

void CPosition::vOffset(double dEast, double dNorth) { vStoreGrid(dEasting + dEast, dNorthing + dNorth); }

// Writes the pair directly rather than through vStoreGrid, so it neither asserts a frame nor marks
// the position as having data.
void CPosition::vMove(double dBearing, double dDistance, int /*iUnused*/)
{
    const xy clTo = CCogo::stPointAt(xy(dEasting, dNorthing), dBearing, -dDistance);
    dEasting = clTo.x;
    dNorthing = clTo.y;
}

double CPosition::dGetMagnitude() const { return std::sqrt(dEasting * dEasting + dNorthing * dNorthing); }

// Altitude, time, date and flags play no part. Because of the tolerance, a == b and b == c do not
// imply a == c.
bool CPosition::operator==(const CPosition& o) const
{
    return std::fabs(dEasting - o.dEasting) <= 1e-5 && std::fabs(dNorthing - o.dNorthing) <= 1e-5;
}

// Unlike operator-, this keeps the left side's altitude, date, time and flags.
CPosition& CPosition::operator-=(const CPosition& o)
{
    dEasting -= o.dEasting;
    dNorthing -= o.dNorthing;
    return *this;
}

// Asserts no frame, because sums and differences work as plain vectors; the flags are set whatever
// the operands had.
CPosition CPosition::clGridOnly(double dE, double dN)
{
    CPosition cl;
    cl.dEasting = dE;
    cl.dNorthing = dN;
    cl.m_usBitFlags = BIT_HAVE_DATA | BIT_HAVE_TIME;
    return cl;
}

CPosition CPosition::operator+(const CPosition& o) const { return clGridOnly(dEasting + o.dEasting, dNorthing + o.dNorthing); }
CPosition CPosition::operator-(const CPosition& o) const { return clGridOnly(dEasting - o.dEasting, dNorthing - o.dNorthing); }
CPosition CPosition::operator*(double d) const { return clGridOnly(dEasting * d, dNorthing * d); }
CPosition CPosition::operator/(double d) const { return clGridOnly(dEasting / d, dNorthing / d); }

// From 16384 upwards neighbouring floats lie about 0.002 or more apart, so there only identical
// values pass.
bool CPosition::bNearlyEqual(float a, float b) { return std::fabs(a - b) <= 0.001f; }
