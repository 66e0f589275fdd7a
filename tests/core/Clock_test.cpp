/*
 * Checks the calendar conversions of CClock and its difference in seconds between two FILETIME
 * values, including dates outside the usual ranges.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, DayOfYearBothWays)
{
    int iDay = 0;
    CClock::vDateToDayOfYear(2012, 3, 1, &iDay);
    // 31 + 29 + 1 in a leap year; the same date in 2011 gives 31 + 28 + 1 = 60.
    EXPECT_EQ(iDay, 61);
    CClock::vDateToDayOfYear(2011, 3, 1, &iDay);
    EXPECT_EQ(iDay, 60);
    CClock::vDateToDayOfYear(2011, 12, 31, &iDay);
    EXPECT_EQ(iDay, 365);

    int iMonth = 0;
    CClock::vDayOfYearToDate(2012, 366, &iMonth, &iDay);
    EXPECT_EQ(iMonth, 12);
    EXPECT_EQ(iDay, 31);
    CClock::vDayOfYearToDate(2011, 60, &iMonth, &iDay);
    EXPECT_EQ(iMonth, 3);
    EXPECT_EQ(iDay, 1);
    CClock::vDayOfYearToDate(2011, 370, &iMonth, &iDay);
    // Days past the end of the year are not clamped: 370 - 365 leaves day 5 of a month 13, which
    // callers must be ready for.
    EXPECT_EQ(iMonth, 13);
    EXPECT_EQ(iDay, 5);

    // Months out of range (a garbled date) stay inside the month table.
    CClock::vDateToDayOfYear(2011, 40, 1, &iDay);
    // Month 40 counts as following a full year, 365 + 1, while month -3 adds no days before the 7.
    EXPECT_EQ(iDay, 366);
    CClock::vDateToDayOfYear(2011, -3, 7, &iDay);
    EXPECT_EQ(iDay, 7);
}

TEST(Clock, LeapYearsAndOldDayOfYear)
{
    EXPECT_TRUE(CClock::bIsLeapYear(2012));
    EXPECT_TRUE(CClock::bIsLeapYear(2000));
    EXPECT_FALSE(CClock::bIsLeapYear(1900));
    EXPECT_FALSE(CClock::bIsLeapYear(2011));

    struct SCase {
        int iDay;
        int iYear;
        int iExpected;
    };
    // The correction depends on the day and the kind of year: day 40 moves by 3 in 2011 but by 2
    // in 2012, and day 57 moves by 3 while 58 stays.
    const SCase astCases[] = {
        {40, 2011, 43}, {40, 2012, 42}, {32, 2011, 35}, {57, 2011, 60}, {58, 2011, 58}, {100, 2011, 101},
        {100, 2012, 101}, {90, 2011, 90}, {119, 2011, 120}, {152, 2011, 153}, {244, 2011, 245}, {333, 2011, 334},
        {20, 2011, 20}, {365, 2011, 365},
    };
    for (const SCase& stCase : astCases)
        EXPECT_EQ(CClock::iFixOldDayOfYear(stCase.iDay, stCase.iYear), stCase.iExpected)
            << stCase.iDay << "/" << stCase.iYear;
}

TEST(Clock, SecondsBetweenIsSymmetric)
{
    const Shims::FILETIME stA = {0x2A05F200u, 0x1u}; // 0x12A05F200 = 5e9 ticks = 500 s
    const Shims::FILETIME stB = {0x0u, 0x0u};
    EXPECT_EQ(CClock::ulGetSecondsBetween(stA, stB), 500u);
    EXPECT_EQ(CClock::ulGetSecondsBetween(stB, stA), 500u);
    const Shims::FILETIME stC = {9999999u, 0u}; // just under one second
    // Fractions are cut off, not rounded: 9999999 ticks of 100 ns still count as 0 seconds.
    EXPECT_EQ(CClock::ulGetSecondsBetween(stC, stB), 0u);
}
