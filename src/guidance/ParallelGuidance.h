// Brings the current straight A-B guideline up to date with the vehicle and
// works out the distance and direction to the nearest pass and a bearing to
// follow towards it.
#pragma once

#include "core/Position.h"
#include "fielddata/Guideline.h"

class CGeoObjectSet;
class CVehicle;

namespace Guidance {

// pclCurrGuideline must be given and initialized. With a known heading and
// dLookAheadSeconds > 0 the position is first moved forward along the heading
// by look-ahead x speed. The guideline may switch pass (then pclSet, when
// given, is notified). Outputs: distance to the pass (m), steering direction,
// and the approach bearing nearer to the vehicle's heading (look-ahead of
// 4 s of travel). The zone and hemisphere are not consulted.
void vComputeParallelStuff(CGuideline* pclCurrGuideline, const CPosition& clPosition, int iZone, int iHemisphere,
                           const CVehicle* pclVehicle, double dLookAheadSeconds, CGeoObjectSet* pclSet,
                           double& rdDistance, CGuidelineBase::EDirection& reDirection, double& rdBearing);

} // namespace Guidance
