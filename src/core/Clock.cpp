/*
 * Converts between calendar dates and days of the year and measures the time between two file
 * times. Both conversions walk the months with iDaysInMonth, which takes leap years into account,
 * so they undo each other.
 */
#include "core/Clock.h"

#include <cstdint>

namespace {

int iDaysInMonth(int iYear, int iMonth)
{
    static const int aiDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (iMonth == 2 && CClock::bIsLeapYear(iYear))
        return 29;
    // The index needs a month of 1 to 12; both calling loops stop before 13.
    return aiDays[iMonth - 1];
}

uint64_t ullTicks(const Shims::FILETIME& stTime)
{
    // The high half is widened first, because shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(stTime.dwHighDateTime) << 32) | stTime.dwLowDateTime;
}

} // namespace

unsigned long CClock::ulGetSecondsBetween(const Shims::FILETIME& stA, const Shims::FILETIME& stB)
{
    const uint64_t ullA = ullTicks(stA);
    const uint64_t ullB = ullTicks(stB);
    // The smaller value is subtracted from the larger, since an unsigned difference would wrap
    // below zero.
    const uint64_t ullDiff = ullA > ullB ? ullA - ullB : ullB - ullA;
    return static_cast<unsigned long>(ullDiff / 10000000u);
}

bool CClock::bIsLeapYear(int iYear)
{
    return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
}

void CClock::vDateToDayOfYear(int iYear, int iMonth, int iDay, int* piDayOfYear)
{
    int iDayOfYear = iDay;
    for (int iMonthBefore = 1; iMonthBefore < iMonth && iMonthBefore <= 12; ++iMonthBefore)
        iDayOfYear += iDaysInMonth(iYear, iMonthBefore);
    *piDayOfYear = iDayOfYear;
}

void CClock::vDayOfYearToDate(int iYear, int iDayOfYear, int* piMonth, int* piDay)
{
    int iMonth = 1;
    // Day 60 leaves 29 after January: in 2023 that exceeds 28 and becomes 1 March, in 2024 it
    // stays 29 February.
    while (iMonth <= 12 && iDayOfYear > iDaysInMonth(iYear, iMonth)) {
        iDayOfYear -= iDaysInMonth(iYear, iMonth);
        ++iMonth;
    }
    *piMonth = iMonth;
    *piDay = iDayOfYear;
}

// Apply this once only, as a corrected day can fall into a range again: in 2023 day 40 becomes 43,
// and a second call would make it 46.
int CClock::iFixOldDayOfYear(int iDayOfYear, int iYear)
{
    if (iDayOfYear >= 32 && iDayOfYear <= 57)
        return iDayOfYear + (bIsLeapYear(iYear) ? 2 : 3);
    if ((iDayOfYear >= 91 && iDayOfYear <= 119) || (iDayOfYear >= 152 && iDayOfYear <= 180) ||
        (iDayOfYear >= 244 && iDayOfYear <= 272) || (iDayOfYear >= 305 && iDayOfYear <= 333))
        return iDayOfYear + 1;
    return iDayOfYear;
}
