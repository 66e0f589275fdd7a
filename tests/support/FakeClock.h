// Test helper: one fake clock for the time library, moved by hand. While it
// lives, the wall clock (TimeStuff::rstCurrentTime) is pinned and the
// monotonic clock is this object; both move together, by vAdvanceMs and by
// every delay the code under test asks for (TimeStuff::vDelayMilliseconds,
// Shims::Sleep, KSFamily::vSleepHundredths), so nothing waits.
//
// A wait on a real descriptor (poll) still takes real time and moves neither
// clock.
#pragma once

#include "core/TimeStuff.h"

#include <cstdint>

namespace TestSupport {

class CFakeClock : public TimeStuff::IMonotonicSource {
public:
    CFakeClock()
    {
        m_bOld = TimeStuff::bUseFakeTime;
        m_stOld = TimeStuff::stFakeTime;
        TimeStuff::bUseFakeTime = true;
        m_pclOldSource = TimeStuff::pclSetMonotonicSource(this);
        m_pclOuter = s_pclCurrent;
        s_pclCurrent = this;
    }
    ~CFakeClock() override
    {
        s_pclCurrent = m_pclOuter;
        TimeStuff::pclSetMonotonicSource(m_pclOldSource);
        TimeStuff::bUseFakeTime = m_bOld;
        TimeStuff::stFakeTime = m_stOld;
    }
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    int64_t llNowMicroseconds() override { return m_llMonotonicUs; }
    void vDelayMicroseconds(int64_t llMicroseconds) override
    {
        if (llMicroseconds > 0)
            vAdvanceUs(llMicroseconds);
    }

    // Moves the pinned wall clock and, while a fake clock lives, the
    // monotonic one.
    static void vAdvanceMs(long lMs) { vAdvanceUs(static_cast<int64_t>(lMs) * 1000); }

    static void vAdvanceUs(int64_t llUs)
    {
        timeval& st = TimeStuff::stFakeTime;
        int64_t llSec = static_cast<int64_t>(st.tv_sec) + llUs / 1000000;
        int64_t llUsec = st.tv_usec + llUs % 1000000;
        if (llUsec < 0) {
            llUsec += 1000000;
            --llSec;
        }
        st.tv_sec = static_cast<time_t>(llSec + llUsec / 1000000);
        st.tv_usec = static_cast<suseconds_t>(llUsec % 1000000);
        if (s_pclCurrent != nullptr && llUs > 0)
            s_pclCurrent->m_llMonotonicUs += llUs;
    }

private:
    static inline CFakeClock* s_pclCurrent = nullptr;

    bool m_bOld;
    timeval m_stOld;
    TimeStuff::IMonotonicSource* m_pclOldSource;
    CFakeClock* m_pclOuter;
    int64_t m_llMonotonicUs = 1000000; // an arbitrary start, as the system clock's
};

} // namespace TestSupport
