// Date arithmetic for GPS dates.
#pragma once

#include "core/Shims.h"

class CClock {
public:
    // |a - b| in whole seconds; a file time counts 100 ns units.
    static unsigned long ulGetSecondsBetween(const Shims::FILETIME& stA, const Shims::FILETIME& stB);
    static bool bIsLeapYear(int iYear);
    // Day of the year (1-366) of a date; month 1-12.
    static void vDateToDayOfYear(int iYear, int iMonth, int iDay, int* piDayOfYear);
    // Month and day of a day of the year; past the year's end month 13 with the remaining days.
    static void vDayOfYearToDate(int iYear, int iDayOfYear, int* piMonth, int* piDay);
    // Corrects a day of the year computed by an older rule that had short months.
    static int iFixOldDayOfYear(int iDayOfYear, int iYear);
};
