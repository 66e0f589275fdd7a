// The steering answers of the guidance engine: directions after every fix,
// cross-track at a look-ahead point, current pass, proper area, and the way
// back to a point.
#include "guidance/Guidance.h"

#include "core/Cogo.h"
#include "fielddata/CircleMaths.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/ParallelMaths.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "geometry/Constants.h"
#include "guidance/CircleGuidance.h"
#include "guidance/ParallelGuidance.h"
#include "modules/Vehicle.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace Guidance {

namespace {

constexpr size_t I_GUIDE_POINTS = 4;

// Cross-track sign: positive when the line lies to the vehicle's right.
double dSigned(double dDistance, CGuidelineBase::EDirection eDirection)
{
    // Anything but MoveToRight is negated: 1.5 to the left becomes -1.5.
    return eDirection == CGuidelineBase::MoveToRight ? dDistance : -dDistance;
}

} // namespace

} // namespace Guidance

// Answers for the fix in m_clPosition: the contour search runs first, then the adaptive curve is
// moved, then the selected pattern fills in its answer, and the outcome is stored for
// bGetLastDirections. In the contour pattern dParallelDist can be set although the result is
// false.
bool CGuidance::bGetDirections(double& dParallelDist, double& dDistToLine, CGuidelineBase::EDirection& eDirection,
                               Guidance::CPointList& rclPoints, bool& bFlag, const CVehicle& clVehicle)
{
    eDirection = CGuidelineBase::OnLine;
    dParallelDist = 0.0;
    dDistToLine = 0.0;
    bFlag = false;
    double dHeadingError = 0.0;
    // Without a fix the stored answer, the guide points and the mid-turn flag keep their earlier
    // values; only the four outputs above are reset.
    if (!m_clPosition.iFlagState(CPosition::BIT_HAVE_DATA))
        return false;
    rclPoints.resize(Guidance::I_GUIDE_POINTS);

    // The search runs whatever the pattern, with a flag telling it whether contour is selected. It
    // may empty the list, so later writers test its size.
    Guidance::bFindContourGuide(rclPoints, m_clPosition, m_clBoomPosition, m_dSwathWidth, m_iHemisphere, m_iUTMZone,
                                m_clCoverageEdge, bFlag, m_ePattern == Guidance::I_PATTERN_CONTOUR, m_pclAppliedData,
                                m_pclPassGuideline, m_pclCurrSprayLine, m_pclRecordMesh, clVehicle,
                                m_iLastRecordTime);
    // The search replaced the mesh's candidate list: the applied-area test
    // must ask the mesh afresh.
    m_bNewPosition = true;

    const double dHeading = clVehicle.dCompassHeading;
    // Cleared before the switch, since only the straight and the curved A-B branches set it again.
    m_bInMidTurn = false;
    // The adaptive curve follows the boom whichever pattern is selected; its branch below only
    // reads the result.
    if (m_bHaveAdaptiveCurve && m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vUpdatePosition(m_clBoomPosition, dHeading, true);

    bool bResult = false;
    switch (m_ePattern) {
    case Guidance::I_PATTERN_AB:
        if (m_pclABLine == nullptr || m_pclABLine->iInitialized() == 0)
            break;
        Guidance::vComputeParallelStuff(m_pclABLine, m_clPosition, m_iUTMZone, m_iHemisphere, &clVehicle,
                                        m_dParallelDelay, m_pclGuidelineData, dDistToLine, eDirection,
                                        dParallelDist);
        m_bInMidTurn = Guidance::bTestMidTurn(m_dMidTurnAngle, m_pclABLine->dGetHeading(),
                                              m_pclABLine->dGetBoomWidth(), m_stDistPrecomputes, 0.0, m_clPosition,
                                              dHeading, dDistToLine, m_dDistToNextRow);
        dHeadingError = Guidance::dHeadingError(m_pclABLine->dGetHeading(), dHeading);
        vStraightGuidePoints(clVehicle, rclPoints);
        bResult = true;
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        // A curve without its chord gives no guidance.
        if (!m_bHaveCurvedAB || m_pclCurvedAB == nullptr || m_pclCurvedAB->iInitialized() == 0)
            break;
        m_pclCurvedAB->vUpdatePosition(m_clPosition, dHeading, true);
        m_pclCurvedAB->vGetDirectionsToLine(&dDistToLine, &eDirection, nullptr, nullptr);
        // Inside the curve's span the flag stays false. Beyond it the test gets the chord and the
        // curve's offset at this position, where the straight pattern passes 0.0.
        if (!m_pclCurvedAB->bInCurveSpan(m_clPosition))
            m_bInMidTurn = Guidance::bTestMidTurn(m_dMidTurnAngle, m_pclCurvedAB->dGetHeading(),
                                                  m_pclCurvedAB->dGetBoomWidth(), m_pclCurvedAB->stGetChord(),
                                                  m_pclCurvedAB->dCurveOffsetAt(m_clPosition), m_clPosition,
                                                  dHeading, dDistToLine, m_dDistToNextRow);
        dHeadingError = Guidance::dHeadingError(m_pclCurvedAB->dGetHeading(), dHeading);
        // The probes move the same curve object to points ahead, so the answer for the fix has to
        // be read before them.
        if (m_bCurvedABPoints)
            vCurvedGuidePoints(clVehicle, rclPoints);
        bResult = true;
        break;
    case Guidance::I_PATTERN_ADAPTIVECURVE: {
        if (!m_bHaveAdaptiveCurve || m_pclAdaptiveCurve == nullptr ||
            m_pclAdaptiveCurve->m_eState != CGuideAdaptiveCurve::Latched)
            break;
        CGuidelineBase::ESide eSide = CGuidelineBase::Same;
        double dBearing = 0.0;
        // The side is carried by eDirection, so only the size of the distance is kept. The heading
        // error uses the bearing returned here, not a line heading as in the A-B patterns.
        m_pclAdaptiveCurve->vGetDirectionsToLine(&dDistToLine, &eDirection, &eSide, &dBearing);
        dDistToLine = std::fabs(dDistToLine);
        dHeadingError = Guidance::dHeadingError(dBearing, dHeading);
        bResult = true;
        break;
    }
    case Guidance::I_PATTERN_CONTOUR:
        m_vclGuidePoints.assign(rclPoints.begin(), rclPoints.end());
        // Here dParallelDist carries the bearing from the vehicle to the first guide point, not a
        // distance; it stays 0.0 when the search left no points.
        if (!rclPoints.empty())
            dParallelDist = CCogo::dBearing(clVehicle.dEast, clVehicle.dNorth, rclPoints[0].x, rclPoints[0].y);
        bResult = bPassDirections(dHeading, dDistToLine, eDirection, dHeadingError);
        break;
    case Guidance::I_PATTERN_CIRCLE:
        // While m_bHaveCircle is false a null pointer is passed, even if m_pclGuideCircle still
        // points to a circle, as it can after vAbortCircle.
        Guidance::vUpdateCirclePass(rclPoints, m_pclPassGuideline, m_bHaveCircle ? m_pclGuideCircle : nullptr,
                                    clVehicle, m_clPosition, m_pclCircleData, m_iUTMZone, m_iHemisphere,
                                    m_dSwathWidth);
        bResult = bPassDirections(dHeading, dDistToLine, eDirection, dHeadingError);
        break;
    case Guidance::I_PATTERN_NECKLACE:
        bResult = bNecklaceDirections(m_clBoomPosition, dHeading, dDistToLine, eDirection);
        // MoveAhead steers nowhere on a polygon: reported as on the line.
        if (eDirection != CGuidelineBase::MoveToLeft && eDirection != CGuidelineBase::MoveToRight)
            eDirection = CGuidelineBase::OnLine;
        if (!bResult)
            dDistToLine = 0.0;
        break;
    default:
        // No guidance for the headland value or one outside the enumeration
        // (vSetPattern refuses the headland; nothing produces 2).
        break;
    }

    // A fix without guidance is stored as well, with bResult false, so that an older answer is not
    // handed out as current. The heading error has no output parameter and is kept only in this
    // record.
    m_stLastDirections.bFilled = true;
    m_stLastDirections.bResult = bResult;
    m_stLastDirections.dParallelDist = dParallelDist;
    m_stLastDirections.dDistToLine = dDistToLine;
    m_stLastDirections.eDirection = eDirection;
    m_stLastDirections.dHeadingError = dHeadingError;
    m_stLastDirections.bFlag = bFlag;
    return bResult;
}

// Shared by the contour and circle patterns, which both steer by m_pclPassGuideline. Without one
// the outputs keep what the caller put in them.
bool CGuidance::bPassDirections(double dHeading, double& rdDistance, CGuidelineBase::EDirection& reDirection,
                                double& rdHeadingError)
{
    if (m_pclPassGuideline == nullptr)
        return false;
    m_pclPassGuideline->vGetDirectionsToLine(&rdDistance, &reDirection, nullptr, nullptr);
    rdHeadingError = Guidance::dHeadingError(m_pclPassGuideline->dGetHeading(), dHeading);
    return true;
}

// Serves both the fix and the point given to dCalculateCrossTrack. The outputs are zeroed first,
// so that they are defined even when the result is false.
bool CGuidance::bNecklaceDirections(const CPosition& clPosition, double dHeading, double& rdDistance,
                                    CGuidelineBase::EDirection& reDirection)
{
    rdDistance = 0.0;
    reDirection = CGuidelineBase::OnLine;
    if (!bHaveNecklace())
        return false;
    // The selection takes no position of its own and depends on the one set here.
    m_pclNecklacePolygonData->vSetVehicle(clPosition, dHeading);
    m_pclNecklacePolygonData->uiSelectNearest(&rdDistance, &reDirection);
    return true;
}

// Projects points ahead of the fix, along the vehicle's heading, onto the current pass. At speed 5
// they are taken 10, 10, 20 and 40 m ahead, so the first two coincide; at speed 0 all four are the
// fix itself projected onto the pass.
void CGuidance::vStraightGuidePoints(const CVehicle& clVehicle, Guidance::CPointList& rclPoints) const
{
    static const double adSeconds[Guidance::I_GUIDE_POINTS] = {2.0, 2.0, 4.0, 8.0};
    CGuideline::SPassEndPoint stA, stB;
    const long lPass = m_pclABLine->lGetCurrentPass();
    m_pclABLine->iGetPassEndPoint(lPass, &stA, CGuideline::I_END_A);
    m_pclABLine->iGetPassEndPoint(lPass, &stB, CGuideline::I_END_B);
    const line clPass(xy(stA.dEasting, stA.dNorthing), xy(stB.dEasting, stB.dNorthing));
    // Coincident ends give no direction to project onto; the points from the contour search then
    // stay as they are.
    if (clPass.p0.x == clPass.p1.x && clPass.p0.y == clPass.p1.y)
        return;
    const xy stFix(m_clPosition.dEasting, m_clPosition.dNorthing);
    const double dSpeed = clVehicle.stVelocity.dSpeed;
    for (size_t i = 0; i < Guidance::I_GUIDE_POINTS; ++i) {
        const xy stAhead = Guidance::clPointAt(stFix, clVehicle.dCompassHeading, dSpeed * adSeconds[i],
                                               Guidance::I_BEARING);
        const xy stPoint = Guidance::clProjectOntoLine(clPass, stAhead);
        // An emptied list (no coverage yet) stays empty.
        if (i < rclPoints.size())
            rclPoints[i] = stPoint;
    }
}

// Probes the curve at four distances ahead of the boom and turns the heading by the angle that the
// offset found there gives. A guide point lies at its probe's distance along the turned bearing,
// so it only approximates the curve.
void CGuidance::vCurvedGuidePoints(const CVehicle& clVehicle, Guidance::CPointList& rclPoints)
{
    static const double adCumulative[Guidance::I_GUIDE_POINTS] = {2.0, 4.0, 8.0, 16.0};
    // The floor keeps the probes apart when the vehicle is slow or standing: at speed 0 they lie
    // 6, 12, 24 and 48 m ahead.
    const double dSpeed = std::max(clVehicle.stVelocity.dSpeed, 3.0);
    const double dHeading = clVehicle.dCompassHeading;
    for (size_t i = 0; i < Guidance::I_GUIDE_POINTS; ++i) {
        const double s = adCumulative[i] * dSpeed;
        CPosition clProbe(m_clBoomPosition);
        clProbe.vMove(dHeading, s);
        m_pclCurvedAB->vUpdatePosition(clProbe, dHeading, false);
        double dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        m_pclCurvedAB->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
        // With the curve 3 m to the left at s = 6 the angle is atan2(3, 6), about 0.46 rad, and is
        // taken off the heading; to the right it is added, as bearings grow clockwise.
        const double dAngle = std::fabs(s) < 0.01 ? 0.0 : std::atan2(dDistance, s);
        const double dBearing =
            Guidance::dNormalizeAngle(eDirection == CGuidelineBase::MoveToLeft ? dHeading - dAngle : dHeading + dAngle);
        CPosition clPoint(m_clBoomPosition);
        clPoint.vMove(dBearing, s);
        if (i < rclPoints.size())
            rclPoints[i] = xy(clPoint.dEasting, clPoint.dNorthing);
    }
}

// Copies the stored record without computing anything. The outputs are written even when the
// result is false, as after vNecklaceFromBoundary, which clears both flags but leaves the other
// values.
bool CGuidance::bGetLastDirections(double& dParallelDist, double& dDistToLine, CGuidelineBase::EDirection& eDirection,
                                   bool& bFlag) const
{
    dParallelDist = m_stLastDirections.dParallelDist;
    dDistToLine = m_stLastDirections.dDistToLine;
    eDirection = m_stLastDirections.eDirection;
    bFlag = m_stLastDirections.bFlag;
    return m_stLastDirections.bFilled && m_stLastDirections.bResult;
}

// The flag is renewed by bGetDirections, so after a change of pattern it may still be true from
// the old one; the pattern test hides that outside the two A-B patterns.
bool CGuidance::bInMidTurn() const
{
    return (m_ePattern == Guidance::I_PATTERN_AB || m_ePattern == Guidance::I_PATTERN_CURVE_AB) && m_bInMidTurn;
}

// Meaningful only after a mid-turn test that succeeded, so ask bInMidTurn first.
double CGuidance::dDistToNextRow() const
{
    assert(m_bInMidTurn);
    return m_dDistToNextRow;
}

// Signed distance from a given point to the selected pattern's line, positive when the line lies
// to the right. 0.0 means either on the line or no line, and the caller cannot tell which.
double CGuidance::dCalculateCrossTrack(const CPosition& clPosition, double dHeading)
{
    CGuidelineBase* pclLine = nullptr;
    switch (m_ePattern) {
    case Guidance::I_PATTERN_AB:
        pclLine = m_pclABLine;
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        pclLine = m_pclCurvedAB;
        break;
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        pclLine = m_pclAdaptiveCurve;
        break;
    case Guidance::I_PATTERN_CONTOUR:
        pclLine = m_pclPassGuideline;
        break;
    case Guidance::I_PATTERN_NECKLACE: {
        double dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        if (!bNecklaceDirections(clPosition, dHeading, dDistance, eDirection))
            return 0.0;
        return Guidance::dSigned(dDistance, eDirection);
    }
    default:
        // The circle has its own computation; none, headland and anything
        // else have no line.
        return 0.0;
    }
    // A line whose definition is incomplete has no distances to give.
    if (pclLine == nullptr || pclLine->iInitialized() == 0)
        return 0.0;
    // The line must be moved to the point before it is asked, since the query takes no position.
    // The last argument is false here and for the curve probes, but true for the fix.
    pclLine->vUpdatePosition(clPosition, dHeading, false);
    double dDistance = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
    CGuidelineBase::ESide eSide = CGuidelineBase::Same;
    pclLine->vGetDirectionsToLine(&dDistance, &eDirection, &eSide, nullptr);
    return Guidance::dSigned(dDistance, eDirection);
}

// Runs the same pass update as bGetDirections, but for clPosition, then reads the distance from
// the pass line. The update works with the engine's own m_pclPassGuideline, not with a copy.
double CGuidance::dCalculateCircleCrossTrack(const CPosition& clPosition, Guidance::CPointList& rclPoints,
                                             const CVehicle& clVehicle)
{
    if (!m_bHaveCircle || m_pclGuideCircle == nullptr)
        return 0.0;
    Guidance::vUpdateCirclePass(rclPoints, m_pclPassGuideline, m_pclGuideCircle, clVehicle, clPosition,
                                m_pclCircleData, m_iUTMZone, m_iHemisphere, m_dSwathWidth);
    if (m_pclPassGuideline == nullptr)
        return 0.0;
    double dDistance = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
    m_pclPassGuideline->vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
    return Guidance::dSigned(dDistance, eDirection);
}

// INT_MAX means no pass. The contour and adaptive curve patterns give it even while they guide,
// and a necklace counts as pass 1.
int CGuidance::iGetCurrentPass() const
{
    switch (m_ePattern) {
    case Guidance::I_PATTERN_AB:
        if (m_pclABLine != nullptr && m_pclABLine->iInitialized() != 0)
            return static_cast<int>(m_pclABLine->lGetPassNumber());
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (m_bHaveCurvedAB && m_pclCurvedAB != nullptr && m_pclCurvedAB->iInitialized() != 0)
            return static_cast<int>(m_pclCurvedAB->lGetPassNumber());
        break;
    case Guidance::I_PATTERN_CIRCLE:
        if (m_bHaveCircle && m_pclGuideCircle != nullptr)
            return static_cast<int>(m_pclGuideCircle->lGetPass());
        break;
    case Guidance::I_PATTERN_NECKLACE:
        if (bHaveNecklace())
            return 1;
        break;
    default:
        break;
    }
    return INT_MAX;
}

bool CGuidance::bHaveCurrentPass() const
{
    return iGetCurrentPass() != INT_MAX;
}

// Needs valid last directions whatever the pattern. After that only the curved A-B and adaptive
// curve patterns look at the point; the other named patterns accept it wherever it lies.
bool CGuidance::bInProperArea(const xy& stPoint) const
{
    if (!bLastDirectionsValid())
        return false;
    switch (m_ePattern) {
    case Guidance::I_PATTERN_CURVE_AB:
        return m_pclCurvedAB != nullptr && m_pclCurvedAB->bInCurveSpan(stPoint);
    case Guidance::I_PATTERN_ADAPTIVECURVE:
        // The curve answers only while it has a current guide line.
        return m_pclAdaptiveCurve != nullptr && m_pclAdaptiveCurve->pclCurrentStrip() != nullptr &&
               m_pclAdaptiveCurve->bInProperArea(stPoint);
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CONTOUR:
    case Guidance::I_PATTERN_CIRCLE:
    case Guidance::I_PATTERN_HEADLAND:
    case Guidance::I_PATTERN_NECKLACE:
        return true;
    default:
        // 2 belongs to no pattern but is in range.
        return m_ePattern == 2;
    }
}

// Uses the vehicle's own coordinates, not the engine's m_clPosition. The bearing runs from the
// vehicle to the target; both outputs stay untouched while the vehicle's position is unknown.
bool CGuidance::bGetDistanceAndBearing(double& dBearing, double& dDistance, const CPosition& clTarget,
                                       const CVehicle& clVehicle) const
{
    if (clVehicle.iKnowPosition == 0)
        return false;
    dBearing = CCogo::dBearing(clVehicle.dEast, clVehicle.dNorth, clTarget.dEasting, clTarget.dNorthing);
    dDistance = CCogo::dDistance(clVehicle.dEast, clVehicle.dNorth, clTarget.dEasting, clTarget.dNorthing);
    return true;
}
