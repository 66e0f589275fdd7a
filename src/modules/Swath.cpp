/*
 * Places a block of sections on the ground and tells whether exactly that block is switched on.
 * Width, masks and offset are set first; vUpdatePosition then derives the centre from the
 * vehicle's position and heading, and the ends from the centre. The point getters return what the
 * last update stored, so a changed width or offset shows only after the next one.
 */
#include "modules/Swath.h"

#include "core/Define.h"

#include <cassert>
#include <cmath>

CSwath::CSwath()
    : m_bActive(false), m_iTag(0), m_iAHMode(I_AH_NONE), m_uiConsideredMask(0), m_uiRequiredMask(0),
      m_dCenterE(0), m_dCenterN(0), m_dLeftE(0), m_dLeftN(0), m_dRightE(0), m_dRightN(0), m_dHoldLeftE(0),
      m_dHoldLeftN(0), m_dHoldRightE(0), m_dHoldRightN(0), m_dSwathWidth(0), m_dHalfWidth(0), m_dThirdWidth(0),
      m_dOffsetDistance(0), m_dOffsetAngle(0)
{
}

void CSwath::vSetWidth(double dSwathWidth)
{
    assert(dSwathWidth > CDefine::SMALL && "dSwathWidth > CDefine::SMALL");
    m_dSwathWidth = dSwathWidth;
    m_dHalfWidth = dSwathWidth / 2.0;
    m_dThirdWidth = dSwathWidth / 3.0;
}

void CSwath::vAddWidth(double dWidth)
{
    m_dSwathWidth += dWidth;
    m_dHalfWidth = m_dSwathWidth / 2.0;
    m_dThirdWidth = m_dSwathWidth / 3.0;
}

void CSwath::vUpdateActive(unsigned int uiMask)
{
    // With sections 0110 required and 1111 considered, a mask of 0110 is active, but 0111 is not,
    // because a neighbour is on as well.
    m_bActive = (uiMask & m_uiConsideredMask) == m_uiRequiredMask;
}

void CSwath::vUpdatePosition(unsigned int uiMask, double dEasting, double dNorthing, double dHeading)
{
    vUpdateActive(uiMask);
    const double h = dHeading + m_dOffsetAngle;
    m_dCenterE = dEasting + m_dOffsetDistance * std::cos(h);
    m_dCenterN = dNorthing + m_dOffsetDistance * std::sin(h);
    const double cl = std::cos(dHeading + CDefine::HALFPI), sl = std::sin(dHeading + CDefine::HALFPI);
    const double cr = std::cos(dHeading - CDefine::HALFPI), sr = std::sin(dHeading - CDefine::HALFPI);
    m_dLeftE = m_dCenterE + m_dHalfWidth * cl;
    m_dLeftN = m_dCenterN + m_dHalfWidth * sl;
    m_dRightE = m_dCenterE + m_dHalfWidth * cr;
    m_dRightN = m_dCenterN + m_dHalfWidth * sr;
    // In other modes the hold points are left as they were, at first 0.
    if (m_iAHMode == 2 || m_iAHMode == 4 || m_iAHMode == 5) {
        m_dHoldLeftE = m_dCenterE + m_dThirdWidth * cl;
        m_dHoldLeftN = m_dCenterN + m_dThirdWidth * sl;
        m_dHoldRightE = m_dCenterE + m_dThirdWidth * cr;
        m_dHoldRightN = m_dCenterN + m_dThirdWidth * sr;
    }
}

void CSwath::vShiftOffset(int iSide, double dDistance)
{
    // The shift is added in Cartesian form and turned back into polar: 2 m ahead moved 2 m left
    // gives x = 2, y = 2, an angle of pi/4 and about 2.83 m.
    double x = m_dOffsetDistance * std::cos(m_dOffsetAngle); // along the heading
    double y = m_dOffsetDistance * std::sin(m_dOffsetAngle); // to the left
    switch (iSide) {
    case 0: y += dDistance; break;
    case 1: y -= dDistance; break;
    case 2: x += dDistance; break;
    case 3: x -= dDistance; break;
    default: assert(!"iSide is 0, 1, 2 or 3"); break;
    }
    m_dOffsetAngle = std::atan2(y, x);
    m_dOffsetDistance = std::sqrt(x * x + y * y);
}

bool CSwath::bIsFrontOrBack() const
{
    // An offset straight to the right, -pi/2, also gives true.
    return !(m_dOffsetAngle > 0.1 && m_dOffsetAngle < 3.04);
}

void CSwath::vProcessAHMode(int iMode)
{
    if (iMode == 3 || iMode == 4 || iMode == 5) {
        const unsigned int m = m_uiRequiredMask;
        // m & (m - 1) clears the lowest set bit, so 0100 leaves 0 and passes while 0110 leaves
        // 0100. The masks must therefore be set beforehand.
        if (m != 0 && (m & (m - 1)) == 0)
            m_iAHMode = iMode;
        return;
    }
    // Other modes need a swath without a mode, while 3, 4 and 5 may replace one.
    assert(m_iAHMode == I_AH_NONE && "iAHMode == I_AH_NONE");
    m_iAHMode = iMode;
}

void CSwath::vSetMasks(unsigned int uiRequired, unsigned int uiConsidered)
{
    m_uiRequiredMask = uiRequired;
    m_uiConsideredMask = uiConsidered;
}

void CSwath::vGetCenter(double* pdEasting, double* pdNorthing) const
{
    *pdEasting = m_dCenterE;
    *pdNorthing = m_dCenterN;
}

void CSwath::vGetEnds(double* pdLeftE, double* pdLeftN, double* pdRightE, double* pdRightN) const
{
    *pdLeftE = m_dLeftE;
    *pdLeftN = m_dLeftN;
    *pdRightE = m_dRightE;
    *pdRightN = m_dRightN;
}

void CSwath::vGetHoldPoints(double* pdLeftE, double* pdLeftN, double* pdRightE, double* pdRightN) const
{
    *pdLeftE = m_dHoldLeftE;
    *pdLeftN = m_dHoldLeftN;
    *pdRightE = m_dHoldRightE;
    *pdRightN = m_dHoldRightN;
}
