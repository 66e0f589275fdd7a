/*
 * Reduces a stream of points to the ends of its straight runs and, separately, classifies points
 * as starting or extending a run. In the simplifier the first point is the anchor, the first one
 * beyond the tolerance fixes the run's line, and later ones replace the pending point until one
 * leaves the corridor and both go out. The position overloads drive the xy version and keep a
 * pending position beside the pending xy, so the two kinds of input must not be mixed within a
 * run. The tracker shares no state with the simplifier.
 */
#include "fielddata/LineSimplifier.h"

#include "geometry/Primitives.h"

#include <cassert>
#include <cmath>

using CompGeom::Primitives::dDistance;

CLineSimplifier::CLineSimplifier(double dWidth) : m_dTolerance(0.5 * dWidth) {}

void CLineSimplifier::vReset()
{
    m_dLengthSinceEmit = 0.0;
    m_bLastEmitted = false;
    m_bHaveDirection = false;
    m_bHavePending = false;
    // A zero count makes the next point the new anchor and switches off the repeat test, so a
    // point equal to the last input before the reset is still emitted.
    m_iEmitted = 0;
    m_bLastInputXY = false;
    m_bHaveRecentPos = false;
}

std::vector<xy> CLineSimplifier::clFlush()
{
    std::vector<xy> clOut;
    // Must be read before vReset clears the flag. Directly after a corner nothing is pending, and
    // the result is empty.
    if (m_bHavePending)
        clOut.push_back(m_clPending);
    vReset();
    return clOut;
}

std::vector<CPosition> CLineSimplifier::clFlushPositions()
{
    std::vector<CPosition> clOut;
    if (m_bHavePending)
        clOut.push_back(m_clPendingPosition);
    vReset();
    return clOut;
}

void CLineSimplifier::vSetWidth(double dWidth) { m_dTolerance = 0.5 * dWidth; }

double CLineSimplifier::dGetTolerance() const { return m_dTolerance; }

bool CLineSimplifier::bEmit(const xy& p, std::vector<xy>& rclOut)
{
    ++m_iEmitted;
    rclOut.push_back(p);
    m_clLastEmitted = p;
    m_dLengthSinceEmit = 0.0;
    m_bLastEmitted = true;
    return true;
}

void CLineSimplifier::vStartNewRun(const xy& p)
{
    // Takes the old direction point before it is overwritten below. The pending flag is cleared
    // here too, so a corner has to push its pending point before the call.
    m_clAnchor = m_clDirectionPoint;
    m_bHavePending = false;
    if (m_clAnchor == p) {
        // A length emission back at the direction point: no line through one
        // point, so the run waits for a point beyond the tolerance again.
        m_bHaveDirection = false;
        return;
    }
    m_clDirectionPoint = p;
    m_stRunLine = Guidance::stMakePrecomputes(m_clAnchor, p);
}

bool CLineSimplifier::bAddPoint(const xy& p, std::vector<xy>& rclOut, double dMaxLength)
{
    const xy clPrevious = m_clLastInput;
    m_clLastInput = p;
    m_bLastInputXY = true;
    m_bHaveRecentPos = false;
    m_bLastEmitted = false;

    if (m_iEmitted > 0 && p == clPrevious)
        return false;

    if (m_dTolerance < I_MIN_TOLERANCE || m_iEmitted == 0) {
        if (m_iEmitted == 0)
            m_clAnchor = p;
        return bEmit(p, rclOut);
    }

    if (!m_bHaveDirection) {
        if (dDistance(p, m_clAnchor) > m_dTolerance) {
            m_bHaveDirection = true;
            m_clDirectionPoint = p;
            m_bHavePending = true;
            m_clPending = p;
            m_stRunLine = Guidance::stMakePrecomputes(m_clAnchor, p);
            m_dLengthSinceEmit += dDistance(clPrevious, p);
        }
        return false;
    }

    const double dOff = std::fabs(Guidance::dLineValue(p, m_stRunLine));
    // The corner test comes before the length rule, so the pending point is kept when both apply.
    // With width 2 the points (0, 0), (5, 0), (10, 0.5), (15, 3) give (0, 0) at once, then (10,
    // 0.5) and (15, 3) together, since 3 exceeds the tolerance of 1.
    if (dOff > m_dTolerance) {
        if (m_bHavePending)
            rclOut.push_back(m_clPending);
        vStartNewRun(p);
        return bEmit(p, rclOut);
    }
    if (dMaxLength > 0.0 && dDistance(p, m_clLastEmitted) > dMaxLength) {
        vStartNewRun(p);
        return bEmit(p, rclOut);
    }
    m_bHavePending = true;
    m_clPending = p;
    m_dLengthSinceEmit += dDistance(clPrevious, p);
    return false;
}

bool CLineSimplifier::bAddPoint(const xy& p, double dMaxLength)
{
    std::vector<xy> clIgnored;
    return bAddPoint(p, clIgnored, dMaxLength);
}

bool CLineSimplifier::bAddPoint(const CPosition& clPosition, std::vector<CPosition>& rclOut, double dMaxLength)
{
    std::vector<xy> clEmitted;
    const bool bEmittedP = bAddPoint(xy(clPosition.dEasting, clPosition.dNorthing), clEmitted, dMaxLength);
    // A corner has already cleared the flag, which leaves the older pending position in place for
    // the push below.
    if (m_bHavePending)
        m_clPendingPosition = clPosition;
    if (clEmitted.size() == 2)
        rclOut.push_back(m_clPendingPosition); // the corner's pending point, from an earlier call
    if (bEmittedP)
        rclOut.push_back(clPosition);
    m_clRecentPos = clPosition;
    m_bLastInputXY = false;
    m_bHaveRecentPos = true;
    return bEmittedP;
}

bool CLineSimplifier::bAddPoint(const CPosition& clPosition, double dMaxLength)
{
    std::vector<CPosition> clIgnored;
    return bAddPoint(clPosition, clIgnored, dMaxLength);
}

bool CLineSimplifier::bHaveUnemittedPoint() const
{
    if (m_bLastEmitted)
        return false;
    return m_bLastInputXY ? true : m_bHaveRecentPos;
}

CPosition CLineSimplifier::clMostRecent() const
{
    assert(m_bHaveRecentPos);
    return m_clRecentPos;
}

xy CLineSimplifier::clMostRecentXY() const
{
    if (m_bLastInputXY)
        return m_clLastInput;
    const CPosition clRecent = clMostRecent();
    return xy(clRecent.dEasting, clRecent.dNorthing);
}

std::vector<xy> CLineSimplifier::clAddPoints(const xy& p, double dMaxLength)
{
    std::vector<xy> clOut;
    bAddPoint(p, clOut, dMaxLength);
    return clOut;
}

std::vector<CPosition> CLineSimplifier::clAddPoints(const CPosition& clPosition, double dMaxLength)
{
    std::vector<CPosition> clOut;
    bAddPoint(clPosition, clOut, dMaxLength);
    return clOut;
}

CRunTracker::CRunTracker(double dTolerance) : m_dToleranceSquared(dTolerance * dTolerance) {}

void CRunTracker::vSetTolerance(double dTolerance) { m_dToleranceSquared = dTolerance * dTolerance; }

// Clearing iState is enough: states 0 and 1 write the other fields before state 2 reads them.
void CRunTracker::vReset() { m_stState.iState = 0; }

int CRunTracker::iAddPoint(double dX, double dY) { return iStep(m_stState, dX, dY); }

int CRunTracker::iTestPoint(double dX, double dY) const
{
    SState stCopy = m_stState;
    return iStep(stCopy, dX, dY);
}

int CRunTracker::iStep(SState& st, double dX, double dY) const
{
    if (st.iState == 0) {
        st.dX0 = dX;
        st.dY0 = dY;
        st.iState = 1;
        return 0;
    }
    if (st.iState == 1) {
        const double dDx = st.dX0 - dX;
        const double dDy = st.dY0 - dY;
        const double dLenSq = dDx * dDx + dDy * dDy;
        if (!(dLenSq > 0.0))
            return 2;
        st.dDx = dDx;
        st.dDy = dDy;
        st.dLengthSquared = dLenSq;
        st.dX1 = dX;
        st.dY1 = dY;
        st.iState = 2;
        return 1;
    }
    const double dEx = dX - st.dX1;
    const double dEy = dY - st.dY1;
    if (dEx == 0.0 && dEy == 0.0)
        return 2;
    // d points back along the run, so a point further on has d.e <= 0.
    const double dDot = st.dDx * dEx + st.dDy * dEy;
    const double dESq = dEx * dEx + dEy * dEy;
    const double dAlongSq = dDot * dDot / st.dLengthSquared;
    // Example: first (0, 0), last (10, 0), new (14, 1) gives d.e = -40, 17 - 16 = 1 for the
    // squared offset and dT = -0.4. The point stored as last is the foot (14, 0), so sideways
    // errors do not add up and the line keeps its direction.
    if (dDot <= 0.0 && dESq - dAlongSq <= m_dToleranceSquared) {
        const double dT = dDot / st.dLengthSquared;
        const double dPx = st.dX1 + dT * st.dDx;
        const double dPy = st.dY1 + dT * st.dDy;
        st.dDx = st.dX1 - dPx;
        st.dDy = st.dY1 - dPy;
        st.dLengthSquared = st.dDx * st.dDx + st.dDy * st.dDy;
        st.dX1 = dPx;
        st.dY1 = dPy;
        // Without this, a zero length would be the divisor at the next point.
        if (!(st.dLengthSquared > 0.0)) {
            // A step straight across the run: keep the old direction.
            st.dDx = st.dX0 - st.dX1;
            st.dDy = st.dY0 - st.dY1;
            st.dLengthSquared = st.dDx * st.dDx + st.dDy * st.dDy;
        }
        return 1;
    }
    // The old last point becomes the first of the new run and the state stays 2, so the next point
    // is judged against this segment at once.
    st.dX0 = st.dX1;
    st.dY0 = st.dY1;
    st.dDx = st.dX0 - dX;
    st.dDy = st.dY0 - dY;
    st.dLengthSquared = dEx * dEx + dEy * dEy;
    st.dX1 = dX;
    st.dY1 = dY;
    return 0;
}
