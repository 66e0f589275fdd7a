// speedcast's pass logic: keeps a vehicle model up to date with the GPS
// driver's fixes and sends the ground speed and the distance travelled in
// one 7-byte frame on 0x18EFFFC0 (extended), at most every 95 ms.
//
// Frame, little-endian "<BHL": 10 (the message kind), the speed in mm/s
// (0xFFFF = not available; an available speed is at most 0xFFFE), the
// distance since start in mm (0xFFFFFFFF = not available).
//
// Freshness compares the time library's wall clock with the records'
// receive times; the send interval runs on its monotonic clock, so a set
// system clock neither stops nor floods the frames.
#pragma once

#include "devices/GpsRecordSource.h"
#include "modules/Vehicle.h"

#include <array>
#include <cstdint>
#include <functional>

class CSpeedCast {
public:
    static constexpr double D_FRESH_SECONDS = 2.0;
    static constexpr int64_t LL_SEND_INTERVAL_US = 95000;
    static constexpr uint8_t I_MESSAGE_KIND = 10;
    static constexpr int I_FRAME_LENGTH = 7;
    static constexpr uint16_t US_SPEED_NOT_AVAILABLE = 0xFFFF;
    static constexpr uint32_t UI_DISTANCE_NOT_AVAILABLE = 0xFFFFFFFF;

    // Sends one frame: identifier, eight data bytes (the unused eighth is 0),
    // data length. The result is not looked at.
    using FnSend = std::function<bool(uint32_t uiId, const uint8_t* pucData8, int iLength)>;

    // fCanBusSpeedMin: speeds below it go out as 0 (m/s); fMinOpSpeed: the
    // model's minimum operating speed (m/s), clamped by the model.
    CSpeedCast(KSFamily::GPS::IRecordSource& rclSource, FnSend fnSend, float fCanBusSpeedMin, float fMinOpSpeed);

    // After the driver's notice: takes a new location record (quality above
    // 0, fed to the model) and a new course and speed record.
    void vTakeRecords();
    // Sends the frame unless the last one went out less than 95 ms ago;
    // true when it sent.
    bool bSendIfDue();
    // How long the wait for records may last so that the next frame is not
    // late: the time until it is due, rounded up, at most iMaxMs.
    int iMillisecondsUntilDue(int iMaxMs) const;

    bool bSpeedAvailable() const;
    uint16_t usSpeedField() const;
    uint32_t uiDistanceField();
    static std::array<uint8_t, 8> aucBuildFrame(uint16_t usSpeedMmPerS, uint32_t uiDistanceMm);

    const CVehicle& rclVehicle() const { return m_clVehicle; }

private:
    double dAge(const KS_STIMEVAL& stReceived) const;

    KSFamily::GPS::IRecordSource& m_rclSource;
    FnSend m_fnSend;
    float m_fCanBusSpeedMin;
    CVehicle m_clVehicle;
    KSFamily::GPS::SGGA m_stGGA{};
    KSFamily::GPS::SVTG m_stVTG{};
    bool m_bDistanceValid = false; // once true, stays true
    int64_t m_llLastSendUs;        // monotonic
};
