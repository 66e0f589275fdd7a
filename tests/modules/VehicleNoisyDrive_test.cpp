// The vehicle model on a simulated drive with a known true path: fixes with
// 2 cm of receiver noise (a fixed seed) at 5, 10 and 20 Hz along straight
// lines at 1 m/s, with a 10 s stop, a 10 s gap without fixes (in which the
// vehicle turns) and guidance on along a line at 45 degrees to the travel (so
// that noise can flag samples as turning across it). What the console builds
// on must follow the truth: the heading while standing and after moving off,
// the moving flag, the distance travelled, the position and speed after the
// gap and the 1 s look-ahead.
#include "modules/Vehicle.h"

#include "core/Define.h"
#include "core/GPSPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

const double PI = 3.14159265358979323846;
const double D_EAST0 = 500000.0, D_NORTH0 = 5000000.0;
const double D_T0 = 10 * 3600.0; // s of the day
const double D_NOISE = 0.02;     // m, standard deviation per axis

// The true drive (m from the start): east at 1 m/s, standing from 20 s to
// 30 s, east again; no fixes from 50 s to 60 s, in which the vehicle turns
// north at 52 s (a headland under trees); north until the end at 80 s.
struct SPoint {
    double dEast, dNorth;
};
SPoint stTruth(double t)
{
    if (t < 20.0)
        return {t, 0.0};
    if (t < 30.0)
        return {20.0, 0.0};
    if (t < 52.0)
        return {t - 10.0, 0.0};
    return {42.0, t - 52.0};
}
bool bInGap(double t) { return t > 50.0 && t < 60.0; }

double dToHMS(double dSeconds)
{
    const int h = static_cast<int>(dSeconds / 3600.0);
    const int m = static_cast<int>((dSeconds - 3600.0 * h) / 60.0);
    return h * 10000.0 + m * 100.0 + (dSeconds - 3600.0 * h - 60.0 * m);
}

CGPSPosition clFix(double dSeconds, double dEast, double dNorth)
{
    CPosition clFrame(D_EAST0, D_NORTH0, 32, 2, 0.0f, 0.0f); // fixes the program-wide zone once
    CPosition::SUTMPos st;
    st.fTimeHMS = static_cast<float>(dToHMS(dSeconds));
    st.dNorthing = dNorth;
    st.dEasting = dEast;
    return CGPSPosition(&st, 2);
}

// Bearing difference folded into [0, pi] (rad).
double dBearingError(double a, double b)
{
    const double d = std::fabs(std::fmod(a - b + 3.0 * PI, 2.0 * PI) - PI);
    return d;
}

struct SRate {
    const char* pcName;
    double dHz;
};

void PrintTo(const SRate& st, std::ostream* os) { *os << st.pcName; }

struct SDriveResult {
    double dWorstStandingHeading = 0.0; // rad, from 1.5 s into the stop to its end
    double dWorstMovingOffHeading = 0.0; // rad, from 1.5 s to 5 s after moving off
    int iMovingWhileStanding = 0;        // fixes flagged moving 1.5 s into the stop and later
    int iStandingWhileDriving = 0;       // fixes flagged standing 1.5 s after any start and later
    double dDistance = 0.0;              // m, all reads summed
    double dDistanceWhileStanding = 0.0; // m
    double dFastestAfterGap = 0.0;       // m/s
    double dWorstPositionAfterGap = 0.0; // m, the vehicle's position against the truth
    double dWorstLookAhead = 0.0;        // m, 1 s prediction against the truth, along a straight
    int iLookAheads = 0;
};

SDriveResult stDrive(double dHz, unsigned int uiSeed)
{
    CVehicle v;
    CVehicle::SGuidance g;
    g.iState = CDefine::I_ON;
    g.iTrend = 0;
    g.dSwath = 12.0;
    g.dANorth = D_NORTH0 - 500.0;
    g.dAEast = D_EAST0 - 500.0;
    g.dBNorth = D_NORTH0 + 500.0; // north-east: 45 degrees off the travel
    g.dBEast = D_EAST0 + 500.0;
    v.vSetGuideState(&g);

    std::mt19937 clRandom(uiSeed);
    std::normal_distribution<double> clNoise(0.0, D_NOISE);
    SDriveResult st;
    const int iFixes = static_cast<int>(std::lround(80.0 * dHz));
    for (int i = 0; i <= iFixes; ++i) {
        const double t = i / dHz;
        if (bInGap(t))
            continue;
        const SPoint stTrue = stTruth(t);
        const CGPSPosition clPos = clFix(D_T0 + t, D_EAST0 + stTrue.dEast + clNoise(clRandom),
                                         D_NORTH0 + stTrue.dNorth + clNoise(clRandom));
        EXPECT_EQ(0, v.iUpdate(&clPos, false));

        const bool bStanding = t >= 21.5 && t < 30.0;
        const bool bDriving = (t >= 1.5 && t < 20.0) || (t >= 31.5 && t < 50.0) || t >= 61.5;
        // The heading of the travel: east before the gap, north after it.
        const double dTravel = t < 50.0 ? PI / 2 : 0.0;
        const double dRead = v.dGetDistance(false);
        st.dDistance += dRead;
        if (t > 20.0 && t < 30.0)
            st.dDistanceWhileStanding += dRead;
        if (bStanding) {
            st.iMovingWhileStanding += v.bIsMoving() ? 1 : 0;
            if (v.bKnowHeading())
                st.dWorstStandingHeading = std::max(st.dWorstStandingHeading, dBearingError(v.dGetHeading(), dTravel));
        }
        if (bDriving)
            st.iStandingWhileDriving += v.bIsMoving() ? 0 : 1;
        if (t >= 31.5 && t < 35.0)
            st.dWorstMovingOffHeading = std::max(st.dWorstMovingOffHeading, dBearingError(v.dGetHeading(), dTravel));
        if (t > 60.0 && v.iKnowVelocity == CDefine::I_YES)
            st.dFastestAfterGap = std::max(st.dFastestAfterGap, std::fabs(v.dGetSpeed()));
        if (t > 60.0)
            st.dWorstPositionAfterGap =
                std::max(st.dWorstPositionAfterGap, std::hypot(v.dEast - D_EAST0 - stTrue.dEast,
                                                               v.dNorth - D_NORTH0 - stTrue.dNorth));
        CVehicle::SKinematic stAhead;
        // Where the vehicle will still drive on the same line in 1 s.
        const bool bStraightAhead = bDriving && !(t >= 19.0 && t < 20.0) && !(t >= 49.0 && t < 50.0);
        if (bStraightAhead && v.bGetPrediction(&stAhead, 1.0f)) {
            const SPoint stAheadTrue = stTruth(t + 1.0);
            st.dWorstLookAhead =
                std::max(st.dWorstLookAhead, std::hypot(stAhead.dX - D_EAST0 - stAheadTrue.dEast,
                                                        stAhead.dY - D_NORTH0 - stAheadTrue.dNorth));
            ++st.iLookAheads;
        }
    }
    return st;
}

class VehicleNoisyDrive : public ::testing::TestWithParam<SRate> {};

TEST_P(VehicleNoisyDrive, MotionFollowsTheTruePath)
{
    const SRate& stRate = GetParam();
    const SDriveResult st = stDrive(stRate.dHz, 20260423u);
    const double dDegree = PI / 180.0;
    // Standing: noise is not motion, the heading of the travel is held.
    EXPECT_EQ(0, st.iMovingWhileStanding);
    EXPECT_LT(st.dWorstStandingHeading, 3.0 * dDegree);
    EXPECT_LT(st.dWorstMovingOffHeading, 5.0 * dDegree);
    EXPECT_EQ(0, st.iStandingWhileDriving);
    // 60 m driven in fixes (the 10 m of the gap lie between two tracks):
    // within 1 %, and nothing while standing.
    EXPECT_NEAR(60.0, st.dDistance, 0.6);
    EXPECT_LT(st.dDistanceWhileStanding, 0.1);
    // After the gap a new track: no stand-ins extrapolated across it.
    EXPECT_LT(st.dWorstPositionAfterGap, 0.1);
    EXPECT_LT(st.dFastestAfterGap, 1.3);
    // The look-ahead along the straight line: no circle fitted to noise (the
    // straight prediction over the track's 8 samples still sees the noise).
    EXPECT_GT(st.iLookAheads, static_cast<int>(50 * stRate.dHz));
    EXPECT_LT(st.dWorstLookAhead, 0.5);
    std::cout << stRate.pcName << ": standing heading " << st.dWorstStandingHeading / dDegree
              << " deg, moving off " << st.dWorstMovingOffHeading / dDegree << " deg, distance " << st.dDistance
              << " m (standing " << st.dDistanceWhileStanding << " m), after the gap " << st.dWorstPositionAfterGap
              << " m off, fastest " << st.dFastestAfterGap << " m/s, worst 1 s look-ahead " << st.dWorstLookAhead
              << " m\n";
}

// A turn across the guide line: 3 m/s on a circle of 20 m, the same noise.
// Whenever the prediction takes the circle (the two newest samples flagged
// as turning the same way), the circle through samples 2 m apart follows the
// turn to within the noise its 4 m of chords leave (about 0.1 m typically, a
// few tenths at worst, 3 m ahead); otherwise it runs straight along the track.
TEST_P(VehicleNoisyDrive, TurnIsPredictedAlongItsCircle)
{
    const double dHz = GetParam().dHz;
    const double R = 20.0, w = 3.0 / R; // rad/s, counter-clockwise around (east0, north0)
    CVehicle v;
    CVehicle::SGuidance g;
    g.iState = CDefine::I_ON;
    g.iTrend = 0;
    g.dSwath = 12.0;
    g.dANorth = D_NORTH0;
    g.dAEast = D_EAST0 - 500.0;
    g.dBNorth = D_NORTH0; // east
    g.dBEast = D_EAST0 + 500.0;
    v.vSetGuideState(&g);
    std::mt19937 clRandom(7u);
    std::normal_distribution<double> clNoise(0.0, D_NOISE);
    double adWorst[2] = {0.0, 0.0}; // straight, circle
    int aiAsked[2] = {0, 0};
    for (int i = 0; i <= static_cast<int>(12.0 * dHz); ++i) {
        const double t = i / dHz;
        const double a = -CDefine::HALFPI + w * t; // from the south, heading east then north
        const CGPSPosition clPos = clFix(D_T0 + t, D_EAST0 + R * std::cos(a) + clNoise(clRandom),
                                         D_NORTH0 + R * std::sin(a) + clNoise(clRandom));
        ASSERT_EQ(0, v.iUpdate(&clPos, false));
        CVehicle::SKinematic stAhead;
        // Across the guide line (east): up to 150 degrees of the turn.
        if (t >= 3.0 && w * (t + 1.0) < 150.0 * PI / 180.0 && v.bGetPrediction(&stAhead, 1.0f)) {
            const double b = a + w;
            const int k = v.iPredictOnCurve;
            adWorst[k] = std::max(adWorst[k], std::hypot(stAhead.dX - D_EAST0 - R * std::cos(b),
                                                         stAhead.dY - D_NORTH0 - R * std::sin(b)));
            ++aiAsked[k];
        }
    }
    EXPECT_GT(aiAsked[1], 5);
    EXPECT_LT(adWorst[1], 0.6);
    std::cout << GetParam().pcName << ": worst 1 s look-ahead on the circle " << adWorst[1] << " m (" << aiAsked[1]
              << " fixes), straight " << adWorst[0] << " m (" << aiAsked[0] << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Rates, VehicleNoisyDrive,
                         ::testing::Values(SRate{"FiveHz", 5.0}, SRate{"TenHz", 10.0}, SRate{"TwentyHz", 20.0}),
                         [](const ::testing::TestParamInfo<SRate>& st) { return std::string(st.param.pcName); });

} // namespace
