// Pattern marking of the guidance engine: the adaptive curve, the guide
// circle and the necklace of guide polygons, the aborts, the nudges and
// shifts of the line patterns and the drops. (The straight and curved A-B
// marking is in GuidanceABMarking.cpp.)
//
// Distances in metres of the program-wide UTM plane; bearings clockwise from
// grid north.
#include "guidance/Guidance.h"

#include "core/Position.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/LineMaths.h"
#include "fielddata/PolygonBoundary.h"
#include "geometry/CompGeom.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

// Summed absolute easting and northing differences (m) below which a fix
// does not enter a line being recorded.
constexpr double D_MIN_COLLECT_STEP = 3.0;
constexpr unsigned int I_MIN_CIRCLE_POINTS = 13;
constexpr double D_MIN_CIRCLE_PATH = 50.0; // m
constexpr double D_MIN_NECKLACE_CLOSE = 10.0; // m, auto-close distance of a necklace recording
constexpr int I_NO_NECKLACE_FILE_TYPE = 4;

bool bFarEnough(const CPosition& a, const CPosition& b)
{
    return std::fabs(a.dEasting - b.dEasting) + std::fabs(a.dNorthing - b.dNorthing) >= D_MIN_COLLECT_STEP;
}

// A mark point: easting and northing only, time and altitude 0.
CPosition clMarkPoint(const CPosition& p)
{
    CPosition::SUTMPos st;
    st.dEasting = p.dEasting;
    st.dNorthing = p.dNorthing;
    CPosition cl;
    cl.vSetUTMPos(&st);
    return cl;
}

// The lateral offset that moves a line dDistance away onto the nearest pass
// of spacing dWidth (folded) or onto the point itself.
double dNudgeOffset(double dDistance, double dWidth, bool bFold)
{
    if (!bFold)
        return dDistance;
    const double r = std::fmod(dDistance, dWidth);
    if (r > 0.0)
        return r >= dWidth / 2.0 ? r - dWidth : r;
    return std::fabs(r) >= dWidth / 2.0 ? dWidth - std::fabs(r) : r;
}

// Moves a line sideways: positive distances to the left of its heading.
bool bShiftSideways(CGuidelineBase& rclLine, double dDistance)
{
    return rclLine.bShift(CompGeom::dWrapTwoPi(rclLine.dGetHeading() - CompGeom::I_HALF_PI), dDistance);
}

} // namespace

void CGuidance::SCircleDelete::operator()(CGuideCircle* pclCircle) const { delete pclCircle; }

// ---- adaptive curve ------------------------------------------------------

void CGuidance::vStartAdaptiveCurve() { m_bCollectAdaptiveCurve = true; }

void CGuidance::vCollectAdaptivePoint(const CPosition& clPoint)
{
    if (m_pclNextAdaptiveCurve == nullptr) {
        m_pclNextAdaptiveCurve = new CGuideAdaptiveCurve();
        m_pclNextAdaptiveCurve->vSetID(++m_uiGuidelineCounter);
        m_pclNextAdaptiveCurve->vSetBoomWidth(m_dSwathWidth);
        m_pclNextAdaptiveCurve->vStartCurve();
        m_pclNextAdaptiveCurve->vAddElement(clPoint);
        return;
    }
    if (m_pclNextAdaptiveCurve->pstLast == nullptr || bFarEnough(clPoint, m_pclNextAdaptiveCurve->pstLast->clPosition))
        m_pclNextAdaptiveCurve->vAddElement(clPoint);
}

bool CGuidance::bHaveEnoughToDefineAdaptiveCurve() const
{
    return m_pclNextAdaptiveCurve != nullptr && m_pclNextAdaptiveCurve->bHaveEnoughToDefineCurve();
}

void CGuidance::vFinishAdaptiveCurve()
{
    m_bCollectAdaptiveCurve = false;
    if (m_pclNextAdaptiveCurve == nullptr || m_pclNextAdaptiveCurve->bIsEmpty()) {
        // An empty recorded curve stays for the next start.
        m_bHaveAdaptiveCurve = false;
        return;
    }
    m_pclNextAdaptiveCurve->vEndCurve();
    if (m_pclNextAdaptiveCurve->pclCurrentStrip() == nullptr) {
        // Too short for a guide line: a curve without one cannot guide, so
        // the recording is dropped rather than installed.
        std::cerr << "$PVLT,DBG,adaptive curve not installed: no guide line" << std::endl;
        delete m_pclNextAdaptiveCurve;
        m_pclNextAdaptiveCurve = nullptr;
        m_bHaveAdaptiveCurve = false;
        return;
    }
    m_pclNextAdaptiveCurve->vSetID(++m_uiGuidelineCounter);
    // The set holds one active adaptive curve: loading it back follows the
    // first active one, which must be the newest.
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
    m_bHaveAdaptiveCurve = true;
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vAddElement(m_pclNextAdaptiveCurve);
    m_pclAdaptiveCurve = m_pclNextAdaptiveCurve;
    m_pclNextAdaptiveCurve = nullptr;
}

void CGuidance::vAbortAdaptiveCurve()
{
    m_bCollectAdaptiveCurve = false;
    delete m_pclNextAdaptiveCurve;
    m_pclNextAdaptiveCurve = nullptr;
    m_bHaveAdaptiveCurve = false;
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
}

// ---- circle --------------------------------------------------------------

bool CGuidance::bTrackDefinesCircle(CPolygonBoundary* pclTrack, CGuideCircle& rclCircle)
{
    return pclTrack != nullptr && pclTrack->uiGetCount() >= I_MIN_CIRCLE_POINTS &&
           pclTrack->dGetPathLength() > D_MIN_CIRCLE_PATH && rclCircle.iFitCircle(pclTrack, true) == 0;
}

void CGuidance::vStartCircle(const CPosition& clStart)
{
    assert(!m_bCollectingCirclePoints);
    const bool bCurrentIsMarked = m_pclMarkedCircle != nullptr && m_pclGuideCircle == m_pclMarkedCircle.get();
    m_pclCircleBeforeMarking = bCurrentIsMarked ? nullptr : m_pclGuideCircle;
    m_bCircleBeforeMarkingActive = m_pclCircleBeforeMarking != nullptr && m_pclCircleBeforeMarking->bIsActive();
    if (m_pclGuideCircle != nullptr)
        m_pclGuideCircle->vSetActive(0);

    // A circle left over from an earlier marking (aborted, or finished
    // without a set to enter) goes now.
    m_pclMarkedCircle.reset(new CGuideCircle());
    m_pclGuideCircle = m_pclMarkedCircle.get();
    const CPosition clA = clMarkPoint(clStart);
    m_pclGuideCircle->vSetPoint(&clA, CGuideCircle::I_POINT_A);

    delete m_pclCircleTrack;
    m_pclCircleTrack = new CPolygonBoundary();
    m_bHaveCircle = false;
    m_bCollectingCirclePoints = true;
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyAttached(true);
    m_clCircleSimplifier.vReset();
}

bool CGuidance::bHaveEnoughToDefineCircle() const
{
    return m_pclGuideCircle != nullptr && bTrackDefinesCircle(m_pclCircleTrack, *m_pclGuideCircle);
}

void CGuidance::vFinishCircle(const CPosition& clEnd)
{
    assert(m_bCollectingCirclePoints);
    assert(m_pclGuideCircle != nullptr);
    m_bCollectingCirclePoints = false;
    if (m_pclCircleTrack != nullptr && m_clCircleSimplifier.bHaveUnemittedPoint())
        m_pclCircleTrack->vAddElement(m_clCircleSimplifier.clMostRecent());
    const CPosition clB = clMarkPoint(clEnd);
    m_pclGuideCircle->vSetPoint(&clB, CGuideCircle::I_POINT_B);

    if (m_pclCircleTrack == nullptr || m_pclGuideCircle->iFitCircle(m_pclCircleTrack, false) != 0) {
        // No circle through the track: nothing is installed and no id is
        // used. The circle that was current before the marking is still in
        // the circle set and gets its active flag back, so the stored set is
        // as before; guidance stays off until a circle is marked or loaded.
        std::cerr << "$PVLT,DBG,circle not installed: no circle fits the track" << std::endl;
        m_bHaveCircle = false;
        const bool bMarkedIsCurrent = m_pclMarkedCircle != nullptr && m_pclGuideCircle == m_pclMarkedCircle.get();
        if (bMarkedIsCurrent)
            m_pclMarkedCircle.reset();
        m_pclGuideCircle = nullptr;
        if (bMarkedIsCurrent && m_pclCircleBeforeMarking != nullptr && m_pclCircleData != nullptr &&
            m_pclCircleData->bIsAMember(m_pclCircleBeforeMarking))
            m_pclCircleBeforeMarking->vSetActive(m_bCircleBeforeMarkingActive ? 1 : 0);
        m_pclCircleBeforeMarking = nullptr;
        return;
    }
    m_pclCircleBeforeMarking = nullptr;
    m_pclGuideCircle->vSetBoomWidth(m_dSwathWidth);
    m_pclGuideCircle->vSetID(++m_uiGuidelineCounter);
    m_bHaveCircle = true;
    if (m_pclGuidelineData != nullptr && m_pclCircleData != nullptr) {
        if (m_pclMarkedCircle != nullptr && m_pclGuideCircle == m_pclMarkedCircle.get())
            m_pclMarkedCircle.release(); // the set owns it from now on
        m_pclCircleData->vAddElement(m_pclGuideCircle);
        m_pclGuidelineData->vNotifyAttached(false);
    }
}

void CGuidance::vAbortCircle()
{
    m_bCollectingCirclePoints = false;
    m_bHaveCircle = false;
}

// ---- necklace ------------------------------------------------------------

void CGuidance::vReleaseNecklaceSet(const CGeoObjectSet* pclKeep)
{
    if (m_pclNecklacePolygonData != pclKeep)
        delete m_pclNecklacePolygonData;
    m_pclNecklacePolygonData = nullptr;
}

void CGuidance::vStartNecklace()
{
    assert(!m_bCollectingNecklacePoints);
    const int iFileType =
        m_pclNecklacePolygonData != nullptr ? m_pclNecklacePolygonData->iGetFileType() : I_NO_NECKLACE_FILE_TYPE;
    vReleaseNecklaceSet();
    m_pclNecklacePolygonData = new CGuidePolygonSet(0, 0);
    m_pclNecklacePolygonData->vSetFileType(iFileType);
    m_pclNecklacePolygonData->vSetNecklaceWidths(m_dSwathWidth, std::max(m_dSwathWidth, D_MIN_NECKLACE_CLOSE));
    m_bCollectingNecklacePoints = true;
}

bool CGuidance::bReadyToFinishNecklace() const
{
    return m_pclNecklacePolygonData != nullptr &&
           m_pclNecklacePolygonData->uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE) == 0 &&
           m_pclNecklacePolygonData->bReadyToBuild();
}

void CGuidance::vFinishNecklace()
{
    assert(m_bCollectingNecklacePoints);
    assert(m_pclNecklacePolygonData != nullptr);
    assert(m_pclNecklacePolygonData->bReadyToBuild());
    m_bCollectingNecklacePoints = false;
    m_pclNecklacePolygonData->vBuildGuidePolygon();
}

void CGuidance::vNecklaceFromBoundary(CGeoObjectSet* pclBoundarySet)
{
    // The boundary's vertices are copied first: the set handed in may be the
    // one the shared pointer holds.
    std::vector<CPosition> aclVertices;
    CGeoDataSet* pclBoundary = nullptr;
    if (pclBoundarySet != nullptr) {
        const CGeoObjectSet::iterator it = pclBoundarySet->begin(CGeoData::I_CLASS_POLYGON_BND);
        if (it != pclBoundarySet->end())
            pclBoundary = dynamic_cast<CGeoDataSet*>(*it);
    }
    if (pclBoundary != nullptr)
        for (const CGeoDataSet::SListElement& stElement : *pclBoundary)
            aclVertices.push_back(stElement.clPosition);

    vReleaseNecklaceSet(pclBoundarySet);
    m_bCollectingNecklacePoints = false;
    m_stLastDirections.bFilled = false;
    m_stLastDirections.bResult = false;
    if (pclBoundary == nullptr)
        return;

    vStartNecklace();
    for (const CPosition& clVertex : aclVertices)
        vAddNecklacePoint(clVertex);
    if (bReadyToFinishNecklace()) {
        vFinishNecklace();
    } else {
        m_bCollectingNecklacePoints = false;
        vReleaseNecklaceSet();
    }
}

void CGuidance::vAbortNecklace()
{
    m_bCollectingNecklacePoints = false;
    vReleaseNecklaceSet();
}

void CGuidance::vResetNecklace() { vAbortNecklace(); }

// ---- curved A-B abort ----------------------------------------------------

void CGuidance::vAbortCurvedAB()
{
    m_bCollectCurve = false;
    delete m_pclNextCurvedAB;
    m_pclNextCurvedAB = nullptr;
    m_bHaveCurvedAB = false;
    if (m_pclCurvedAB != nullptr)
        m_pclCurvedAB->vSetActive(false);
}

// ---- nudges, shifts and drops --------------------------------------------

bool CGuidance::vNudgeAB(const CPosition& clPosition, bool bFold)
{
    if (m_pclABLine == nullptr)
        return false;
    const double dOffset = dNudgeOffset(m_pclABLine->dDistanceToPoint(clPosition), m_dSwathWidth, bFold);
    const bool bShifted = bShiftSideways(*m_pclABLine, dOffset);
    // The mid-turn test reads the line's distance terms: they follow the line.
    if (bShifted && m_pclABLine->iInitialized() != 0)
        m_stDistPrecomputes = Guidance::stMakePrecomputes(m_pclABLine->clGetPointA(), m_pclABLine->clGetPointB());
    return bShifted;
}

bool CGuidance::vNudgeCurvedAB(const CPosition& clPosition, bool bFold)
{
    if (!m_bHaveCurvedAB || m_pclCurvedAB == nullptr)
        return false;
    const double dOffset = dNudgeOffset(m_pclCurvedAB->dDistanceToPoint(clPosition), m_dSwathWidth, bFold);
    return bShiftSideways(*m_pclCurvedAB, dOffset);
}

void CGuidance::vNudgeAdaptiveCurve(const CPosition& clPosition)
{
    if (!m_bHaveAdaptiveCurve || m_pclAdaptiveCurve == nullptr)
        return;
    const xy clOffset = m_pclAdaptiveCurve->clOffsetToLine(xy(clPosition.dEasting, clPosition.dNorthing));
    const double dBearing = CompGeom::dAngleToBearing(CompGeom::dAngleOf(clOffset));
    m_pclAdaptiveCurve->bShift(dBearing, -std::hypot(clOffset.x, clOffset.y));
}

bool CGuidance::bShiftABLine(double dDistance)
{
    if (m_pclABLine == nullptr)
        return false;
    const bool bShifted = bShiftSideways(*m_pclABLine, dDistance);
    if (bShifted && m_pclABLine->iInitialized() != 0)
        m_stDistPrecomputes = Guidance::stMakePrecomputes(m_pclABLine->clGetPointA(), m_pclABLine->clGetPointB());
    return bShifted;
}

bool CGuidance::bShiftCurvedAB(double dDistance)
{
    if (m_pclABLine == nullptr || !m_bHaveCurvedAB || m_pclCurvedAB == nullptr)
        return false;
    return bShiftSideways(*m_pclCurvedAB, dDistance);
}

void CGuidance::vForgetABLine()
{
    if (m_pclABLine != nullptr)
        m_pclABLine->vSetActive(false);
    m_pclABLine = nullptr;
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyAttached(true);
}

void CGuidance::vDropCurvedAB()
{
    m_bHaveCurvedAB = false;
    if (m_pclCurvedAB != nullptr)
        m_pclCurvedAB->vSetActive(false);
}

void CGuidance::vDropAdaptiveCurve()
{
    m_bHaveAdaptiveCurve = false;
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
}

double CGuidance::dPositiveRemainder(double a, double b)
{
    return CompGeom::Primitives::dWrapPeriodic(a, b);
}
