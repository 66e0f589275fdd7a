/*
 * Supplies the process-wide time source: an installed one, or a real one built on Qt timers. A
 * countdown is armed through a named QTimer child, which is looked up again on each call instead
 * of being kept in a table, so nothing has to be cleaned up when a countdown is deleted. When the
 * timer fires, the source updates its own state first and emits Expired last.
 */
#include "guikit/TimeSource.h"

#include "guikit/Countdown.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

const char* const s_pcTimerName = "orvane-countdown-timer";

// QElapsedTimer for the clock; each countdown gets one precise QTimer child,
// made on its first start, which goes with it.
class CRealTimeSource : public ITimeSource {
public:
    CRealTimeSource() { m_clClock.start(); }

    qint64 llNowMs() override { return m_clClock.elapsed(); }

protected:
    void vArm(CCountdown* pclCountdown, int iMs) override
    {
        QTimer* pclTimer = pclTimerOf(pclCountdown);
        if (pclTimer == nullptr) {
            pclTimer = new QTimer(pclCountdown);
            pclTimer->setObjectName(QLatin1String(s_pcTimerName));
            pclTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(pclTimer, &QTimer::timeout, pclCountdown, [pclCountdown, pclTimer]() {
                // A single-shot countdown is released before Expired is emitted: a slot may start
                // it again, and forgetting it afterwards would wipe the source just set. The
                // emission comes last because a slot may also delete the countdown, and this timer
                // with it.
                if (pclCountdown->bIsSingleShot())
                    vForget(pclCountdown);
                else if (pclTimer->interval() != pclCountdown->iGetInterval())
                    pclTimer->start(pclCountdown->iGetInterval());
                vExpire(pclCountdown);
            });
        }
        // Read at each arming, so a mode changed since the last start takes effect. iMs may differ
        // from the interval; a repeating timer then switches to the interval at its first expiry.
        pclTimer->setSingleShot(pclCountdown->bIsSingleShot());
        pclTimer->start(iMs);
    }

    void vDisarm(CCountdown* pclCountdown) override
    {
        if (QTimer* pclTimer = pclTimerOf(pclCountdown))
            pclTimer->stop();
    }

    int iRemainingMs(const CCountdown* pclCountdown) override
    {
        const QTimer* pclTimer = pclTimerOf(pclCountdown);
        return pclTimer != nullptr && pclTimer->isActive() ? pclTimer->remainingTime() : -1;
    }

private:
    static QTimer* pclTimerOf(const CCountdown* pclCountdown)
    {
        // Direct children only, so the timer of a countdown nested deeper is not taken for this
        // one's.
        return pclCountdown->findChild<QTimer*>(QLatin1String(s_pcTimerName), Qt::FindDirectChildrenOnly);
    }

    QElapsedTimer m_clClock;
};

CRealTimeSource& rclRealSource()
{
    // Built on first use, which is also when its clock starts from 0.
    static CRealTimeSource s_clReal;
    return s_clReal;
}

ITimeSource* s_pclInstalled = nullptr;

} // namespace

ITimeSource* ITimeSource::pclGetInstance()
{
    return s_pclInstalled != nullptr ? s_pclInstalled : &rclRealSource();
}

ITimeSource* ITimeSource::pclInstall(ITimeSource* pclSource)
{
    ITimeSource* pclOld = s_pclInstalled;
    s_pclInstalled = pclSource;
    return pclOld;
}

void ITimeSource::vExpire(CCountdown* pclCountdown)
{
    emit pclCountdown->Expired();
}

void ITimeSource::vForget(CCountdown* pclCountdown)
{
    pclCountdown->m_pclSource = nullptr;
}
