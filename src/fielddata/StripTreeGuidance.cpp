/*
 * Guides a vehicle along a curved line held as a strip tree. vUpdate finds the nearest segment for
 * a position and stores distance, side, steering direction and heading error in members;
 * bIsAlongside reuses that result when asked about nearly the same point. Both use bIsEndPoint to
 * see whether the vehicle has run past an end.
 */
#include "fielddata/StripTreeGuidance.h"

#include "core/Cogo.h"
#include "geometry/CompGeom.h"

#include <cmath>

using CompGeom::StripTree::CLeafIterator;

CStripTreeGuidance::CStripTreeGuidance(const xy* pclFirst, const xy* pclEnd, double dTolerance)
    : CompGeom::StripTree::CStripTree(pclFirst, pclEnd, dTolerance)
{
}

line CStripTreeGuidance::stFirstChord() const { return CLeafIterator(this, 0.0)->stChord(); }

line CStripTreeGuidance::stLastChord() const { return CLeafIterator(this, 0.0, true)->stChord(); }

xy CStripTreeGuidance::clStartPoint() const { return stFirstChord().p0; }

xy CStripTreeGuidance::clEndPoint() const { return stLastChord().p1; }

// The foot must be the free end of its own segment; a joint between two chords does not count.
bool CStripTreeGuidance::bIsEndPoint(const xy& clFoot, const line& stSegment) const
{
    const line stFirst = stFirstChord();
    if (stSegment == stFirst && clFoot == stFirst.p0)
        return true;
    const line stLast = stLastChord();
    return stSegment == stLast && clFoot == stLast.p1;
}

line CStripTreeGuidance::stEndSegment(bool bAtEnd, double dExtension) const
{
    const line stChord = bAtEnd ? stLastChord() : stFirstChord();
    // Written as a negation so that NaN also returns the plain chord.
    if (!(dExtension > 1e-8))
        return stChord;
    // The extension replaces the chord and keeps the line's direction. For a chord from (0,0) to
    // (10,0) and length 5, the end gives (10,0) to (15,0) and the start (-5,0) to (0,0).
    const double dDirection = CompGeom::dDirection(stChord.p0, stChord.p1);
    if (bAtEnd)
        return line(stChord.p1, CompGeom::clPolarPoint(stChord.p1, dDirection, dExtension));
    return line(CompGeom::clPolarPoint(stChord.p0, dDirection, -dExtension), stChord.p0);
}

void CStripTreeGuidance::vUpdate(const xy& p, double dHeading, bool bNear)
{
    const double dHeadingAngle = CompGeom::dBearingToAngle(dHeading);
    line S;
    xy F;
    double D = dDistanceTo(p, S, F, true);
    if (CompGeom::eSideOf(p, S) == CompGeom::Right)
        D = -D;

    m_bBeyondEnd = bIsEndPoint(F, S);
    m_clLastPoint = p;
    m_dSegmentAngle = CompGeom::dDirection(S.p0, S.p1);
    m_eSide = D >= 0.0 ? CGuidelineBase::Right : CGuidelineBase::Left;
    m_dBearingToLine = CCogo::dBearing(p.x, p.y, F.x, F.y);
    m_dSegmentDistance = std::fabs(D);
    m_eDirection = CGuidelineBase::eSteeringDirection(m_dSegmentDistance, dHeading, m_dBearingToLine);
    m_dLineDistance = m_bBeyondEnd ? std::fabs(dSignedDistanceToLine(p, S)) : m_dSegmentDistance;

    // Decided once, at the first near call, and kept by later updates; equal distances give
    // I_TRAVEL_AGAINST.
    if (bNear && m_eTravel == I_TRAVEL_UNDECIDED)
        m_eTravel = CompGeom::dDistance(p, clStartPoint()) < CompGeom::dDistance(p, clEndPoint()) ? I_TRAVEL_ALONG
                                                                                                 : I_TRAVEL_AGAINST;
    double e = CompGeom::dWrapTwoPi(dHeadingAngle - m_dSegmentAngle);
    if (m_eTravel == I_TRAVEL_AGAINST)
        e = CompGeom::dWrapTwoPi(e + CompGeom::I_PI);
    e = CompGeom::dWrapTwoPi(e);
    // Brings the error into -180 to 180 degrees: heading 350 against a segment at 10 gives 340,
    // hence -20.
    if (e > CompGeom::I_PI)
        e -= CompGeom::I_TWO_PI;
    m_dHeadingError = m_eTravel == I_TRAVEL_UNDECIDED ? 0.0 : e;
}

bool CStripTreeGuidance::bIsAlongside(const xy& p) const
{
    // The squared limit means about 0.032 in length.
    if (p == m_clLastPoint || CompGeom::dDistanceSquared(p, m_clLastPoint) < 0.001)
        return !m_bBeyondEnd;
    line S;
    xy F;
    dDistanceTo(p, S, F, true);
    return !bIsEndPoint(F, S);
}
