#include "fielddata/GuideAdaptiveCurve.h"

#include "fielddata/GeoObjectSet.h"
#include "geometry/ChainOffset.h"
#include "geometry/CompGeom.h"

#include <cassert>
#include <iostream>
#include <list>

namespace {

using CompGeom::StripTree::CLeafIterator;

constexpr double I_MIN_TRACK_SQUARED = 0.0001; // m²: shorter track segments are dropped
constexpr double I_STEP_SQUARED = 0.001;       // m²: a new position at least this far from the last
constexpr double I_MIN_MARK_LENGTH = 0.1;      // m: a track segment after the first is longer
constexpr double I_JOIN_TOLERANCE = 0.001;     // m: offset pieces this close are snapped together
constexpr double I_BUILD_TOLERANCE = 0.05;     // m: strip width of a guide line built from a pass
constexpr double I_LATCH_FACTOR = 0.33;        // of the width: a switched curve latches this close

xy stXY(const CPosition& cl) { return xy(cl.dEasting, cl.dNorthing); }

CGeoData* pclCreateCurve() { return new CGuideAdaptiveCurve; }

[[maybe_unused]] const bool s_bCurveKind = CGuideAdaptiveCurve::bRegisterKind();

// The points of an offset chain: its first point, then the end of every segment.
std::vector<xy> clChainPoints(const std::list<line>& clChain)
{
    std::vector<xy> cl;
    if (clChain.empty())
        return cl;
    cl.push_back(clChain.front().p0);
    for (const line& s : clChain)
        cl.push_back(s.p1);
    return cl;
}

double dUnsignedDistance(const CStripTreeGuidance& clLine, const xy& p)
{
    line s;
    xy f;
    return clLine.dDistanceTo(p, s, f, true);
}

double dSignedDistance(const CStripTreeGuidance& clLine, const xy& p)
{
    line s;
    xy f;
    return clLine.dDistanceTo(p, s, f, false);
}

} // namespace

CGuideAdaptiveCurve::CGuideAdaptiveCurve() : CLineSimplifier(0.1) { ucClass = I_CLASS_GUIDE_ADAPTIVECURVE; }

CGuideAdaptiveCurve::~CGuideAdaptiveCurve() = default;

bool CGuideAdaptiveCurve::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateCurve;
    return CGeoObjectSet::bRegisterKind(I_CLASS_GUIDE_ADAPTIVECURVE, stKind);
}

void CGuideAdaptiveCurve::vSetBoomWidth(double dWidth)
{
    CGuidelineBase::vSetBoomWidth(dWidth);
    m_dEndTrimRadius = std::max(3.0 * dWidth, 1.5);
}

void CGuideAdaptiveCurve::vSetWidth(double dWidth) { CLineSimplifier::vSetWidth(dWidth); }

unsigned int CGuideAdaptiveCurve::uiGetCount() const
{
    return m_pclLeft && m_pclRight ? m_uiGuideCount : CGuidelineBase::uiGetCount();
}

void CGuideAdaptiveCurve::vRemoveAll()
{
    m_pclLeft.reset();
    m_pclRight.reset();
    m_bNewPass = true;
    m_bHaveEnough = false;
    m_lLeftPasses = 0;
    m_lRightPasses = 0;
    m_eState = Idle;
    CGuidelineBase::vRemoveAll();
}

bool CGuideAdaptiveCurve::bShift(double dBearing, double dDistance)
{
    const bool bMoved = CGuidelineBase::bShift(dBearing, dDistance);
    if (bMoved) {
        const xy clVector = xy::clFromPolar(CompGeom::dBearingToAngle(dBearing), dDistance);
        if (m_pclLeft)
            m_pclLeft->vShift(clVector);
        if (m_pclRight)
            m_pclRight->vShift(clVector);
    }
    return bMoved;
}

// Recording.

void CGuideAdaptiveCurve::vStartCurve()
{
    m_clRawData.clear();
    m_bHaveEnough = false;
    m_eState = Recording;
    m_bNewPass = true;
}

void CGuideAdaptiveCurve::vAddElement(const CPosition& clPosition)
{
    CPosition clCopy = clPosition;
    vAddElement(&clCopy);
}

void CGuideAdaptiveCurve::vAddElement(CPosition* pclPosition)
{
    if (m_eState != Recording)
        return;
    assert(m_dBoomWidth > 0);
    const xy p = stXY(*pclPosition);
    std::vector<CPosition> clCorners;
    if (!bSkipPoint(*pclPosition, clCorners) || m_clRawData.empty()) {
        // A corner already listed (the second position enters unthinned) is not listed twice.
        for (CPosition& clCorner : clCorners)
            if (bIsEmpty() || CompGeom::dDistanceSquared(stXY(pstLast->clPosition), stXY(clCorner)) > I_STEP_SQUARED)
                vRecordPosition(&clCorner);
        vRecordPosition(pclPosition);
    }
    if (!m_bHaveEnough && !m_clRawData.empty())
        m_bHaveEnough = CompGeom::dDistance(p, m_clRawData.front().p0) > m_dBoomWidth;
}

void CGuideAdaptiveCurve::vRecordPosition(CPosition* pclPosition)
{
    if (!bIsEmpty()) {
        const line stSegment(stXY(pstLast->clPosition), stXY(*pclPosition));
        if (CompGeom::dLengthSquared(stSegment) > I_STEP_SQUARED)
            vAppendTrack(stSegment);
    }
    CGeoDataSet::vAddElement(pclPosition, true);
}

bool CGuideAdaptiveCurve::bSkipPoint(const CPosition& clPosition, std::vector<CPosition>& clCorners)
{
    clCorners.clear();
    const xy p = stXY(clPosition);
    const size_t n = m_clRawData.size();
    if (n == 1 && CompGeom::dDistance(p, m_clRawData.front().p0) <= m_dBoomWidth / 2.0)
        return true;
    if (n > 1 && CompGeom::dDistance(p, m_clRawData.back().p1) <= m_dBoomWidth / 6.0)
        return true;
    // At a corner the simplifier emits the point it held back (the end of the
    // straight run) together with this one: that corner belongs to the track
    // as well, or the track would cut the corner by up to a step's offset.
    std::vector<CPosition> clEmitted;
    if (!CLineSimplifier::bAddPoint(clPosition, clEmitted, m_dSimplifierMaxLength))
        return true;
    clCorners.assign(clEmitted.begin(), clEmitted.end() - 1);
    return false;
}

void CGuideAdaptiveCurve::vAppendTrack(const line& stSegment)
{
    if (CompGeom::dLengthSquared(stSegment) > I_MIN_TRACK_SQUARED)
        m_clRawData.push_back(stSegment);
}

void CGuideAdaptiveCurve::vTrimEnd()
{
    // The last metres of a pass wander as the vehicle turns out of it: the
    // vertices within the trim radius of the end give way to one straight
    // segment, keeping at least three segments before it.
    const int n = static_cast<int>(m_clRawData.size());
    const xy E = m_clRawData.back().p1;
    int k = n - 2;
    while (k > 2 && CompGeom::dDistance(m_clRawData[static_cast<size_t>(k)].p1, E) < m_dEndTrimRadius)
        --k;
    // The track is thinned (a straight run is one segment), so the vertex
    // kept can lie far outside the trim radius; the straight segment to E
    // would then slant the guide line over that whole run. The track keeps
    // its course up to the trim radius instead, as a track with a vertex at
    // every fix would.
    const xy stKept = m_clRawData[static_cast<size_t>(k)].p1;
    std::vector<xy> clCut;
    if (CompGeom::dDistance(stKept, E) > m_dEndTrimRadius)
        clCut = CompGeom::clIntersectCircle(circle(E, m_dEndTrimRadius),
                                            line(stKept, m_clRawData[static_cast<size_t>(k) + 1].p1), false);
    m_clRawData.resize(static_cast<size_t>(k) + 1);
    if (!clCut.empty()) {
        // Where the next segment enters the circle: the crossing nearer its start.
        const xy& stCut = clCut.size() > 1 && CompGeom::dDistanceSquared(stKept, clCut[1]) <
                                                  CompGeom::dDistanceSquared(stKept, clCut[0])
                              ? clCut[1]
                              : clCut[0];
        vAppendTrack(line(stKept, stCut));
    }
    vAppendTrack(line(m_clRawData.back().p1, E));
}

bool CGuideAdaptiveCurve::bBuildGuideLines(bool bLeft, std::unique_ptr<CStripTreeGuidance>* ppclLeft, bool bRight,
                                           std::unique_ptr<CStripTreeGuidance>* ppclRight)
{
    for (const CPosition& clPending : clFlushPositions()) {
        if (bIsEmpty())
            break;
        vAppendTrack(line(stXY(pstLast->clPosition), stXY(clPending)));
    }
    // One segment is enough for a guide line: the end trim needs two, and
    // only runs with two. (A recording that has gone more than a width from
    // its start always has one, so ending it never fails.)
    if (m_clRawData.empty())
        return false;
    if (m_clRawData.size() > 1)
        vTrimEnd();

    std::unique_ptr<CStripTreeGuidance> apclNew[2];
    for (int iSide = 0; iSide < 2; ++iSide) {
        std::list<line> clChain;
        CompGeom::vOffsetChain(m_clRawData.data(), m_clRawData.data() + m_clRawData.size(), m_dBoomWidth, iSide,
                               clChain, I_JOIN_TOLERANCE);
        const std::vector<xy> clPoints = clChainPoints(clChain);
        if (clPoints.size() < 2)
            return false;
        apclNew[iSide] =
            std::make_unique<CStripTreeGuidance>(clPoints.data(), clPoints.data() + clPoints.size(), I_BUILD_TOLERANCE);
    }

    m_clRawData.clear();
    eState = I_DATA_CLOSED;
    m_bNewPass = true;
    m_uiGuideCount = apclNew[0]->uiLeafCount() + apclNew[1]->uiLeafCount();
    if (bLeft)
        *ppclLeft = std::move(apclNew[0]);
    if (bRight)
        *ppclRight = std::move(apclNew[1]);
    return true;
}

void CGuideAdaptiveCurve::vEndCurve()
{
    if (!bBuildGuideLines(true, &m_pclLeft, true, &m_pclRight)) {
        std::cerr << "$PVLT,DBG,adaptive curve: recording too short to end, " << uiGetCount() << " positions"
                  << std::endl;
        return;
    }
    assert(m_pclLeft != nullptr);
    assert(m_pclRight != nullptr);
    m_eState = Ended;
    m_lLeftPasses = 1;
    m_lRightPasses = 1;
    m_bHaveEnough = false;
}

// Following the guide lines.

void CGuideAdaptiveCurve::vUpdatePositionOnPass(const CPosition& clPosition, double dHeading)
{
    vUpdatePosition(clPosition, dHeading, false);
}

bool CGuideAdaptiveCurve::bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading)
{
    vUpdatePosition(clPosition, dHeading, true);
    return false;
}

void CGuideAdaptiveCurve::vUpdatePosition(const CPosition& clPosition, double dHeading, bool bSwitch)
{
    switch (m_eState) {
    case Latched:
        vHandleLatchedState(clPosition, dHeading, bSwitch);
        break;
    case Ended:
    case Switched:
        vTryToLatch(clPosition, dHeading);
        vUpdateDirections(clPosition, dHeading, m_eState == Latched);
        break;
    case Idle:
    case Recording:
        break;
    }
}

void CGuideAdaptiveCurve::vTryToLatch(const CPosition& clPosition, double /*dHeading*/)
{
    assert(m_pclLeft != nullptr);
    assert(m_pclRight != nullptr);
    const xy p = stXY(clPosition);
    const double dl = dSignedDistance(*m_pclLeft, p);
    const double dr = dSignedDistance(*m_pclRight, p);
    if (m_eState == Switched && !(I_LATCH_FACTOR * m_dBoomWidth > std::fabs(dl)) &&
        !(I_LATCH_FACTOR * m_dBoomWidth > std::fabs(dr)))
        return;
    m_eState = Latched;
    m_iCurrentSide = std::fabs(dr) > std::fabs(dl) ? 0 : 1;
    m_bRightNegative = dr < 0.0;
    m_bLeftNegative = dl < 0.0;
}

void CGuideAdaptiveCurve::vUpdateDirections(const CPosition& clPosition, double dHeading, bool bNearAllowed)
{
    const xy p = stXY(clPosition);
    const double dl = dUnsignedDistance(*m_pclLeft, p);
    const double dr = dUnsignedDistance(*m_pclRight, p);
    m_iCurrentSide = dl < dr ? 0 : 1;
    const bool bNear = bNearAllowed && std::min(dl, dr) <= m_dBoomWidth / 4.0;
    CStripTreeGuidance& clLine = *pclCurrentStrip();
    clLine.vUpdate(p, dHeading, bNear);
    m_dDistance = std::fabs(clLine.m_dLineDistance);
    m_eSide = clLine.m_eSide;
    m_eDirection = clLine.m_eDirection;
    m_dBearingToLine = clLine.m_dBearingToLine;
}

void CGuideAdaptiveCurve::vHandleLatchedState(const CPosition& clPosition, double dHeading, bool bSwitch)
{
    assert(m_pclLeft != nullptr);
    assert(m_pclRight != nullptr);
    vUpdateDirections(clPosition, dHeading, bSwitch);
    if (!bSwitch)
        return;
    if (bTimeToSwitch(stXY(clPosition)))
        vSwitchGuideline(clPosition);
    else
        vMarkForNextGuideline(clPosition);
}

bool CGuideAdaptiveCurve::bTimeToSwitch(const xy& p) const
{
    const CStripTreeGuidance& c = *pclCurrentStrip();
    if (!(std::fabs(c.m_dHeadingError) > m_dSwitchHeadingLimit))
        return false; // still heading along the line
    if (!(m_dBoomWidth * m_dSwitchDistanceFactor < c.m_dSegmentDistance))
        return false;
    const bool bNegative = dSignedDistance(c, p) < 0.0;
    const bool bWasNegative = (m_iCurrentSide == 1 ? m_bRightNegative : m_bLeftNegative) != 0;
    return bNegative != bWasNegative; // crossed to the other side of the line followed
}

void CGuideAdaptiveCurve::vSwitchGuideline(const CPosition& clPosition)
{
    m_eState = Switched;
    std::unique_ptr<CStripTreeGuidance> pclA, pclB;
    if (!bBuildGuideLines(true, &pclA, true, &pclB))
        return; // too short a pass: the old lines stay until the vehicle comes near one
    const xy p = stXY(clPosition);
    std::unique_ptr<CStripTreeGuidance>& pclNearer =
        dUnsignedDistance(*pclA, p) < dUnsignedDistance(*pclB, p) ? pclA : pclB;
    if (m_iCurrentSide == 1) {
        ++m_lRightPasses;
        m_pclRight = std::move(pclNearer);
    } else {
        ++m_lLeftPasses;
        m_pclLeft = std::move(pclNearer);
    }
    const double dl = dUnsignedDistance(*m_pclLeft, p);
    const double dr = dUnsignedDistance(*m_pclRight, p);
    m_eState = Latched;
    m_iCurrentSide = dl < dr ? 0 : 1;
    // The vehicle's sides of the lines as they now stand, as latching records
    // them: the next switch waits for a crossing of the new line, which in a
    // serpentine runs the other way than the one it replaced.
    m_bRightNegative = dSignedDistance(*m_pclRight, p) < 0.0;
    m_bLeftNegative = dSignedDistance(*m_pclLeft, p) < 0.0;
}

void CGuideAdaptiveCurve::vMarkForNextGuideline(const CPosition& clPosition)
{
    const xy p = stXY(clPosition);
    if (m_bNewPass) {
        m_bNewPass = false;
        m_clLastMark = p;
        return;
    }
    if (!(CompGeom::dDistanceSquared(m_clLastMark, p) > I_STEP_SQUARED))
        return;
    std::vector<CPosition> clCorners;
    if (bSkipPoint(clPosition, clCorners) || bIsEmpty())
        return;
    for (const CPosition& clCorner : clCorners)
        vMarkTrack(stXY(clCorner));
    vMarkTrack(p);
}

void CGuideAdaptiveCurve::vMarkTrack(const xy& p)
{
    const line stSegment(m_clLastMark, p);
    // A segment of 0.1 m or less after the first (possible with widths below
    // 0.6 m) is not added; the mark stays where it is until the track moves on.
    if (!m_clRawData.empty() && !(CompGeom::dLength(stSegment) > I_MIN_MARK_LENGTH))
        return;
    vAppendTrack(stSegment);
    m_clLastMark = p;
}

// Queries.

double CGuideAdaptiveCurve::dDistanceToPoint(const CPosition& clPosition) const
{
    assert(pclCurrentStrip() != nullptr);
    return dUnsignedDistance(*pclCurrentStrip(), stXY(clPosition));
}

xy CGuideAdaptiveCurve::clOffsetToLine(const xy& p) const
{
    const CStripTreeGuidance* pclLine = pclCurrentStrip();
    if (pclLine == nullptr)
        return xy(0.0, 0.0);
    line s;
    xy f;
    pclLine->dDistanceTo(p, s, f, true);
    return f - p;
}

bool CGuideAdaptiveCurve::bInProperArea(const xy& p) const
{
    assert(pclCurrentStrip() != nullptr);
    return pclCurrentStrip()->bIsAlongside(p);
}

std::vector<line> CGuideAdaptiveCurve::clWindowPieces(const SWindowFrame& stFrame) const
{
    const CStripTreeGuidance& clLine = *pclCurrentStrip();
    std::vector<line> cl;
    if (stFrame.bStartInside)
        cl.push_back(clLine.stEndSegment(false, stFrame.dHalfDiagonal));
    for (CLeafIterator it(&clLine, 0.0, stFrame.stBox); it != CLeafIterator::clEnd(); ++it)
        cl.push_back(it->stChord());
    if (stFrame.bEndInside)
        cl.push_back(clLine.stEndSegment(true, stFrame.dHalfDiagonal));
    return cl;
}

line CGuideAdaptiveCurve::stWindowFallback(const SWindowFrame& stFrame) const
{
    const CStripTreeGuidance& clLine = *pclCurrentStrip();
    const double dS = CompGeom::dDistance(stFrame.clReference, clLine.clStartPoint());
    const double dE = CompGeom::dDistance(stFrame.clReference, clLine.clEndPoint());
    const line s = dS < dE ? clLine.stEndSegment(false, stFrame.dHalfDiagonal + dS)
                           : clLine.stEndSegment(true, stFrame.dHalfDiagonal + dE);
    return line(s.p1, s.p0);
}
