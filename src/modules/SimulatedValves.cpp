/*
 * Models valves that take time to move. Commands set targets, and a query runs uiAdvance, which
 * moves the openings by the time elapsed since the last advance and builds the mask of open
 * valves. No timer runs, so after the first command positions change only when a query is made.
 * That first command places the valves at once.
 */
#include "modules/SimulatedValves.h"

#include "core/TimeStuff.h"

#include <algorithm>
#include <cassert>

uint32_t CSimulatedValves::uiMonotonicMs()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(TimeStuff::llMonotonicMilliseconds()));
}

CSimulatedValves::CSimulatedValves(int iValveCount, int iDelayOn, int iDelayOff, FClock fnClock)
    : m_iDelayOn(0), m_iDelayOff(0), m_iOnRate(I_FULLY_OPEN), m_iOffRate(I_FULLY_OPEN),
      m_iValveCount(iValveCount), m_uiLastTime(0), m_uiLastMask(0),
      m_fnClock(fnClock ? std::move(fnClock) : FClock(&CSimulatedValves::uiMonotonicMs))
{
    assert(iValveCount <= iMaxValves && "iValveCount<=iMaxValves");
    for (int i = 0; i < iMaxValves; ++i) {
        m_aiCommanded[i] = I_CMD_NONE;
        m_aiOpening[i] = 0;
    }
    vSetDelays(iDelayOn, iDelayOff);
}

void CSimulatedValves::vSetDelays(int iDelayOn, int iDelayOff)
{
    assert(iDelayOff >= 0 && "iDelayOff >= 0");
    assert(iDelayOn >= 0 && "iDelayOn >= 0");
    m_iDelayOn = iDelayOn;
    m_iDelayOff = iDelayOff;
    // A zero delay gets the full range per millisecond, which also avoids a division by zero.
    m_iOnRate = iDelayOn == 0 ? I_FULLY_OPEN : I_FULLY_OPEN / iDelayOn;
    m_iOffRate = iDelayOff == 0 ? I_FULLY_OPEN : I_FULLY_OPEN / iDelayOff;
}

void CSimulatedValves::vSetCommanded(unsigned int uiMask)
{
    // Valve 0 stands for all of them: while it has no command this is the first call, and the
    // openings start at their targets without delay.
    if (m_aiCommanded[0] == I_CMD_NONE) {
        m_uiLastTime = m_fnClock();
        m_uiLastMask = uiMask;
        for (int i = 0; i < m_iValveCount; ++i)
            m_aiOpening[i] = (uiMask >> i) & 1u ? I_FULLY_OPEN : 0;
    }
    for (int i = 0; i < m_iValveCount; ++i)
        m_aiCommanded[i] = (uiMask >> i) & 1u ? I_CMD_OPEN : I_CMD_CLOSED;
}

unsigned int CSimulatedValves::uiAdvance()
{
    // Unsigned subtraction survives the wrap of the 32-bit clock: 5 - 0xFFFFFFFB gives 10.
    const uint32_t uiDt = m_fnClock() - m_uiLastTime;
    if (uiDt == 0)
        return m_uiLastMask;

    // Rates never exceed I_FULLY_OPEN per ms and dt is at most the delay here,
    // but 64 bits keep the product safe for any delay.
    unsigned int uiMask = 0;
    for (int i = 0; i < m_iValveCount; ++i) {
        int& iOpening = m_aiOpening[i];
        if (m_aiCommanded[i] == I_CMD_OPEN) {
            // Past the whole delay the valve is at its end position, whatever the rounded-down
            // rate would have left short.
            if (uiDt > static_cast<uint32_t>(m_iDelayOn))
                iOpening = I_FULLY_OPEN;
            else
                iOpening = static_cast<int>(std::min<int64_t>(iOpening + int64_t(m_iOnRate) * uiDt, I_FULLY_OPEN));
            // An opening valve counts as open only at the full value, while a closing one counts
            // until it reaches 0, so the mask lags commands in both directions.
            if (iOpening > I_FULLY_OPEN - 1)
                uiMask |= 1u << i;
        } else {
            if (uiDt > static_cast<uint32_t>(m_iDelayOff))
                iOpening = 0;
            else
                iOpening = static_cast<int>(std::max<int64_t>(iOpening - int64_t(m_iOffRate) * uiDt, 0));
            if (iOpening > 0)
                uiMask |= 1u << i;
        }
    }
    m_uiLastTime = m_fnClock();
    m_uiLastMask = uiMask;
    return uiMask;
}

unsigned int CSimulatedValves::uiGetValveStates()
{
    return uiAdvance();
}

bool CSimulatedValves::bIsValveOpen(int iValve)
{
    const unsigned int uiMask = uiAdvance();
    // Valves outside the mask's 32 bits are never open (and must not shift out of range).
    return iValve >= 0 && iValve < iMaxValves && ((uiMask >> iValve) & 1u) != 0;
}
