// Time values of the console and the tool programs: the POSIX timeval (seconds since 1970 and
// microseconds), its arithmetic, the time-of-day form hhmmss.ss and the date form YYDDD of GPS
// data and record files, one source of the current time that tests can pin, and stop watches.
//
// Local time is the process's time zone: stFromTm and stFromYYDDDHMS read local time, fToHMS and
// iToYYDDD give UTC.
#pragma once

#include <cstdint>
#include <ctime>
#include <sys/resource.h>
#include <sys/time.h>

namespace TimeStuff {

// While set, the current time is stFakeTime (nothing in the system sets it; tests do).
extern bool bUseFakeTime;
extern timeval stFakeTime;

bool operator==(const timeval& stA, const timeval& stB);
bool operator!=(const timeval& stA, const timeval& stB);
bool operator<(const timeval& stA, const timeval& stB);
bool operator>(const timeval& stA, const timeval& stB);
// stA - stB in seconds.
double operator-(const timeval& stA, const timeval& stB);
// The time moved by dSeconds (negative moves back), microseconds kept in 0..999999.
timeval operator+(const timeval& stTime, double dSeconds);

// gettimeofday, or the fixed time while bUseFakeTime is set.
timeval rstCurrentTime();

// UTC time of day as hhmmss.ss (hours x 10000 + minutes x 100 + seconds, fraction of a second).
float fToHMS(const timeval& stTime);
// Seconds since midnight, the fraction cut to whole hundredths of a second.
timeval stFromHMS(float fHMS);
// ms / 1000 and (ms mod 1000) x 1000, both truncated toward zero.
timeval stMillisecondsToTimeval(int32_t iMilliseconds);
// mktime of the broken-down local time (which mktime normalises in place).
timeval stFromTm(tm& stTm, long lMicroseconds);
// The moment of a YYDDD day (year 2000 + YY) and hhmmss.ss time, read in local time. The flag
// does not change the result.
timeval stFromYYDDDHMS(int32_t iYYDDD, float fHMS, bool bFlag = false);
// (year mod 100) x 1000 + day of the year (1-366), in UTC.
int32_t iToYYDDD(const timeval& stTime);

// Wall-clock stop watch on rstCurrentTime; runs from construction.
class CStopWatch {
public:
    CStopWatch();
    void vStart();
    void vStop();
    // Seconds from the start to now while running, to the stop once stopped.
    double dElapsed() const;
    int iMilliseconds() const;

private:
    bool m_bRunning;
    timeval m_stStart;
    timeval m_stStop;
};

// User processor time of the process; runs from construction.
class CStopWatchCPU {
public:
    CStopWatchCPU();
    void vRestart();
    void vStop();
    // User processor seconds from the start to now while running, to the stop once stopped.
    operator double() const;

private:
    bool m_bRunning;
    rusage m_stStart;
    rusage m_stStop;
};

} // namespace TimeStuff
