// Estimate of which boom-section valves are open, from the on/off commands and
// the time a valve takes to travel fully open or fully shut.
#pragma once

#include <cstdint>
#include <functional>

class CSimulatedValves {
public:
    // Milliseconds on a free-running 32-bit clock; differences are taken modulo 2^32.
    typedef std::function<uint32_t()> FClock;

    static constexpr int iMaxValves = 32;

    // Delays in milliseconds. Without a clock the time library's monotonic
    // clock is used; tests inject their own.
    CSimulatedValves(int iValveCount, int iDelayOn, int iDelayOff, FClock fnClock = FClock());

    void vSetDelays(int iDelayOn, int iDelayOff);

    // Bit i = valve i (section i + 1) commanded open. The first command after
    // construction is taken as already carried out.
    void vSetCommanded(unsigned int uiMask);

    // Advance the simulation to now; bit i set while valve i counts as open.
    unsigned int uiGetValveStates();
    bool bIsValveOpen(int iValve);

    // The time library's monotonic clock in milliseconds, truncated to 32 bits.
    // Not the wall clock: the console sets that from GPS time, and a step of it
    // would open or shut every moving valve at once.
    static uint32_t uiMonotonicMs();

private:
    static constexpr int I_FULLY_OPEN = 1000000;
    enum { I_CMD_OPEN = 0, I_CMD_CLOSED = 1, I_CMD_NONE = 2 };

    unsigned int uiAdvance();

    int m_iDelayOn;
    int m_iDelayOff;
    int m_iOnRate;  // opening gained per millisecond
    int m_iOffRate; // opening lost per millisecond
    int m_iValveCount;
    int m_aiCommanded[iMaxValves];
    int m_aiOpening[iMaxValves]; // 0 shut .. I_FULLY_OPEN
    uint32_t m_uiLastTime;
    uint32_t m_uiLastMask;
    FClock m_fnClock;
};
