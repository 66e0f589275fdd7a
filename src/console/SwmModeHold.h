// CSwmModeHold: the section-control mode button of the run screens. A tap
// toggles automatic control (1 becomes 0, 0 becomes 1); held for 1000 ms it
// saves the current mode and switches every section on (2) until it is let
// go, and the release returns to the saved mode. A press that slides off the
// button counts as a release. Each screen keeps its own hold and with it its
// own saved mode, apart from the cab switch's; the saved mode starts at 0,
// so a tap while the cab switch holds every section on turns them off.
//
// It acts on the signaller's current model (nothing without one); the hold
// runs on the kit's time source. Event-loop thread only.
#pragma once

#include <QObject>

class CCountdown;

class CSwmModeHold : public QObject {
    Q_OBJECT

public:
    static constexpr int I_ALL_ON_HOLD_MS = 1000;

    explicit CSwmModeHold(QObject* pclParent);

    // Starts the hold unless it runs.
    void vPressed();
    // Stops the hold; then 1 -> 0, 0 -> 1, 2 -> the saved mode; any other mode stays.
    void vReleased();

    const CCountdown& clAllOnTimer() const { return *m_pclAllOnTimer; }
    int iGetSavedMode() const { return m_iSavedMode; }

signals:
    // The hold ran out (the screens' vEnableAllOnMode() follows it).
    void AllOnDue();

public slots:
    // Saves the mode, sets mode 2, stops the hold.
    void vEnableAllOnMode();

private:
    CCountdown* m_pclAllOnTimer; // child, single shot
    int m_iSavedMode = 0;        // the mode when the last hold ran out
};
