/*
 * Searches for the prescaler and quanta count that suit a bit rate, and splits a bit into its
 * segments. The functions share no state; bGetSegments takes its jump width from iGetSjw.
 */
#include "devices/CanBitTiming.h"

#include <algorithm>
#include <cmath>

namespace KSFamily {
namespace CAN {

namespace {
constexpr unsigned I_MAX_PRESCALER = 64;
constexpr int I_MIN_QUANTA = 4;
constexpr int I_MAX_QUANTA = 25;

double dBitTimeError(unsigned uiPrescaler, int iQuanta, unsigned uiClockHz, double dBitTime)
{
    return iQuanta * dGetTimeQuantum(uiPrescaler, uiClockHz) - dBitTime;
}
} // namespace

double dGetTimeQuantum(unsigned uiPrescaler, unsigned uiClockHz) { return 2.0 * uiPrescaler / uiClockHz; }

bool bFindPrescaler(unsigned uiClockHz, unsigned uiBitRate, int* piPrescalerOut, int* piQuantaOut)
{
    *piPrescalerOut = 0;
    *piQuantaOut = 0;
    if (uiClockHz == 0 || uiBitRate == 0)
        return false;
    const double dBitTime = 1.0 / uiBitRate;
    double dBest = HUGE_VAL;
    // The first pass only finds the smallest error; the second picks the pair.
    for (unsigned p = 1; p <= I_MAX_PRESCALER; ++p)
        for (int n = I_MIN_QUANTA; n <= I_MAX_QUANTA; ++n)
            dBest = std::min(dBest, std::fabs(dBitTimeError(p, n, uiClockHz, dBitTime)));
    const double dTolerance = dBitTime * 0.00025;
    for (unsigned p = 1; p <= I_MAX_PRESCALER; ++p) {
        for (int n = I_MAX_QUANTA; n >= I_MIN_QUANTA; --n) {
            // Measured from the best error, not from zero, so the nearest pair qualifies even if
            // the rate cannot be met exactly. With 16 MHz and 500000 bit/s, p = 1 and n = 16 give
            // 2 us, written as 2 and 15.
            if (std::fabs(dBitTimeError(p, n, uiClockHz, dBitTime) - dBest) < dTolerance) {
                *piPrescalerOut = static_cast<int>(p) + 1;
                *piQuantaOut = n - 1;
                return true;
            }
        }
    }
    return false;
}

int iGetSjw(int iQuanta, double dFraction)
{
    const double d = iQuanta * dFraction;
    // Limited before the cast, since converting a negative or too large double to unsigned is
    // undefined.
    const unsigned uiSjw = d > 0.0 ? (d < 5.0 ? static_cast<unsigned>(d) : 5u) : 0u;
    return static_cast<int>(std::clamp(uiSjw, 1u, 4u));
}

bool bGetSegments(int iQuanta, float fSamplePoint, int* piPropagation, int* piPhase1, int* piPhase2, int* piSjw)
{
    const int iPhase2 = std::clamp(iQuanta - static_cast<int>(iQuanta * fSamplePoint), 2, 7);
    int iPropagation = 2;
    // The 3 is one synchronisation quantum plus propagation 2. For 16 quanta sampled at 0.75,
    // phase 2 is 4 and phase 1 is 9, which the loop turns into 7 with propagation 4.
    int iPhase1 = iQuanta - 3 - iPhase2;
    const int iSjw = std::min(iGetSjw(iQuanta, 0.15), iPhase2);
    while (iPhase1 > 7) {
        --iPhase1;
        ++iPropagation;
    }
    *piPropagation = iPropagation;
    *piPhase1 = iPhase1;
    *piPhase2 = iPhase2;
    *piSjw = iSjw;
    return iPropagation > 0 && iPhase1 > 0 && iPhase2 > 1 && iPhase2 <= iPhase1 + iPropagation && iSjw > 0;
}

} // namespace CAN
} // namespace KSFamily
