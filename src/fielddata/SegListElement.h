// One point node of a recorded spray line (CPolylineRecord): the position,
// the time of day it was recorded (iMsOfDay) and the bearing of the segment
// that starts here (dSegmentBearing), with the links to its neighbours. The
// guidance code walks these nodes directly, so they live in its namespace.
#pragma once

#include "core/Position.h"
#include "geometry/xy.h"

namespace Guidance {

// Links are not owned: the record owns its nodes.
struct SSegListElement {
    SSegListElement* pstPrev = nullptr;
    SSegListElement* pstNext = nullptr;
    CPosition clPosition;

    xy stPoint() const { return xy(clPosition.dEasting, clPosition.dNorthing); }
};

} // namespace Guidance
