/*
 * Each wake-up of the driver's descriptor first drains the notices and then does one of two
 * things: while m_bClockSynced is false it only works on the clock, afterwards it fetches the
 * three records and emits those that pass bFresh. The stamps of the emitted records are shared
 * with the periodic timer, which derives the Lost signals from them. The first-GGA moment and the
 * handling statistics are kept in file-level variables, which suits the single notifier.
 */
#include "notifiers/GPSNotifier.h"

#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "devices/KSFamilyRTC.h"
#include "devices/KeptNode.h"
#include "devices/OrvaneTemperature.h"
#include "devices/SystemClock.h"
#include "notifiers/GPSClock.h"
#include "notifiers/RenderStatistics.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>

namespace GPSNotifier {

namespace {

using TimeStuff::operator-;
using TimeStuff::operator!=;
using TimeStuff::operator<;

constexpr double D_MAX_AGE = 2.0;          // seconds a record stays fresh
constexpr double D_GGA_SYNC_AFTER = 16.0;  // seconds of fresh GGA before its time is trusted
constexpr double D_STATISTICS_WINDOW = 10.0;
constexpr int I_LOSS_CHECK_MS = 1000;
constexpr int I_KIND_LINE_EVERY = 10;

// The driver's descriptor, fetched once.
int iDriverFd()
{
    // A failed result is kept as well, so the driver is not asked again during the run.
    static const int s_iFd = KSFamily::GPS::iGetFd();
    return s_iFd;
}

// The first fresh GGA seen while the clock was not set.
struct SFirstGGA {
    bool bSeen = false;
    timeval stTime{0, 0};
} s_stFirstGGA;

// Count, sum and window maximum start again after each report, while the run maximum and the
// number of reports go on for the whole run.
struct SStatistics {
    int iCount = 0;
    double dSum = 0.0;
    double dWindowMax = 0.0;
    double dRunMax = 0.0;
    bool bSeenFirst = false;
    bool bWindowStarted = false;
    timeval stWindowStart{0, 0};
    int iReports = 0;
} s_stStatistics;

// Qt's text date format in UTC, as "Mon Mar 11 12:00:00 2024".
QString clUtcText(const timeval& stTime)
{
    const QDateTime clTime = QDateTime::fromSecsSinceEpoch(stTime.tv_sec, Qt::UTC);
    return QLocale::c().toString(clTime, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

// The comparison with the last stamp keeps a record from going out twice when the wake-up was for
// another kind. The age must be below 2 s: 1.9 passes, 2.0 does not.
bool bFresh(const KS_STIMEVAL& stReceived, const timeval& stLast)
{
    const timeval stTime = tvFromRecordTime(stReceived);
    return stTime != stLast && TimeStuff::rstCurrentTime() - stTime < D_MAX_AGE;
}

// Tests the age alone; during clock setting nothing is handed out, so there is no last stamp to
// compare with.
bool bYoung(const KS_STIMEVAL& stReceived) { return TimeStuff::rstCurrentTime() - tvFromRecordTime(stReceived) < D_MAX_AGE; }

const char* pcBufferKindName(int iKind)
{
    static const char* const s_apcNames[] = {"None", "VarrowFb", "OpenGLFb", "QtFb"};
    return iKind >= 0 && iKind <= 3 ? s_apcNames[iKind] : "Unk";
}

void vWriteTemperature(std::ostream& rcl, int iSensor)
{
    const Orvane::Temperature::STemperature st = Orvane::Temperature::stGetTemperature(iSensor);
    if (st.ucValid != 0)
        rcl << static_cast<double>(st.fCelsius);
    else
        rcl << "n/a";
}

} // namespace

CGPSNotifier::CGPSNotifier() : m_iFd(iDriverFd()), m_pclTimer(new QTimer(this))
{
    // Registered under the names the signals are declared with, so that queued connections can
    // copy the records.
    qRegisterMetaType<KSFamily::GPS::SGGA>("KSFamily::GPS::SGGA");
    qRegisterMetaType<KSFamily::GPS::SVTG>("KSFamily::GPS::SVTG");
    qRegisterMetaType<KSFamily::GPS::SZDA>("KSFamily::GPS::SZDA");
    bool bOkay = true;
    if (m_iFd >= 0) {
        m_pclSocketNotifier = std::make_unique<QSocketNotifier>(m_iFd, QSocketNotifier::Read);
        // Qt 5.15's signal carries a QSocketDescriptor; the slot keeps its int.
        bOkay = static_cast<bool>(connect(m_pclSocketNotifier.get(), &QSocketNotifier::activated, this,
                                          [this](QSocketDescriptor clFd) { vHandleNewData(static_cast<int>(clFd)); }));
    } else {
        DebugOutput::clConsoleStream() << "$PVLT,GPS driver not available: " << std::strerror(errno) << std::endl;
    }
    bOkay = bOkay && connect(m_pclTimer, &QTimer::timeout, this, &CGPSNotifier::vDoPeriodicActions);
    assert(bOkay);
    m_pclTimer->start(I_LOSS_CHECK_MS);
}

CGPSNotifier::~CGPSNotifier() = default;

void CGPSNotifier::vHandleNewData(int)
{
    // The driver stays readable until its notices are read.
    if (KSFamily::iDrainNotices(m_iFd) < 0 && m_pclSocketNotifier) {
        // A hung-up descriptor would stay readable and wake this slot without end. The records are
        // still looked at below.
        m_pclSocketNotifier->setEnabled(false);
        DebugOutput::clConsoleStream() << "$PVLT,GPS driver hung up" << std::endl;
    }
    if (!m_bClockSynced) {
        m_bClockSynced = vSyncClock();
        // Also taken by the call that settles the clock, so handing out begins with the next
        // wake-up.
        return;
    }
    KSFamily::GPS::SGGA stGGA;
    if (KSFamily::GPS::bGetGGA(&stGGA) && bFresh(stGGA.stReceiveTime, m_stLastGGA)) {
        // Stored before the emit, so a receiver that runs a nested event loop does not get the
        // same record again.
        m_stLastGGA = tvFromRecordTime(stGGA.stReceiveTime);
        TimeStuff::CStopWatch clWatch;
        emit NewGGA(stGGA);
        vUpdateStatistics(clWatch.dElapsed());
    }
    KSFamily::GPS::SVTG stVTG;
    if (KSFamily::GPS::bGetVTG(&stVTG) && bFresh(stVTG.stReceiveTime, m_stLastVTG)) {
        m_stLastVTG = tvFromRecordTime(stVTG.stReceiveTime);
        emit NewVTG(stVTG);
    }
    KSFamily::GPS::SZDA stZDA;
    if (KSFamily::GPS::bGetZDA(&stZDA) && bFresh(stZDA.stReceiveTime, m_stLastZDA)) {
        m_stLastZDA = tvFromRecordTime(stZDA.stReceiveTime);
        emit NewZDA(stZDA);
    }
}

void CGPSNotifier::vDoPeriodicActions()
{
    // The stamps start at zero, the epoch, which makes a kind count as lost until its first
    // record. The signal repeats at each tick while the age stays above the limit.
    if (TimeStuff::rstCurrentTime() - m_stLastGGA > D_MAX_AGE)
        emit LostGGA();
    if (TimeStuff::rstCurrentTime() - m_stLastVTG > D_MAX_AGE)
        emit LostVTG();
    if (TimeStuff::rstCurrentTime() - m_stLastZDA > D_MAX_AGE)
        emit LostZDA();
}

// A ZDA is preferred because it carries the date; a GGA has only the time of day and depends on
// the system clock's date being nearly right. The result goes into m_bClockSynced, and true ends
// the attempts.
bool CGPSNotifier::vSyncClock()
{
    bool bSynced = false;
    KSFamily::GPS::SZDA stZDA;
    KSFamily::GPS::SGGA stGGA;
    if (KSFamily::GPS::bGetZDA(&stZDA) && bYoung(stZDA.stReceiveTime)) {
        bSynced = bSetClock(tvFromRecordTime(stZDA.stUtc), "ZDA");
    } else if (KSFamily::GPS::bGetGGA(&stGGA) && bYoung(stGGA.stReceiveTime)) {
        const timeval stNow = TimeStuff::rstCurrentTime();
        // The start moment is stamped once and not moved by later records. With a first GGA at
        // 100.0 s, one handled at 116.0 s is still too early and one at 116.2 s sets the clock.
        if (!s_stFirstGGA.bSeen) {
            s_stFirstGGA.bSeen = true;
            s_stFirstGGA.stTime = stNow;
        }
        if (stNow - s_stFirstGGA.stTime > D_GGA_SYNC_AFTER)
            bSynced = bSetClock(stTimeFromGGA(stGGA.stGpsTime, stNow), "GGA");
    }
    // The time is read again here, so a step just made by bSetClock is included. The real-time
    // clock is written on each call, whether or not the setting succeeded.
    const time_t tNow = TimeStuff::rstCurrentTime().tv_sec;
    struct tm stUtc{};
    gmtime_r(&tNow, &stUtc);
    KSFamily::RTC::bSetTime(&stUtc);
    return bSynced;
}

// Returns true on all three ways out: date too early, setting failed and clock set. The caller
// therefore stops trying, and records are handed out even when the clock kept its time.
bool CGPSNotifier::bSetClock(const timeval& stTime, const char* pcSource)
{
    std::ostream& rclOut = DebugOutput::clConsoleStream();
    const timeval stEarliest = stEarliestClockTime();
    if (stTime < stEarliest) {
        // A receiver with the week-rollover fault: its date is 1024 weeks
        // back. The clock keeps its time; the records are handed out.
        rclOut << "$PVLT,No time sync using " << pcSource << "," << clUtcText(stTime).toStdString()
               << " UTC lies before the build date " << clUtcText(stEarliest).toStdString() << " UTC" << std::endl;
        return true;
    }
    // Taken before the step, since the old time cannot be read afterwards and the message shows
    // both.
    const timeval stWas = TimeStuff::rstCurrentTime();
    if (!KSFamily::bSetSystemTime(stTime)) {
        rclOut << "$PVLT,Sync time using " << pcSource << " failed: " << std::strerror(errno) << std::endl;
        return true;
    }
    rclOut << "$PVLT,Sync time using " << pcSource << ",was " << clUtcText(stWas).toStdString() << " UTC,now "
           << clUtcText(TimeStuff::rstCurrentTime()).toStdString() << " UTC" << std::endl;
    return true;
}

void CGPSNotifier::vUpdateStatistics(double dSeconds)
{
    SStatistics& rst = s_stStatistics;
    // The first handling of the run is left out of both maxima, but its time still counts in the
    // average.
    if (!rst.bSeenFirst) {
        rst.bSeenFirst = true;
    } else {
        rst.dWindowMax = std::max(rst.dWindowMax, dSeconds);
        rst.dRunMax = std::max(rst.dRunMax, dSeconds);
    }
    ++rst.iCount;
    rst.dSum += dSeconds;
    const timeval stNow = TimeStuff::rstCurrentTime();
    if (!rst.bWindowStarted) {
        rst.bWindowStarted = true;
        rst.stWindowStart = stNow;
    }
    // The window is checked only when a GGA has been handled, so without fixes no line is written
    // and a window can last longer than 10 s.
    if (!(stNow - rst.stWindowStart > D_STATISTICS_WINDOW))
        return;
    rst.stWindowStart = stNow;
    const SRenderStatistics& rstRender = rstRenderStatistics();
    // A period of zero gives a rate of 0 instead of a division by zero; 300 frames in 10 s give
    // 30.
    const double dFramesPerSecond = rstRender.dPeriod > 0.0 ? rstRender.iFrames / rstRender.dPeriod : 0.0;
    std::ostream& rclOut = DebugOutput::clConsoleStream();
    // The console stream is shared, so its number format is saved here and put back after the
    // report.
    const std::ios_base::fmtflags eFlags = rclOut.flags();
    const std::streamsize iPrecision = rclOut.precision();
    // The count is at least 1 here because it was raised above. 50 fixes that took 0.25 s together
    // show an average of 0.005.
    rclOut << std::fixed << std::setprecision(3) << "$PVLT," << rst.iCount << ",NewGGA=" << rst.dSum / rst.iCount << ","
           << rst.dWindowMax << "," << rst.dRunMax << ",Gfx= " << dFramesPerSecond << ",ren=" << rstRender.dRenderTime
           << ",flsh=" << rstRender.dFlushTime << ",temp1=";
    vWriteTemperature(rclOut, 0);
    rclOut << ",temp2=";
    vWriteTemperature(rclOut, 1);
    rclOut << std::endl;
    // True for reports 0, 10, 20 and so on, so the first report already names the buffer kind.
    if (rst.iReports % I_KIND_LINE_EVERY == 0)
        rclOut << "$PVLT," << pcBufferKindName(rstRender.iBufferKind) << std::endl;
    rclOut.flags(eFlags);
    rclOut.precision(iPrecision);
    rst.iCount = 0;
    rst.dSum = 0.0;
    rst.dWindowMax = 0.0;
    ++rst.iReports;
}

CGPSNotifier& clGPSNotifier()
{
    static CGPSNotifier s_clNotifier;
    return s_clNotifier;
}

} // namespace GPSNotifier
