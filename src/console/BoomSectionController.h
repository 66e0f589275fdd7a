// CBoomSectionController: what the section-driver cable reports (that it is
// there and how many sections it drives, the sections it applies, the cab's
// mode switch) goes into the signaller's current model, and the mode switch
// sets the section-control mode: a short press toggles automatic control,
// holding it 1000 ms turns every section on until the release, which goes
// back to the mode of the press. A lost GGA stream turns section control off.
//
// Connected direct to SwmProvider::clSwmProvider() and the GPS notifier; the
// all-on timer runs on the kit's time source. Made by main after the model
// and kept until exit; event-loop thread only.
#pragma once

#include "modules/Switchlead.h"

#include <QObject>

class CCountdown;

class CBoomSectionController : public QObject {
    Q_OBJECT

public:
    static constexpr int I_ALL_ON_HOLD_MS = 1000;

    CBoomSectionController();

    const CCountdown& clAllOnTimer() const { return *m_pclAllOnTimer; }

public slots:
    // A cable found: boom control, its section count, its last section and switch reports.
    void vHandleHaveDeviceRxd(bool bDeviceDetected, int iMaxSections);
    void vHandleBoomStatusRxd(SwitchleadProtocol::UISectionsMask uiStatus);
    // The extra switch is not used.
    void vHandleSwitchStatusRxd(bool bModePushed, bool bExtraPushed);
    void vActivateAllOnMode();
    // With boom control: mode 0, then switch status 0 and mask 0 to the cable.
    void vLostGGA();

private:
    CCountdown* m_pclAllOnTimer; // child, single shot
    int m_iSavedMode = 0;        // the mode at the last press
    bool m_bSwitchKnown = true;
    int m_iSwitchState = 0; // 1 while the switch is reported pressed
    // A GPS loss during the press: its release leaves the mode alone.
    bool m_bPressCancelled = false;
};
