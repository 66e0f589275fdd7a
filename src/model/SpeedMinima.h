// The speeds (metres per second) below which a measured speed counts as
// standstill for an output, and the least speed for automatic section
// control. Program-wide values, set by main from the stored settings right
// after the model is made current. Event-loop thread only.
#pragma once

// The kinds of dApplySpeedMin.
enum ESpeedMinKind { I_SPEED_MIN_DISPLAY = 0, I_SPEED_MIN_RADAR = 1, I_SPEED_MIN_CANBUS = 2 };

void vSetDisplaySpeedMin(double dMetersPerSecond);
void vSetRadarSpeedMin(double dMetersPerSecond);
void vSetCanBusSpeedMin(double dMetersPerSecond);
void vSetAbscSpeedMin(double dMetersPerSecond);

// For kind 0, 1 or 2: 0.0 when the speed is below that kind's minimum, else
// the speed. Any other kind: the speed unchanged.
double dApplySpeedMin(double dMetersPerSecond, int iKind);
// True when the speed is at least the automatic section control's minimum.
bool bReachedAbscSpeedMin(double dMetersPerSecond);
