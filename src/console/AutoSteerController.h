// CAutoSteerController: what the steering and tilt module reports (which
// module answered, its status word, tilt corrections, disengage records and
// turn rate) goes into the signaller's current model. Connected direct to
// AutoSteerProvider::clAutoSteer(); it holds no state. Made by main after the
// model and kept until exit; event-loop thread only.
#pragma once

#include "modules/Skarden.h"
#include "modules/SkardenRecords.h"

#include <QObject>

class CAutoSteerController : public QObject {
    Q_OBJECT

public:
    // Least ground speed for tilt corrections: one mile per hour (m/s).
    static constexpr double D_TILT_MIN_SPEED = 1.0 / 2.2369362912;

    CAutoSteerController();

public slots:
    // Id 1 (steering module): autosteer and tilt sensor; id 2 (tilt module):
    // the tilt sensor only. Then the module's last status and tilt as if
    // just received. A module not found changes nothing.
    void vHaveDeviceChanged(bool bDeviceDetected, EDeviceId eDevice);
    // With autosteer: the status word, and the guidance look-ahead 0 s while
    // the module steers (bit 0), else the LookAhead setting.
    void vHandleStatusRxd(SkardenProtocol::ULStatusMask uiStatus);
    // Metres east and north; dropped without a sensor or below D_TILT_MIN_SPEED.
    void vHandleTiltRxd(double dE, double dN);
    void vHandleDisengageInfoRxd(SkardenProtocol::SDisengageInfo stInfo);
    // Degrees per second, stored in radians per second.
    void vHandleTurnRateRxd(double dTurnRate);
};
