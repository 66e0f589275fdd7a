// The display backlight "/dev/ks8051_backlite".
#pragma once

namespace Orvane {
namespace Backlight {

// Brightness in percent; iLevel must be 0-255 (precondition). Opens the
// device when needed (nothing more happens when that fails) and writes
// percent x 255 / 100, truncated and limited to 0-255 (100 and above give 255).
void vSetBrightness(int iLevel);

} // namespace Backlight
} // namespace Orvane
