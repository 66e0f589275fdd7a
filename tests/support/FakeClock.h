// Test helper: pins the time library's current time and moves it by hand.
#pragma once

#include "core/TimeStuff.h"

namespace TestSupport {

class CFakeClock {
public:
    CFakeClock()
    {
        m_bOld = TimeStuff::bUseFakeTime;
        m_stOld = TimeStuff::stFakeTime;
        TimeStuff::bUseFakeTime = true;
    }
    ~CFakeClock()
    {
        TimeStuff::bUseFakeTime = m_bOld;
        TimeStuff::stFakeTime = m_stOld;
    }
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    static void vAdvanceMs(long lMs)
    {
        timeval& st = TimeStuff::stFakeTime;
        long lUs = st.tv_usec + (lMs % 1000) * 1000;
        st.tv_sec += lMs / 1000 + lUs / 1000000;
        st.tv_usec = lUs % 1000000;
    }

private:
    bool m_bOld;
    timeval m_stOld;
};

} // namespace TestSupport
