/*
 * Tests CGPSPosition as a value: built from geographic or grid coordinates, reset, asked for its
 * time, and passed through text streams. Geographic and grid coordinates are linked by a
 * program-wide frame, which a global test environment prepares before the first test runs. Time is
 * held as milliseconds of the day, and BIT_HAVE_DATA tells whether the position is usable, so
 * rejected input is checked by that flag as well as by the stream state.
 */
#include "core/GPSPosition.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

// Registered during static initialisation, so it is in place when the tests start. GoogleTest owns
// the environment and deletes it.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

TEST(GPSPosition, ConstructedFromAFix)
{
    const CPosition::SLatLonPos st(50.1, 9.2, 300.0f, 12150, 120000.0f);
    const CGPSPosition cl(&st, 4);
    EXPECT_EQ(cl.iDiffStatus, 4);
    // iDifferential is derived from the status: 4 here and 2 further down give 1, while a plain
    // status of 1 gives 0.
    EXPECT_EQ(cl.iDifferential, 1);
    EXPECT_EQ(cl.iSatellites, 0);
    EXPECT_EQ(cl.iYYDDD, 12150);
    EXPECT_NEAR(cl.dGetLatitude(), 50.1, 1e-10);

    CPosition::SUTMPos stUtm;
    stUtm.dEasting = 500000.0;
    const CGPSPosition clUtm(&stUtm, 1);
    EXPECT_EQ(clUtm.iYYDDD, 0);
    EXPECT_EQ(clUtm.iDifferential, 0);
    EXPECT_TRUE(clUtm.iFlagState(CPosition::BIT_HAVE_DATA));

    CPosition::SLatLonPos stBad;
    stBad.dLatitude = std::nan("");
    const CGPSPosition clBad(&stBad, 2);
    // A latitude that is not a number leaves the object without data instead of storing a useless
    // position.
    EXPECT_FALSE(clBad.iFlagState(CPosition::BIT_HAVE_DATA));
}

TEST(GPSPosition, ResetEmptiesTheFix)
{
    const CPosition::SLatLonPos st(50.1, 9.2, 300.0f, 12150, 120000.0f);
    CGPSPosition cl(&st, 2);
    cl.dSegmentBearing = 1.5;
    cl.iSatellites = 9;
    std::strcpy(cl.acStationId, "0042");
    cl.vSetFlag(0x80);
    cl.vReset();
    // The whole flag word is replaced, so the 0x80 set above is gone and only the time bit
    // remains.
    EXPECT_EQ(cl.m_usBitFlags, CPosition::BIT_HAVE_TIME);
    EXPECT_EQ(cl.dEasting, 0.0);
    EXPECT_EQ(cl.iMsOfDay, 0);
    EXPECT_EQ(cl.iYYDDD, 0);
    EXPECT_EQ(cl.iDiffStatus, 1);
    EXPECT_EQ(cl.iFixMode, 1);
    EXPECT_EQ(cl.iSatellites, 0);
    EXPECT_EQ(cl.iDifferential, 0);
    EXPECT_EQ(cl.acStationId[0], '\0');
    // The segment bearing is the one value set here that survives a reset.
    EXPECT_EQ(cl.dSegmentBearing, 1.5);
}

TEST(GPSPosition, SecondsOfDayAndDifferences)
{
    CGPSPosition cl;
    cl.vSetTimeHMS(123456.47f);
    // 12:34:56.47 is 43200 + 2040 + 56.47 = 45296.47 s; the nearest multiple of 0.2 is 45296.4,
    // and of 0.1 it is 45296.5.
    EXPECT_NEAR(cl.dGetSecondsOfDay(0.2), 45296.4, 1e-9);
    EXPECT_NEAR(cl.dGetSecondsOfDay(0.1), 45296.5, 1e-9);
    EXPECT_NEAR(cl.dGetSecondsOfDay(0.0), 45296.47, 0.008); // unrounded: a float near 123456 is good to 1/128 s
    // The plain difference is -86390 s; adding a day of 86400 s gives the 10 s that passed over
    // midnight.
    EXPECT_DOUBLE_EQ(CGPSPosition::dGetTimeDifference(5.0, 86395.0), 10.0);
    EXPECT_DOUBLE_EQ(CGPSPosition::dGetTimeDifference(100.0, 40.0), 60.0);
}

TEST(GPSPosition, TimesHalfAStepOffTheGridRoundTheSameWayAllDay)
{
    // 10 Hz fixes at hh:mm:ss.x5 rounded to 0.1 s stay 0.1 s apart, also late
    // in the day, where the float form holds only 1/64 s; the minute carries.
    for (const int iStartMs : {36000050, 46800050, 86339950, 86390050}) {
        CGPSPosition cl;
        double dPrevious = -1.0;
        for (int i = 0; i < 100; ++i) {
            cl.vSetMsOfDay(iStartMs + 100 * i);
            const double dSeconds = cl.dGetSecondsOfDay(0.1);
            // Half steps round up. The last fix of the final series, 86399950 ms, becomes 86400.0
            // and does not wrap to 0.
            EXPECT_NEAR(dSeconds, (iStartMs + 100 * i + 50) / 1000.0, 1e-9) << iStartMs << " + " << i;
            if (dPrevious >= 0.0) {
                EXPECT_NEAR(dSeconds - dPrevious, 0.1, 1e-9) << iStartMs << " + " << i;
            }
            dPrevious = dSeconds;
        }
    }
}

TEST(GPSPosition, UnrealRecords)
{
    CPosition::SLatLonPos st;
    st.dLatitude = 0.01;
    st.dLongitude = -0.01;
    st.fAltitude = 0.005f;
    EXPECT_TRUE(CGPSPosition::bIsUnreal(&st));
    // Altitude alone lifts the record out of the near-zero range, although both coordinates still
    // lie inside it.
    st.fAltitude = 0.02f;
    EXPECT_FALSE(CGPSPosition::bIsUnreal(&st));
    CGPSPosition::vSetUnreal(&st);
    EXPECT_TRUE(CGPSPosition::bIsUnreal(&st));
}

TEST(GPSPosition, StreamsAFixAndReadsItBack)
{
    const CPosition::SLatLonPos st(50.123456789, 9.87654321, 312.5f, 0, 101010.0f);
    CGPSPosition cl(&st, 2);
    cl.vSetMsOfDay(36610123);
    std::ostringstream os;
    os.precision(3);
    os << cl;
    // Coordinates are written with eight decimals whatever precision the stream has, and the
    // caller's setting of 3 must survive.
    EXPECT_EQ(os.str(), "[36610123;2;50.12345679;9.87654321;312.5]");
    EXPECT_EQ(os.precision(), 3);

    CGPSPosition clBack;
    std::istringstream is(os.str());
    is >> clBack;
    ASSERT_FALSE(is.fail());
    EXPECT_EQ(clBack.iMsOfDay, 36610123);
    EXPECT_EQ(clBack.iDiffStatus, 2);
    EXPECT_EQ(clBack.iDifferential, 1);
    EXPECT_NEAR(clBack.dGetLatitude(), 50.12345679, 1e-9);
    EXPECT_EQ(clBack.fAltitude, 312.5f);
}

TEST(GPSPosition, FixWithoutQualityCarriesOnlyTheTime)
{
    CGPSPosition cl;
    cl.vSetMsOfDay(5000);
    cl.iDiffStatus = 0;
    std::ostringstream os;
    // Two records without a separator show that reading stops exactly at the closing bracket.
    os << cl << cl;
    EXPECT_EQ(os.str(), "[5000;0][5000;0]");

    std::istringstream is(os.str());
    CGPSPosition a, b;
    is >> a >> b;
    ASSERT_FALSE(is.fail());
    EXPECT_EQ(b.iMsOfDay, 5000);
    EXPECT_EQ(b.iDiffStatus, 0);
    EXPECT_FALSE(b.iFlagState(CPosition::BIT_HAVE_DATA));
}

TEST(GPSPosition, MalformedTextSetsFailbit)
{
    // Each entry breaks one rule of the format or its ranges; 86400000 ms is the first value past
    // the end of the day.
    const char* const apcCases[] = {
        "5000;1;50;9;0]",         // no opening bracket
        "[5000,1;50;9;0]",        // wrong separator
        "[5000;1;50;9;0",         // no closing bracket
        "[5000;1;50;180;0]",      // longitude 180: zone 61
        "[5000;1;nan;9;0]",
        "[5000;1;91;9;0]",
        "[-1;1;50;9;0]",          // time outside the day
        "[86400000;0]",
        "[",
        "",
    };
    for (const char* pc : apcCases) {
        std::istringstream is(pc);
        CGPSPosition cl;
        is >> cl;
        EXPECT_TRUE(is.fail()) << pc;
        EXPECT_FALSE(cl.iFlagState(CPosition::BIT_HAVE_DATA)) << pc;
    }
}
