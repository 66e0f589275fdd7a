// SpeedOutputViewer::CSpeedOutputViewer: the board's speed-pulse output
// follows the vehicle's ground speed (the signaller's Velocity). A speed
// below the radar speed minimum, and any speed while the model's GPS is not
// acceptable, is output as speed 0. The viewer opens the output before it
// enables it. Created on first use through clSpeedOutputViewer; event-loop
// thread only.
#pragma once

#include <QObject>

namespace SpeedOutputViewer {

class CSpeedOutputViewer : public QObject {
    Q_OBJECT

public:
    // Connects the signaller's Velocity, opens the output and enables it with speed 0.
    CSpeedOutputViewer();
    ~CSpeedOutputViewer() override;

private slots:
    // The direction plays no part.
    void vHandleVelocity(double dMetersPerSecond, double dDirection);
};

// The single viewer, created on the first call; destroyed at exit.
CSpeedOutputViewer& clSpeedOutputViewer();

} // namespace SpeedOutputViewer
