// The latitude/longitude a file line gets (CPosition::iGetFileLatLonPos)
// gives the same seven decimals as the exact conversion, in every frame a job
// can have: north and south, zones at both ends of the globe, up to the 3.5
// degrees from the central meridian that the job file readers accept, and on
// points placed on a rounding tie. Each frame in a child of its own.
#include "core/Define.h"
#include "core/Geodetic.h"
#include "core/Position.h"

#include "ChildTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr double D2R = CDefine::PI / 180.0;

// The degrees as both writers put them: rounded as value x 1e7, and "%.7f".
std::string strText(double dDegrees)
{
    char ac[64];
    std::snprintf(ac, sizeof ac, "%lld|%.7f", std::llround(dDegrees * 1e7), dDegrees);
    return ac;
}

struct SCount {
    int iPoints = 0;
    int iNear = 0; // answered by the near conversion (not bit-equal to the exact one)
    int iTies = 0; // placed within 1e-4 of a rounding tie of the seventh decimal
};

void vCompare(const CPosition& cl, SCount* pst)
{
    CPosition::SLatLonPos stFile, stExact;
    ASSERT_EQ(cl.iGetFileLatLonPos(&stFile), CPosition::I_RES_SUCCESS);
    ASSERT_EQ(cl.iGetLatLonPos(&stExact), CPosition::I_RES_SUCCESS);
    ++pst->iPoints;
    if (stFile.dLatitude != stExact.dLatitude || stFile.dLongitude != stExact.dLongitude)
        ++pst->iNear;
    EXPECT_EQ(strText(stFile.dLatitude), strText(stExact.dLatitude)) << cl.dNorthing << " " << cl.dEasting;
    EXPECT_EQ(strText(stFile.dLongitude), strText(stExact.dLongitude)) << cl.dNorthing << " " << cl.dEasting;
    EXPECT_EQ(stFile.fAltitude, stExact.fAltitude);
    EXPECT_EQ(stFile.fTimeHMS, stExact.fTimeHMS);
    EXPECT_EQ(stFile.iYYDDD, stExact.iYYDDD);
}

// Moves the northing (or easting) so that the exact latitude (or longitude)
// lies on a tie of its seventh decimal, give or take 1e-5 of its last unit.
bool bOntoTie(CPosition* pcl, bool bLatitude)
{
    for (int iStep = 0; iStep < 4; ++iStep) {
        CPosition::SLatLonPos st, stMoved;
        pcl->iGetLatLonPos(&st);
        CPosition clMoved = *pcl;
        (bLatitude ? clMoved.dNorthing : clMoved.dEasting) += 1.0;
        clMoved.iGetLatLonPos(&stMoved);
        const double dValue = bLatitude ? st.dLatitude : st.dLongitude;
        const double dPerMetre = ((bLatitude ? stMoved.dLatitude : stMoved.dLongitude) - dValue);
        const double dTie = (std::floor(dValue * 1e7) + 0.5) / 1e7;
        (bLatitude ? pcl->dNorthing : pcl->dEasting) += (dTie - dValue) / dPerMetre;
    }
    CPosition::SLatLonPos st;
    pcl->iGetLatLonPos(&st);
    const double dScaled = (bLatitude ? st.dLatitude : st.dLongitude) * 1e7;
    return std::fabs(dScaled - std::floor(dScaled) - 0.5) < 1e-4;
}

// Tracks at each latitude and meridian offset (degrees) in the process's
// frame: points 0.9 m apart, every seventh one moved onto a tie.
SCount stTracks(std::initializer_list<double> adLatitudes, std::initializer_list<double> adOffsets)
{
    SCount stCount;
    std::mt19937 clRandom(7);
    const double dCm = CGeodetic::dGetCentralMeridian(CPosition::iUTMZONE);
    for (const double dLat0 : adLatitudes) {
        for (const double dOffset : adOffsets) {
            double dN = 0.0, dE = 0.0;
            int iHemisphere = CPosition::iHEMISPHERE;
            CGeodetic::vLatLonToUTM(dLat0 * D2R, (dCm + dOffset) * D2R, &dN, &dE, dCm * D2R, &iHemisphere);
            double dHeading = 0.001 * static_cast<double>(clRandom() % 6283);
            for (int i = 0; i < 4000; ++i) {
                dHeading += 0.0002 * (static_cast<double>(clRandom() % 201) - 100.0);
                dN += 0.9 * std::cos(dHeading);
                dE += 0.9 * std::sin(dHeading);
                CPosition cl(dE, dN, -1, -1, -12.5f, 101502.25f);
                cl.iYYDDD = 11234;
                if (i % 7 == 3 && bOntoTie(&cl, i % 2 == 0))
                    ++stCount.iTies;
                vCompare(cl, &stCount);
            }
        }
    }
    return stCount;
}

void vSetFrame(int iZone, int iHemisphere)
{
    CPosition::iUTMZONE = iZone;
    CPosition::iHEMISPHERE = iHemisphere;
}

} // namespace

TEST(PositionFileLatLon, SameDigitsAsTheExactConversionInTheNorth)
{
    TestSupport::vExpectInChild([] {
        vSetFrame(32, CDefine::NORTH);
        const SCount st = stTracks({0.01, 20.0, 47.5, 50.0, 62.0, 79.5, 84.0}, {0.0, -1.2, 2.0, -3.5, 3.5});
        EXPECT_GT(st.iNear, st.iPoints * 2 / 3); // the near conversion did the work (not at 84 N)
        EXPECT_GT(st.iTies, 3000);
    });
}

TEST(PositionFileLatLon, SameDigitsAsTheExactConversionInTheSouth)
{
    TestSupport::vExpectInChild([] {
        vSetFrame(56, CDefine::SOUTH);
        // Also north of the equator in a southern frame (northings beyond 10 000 km).
        const SCount st = stTracks({-79.5, -55.0, -33.0, -0.01, 0.3}, {0.0, 1.0, -3.5, 3.5});
        EXPECT_GT(st.iNear, st.iPoints * 3 / 4);
        EXPECT_GT(st.iTies, 2000);
    });
}

TEST(PositionFileLatLon, SameDigitsAsTheExactConversionInTheEndZones)
{
    // Zones 1 and 60 meet at 180 degrees: longitudes there change sign.
    TestSupport::vExpectInChild([] {
        vSetFrame(60, CDefine::NORTH);
        const SCount st = stTracks({-40.0, 10.0, 65.0}, {3.0, 3.5, -3.5});
        EXPECT_GT(st.iTies, 1000);
    });
    TestSupport::vExpectInChild([] {
        vSetFrame(1, CDefine::SOUTH);
        const SCount st = stTracks({-40.0, 10.0}, {-3.5, -3.0, 3.5});
        EXPECT_GT(st.iTies, 1000);
    });
}
