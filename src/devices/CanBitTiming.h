// CAN bit timing: prescaler, time quanta and segments for a controller
// clock and bit rate. Pure functions.
#pragma once

namespace KSFamily {
namespace CAN {

// Length of a time quantum, seconds: 2 x prescaler / clock.
double dGetTimeQuantum(unsigned uiPrescaler, unsigned uiClockHz);

// The prescaler p (1-64) and quanta count n (4-25) whose bit time
// n x 2p / clock comes nearest the bit rate's (the first pair within 0.025 %
// of the best, largest n first). Writes p + 1 and n - 1, as the controller
// takes them, and true; 0, 0 and false when none fits.
bool bFindPrescaler(unsigned uiClockHz, unsigned uiBitRate, int* piPrescalerOut, int* piQuantaOut);

// Synchronisation jump width: quanta x fraction, limited to 1-4.
int iGetSjw(int iQuanta, double dFraction);

// The segments of a bit of iQuanta quanta with its sample point (fraction of
// the bit): phase 2 from the sample point (2-7), propagation 2, phase 1 the
// rest, moved into propagation while above 7; sjw 15 % of the quanta (1-4,
// at most phase 2). True when the segments make a valid bit.
bool bGetSegments(int iQuanta, float fSamplePoint, int* piPropagation, int* piPhase1, int* piPhase2, int* piSjw);

} // namespace CAN
} // namespace KSFamily
