// steerpost's pass logic: after each notice of the GPS driver it feeds a new
// fix into the vehicle model, takes a new course and speed record, and sends
// the steering module heading (radians clockwise from true north), velocity
// (m/s) and acceleration (m/s^2) as SetHeading, SetVelocity, SetAcceleration.
//
// The values come from the receiver's course and speed record while that
// arrives faster than every 0.45 s, else from the model at the fix rate;
// either way only while a fix younger than 2 s exists. Times are the time
// library's wall clock against the records' receive times.
//
// The model's heading is a bearing on the UTM grid; before it goes out it is
// turned to true north by the grid convergence at the last fix, so both
// sources agree.
#pragma once

#include "devices/GpsDriverRecords.h"
#include "devices/GpsRecordSource.h"
#include "modules/Skarden.h"
#include "modules/Vehicle.h"

class CSteerPost {
public:
    static constexpr double D_FRESH_SECONDS = 2.0;  // a record counts while younger
    static constexpr double D_FAST_INTERVAL = 0.45; // course records closer than this drive the module

    // Both outlive this object.
    CSteerPost(KSFamily::GPS::IRecordSource& rclSource, SkardenProtocol::CSkarden& rclModule);

    // Position step, velocity step, then the send rule; true when a set of
    // three commands went out.
    bool bRunPass();

    // The position step: 1 when a new fix went into the vehicle, else 0.
    int iReadPosition(CVehicle* pclVehicle);
    // The velocity step: 1 when a new course and speed record was taken, else 0.
    int iReadVelocityRecord();

    bool bPositionFresh() const;
    bool bVelocityRecordFast() const;

    // The model's heading, radians clockwise from true north, 0 <= h < 2 pi.
    double dModelHeading() const;

    const CVehicle& rclVehicle() const { return m_clVehicle; }

private:
    void vSend(double dHeading, double dSpeed, double dAcceleration);

    KSFamily::GPS::IRecordSource& m_rclSource;
    SkardenProtocol::CSkarden& m_rclModule;
    CVehicle m_clVehicle;

    bool m_bNewFix = false;
    bool m_bNewVelocity = false;
    timeval m_stLastFixTime{0, 0};      // receive time of the last location record used
    timeval m_stLastVelocityTime{0, 0}; // receive time of the last course record taken
    double m_dFixLatitude = 0.0;  // degrees, of the last fix fed into the model
    double m_dFixLongitude = 0.0;
    double m_dCourse = 0.0;       // radians clockwise from true north
    double m_dSpeed = 0.0;        // m/s
    // s between the last two taken records. Not fast until measured: a
    // first record alone says nothing of the receiver's rate, and must not
    // keep the model's sets back.
    double m_dInterval = D_FRESH_SECONDS;
    double m_dAcceleration = 0.0; // m/s^2
    bool m_bPreviousTaken = false;
};
