// Test helper: stands in for the device library's one wait (KSFamily::Delay)
// for the life of the object. Every wait is counted instead of waited; when
// the fake clock is in use (FakeClock.h) it moves by the wait, as a real one
// would.
#pragma once

#include "FakeClock.h"

#include "devices/Delay.h"

#include <functional>
#include <vector>

namespace TestSupport {

class CCountingDelay {
public:
    CCountingDelay()
    {
        m_fnOld = KSFamily::Delay::fnReplace([this](unsigned uiMs) {
            m_auiWaits.push_back(uiMs);
            if (m_fnOnWait)
                m_fnOnWait(uiMs);
            if (TimeStuff::bUseFakeTime)
                CFakeClock::vAdvanceMs(static_cast<long>(uiMs));
        });
    }
    ~CCountingDelay() { KSFamily::Delay::fnReplace(m_fnOld); }
    CCountingDelay(const CCountingDelay&) = delete;
    CCountingDelay& operator=(const CCountingDelay&) = delete;

    // Every wait so far, in milliseconds, in order.
    const std::vector<unsigned>& auiWaits() const { return m_auiWaits; }
    void vClear() { m_auiWaits.clear(); }
    // Sees each wait as it comes (to note what had happened by then).
    std::function<void(unsigned uiMs)> m_fnOnWait;

private:
    KSFamily::Delay::FnWait m_fnOld;
    std::vector<unsigned> m_auiWaits;
};

} // namespace TestSupport
