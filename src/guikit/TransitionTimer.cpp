/*
 * Every start method ends in vStart, which either finishes at once or stores the goal and a rate
 * and starts the repeating countdown. Each expiry of that countdown runs timeout, which moves the
 * value by rate times elapsed time and stops the countdown at the goal. Steps go through
 * vSetValue, so the hook for a change runs only when the value differs.
 */
#include "guikit/TransitionTimer.h"

#include "guikit/Countdown.h"
#include "guikit/TimeSource.h"

#include <cassert>
#include <cmath>

CTransitionTimer::CTransitionTimer(float fTickSeconds, float fValue, QObject* pclParent)
    : QObject(pclParent), m_fValue(fValue), m_fGoal(fValue), m_pclTick(new CCountdown(this))
{
    m_pclTick->vSetSingleShot(false);
    m_pclTick->vSetInterval(iMilliseconds(fTickSeconds));
    const bool bOkay = connect(m_pclTick, &CCountdown::Expired, this, &CTransitionTimer::timeout);
    assert(bOkay);
    (void)bOkay;
}

void CTransitionTimer::vSetValue(float fValue)
{
    // The new value is stored before the hook runs, so a listener that calls fGetValue already
    // sees it.
    const float fOld = m_fValue;
    m_fValue = fValue;
    if (fValue != fOld)
        vValueChanged(fValue, fOld);
}

void CTransitionTimer::vSetInterval(float fSeconds)
{
    m_pclTick->vSetInterval(iMilliseconds(fSeconds));
}

void CTransitionTimer::vStartDuration(float fGoal, float fSeconds)
{
    vStart(m_fValue, fGoal, fSeconds, false);
}

void CTransitionTimer::vStartDuration(float fStart, float fGoal, float fSeconds)
{
    vStart(fStart, fGoal, fSeconds, false);
}

void CTransitionTimer::vStartDuration(float fStart, float fValue, float fGoal, float fSeconds)
{
    m_fValue = fValue;
    vStart(fStart, fGoal, fSeconds, false);
}

void CTransitionTimer::vStartDelta(float fGoal, float fStep)
{
    vStart(m_fValue, fGoal, fStep, true);
}

void CTransitionTimer::vStartDelta(float fValue, float fGoal, float fStep)
{
    m_fValue = fValue;
    vStart(fValue, fGoal, fStep, true);
}

void CTransitionTimer::vStart(float fStart, float fGoal, float fAmount, bool bByRate)
{
    m_pclTick->vStop();
    m_bRunning = false;
    // Equal start and goal would give a rate of 0 and no arrival, and an amount of 0 would divide
    // by zero; both jump to the goal.
    if (fAmount <= 0.0f || fStart == fGoal) {
        m_fGoal = fGoal;
        vSetValue(fGoal);
        vGoalReached(fGoal);
        return;
    }
    if (m_fValue == fGoal) {
        m_fGoal = fGoal;
        vGoalReached(fGoal);
        return;
    }
    m_fGoal = fGoal;
    // From 0 to 10 within 2 s gives 5 per second; a value already at 4 then needs only 1.2 s.
    m_fRate = bByRate ? fAmount : std::fabs(fGoal - fStart) / fAmount;
    m_llLastTickMs = ITimeSource::pclGetInstance()->llNowMs();
    m_bRunning = true;
    vStartingChange(m_fValue);
    m_pclTick->vStart();
}

void CTransitionTimer::timeout()
{
    const qint64 llNowMs = ITimeSource::pclGetInstance()->llNowMs();
    const float fChange = m_fRate * static_cast<float>(llNowMs - m_llLastTickMs) / 1000.0f;
    // Direction is worked out at each tick, so a value set during the run still heads for the
    // goal.
    const bool bDown = m_fValue > m_fGoal;
    const float fNext = bDown ? m_fValue - fChange : m_fValue + fChange;
    const bool bReached = bDown ? m_fGoal >= fNext : m_fGoal <= fNext;
    m_llLastTickMs = llNowMs;
    if (!bReached) {
        vSetValue(fNext);
        return;
    }
    vSetValue(m_fGoal);
    vGoalReached(m_fGoal);
    m_pclTick->vStop();
    m_bRunning = false;
}
