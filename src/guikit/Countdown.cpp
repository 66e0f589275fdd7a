/*
 * Runs a countdown by arming itself with the installed time source and remembering which one that
 * was, so that a stop or a query still reaches it after another has been installed.
 */
#include "guikit/Countdown.h"

#include "guikit/TimeSource.h"

CCountdown::CCountdown(QObject* pclParent) : QObject(pclParent) {}

CCountdown::~CCountdown()
{
    vStop();
}

void CCountdown::vStart()
{
    ITimeSource* pclSource = ITimeSource::pclGetInstance();
    if (m_pclSource != nullptr && m_pclSource != pclSource)
        m_pclSource->vDisarm(this);
    m_pclSource = pclSource;
    pclSource->vArm(this, m_iIntervalMs);
}

void CCountdown::vStart(int iMs)
{
    vSetInterval(iMs);
    vStart();
}

void CCountdown::vStop()
{
    if (m_pclSource == nullptr)
        return;
    ITimeSource* pclSource = m_pclSource;
    // Cleared before the disarm, so bIsActive() is already false while vDisarm() runs.
    m_pclSource = nullptr;
    pclSource->vDisarm(this);
}

int CCountdown::iRemainingMs() const
{
    return m_pclSource != nullptr ? m_pclSource->iRemainingMs(this) : -1;
}
