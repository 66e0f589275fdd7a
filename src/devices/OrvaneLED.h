// The lightbar's eleven LEDs (index 0 at the left end, 5 the centre, 10 at
// the right end) and their brightness, on "/dev/ks8051_led".
//
// The states are kept here; a refresh writes them all as one LED word. The
// device is opened at the first call of any of these operations (a failure
// is reported through perror; then only bOpen tries again) and kept open.
#pragma once

#include <cstdint>

namespace Orvane {
namespace LED {

constexpr int iNumLEDs = 11;

enum ERefresh { I_STORE_ONLY = 0, I_REFRESH = 1 };

// Stores LED iLED on or off; writes the LED word when eRefresh is 1. An index
// outside 0-10 changes nothing and writes a line to the console stream.
void vSet(int iLED, bool bOn, ERefresh eRefresh);
// All eleven off; written when eRefresh is 1.
void vClearAll(ERefresh eRefresh);
// Writes the LED word of the current states (nothing while the device is not open).
void vRefresh();
// Brightness in percent: percent x 255 / 100, truncated and limited to
// 0-255, written to the device and remembered when the write succeeds.
void vSetBrightness(int iPercent);
// The device value last written (70 before any).
int iGetBrightness();
// Opens the device when it is not open. Always true.
bool bOpen();

// The LED word for the eleven states: LED 0-4 are bits 11-15, the centre LED
// sets bits 0 and 1, LED 6-10 are bits 2-6.
uint32_t uiLedWord(const bool abOn[iNumLEDs]);

} // namespace LED
} // namespace Orvane
