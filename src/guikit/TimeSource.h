// The kit's time source: one monotonic clock and the countdowns (CCountdown)
// that widgets and overlays use in place of their own QTimer.
//
// The real source reads a QElapsedTimer and arms one QTimer per countdown.
// Tests install a CManualTimeSource and move its clock by hand. Everything
// runs on the GUI thread. A 0 ms QTimer that means "on the next pass of the
// event loop" stays a QTimer; it is not time.
#pragma once

#include <QtGlobal>

class CCountdown;

class ITimeSource {
public:
    virtual ~ITimeSource() = default;

    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 llNowMs() = 0;

    // The installed source, or the real one while none is installed. Never null.
    static ITimeSource* pclGetInstance();
    // Installs a source and returns the one installed before (null for the
    // real one); nullptr goes back to the real source. The source must outlive
    // its installation. A countdown keeps the source it was started with until
    // it is stopped or started again.
    static ITimeSource* pclInstall(ITimeSource* pclSource);

protected:
    friend class CCountdown;

    // Arms the countdown to expire iMs from now (0 or more), replacing an
    // earlier arming; a repeating countdown re-arms itself with its interval.
    virtual void vArm(CCountdown* pclCountdown, int iMs) = 0;
    virtual void vDisarm(CCountdown* pclCountdown) = 0;
    // Milliseconds until expiry, -1 when not armed here.
    virtual int iRemainingMs(const CCountdown* pclCountdown) = 0;

    // For sources: the countdown expires now (emits CCountdown::Expired).
    static void vExpire(CCountdown* pclCountdown);
    // For sources: the countdown no longer belongs to this source.
    static void vForget(CCountdown* pclCountdown);
};
