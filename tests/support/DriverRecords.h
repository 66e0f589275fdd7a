// Test helpers for the GPS driver's records. Link orvane_devices.
//
// stReadDriverRecords: the driver's latest records as a reader process gets
// them through the device library (read in a forked child, so the
// process-wide driver descriptor stays out of the test).
//
// CRecordFeed: the GGA and VTG records of a straight drive, stored at chosen
// rates, each with the current receive time of the time library's clock, on
// the driver's control node (CControlNodeSink) or in memory for code that
// fetches through an IRecordSource (CHeldRecords); the control node also
// takes the ZDA record that lets the GPS notifier start. With a CFakeClock
// alive the feed moves the fake clock to each record's time; without one it
// waits in real time.
#pragma once

#include "FakeClock.h"
#include "Process.h"

#include "core/TimeStuff.h"
#include "devices/DeviceNode.h"
#include "devices/GpsDriverRecords.h"
#include "devices/GpsRecordSource.h"
#include "devices/KSFamilyGPS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <thread>

namespace TestSupport {

struct SDriverRecords {
    KSFamily::GPS::SGGA stGGA;
    KSFamily::GPS::SVTG stVTG;
    KSFamily::GPS::SZDA stZDA;
};

inline SDriverRecords stReadDriverRecords()
{
    SDriverRecords st{};
    const SChildResult stChild = stRunInChild([] {
        if (KSFamily::GPS::iGetFd() < 0)
            return 1;
        const SDriverRecords stRead{KSFamily::GPS::stGetGGA(), KSFamily::GPS::stGetVTG(), KSFamily::GPS::stGetZDA()};
        std::fwrite(&stRead, sizeof stRead, 1, stdout);
        return 0;
    });
    EXPECT_EQ(stChild.iExitStatus, 0);
    if (stChild.strOut.size() == sizeof st)
        std::memcpy(&st, stChild.strOut.data(), sizeof st);
    return st;
}

// Where a feed puts its records.
class IRecordSink {
public:
    virtual ~IRecordSink() = default;
    virtual bool bStoreGGA(const KS_SGGA& rst) = 0;
    virtual bool bStoreVTG(const KS_SVTG& rst) = 0;
};

// The driver's control node "/dev/ksgps_ctl" under the current board root
// (boardsim must run); each stored record makes "/dev/ksgps" readable once.
class CControlNodeSink : public IRecordSink {
public:
    CControlNodeSink() : m_pclNode(KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR)) {}
    bool bOpen() const { return m_pclNode != nullptr; }
    bool bStoreGGA(const KS_SGGA& rst) override { return bStore(KSGPS_IOCT_SETGGA, rst); }
    bool bStoreVTG(const KS_SVTG& rst) override { return bStore(KSGPS_IOCT_SETVTG, rst); }
    // A time record now (the GPS notifier sets the clock from it before it
    // hands out any fix).
    bool bStoreZDA()
    {
        KS_SZDA st{};
        st.ucValid = 1;
        st.stReceiveTime = stToRecordTime(TimeStuff::rstCurrentTime());
        st.stUtc = st.stReceiveTime;
        st.iPeriodMs = 1000;
        return bStore(KSGPS_IOCT_SETZDA, st);
    }

private:
    template <class TRecord>
    bool bStore(uint32_t uiRequest, TRecord st)
    {
        return m_pclNode && m_pclNode->iIoctl(uiRequest, &st) == 0;
    }
    std::unique_ptr<KSFamily::CDeviceNode> m_pclNode;
};

// The latest records in memory, handed out as the device library would
// (the VTG widened); bFail makes every fetch fail.
class CHeldRecords : public IRecordSink, public KSFamily::GPS::IRecordSource {
public:
    bool bStoreGGA(const KS_SGGA& rst) override
    {
        m_stGGA = rst;
        return true;
    }
    bool bStoreVTG(const KS_SVTG& rst) override
    {
        m_stVTG = rst;
        return true;
    }
    bool bGetGGA(KSFamily::GPS::SGGA* pst) override
    {
        if (bFail) {
            pst->ucValid = 0;
            return false;
        }
        *pst = m_stGGA;
        return true;
    }
    bool bGetVTG(KSFamily::GPS::SVTG* pst) override
    {
        if (bFail) {
            pst->ucValid = 0;
            return false;
        }
        *pst = KSFamily::GPS::stWiden(m_stVTG);
        return true;
    }
    bool bFail = false;

private:
    KS_SGGA m_stGGA{};
    KS_SVTG m_stVTG{};
};

// A straight drive at constant speed from a start point.
struct SDrive {
    double dLatitude = 50.0; // start, degrees
    double dLongitude = 8.5;
    double dCourse = 90.0; // degrees clockwise from true north
    double dSpeed = 5.0;   // m/s
    int iQuality = 2;      // GGA fix quality
};

class CRecordFeed {
public:
    // Periods in ms, 0 for a record kind the receiver does not send. The
    // drive starts now, with both kinds due at once.
    CRecordFeed(IRecordSink& rclSink, const SDrive& rstDrive, int iGgaPeriodMs, int iVtgPeriodMs)
        : m_rclSink(rclSink), m_stDrive(rstDrive), m_iGgaPeriodMs(iGgaPeriodMs), m_iVtgPeriodMs(iVtgPeriodMs),
          m_stStart(TimeStuff::rstCurrentTime())
    {
    }

    SDrive& rstDrive() { return m_stDrive; } // changes apply to the next records
    void vSetPeriods(int iGgaPeriodMs, int iVtgPeriodMs)
    {
        m_iGgaPeriodMs = iGgaPeriodMs;
        m_iVtgPeriodMs = iVtgPeriodMs;
        // A kind switched back on is due now, not at its old beats.
        m_llNextGgaMs = std::max(m_llNextGgaMs, m_llNowMs);
        m_llNextVtgMs = std::max(m_llNextVtgMs, m_llNowMs);
    }

    // Stores every record due in the next iMs, in time order (GGA before
    // VTG at one instant), each when its time has come; fnAfterEach runs
    // after every stored record, as a reader woken by the driver would,
    // fnBeforeEach just before each store. The clock ends iMs later.
    void vRun(int iMs, const std::function<void()>& fnAfterEach = {}, const std::function<void()>& fnBeforeEach = {})
    {
        const int64_t llEndMs = m_llNowMs + iMs;
        for (;;) {
            const int64_t llGga = m_iGgaPeriodMs > 0 ? m_llNextGgaMs : INT64_MAX;
            const int64_t llVtg = m_iVtgPeriodMs > 0 ? m_llNextVtgMs : INT64_MAX;
            const int64_t llNext = std::min(llGga, llVtg);
            if (llNext >= llEndMs)
                break;
            vMoveTo(llNext);
            if (llGga == llNext) {
                if (fnBeforeEach)
                    fnBeforeEach();
                EXPECT_TRUE(m_rclSink.bStoreGGA(stGGA()));
                m_llNextGgaMs += m_iGgaPeriodMs;
                ++iGgaStored;
                if (fnAfterEach)
                    fnAfterEach();
            }
            if (llVtg == llNext) {
                if (fnBeforeEach)
                    fnBeforeEach();
                EXPECT_TRUE(m_rclSink.bStoreVTG(stVTG()));
                m_llNextVtgMs += m_iVtgPeriodMs;
                ++iVtgStored;
                if (fnAfterEach)
                    fnAfterEach();
            }
        }
        vMoveTo(llEndMs);
    }

    // Lets iMs pass without records (the receiver silent); the schedule
    // goes on from the new time.
    void vPause(int iMs)
    {
        vMoveTo(m_llNowMs + iMs);
        m_llNextGgaMs = std::max(m_llNextGgaMs, m_llNowMs);
        m_llNextVtgMs = std::max(m_llNextVtgMs, m_llNowMs);
    }

    // The records of the drive's current point, received dAgeSeconds ago.
    KS_SGGA stGGA(double dAgeSeconds = 0.0) const
    {
        KS_SGGA st{};
        st.ucValid = 1;
        st.stReceiveTime = stReceived(dAgeSeconds);
        st.stGpsTime = st.stReceiveTime;
        const double dMetres = m_stDrive.dSpeed * static_cast<double>(m_llNowMs) / 1000.0;
        const double dCourse = m_stDrive.dCourse * M_PI / 180.0;
        const double dRadius = 6371000.0;
        st.dLatitude = m_stDrive.dLatitude + dMetres * std::cos(dCourse) / dRadius * 180.0 / M_PI;
        st.dLongitude = m_stDrive.dLongitude + dMetres * std::sin(dCourse) /
                                                   (dRadius * std::cos(m_stDrive.dLatitude * M_PI / 180.0)) * 180.0 /
                                                   M_PI;
        st.iQuality = m_stDrive.iQuality;
        st.iSatellites = 9;
        st.dHdop = 0.9;
        st.dAltitude = 120.0;
        st.iPeriodMs = m_iGgaPeriodMs > 0 ? m_iGgaPeriodMs : I_PERIOD_UNKNOWN;
        return st;
    }
    KS_SVTG stVTG(double dAgeSeconds = 0.0) const
    {
        KS_SVTG st{};
        st.ucValid = 1;
        st.stReceiveTime = stReceived(dAgeSeconds);
        st.dSpeed = m_stDrive.dSpeed;
        st.dCourse = m_stDrive.dCourse;
        st.iPeriodMs = m_iVtgPeriodMs > 0 ? m_iVtgPeriodMs : I_PERIOD_UNKNOWN;
        return st;
    }

    int iGgaStored = 0;
    int iVtgStored = 0;

private:
    static KS_STIMEVAL stReceived(double dAgeSeconds)
    {
        using TimeStuff::operator+;
        return stToRecordTime(TimeStuff::rstCurrentTime() + -dAgeSeconds);
    }

    // The feed's own time, ms since its start.
    void vMoveTo(int64_t llMs)
    {
        if (llMs <= m_llNowMs)
            return;
        if (TimeStuff::bUseFakeTime) {
            CFakeClock::vAdvanceMs(static_cast<long>(llMs - m_llNowMs));
        } else {
            using TimeStuff::operator-;
            const double dLeft = static_cast<double>(llMs) / 1000.0 - (TimeStuff::rstCurrentTime() - m_stStart);
            if (dLeft > 0.0)
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(dLeft * 1e6)));
        }
        m_llNowMs = llMs;
    }

    IRecordSink& m_rclSink;
    SDrive m_stDrive;
    int m_iGgaPeriodMs;
    int m_iVtgPeriodMs;
    timeval m_stStart;
    int64_t m_llNowMs = 0;
    int64_t m_llNextGgaMs = 0;
    int64_t m_llNextVtgMs = 0;
};

} // namespace TestSupport
