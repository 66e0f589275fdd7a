// GPSNotifier::CGPSNotifier: where every fix enters the console. It watches
// the GPS driver's descriptor in the Qt event loop, fetches the location
// (GGA), velocity (VTG) and time (ZDA) records when the driver has new data,
// and hands each fresh record out as a signal; a record kind with no record
// younger than 2 s is reported lost every second. No record is handed out
// before the system clock has been set once from GPS time (from a ZDA, or
// without one from GGA time after 16 s of fresh GGA records). Every 10 s a
// statistics line of the NewGGA handling times goes to the console stream.
//
// Now is TimeStuff::rstCurrentTime (tests pin it). Receivers connect
// directly: the whole handling of a fix runs inside NewGGA, and that is the
// time the statistics measure.
#pragma once

#include "devices/KSFamilyGPS.h"

#include <QMetaType>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <sys/time.h>

Q_DECLARE_METATYPE(KS_SGGA)
Q_DECLARE_METATYPE(KSFamily::GPS::SVTG)
Q_DECLARE_METATYPE(KS_SZDA)

namespace GPSNotifier {

class CGPSNotifier : public QObject {
    Q_OBJECT

public:
    ~CGPSNotifier() override;
    CGPSNotifier(const CGPSNotifier&) = delete;
    CGPSNotifier& operator=(const CGPSNotifier&) = delete;

signals:
    void NewGGA(const KSFamily::GPS::SGGA& stGGA);
    void NewVTG(const KSFamily::GPS::SVTG& stVTG);
    void NewZDA(const KSFamily::GPS::SZDA& stZDA);
    void LostGGA();
    void LostVTG();
    void LostZDA();

public slots:
    // The driver has new data (fd is not used): its notices are read, then
    // before the clock is set only the clock setting is tried; after it each
    // kind in the order GGA, VTG, ZDA is handed out when its receive time
    // differs from the last one handed out and it is younger than 2 s.
    void vHandleNewData(int fd);
    // Every 1000 ms: LostGGA, LostVTG, LostZDA for each kind whose last
    // record handed out is older than 2 s (from start-up on).
    void vDoPeriodicActions();

private:
    friend CGPSNotifier& clGPSNotifier();
    CGPSNotifier();

    // Sets the system clock from a fresh ZDA, or from GGA time once fresh
    // GGA records have come for more than 16 s; then writes the system
    // clock's time into the real-time clock. True when the clock setting is
    // settled (also when the GPS time lies before the build date and the
    // clock is kept).
    bool vSyncClock();
    bool bSetClock(const timeval& stTime, const char* pcSource);
    void vUpdateStatistics(double dSeconds);

    int m_iFd;
    std::unique_ptr<QSocketNotifier> m_pclSocketNotifier; // none when the driver cannot be opened
    QTimer* m_pclTimer;                                   // child
    timeval m_stLastGGA{0, 0};                            // receive times of the last records handed out
    timeval m_stLastVTG{0, 0};
    timeval m_stLastZDA{0, 0};
    bool m_bClockSynced = false;
};

// The single notifier, created on the first call (a QCoreApplication must exist).
CGPSNotifier& clGPSNotifier();

} // namespace GPSNotifier
