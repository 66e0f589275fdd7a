// The services the engine's direction computation rests on: heading error,
// mid-turn test, circle pass and the contour search over recorded coverage.
#include "guidance/Guidance.h"

#include "fielddata/Guideline.h"
#include "fielddata/ParallelMaths.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/CircleGuidance.h"
#include "modules/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace Guidance {

namespace {
constexpr size_t I_GUIDE_POINTS = 4;
} // namespace

double dHeadingError(double dLineHeading, double dVehicleHeading)
{
    return dLineAngleDifference(dLineHeading, dVehicleHeading);
}

bool bTestMidTurn(double dAngle, double dLineHeading, double dBoomWidth, const SDistPrecomputes& stLine,
                  double dOffset, const CPosition& clPosition, double dVehicleHeading, double dDistToLine,
                  double& rdDistToNextRow)
{
    // Two equal defining points (the defaults among them): no line to cross.
    if (!(dBoomWidth > 0.0) || (stLine.dX0 == stLine.dX1 && stLine.dY0 == stLine.dY1) || !(stLine.dLength > 0.0))
        return false;
    // The crossing test tells from a second point half the look distance on
    // whether the vehicle closes on the row; that point must move.
    const double dLook = std::max(std::fabs(dDistToLine), dBoomWidth / 2.0);
    return bCrossingLines(dAngle, dLineHeading, dBoomWidth, stLine, dOffset, clPosition, dVehicleHeading, dLook,
                          rdDistToNextRow);
}

void vUpdateCirclePass(CPointList& rclPoints, CGuidelineBase*& rpclPassGuideline, CGuideCircle* pclCircle,
                       const CVehicle& clVehicle, const CPosition& clPosition, CGeoObjectSet* pclSet, int iZone,
                       int iHemisphere, double dSwathWidth)
{
    delete rpclPassGuideline;
    rpclPassGuideline = nullptr;
    CGuideline* pclLine = nullptr;
    vComputeCircleStuff(rclPoints, pclLine, pclCircle, &clVehicle, clPosition, pclSet, iZone, iHemisphere,
                        dSwathWidth);
    rpclPassGuideline = pclLine;
}

bool bFindContourGuide(CPointList& rclPoints, const CPosition& clFix, const CPosition& clBoom, double dSwathWidth,
                       int iHemisphere, int iZone, CCoverageEdgeLine& rclState, bool& rbFlag, bool bContourPattern,
                       CRecordObjectSet* pclRecords, CGuidelineBase*& rpclPassGuideline,
                       const CPolylineRecord* pclCurrSprayLine, CRecordMesh* pclMesh, const CVehicle& clVehicle,
                       int iLastRecordTime)
{
    rclPoints.resize(I_GUIDE_POINTS);
    if (!bHaveCoverage(pclRecords)) {
        rclState.vForgetRecord();
        rbFlag = false;
        rclPoints.clear();
        return false;
    }
    CCoverageEdgeLine::SFix stFix;
    // The boom lays the strip, so it is the boom that must run beside the edge.
    stFix.clReference = clBoom;
    stFix.stHeld = xy(clVehicle.dHeldEast, clVehicle.dHeldNorth);
    stFix.dHeading = clVehicle.dCompassHeading;
    stFix.dSpeed = clVehicle.stVelocity.dSpeed;
    stFix.uiNowMs = static_cast<unsigned int>(iLastRecordTime);
    // Moved by a boom offset: the look-ahead starts at the boom, else at the
    // vehicle model's held antenna position.
    stFix.bBoomOffset = !(std::fabs(clBoom.dEasting - clFix.dEasting) < 1e-4 &&
                          std::fabs(clBoom.dNorthing - clFix.dNorthing) < 1e-4);
    if (bContourPattern)
        rclState.vComputeCoverageEdgeStuff(pclMesh, pclRecords, pclCurrSprayLine, dSwathWidth, stFix, iZone,
                                           iHemisphere, rbFlag, rpclPassGuideline, rclPoints);
    else
        rbFlag = rclState.bNear(pclMesh, dSwathWidth, stFix);
    return rbFlag;
}

} // namespace Guidance
