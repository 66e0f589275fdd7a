// LightbarViewer::CLightbarViewer: the LED lightbar (eleven LEDs, index 5 in
// the centre) shows the guidance: the offset from the guideline, the heading
// error toward the return point, or a fixed pattern, as the guidance
// arbitrator's modes say (GuidanceModes.h). It refreshes on every position
// the model handled and at the latest 1000 ms after its previous refresh.
// For 5 s after an automatic line end it flashes all LEDs instead (on in the
// first 250 ms of every 500 ms, as often as refreshes come).
//
// Time since that notice is the time library's wall clock, which tests pin.
// Created on first use through clLightbarViewer (a QCoreApplication, the
// signaller and the settings object are used); event-loop thread only.
#pragma once

#include "fielddata/GuidelineBase.h"
#include "providers/GuidanceModes.h"

#include <QObject>

#include <cstdint>

class CModel;
class QTimer;

namespace LightbarViewer {

class CLightbarViewer : public QObject {
    Q_OBJECT

public:
    static constexpr int I_REFRESH_MS = 1000;
    static constexpr int I_CENTER_LED = 5;

    // Connects the signaller's PositionCategory and the settings object's
    // LedBrightness, applies the stored LED brightness, starts the refresh
    // timer and lights the centre LED.
    CLightbarViewer();
    ~CLightbarViewer() override;

    // All eleven off / all on / the centre on; the LEDs are written unless bNoRefresh.
    void vAllLedsOff(bool bNoRefresh);
    void vAllLedsOn(bool bNoRefresh);
    void vCenterLedOn(bool bNoRefresh);

    // The two guidance displays, on the LED states only (the caller writes
    // them). Distance from the line in metres (a magnitude); the return point's
    // diff is the vehicle's heading minus the bearing to the point, radians.
    // Both follow the stored DriveToVehicle; the guideline display also
    // DriveSensitivity (metres per LED) and SingleGuideLight.
    static void vShowGuideline(double dDistance, CGuidelineBase::EDirection eDirection);
    static void vShowReturnPoint(double dDiff);

    const QTimer& clRefreshTimer() const { return *m_pclRefreshTimer; }

public slots:
    // The map screen ended the current A-B line by itself: flash for 5 s
    // from now. Nothing is written until the next refresh.
    void vNotifyOfLineAutoTermination();

private slots:
    void vSetLedBrightness(int iLevel);
    void vHandlePositionChanged(CModel& rclModel);
    // With the arbitrator's lightbar mode at this moment.
    void vRefreshLightbar();
    // Clears, sets by the mode (or the flash), writes and restarts the timer.
    void vRefreshLightbar(GuidanceArbitrator::CGuidanceModes::ELightbarModes eMode);

private:
    // The guidance display of the arbitrator's guidance mode.
    void vShowGuidance();

    // Monotonic: the flash lasts its 5 s also when the wall clock is set meanwhile.
    int64_t m_llAutoTerminationUs;
    bool m_bAutoTerminated = false;
    QTimer* m_pclRefreshTimer; // child; repeating
};

// The single viewer, created on the first call; destroyed at exit.
CLightbarViewer& clLightbarViewer();

} // namespace LightbarViewer
