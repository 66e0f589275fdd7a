// A place the system knows about: easting and northing (metres) in the one
// UTM zone and hemisphere that hold for the whole program, with altitude, date
// and time of day. Latitude/longitude exist only at the edges: a fix or a file
// record is converted once into the program-wide frame and back for output.
//
// The frame (iUTMZONE, iHEMISPHERE) is chosen by the first operation that needs
// it and never changes while the process runs. A point beyond the zone border
// is projected with the frame's central meridian, not in its own zone.
#pragma once

#include "core/Define.h"
#include "geometry/xy.h"

class CPosition {
public:
    // Time of day as hhmmss.ss (hours x 10000 + minutes x 100 + seconds).
    struct SUTMPos {
        float fTimeHMS = 0.0f;
        double dNorthing = 0.0; // false northing included
        double dEasting = 0.0;
        float fAltitude = 0.0f;
    };

    struct SLatLonPos {
        float fTimeHMS = 0.0f;
        double dLatitude = 0.0;  // degrees, north positive
        double dLongitude = 0.0; // degrees, east positive
        float fAltitude = 0.0f;
        int iYYDDD = 0; // (year - 2000) x 1000 + day of the year; 0 = no date

        SLatLonPos() = default;
        // For values the program made itself: asserts the latitude and
        // longitude ranges. Values from a receiver or a file are filled into a
        // default record and checked with bLatLonUsable() instead.
        SLatLonPos(double dLat, double dLon, float fAlt, int iDate, float fTime);
    };

    enum : unsigned short {
        BIT_HAVE_DATA = 1, // easting and northing are set
        BIT_HAVE_TIME = 2, // the time of day is set
    };

    enum {
        I_RES_SUCCESS = 0,
        I_RES_NO_DATA = 1,       // no location (or no time) to hand out
        I_RES_BAD_LATLON = 2,    // a latitude/longitude record refused (position untouched)
    };

    // Program-wide frame: zone 1..60 and CDefine::SOUTH / NORTH; 0 = not chosen.
    static inline int iUTMZONE = 0;
    static inline int iHEMISPHERE = 0;
    static bool bUTMValid();

    // True for a record that can be converted: latitude in [-90, 90],
    // longitude in [-180, 180) (180 itself would be zone 61), both finite, and
    // a time of day in [0, 240000.1).
    static bool bLatLonUsable(const SLatLonPos& stPos);
    // True when no frame is chosen yet or the longitude (degrees) lies within
    // 3.5 degrees of the frame's central meridian: only there does a position
    // converted into the frame come back to the seven decimals a file keeps.
    // The job file readers refuse positions farther out.
    static bool bNearFrame(double dLongitude);
    // The same for a position read together with a first one (the second
    // point of a line): in the frame the first one chooses when none is
    // chosen yet, without choosing it.
    static bool bNearFrame(double dLongitude, double dFirstLongitude);

    // Bearing (clockwise from grid north) of the recorded segment that starts
    // here; kept for the guidance code, untouched by this class.
    double dSegmentBearing = 0.0;
    int iYYDDD = 0;
    double dEasting = 0.0;
    double dNorthing = 0.0;
    float fAltitude = 0.0f;
    // BIT_HAVE_DATA, BIT_HAVE_TIME; the other bits belong to the holder (0x80: hazard point).
    unsigned short m_usBitFlags = BIT_HAVE_TIME;
    int iMsOfDay = 0; // 0..86 399 999

    CPosition() = default;
    CPosition(const CPosition&) = default;
    CPosition& operator=(const CPosition&) = default;
    virtual ~CPosition() = default;

    CPosition(const SUTMPos* pstUTMPos, int iDate);
    // Chooses the frame when none is chosen (zone of this longitude, north for
    // latitude >= 0). A record bLatLonUsable() refuses leaves the position
    // empty and the frame untouched.
    explicit CPosition(const SLatLonPos* pstLatLonPos);
    // Zone or hemisphere -1 stands for the program-wide value.
    CPosition(double dE, double dN, int iZone, int iHemisphere, float fAlt = 0.0f, float fTimeHMS = 0.0f);
    CPosition(const SUTMPos& stUTMPos, int iZone, int iHemisphere);

    void vSetUTMPos(const SUTMPos* pstUTMPos);
    void vAssignUTM(const SUTMPos* pstUTMPos) { vSetUTMPos(pstUTMPos); }
    // Converts into the frame (choosing it when none is chosen). Returns
    // I_RES_BAD_LATLON, with the position and the frame untouched, for a record
    // that bLatLonUsable() refuses.
    int iSetLatLonPos(const SLatLonPos* pstLatLonPos);
    void vSetLatLonPos(const SLatLonPos* pstLatLonPos) { (void)iSetLatLonPos(pstLatLonPos); }
    // A point given in any zone and hemisphere, re-projected into the frame
    // when they differ (the frame is chosen from them when none is chosen).
    void vInitialize(const SUTMPos& stUTMPos, int iZone, int iHemisphere);

    int iGetUTMPos(SUTMPos* pstUTMPos) const;
    SUTMPos stGetUTMPos() const;
    // I_RES_NO_DATA (record untouched) without a location.
    int iGetLatLonPos(SLatLonPos* pstLatLonPos) const;
    // The latitude and longitude that a file line keeps (seven decimals):
    // values that give the same digits and sign as those of iGetLatLonPos,
    // whether rounded as value x 1e7 or printed with "%.7f", and the same
    // answers to the writers' range checks. For runs of points near each
    // other they come from CGeodetic::bUTMToLatLonNear, a value within
    // 1e-3 of the seven decimals' rounding tie (or of zero) from the exact
    // conversion. The rest of the record as iGetLatLonPos.
    int iGetFileLatLonPos(SLatLonPos* pstLatLonPos) const;
    // Degrees; 0 without a location.
    double dGetLatitude() const;
    double dGetLongitude() const;
    // Time and date with latitude, longitude and altitude 0; I_RES_NO_DATA without a time.
    int iGetTime(SLatLonPos* pstLatLonPos) const;

    void vSetTimeHMS(float fTimeHMS);
    void vSetMsOfDay(int iMs);
    // Time of day as hhmmss.sss (float, so only as exact as about 1/64 s).
    float fMsToHMS() const;
    // YYDDD x 1 000 000 + hhmmss.sss: sorts by date and time.
    double dGetDateTimeStamp() const;
    double dGetYYDDDHMS() const { return dGetDateTimeStamp(); }
    // Moves the date by whole days across year ends (Gregorian leap years).
    void vAddDays(int iDays);

    // Applies a CDefine::I_BIT_* action to the bits; returns whether any of them is set.
    int iFlagState(unsigned int uiBits, int iAction);
    // Whether any of the bits is set (the action I_BIT_NO_CHANGE).
    int iFlagState(unsigned int uiBits) const { return (m_usBitFlags & uiBits) != 0 ? 1 : 0; }
    void vSetFlag(unsigned int uiBits) { iFlagState(uiBits, CDefine::I_BIT_SET_ON); }
    void vClearFlag(unsigned int uiBits) { iFlagState(uiBits, CDefine::I_BIT_SET_OFF); }
    void vToggleFlag(unsigned int uiBits) { iFlagState(uiBits, CDefine::I_BIT_TOGGLE); }
    bool bTestFlag(unsigned int uiBits) const { return (m_usBitFlags & uiBits) != 0; }

    // Adds metres east and north; sets both flags.
    void vOffset(double dEast, double dNorth);
    void vOffset(const xy& clVector) { vOffset(clVector.x, clVector.y); }
    // dDistance metres along dBearing (clockwise from grid north); flags unchanged.
    // The third argument is not used.
    void vMove(double dBearing, double dDistance, int iUnused = 0);

    // The position read as a vector from the grid origin.
    double dGetMagnitude() const;

    // Equal when easting and northing each differ by at most 1e-5 m.
    bool operator==(const CPosition& o) const;
    bool operator!=(const CPosition& o) const { return !(*this == o); }
    CPosition& operator-=(const CPosition& o);
    // Componentwise on easting/northing; altitude, date and time 0, flags DATA | TIME.
    CPosition operator+(const CPosition& o) const;
    CPosition operator-(const CPosition& o) const;
    CPosition operator*(double d) const;
    CPosition operator/(double d) const;

    // Within 0.001.
    static bool bNearlyEqual(float a, float b);

protected:
    // New easting/northing with both flags set, keeping the exact time of day.
    void vStoreGrid(double dE, double dN);
    // A computed position (operators): grid only, altitude, date and time 0.
    static CPosition clGridOnly(double dE, double dN);
};
