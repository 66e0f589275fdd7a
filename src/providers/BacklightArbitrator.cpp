/*
 * Decides which brightness reaches the backlight: the stored setting, or a fixed dim level while
 * the board is hot. Setting changes and temperature changes arrive as signals and meet in
 * m_bBrightnessAllowed, which the temperature slot sets and vSetBrightness checks.
 */
#include "providers/BacklightArbitrator.h"

#include "devices/DebugOutput.h"
#include "devices/OrvaneBacklight.h"
#include "model/OrvaneConfigData.h"
#include "notifiers/WarningPopup.h"

#include <cassert>
#include <ostream>

namespace BacklightArbitrator {

CBacklightArbitrator::CBacklightArbitrator()
{
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // The connects are made outside the assert, so they still happen when NDEBUG removes it.
    bool bOkay = static_cast<bool>(connect(&TempMonitor::clTempMonitor(),
                                           &TempMonitor::CTempMonitor::TempAlertLevelChanged, this,
                                           &CBacklightArbitrator::vHandleTempAlertLevelChanged));
    bOkay = bOkay && static_cast<bool>(connect(&rclCfg, &COrvaneConfigDataValues::LcdBrightness, this,
                                               &CBacklightArbitrator::vSetBrightness));
    assert(bOkay);
    (void)bOkay;
    Orvane::Backlight::vSetBrightness(rclCfg.iGetLcdBrightness());
}

CBacklightArbitrator::~CBacklightArbitrator() = default;

void CBacklightArbitrator::vSetBrightness(int iLevel)
{
    if (m_bBrightnessAllowed)
        Orvane::Backlight::vSetBrightness(iLevel);
}

void CBacklightArbitrator::vHandleTempAlertLevelChanged(TempMonitor::CTempMonitor::EAlertLevel eLevel)
{
    switch (eLevel) {
    case TempMonitor::CTempMonitor::I_LEVEL_NORMAL:
        m_bBrightnessAllowed = true;
        Orvane::Backlight::vSetBrightness(OrvaneConfigData::clCfg().iGetLcdBrightness());
        break;
    case TempMonitor::CTempMonitor::I_LEVEL_RAISED:
    case TempMonitor::CTempMonitor::I_LEVEL_CRITICAL:
        // A change between raised and critical lands here as well, so going from normal to raised
        // to critical dims and warns twice.
        m_bBrightnessAllowed = false;
        DebugOutput::clConsoleStream() << "$PVLT:OverheatProtectionScreenDim" << std::endl;
        // Goes to the device directly, because vSetBrightness drops requests now that the flag is
        // false.
        Orvane::Backlight::vSetBrightness(I_DIMMED_PERCENT);
        WarningPopup::vShowWarning(tr("Overheat Protection"),
                                   tr("Dimming backlight brightness to reduce heat.  Previous backlight brightness "
                                      "will be restored when unit reaches a safe temperature."),
                                   9.0f, 3.0f, 0.0f, 2);
        break;
    default:
        break;
    }
}

// The arbitrator's constructor obtains the temperature monitor first, so at exit this static is
// destroyed before the monitor it listens to.
CBacklightArbitrator& clBacklightArbitrator()
{
    static CBacklightArbitrator s_clArbitrator;
    return s_clArbitrator;
}

} // namespace BacklightArbitrator
