// Cost of one latitude/longitude <-> UTM conversion, per point.
#include "core/Define.h"
#include "core/Geodetic.h"
#include "core/Position.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double D2R = CDefine::PI / 180.0;

struct SPoint {
    double dLat, dLon;    // radians
    double dN, dE;        // zone 32 north
};

// A field-sized cloud of points around 50 N 9.5 E.
const std::vector<SPoint>& clPoints()
{
    // Built on the first call and then shared. Each benchmark fetches the cloud before its timed
    // loop, so the set-up conversions never count in a result.
    static const std::vector<SPoint> s_cl = [] {
        std::vector<SPoint> cl;
        for (int i = 0; i < 1024; ++i) {
            SPoint p;
            // The remainder steps the latitude and the quotient the longitude, which gives a 32 x
            // 32 grid 0.00001 degrees apart: i = 33 lands on 50.00001 N, 9.50001 E.
            p.dLat = (50.0 + 0.00001 * (i % 32)) * D2R;
            p.dLon = (9.5 + 0.00001 * (i / 32)) * D2R;
            int iHemisphere = CDefine::NORTH;
            // 9 degrees is the central meridian of zone 32, so the northing and easting kept here
            // are valid input for BM_UTMToLatLon, which passes that zone number.
            CGeodetic::vLatLonToUTM(p.dLat, p.dLon, &p.dN, &p.dE, 9.0 * D2R, &iHemisphere);
            cl.push_back(p);
        }
        return cl;
    }();
    return s_cl;
}

using FForward = void (*)(double, double, double*, double*, double, int*);

// The exact series, or the local approximation around a cached reference.
void BM_LatLonToUTM(benchmark::State& state, FForward pfnForward)
{
    const std::vector<SPoint>& cl = clPoints();
    size_t i = 0;
    for (auto _ : state) {
        // The mask stands in for a modulo and fits only a cloud of 1024 points: index 1023 is
        // followed by 0. A different point count needs a different mask, which must be a power of
        // two less one.
        const SPoint& p = cl[i++ & 1023];
        double dN, dE;
        int iHemisphere = CDefine::NORTH;
        pfnForward(p.dLat, p.dLon, &dN, &dE, 9.0 * D2R, &iHemisphere);
        benchmark::DoNotOptimize(dN);
        benchmark::DoNotOptimize(dE);
    }
}
BENCHMARK_CAPTURE(BM_LatLonToUTM, exact, &CGeodetic::vLatLonToUTM);
BENCHMARK_CAPTURE(BM_LatLonToUTM, fast, &CGeodetic::vLatLonToUTMFast);

void BM_UTMToLatLon(benchmark::State& state)
{
    const std::vector<SPoint>& cl = clPoints();
    size_t i = 0;
    for (auto _ : state) {
        const SPoint& p = cl[i++ & 1023];
        double dLat, dLon;
        CGeodetic::iUTMToLatLon(&dLat, &dLon, p.dN, p.dE, 32, CDefine::NORTH);
        benchmark::DoNotOptimize(dLat);
        benchmark::DoNotOptimize(dLon);
    }
}
BENCHMARK(BM_UTMToLatLon);

// The road of a fix: a latitude/longitude record into the program-wide frame and back.
void BM_PositionFromFixAndBack(benchmark::State& state)
{
    CPosition::SLatLonPos st;
    // Degrees here, whereas the CGeodetic calls above take radians.
    st.dLatitude = 50.0;
    st.dLongitude = 9.5;
    st.fTimeHMS = 120000.0f;
    for (auto _ : state) {
        // Each iteration converts a slightly different latitude, so no result can be reused. The
        // step is about 0.1 mm, and a million iterations drift only 0.001 degrees.
        st.dLatitude += 1e-9;
        CPosition cl(&st);
        CPosition::SLatLonPos stBack;
        cl.iGetLatLonPos(&stBack);
        benchmark::DoNotOptimize(stBack.dLatitude);
    }
}
BENCHMARK(BM_PositionFromFixAndBack);

} // namespace
