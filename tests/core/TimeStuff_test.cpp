/*
 * Checks timeval conversions and arithmetic, the replaceable wall clock, two stop watches, and the
 * monotonic clock with its delays. Expected times are built in UTC, but the functions that take a
 * day of the year or a tm read local time, so tests that call them first pin the zone with
 * CTimeZone. The fake time switch and the installed monotonic source are process-wide, and the
 * tests that change them set them back at the end.
 */
#include "core/TimeStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace TimeStuff;

namespace {

// Sets the process time zone for the life of the object.
class CTimeZone {
public:
    explicit CTimeZone(const char* pcZone)
    {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // Whether there was a value is kept separately, because an empty TZ is not the same as an
        // unset one. After each change tzset makes the C library read the variable again.
        const char* pcOld = std::getenv("TZ");
        m_bHadOld = pcOld != nullptr;
        if (m_bHadOld)
            m_strOld = pcOld;
        ::setenv("TZ", pcZone, 1);
        ::tzset();
    }
    ~CTimeZone()
    {
        if (m_bHadOld)
            ::setenv("TZ", m_strOld.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_bHadOld = false;
    std::string m_strOld;
};

// Takes the full year and a month from 1. timegm reads the fields as UTC whatever TZ says, so the
// expected values hold inside a CTimeZone too.
timeval stUTC(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond, long lMicroseconds = 0)
{
    tm stTm = {};
    stTm.tm_year = iYear - 1900;
    stTm.tm_mon = iMonth - 1;
    stTm.tm_mday = iDay;
    stTm.tm_hour = iHour;
    stTm.tm_min = iMinute;
    stTm.tm_sec = iSecond;
    timeval stTime;
    stTime.tv_sec = ::timegm(&stTm);
    stTime.tv_usec = lMicroseconds;
    return stTime;
}

timeval stTv(time_t tSeconds, long lMicroseconds)
{
    timeval stTime;
    stTime.tv_sec = tSeconds;
    stTime.tv_usec = lMicroseconds;
    return stTime;
}

} // namespace

TEST(TimeStuff, TimeOfDay)
{
    // The form is hours * 10000 + minutes * 100 + seconds, so 12:04:05.5 is 120405.5. Halves and
    // quarters are exact in a float of this size, which allows comparing for equality.
    EXPECT_EQ(fToHMS(stUTC(2011, 1, 24, 12, 4, 5, 500000)), 120405.5f);
    EXPECT_EQ(fToHMS(stUTC(2011, 1, 24, 23, 59, 59, 250000)), 235959.25f);
    EXPECT_EQ(fToHMS(stUTC(2011, 1, 24, 0, 0, 0)), 0.0f);
    // Microseconds beyond a second carry into the seconds.
    EXPECT_EQ(fToHMS(stTv(59, 1500000)), 100.5f);

    // The fraction is cut to hundredths. Near 120405 a float moves in steps of 1/128, so .55 is
    // stored as .546875 and gives 540000, while .57 is stored as .5703125 and gives 570000.
    struct {
        float fHMS;
        time_t tSeconds;
        long lMicroseconds;
    } astCases[] = {
        {120405.57f, 12 * 3600 + 4 * 60 + 5, 570000},
        {120405.55f, 12 * 3600 + 4 * 60 + 5, 540000}, // the float lies just below .55
        {120405.5f, 12 * 3600 + 4 * 60 + 5, 500000},
        {0.0f, 0, 0},
        {235959.0f, 86399, 0},
        {1.0f / 0.0f, 0, 0}, // no time of day: midnight
        {3.0e38f, 0, 0},
    };
    for (const auto& stCase : astCases) {
        timeval stTime = stFromHMS(stCase.fHMS);
        EXPECT_EQ(stTime.tv_sec, stCase.tSeconds) << stCase.fHMS;
        EXPECT_EQ(stTime.tv_usec, stCase.lMicroseconds) << stCase.fHMS;
    }
}

TEST(TimeStuff, DayOfYearForms)
{
    // The form is the two-digit year * 1000 + the day of the year from 1, so 24 January 2011 is
    // 11024. For the year 2000 the year part is 0, and 1 January gives just 1.
    EXPECT_EQ(iToYYDDD(stUTC(2011, 1, 24, 0, 0, 0)), 11024);
    EXPECT_EQ(iToYYDDD(stUTC(2012, 12, 31, 0, 0, 0)), 12366);
    EXPECT_EQ(iToYYDDD(stUTC(2011, 12, 31, 23, 59, 59)), 11365);
    EXPECT_EQ(iToYYDDD(stUTC(2000, 1, 1, 0, 0, 0)), 1);

    // stFromYYDDDHMS reads local time; with this zone it can be compared with stUTC directly.
    CTimeZone clUTC("UTC");
    timeval stTime = stFromYYDDDHMS(11024, 120405.5f);
    EXPECT_TRUE(stTime == stUTC(2011, 1, 24, 12, 4, 5, 500000));
    EXPECT_TRUE(stFromYYDDDHMS(12366, 0.0f, true) == stUTC(2012, 12, 31, 0, 0, 0));
    // Day 60 is 31 days of January plus 29 of February; in a year without a leap day it would be 1
    // March.
    EXPECT_TRUE(stFromYYDDDHMS(12060, 235959.0f) == stUTC(2012, 2, 29, 23, 59, 59)); // leap year
    EXPECT_EQ(iToYYDDD(stFromYYDDDHMS(12366, 120000.0f)), 12366);
}

TEST(TimeStuff, DateAndTimeAreReadInLocalTime)
{
    CTimeZone clEastern("EST5"); // five hours behind UTC, no daylight saving
    EXPECT_TRUE(stFromYYDDDHMS(11024, 120405.5f) == stUTC(2011, 1, 24, 17, 4, 5, 500000));
    tm stTm = {};
    stTm.tm_year = 111;
    stTm.tm_mday = 32; // January 32nd
    // Lets the C library decide about daylight saving instead of taking the zero left by the
    // initialiser as "not in effect".
    stTm.tm_isdst = -1;
    timeval stTime = stFromTm(stTm, 7);
    // 32 January is midnight on 1 February, local time, which is 05:00 UTC; the 7 goes into the
    // microseconds.
    EXPECT_TRUE(stTime == stUTC(2011, 2, 1, 5, 0, 0, 7));
    EXPECT_EQ(stTm.tm_mon, 1); // normalised in place
    EXPECT_EQ(stTm.tm_mday, 1);
}

TEST(TimeStuff, Arithmetic)
{
    // The microseconds of a sum stay between 0 and 999999. 10 s - 0.5 s borrows a second and gives
    // 9 s and 500000, and 10.999999 s + 0.25 s carries one and gives 11 s and 249999. Adding NaN
    // leaves the time as it was.
    struct {
        timeval stTime;
        double dSeconds;
        timeval stResult;
    } astCases[] = {
        {stTv(10, 999999), 0.25, stTv(11, 249999)},
        {stTv(10, 0), -0.5, stTv(9, 500000)},
        {stTv(10, 0), -1.5, stTv(8, 500000)},
        {stTv(10, 0), 2.0, stTv(12, 0)},
        {stTv(10, 5), 0.0, stTv(10, 5)},
        {stTv(10, 5), std::nan(""), stTv(10, 5)},
    };
    for (const auto& stCase : astCases) {
        timeval stResult = stCase.stTime + stCase.dSeconds;
        EXPECT_EQ(stResult.tv_sec, stCase.stResult.tv_sec) << stCase.dSeconds;
        EXPECT_EQ(stResult.tv_usec, stCase.stResult.tv_usec) << stCase.dSeconds;
    }
    EXPECT_DOUBLE_EQ(stTv(12, 250000) - stTv(10, 750000), 1.5);
    EXPECT_DOUBLE_EQ(stTv(10, 0) - stTv(12, 0), -2.0);
    // At 1.7e9 seconds a double resolves about 2.4e-7 s. Converting both times before subtracting
    // could miss 0.25 by more than this comparison allows.
    EXPECT_DOUBLE_EQ(stTv(1700000000, 251000) - stTv(1700000000, 1000), 0.25);

    EXPECT_TRUE(stTv(1, 2) == stTv(1, 2));
    EXPECT_TRUE(stTv(1, 2) != stTv(1, 3));
    EXPECT_TRUE(stTv(1, 999999) < stTv(2, 0));
    EXPECT_TRUE(stTv(2, 1) > stTv(2, 0));
    EXPECT_FALSE(stTv(2, 0) > stTv(2, 0));
    EXPECT_FALSE(stTv(2, 0) < stTv(2, 0));

    timeval stPlus = stMillisecondsToTimeval(1500);
    EXPECT_TRUE(stPlus == stTv(1, 500000));
    timeval stMinus = stMillisecondsToTimeval(-1500);
    // Unlike a sum, this conversion gives both parts the sign of the input: -1500 ms is -1 s and
    // -500000 microseconds.
    EXPECT_TRUE(stMinus == stTv(-1, -500000));
}

TEST(TimeStuff, FixedTimeAndStopWatch)
{
    bUseFakeTime = true;
    stFakeTime = stTv(1000000000, 1000);
    EXPECT_TRUE(rstCurrentTime() == rstCurrentTime());
    EXPECT_TRUE(rstCurrentTime() == stTv(1000000000, 1000));

    CStopWatch clWatch;
    EXPECT_EQ(clWatch.dElapsed(), 0.0);
    // The fixed time moves by assignment alone, so the elapsed times below need no tolerance for
    // real time passing.
    stFakeTime = stFakeTime + 0.25;
    EXPECT_DOUBLE_EQ(clWatch.dElapsed(), 0.25); // running: up to now
    clWatch.vStop();
    stFakeTime = stFakeTime + 30.0;
    EXPECT_DOUBLE_EQ(clWatch.dElapsed(), 0.25); // stopped: frozen
    EXPECT_EQ(clWatch.iMilliseconds(), 250);
    clWatch.vStart();
    // Starting again drops the 250 ms measured before rather than adding to them.
    EXPECT_EQ(clWatch.iMilliseconds(), 0);
    stFakeTime = stFakeTime + 0.001;
    EXPECT_EQ(clWatch.iMilliseconds(), 1);

    bUseFakeTime = false;
    timeval stNow = rstCurrentTime();
    EXPECT_GT(stNow.tv_sec, 1000000000);
}

TEST(TimeStuff, ProcessorStopWatch)
{
    CStopWatchCPU clWatch;
    // volatile keeps the compiler from removing the loops, whose results are not used otherwise.
    volatile double dSink = 0;
    for (int i = 0; i < 2000000; ++i)
        dSink = dSink + i * 0.5;
    // Zero is allowed, because the processor clock may be too coarse to move during the loop.
    EXPECT_GE(static_cast<double>(clWatch), 0.0);
    clWatch.vStop();
    const double dStopped = clWatch;
    for (int i = 0; i < 2000000; ++i)
        dSink = dSink + i * 0.5;
    // The second loop used processor time after vStop, so equality shows that the value is frozen.
    EXPECT_EQ(static_cast<double>(clWatch), dStopped);
}

TEST(TimeStuff, MonotonicClockAndDelaysFollowTheInstalledSource)
{
    IMonotonicSource& rclSystem = rclSystemMonotonicSource();
    EXPECT_EQ(&rclMonotonicSource(), &rclSystem);
    const int64_t llBefore = llMonotonicMicroseconds();
    vDelayMilliseconds(0); // nothing to wait for
    vDelayMicroseconds(-5);
    EXPECT_GE(llMonotonicMicroseconds(), llBefore);

    CManualMonotonicSource clManual(5000000);
    // The setter returns the source that was in use before, here the system one.
    EXPECT_EQ(pclSetMonotonicSource(&clManual), &rclSystem);
    EXPECT_EQ(llMonotonicMicroseconds(), 5000000);
    EXPECT_EQ(llMonotonicMilliseconds(), 5000);
    vDelayMilliseconds(1500); // a delay is a time advance, at once
    vDelayMicroseconds(250);
    EXPECT_EQ(llMonotonicMicroseconds(), 6500250);
    // llDelayed sums up the delays, 1500000 + 250, while the clock reads that sum on top of its
    // start of 5000000.
    EXPECT_EQ(clManual.llDelayed(), 1500250);
    clManual.vAdvanceMilliseconds(10);
    clManual.vAdvanceMicroseconds(-1000000); // never back
    vDelayMilliseconds(-3);
    // 6500250 plus the 10 ms advance; the negative advance and the negative delay change nothing.
    // An advance is not a delay, so llDelayed stays where it was.
    EXPECT_EQ(llMonotonicMicroseconds(), 6510250);
    EXPECT_EQ(clManual.llDelayed(), 1500250);
    // The wall clock is another clock: it does not move with this one.
    EXPECT_FALSE(bUseFakeTime);

    // Null puts the system source back. This has to happen before clManual goes out of scope, or
    // the clock would be left with a pointer to a destroyed object.
    EXPECT_EQ(pclSetMonotonicSource(nullptr), &clManual);
    EXPECT_EQ(&rclMonotonicSource(), &rclSystem);
    EXPECT_GE(llMonotonicMicroseconds(), llBefore);
}
