/*
 * Keeps a millisecond clock that vAdvanceMs moves by hand, and a list of armed countdowns with
 * their due times. An advance steps the clock from one due time to the next, expiring countdowns
 * on the way, and ends at the target. The constructor installs the object as time source and the
 * destructor puts the previous one back if this one is still installed.
 */
#include "guikit/ManualTimeSource.h"

#include "guikit/Countdown.h"

CManualTimeSource::CManualTimeSource(qint64 llStartMs) : m_llNowMs(llStartMs)
{
    m_pclPrevious = ITimeSource::pclInstall(this);
}

CManualTimeSource::~CManualTimeSource()
{
    // Countdowns still armed here stop: they must not call a source that is gone.
    for (const SArmed& st : m_clArmed)
        vForget(st.pclCountdown);
    m_clArmed.clear();
    if (ITimeSource::pclGetInstance() == this)
        ITimeSource::pclInstall(m_pclPrevious);
}

void CManualTimeSource::vAdvanceMs(qint64 llMs)
{
    const qint64 llTargetMs = m_llNowMs + (llMs > 0 ? llMs : 0);
    // Searched afresh each round, since an expiry may arm or disarm countdowns; one newly due
    // within the target still runs.
    for (int i = iNextDue(llTargetMs); i >= 0; i = iNextDue(llTargetMs)) {
        CCountdown* pclCountdown = m_clArmed[i].pclCountdown;
        m_llNowMs = m_clArmed[i].llDueMs;
        if (pclCountdown->bIsSingleShot()) {
            m_clArmed.removeAt(i);
            vForget(pclCountdown);
        } else {
            // A repeating 0 ms countdown moves on by 1 ms, so an advance ends.
            const int iRepeatMs = pclCountdown->iGetInterval();
            // A 100 ms repeater armed at 0 and advanced by 250 expires at 100 and 200, then stays
            // due at 300.
            m_clArmed[i].llDueMs = m_llNowMs + (iRepeatMs > 0 ? iRepeatMs : 1);
            m_clArmed[i].ullOrder = m_ullNextOrder++;
        }
        // Comes last because the expiry may change the list and make the index stale.
        vExpire(pclCountdown);
    }
    m_llNowMs = llTargetMs;
}

void CManualTimeSource::vArm(CCountdown* pclCountdown, int iMs)
{
    // Arming again replaces the old entry and takes a new order number, so it queues behind others
    // due at the same time.
    const SArmed st{pclCountdown, m_llNowMs + (iMs > 0 ? iMs : 0), m_ullNextOrder++};
    const int i = iIndexOf(pclCountdown);
    if (i >= 0)
        m_clArmed[i] = st;
    else
        m_clArmed.append(st);
}

void CManualTimeSource::vDisarm(CCountdown* pclCountdown)
{
    const int i = iIndexOf(pclCountdown);
    if (i >= 0)
        m_clArmed.removeAt(i);
}

int CManualTimeSource::iRemainingMs(const CCountdown* pclCountdown)
{
    const int i = iIndexOf(pclCountdown);
    return i >= 0 ? static_cast<int>(m_clArmed[i].llDueMs - m_llNowMs) : -1;
}

int CManualTimeSource::iIndexOf(const CCountdown* pclCountdown) const
{
    for (int i = 0; i < m_clArmed.size(); ++i) {
        if (m_clArmed[i].pclCountdown == pclCountdown)
            return i;
    }
    return -1;
}

int CManualTimeSource::iNextDue(qint64 llLimitMs) const
{
    int iBest = -1;
    for (int i = 0; i < m_clArmed.size(); ++i) {
        const SArmed& st = m_clArmed[i];
        if (st.llDueMs > llLimitMs)
            continue;
        if (iBest < 0 || st.llDueMs < m_clArmed[iBest].llDueMs
            || (st.llDueMs == m_clArmed[iBest].llDueMs && st.ullOrder < m_clArmed[iBest].ullOrder))
            iBest = i;
    }
    return iBest;
}
