/*
 * Checks how split NMEA sentences become GGA, VTG and ZDA records, along with the number,
 * coordinate and time conversions underneath. aclFields cuts a sentence at its commas, a decoder
 * turns the fields into a record, and ucValid tells whether the sentence was accepted. The receive
 * time comes from the fake clock, the time of day from the sentence. As a GGA sentence carries no
 * date, its day comes from a count that the decoder keeps between calls, so the fixture resets
 * that state before each test.
 */
#include "devices/DecodeNMEA.h"

#include "core/TimeStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using DecodeNMEA::D_IMPOSSIBLE_COORDINATE;
using TimeStuff::operator-;

// 2024-03-11 12:00:00.25 UTC
constexpr int32_t I_NOW = 1710158400;
// I_NOW / 86400 is 19793.5: the clock stands at noon of this day.
constexpr int32_t I_DAY_2024_03_11 = 19793;

// The checksum is not removed, so it stays attached to the last field ("K*48", or "*47" alone when
// that field is empty).
std::vector<CTString> aclFields(const std::string& strSentence) { return CTStringOps::clSplit(strSentence, ","); }

class DecodeNMEATest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The day count of an earlier test would otherwise be used again for the GPS time.
        DecodeNMEA::vResetState();
        TimeStuff::bUseFakeTime = true;
        TimeStuff::stFakeTime = {I_NOW, 250000};
    }
    // The switch is global, so left on it would freeze the clock for later tests in this process.
    void TearDown() override { TimeStuff::bUseFakeTime = false; }
};

TEST_F(DecodeNMEATest, Coordinates)
{
    struct SCase {
        const char* pcValue;
        const char* pcHemisphere;
        double dDegrees;
    };
    const double D_48_7038 = 48.0 + 7.038 / 60.0;
    // The last two digits before the point are whole minutes and what precedes them is degrees:
    // "4807.038" is 48 + 7.038 / 60, while "7" is 7 minutes. Minutes must be below 60, a latitude
    // below 90 degrees and a longitude below 180, so "9000.000" passes with E and fails with N.
    const SCase ast[] = {
        {"4807.038", "N", D_48_7038},
        {"4807.038", "S", -D_48_7038},
        {"01131.000", "E", 11.0 + 31.0 / 60.0},
        {"01131.000", "W", -(11.0 + 31.0 / 60.0)},
        {"4807", "N", 48.0 + 7.0 / 60.0},
        {"4807.03800009", "N", D_48_7038},      // decimals past the seventh are not read
        {"4807.038.5", "N", D_48_7038},         // text after a second point is not read
        {"07.5", "N", 7.5 / 60.0},
        {"7", "N", 7.0 / 60.0},
        {"", "N", 0.0},
        {"8959.9999", "N", 89.0 + 59.9999 / 60.0},
        {"9000.000", "E", 90.0},
        {"17959.999", "W", -(179.0 + 59.999 / 60.0)},
        {"4807.038", "", D_IMPOSSIBLE_COORDINATE},
        {"4807.038", "n", D_IMPOSSIBLE_COORDINATE},
        {"4807.038", "X", D_IMPOSSIBLE_COORDINATE},
        {"4860.000", "N", D_IMPOSSIBLE_COORDINATE},
        {"9000.000", "N", D_IMPOSSIBLE_COORDINATE},
        {"18000.000", "E", D_IMPOSSIBLE_COORDINATE},
        {"-4807.038", "N", D_IMPOSSIBLE_COORDINATE},
        {"99999999999999999999907.0", "E", D_IMPOSSIBLE_COORDINATE},
    };
    // The tolerance is tight enough to notice an eighth decimal: 0.00000009 minutes would shift
    // the result by 1.5e-9 degrees.
    for (const SCase& rst : ast)
        EXPECT_NEAR(DecodeNMEA::dCvtGGAToDecimal(rst.pcValue, rst.pcHemisphere), rst.dDegrees, 1e-9)
            << rst.pcValue << " " << rst.pcHemisphere;
    EXPECT_NEAR(DecodeNMEA::dCvtGGAToDecimal("4807.038", "N"), 48.1173, 1e-12);
}

TEST_F(DecodeNMEATest, TimeOfDay)
{
    struct SCase {
        const char* pcText;
        long lSeconds;
        long lMicroseconds;
    };
    // 12:35:19 is 43200 + 2100 + 19 = 45319 seconds. The fraction is padded or cut to six digits,
    // not rounded, so ".5" is 500000 and ".1234567" is 123456. Missing seconds count as 0.
    const SCase ast[] = {
        {"123519", 45319, 0},        {"123519.5", 45319, 500000}, {"123519.1234567", 45319, 123456},
        {"235959.80", 86399, 800000}, {"1235", 45300, 0},          {"", 0, 0},
    };
    for (const SCase& rst : ast) {
        const timeval st = DecodeNMEA::stCvtGGATime(rst.pcText);
        EXPECT_EQ(st.tv_sec, rst.lSeconds) << rst.pcText;
        EXPECT_EQ(st.tv_usec, rst.lMicroseconds) << rst.pcText;
    }
    int iH = -1, iM = -1, iS = -1, iU = -1;
    DecodeNMEA::stCvtGGATime("123519.25", &iH, &iM, &iS, &iU);
    EXPECT_EQ(iH * 10000 + iM * 100 + iS, 123519);
    EXPECT_EQ(iU, 250000);
}

TEST_F(DecodeNMEATest, Numbers)
{
    EXPECT_DOUBLE_EQ(DecodeNMEA::dCvtNumber("545.4"), 545.4);
    EXPECT_DOUBLE_EQ(DecodeNMEA::dCvtNumber(" -3.5M"), -3.5);
    EXPECT_DOUBLE_EQ(DecodeNMEA::dCvtNumber("1.5e2"), 150.0);
    // Text without a leading number reads as 0, and so do values that are not finite; "1e999"
    // overflows and belongs to the second group.
    for (const char* pc : {"", "M", "nan", "inf", "1e999", "*47"})
        EXPECT_EQ(DecodeNMEA::dCvtNumber(pc), 0.0) << pc;
    // A unit of "F" leaves the number unconverted.
    EXPECT_DOUBLE_EQ(DecodeNMEA::dCvtDistance("46.9", "F"), 46.9);
}

TEST_F(DecodeNMEATest, LocationRecord)
{
    const KS_SGGA st =
        DecodeNMEA::stDecodeGGA(aclFields("$GPGGA,123519.50,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,3.2,0012*5F"));
    EXPECT_EQ(st.ucValid, 1);
    EXPECT_EQ(st.stReceiveTime.iSec, I_NOW);
    EXPECT_EQ(st.stReceiveTime.iUsec, 250000);
    // The date comes from the clock, the time of day from the sentence.
    EXPECT_EQ(st.stGpsTime.iSec, I_DAY_2024_03_11 * 86400 + 45319);
    EXPECT_EQ(st.stGpsTime.iUsec, 500000);
    EXPECT_NEAR(st.dLatitude, 48.1173, 1e-12);
    EXPECT_NEAR(st.dLongitude, 11.0 + 31.0 / 60.0, 1e-12);
    EXPECT_EQ(st.iQuality, 2);
    EXPECT_EQ(st.iSatellites, 8);
    EXPECT_DOUBLE_EQ(st.dHdop, 0.9);
    EXPECT_DOUBLE_EQ(st.dAltitude, 545.4);
    EXPECT_DOUBLE_EQ(st.dGeoidSeparation, 46.9);
    EXPECT_DOUBLE_EQ(st.dDiffAge, 3.2);
    // Read from "0012*5F": the leading zeros do not make it octal, and the attached checksum is
    // ignored.
    EXPECT_EQ(st.iStationId, 12);
    EXPECT_EQ(st.iPeriodMs, I_PERIOD_UNKNOWN);
}

TEST_F(DecodeNMEATest, LocationRecordEdgeCases)
{
    // Empty numeric fields read as 0; so does a missing station field.
    KS_SGGA st = DecodeNMEA::stDecodeGGA(aclFields("$GPGGA,123519,4807.038,S,01131.000,W,1,,,,M,,M,*00"));
    // 14 fields suffice. The differential age is then the last one and holds only "*00", which
    // reads as 0.
    EXPECT_EQ(st.ucValid, 1);
    EXPECT_NEAR(st.dLatitude, -48.1173, 1e-12);
    EXPECT_LT(st.dLongitude, 0.0);
    EXPECT_EQ(st.iSatellites, 0);
    EXPECT_EQ(st.dHdop, 0.0);
    EXPECT_EQ(st.dAltitude, 0.0);
    EXPECT_EQ(st.dDiffAge, 0.0);
    EXPECT_EQ(st.iStationId, 0);

    const char* apcNotValid[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M*00",  // 13 fields
        "$GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00",        // no latitude
        "$GPGGA,123519,4807.038,N,0,E,1,08,0.9,545.4,M,46.9,M,,*00",        // one-character longitude
        "$GPGGA,123519,4807.038,,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00", // no hemisphere
        "$GPGGA,123519,9100.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00",
        "$GPGGA,,,,,,0,00,,,M,,M,,*00", // a receiver without a fix
    };
    for (const char* pc : apcNotValid) {
        st = DecodeNMEA::stDecodeGGA(aclFields(pc));
        EXPECT_EQ(st.ucValid, 0) << pc;
    }
    // Nothing is filled from a record without coordinates.
    EXPECT_EQ(st.stReceiveTime.iSec, 0);
    EXPECT_EQ(st.iPeriodMs, 0);
}

TEST_F(DecodeNMEATest, GpsTimeCountsDaysAndCrossesMidnight)
{
    // The day count is taken from the clock once, at the first fix late on 11 March.
    TimeStuff::stFakeTime = {I_DAY_2024_03_11 * 86400 + 86399, 0};
    const KS_SGGA stLate = DecodeNMEA::stDecodeGGA(aclFields("$GPGGA,235959.8,4807.038,N,01131.000,E,1,08,,,M,,M,,*00"));
    // The clock is not read again for it.
    TimeStuff::stFakeTime = {I_NOW + 10 * 86400, 0};
    // The time of day falls from 86399.8 to 0, which raises the kept day count by one. The three
    // sentences must therefore be decoded in this order; the clock, now ten days ahead, has no
    // part in it.
    const KS_SGGA stEarly = DecodeNMEA::stDecodeGGA(aclFields("$GPGGA,000000.0,4807.038,N,01131.000,E,1,08,,,M,,M,,*00"));
    const KS_SGGA stLater = DecodeNMEA::stDecodeGGA(aclFields("$GPGGA,000000.2,4807.038,N,01131.000,E,1,08,,,M,,M,,*00"));
    EXPECT_NEAR(tvFromRecordTime(stEarly.stGpsTime) - tvFromRecordTime(stLate.stGpsTime), 0.2, 1e-9);
    EXPECT_EQ(stEarly.stGpsTime.iSec, (I_DAY_2024_03_11 + 1) * 86400);
    // A time that goes forward leaves the day alone.
    EXPECT_EQ(stLater.stGpsTime.iSec, stEarly.stGpsTime.iSec);
    EXPECT_EQ(stLater.stGpsTime.iUsec, 200000);
}

TEST_F(DecodeNMEATest, CourseRecord)
{
    KS_SVTG st = DecodeNMEA::stDecodeVTG(aclFields("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48"));
    EXPECT_EQ(st.ucValid, 1);
    EXPECT_EQ(st.stReceiveTime.iSec, I_NOW);
    // Speed is stored in metres per second, taken from the km/h field: 10.2 / 3.6 is about 2.83.
    EXPECT_NEAR(st.dSpeed, 10.2 / 3.6, 1e-6);
    EXPECT_NEAR(st.dCourse, 54.7, 1e-5);
    EXPECT_EQ(st.iPeriodMs, I_PERIOD_UNKNOWN);
    // A mode field after "K" (NMEA 2.3) changes nothing.
    st = DecodeNMEA::stDecodeVTG(aclFields("$GPVTG,0.0,T,,M,0.0,N,36.0,K,A*00"));
    EXPECT_EQ(st.ucValid, 1);
    EXPECT_NEAR(st.dSpeed, 10.0, 1e-9);

    const char* apcNotValid[] = {
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2*00",   // 8 fields
        "$GPVTG,054.7,T,034.4,M,005.5,N,,K*00",      // no km/h
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,N*00", // not km/h
        "$GPVTG,,T,034.4,M,005.5,N,010.2,K*00",      // no course
        "$GPVTG,054.7,M,034.4,M,005.5,N,010.2,K*00", // magnetic course
        "$GPVTG,abc,T,034.4,M,005.5,N,010.2,K*00",
        "$GPVTG,054.7,T,034.4,M,005.5,N,fast,K*00",
        "$GPVTG,nan,T,034.4,M,005.5,N,010.2,K*00",
        "$GPVTG,054.7,T,034.4,M,005.5,N,inf,K*00",
        "$GPVTG,054.7,T,034.4,M,005.5,N,1e99,K*00",
    };
    for (const char* pc : apcNotValid) {
        st = DecodeNMEA::stDecodeVTG(aclFields(pc));
        EXPECT_EQ(st.ucValid, 0) << pc;
        // A refused record must still hold finite numbers; "nan", "inf" and "1e99" are the entries
        // that put this to the test.
        EXPECT_TRUE(std::isfinite(st.dSpeed) && std::isfinite(st.dCourse)) << pc;
    }
}

TEST_F(DecodeNMEATest, TimeRecordIsValidOnlyWithAWholeDateAndTime)
{
    KS_SZDA st = DecodeNMEA::stDecodeZDA(aclFields("$GPZDA,201530.25,11,03,2024,00,00*00"));
    EXPECT_EQ(st.ucValid, 1);
    EXPECT_EQ(st.stReceiveTime.iSec, I_NOW);
    EXPECT_EQ(st.stUtc.iSec, I_DAY_2024_03_11 * 86400 + 20 * 3600 + 15 * 60 + 30);
    EXPECT_EQ(st.stUtc.iUsec, 250000);
    EXPECT_EQ(st.iPeriodMs, I_PERIOD_UNKNOWN);

    struct SCase {
        const char* pcSentence;
        bool bValid;
    };
    // The shortest sentence accepted has 5 fields; the time needs its seconds and the year four
    // digits, from 1970 on. The day is checked against its month and leap years, so 29 February
    // passes in 2024 and fails in 2023. Second 60 is accepted, 61 is not.
    const SCase ast[] = {
        {"$GPZDA,201530,11,03,2024*00", true}, // no zone fields: the year carries the checksum
        {"$GPZDA,201530,1,3,2024,,*00", true},
        {"$GPZDA,000000,01,01,1970,,*00", true},
        {"$GPZDA,235960,31,12,2016,,*00", true}, // leap second
        {"$GPZDA,120000,29,02,2024,,*00", true},
        {"$GPZDA,201530,11,03*00", false},       // 4 fields
        {"$GPZDA,,,,,,*00", false},
        {"$GPZDA,201530,,,,,*00", false},
        {"$GPZDA,,11,03,2024,,*00", false},
        {"$GPZDA,2015,11,03,2024,,*00", false},
        {"$GPZDA,201530.x,11,03,2024,,*00", false},
        {"$GPZDA,241530,11,03,2024,,*00", false},
        {"$GPZDA,206030,11,03,2024,,*00", false},
        {"$GPZDA,201561,11,03,2024,,*00", false},
        {"$GPZDA,201530,00,03,2024,,*00", false},
        {"$GPZDA,201530,31,04,2024,,*00", false},
        {"$GPZDA,201530,29,02,2023,,*00", false},
        {"$GPZDA,201530,11,13,2024,,*00", false},
        {"$GPZDA,201530,11,00,2024,,*00", false},
        {"$GPZDA,201530,11,03,24,,*00", false},
        {"$GPZDA,201530,11,03,1969,,*00", false},
        {"$GPZDA,031407,19,01,2038,,*00", true},  // the record's last 32-bit second
        {"$GPZDA,031408,19,01,2038,,*00", false}, // past it
        {"$GPZDA,201530,11,03,2038,,*00", false},
        {"$GPZDA,201530,11,-3,2024,,*00", false},
        {"$GPZDA,201530,11,03,20x4,,*00", false},
    };
    for (const SCase& rst : ast)
        EXPECT_EQ(DecodeNMEA::stDecodeZDA(aclFields(rst.pcSentence)).ucValid, rst.bValid ? 1 : 0) << rst.pcSentence;
    // Second 60 simply adds up to the next midnight, 1 January 2017 at 00:00:00.
    EXPECT_EQ(DecodeNMEA::stDecodeZDA(aclFields("$GPZDA,235960,31,12,2016,,*00")).stUtc.iSec, 1483228800);
}

TEST_F(DecodeNMEATest, CalendarHelpers)
{
    EXPECT_EQ(DecodeNMEA::iCvtYMDHMS(2024, 3, 11, 12, 0, 0), I_NOW);
    EXPECT_EQ(DecodeNMEA::iCvtYMDHMS(1970, 1, 1, 0, 0, 0), 0);
    // The half day since midnight is cut off: 19793.5 gives 19793.
    EXPECT_EQ(DecodeNMEA::iDaysSinceEpoch(), I_DAY_2024_03_11);
}

} // namespace
