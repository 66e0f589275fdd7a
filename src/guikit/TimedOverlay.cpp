/*
 * Closes an overlay that has waited too long in the queue or been shown long enough. One countdown
 * serves both phases, and vTimerTicked tells them apart by asking bIsShown at expiry. The limits
 * differ at zero: a queue time of 0 is still a limit and only a negative one means none, while a
 * show time of 0 or less means no limit.
 */
#include "guikit/TimedOverlay.h"

#include "guikit/Countdown.h"
#include "guikit/TimeSource.h"

#include <cassert>

CTimedOverlay::CTimedOverlay(float fShowTime, float fShowTimeOthersWaiting, float fQueueTime)
    : m_fShowTime(fShowTime),
      m_fShowTimeOthersWaiting(fShowTimeOthersWaiting),
      m_fQueueTime(fQueueTime),
      m_pclCountdown(new CCountdown(this))
{
    const bool bOk = connect(m_pclCountdown, &CCountdown::Expired, this, &CTimedOverlay::vTimerTicked);
    assert(bOk);
    (void)bOk;
}

void CTimedOverlay::vRestartTimer()
{
    // Stopped first because the new phase may have no limit, and the old countdown would then go
    // on running.
    m_pclCountdown->vStop();
    if (bIsShown()) {
        m_llShownAtMs = ITimeSource::pclGetInstance()->llNowMs();
        vStartShownCountdown();
    } else if (m_fQueueTime >= 0.0f) {
        m_pclCountdown->vStart(iMilliseconds(m_fQueueTime));
    }
}

void CTimedOverlay::vSetTimes(float fShowTime, float fShowTimeOthersWaiting, float fQueueTime)
{
    // Only stores the times; a countdown already running keeps its old one until it is restarted.
    m_fShowTime = fShowTime;
    m_fShowTimeOthersWaiting = fShowTimeOthersWaiting;
    m_fQueueTime = fQueueTime;
}

bool CTimedOverlay::bAboutToShow(int, int)
{
    // Ends the queue time, which could otherwise close the overlay while it is shown without a
    // limit.
    m_pclCountdown->vStop();
    m_llShownAtMs = ITimeSource::pclGetInstance()->llNowMs();
    vStartShownCountdown();
    return true;
}

void CTimedOverlay::vReturnedToQueue()
{
    m_pclCountdown->vStop();
}

void CTimedOverlay::vAttached()
{
    m_bOthersWaiting = false;
    m_pclCountdown->vStop();
    if (m_fQueueTime >= 0.0f)
        m_pclCountdown->vStart(iMilliseconds(m_fQueueTime));
}

void CTimedOverlay::vOverlaysWaiting()
{
    // Only the first notice since attaching counts. For an overlay still in the queue it just sets
    // the flag, which selects the shorter time once it is shown.
    if (m_bOthersWaiting)
        return;
    m_bOthersWaiting = true;
    if (!bIsShown())
        return;
    // Not called by the manager on the shown overlay; if it were, the shorter
    // time would count from the moment it was shown.
    m_pclCountdown->vStop();
    if (m_fShowTimeOthersWaiting <= 0.0f)
        return;
    // Time left, counted from the showing: shown at 10000 with 3 s allowed, 1000 ms remain at
    // 12000, while at 14000 the result is -1000 and it closes at once.
    const qint64 llLeftMs =
        m_llShownAtMs + iMilliseconds(m_fShowTimeOthersWaiting) - ITimeSource::pclGetInstance()->llNowMs();
    if (llLeftMs <= 0)
        vShowTimeout();
    else
        m_pclCountdown->vStart(static_cast<int>(llLeftMs));
}

void CTimedOverlay::vQueueTimeout()
{
    vClose();
}

void CTimedOverlay::vShowTimeout()
{
    vClose();
}

void CTimedOverlay::vTimerTicked()
{
    if (bIsShown())
        vShowTimeout();
    else
        vQueueTimeout();
}

void CTimedOverlay::vStartShownCountdown()
{
    const float fTime = m_bOthersWaiting ? m_fShowTimeOthersWaiting : m_fShowTime;
    if (fTime > 0.0f)
        m_pclCountdown->vStart(iMilliseconds(fTime));
}
