// Follows the circle pattern through a short straight chord of the current
// pass circle at the vehicle's radial (so that the straight-line directions
// apply), with four look-ahead points along the pass for drawing.
#pragma once

#include "core/Position.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/Guideline.h"
#include "geometry/xy.h"

#include <vector>

class CGeoObjectSet;
class CVehicle;

namespace Guidance {

// rclPoints is made four points long. The temporary line in rpclLine is
// deleted (the pointer owns it) and set null; a new one is made when the
// circle is given, active and set, and its current pass has a radius above 0.
// Then the circle's pass is updated (pclSet, when given, is notified of a
// change), the chord of the current pass becomes the line (width dWidth / 2
// + pass spacing / 2, pass 0, number 1) and the four points lie 2v, 4v, 8v
// and 16v metres ahead along the pass (v the speed, at most 3 m/s). Without
// a line the points keep what they held.
void vComputeCircleStuff(std::vector<xy>& rclPoints, CGuideline*& rpclLine, CGuideCircle* pclCircle,
                         const CVehicle* pclVehicle, const CPosition& clPosition, CGeoObjectSet* pclSet, int iZone,
                         int iHemisphere, double dWidth);

} // namespace Guidance
