// Time values of the console and the tool programs: the POSIX timeval (seconds since 1970 and
// microseconds), its arithmetic, the time-of-day form hhmmss.ss and the date form YYDDD of GPS
// data and record files, one source of the current time that tests can pin, and stop watches;
// beside that wall clock, the monotonic clock with its delays, through which every interval and
// wait below the GUI toolkit goes, so that a test can move time instead of waiting.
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

// ---- Monotonic time and delays -------------------------------------------------------------
//
// Intervals and waits (time-outs, tick counts, pacing, retries) use the monotonic clock, never
// the wall clock above: the console sets the wall clock from GPS time once it has a fix, and a
// step of it would stretch or cut every interval measured across that moment. Monotonic time is
// microseconds from an arbitrary start; it never goes back.
//
// Everything that measures an interval or waits asks the functions below, which ask the one
// installed source. The system's reads CLOCK_MONOTONIC and sleeps; a test installs a manual
// source, whose delays advance its time at once, and moves time by hand. A source for the GUI
// toolkit's timers builds on the same interface. The source is process-wide, unguarded and
// single-threaded, like the rest of the console. A wait on a descriptor (poll) still takes
// real time; only the time left after it is read from the source.

class IMonotonicSource {
public:
    virtual ~IMonotonicSource() = default;
    // Microseconds since the source's start; never less than an earlier answer.
    virtual int64_t llNowMicroseconds() = 0;
    // Returns once that many microseconds have passed on this source (at once for 0 or less).
    virtual void vDelayMicroseconds(int64_t llMicroseconds) = 0;
};

// CLOCK_MONOTONIC and nanosleep; a sleep cut short by a signal goes on with the time left, any
// other failure ends it early.
IMonotonicSource& rclSystemMonotonicSource();
// The source in use: the system's unless another one is installed.
IMonotonicSource& rclMonotonicSource();
// Installs a source (null: the system's again) and returns the one it replaces, so a scope can
// put it back. The caller keeps ownership and must uninstall it before it goes.
IMonotonicSource* pclSetMonotonicSource(IMonotonicSource* pclSource);

// Now on the source in use.
int64_t llMonotonicMicroseconds();
int64_t llMonotonicMilliseconds();
// Waits on the source in use.
void vDelayMicroseconds(int64_t llMicroseconds);
void vDelayMilliseconds(int64_t llMilliseconds);

// A source that moves only when told to: every delay advances it by the delay at once.
class CManualMonotonicSource : public IMonotonicSource {
public:
    explicit CManualMonotonicSource(int64_t llStartMicroseconds = 0) : m_llNow(llStartMicroseconds) {}

    int64_t llNowMicroseconds() override { return m_llNow; }
    void vDelayMicroseconds(int64_t llMicroseconds) override;

    // A negative step is ignored: monotonic time never goes back.
    void vAdvanceMicroseconds(int64_t llMicroseconds);
    void vAdvanceMilliseconds(int64_t llMilliseconds) { vAdvanceMicroseconds(llMilliseconds * 1000); }
    // Microseconds the delays asked for so far.
    int64_t llDelayed() const { return m_llDelayed; }

private:
    int64_t m_llNow;
    int64_t m_llDelayed = 0;
};

} // namespace TimeStuff
