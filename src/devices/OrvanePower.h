// The console's hardware layer (namespace Orvane): the board switch-off, the
// CAN bus power and whether the board's device layer is there. The device
// kinds have their own headers (OrvaneLED.h, OrvaneBacklight.h,
// OrvaneTemperature.h, OrvaneImplementStatus.h, OrvaneAudio.h, OrvaneVideo.h).
#pragma once

namespace Orvane {

// True in every build: off the board the stand-ins serve the board's devices,
// so callers take the console's hardware paths there too.
bool bIsEmbedded();

// Writes the file systems out (sync(); skipped off the board, where it would
// reach the host's disks), then asks "/dev/kspow" to switch the board off.
// Failures are reported through perror.
void vPowerOff();

// KSFamily::CAN::vSetBusPower.
void vSetCanBusPower(int iOn);

} // namespace Orvane
