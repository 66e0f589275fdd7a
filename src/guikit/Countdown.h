// A single-shot or repeating countdown on the kit's time source, shaped like
// QTimer: an interval in milliseconds, start, stop and the signal Expired.
#pragma once

#include <QObject>

class ITimeSource;

class CCountdown : public QObject {
    Q_OBJECT

public:
    explicit CCountdown(QObject* pclParent = nullptr);
    ~CCountdown() override;

    // Single shot at construction.
    void vSetSingleShot(bool bSingleShot) { m_bSingleShot = bSingleShot; }
    bool bIsSingleShot() const { return m_bSingleShot; }
    // Milliseconds; a negative interval counts as 0. Takes effect at the next
    // start (a repeating countdown also at its next re-arming).
    void vSetInterval(int iMs) { m_iIntervalMs = iMs < 0 ? 0 : iMs; }
    int iGetInterval() const { return m_iIntervalMs; }

    // (Re)starts from now on the installed time source.
    void vStart();
    void vStart(int iMs);
    void vStop();
    bool bIsActive() const { return m_pclSource != nullptr; }
    // Milliseconds until the next expiry, -1 when not running.
    int iRemainingMs() const;

signals:
    // A single-shot countdown is inactive again when this is emitted.
    void Expired();

private:
    friend class ITimeSource;

    ITimeSource* m_pclSource = nullptr; // the source it runs on; null when stopped
    bool m_bSingleShot = true;
    int m_iIntervalMs = 0;
};
