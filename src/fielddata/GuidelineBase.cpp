/*
 * Holds the state the line patterns share (boom width, pass number and range, name, last steering
 * result) and the small geometry helpers behind that result. A derived pattern's update operation
 * fills the distance, direction, side and bearing members; vGetDirectionsToLine then hands them
 * out without recomputing. Setting the width refreshes the derived distances at once, but the pass
 * offset also depends on the heading, so vUpdatePassOffset belongs after both are set.
 */
#include "fielddata/GuidelineBase.h"

#include "core/Cogo.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/LineMaths.h"
#include "geometry/Constants.h"
#include "geometry/Primitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

CGuidelineBase::CGuidelineBase() = default;

CGuidelineBase::~CGuidelineBase() = default;

void CGuidelineBase::vUpdateDerivedWidths()
{
    m_dTwoThirdsWidth = (m_dBoomWidth + m_dBoomWidth) / 3.0;
    // For a 10 m width this is 5.5 m, half a metre past the midpoint between two passes. After a
    // switch the vehicle is 4.5 m from its new pass, so small wobbles at the midpoint do not
    // toggle it.
    m_dSwitchDistance = I_SWITCH_FRACTION * m_dBoomWidth;
}

void CGuidelineBase::vUpdatePassOffset()
{
    // The unit vector along a bearing is (sin, cos); a quarter turn to the right makes it (cos,
    // -sin). Heading 0 with a 10 m width gives (10, 0), one pass to the east.
    m_dPassOffsetX = m_dBoomWidth * std::cos(m_dHeading);
    m_dPassOffsetY = -m_dBoomWidth * std::sin(m_dHeading);
}

void CGuidelineBase::vSetBoomWidth(double dWidth)
{
    m_dBoomWidth = dWidth;
    vUpdateDerivedWidths();
}

void CGuidelineBase::vGetDirectionsToLine(double* pdDistance, EDirection* peDirection, ESide* peSide,
                                          double* pdBearing)
{
    assert(pdDistance);
    assert(peDirection);
    *pdDistance = m_dDistance;
    *peDirection = m_eDirection;
    if (peSide != nullptr)
        *peSide = m_eSide;
    if (pdBearing != nullptr)
        *pdBearing = m_dBearingToLine;
}

void CGuidelineBase::vGetDirections(double* pdDistance, EDirection* peDirection, ESide* peSide, double* pdBearing)
{
    vGetDirectionsToLine(pdDistance, peDirection, peSide, pdBearing);
}

bool CGuidelineBase::bIsActive() const { return m_bActive; }

void CGuidelineBase::vSetActive(bool bActive) { m_bActive = bActive; }

double CGuidelineBase::dGetBoomWidth() const
{
    assert(m_dBoomWidth >= 0.0);
    return m_dBoomWidth;
}

long CGuidelineBase::lGetPassNumber() const { return m_lPass; }

long CGuidelineBase::lGetCurrentPass() const { return m_lPass; }

void CGuidelineBase::vSetCurrentPass(long lPass)
{
    // The range only grows here: from 0..0, pass 3 makes it 0..3, then pass -2 makes it -2..3.
    m_lPass = lPass;
    if (lPass > m_lMaxPass)
        m_lMaxPass = lPass;
    if (lPass < m_lMinPass)
        m_lMinPass = lPass;
}

bool CGuidelineBase::bPassesUsable(long lMin, long lMax, long lPass)
{
    for (long l : {lMin, lMax, lPass})
        if (l < -I_MAX_PASS || l > I_MAX_PASS)
            return false;
    return true;
}

double CGuidelineBase::dGetHeading() const { return m_dHeading; }

int CGuidelineBase::iInitialized() const { return m_dBoomWidth > 0.0 && eState == I_DATA_CLOSED ? 1 : 0; }

int CGuidelineBase::iGetGuidelineNameLength() const { return static_cast<int>(m_strName.size()); }

void CGuidelineBase::vSetGuidelineName(const char* pcName) { m_strName = pcName != nullptr ? pcName : ""; }

void CGuidelineBase::vGetGuidelineName(char* pcBuffer, int iSize) const
{
    assert(iGetGuidelineNameLength());
    // Must precede the cast below, where a zero or negative size would end up as a huge unsigned
    // count.
    if (pcBuffer == nullptr || iSize <= 0)
        return;
    const size_t uiLength = std::min(m_strName.size(), static_cast<size_t>(iSize) - 1);
    std::memcpy(pcBuffer, m_strName.data(), uiLength);
    pcBuffer[uiLength] = '\0';
}

const char* CGuidelineBase::pcDirectionName(EDirection eDirection)
{
    switch (eDirection) {
    case MoveToLeft:
        return "MoveToLeft";
    case MoveAhead:
        return "MoveAhead";
    case MoveToRight:
        return "MoveToRight";
    case OnLine:
        return "OnLine";
    }
    return "???";
}

const char* CGuidelineBase::pcSideName(ESide eSide)
{
    switch (eSide) {
    case Left:
        return "Left";
    case Right:
        return "Right";
    case Same:
        return "Same";
    }
    return "???";
}

double CGuidelineBase::dCross(const xy& a, const xy& b) { return a.x * b.y - a.y * b.x; }

CGuidelineBase::ESide CGuidelineBase::eSideOfLine(const line& clLine, const xy& p)
{
    // With x east and y north, positive means left: the line (0, 0) to (0, 10) and the point (-1,
    // 5) give 10. Same needs an exact zero.
    const double dC = dCross(clLine.p1 - clLine.p0, p - clLine.p0);
    if (dC > 0.0)
        return Left;
    if (dC < 0.0)
        return Right;
    return Same;
}

double CGuidelineBase::dWrapAngle(double dAngle) { return CompGeom::Primitives::dNormalizeAngle(dAngle); }

line CGuidelineBase::clPerpendicularLine(const xy& p, const line& clLine)
{
    return Guidance::clPerpendicularSegment(p, clLine);
}

CGuidelineBase::EDirection CGuidelineBase::eSteeringDirection(double dDistance, double dHeading,
                                                              double dBearingToLine)
{
    if (dDistance == 0.0)
        return OnLine;
    // Heading 1.0 and bearing 0.5 give 0.5: the vehicle points clockwise of the line's bearing,
    // hence MoveToLeft.
    const double dDelta = CCogo::dNormalizeAngle(dHeading - dBearingToLine);
    if (std::fabs(dDelta) <= AHEAD_TOLERANCE)
        return MoveAhead;
    if (dDelta > 0.0 && dDelta < CompGeom::I_PI)
        return MoveToLeft;
    return MoveToRight;
}
