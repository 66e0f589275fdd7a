// BacklightArbitrator::CBacklightArbitrator: the backlight follows the stored
// LCD brightness, except while the board is too hot: a raised or critical
// temperature level dims it to 25 percent with a warning, and brightness
// requests are dropped until the level is normal again, which restores the
// stored setting (not the last request). Created on first use through
// clBacklightArbitrator; event-loop thread only.
#pragma once

#include "notifiers/TempMonitor.h"

#include <QObject>

namespace BacklightArbitrator {

class CBacklightArbitrator : public QObject {
    Q_OBJECT

public:
    static constexpr int I_DIMMED_PERCENT = 25;

    // Connects the temperature monitor and the settings object's
    // LcdBrightness, then applies the stored LcdBrightness.
    CBacklightArbitrator();
    ~CBacklightArbitrator() override;

public slots:
    // Percent (0-255, precondition); ignored while dimmed for heat.
    void vSetBrightness(int iLevel);

private slots:
    void vHandleTempAlertLevelChanged(TempMonitor::CTempMonitor::EAlertLevel eLevel);

private:
    bool m_bBrightnessAllowed = true;
};

// The single arbitrator, created on the first call; destroyed at exit.
CBacklightArbitrator& clBacklightArbitrator();

} // namespace BacklightArbitrator
