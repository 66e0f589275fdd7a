// Conversions between geographic coordinates on the WGS 84 ellipsoid and
// Universal Transverse Mercator grid coordinates. Angles in radians unless a
// name says degrees; grid values in metres, false easting and (southern
// hemisphere) false northing included.
#pragma once

class CGeodetic {
public:
    virtual ~CGeodetic() = default;

    static constexpr double I_SEMI_MAJOR = 6378137.0;
    static constexpr double I_SEMI_MINOR = 6356752.314;
    static constexpr double I_E2 = (I_SEMI_MAJOR * I_SEMI_MAJOR - I_SEMI_MINOR * I_SEMI_MINOR) /
                                   (I_SEMI_MAJOR * I_SEMI_MAJOR);
    static constexpr double I_EP2 = (I_SEMI_MAJOR * I_SEMI_MAJOR - I_SEMI_MINOR * I_SEMI_MINOR) /
                                    (I_SEMI_MINOR * I_SEMI_MINOR);
    static constexpr double I_K0 = 0.9996;
    static constexpr double I_FALSE_EASTING = 500000.0;
    static constexpr double I_FALSE_NORTHING_SOUTH = 10000000.0;

    // Writes zone = truncate((longitude + 180) / 6 + 1) and returns that zone's
    // central meridian in degrees. Longitude 180 gives zone 61, which is no UTM
    // zone: callers check the range. A longitude that is not a number, or far
    // outside the globe, gives zone 0.
    static int iGetZone(double dLongitudeDeg, int* piZone);
    static double dGetCentralMeridian(int iZone);

    // Meridian arc from the equator to the latitude (m).
    static double dMeridianArc(double dLatitude);

    // Forward conversion with the given central meridian (radians). The
    // hemisphere is in/out: 0 lets the northing choose it (north for a
    // northing >= 0, else south with the false northing added); SOUTH always
    // adds the false northing; NORTH never does.
    static void vLatLonToUTM(double dLatitude, double dLongitude, double* pdNorthing, double* pdEasting,
                             double dCentralMeridian, int* piHemisphere);

    // Inverse conversion in the zone and hemisphere given; returns 0.
    static int iUTMToLatLon(double* pdLatitude, double* pdLongitude, double dNorthing, double dEasting, int iZone,
                            int iHemisphere);

    // Forward conversion by a local approximation around a cached reference
    // point: the ground step from it, turned and scaled onto the grid by the
    // grid's convergence and scale there (to second order), within 1 mm of
    // vLatLonToUTM. The reference is rebuilt, exactly, when the point is more
    // than 100 m from it north or east, or when another meridian or
    // hemisphere is asked for.
    static void vLatLonToUTMFast(double dLatitude, double dLongitude, double* pdNorthing, double* pdEasting,
                                 double dCentralMeridian, int* piHemisphere);

    // Largest difference (degrees) between bUTMToLatLonNear's answer and
    // iUTMToLatLon's converted to degrees, where it answers at all.
    static constexpr double D_NEAR_ERROR_DEG = 1.0e-11;
    // Inverse conversion for runs of points near each other (tracks,
    // boundaries), in degrees: biquadratic interpolation between exact
    // conversions (iUTMToLatLon) at the nodes of a 64 m lattice of the grid,
    // kept in a cache (process-wide, one thread), within D_NEAR_ERROR_DEG of
    // the exact result. False, with nothing written, where it does not hold
    // that bound (beyond 80 degrees of latitude, more than 700 km from the
    // central meridian) or where no nodes are cached yet and the point before
    // was not near this one: the caller converts exactly then.
    static bool bUTMToLatLonNear(double* pdLatitudeDeg, double* pdLongitudeDeg, double dNorthing, double dEasting,
                                 int iZone, int iHemisphere);
};
