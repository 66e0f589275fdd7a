// The board's speed-pulse output "/dev/ks8051_speed": a divisor of a
// 1.8432 MHz pulse generator, so that the output runs at speed x factor
// pulses per second (100 per speed unit at start).
//
// The output stays closed until bInitialize; every other operation but vOpen
// does nothing while it is closed.
#pragma once

namespace KSFamily {
namespace SpeedOutput {

// Starts the hundredths clock (KSFamily::uiGetHundredths) and opens the output; true.
bool bInitialize();
// Opens the device read-only when it is not open.
void vOpen();
// Pulses per speed unit.
void vSetFactor(double dFactor);
// Enable (1) or disable (0) the output, then output the divisor for speed 0.
void vEnable();
void vDisable();
// Outputs the divisor for the speed.
void vSetSpeed(float fSpeed);

// The divisor for a speed: the speed limited to 0-100 (0 for 0 and below),
// 1843200 / (speed x factor) truncated and limited to 0-65536; a speed or
// factor of 0 gives 65536, the lowest frequency.
int iGetDivisor(float fSpeed, double dFactor);

} // namespace SpeedOutput
} // namespace KSFamily
