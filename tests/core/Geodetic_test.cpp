#include "core/Define.h"
#include "core/Geodetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr double D2R = CDefine::PI / 180.0;
constexpr double R2D = 180.0 / CDefine::PI;

struct SGridCase {
    const char* pcName;
    double dLat, dLon;
    int iZone;   // zone whose central meridian is used
    int iHemisphere;
    double dEasting, dNorthing;
};

const SGridCase s_astCases[] = {
    {"50N 9.5E", 50.0, 9.5, 32, CDefine::NORTH, 535833.459, 5538750.477},
    {"33S 151.2E", -33.0, 151.2, 56, CDefine::SOUTH, 331840.159, 6347274.133},
    {"45N 93W on the meridian", 45.0, -93.0, 15, CDefine::NORTH, 500000.000, 4982950.400},
    {"50N 12.2E in zone 32", 50.0, 12.2, 32, CDefine::NORTH, 729314.015, 5543538.527},
};

} // namespace

TEST(Geodetic, MeridianArcAt45Degrees)
{
    EXPECT_NEAR(CGeodetic::dMeridianArc(45.0 * D2R), 4984944.378, 0.0005);
    EXPECT_EQ(CGeodetic::dMeridianArc(0.0), 0.0);
    EXPECT_DOUBLE_EQ(CGeodetic::I_E2, 0.006694380066764658);
}

TEST(Geodetic, ForwardAndBackOnKnownPoints)
{
    for (const SGridCase& c : s_astCases) {
        SCOPED_TRACE(c.pcName);
        int iZone = 0;
        CGeodetic::iGetZone(c.dLon, &iZone);
        if (c.dLon != 12.2) {
            EXPECT_EQ(iZone, c.iZone);
        }
        int iHemisphere = 0; // chosen by the conversion
        double dN = 0, dE = 0;
        CGeodetic::vLatLonToUTM(c.dLat * D2R, c.dLon * D2R, &dN, &dE, CGeodetic::dGetCentralMeridian(c.iZone) * D2R,
                                &iHemisphere);
        EXPECT_EQ(iHemisphere, c.iHemisphere);
        EXPECT_NEAR(dE, c.dEasting, 0.0005);
        EXPECT_NEAR(dN, c.dNorthing, 0.0005);

        double dLat = 0, dLon = 0;
        EXPECT_EQ(CGeodetic::iUTMToLatLon(&dLat, &dLon, dN, dE, c.iZone, iHemisphere), 0);
        // 3.2 degrees off the meridian the inverse series is good to about 1e-8 degrees.
        const double dTol = c.dLon == 12.2 ? 1e-8 : c.dLat == 50.0 ? 1e-12 : 1e-9;
        EXPECT_NEAR(dLat * R2D, c.dLat, dTol);
        EXPECT_NEAR(dLon * R2D, c.dLon, dTol);
    }
}

TEST(Geodetic, OnTheMeridianEastingIsExactlyFalseEasting)
{
    int iHemisphere = CDefine::NORTH;
    double dN = 0, dE = 0;
    CGeodetic::vLatLonToUTM(45.0 * D2R, -93.0 * D2R, &dN, &dE, -93.0 * D2R, &iHemisphere);
    EXPECT_EQ(dE, 500000.0);
}

TEST(Geodetic, HemisphereGivenDecidesTheFalseNorthing)
{
    double dN = 0, dE = 0;
    int iNorth = CDefine::NORTH;
    CGeodetic::vLatLonToUTM(-1.0 * D2R, 9.0 * D2R, &dN, &dE, 9.0 * D2R, &iNorth);
    EXPECT_LT(dN, 0.0); // a northern frame gives a point south of the equator a negative northing
    int iSouth = CDefine::SOUTH;
    double dNS = 0;
    CGeodetic::vLatLonToUTM(1.0 * D2R, 9.0 * D2R, &dNS, &dE, 9.0 * D2R, &iSouth);
    EXPECT_GT(dNS, 10000000.0);
    EXPECT_EQ(iSouth, CDefine::SOUTH);
}

// Round trips over a zone, poles of UTM included. The inverse longitude series
// ends at the fifth power, which limits it near the zone edges.
TEST(Geodetic, RoundTripsInsideAZone)
{
    double dWorstInner = 0, dWorstEdge = 0;
    for (int iHemi = CDefine::SOUTH; iHemi <= CDefine::NORTH; ++iHemi) {
        for (double dLat = -80.0; dLat <= 84.0; dLat += 0.5) {
            for (double dOff = -3.0; dOff <= 3.0; dOff += 0.25) {
                int iHemisphere = 0;
                double dN = 0, dE = 0;
                CGeodetic::vLatLonToUTM(dLat * D2R, (9.0 + dOff) * D2R, &dN, &dE, 9.0 * D2R, &iHemisphere);
                double dLatBack = 0, dLonBack = 0;
                CGeodetic::iUTMToLatLon(&dLatBack, &dLonBack, dN, dE, 32, iHemisphere);
                const double dErr =
                    std::fmax(std::fabs(dLatBack * R2D - dLat), std::fabs(dLonBack * R2D - 9.0 - dOff));
                double& dWorst = std::fabs(dOff) <= 2.0 ? dWorstInner : dWorstEdge;
                dWorst = std::fmax(dWorst, dErr);
            }
        }
    }
    EXPECT_LT(dWorstInner, 1e-9);
    EXPECT_LT(dWorstEdge, 1e-8);
}

TEST(Geodetic, ZoneOfALongitude)
{
    struct {
        double dLon;
        int iZone;
        int iMeridian;
    } const astCases[] = {
        {-180.0, 1, -177}, {-174.0, 2, -171}, {0.0, 31, 3}, {8.5, 32, 9}, {179.999, 60, 177},
        {180.0, 61, 183}, // not a UTM zone: callers refuse it
    };
    for (const auto& c : astCases) {
        int iZone = -1;
        EXPECT_EQ(CGeodetic::iGetZone(c.dLon, &iZone), c.iMeridian) << c.dLon;
        EXPECT_EQ(iZone, c.iZone) << c.dLon;
    }
    int iZone = -1;
    CGeodetic::iGetZone(std::nan(""), &iZone);
    EXPECT_EQ(iZone, 0);
    CGeodetic::iGetZone(1e300, &iZone);
    EXPECT_EQ(iZone, 0);
}

TEST(Geodetic, FastConversionNearItsReference)
{
    const double dCm = 9.0 * D2R;
    int iHemisphere = 0;
    double dN0 = 0, dE0 = 0;
    CGeodetic::vLatLonToUTMFast(50.0 * D2R, 9.5 * D2R, &dN0, &dE0, dCm, &iHemisphere);
    EXPECT_NEAR(dE0, 535833.459, 0.0005); // the first call converts exactly
    EXPECT_EQ(iHemisphere, CDefine::NORTH);

    // About 50 m north-east: the local approximation, within a millimetre.
    const double dLat = 50.0 + 0.00045, dLon = 9.5 + 0.0007;
    double dN = 0, dE = 0, dNx = 0, dEx = 0;
    int iH = CDefine::NORTH, iHx = CDefine::NORTH;
    CGeodetic::vLatLonToUTMFast(dLat * D2R, dLon * D2R, &dN, &dE, dCm, &iH);
    CGeodetic::vLatLonToUTM(dLat * D2R, dLon * D2R, &dNx, &dEx, dCm, &iHx);
    EXPECT_NEAR(dE, dEx, 0.001);
    EXPECT_NEAR(dN, dNx, 0.001);
    EXPECT_NE(dE, dEx);

    // More than 100 m from the reference: rebuilt there, so exact again.
    CGeodetic::vLatLonToUTMFast((dLat + 0.01) * D2R, dLon * D2R, &dN, &dE, dCm, &iH);
    CGeodetic::vLatLonToUTM((dLat + 0.01) * D2R, dLon * D2R, &dNx, &dEx, dCm, &iHx);
    EXPECT_EQ(dE, dEx);
    EXPECT_EQ(dN, dNx);

    // Another meridian must not reuse the reference of the first one.
    iH = 0;
    CGeodetic::vLatLonToUTMFast(dLat * D2R, dLon * D2R, &dN, &dE, 15.0 * D2R, &iH);
    CGeodetic::vLatLonToUTM(dLat * D2R, dLon * D2R, &dNx, &dEx, 15.0 * D2R, &iHx);
    EXPECT_EQ(dE, dEx);
    EXPECT_EQ(dN, dNx);
}

// Over its whole reach (100 m north and east of its reference), anywhere in
// the zone, the fast conversion agrees with the exact one within 1 mm: the
// grid's convergence and scale are applied to the step. (A step taken on the
// ellipsoid alone is 0.9 m off at 0.5 degrees from the central meridian and
// 5.3 m at 3 degrees, at 50 degrees north.)
TEST(Geodetic, FastConversionAgreesWithTheExactOneOverItsReach)
{
    const double dCm = 9.0; // zone 32
    const double adLatitudes[] = {-80.0, -45.0, -0.0004, 0.3, 30.0, 50.0, 64.0, 84.0};
    const double adOffsets[] = {-3.0, -0.5, 0.0, 0.5, 1.7, 3.0}; // from the central meridian (degrees)
    const double adSteps[] = {-99.0, -60.0, -20.0, 0.0, 20.0, 60.0, 99.0};   // ground metres
    for (const double dLat0 : adLatitudes) {
        for (const double dOffset : adOffsets) {
            const double dLon0 = dCm + dOffset;
            // A reference point far from the last one: the cache is built there.
            int iHemisphere = 0;
            double dN = 0, dE = 0;
            CGeodetic::vLatLonToUTMFast(dLat0 * D2R, dLon0 * D2R, &dN, &dE, dCm * D2R, &iHemisphere);
            // Radii of curvature of the reference latitude: metres per radian
            // north and east, so that every step stays within the reach.
            const double s = std::sin(dLat0 * D2R);
            const double w = 1.0 - CGeodetic::I_E2 * s * s;
            const double dRho = CGeodetic::I_SEMI_MAJOR * (1.0 - CGeodetic::I_E2) / std::pow(w, 1.5);
            const double dParallel = CGeodetic::I_SEMI_MAJOR / std::sqrt(w) * std::cos(dLat0 * D2R);
            double dWorst = 0.0;
            for (const double u : adSteps) {
                for (const double v : adSteps) {
                    const double dLat = dLat0 * D2R + v / dRho;
                    const double dLon = dLon0 * D2R + u / dParallel;
                    int iH = iHemisphere, iHx = iHemisphere;
                    double dNf = 0, dEf = 0, dNx = 0, dEx = 0;
                    CGeodetic::vLatLonToUTMFast(dLat, dLon, &dNf, &dEf, dCm * D2R, &iH);
                    CGeodetic::vLatLonToUTM(dLat, dLon, &dNx, &dEx, dCm * D2R, &iHx);
                    EXPECT_EQ(iH, iHemisphere);
                    dWorst = std::max(dWorst, std::hypot(dEf - dEx, dNf - dNx));
                }
            }
            EXPECT_LT(dWorst, 0.001) << dLat0 << " N, " << dOffset << " degrees from the central meridian";
        }
    }
}

namespace {

// A track of iPoints points of the grid (metres), dStep apart, turning
// slowly, starting at latitude/longitude (degrees) in the zone's frame.
std::vector<std::pair<double, double>> vTrack(double dLat0, double dLon0, int iZone, int iHemisphere, int iPoints,
                                              double dStep, unsigned int uiSeed)
{
    double dN = 0.0, dE = 0.0;
    int iH = iHemisphere;
    CGeodetic::vLatLonToUTM(dLat0 * D2R, dLon0 * D2R, &dN, &dE, CGeodetic::dGetCentralMeridian(iZone) * D2R, &iH);
    std::mt19937 clRandom(uiSeed);
    double dHeading = 0.001 * static_cast<double>(clRandom() % 6283);
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < iPoints; ++i) {
        v.emplace_back(dN, dE);
        dHeading += 0.0001 * (static_cast<double>(clRandom() % 201) - 100.0);
        dN += dStep * std::cos(dHeading);
        dE += dStep * std::sin(dHeading);
    }
    return v;
}

} // namespace

// Tracks over the latitudes and zones a job can lie in, up to 3.5 degrees
// from the central meridian and beyond: wherever the near conversion
// answers, it is within its bound of the exact one; beyond 80 degrees, and
// for lone points, it leaves the conversion to the caller.
TEST(Geodetic, NearInverseStaysWithinItsBoundOfTheExactOne)
{
    const double adLatitudes[] = {-79.5, -60.0, -33.0, -0.001, 0.2, 20.0, 45.0, 50.0, 70.0, 79.5};
    const double adOffsets[] = {0.0, 1.5, -3.5, 3.5, 6.0};
    const int aiZones[] = {1, 32, 60};
    unsigned int uiSeed = 1;
    for (const int iZone : aiZones) {
        for (const double dLat0 : adLatitudes) {
            for (const double dOffset : adOffsets) {
                const int iHemisphere = dLat0 < 0.0 ? CDefine::SOUTH : CDefine::NORTH;
                const auto vPoints = vTrack(dLat0, CGeodetic::dGetCentralMeridian(iZone) + dOffset, iZone, iHemisphere,
                                            3000, 0.7, uiSeed++);
                int iAnswered = 0;
                double dWorst = 0.0;
                for (const auto& st : vPoints) {
                    double dLat = 0.0, dLon = 0.0, dLatX = 0.0, dLonX = 0.0;
                    if (!CGeodetic::bUTMToLatLonNear(&dLat, &dLon, st.first, st.second, iZone, iHemisphere))
                        continue;
                    ++iAnswered;
                    CGeodetic::iUTMToLatLon(&dLatX, &dLonX, st.first, st.second, iZone, iHemisphere);
                    dWorst = std::max({dWorst, std::fabs(dLat - dLatX * R2D), std::fabs(dLon - dLonX * R2D)});
                }
                SCOPED_TRACE(::testing::Message() << "zone " << iZone << ", " << dLat0 << " N, " << dOffset
                                                  << " degrees from the meridian");
                EXPECT_LE(dWorst, CGeodetic::D_NEAR_ERROR_DEG);
                EXPECT_GT(iAnswered, 2900);
            }
        }
    }
    // Beyond 80 degrees nothing is answered; a lone point far from the last
    // one is not either.
    for (const auto& st : vTrack(84.0, 9.0, 32, CDefine::NORTH, 500, 0.7, 99)) {
        double dLat = 0.0, dLon = 0.0;
        EXPECT_FALSE(CGeodetic::bUTMToLatLonNear(&dLat, &dLon, st.first, st.second, 32, CDefine::NORTH));
    }
    double dLat = 0.0, dLon = 0.0;
    EXPECT_FALSE(CGeodetic::bUTMToLatLonNear(&dLat, &dLon, 4000000.0, 300000.0, 32, CDefine::NORTH));
    EXPECT_FALSE(CGeodetic::bUTMToLatLonNear(&dLat, &dLon, std::nan(""), 300000.0, 32, CDefine::NORTH));
}
