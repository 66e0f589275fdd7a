// Approach bearings and the crossing test of the straight-line guidance.
//
// Metres in the program-wide UTM plane; bearings radians clockwise from grid
// north, wrapped into [0, 2 pi).
#pragma once

#include "core/Position.h"
#include "fielddata/GuidelineBase.h"
#include "fielddata/LineMaths.h"

namespace Guidance {

// Two candidate bearings for approaching a line of bearing dLineBearing from
// dDistance metres away, looking dLookAhead metres ahead: the two ways along
// the line when on it (or closer than 1 m), otherwise the two headings that
// meet the line at acos(distance / look-ahead). A look-ahead shorter than the
// distance, or zero, meets the line along its own direction (no NaN).
void vGetApproachBearings(double dDistance, CGuidelineBase::EDirection eDirection, double dLineBearing,
                          double dLookAhead, double& rdFirst, double& rdSecond);

// Whether a vehicle heading dHeading drives across the parallel lines of
// bearing dLineBearing (more than dTolerance off either way along them). When
// it does, rdToNext gets the distance, modulo the swath width, to the next
// line ahead, judged from the position (moved dOffset metres to the left of
// the line direction when above 0.01) and a point dLook / 2 further on.
bool bCrossingLines(double dTolerance, double dLineBearing, double dSwathWidth, const SDistPrecomputes& stLine,
                    double dOffset, const CPosition& clPosition, double dHeading, double dLook, double& rdToNext);

} // namespace Guidance
