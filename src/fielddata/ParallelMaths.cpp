/*
 * Works out the two candidate bearings onto a guideline, and the distance to the next parallel
 * line a vehicle drives across; neither function keeps any state.
 */
#include "fielddata/ParallelMaths.h"

#include "core/Define.h"
#include "geometry/Constants.h"

#include <algorithm>
#include <cmath>

namespace Guidance {

void vGetApproachBearings(double dDistance, CGuidelineBase::EDirection eDirection, double dLineBearing,
                          double dLookAhead, double& rdFirst, double& rdSecond)
{
    if (eDirection == CGuidelineBase::OnLine || dDistance < 1.0) {
        rdFirst = dNormalizeAngle(dLineBearing);
        rdSecond = dNormalizeAngle(rdFirst + CompGeom::I_PI);
        return;
    }
    // The ratio leaves [-1, 1] when the line is farther than the look-ahead
    // reaches (or the vehicle stands: no look-ahead at all).
    const double dRatio = dLookAhead != 0.0 ? std::clamp(dDistance / dLookAhead, -1.0, 1.0) : 1.0;
    // Distance 5 and look-ahead 10 give a ratio of 0.5, so 60 degrees: for a line bearing of 0 the
    // pair is 60 and 120 on MoveToLeft, otherwise 300 and 240.
    const double dA = std::acos(std::isnan(dRatio) ? 1.0 : dRatio);
    if (eDirection == CGuidelineBase::MoveToLeft) {
        rdFirst = dNormalizeAngle(dLineBearing + dA);
        rdSecond = dNormalizeAngle(dLineBearing + CompGeom::I_PI - dA);
    } else {
        rdFirst = dNormalizeAngle(dLineBearing - dA);
        rdSecond = dNormalizeAngle(dLineBearing + CompGeom::I_PI + dA);
    }
}

bool bCrossingLines(double dTolerance, double dLineBearing, double dSwathWidth, const SDistPrecomputes& stLine,
                    double dOffset, const CPosition& clPosition, double dHeading, double dLook, double& rdToNext)
{
    CPosition clP = clPosition;
    if (dOffset > CDefine::SMALL)
        clP.vMove(dLineBearing - CompGeom::I_HALF_PI, dOffset);
    const double dG = dAngleBetween(dHeading, dLineBearing);
    // Written as a negation so that a NaN angle is refused too.
    if (!(dTolerance < dG && dG < CompGeom::I_PI - dTolerance))
        return false;
    const double dS1 = -dLineValue(clP, stLine);
    CPosition clP2 = clP;
    clP2.vMove(dHeading, 0.5 * dLook);
    const double dS2 = -dLineValue(clP2, stLine);
    // Closing means that the step ahead leads towards the reference line. With a swath of 10 and
    // 23 from the line, closing leaves 3 to go; moving away gives fmod(-13, 10) = -3, wrapped to 7
    // below.
    const bool bClosing = (dS1 < 0.0 && dS2 > dS1) || (dS1 >= 0.0 && dS2 < dS1);
    double dR = bClosing ? std::fmod(std::fabs(dS1), dSwathWidth)
                         : std::fmod(dSwathWidth - std::fabs(dS1), dSwathWidth);
    if (dR < 0.0)
        dR += dSwathWidth;
    rdToNext = dR;
    return true;
}

} // namespace Guidance
