/*
 * Keeps the minimum speeds in program-wide variables, which the setters overwrite unchecked and
 * the two query functions compare against.
 */
#include "model/SpeedMinima.h"

namespace {

// Initial values until main sets them (0.5 mph; 0.66 m/s).
double s_adMinimum[3] = {0.22352, 0.22352, 0.22352};
double s_dAbscMinimum = 0.66;

} // namespace

void vSetDisplaySpeedMin(double dMetersPerSecond)
{
    s_adMinimum[I_SPEED_MIN_DISPLAY] = dMetersPerSecond;
}

void vSetRadarSpeedMin(double dMetersPerSecond)
{
    s_adMinimum[I_SPEED_MIN_RADAR] = dMetersPerSecond;
}

void vSetCanBusSpeedMin(double dMetersPerSecond)
{
    s_adMinimum[I_SPEED_MIN_CANBUS] = dMetersPerSecond;
}

void vSetAbscSpeedMin(double dMetersPerSecond)
{
    s_dAbscMinimum = dMetersPerSecond;
}

// A speed equal to the minimum passes: at 0.22352, 0.2 becomes 0.0 and 0.22352 stays. With a
// positive minimum, negative speeds also become 0.0.
double dApplySpeedMin(double dMetersPerSecond, int iKind)
{
    if (iKind < 0 || iKind > 2)
        return dMetersPerSecond;
    return dMetersPerSecond < s_adMinimum[iKind] ? 0.0 : dMetersPerSecond;
}

bool bReachedAbscSpeedMin(double dMetersPerSecond)
{
    return dMetersPerSecond >= s_dAbscMinimum;
}
