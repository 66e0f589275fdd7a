/*
 * Turns the event loop's exit code into the program's result and, for a power-off, switches the
 * board off between two waits.
 */
#include "console/ExitSequence.h"

#include "devices/Delay.h"
#include "devices/OrvanePower.h"
#include "guikit/GuiHelpers.h"

#include <unistd.h>

namespace ExitSequence {

namespace {

constexpr unsigned I_BEFORE_POWER_OFF_MS = 3000;
constexpr unsigned I_AFTER_POWER_OFF_MS = 5000;

} // namespace

int iRunExitSequence(int iExitCode)
{
    if (iExitCode == I_EXIT_RESTART)
        return 0;
    // Any other code leaves before the power driver is touched.
    if (iExitCode != I_EXIT_POWER_OFF)
        return iExitCode;
    const bool bOnConsole = GuiHelpers::bIsEmbedded();
    if (bOnConsole) {
#ifdef ORVANE_BOARD
        ::sync(); // off the board it would reach the host's disks
#endif
        KSFamily::Delay::vWait(I_BEFORE_POWER_OFF_MS);
    }
    Orvane::vPowerOff();
    // Keeps the program from returning while the power goes down.
    if (bOnConsole)
        KSFamily::Delay::vWait(I_AFTER_POWER_OFF_MS);
    return 0;
}

} // namespace ExitSequence
