/*
 * Drives CVehicle with invented tracks and checks what it derives from them: sample lists, filter
 * verdicts, speed, heading, distance and predictions. Most tests go through Drive, which hands
 * bare coordinates to iUpdateUTM, while the receiver tests build CGPSPosition objects and go
 * through iUpdate, which judges quality and time first. Each new sample becomes the head of
 * pstKinList, and fixes the filter refuses gather in pstAltList. Three fixes are needed before the
 * position counts as known, so tests feed three before they probe the filter or a prediction.
 * Times are seconds of the day and wrap at 86400.
 */
#include "modules/Vehicle.h"

#include "core/Define.h"
#include "core/GPSPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

// Counts by walking pstNext to the end, so a list that was cleared (null) counts as 0 and needs no
// separate check in the tests.
int iSize(const CVehicle::SKinListElement* p)
{
    int n = 0;
    for (; p != nullptr; p = p->pstNext)
        ++n;
    return n;
}

// Reads the newest sample, which is the head of the list. The null check matters because a reset
// empties the track, and a test should then report a wrong status instead of crashing.
int iHeadStatus(const CVehicle& v)
{
    return v.pstKinList != nullptr ? v.pstKinList->stKin.iStatus : -1;
}

// Samples fed as bare values: easting, northing (m) at seconds of the day.
struct Drive {
    CVehicle v;
    // Takes east before north, while iUpdateUTM wants north before east; the swap happens here and
    // nowhere else for these tests. The altitude is fixed at 0. The result is passed on: 0 for an
    // update that went through, 1 for a sample refused because of its time.
    int iFeed(double t, double dEast, double dNorth, bool bReverse = false)
    {
        return v.iUpdateUTM(t, dNorth, dEast, 0.0, bReverse);
    }
    // Three fixes east at 10 m/s, the third one tested: an established track.
    void vEstablish()
    {
        iFeed(0, 0, 0);
        iFeed(1, 10, 0);
        iFeed(2, 20, 0);
    }
};

// ---- the first fixes of a track ----------------------------------------------

TEST(VehicleTrack, FirstSecondAndThirdFix)
{
    Drive d;
    // One fix gives a place but no motion: nothing to test it against, no velocity, no distance.
    // iGetVelocity reports this by returning 1, whereas stGetVelocity stops the program in the
    // same state.
    EXPECT_EQ(0, d.iFeed(0, 0, 0));
    EXPECT_EQ(CVehicle::I_KIN_UNTESTED, iHeadStatus(d.v));
    EXPECT_EQ(0, d.v.iKnowVelocity);
    EXPECT_FALSE(d.v.bKnowPosition());
    EXPECT_EQ(0.0, d.v.dGetDistance(true));
    CVehicle::SVelocity stVel;
    EXPECT_EQ(1, d.v.iGetVelocity(&stVel));

    d.iFeed(1, 10, 0);
    EXPECT_EQ(CVehicle::I_KIN_UNTESTED, iHeadStatus(d.v));
    EXPECT_EQ(CDefine::I_YES, d.v.iKnowVelocity);
    EXPECT_FALSE(d.v.bKnowPosition());
    // The argument true reads the distance and leaves it standing. That is why the third fix still
    // finds the full 20 m below, where false reads and clears it, so the read after that gives 0.
    EXPECT_DOUBLE_EQ(10.0, d.v.dGetDistance(true));
    EXPECT_DOUBLE_EQ(10.0, d.v.dGetSpeed());

    d.iFeed(2, 20, 0);
    EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
    EXPECT_TRUE(d.v.bKnowPosition());
    EXPECT_EQ(1, d.v.iHadPosition);
    // Two samples 10 m apart predict 20 m east for the third, exactly where it lies, so the
    // deviation is 0.
    EXPECT_NEAR(0.0, d.v.dPosDeviation, 1e-9);
    EXPECT_DOUBLE_EQ(6.5, d.v.dPosTolerance); // 8 x 0.5 x 1^2 + 2.5
    EXPECT_DOUBLE_EQ(20.0, d.v.dGetDistance(false));
    EXPECT_DOUBLE_EQ(0.0, d.v.dGetDistance(true));
    EXPECT_TRUE(d.v.bIsMoving());
    EXPECT_NEAR(PI / 2, d.v.dGetHeading(), 1e-12); // east
    // In the default units the user speed is in km/h: 10 m/s x 3.6 = 36.
    EXPECT_DOUBLE_EQ(36.0, d.v.dUserSpeed);
}

// iUpdateUTM needs a time later than the newest sample. An equal time, 5 ms earlier and 1.5 s
// earlier all return 1 and leave both the list and the position as they were. iUpdate treats the
// same situation differently and restarts the track.
TEST(VehicleTrack, SampleAtOrBeforeTheNewestIsRefused)
{
    Drive d;
    d.vEstablish();
    EXPECT_EQ(1, d.iFeed(2, 30, 0));
    EXPECT_EQ(1, d.iFeed(1.995, 30, 0));
    EXPECT_EQ(1, d.iFeed(0.5, 30, 0));
    EXPECT_EQ(3, iSize(d.v.pstKinList));
    EXPECT_DOUBLE_EQ(20.0, d.v.dEast);
}

TEST(VehicleTrack, LongGapOrBackOverMidnightStartsANewTrack)
{
    struct {
        double dStart, dNext;
    } astCases[] = {{100.0, 107.5}, {100.0, 3800.0}, {19.0, 86390.0}}; // 5.5 s later; an hour; 29 s back over midnight
    // Every case first builds a full track, so the single sample left after dNext proves that the
    // old ones were dropped. A gap of 5.0 s still continues the track in the filter cases further
    // down; 5.5 s no longer does.
    for (const auto& c : astCases) {
        Drive d;
        for (int i = 0; i < 3; ++i)
            d.iFeed(c.dStart + i, 10.0 * i, 0);
        EXPECT_EQ(0, d.iFeed(c.dNext, 30, 0));
        EXPECT_EQ(1, iSize(d.v.pstKinList)) << c.dNext;
        EXPECT_FALSE(d.v.bKnowPosition());
        // The next fix must join the new track, which shows that the restart left usable times
        // behind and does not repeat itself on each sample.
        EXPECT_EQ(0, d.iFeed(std::fmod(c.dNext + 1, 86400.0), 40, 0));
        EXPECT_EQ(2, iSize(d.v.pstKinList));
    }
}

// Twenty fixes are 19 steps of 10 m, so the distance must be 190 m although the eight samples kept
// span only 70 m. The distance therefore has to be summed as samples arrive and cannot be taken
// from the list.
TEST(VehicleTrack, ListsKeepAtMostEightSamples)
{
    Drive d;
    for (int i = 0; i < 20; ++i)
        d.iFeed(i, 10.0 * i, 0);
    EXPECT_EQ(CVehicle::I_MAX_SAMPLES, iSize(d.v.pstKinList));
    EXPECT_DOUBLE_EQ(190.0, d.v.dGetDistance(true));
}

// ---- the fix filter ------------------------------------------------------------

struct FilterCase {
    const char* pcName;
    double dGap;       // s after the newest fix (at t = 2)
    double dDeviation; // m north of the track's prediction
    bool bTaken;       // taken as tested, else replaced by the prediction
    // Expected dPosTolerance, 0.5 x 8 x gap^2 + 2.5 m with a cap of 100 m. A gap of 1.5 s gives 9
    // + 2.5 = 11.5, 3 s gives 36 + 2.5 = 38.5, and 5 s would give 102.5 and is cut to 100.
    double dTolerance;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.pcName;
}

class VehicleFilter : public ::testing::TestWithParam<FilterCase> {};

// The track runs due east, so a fix displaced due north at the predicted easting is off by exactly
// dDeviation. With a 3 s gap the fix comes at t = 5, the prediction is (50, 0), and 38.4 m passes
// where 38.6 m fails.
TEST_P(VehicleFilter, FixAgainstTheEstablishedTrack)
{
    const FilterCase& c = GetParam();
    Drive d;
    d.vEstablish();
    const double t = 2 + c.dGap;
    const double dPredE = 10.0 * t; // straight on at 10 m/s
    d.iFeed(t, dPredE, c.dDeviation);
    EXPECT_DOUBLE_EQ(c.dTolerance, d.v.dPosTolerance);
    if (c.bTaken) {
        EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
        EXPECT_EQ(0, d.v.iPosGuesses);
        // An accepted fix is used as it stands. It is not blended with the prediction, so the
        // northing equals the deviation exactly.
        EXPECT_DOUBLE_EQ(c.dDeviation, d.v.dNorth);
    } else {
        EXPECT_EQ(CVehicle::I_KIN_PREDICTED, iHeadStatus(d.v));
        EXPECT_EQ(1, d.v.iPosGuesses);
        EXPECT_NEAR(dPredE, d.v.dEast, 1e-9);
        EXPECT_NEAR(0.0, d.v.dNorth, 1e-9);
        // A refused fix is not lost: the prediction takes its place in the main list and the fix
        // itself goes to pstAltList, where later fixes can confirm it. ASSERT is needed because
        // the next line dereferences the head.
        ASSERT_EQ(1, iSize(d.v.pstAltList));
        EXPECT_EQ(CVehicle::I_KIN_REFUSED, d.v.pstAltList->stKin.iStatus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleFilter,
    ::testing::Values(FilterCase{"WithinToleranceAt3s", 3.0, 38.4, true, 38.5},
                      FilterCase{"BeyondToleranceAt3s", 3.0, 38.6, false, 38.5},
                      FilterCase{"OnePointFiveSeconds", 1.5, 11.4, true, 11.5},
                      FilterCase{"ToleranceCappedAt100", 5.0, 99.0, true, 100.0},
                      FilterCase{"BeyondTheCap", 5.0, 101.0, false, 100.0}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.pcName); });

// The third fix lies 50 m off, far beyond the 6.5 m that a 1 s gap allows an established track. It
// is accepted because bKnowPosition is still false when it arrives, and it then counts as the fix
// that establishes the track.
TEST(VehicleFilterRules, OutlierBeforeTheTrackIsEstablishedIsTaken)
{
    Drive d;
    d.iFeed(0, 0, 0);
    d.iFeed(1, 10, 0);
    d.iFeed(2, 20, 50); // far off, but nothing is known yet
    EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
    EXPECT_TRUE(d.v.bKnowPosition());
    EXPECT_DOUBLE_EQ(50.0, d.v.dNorth);
}

TEST(VehicleFilterRules, OutliersAreGuessedUntilTheLimitThenTheTrackResets)
{
    Drive d;
    d.vEstablish();
    // The outliers change sides so that they do not agree with one another; consistent ones would
    // replace the track, as the next test shows. At 150 m they also lie beyond the 100 m cap, so
    // they are refused whatever the gap.
    const double adNorth[] = {150, -150, 150, -150};
    for (int i = 0; i < 4; ++i) {
        d.iFeed(3 + i, 30 + 10.0 * i, adNorth[i]);
        EXPECT_EQ(CVehicle::I_KIN_PREDICTED, iHeadStatus(d.v)) << i;
        EXPECT_EQ(i + 1, d.v.iPosGuesses);
        EXPECT_EQ(i + 1, d.v.iTotalPosGuesses);
        EXPECT_TRUE(d.v.bKnowPosition());
    }
    // Four predictions in a row are allowed. The fifth refusal gives up the track: both lists, the
    // velocity, the distance and the guess counter are cleared.
    d.iFeed(7, 70, 150);
    EXPECT_EQ(nullptr, d.v.pstKinList);
    EXPECT_EQ(nullptr, d.v.pstAltList);
    EXPECT_FALSE(d.v.bKnowPosition());
    // iHadPosition survives the reset. It tells that a position was known at some time, while
    // bKnowPosition tells whether one is known now.
    EXPECT_EQ(1, d.v.iHadPosition);
    EXPECT_EQ(0, d.v.iPosGuesses);
    EXPECT_EQ(0, d.v.iKnowVelocity);
    EXPECT_EQ(0.0, d.v.dGetDistance(true));
    // The next fix starts a new track.
    d.iFeed(8, 80, 0);
    EXPECT_EQ(1, iSize(d.v.pstKinList));
}

// Fixes 40 m north of the track, but in line with one another, mean that the track is wrong and
// not the fixes. Two are refused and collected; the third agrees with them and makes their list
// the new track.
TEST(VehicleFilterRules, ConsistentFixesOffTheTrackReplaceIt)
{
    Drive d;
    d.vEstablish();
    d.iFeed(3, 30, 40);
    d.iFeed(4, 40, 40);
    EXPECT_EQ(2, d.v.iPosGuesses);
    EXPECT_EQ(2, iSize(d.v.pstAltList));
    d.iFeed(5, 50, 40); // agrees with the two refused fixes
    EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
    EXPECT_EQ(0, d.v.iPosGuesses);
    EXPECT_EQ(nullptr, d.v.pstAltList);
    ASSERT_EQ(3, iSize(d.v.pstKinList));
    // The samples behind the head are the two formerly refused fixes, still marked as such. Length
    // 3 shows that the old samples and the predictions made meanwhile are gone.
    EXPECT_EQ(CVehicle::I_KIN_REFUSED, d.v.pstKinList->pstNext->stKin.iStatus);
    EXPECT_DOUBLE_EQ(40.0, d.v.dNorth);
    EXPECT_NEAR(PI / 2, d.v.dGetHeading(), 1e-12);
}

TEST(VehicleFilterRules, RecordedAccelerationWidensTheTolerance)
{
    Drive d;
    d.iFeed(0, 0, 0);
    d.iFeed(1, 10, 0);
    // The speed goes from 10 m/s over the first second to 12 m/s over the next, hence (12 - 10) /
    // 1 = 2 m/s^2. The next fix is then judged with a wider tolerance than the 6.5 m of a steady
    // track.
    d.iFeed(2, 22, 0); // 2 m/s^2 of tangential acceleration
    EXPECT_NEAR(2.0, d.v.dGetAcceleration(), 1e-12);
    d.iFeed(3, 33, 0);
    // (8 + 2 x 2) x 0.5 x 1 + 2.5, the largest sample acceleration being 2 m/s^2
    EXPECT_NEAR(8.5, d.v.dPosTolerance, 1e-9);
}

// From 86399.9 to 0.1 the plain difference is -86399.8 s; adding a day gives 0.2 s. The 2 m driven
// in that time make 10 m/s, while an uncorrected step would give a speed close to zero with the
// wrong sign.
TEST(VehicleFilterRules, MidnightStepIsAPositiveTime)
{
    Drive d;
    d.iFeed(86399.8, 0, 0);
    d.iFeed(86399.9, 1, 0);
    d.iFeed(0.1, 3, 0);
    ASSERT_NE(nullptr, d.v.pstKinList);
    EXPECT_NEAR(0.2, d.v.pstKinList->stKin.dDelT, 1e-9);
    EXPECT_NEAR(10.0, d.v.pstKinList->stKin.dSpeed, 1e-6);
}

// Midnight falls in the middle of the track here, so the samples used for one prediction carry
// times from both days. If these were not brought onto one scale, good fixes would be compared
// with a prediction for the wrong moment and counted as guesses.
TEST(VehicleFilterRules, GoodFixesAfterMidnightAreNotRefused)
{
    Drive d;
    const double adT[] = {86397, 86398, 86399, 0, 1, 2, 3};
    for (int i = 0; i < 7; ++i)
        d.iFeed(adT[i], 10.0 * i, 0);
    EXPECT_EQ(0, d.v.iTotalPosGuesses);
    EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
    EXPECT_DOUBLE_EQ(60.0, d.v.dEast);
    EXPECT_NEAR(10.0, d.v.dGetSpeed(), 1e-9);

    CVehicle::SKinematic stOut;
    // The look-ahead also has to work with a mixed list: the newest fix is at 60 m, and half a
    // second at 10 m/s adds 5 m.
    ASSERT_EQ(0, d.v.iGetPrediction(&stOut, 0.5f));
    EXPECT_NEAR(65.0, stOut.dX, 1e-9);
}

TEST(VehicleFilterRules, SinglePointFixesTurnTheFilterOffWhenAccepted)
{
    Drive d;
    // The limits are read, changed in one member and written back, so the others keep their
    // values. With iUseFilter at I_NO the filter goes off at once, before a fix arrives.
    CVehicle::SQuality stQ = d.v.stGetQualityReqs();
    stQ.iUseFilter = CDefine::I_NO;
    d.v.vSetQualityReqs(&stQ);
    EXPECT_EQ(0, d.v.iFilterOn);
    d.vEstablish();
    d.iFeed(3, 30, 500); // untested filter: taken whatever its position
    EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
    EXPECT_DOUBLE_EQ(500.0, d.v.dNorth);
    // The tolerance is still 0, so the 500 m jump was not accepted through some wide limit; the
    // fix was not compared at all.
    EXPECT_EQ(0.0, d.v.dPosTolerance);
}

// ---- fixes from the receiver --------------------------------------------------

// hhmmss.ss of a time of day in seconds.
double dToHMS(double dSeconds)
{
    const int h = static_cast<int>(dSeconds / 3600.0);
    const int m = static_cast<int>((dSeconds - 3600.0 * h) / 60.0);
    // Packs the parts as decimal digits, not as seconds. 86399.9 s gives h = 23 and m = 59, so
    // 230000 + 5900 + 59.9 = 235959.9.
    return h * 10000.0 + m * 100.0 + (dSeconds - 3600.0 * h - 60.0 * m);
}

// Builds a fix as the receiver would deliver it. In these tests an iDiffStatus of 2 stands for a
// differential fix, 1 for a single-point fix and 0 for no quality.
CGPSPosition clFix(double dSeconds, double dEast, double dNorth, int iDiffStatus = 2)
{
    CPosition clFrame(500000.0, 5000000.0, 32, 2, 0.0f, 0.0f); // fixes the program-wide zone once
    CPosition::SUTMPos st;
    // The time goes through a float, as in a real fix, and so loses resolution. Near 235959
    // neighbouring floats are 1/64 s apart, which the rate and midnight tests below rely on.
    st.fTimeHMS = static_cast<float>(dToHMS(dSeconds));
    st.dNorthing = dNorth;
    st.dEasting = dEast;
    st.fAltitude = 0.0f;
    return CGPSPosition(&st, iDiffStatus);
}

// iUpdate turns fixes away for two kinds of reason. A fix without quality or without a position
// returns 1 and leaves the three samples alone; a single-point fix that the limits do not admit
// also returns 1, but clears the track.
TEST(VehicleFix, RefusedBeforeTheFilter)
{
    CVehicle v;
    const double t0 = 12 * 3600.0;
    for (int i = 0; i < 3; ++i) {
        const CGPSPosition clPos = clFix(t0 + i, 500000.0 + 10 * i, 5000000.0);
        ASSERT_EQ(0, v.iUpdate(&clPos, false));
    }
    ASSERT_TRUE(v.bKnowPosition());

    CGPSPosition clNoFix = clFix(t0 + 3, 500030.0, 5000000.0, 0);
    EXPECT_EQ(1, v.iUpdate(&clNoFix, false)); // no quality: nothing to take
    EXPECT_EQ(3, iSize(v.pstKinList));

    CGPSPosition clEmpty; // no position at all
    // The quality is set to a good value so that the missing position alone can be the reason for
    // the refusal.
    clEmpty.iDiffStatus = 2;
    EXPECT_EQ(1, v.iUpdate(&clEmpty, false));
    EXPECT_EQ(3, iSize(v.pstKinList));

    const CGPSPosition clSingle = clFix(t0 + 3, 500030.0, 5000000.0, 1);
    EXPECT_EQ(1, v.iUpdate(&clSingle, false)); // single-point fixes are not accepted
    EXPECT_EQ(nullptr, v.pstKinList);
    EXPECT_FALSE(v.bKnowPosition());
}

// A receiver fix that does not advance in time returns 0 and becomes the first sample of a new
// track, unlike iUpdateUTM, which refuses it and keeps the old one. Velocity and distance start
// afresh, while the heading stays.
TEST(VehicleFix, SameOrEarlierTimeRestartsTheTrack)
{
    CVehicle v;
    const double t0 = 12 * 3600.0;
    for (int i = 0; i < 3; ++i) {
        const CGPSPosition clPos = clFix(t0 + i, 500000.0 + 10 * i, 5000000.0);
        v.iUpdate(&clPos, false);
    }
    // Each pass starts from the track the previous one left. The first time equals the newest
    // sample, the second is 0.5 s before it, and the third is more than an hour and a half earlier
    // still.
    for (double t : {t0 + 2, t0 + 1.5, t0 - 6000}) {
        const CGPSPosition clPos = clFix(t, 500020.0, 5000000.0);
        EXPECT_EQ(0, v.iUpdate(&clPos, false));
        EXPECT_EQ(1, iSize(v.pstKinList)) << t;
        EXPECT_EQ(0, v.iKnowVelocity);
        EXPECT_FALSE(v.bKnowPosition());
        EXPECT_EQ(0.0, v.dGetDistance(true));
        EXPECT_NEAR(PI / 2, v.dGetHeading(), 1e-9); // kept for display
    }
}

struct RateCase {
    const char* pcName;
    double dStart; // s of the day
    // Seconds between two fixes: 0.2 is 5 Hz, 0.05 is 20 Hz.
    double dPeriod;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.pcName;
}

class VehicleFixRate : public ::testing::TestWithParam<RateCase> {};

// The receiver's time stamps carry float resolution (1/64 s late in the day);
// fixes faster than 10 Hz must still form one track.
TEST_P(VehicleFixRate, EveryFixExtendsTheTrack)
{
    const RateCase& c = GetParam();
    CVehicle v;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const double t = c.dStart + i * c.dPeriod;
        // The place is computed from the exact time while the stamp is rounded to a float, so the
        // two disagree slightly, as they do with a receiver.
        const CGPSPosition clPos = clFix(t, 500000.0 + 10.0 * (t - c.dStart), 5000000.0);
        ASSERT_EQ(0, v.iUpdate(&clPos, false));
        // The position is known from the third fix on and must stay known. One restart caused by
        // two stamps that look equal or reversed would fail here at the fix concerned.
        if (i >= 2) {
            ASSERT_TRUE(v.bKnowPosition()) << "fix " << i;
        }
    }
    EXPECT_EQ(0, v.iTotalPosGuesses);
    EXPECT_EQ(CVehicle::I_MAX_SAMPLES, iSize(v.pstKinList));
    // The time step must be right to 1e-6 s although late stamps move in steps of 1/64 s, about
    // 0.016. The plain difference of two stamps at 20 Hz would miss this by far, and with it the
    // speed checked below.
    EXPECT_NEAR(c.dPeriod, v.pstKinList->stKin.dDelT, 1e-6);
    EXPECT_NEAR(10.0, v.dGetSpeed(), 1e-4);
    EXPECT_NEAR(10.0 * (n - 1) * c.dPeriod, v.dGetDistance(true), 0.05);
}

// The hour decides how coarse the stamps are, because hhmmss grows through the day: about 1/1024 s
// near 010000, but 1/64 s near 230000. TwentyHzEvening is the hardest case, with a step only some
// three times the resolution.
INSTANTIATE_TEST_SUITE_P(Rates, VehicleFixRate,
                         ::testing::Values(RateCase{"OneHzMorning", 8 * 3600.0, 1.0},
                                           RateCase{"FiveHzEvening", 23 * 3600.0, 0.2},
                                           RateCase{"TenHzEvening", 23 * 3600.0, 0.1},
                                           RateCase{"TwentyHzMorning", 1 * 3600.0, 0.05},
                                           RateCase{"TwentyHzEvening", 23 * 3600.0, 0.05}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.pcName); });

// Same step as in the bare-value test, now with float stamps in hhmmss form. One stamp is coarse
// and the other fine, yet 0.2 s must come out to 1e-6.
TEST(VehicleFix, StepOverMidnight)
{
    CVehicle v;
    const CGPSPosition clBefore = clFix(86399.9, 500000.0, 5000000.0);
    const CGPSPosition clAfter = clFix(0.1, 500002.0, 5000000.0);
    v.iUpdate(&clBefore, false);
    v.iUpdate(&clAfter, false);
    ASSERT_EQ(2, iSize(v.pstKinList));
    EXPECT_NEAR(0.2, v.pstKinList->stKin.dDelT, 1e-6);
    EXPECT_NEAR(10.0, v.dGetSpeed(), 1e-4);
}

// Follows the filter through a change of fix quality. Once single-point fixes are admitted, such a
// fix switches the filter off and simply extends the track; the next differential fix switches it
// on again and starts a new track, so that it is not judged against less accurate samples.
TEST(VehicleFix, SinglePointFixesSwitchTheFilter)
{
    CVehicle v;
    CVehicle::SQuality stQ = v.stGetQualityReqs();
    stQ.iAcceptSinglePt = CDefine::I_YES;
    v.vSetQualityReqs(&stQ);
    const double t0 = 12 * 3600.0;
    for (int i = 0; i < 3; ++i) {
        const CGPSPosition clPos = clFix(t0 + i, 500000.0 + 10 * i, 5000000.0);
        v.iUpdate(&clPos, false);
    }
    // The fix lies 200 m north of the track, beyond the largest tolerance, so it can be accepted
    // only if the filter is off.
    const CGPSPosition clSingle = clFix(t0 + 3, 500030.0, 5000200.0, 1);
    EXPECT_EQ(0, v.iUpdate(&clSingle, false));
    EXPECT_EQ(0, v.iFilterOn);
    EXPECT_DOUBLE_EQ(5000200.0, v.dNorth); // untested: taken where it is
    EXPECT_EQ(4, iSize(v.pstKinList));

    const CGPSPosition clDiff = clFix(t0 + 4, 500040.0, 5000200.0, 2);
    EXPECT_EQ(0, v.iUpdate(&clDiff, false));
    EXPECT_EQ(1, v.iFilterOn);
    EXPECT_EQ(1, iSize(v.pstKinList)); // back to differential: a new track
}

// ---- state ---------------------------------------------------------------------

TEST(VehicleState, ReverseGivesNegativeSpeedAndTheFrontsHeading)
{
    Drive d;
    for (int i = 0; i < 4; ++i)
        d.iFeed(i, -2.0 * i, 0, true); // backing west at 2 m/s
    // Reverse changes the sign of the speed and turns the heading by half a circle against the
    // travel: motion to the west gives a front facing east, PI / 2. bIsMoving must therefore go by
    // the size of the speed and not by its sign.
    EXPECT_NEAR(-2.0, d.v.dGetSpeed(), 1e-12);
    EXPECT_NEAR(PI / 2, d.v.dGetHeading(), 1e-12); // facing east
    EXPECT_TRUE(d.v.bIsMoving());
}

TEST(VehicleState, UserSpeedInMetresAndFeet)
{
    struct {
        int iUnits;
        double dUserSpeed;
        // User units per metre, applied to the held altitude: 100 m is shown as 328.08 ft, while
        // dAlt stays in metres. The user speed changes as well, from km/h to miles per hour, so 10
        // m/s reads 36 or 22.37.
        double dLengthFactor;
    } astCases[] = {{CDefine::I_METERS, 36.0, 1.0}, {CDefine::I_FEET, 22.369362912, 3.280839895}};
    for (const auto& c : astCases) {
        Drive d;
        d.v.vSetUnits(c.iUnits);
        d.v.iUpdateUTM(0, 0, 0, 100.0, false);
        d.v.iUpdateUTM(1, 0, 10, 100.0, false);
        EXPECT_NEAR(c.dUserSpeed, d.v.dUserSpeed, 1e-9) << c.iUnits;
        EXPECT_NEAR(100.0 * c.dLengthFactor, d.v.dHeldAlt, 1e-9) << c.iUnits;
        EXPECT_DOUBLE_EQ(100.0, d.v.dAlt);
    }
}

// While the vehicle stands, noise in the fixes must not turn the heading or shift the held
// position. The test drives 3 m, stops, waits until the speed has decayed and then creeps 0.1 m.
TEST(VehicleState, StandingKeepsHeadingAndHeldPosition)
{
    Drive d;
    CVehicle::SOffset stOffset;
    stOffset.dLeft = 1.0;
    d.v.vSetOffset(&stOffset);
    for (int i = 0; i <= 3; ++i)
        d.iFeed(i, i, 0); // east at 1 m/s
    EXPECT_TRUE(d.v.bIsMoving());
    EXPECT_NEAR(3.0, d.v.dHeldEast, 1e-12);
    // 1 m to the left of an eastbound antenna (the offset's direction keeps its
    // forward part at least 0.01 m from 0, hence the tolerance)
    EXPECT_NEAR(1.0, d.v.dOffsetNorth, 1e-3);

    // Stopped at 3 m: the velocity is taken over at least 2 m, so it decays as the
    // older samples leave the track.
    int t = 4;
    // At t = 8 the eight samples reach back to t = 1, when the vehicle was at 1 m, so 2 m of
    // travel are still in the list. At t = 9 the oldest is t = 2, only 1 m remains, and the
    // vehicle counts as standing.
    for (; t <= 8; ++t) {
        d.iFeed(t, 3, 0);
        EXPECT_TRUE(d.v.bIsMoving()) << t;
    }
    d.iFeed(t++, 3, 0);
    EXPECT_FALSE(d.v.bIsMoving());
    EXPECT_EQ(0.0, d.v.dUserSpeed);
    EXPECT_EQ(0.0, d.v.dTimeStopped); // the first standing update adds nothing
    EXPECT_NEAR(PI / 2, d.v.dGetHeading(), 1e-12);

    d.iFeed(t++, 3.1, 0);
    d.iFeed(t++, 3.1, 0);
    EXPECT_FALSE(d.v.bIsMoving());
    // Two more standing updates of 1 s each are added after the first one, which itself counted
    // nothing.
    EXPECT_DOUBLE_EQ(2.0, d.v.dTimeStopped);
    EXPECT_DOUBLE_EQ(3.1, d.v.dEast);
    // dEast follows the fix to 3.1 m, while dHeldEast stays where the vehicle stopped.
    EXPECT_NEAR(3.0, d.v.dHeldEast, 1e-12);
    EXPECT_NEAR(PI / 2, d.v.dGetHeading(), 1e-12);
}

// ---- distance travelled --------------------------------------------------------

// A drive as the true path (metres east, north at t seconds from its start),
// sampled at a rate, with receiver noise and a stretch without fixes.
struct DistanceDrive {
    const char* pcName;
    double dHz;
    double dSeconds;
    double dNoise;             // m, standard deviation per axis
    // Both ends are exclusive. A pair of -1 matches no time, since the drives start at 0, and so
    // means a drive without a gap.
    double dGapFrom, dGapTo;   // s: no fixes in between
    double (*pfEast)(double t), (*pfNorth)(double t);
};

double dStill(double) { return 0.0; }
double dNorthAndBack(double t) { return t < 6.2 ? 5.0 * t : 62.0 - 5.0 * t; } // 5 m/s, turning at 31 m
double dSlowOutAndBack(double t) { return t < 15.0 ? t : 30.0 - t; }         // 1 m/s, turning at 15 m
double dTwoMetresASecond(double t) { return 2.0 * t; }
double dCircleEast(double t) { return 4.0 * std::sin(0.5 * t); } // 2 m/s on a circle of 4 m
double dCircleNorth(double t) { return 4.0 - 4.0 * std::cos(0.5 * t); }

// The distance is what a rate controller integrates: it never goes down, and
// it is the length of the path driven, without the receiver's noise while
// the vehicle stands.
TEST(VehicleDistance, FollowsThePathDrivenAndNeverFalls)
{
    // Each drive aims at one way of getting the distance wrong: cutting a turning point, adding
    // noise to slow or straight travel, cutting the corners of a tight circle, counting noise
    // while standing, or losing the way driven during a gap.
    const DistanceDrive astDrives[] = {
        {"north and back at 5 m/s", 5.0, 12.0, 0.0, -1.0, -1.0, dStill, dNorthAndBack},
        {"slow out and back, noisy", 20.0, 30.0, 0.02, -1.0, -1.0, dStill, dSlowOutAndBack},
        {"straight, noisy", 10.0, 20.0, 0.02, -1.0, -1.0, dTwoMetresASecond, dStill},
        {"tight circle, noisy", 10.0, 38.0, 0.02, -1.0, -1.0, dCircleEast, dCircleNorth},
        {"standing, noisy", 10.0, 60.0, 0.02, -1.0, -1.0, dStill, dStill},
        {"3 s without fixes", 5.0, 20.0, 0.0, 8.1, 11.1, dTwoMetresASecond, dStill},
    };
    for (const DistanceDrive& c : astDrives) {
        SCOPED_TRACE(c.pcName);
        Drive d;
        std::mt19937 clRandom(42u);
        // A normal distribution requires a deviation above 0, so drives without noise get a dummy
        // value of 1. dNoisy does not draw from it in that case.
        std::normal_distribution<double> clNoise(0.0, c.dNoise > 0.0 ? c.dNoise : 1.0);
        const double dNoise = c.dNoise;
        auto dNoisy = [&](double v) { return dNoise > 0.0 ? v + clNoise(clRandom) : v; };
        double dLast = 0.0, dPath = 0.0, dWorstFall = 0.0;
        double dPrevEast = c.pfEast(0.0), dPrevNorth = c.pfNorth(0.0);
        const int iFixes = static_cast<int>(std::lround(c.dSeconds * c.dHz));
        for (int i = 0; i <= iFixes; ++i) {
            const double t = i / c.dHz;
            // The path in fine steps, also across the gap.
            for (int k = 1; k <= 10 && i > 0; ++k) {
                const double u = (i - 1 + k / 10.0) / c.dHz;
                // Sums the true path in ten steps per fix interval, before the gap check below, so
                // the way driven without fixes belongs to the expected length. At 5 Hz a step is
                // 0.02 s.
                dPath += std::hypot(c.pfEast(u) - dPrevEast, c.pfNorth(u) - dPrevNorth);
                dPrevEast = c.pfEast(u);
                dPrevNorth = c.pfNorth(u);
            }
            // In the last drive the fixes from 8.2 to 11.0 s are left out, so 8.0 is followed by
            // 11.2. These 3.2 s are short enough for the track to go on, and the way in between
            // must still be counted.
            if (t > c.dGapFrom && t < c.dGapTo)
                continue;
            ASSERT_EQ(0, d.iFeed(100.0 + t, dNoisy(c.pfEast(t)), dNoisy(c.pfNorth(t))));
            const double dNow = d.v.dGetDistance(true);
            // Keeps the largest drop between two reads. It stays at exactly 0 as long as the
            // distance never goes down.
            dWorstFall = std::max(dWorstFall, dLast - dNow);
            dLast = dNow;
        }
        EXPECT_EQ(0.0, dWorstFall);
        // Allows 1 % of the path, but at least 1 cm, because the standing drive has a path of 0.
        // Simply adding up its 600 noisy steps of about 3.5 cm would give some 21 m.
        EXPECT_NEAR(dLast, dPath, std::max(0.01 * dPath, 0.01)) << "path " << dPath << " m";
    }
}

// Reads that clear hand out every metre once, the open part of the way too.
TEST(VehicleDistance, ClearingReadsAddUpToTheWhole)
{
    Drive d;
    double dSum = 0.0;
    for (int i = 0; i <= 60; ++i) {
        // Goes out to 31 m and back to 2 m, which is 31 + 29 = 60 m of way for a net move of 2 m.
        d.iFeed(i * 0.2, 0.0, i < 31 ? 1.0 * i : 62.0 - 1.0 * i); // 5 m/s, back after 6.2 s
        // Reads and clears after every fix, as a consumer taking its share would. A part handed
        // out early must not come again later, nor may a part still undecided at a read get lost.
        dSum += d.v.dGetDistance(false);
    }
    EXPECT_NEAR(60.0, dSum, 1e-9);
    EXPECT_EQ(0.0, d.v.dGetDistance(true));
}

TEST(VehicleState, StoredLimitsOutsideTheRangesAreClamped)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    struct {
        double dIn;
        double dLow, dHigh; // the result lies in [dLow, dHigh]
    } astMinOp[] = {{0.0, 0.05, 0.0500001}, {100.0, 0.9999999, 1.0}, {0.5, 0.5, 0.5}, {dNaN, 0.22, 0.22}};
    // The limits themselves are excluded: 0 ends just above 0.05 and 100 just below 1. A value
    // inside passes unchanged, and NaN, which fails every comparison and so slips through a plain
    // clamp, is replaced by 0.22.
    for (const auto& c : astMinOp) {
        CVehicle v;
        CVehicle::SPhysical stPhys = v.stGetPhysProperties();
        stPhys.dMinOpSpeed = c.dIn;
        v.vSetPhysProperties(&stPhys);
        const double dOut = v.stGetPhysProperties().dMinOpSpeed;
        EXPECT_GT(dOut, 0.05) << c.dIn;
        EXPECT_LT(dOut, 1.0) << c.dIn;
        EXPECT_GE(dOut, c.dLow) << c.dIn;
        EXPECT_LE(dOut, c.dHigh) << c.dIn;
    }

    CVehicle v;
    // The values follow the order in which SPhysical declares its members, so a change of that
    // order would silently shift them here.
    CVehicle::SPhysical stPhys = {20.0, 0.0, 0.22, -1.0, 5.0};
    v.vSetPhysProperties(&stPhys);
    const CVehicle::SPhysical stOut = v.stGetPhysProperties();
    EXPECT_LT(stOut.dMaxAcc, 10.0);
    EXPECT_GT(stOut.dMaxSpeed, 1.0);
    EXPECT_GT(stOut.dMinTRadius, 0.0);
    EXPECT_LT(stOut.dMinCentAcc, 2.0);

    // A stored 0 behaves as the smallest allowed threshold: 0.04 m/s stands.
    Drive d;
    stPhys = d.v.stGetPhysProperties();
    stPhys.dMinOpSpeed = 0.0;
    d.v.vSetPhysProperties(&stPhys);
    d.iFeed(0, 0, 0);
    d.iFeed(1, 0.04, 0);
    EXPECT_FALSE(d.v.bIsMoving());
}

// ---- prediction ----------------------------------------------------------------

CVehicle::SGuidance stGuideEast()
{
    // The line rises 1 m over 100 m, about 0.01 rad from due east. That is close enough for an
    // eastbound track to snap to it, yet far enough to tell the snapped direction from the track's
    // own.
    CVehicle::SGuidance g;
    g.iState = CDefine::I_ON;
    g.iTrend = 0;
    g.dSwath = 10.0;
    g.dANorth = 5000000.0;
    g.dAEast = 500000.0;
    g.dBNorth = 5000001.0;
    g.dBEast = 500100.0;
    return g;
}

// From 20 m at 10 m/s, half a second ahead gives 25 m at t = 2.5. A true prediction fills in only
// place and time; status and speed stay at their unset marks, so callers must not read them.
TEST(VehiclePrediction, StraightTrackHalfASecondAhead)
{
    Drive d;
    d.vEstablish();
    CVehicle::SKinematic stOut;
    ASSERT_EQ(0, d.v.iGetPrediction(&stOut, 0.5f));
    EXPECT_NEAR(25.0, stOut.dX, 1e-9);
    EXPECT_NEAR(0.0, stOut.dY, 1e-9);
    EXPECT_NEAR(2.5, stOut.dT, 1e-9);
    EXPECT_EQ(CVehicle::I_UNSET, stOut.iStatus);
    EXPECT_EQ(CVehicle::D_UNSET, stOut.dSpeed);
    // dPredictHeading is counted from the east axis, so due east is 0 here, while dGetHeading
    // gives PI / 2 for the same direction.
    EXPECT_NEAR(0.0, d.v.dPredictHeading, 1e-12);
    // dPredictDist has 0.22 m/s added to the speed and comes to 5.11 m, but the predicted point
    // moves by only 5 m.
    EXPECT_NEAR((10.0 + 0.22) * 0.5, d.v.dPredictDist, 1e-9);
    EXPECT_EQ(0, d.v.iPredictOnCurve);
}

// A track within a small angle of the guide line is predicted along the line's direction, starting
// from the newest sample and not from the line itself. Driving west must give the opposite
// direction, guide angle + PI, or the prediction would jump behind the vehicle.
TEST(VehiclePrediction, SnapsToTheGuideLineWhenNearlyAlongIt)
{
    const CVehicle::SGuidance g = stGuideEast();
    const double dGuide = std::atan2(1.0, 100.0);
    struct {
        double dStartE, dStepE; // east or west along the line
        double dExpectDir;
    } astCases[] = {{0, 10, dGuide}, {40, -10, dGuide + PI}};
    for (const auto& c : astCases) {
        Drive d;
        d.v.vSetGuideState(&g);
        for (int i = 0; i < 3; ++i)
            d.iFeed(i, c.dStartE + c.dStepE * i, 0);
        CVehicle::SKinematic stOut;
        ASSERT_EQ(0, d.v.iGetPrediction(&stOut, 0.5f));
        const double dHeadE = c.dStartE + 2 * c.dStepE;
        EXPECT_NEAR(dHeadE + 5.0 * std::cos(c.dExpectDir), stOut.dX, 1e-9);
        EXPECT_NEAR(5.0 * std::sin(c.dExpectDir), stOut.dY, 1e-9);
        EXPECT_NEAR(c.dExpectDir, d.v.dPredictHeading, 1e-12);
    }
}

TEST(VehiclePrediction, ShortLookAheadGivesTheNewestSample)
{
    Drive d;
    CVehicle::SKinematic stOut;
    EXPECT_EQ(1, d.v.iGetPrediction(&stOut, 0.5f)); // empty track
    d.iFeed(0, 0, 0);
    EXPECT_EQ(1, d.v.iGetPrediction(&stOut, 0.5f)); // one sample
    EXPECT_FALSE(d.v.bGetPrediction(&stOut, 0.5f));
    d.iFeed(1, 10, 0);
    d.iFeed(2, 20, 0);
    // At 0.05 s ahead no prediction is made and the newest sample is copied whole. Unlike a
    // predicted record, it has its status, speed and acceleration filled in, and its time is the
    // sample's own.
    ASSERT_TRUE(d.v.bGetPrediction(&stOut, 0.05f));
    const CVehicle::SKinematic& h = d.v.pstKinList->stKin;
    EXPECT_EQ(h.iStatus, stOut.iStatus);
    EXPECT_EQ(h.dT, stOut.dT);
    EXPECT_EQ(h.dX, stOut.dX);
    EXPECT_EQ(h.dSpeed, stOut.dSpeed);
    EXPECT_EQ(h.dAccel, stOut.dAccel);
}

TEST(VehiclePrediction, ThreeSamplesOnACirclePredictAlongIt)
{
    CVehicle v;
    const double R = 20.0;
    // The list is built by hand, newest first, and given straight to iPredict. This fixes exactly
    // which samples, trends and curve marks the choice between circle and line sees, without the
    // filter in between.
    CVehicle::SKinListElement aE[3];
    for (int i = 0; i < 3; ++i) {
        const double a = 0.2 - 0.1 * i; // newest (0.2 rad) first
        aE[i].stKin.dX = R * std::cos(a);
        aE[i].stKin.dY = R * std::sin(a);
        aE[i].stKin.dZ = 7.0;
        aE[i].stKin.dT = 2.0 - i;
        aE[i].stKin.iOnCurve = 1;
        aE[i].stKin.iTrend = 0;
        aE[i].stKin.dHeading = a + PI / 2;
        aE[i].pstNext = i < 2 ? &aE[i + 1] : nullptr;
    }
    CVehicle::SKinListElement stPred;
    // The time is the input: the caller sets dT and iPredict fills in the place for it. The
    // samples turn 0.1 rad a second and the newest is at 0.2 rad, so t = 3 lies at 0.3 rad on the
    // circle.
    stPred.stKin.dT = 3.0;
    ASSERT_EQ(0, v.iPredict(&stPred, &aE[0]));
    EXPECT_EQ(1, v.iPredictOnCurve);
    EXPECT_NEAR(R * std::cos(0.3), stPred.stKin.dX, 1e-9);
    EXPECT_NEAR(R * std::sin(0.3), stPred.stKin.dY, 1e-9);
    EXPECT_EQ(7.0, stPred.stKin.dZ);
    EXPECT_NEAR(0.3 + PI / 2, v.dPredictHeading, 1e-9);
    EXPECT_EQ(CVehicle::D_UNSET, stPred.stKin.dSpeed); // only the position is written

    // Unequal trends: straight through the oldest and the newest.
    aE[1].stKin.iTrend = 1;
    ASSERT_EQ(0, v.iPredict(&stPred, &aE[0]));
    EXPECT_EQ(0, v.iPredictOnCurve);

    // Bisectors of equal slope have no centre: the line takes over.
    for (int i = 0; i < 3; ++i) {
        aE[i].stKin.dX = 10.0 * (2 - i);
        aE[i].stKin.dY = 0.0;
        aE[i].stKin.iTrend = 0;
    }
    // The samples now lie at 20, 10 and 0 m on a straight line, with equal trends again, so a
    // circle is tried first. It has no centre, and the line through the samples gives 30 m at t =
    // 3.
    ASSERT_EQ(0, v.iPredict(&stPred, &aE[0]));
    EXPECT_EQ(0, v.iPredictOnCurve);
    EXPECT_NEAR(30.0, stPred.stKin.dX, 1e-9);
}

// An active guide line must not pull in a vehicle that is turning away from it. Seven fixes on the
// circle are fed and the prediction has to land on the same circle, at the point of the eighth.
TEST(VehiclePrediction, TurnAcrossTheGuideLineIsPredictedOnTheCircle)
{
    const CVehicle::SGuidance g = stGuideEast();
    const double R = 20.0, w = 0.1; // 2 m/s on a 20 m circle, counter-clockwise
    auto stAt = [&](double k) { return std::make_pair(R * std::cos(w * k), R * std::sin(w * k)); };
    // Starting at 86394, the seventh fix falls on 86400, which wraps to 0. The newest sample is
    // then the only one of the new day, and the circle has to be fitted across the step.
    for (double dStart : {100.0, 86394.0}) { // the second turn runs over midnight
        Drive d;
        d.v.vSetGuideState(&g);
        for (int k = 0; k <= 6; ++k) {
            const auto p = stAt(k);
            d.iFeed(std::fmod(dStart + k, 86400.0), p.first, p.second);
        }
        EXPECT_EQ(0, d.v.iTotalPosGuesses) << dStart;
        EXPECT_EQ(CVehicle::I_KIN_TESTED, iHeadStatus(d.v));
        CVehicle::SKinematic stOut;
        ASSERT_EQ(0, d.v.iGetPrediction(&stOut, 1.0f));
        EXPECT_EQ(1, d.v.iPredictOnCurve);
        const auto p = stAt(7);
        EXPECT_NEAR(p.first, stOut.dX, 1e-6) << dStart;
        EXPECT_NEAR(p.second, stOut.dY, 1e-6) << dStart;
    }
}

// The offset moves the predicted point along the travel: the antenna would be at 25 m, a boom 3 m
// behind is at 22 m and one 2 m ahead at 27 m. An offset of 5 mm counts as none and leaves 25 m
// exactly.
TEST(VehiclePrediction, BoomPredictionShiftsAlongTheTravel)
{
    struct {
        double dOffset;
        double dExpectE;
    } astCases[] = {{-3.0, 22.0}, {0.005, 25.0}, {2.0, 27.0}};
    for (const auto& c : astCases) {
        Drive d;
        d.v.vSetBoomOffset(c.dOffset);
        d.vEstablish();
        CVehicle::SKinematic stOut;
        ASSERT_TRUE(d.v.bGetBoomPrediction(&stOut, 0.5f));
        EXPECT_NEAR(c.dExpectE, stOut.dX, 1e-9) << c.dOffset;
        EXPECT_NEAR(0.0, stOut.dY, 1e-9) << c.dOffset;
    }
}

TEST(VehiclePrediction, HeadingErrorBox)
{
    Drive d;
    double dE = 0, dN = 0;
    // With no track a default error of 0.1 rad is assumed, which over 10 m comes to about 0.05 m
    // and -1.0 m.
    d.v.vGetHeadingErrorBox(&dE, &dN); // nothing known: 0.1 rad over 10 m
    EXPECT_NEAR(10.0 * (1.0 - std::cos(0.1)), dE, 1e-12);
    EXPECT_NEAR(-10.0 * std::sin(0.1), dN, 1e-12);

    for (int i = 0; i < 6; ++i)
        d.iFeed(i, 10.0 * i, 0); // straight: no turn, no uncertainty
    d.v.vGetHeadingErrorBox(&dE, &dN);
    EXPECT_EQ(0.0, d.v.dHeadingError);
    EXPECT_NEAR(0.0, dE, 1e-12);
    EXPECT_NEAR(0.0, dN, 1e-12);
}

TEST(VehiclePrediction, GuideStateRoundTrip)
{
    CVehicle v;
    CVehicle::SGuidance g;
    v.vGetGuideState(&g); // the initial record: off, trend 2
    EXPECT_EQ(CDefine::I_OFF, g.iState);
    EXPECT_EQ(2, g.iTrend);

    const CVehicle::SGuidance on = stGuideEast();
    v.vSetGuideState(&on);
    // The direction is worked out when the state is set to on. Setting it to off leaves the last
    // direction in place, as checked below.
    EXPECT_NEAR(std::atan2(1.0, 100.0), v.dGuideDir, 1e-12);
    g.iState = CDefine::I_OFF;
    v.vSetGuideState(&g);
    EXPECT_NEAR(std::atan2(1.0, 100.0), v.dGuideDir, 1e-12); // kept while off
}

// Broken preconditions end the program instead of returning an error. Each EXPECT_DEATH runs its
// statement in a child process and searches the error output for the text given, so v is still
// usable for the next check.
TEST(VehicleDeathTest, PreconditionsStopTheProgram)
{
    CVehicle v;
    EXPECT_DEATH(v.stGetVelocity(), "iKnowVelocity");
    CVehicle::SKinematic stOut;
    EXPECT_DEATH(v.iGetPrediction(&stOut, -1.0f), "fTAhead");
    // Starts from the limits in force, so the guess limit is the only value that can be objected
    // to.
    CVehicle::SQuality stQ = v.stGetQualityReqs();
    stQ.iMaxPosGuesses = 10;
    EXPECT_DEATH(v.vSetQualityReqs(&stQ), "iMaxPosGuesses");
    CVehicle::SGuidance g = stGuideEast();
    g.dSwath = 0.0;
    EXPECT_DEATH(v.vSetGuideState(&g), "guidance state");
    EXPECT_DEATH(v.vSetUnits(2), "iUserUnits");
}

} // namespace
