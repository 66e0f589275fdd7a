/*
 * Turns the receiver's location and course records into the speed and distance frame. vTakeRecords
 * keeps the newest records and feeds fixes to the vehicle model; bSendIfDue builds a frame from
 * that stored state, so receiving and sending run at independent rates. The age of each stored
 * record decides at send time whether the speed comes from the course record, from the model, or
 * is not available.
 */
#include "SpeedCast.h"

#include "core/TimeStuff.h"
#include "devices/GGAPosition.h"
#include "modules/CanIds.h"
#include "modules/Packing.h"

#include <algorithm>
#include <cassert>
#include <cmath>

using TimeStuff::operator-;
using TimeStuff::operator+;

namespace {

// Date of the positions fed to the model: a constant, the model needs none.
constexpr int32_t I_POSITION_DATE = 1001;

KS_STIMEVAL stLongAgo()
{
    return stToRecordTime(TimeStuff::rstCurrentTime() + -100.0);
}

// Equality instead of "newer than": a record read twice is skipped, while one stamped earlier
// after a clock change is still taken.
bool bSameTime(const KS_STIMEVAL& stA, const KS_STIMEVAL& stB)
{
    return stA.iSec == stB.iSec && stA.iUsec == stB.iUsec;
}

} // namespace

CSpeedCast::CSpeedCast(KSFamily::GPS::IRecordSource& rclSource, FnSend fnSend, float fCanBusSpeedMin,
                       float fMinOpSpeed)
    : m_rclSource(rclSource), m_fnSend(std::move(fnSend)), m_fCanBusSpeedMin(fCanBusSpeedMin)
{
    // Both start 100 s old, far beyond the 2 s freshness limit, so the speed is not available
    // until a real record arrives.
    m_stGGA.stReceiveTime = stLongAgo();
    m_stVTG.stReceiveTime = stLongAgo();
    CVehicle::SPhysical stPhysical = m_clVehicle.stGetPhysProperties();
    stPhysical.dMinOpSpeed = fMinOpSpeed;
    m_clVehicle.vSetPhysProperties(&stPhysical);
    m_llLastSendUs = TimeStuff::llMonotonicMicroseconds();
}

void CSpeedCast::vTakeRecords()
{
    KSFamily::GPS::SGGA stGGA{};
    // A rejected record leaves the stored one to age, so a lost fix stops counting as fresh after
    // 2 s.
    if (m_rclSource.bGetGGA(&stGGA) && KSFamily::GPS::bIsValid(stGGA.ucValid) && stGGA.iQuality > 0 &&
        !bSameTime(stGGA.stReceiveTime, m_stGGA.stReceiveTime)) {
        m_stGGA = stGGA;
        const CGPSPosition clPos = KSFamily::GPS::clPositionFromGGA(stGGA, I_POSITION_DATE);
        m_clVehicle.iUpdate(&clPos, false);
        if (m_clVehicle.iKnowVelocity)
            m_bDistanceValid = true;
    }
    KSFamily::GPS::SVTG stVTG{};
    if (m_rclSource.bGetVTG(&stVTG) && KSFamily::GPS::bIsValid(stVTG.ucValid) &&
        !bSameTime(stVTG.stReceiveTime, m_stVTG.stReceiveTime))
        m_stVTG = stVTG;
}

bool CSpeedCast::bSendIfDue()
{
    if (TimeStuff::llMonotonicMicroseconds() - m_llLastSendUs < LL_SEND_INTERVAL_US)
        return false;
    const std::array<uint8_t, 8> auc = aucBuildFrame(usSpeedField(), uiDistanceField());
    m_fnSend(CanIds::I_SECTION_CABLE_ID, auc.data(), I_FRAME_LENGTH);
    // Set whatever the send returned: a failed frame is not retried before the next interval.
    m_llLastSendUs = TimeStuff::llMonotonicMicroseconds();
    return true;
}

int CSpeedCast::iMillisecondsUntilDue(int iMaxMs) const
{
    const int64_t llLeftUs = LL_SEND_INTERVAL_US - (TimeStuff::llMonotonicMicroseconds() - m_llLastSendUs);
    // Rounding up keeps the caller from waking early: 200 us left gives (200 + 999) / 1000 = 1 ms,
    // where plain division gives 0 and a busy loop. An overdue frame gives 0.
    return static_cast<int>(std::clamp<int64_t>((llLeftUs + 999) / 1000, 0, iMaxMs));
}

double CSpeedCast::dAge(const KS_STIMEVAL& stReceived) const
{
    return TimeStuff::rstCurrentTime() - tvFromRecordTime(stReceived);
}

bool CSpeedCast::bSpeedAvailable() const
{
    return dAge(m_stVTG.stReceiveTime) < D_FRESH_SECONDS ||
           (dAge(m_stGGA.stReceiveTime) < D_FRESH_SECONDS && m_clVehicle.iKnowVelocity);
}

uint16_t CSpeedCast::usSpeedField() const
{
    if (!bSpeedAvailable())
        return US_SPEED_NOT_AVAILABLE;
    // A stale course record (or none, on a receiver without VTG output)
    // says nothing of the speed now: the model's speed does.
    const double dSpeed = dAge(m_stVTG.stReceiveTime) < D_FRESH_SECONDS ? m_stVTG.dSpeed
                                                                         : std::fabs(m_clVehicle.dGetSpeed());
    if (!(dSpeed >= static_cast<double>(m_fCanBusSpeedMin))) // also a speed that is no number
        return 0;
    // Clamped below "not available" instead of wrapping in 16 bits.
    const double dMillimetres = dSpeed * 1000.0;
    // For example 70 m/s is 70000 mm/s, which would wrap to 4464; it goes out as 65534.
    if (dMillimetres >= US_SPEED_NOT_AVAILABLE - 1)
        return US_SPEED_NOT_AVAILABLE - 1;
    return static_cast<uint16_t>(dMillimetres);
}

uint32_t CSpeedCast::uiDistanceField()
{
    if (!m_bDistanceValid)
        return UI_DISTANCE_NOT_AVAILABLE;
    const double dMillimetres = m_clVehicle.dGetDistance(true) * 1000.0;
    // Catches negative values and NaN, whose conversion to an unsigned integer is undefined.
    if (!(dMillimetres >= 0.0))
        return 0;
    if (dMillimetres >= UI_DISTANCE_NOT_AVAILABLE - 1.0)
        return UI_DISTANCE_NOT_AVAILABLE - 1;
    return static_cast<uint32_t>(dMillimetres);
}

std::array<uint8_t, 8> CSpeedCast::aucBuildFrame(uint16_t usSpeedMmPerS, uint32_t uiDistanceMm)
{
    std::array<uint8_t, 8> auc{}; // the eighth byte goes to the multiplexer as 0
    // Packed without padding, 1 + 2 + 4 = 7 bytes: 2500 mm/s and 1000 mm give 0A C4 09 E8 03 00
    // 00.
    const bool bOkay = Packing::bPack(auc.data(), "<BHL", I_MESSAGE_KIND, usSpeedMmPerS, uiDistanceMm);
    assert(bOkay);
    (void)bOkay;
    return auc;
}
