// Stand-in for the adaptive-curve point collector until the marking code
// defines it: weak, so the marking code's definition replaces it at link
// time. Remove this file once GuidanceMarking.cpp defines
// CGuidance::vCollectAdaptivePoint.
#include "guidance/Guidance.h"

__attribute__((weak)) void CGuidance::vCollectAdaptivePoint(const CPosition& /*clPoint*/) {}
