/*
 * Lays the boom square to the direction of travel, centred dBackset behind the reference.
 */
#include "guidance/BoomLine.h"

namespace Guidance {

SLineSeg clGetBoomLine(const xy& stPoint, double dDirection, double dWidth, double dBackset)
{
    using CompGeom::Primitives::clUnitVector;
    const xy stBack = clUnitVector(dDirection + CompGeom::I_PI);
    // Three quarter turns counter-clockwise point right: heading east (0) gives south.
    const xy stRight = clUnitVector(dDirection + 3.0 * CompGeom::I_HALF_PI);
    const xy stCentre = stPoint + dBackset * stBack;
    const double dHalf = dWidth / 2.0;
    return SLineSeg(stCentre - dHalf * stRight, stCentre + dHalf * stRight);
}

} // namespace Guidance
