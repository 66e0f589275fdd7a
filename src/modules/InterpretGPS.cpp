/*
 * Holds what a GPS receiver on a serial port has reported and derives distance, ground speed and
 * fix interval from successive fixes. A derived class decodes sentences into m_clFix and the
 * satellite tables, then calls vProcessFix after a new position and vLinkSatellites after a table
 * change. vProcessFix compares m_clFix with m_clPrevFix, so it must run once per decoded fix,
 * before the next one overwrites m_clFix. The port is not owned and may be null; methods that use
 * it check for that first.
 */
#include "modules/InterpretGPS.h"

#include <cmath>
#include <cstdint>

#include "core/ComPort.h"
#include "core/Series.h"
#include "core/Shims.h"
#include "core/TimeStuff.h"

namespace {

const int I_INTERVAL_SAMPLES = 10;
const long I_MIN_INTERVAL_MS = 100;
const long I_MAX_INTERVAL_MS = 2000;
const double D_MAX_STEP_M = 100.0;          // a longer step between fixes is a jump
const unsigned long I_SPEED_MAX_AGE_MS = 5000; // a VTG speed older than this is dropped

} // namespace

CInterpretGPS::CInterpretGPS(CComPort* pclPort) : m_pclPort(pclPort) { vResetState(); }

CInterpretGPS::~CInterpretGPS() = default;

void CInterpretGPS::vRestart()
{
    m_bSynchronised = false;
    if (m_pclPort == nullptr)
        return;
    m_pclPort->iFlushRXBuffer();
    m_pclPort->pclGetRXBuffer()->vClear();
}

// Also runs from the constructor, which is where m_pclIntervals first gets its object; vProcessFix
// and iGetFixInterval use that pointer unchecked. The latched satellite count, differential flag,
// clear-to-send state and RRE count keep their values.
void CInterpretGPS::vResetState()
{
    m_clFix.vReset();
    m_clPrevFix.vReset();
    vRestart();
    m_iBaudRate = I_DEFAULT_BAUD;
    if (m_pclPort != nullptr)
        m_pclPort->iSetBaudRate(m_iBaudRate);
    m_iSatellites = 0;
    m_iStatusCount = 0;
    for (SSatellite& st : m_astSatellites)
        st = SSatellite();
    for (SSatelliteStatus& st : m_astStatus)
        st = SSatelliteStatus();
    m_pclIntervals = std::make_unique<CSeries>(I_INTERVAL_SAMPLES);
    m_dDistance = 0.0;
    m_dDerivedSpeed = 0.0;
    m_ulDerivedSpeedTick = 0;
    m_dCourse = 0.0;
    m_bCourseValid = false;
    m_dSpeedKmh = 0.0;
    m_ulSpeedTick = 0;
    m_bSpeedKmh = false;
    m_iPrevMsOfDay = 0;
    m_iPrevYYDDD = 0;
}

void CInterpretGPS::vCycleBaud()
{
    if (m_pclPort != nullptr)
        m_iBaudRate = m_pclPort->iGetBaudRate();
    switch (m_iBaudRate) {
    case 9600: m_iBaudRate = 4800; break;
    case 4800: m_iBaudRate = 19200; break;
    default: m_iBaudRate = I_DEFAULT_BAUD; break;
    }
    if (m_pclPort != nullptr)
        m_pclPort->iSetBaudRate(m_iBaudRate);
    // Bytes received at the old rate mean nothing at the new one, so they are dropped.
    vRestart();
}

void CInterpretGPS::vGetSample(char* pcOut, int iMax)
{
    if (pcOut == nullptr || iMax < 1)
        return;
    pcOut[0] = 0;
    if (m_pclPort == nullptr)
        return;
    m_pclPort->vPortToLocalBuffer();
    m_pclPort->pclGetRXBuffer()->vGetSample(pcOut, iMax - 1);
}

bool CInterpretGPS::bIsTextInput()
{
    if (m_pclPort == nullptr)
        return false;
    m_pclPort->vPortToLocalBuffer();
    return m_pclPort->pclGetRXBuffer()->iGetDataType() == 1;
}

int CInterpretGPS::iBytesWaiting()
{
    if (m_pclPort == nullptr)
        return 0;
    long lPending = 0;
    if (m_pclPort->iRXBufferUsed(&lPending) == 0 && lPending > 0)
        return static_cast<int>(lPending);
    return m_pclPort->pclGetRXBuffer()->iGetCount();
}

int CInterpretGPS::iGetFixInterval()
{
    long lInterval = 0;
    return m_pclIntervals->iGetMostCommon(&lInterval) == 0 ? static_cast<int>(lInterval) : 0;
}

int CInterpretGPS::iCheckDifferential()
{
    m_bDifferential = m_clFix.iDiffStatus >= 2;
    return m_bDifferential ? 0 : I_RES_FAILED;
}

void CInterpretGPS::vLatchSatellites() { m_iLatchedSatellites = m_clFix.iSatellites; }

void CInterpretGPS::vLatchDifferential() { m_bDifferential = m_clFix.iDiffStatus >= 2; }

void CInterpretGPS::vReadClearToSend()
{
    int iState = 0;
    if (m_pclPort != nullptr && m_pclPort->iGetClearToSend(&iState) == 0)
        m_iClearToSend = iState;
}

void CInterpretGPS::vFillYYDDD(CPosition::SLatLonPos* pstPos)
{
    if (pstPos != nullptr)
        pstPos->iYYDDD = TimeStuff::iToYYDDD(TimeStuff::rstCurrentTime());
}

void CInterpretGPS::vProcessFix()
{
    double dDt = m_clFix.dGetSecondsOfDay(0.1) - m_clPrevFix.dGetSecondsOfDay(0.1);
    // A fix after midnight has a smaller time of day: from 86399.5 to 0.5 the difference is
    // -86399, and adding a day gives 1.0 s.
    if (dDt < 0.0)
        dDt += 86400.0;
    const long lIntervalMs = std::lround(dDt * 1000.0);
    m_pclIntervals->vAdd(lIntervalMs);

    bool bJump = false;
    // The lower limit also keeps dDt above zero for the division below.
    if (m_clPrevFix.iFlagState(CPosition::BIT_HAVE_DATA) && lIntervalMs >= I_MIN_INTERVAL_MS &&
        lIntervalMs < I_MAX_INTERVAL_MS) {
        const double dStep =
            std::hypot(m_clFix.dEasting - m_clPrevFix.dEasting, m_clFix.dNorthing - m_clPrevFix.dNorthing);
        // At one fix a second, the fix after a jump lies 2000 ms from the kept one, outside the
        // range, so it becomes the previous fix without adding distance.
        if (dStep > D_MAX_STEP_M) {
            bJump = true;
        } else {
            m_dDistance += dStep;
            const unsigned long ulNow = Shims::GetTickCount();
            if (m_bSpeedKmh) {
                // Tick counts are 32 bits wide and wrap.
                if (static_cast<uint32_t>(ulNow - m_ulSpeedTick) > I_SPEED_MAX_AGE_MS) {
                    // The fix that finds the speed too old only drops it; deriving starts with the
                    // next fix in range.
                    m_bSpeedKmh = false;
                    m_bCourseValid = false;
                }
            } else {
                // Metres per second to km/h: 2.5 m in 0.5 s is 5 m/s, or 18 km/h.
                m_dDerivedSpeed = dStep / dDt * 3.6;
                m_ulDerivedSpeedTick = ulNow;
            }
        }
    }
    // After a jump the previous fix stays, so the next step is measured from it.
    if (!bJump)
        m_clPrevFix = m_clFix;
}

void CInterpretGPS::vWait(int iMilliseconds) { Shims::Sleep(static_cast<Shims::DWORD>(iMilliseconds)); }

const CInterpretGPS::SSatellite* CInterpretGPS::pstGetSatellite(int i) const
{
    return i >= 0 && i < m_iSatellites ? &m_astSatellites[i] : nullptr;
}

const CInterpretGPS::SSatelliteStatus* CInterpretGPS::pstGetSatelliteStatus(int i) const
{
    return i >= 0 && i < m_iStatusCount ? &m_astStatus[i] : nullptr;
}

// The links point into m_astSatellites, whose entries are overwritten in place, so they must be
// rebuilt whenever either table is refilled. With duplicate numbers the first entry wins; without
// a match the link is null.
void CInterpretGPS::vLinkSatellites()
{
    for (int i = 0; i < m_iStatusCount; ++i) {
        m_astStatus[i].pstMessage = nullptr;
        for (int j = 0; j < m_iSatellites; ++j)
            if (m_astSatellites[j].iNumber == m_astStatus[i].iNumber) {
                m_astStatus[i].pstMessage = &m_astSatellites[j];
                break;
            }
    }
}
