// A time source moved by hand, for tests: it installs itself while it lives.
// vAdvanceMs moves the clock and expires every countdown that falls due on the
// way, in time order (countdowns due at the same moment in the order they were
// armed), each with the clock standing at its due time; countdowns started
// inside an Expired slot take part when they fall due within the advance.
#pragma once

#include "guikit/TimeSource.h"

#include <QList>

class CManualTimeSource : public ITimeSource {
public:
    explicit CManualTimeSource(qint64 llStartMs = 1000);
    ~CManualTimeSource() override;
    CManualTimeSource(const CManualTimeSource&) = delete;
    CManualTimeSource& operator=(const CManualTimeSource&) = delete;

    qint64 llNowMs() override { return m_llNowMs; }

    // Moves the clock by llMs (0 or more; 0 expires what is due now).
    void vAdvanceMs(qint64 llMs);
    // Countdowns armed on this source.
    int iArmedCount() const { return m_clArmed.size(); }

protected:
    void vArm(CCountdown* pclCountdown, int iMs) override;
    void vDisarm(CCountdown* pclCountdown) override;
    int iRemainingMs(const CCountdown* pclCountdown) override;

private:
    struct SArmed {
        CCountdown* pclCountdown;
        qint64 llDueMs;
        quint64 ullOrder; // arming order, for equal due times
    };
    int iIndexOf(const CCountdown* pclCountdown) const;
    // The index of the earliest armed countdown due by llLimitMs, -1 if none.
    int iNextDue(qint64 llLimitMs) const;

    ITimeSource* m_pclPrevious;
    qint64 m_llNowMs;
    quint64 m_ullNextOrder = 0;
    QList<SArmed> m_clArmed;
};
