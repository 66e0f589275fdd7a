// An overlay that closes itself after a time: one time while shown, a
// shorter one when others were queued behind it while it waited, and a limit
// on how long it may wait in the queue. Times are seconds, counted in whole
// milliseconds (truncated) on the kit's time source.
#pragma once

#include "guikit/OverlayInterface.h"

class CCountdown;

class CTimedOverlay : public COverlayInterface {
    Q_OBJECT

public:
    // fShowTime, fShowTimeOthersWaiting: 0 or less means no countdown while
    // shown; fQueueTime: negative means no limit in the queue.
    CTimedOverlay(float fShowTime, float fShowTimeOthersWaiting, float fQueueTime);

    // Restarts the countdown from now: the shown one when shown, else the
    // queue countdown (none with a negative queue time).
    void vRestartTimer();
    // Takes effect at the next start of a countdown.
    void vSetTimes(float fShowTime, float fShowTimeOthersWaiting, float fQueueTime);

    float fGetShowTime() const { return m_fShowTime; }
    float fGetShowTimeOthersWaiting() const { return m_fShowTimeOthersWaiting; }
    float fGetQueueTime() const { return m_fQueueTime; }
    bool bGetOthersWaiting() const { return m_bOthersWaiting; }
    const CCountdown* pclGetCountdown() const { return m_pclCountdown; }

    bool bAboutToShow(int iWidth, int iHeight) override;
    void vReturnedToQueue() override;
    void vAttached() override;
    void vOverlaysWaiting() override;

    // What an expiry does; both close the overlay.
    virtual void vQueueTimeout();
    virtual void vShowTimeout();

public slots:
    void vTimerTicked();

private:
    // The shown countdown: (others waiting ? that time : shown time), if above 0.
    void vStartShownCountdown();
    static int iMilliseconds(float fSeconds) { return static_cast<int>(fSeconds * 1000.0f); }

    float m_fShowTime;
    float m_fShowTimeOthersWaiting;
    float m_fQueueTime;
    bool m_bOthersWaiting = false;
    qint64 m_llShownAtMs = -1;  // monotonic, when last shown; -1 before
    CCountdown* m_pclCountdown; // child, single shot
};
