/*
 * Converts and calculates with timeval values and supplies the two clocks the program measures by.
 * Wall-clock readings, including those of CStopWatch, go through rstCurrentTime, which the fake
 * time can replace. Monotonic readings and delays go through s_pclSource, which
 * pclSetMonotonicSource can exchange. CStopWatchCPU uses neither and asks the system for processor
 * time.
 */
#include "core/TimeStuff.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace TimeStuff {

// Pins the wall clock only. Monotonic readings and delays do not look at it; a test that also
// wants to control those installs a source.
bool bUseFakeTime = false;
timeval stFakeTime = {1000000000, 1000};

namespace {

// Hours, minutes, seconds and hundredths of an hhmmss.ss value, in double precision from the
// float. Values that are no time of day (not finite, or so large that the parts overflow) read
// as midnight.
struct SHMS {
    long lHours;
    long lMinutes;
    long lSeconds;
    // Whole hundredths scaled to microseconds, so a multiple of 10000.
    long lMicroseconds;
};

SHMS stSplitHMS(float fHMS)
{
    double dValue = static_cast<double>(fHMS);
    // The bound keeps the hours below 100000, so the parts fit the integer types they are
    // converted to later.
    if (!std::isfinite(dValue) || std::fabs(dValue) >= 1e9)
        dValue = 0.0;
    SHMS stParts;
    // 123519.5 gives 12 hours and a rest of 3519.5, then 35 minutes and 19.5, then 19 seconds and
    // 500000 microseconds.
    const double dHours = std::trunc(dValue / 10000.0);
    double dRest = dValue - dHours * 10000.0;
    const double dMinutes = std::trunc(dRest / 100.0);
    dRest -= dMinutes * 100.0;
    const double dSeconds = std::trunc(dRest);
    const double dFraction = dRest - dSeconds;
    stParts.lHours = static_cast<long>(dHours);
    stParts.lMinutes = static_cast<long>(dMinutes);
    stParts.lSeconds = static_cast<long>(dSeconds);
    stParts.lMicroseconds = static_cast<long>(std::trunc(dFraction / 0.01)) * 10000;
    return stParts;
}

timeval stMake(time_t tSeconds, long lMicroseconds)
{
    timeval stTime;
    stTime.tv_sec = tSeconds;
    stTime.tv_usec = static_cast<suseconds_t>(lMicroseconds);
    return stTime;
}

} // namespace

// timeval is a global type, so argument-dependent lookup does not find these operators; code
// outside this namespace has to bring them in by name.
bool operator==(const timeval& stA, const timeval& stB)
{
    return stA.tv_sec == stB.tv_sec && stA.tv_usec == stB.tv_usec;
}

bool operator!=(const timeval& stA, const timeval& stB)
{
    return !(stA == stB);
}

bool operator<(const timeval& stA, const timeval& stB)
{
    // The order is right only when both microsecond parts lie in 0..999999.
    return stA.tv_sec < stB.tv_sec || (stA.tv_sec == stB.tv_sec && stA.tv_usec < stB.tv_usec);
}

bool operator>(const timeval& stA, const timeval& stB)
{
    return !(stA < stB) && !(stA == stB);
}

double operator-(const timeval& stA, const timeval& stB)
{
    // Whole seconds and microseconds apart: the same value as subtracting the two times as
    // seconds, without losing the microseconds to the size of the seconds.
    return static_cast<double>(stA.tv_sec - stB.tv_sec) + static_cast<double>(stA.tv_usec - stB.tv_usec) / 1e6;
}

timeval operator+(const timeval& stTime, double dSeconds)
{
    // Converting NaN or an infinity to an integer is undefined, so such a move leaves the time as
    // it was.
    if (!std::isfinite(dSeconds))
        return stTime;
    // Past about 300000 years either way a move no longer fits a time value.
    const double D_LIMIT = 1e13;
    dSeconds = std::fmax(-D_LIMIT, std::fmin(D_LIMIT, dSeconds));
    double dWhole = 0.0;
    // modf gives both parts the sign of dSeconds. Moving 10 s 100000 us by -1.25 makes the
    // microseconds -150000, the borrow turns that into 9 s 850000 us, and the whole part brings it
    // to 8 s 850000 us.
    const double dFraction = std::modf(dSeconds, &dWhole);
    timeval stResult = stTime;
    stResult.tv_usec += static_cast<suseconds_t>(dFraction * 1e6);
    // One carry or borrow is enough, since the fraction is below one second and stTime starts with
    // microseconds in 0..999999.
    if (stResult.tv_usec < 0) {
        stResult.tv_usec += 1000000;
        stResult.tv_sec -= 1;
    } else if (stResult.tv_usec > 999999) {
        stResult.tv_usec -= 1000000;
        stResult.tv_sec += 1;
    }
    stResult.tv_sec += static_cast<time_t>(dWhole);
    return stResult;
}

timeval rstCurrentTime()
{
    if (bUseFakeTime)
        return stFakeTime;
    timeval stNow;
    ::gettimeofday(&stNow, nullptr);
    return stNow;
}

float fToHMS(const timeval& stTime)
{
    // Microseconds of a full second or more carry over here and are cut from the fraction below.
    // 45319.5 s gives 12, 35 and 19, hence 123519.5.
    const uint32_t uiSeconds = static_cast<uint32_t>(stTime.tv_sec + stTime.tv_usec / 1000000);
    const uint32_t uiHours = (uiSeconds / 3600) % 24;
    const uint32_t uiMinutes = (uiSeconds / 60) % 60;
    const uint32_t uiSecond = uiSeconds % 60;
    // Single precision throughout, in this order: at large times of day the fraction keeps
    // about two decimals.
    const float fHours = static_cast<float>(uiHours * 10000);
    const float fMinutes = static_cast<float>(uiMinutes * 100);
    const float fSeconds = static_cast<float>(uiSecond);
    const float fFraction = static_cast<float>(static_cast<double>(stTime.tv_usec % 1000000) / 1000000.0);
    return fHours + fMinutes + fSeconds + fFraction;
}

timeval stFromHMS(float fHMS)
{
    const SHMS stParts = stSplitHMS(fHMS);
    return stMake(stParts.lHours * 3600 + stParts.lMinutes * 60 + stParts.lSeconds, stParts.lMicroseconds);
}

timeval stMillisecondsToTimeval(int32_t iMilliseconds)
{
    // A negative count makes both parts negative: -1500 gives -1 s and -500000 us.
    return stMake(iMilliseconds / 1000, static_cast<long>(iMilliseconds % 1000) * 1000);
}

timeval stFromTm(tm& stTm, long lMicroseconds)
{
    return stMake(std::mktime(&stTm), lMicroseconds);
}

// 24060 splits into year 24 and day 60: January 60th of 2024 becomes 29 February. The century is
// fixed at 2000.
timeval stFromYYDDDHMS(int32_t iYYDDD, float fHMS, bool /*bFlag*/)
{
    const SHMS stParts = stSplitHMS(fHMS);
    tm stTm;
    std::memset(&stTm, 0, sizeof(stTm));
    stTm.tm_sec = static_cast<int>(stParts.lSeconds);
    stTm.tm_min = static_cast<int>(stParts.lMinutes);
    stTm.tm_hour = static_cast<int>(stParts.lHours);
    // The day of the year as a day of January: mktime carries it into the right month.
    stTm.tm_mday = iYYDDD % 1000;
    stTm.tm_mon = 0;
    stTm.tm_year = 2000 + iYYDDD / 1000 - 1900;
    // Lets mktime decide whether daylight saving applies on that date.
    stTm.tm_isdst = -1;
    return stFromTm(stTm, stParts.lMicroseconds);
}

int32_t iToYYDDD(const timeval& stTime)
{
    const time_t tSeconds = stTime.tv_sec;
    tm stTm;
    // 0 cannot be mistaken for a date, because the day part of a real result starts at 1.
    if (::gmtime_r(&tSeconds, &stTm) == nullptr)
        return 0;
    return (stTm.tm_year % 100) * 1000 + stTm.tm_yday + 1;
}

CStopWatch::CStopWatch()
    : m_bRunning(false)
    , m_stStart{0, 0}
    , m_stStop{0, 0}
{
    vStart();
}

void CStopWatch::vStart()
{
    // Starting again drops the interval measured so far; the watch does not add up several runs.
    m_stStart = rstCurrentTime();
    m_bRunning = true;
}

void CStopWatch::vStop()
{
    m_stStop = rstCurrentTime();
    m_bRunning = false;
}

double CStopWatch::dElapsed() const
{
    // Both ends are wall-clock readings, so a step of that clock in between enters the result and
    // can make it negative.
    return (m_bRunning ? rstCurrentTime() : m_stStop) - m_stStart;
}

int CStopWatch::iMilliseconds() const
{
    return static_cast<int>(dElapsed() * 1000.0);
}

CStopWatchCPU::CStopWatchCPU()
    : m_bRunning(false)
{
    std::memset(&m_stStart, 0, sizeof(m_stStart));
    std::memset(&m_stStop, 0, sizeof(m_stStop));
    vRestart();
}

void CStopWatchCPU::vRestart()
{
    ::getrusage(RUSAGE_SELF, &m_stStart);
    m_bRunning = true;
}

void CStopWatchCPU::vStop()
{
    ::getrusage(RUSAGE_SELF, &m_stStop);
    m_bRunning = false;
}

CStopWatchCPU::operator double() const
{
    rusage stNow;
    if (m_bRunning)
        ::getrusage(RUSAGE_SELF, &stNow);
    else
        stNow = m_stStop;
    // Only user time counts; time the kernel spends for the process is in ru_stime and left out.
    return stNow.ru_utime - m_stStart.ru_utime;
}

namespace {

class CSystemMonotonicSource : public IMonotonicSource {
public:
    int64_t llNowMicroseconds() override
    {
        timespec stNow;
        ::clock_gettime(CLOCK_MONOTONIC, &stNow);
        // Widened before the multiplication: in 32 bits the product would overflow after about 35
        // minutes.
        return static_cast<int64_t>(stNow.tv_sec) * 1000000 + stNow.tv_nsec / 1000;
    }

    void vDelayMicroseconds(int64_t llMicroseconds) override
    {
        if (llMicroseconds <= 0)
            return;
        timespec stWait;
        stWait.tv_sec = static_cast<time_t>(llMicroseconds / 1000000);
        stWait.tv_nsec = static_cast<long>(llMicroseconds % 1000000) * 1000L;
        timespec stLeft;
        // After a signal the sleep resumes with what is left. Starting over with the full time
        // would lengthen the wait at each signal.
        while (::nanosleep(&stWait, &stLeft) != 0) {
            if (errno != EINTR)
                return;
            stWait = stLeft;
        }
    }
};

CSystemMonotonicSource s_clSystemSource;
// Never null, as pclSetMonotonicSource replaces null with the system source; the functions below
// therefore use it unchecked.
IMonotonicSource* s_pclSource = &s_clSystemSource;

} // namespace

IMonotonicSource& rclSystemMonotonicSource()
{
    return s_clSystemSource;
}

IMonotonicSource& rclMonotonicSource()
{
    return *s_pclSource;
}

IMonotonicSource* pclSetMonotonicSource(IMonotonicSource* pclSource)
{
    IMonotonicSource* pclOld = s_pclSource;
    s_pclSource = pclSource != nullptr ? pclSource : &s_clSystemSource;
    return pclOld;
}

int64_t llMonotonicMicroseconds()
{
    return s_pclSource->llNowMicroseconds();
}

int64_t llMonotonicMilliseconds()
{
    return s_pclSource->llNowMicroseconds() / 1000;
}

void vDelayMicroseconds(int64_t llMicroseconds)
{
    s_pclSource->vDelayMicroseconds(llMicroseconds);
}

void vDelayMilliseconds(int64_t llMilliseconds)
{
    s_pclSource->vDelayMicroseconds(llMilliseconds * 1000);
}

void CManualMonotonicSource::vDelayMicroseconds(int64_t llMicroseconds)
{
    if (llMicroseconds <= 0)
        return;
    // Counts requested delays only; steps made by calling vAdvanceMicroseconds directly move the
    // time but not this sum.
    m_llDelayed += llMicroseconds;
    vAdvanceMicroseconds(llMicroseconds);
}

void CManualMonotonicSource::vAdvanceMicroseconds(int64_t llMicroseconds)
{
    if (llMicroseconds > 0)
        m_llNow += llMicroseconds;
}

} // namespace TimeStuff
