// What main does with the event loop's exit code once the loop has ended.
#pragma once

namespace ExitSequence {

constexpr int I_EXIT_POWER_OFF = 567; // power-down stage 0
constexpr int I_EXIT_RESTART = 568;   // hang-up

// 567: on the console (GuiHelpers::bIsEmbedded) the file systems are written
// out (board build only) and the board is given 3000 ms; then the power
// driver switches it off, and on the console 5000 ms more pass before the
// result 0. The waits go through KSFamily::Delay. 568: 0 and nothing else.
// Any other code is the result as it stands.
int iRunExitSequence(int iExitCode);

} // namespace ExitSequence
