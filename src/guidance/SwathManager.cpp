/*
 * Works out, for each position fix, a bit mask of the boom sections that should spray, and
 * separately limits how fast such a mask may switch. vSetSectionsData turns the widths and the
 * backset into polar offsets of the boom ends and into test-point fractions. uiUpdate combines
 * these with the predicted position and the direction of travel, then puts the points to the
 * applied-area and boundary tests. Until sections are set its mask is 0. The flutter filter shares
 * no state with the manager: uiUpdate returns its decision unfiltered, and the filter keeps its
 * own last output and one hold per section.
 */
#include "guidance/SwathManager.h"

#include <cassert>
#include <cmath>

#include "core/Define.h"
#include "core/Position.h"
#include "core/Shims.h"
#include "guidance/AppliedAreaTest.h"
#include "guidance/BitOps.h"
#include "guidance/BoomStatusProvider.h"
#include "guidance/BoundaryTest.h"
#include "guidance/LocationPredictor.h"
#include "guidance/VelocityProvider.h"

namespace {

// Caps both section loops. It must not exceed 32: the masks are 32 bits wide, the filter has 32
// slots, and shifting 1u by 32 is undefined.
const int I_MASK_BITS = CDefine::I_MAX_SEGMENTS;

using CompGeom::Primitives::clPolarPoint;
// Wraps into 0 <= a < 2*pi.
using CompGeom::Primitives::dNormalizeAngle;

} // namespace

// ---- flutter filter --------------------------------------------------------

CSwathManager::CFlutterFilter::CFlutterFilter(int iNumSections, uint32_t uiOnHoldMs, uint32_t uiOffHoldMs,
                                              int iSecondChange)
    : m_iNumSections(iNumSections)
    , m_uiOnHoldMs(uiOnHoldMs)
    , m_uiOffHoldMs(uiOffHoldMs)
    , m_iSecondChange(iSecondChange)
    , m_uiLastOutput(0)
{
    for (SSlot& stSlot : m_astSlots)
        stSlot = SSlot{I_STATE_NONE, 0};
}

CSwathManager::CFlutterFilter::~CFlutterFilter() = default;

uint32_t CSwathManager::CFlutterFilter::uiGetTime()
{
    return Shims::GetTickCount();
}

// The slots are not reset, so holds already running carry on.
void CSwathManager::CFlutterFilter::vSetNumSections(int iNumSections)
{
    m_iNumSections = iNumSections;
}

// A running hold keeps its start and is measured against the new times from the next call on.
void CSwathManager::CFlutterFilter::vSetHoldTimes(uint32_t uiOnHoldMs, uint32_t uiOffHoldMs)
{
    m_uiOnHoldMs = uiOnHoldMs;
    m_uiOffHoldMs = uiOffHoldMs;
}

uint32_t CSwathManager::CFlutterFilter::operator()(uint32_t uiWanted)
{
    // One reading for all sections, so changes let through in the same call start their holds at
    // the same tick.
    const uint32_t uiNow = uiGetTime();
    uint32_t uiOutput = 0;
    const int iSections = m_iNumSections < I_MASK_BITS ? m_iNumSections : I_MASK_BITS;
    for (int i = 0; i < iSections; ++i) {
        const uint32_t uiBit = 1u << i;
        const uint32_t uiWant = uiWanted & uiBit;
        const uint32_t uiLast = m_uiLastOutput & uiBit;
        SSlot& stSlot = m_astSlots[i];

        // The first request for a section passes at once, whatever it is, but starts a hold like
        // any later change.
        if (stSlot.iState == I_STATE_NONE) {
            BitOps::vChangeBits(uiOutput, uiBit, uiWant);
            stSlot.iState = uiWant ? I_STATE_ON_HOLDING : I_STATE_OFF_HOLDING;
            stSlot.uiSince = uiNow;
            continue;
        }

        // Unsigned difference, so a wrap of the tick count costs nothing.
        const uint32_t uiElapsed = uiNow - stSlot.uiSince;
        // Expired holds are settled before the request is looked at, so a change arriving exactly
        // at the limit passes. With an on-hold of 1000 ms begun at 5000, a switch-off at 5999
        // still meets the hold and one at 6000 does not.
        if ((stSlot.iState == I_STATE_ON_HOLDING || stSlot.iState == I_STATE_ON_AGAIN) && uiElapsed >= m_uiOnHoldMs)
            stSlot.iState = I_STATE_ON;
        else if ((stSlot.iState == I_STATE_OFF_HOLDING || stSlot.iState == I_STATE_OFF_AGAIN)
                 && uiElapsed >= m_uiOffHoldMs)
            stSlot.iState = I_STATE_OFF;

        if (uiWant == uiLast) {
            BitOps::vChangeBits(uiOutput, uiBit, uiWant);
            continue;
        }
        switch (stSlot.iState) {
        case I_STATE_ON:
        case I_STATE_OFF:
            BitOps::vChangeBits(uiOutput, uiBit, uiWant);
            stSlot.iState = uiWant ? I_STATE_ON_HOLDING : I_STATE_OFF_HOLDING;
            stSlot.uiSince = uiNow;
            break;
        case I_STATE_ON_HOLDING:
        case I_STATE_OFF_HOLDING:
            if (m_iSecondChange > 0) {
                // One further change goes through; the hold keeps its start.
                BitOps::vChangeBits(uiOutput, uiBit, uiWant);
                // uiSince stays, but the hold time of the new state now applies. With holds of
                // 1000 ms on and 3000 ms off, a section switched on at 0 and off again at 400
                // settles at 3000, not 3400; until then it cannot switch back on.
                stSlot.iState = uiWant ? I_STATE_ON_AGAIN : I_STATE_OFF_AGAIN;
            } else {
                BitOps::vChangeBits(uiOutput, uiBit, uiLast);
            }
            break;
        default:
            // The extra change is used up, so the last output stands until the hold expires.
            BitOps::vChangeBits(uiOutput, uiBit, uiLast);
            break;
        }
    }
    m_uiLastOutput = uiOutput;
    return uiOutput;
}

// ---- swath manager ---------------------------------------------------------

CSwathManager::CSwathManager(EOverlapMode eOverlapMode, double dLookAheadOn, double dLookAheadOff,
                             double dSwathWidth, Guidance::CAppliedAreaTest* pclAppliedTest,
                             Guidance::CBoundaryTest* pclBoundaryTest,
                             Guidance::CLocationPredictor* pclLocationPredictor,
                             Guidance::CVelocityProvider* pclVelocity, CBoomStatusProvider* pclBoomStatus)
    : m_dLookAheadOn(dLookAheadOn)
    , m_dLookAheadOff(dLookAheadOff)
    , m_eOverlapMode(eOverlapMode)
    , m_dSwathWidth(dSwathWidth)
    , m_pclAppliedTest(pclAppliedTest)
    , m_pclBoundaryTest(pclBoundaryTest)
    , m_pclLocationPredictor(pclLocationPredictor)
    , m_pclVelocity(pclVelocity)
    , m_pclBoomStatus(pclBoomStatus)
    , m_dLeftAngle(0.0)
    , m_dLeftDist(0.0)
    , m_dRightAngle(0.0)
    , m_dRightDist(0.0)
    , m_dEdgeInsetRatio(1.0 / 6.0)
{
    assert(m_pclAppliedTest != nullptr);
    assert(m_pclBoundaryTest != nullptr);
    assert(m_pclLocationPredictor != nullptr);
    assert(m_pclVelocity != nullptr);
}

CSwathManager::~CSwathManager() = default;

void CSwathManager::vSetSectionsData(const std::vector<float, std::allocator<float> >& rclWidths,
                                     double dBoomBackset)
{
    assert(rclWidths.size() > 0);
    assert(fabs(dBoomBackset) < 1000.0);

    m_clSectionPoints.clear();

    // A single narrow section is judged as one metre wide.
    const bool bSingle = rclWidths.size() == 1;
    // Used for the total and for the fractions alike; mixing in raw widths would put the test
    // points of a widened single section in the wrong place.
    auto dWidthOf = [&](size_t i) -> double {
        const float fWidth = rclWidths[i];
        return (bSingle && fWidth <= 1.0f) ? 1.0 : static_cast<double>(fWidth);
    };

    double dTotalWidth = 0.0;
    for (size_t i = 0; i < rclWidths.size(); ++i)
        dTotalWidth += dWidthOf(i);
    // Sections may be set to zero width; a boom with (almost) no width has no
    // geometry to judge, so it keeps no sections and every decision is "off".
    if (!(dTotalWidth > CDefine::SMALL)) {
        m_dLeftAngle = m_dLeftDist = m_dRightAngle = m_dRightDist = 0.0;
        return;
    }

    const double dHalf = dTotalWidth / 2.0;
    // Angle by which the boom ends swing back from straight sideways. For 6 m of boom and a
    // backset of 4 m, dHalf is 3, dDist 5 and dSwing 0.927, giving angles of 2.498 and 3.785 rad;
    // travelling east, the ends then lie at (-4, 3) and (-4, -3) from the reference.
    const double dSwing = atan2(dBoomBackset, dHalf);
    const double dDist = sqrt(dHalf * dHalf + dBoomBackset * dBoomBackset);
    m_dLeftAngle = dNormalizeAngle(CompGeom::I_HALF_PI + dSwing);
    m_dLeftDist = dDist;
    m_dRightAngle = dNormalizeAngle(3.0 * CompGeom::I_HALF_PI - dSwing);
    m_dRightDist = dDist;

    double dStart = 0.0;
    m_clSectionPoints.reserve(rclWidths.size());
    for (size_t i = 0; i < rclWidths.size(); ++i) {
        const double dWidth = dWidthOf(i);
        // The ratio gives way to fixed limits of 0.1 m and 1 m. For the first of two 3 m sections,
        // 1/6 gives 0.5 m and the fractions 0.083, 0.25 and 0.417 of the 6 m boom.
        double dInset = dWidth * m_dEdgeInsetRatio;
        if (dInset < 0.1)
            dInset = 0.1;
        else if (dInset >= 1.0)
            dInset = 1.0;
        SSectionPoints stPoints;
        stPoints.adFraction[0] = (dStart + dInset) / dTotalWidth;
        stPoints.adFraction[1] = (dStart + dWidth / 2.0) / dTotalWidth;
        stPoints.adFraction[2] = (dStart + dWidth - dInset) / dTotalWidth;
        m_clSectionPoints.push_back(stPoints);
        dStart += dWidth;
    }
}

uint32_t CSwathManager::uiUpdate(const CPosition& clPosition)
{
    // Without a direction of travel the boom cannot be placed, so all sections stay off.
    if (!m_pclVelocity->bHaveVelocity())
        return 0;

    static const int aiAllPoints[3] = {0, 1, 2};
    static const int aiCentrePoint[1] = {1};
    const int* piPoints = nullptr;
    int iNumPoints = 0;
    int iRequired = 0;
    switch (m_eOverlapMode) {
    case I_OVERLAP_0:
        piPoints = aiAllPoints;
        iNumPoints = 3;
        iRequired = 1;
        break;
    case I_OVERLAP_50:
        piPoints = aiCentrePoint;
        iNumPoints = 1;
        iRequired = 1;
        break;
    case I_OVERLAP_100:
        piPoints = aiAllPoints;
        iNumPoints = 3;
        iRequired = 3;
        break;
    default:
        // A mode without test points must not open every section: spraying
        // blind is the unsafe side.
        return 0;
    }

    const xy stFix(clPosition.dEasting, clPosition.dNorthing);
    const xy stOnOffset = m_pclLocationPredictor->stPredictOffset(m_dLookAheadOn);
    const xy stOffOffset = m_pclLocationPredictor->stPredictOffset(m_dLookAheadOff);
    const xy stOn = stFix + stOnOffset;
    const xy stOff = stFix + stOffOffset;

    const double dDirection = m_pclVelocity->dGetDirection();
    const xy stLeftOn = clPolarPoint(stOn, dDirection + m_dLeftAngle, m_dLeftDist);
    const xy stRightOn = clPolarPoint(stOn, dDirection + m_dRightAngle, m_dRightDist);
    const xy stLeftOff = clPolarPoint(stOff, dDirection + m_dLeftAngle, m_dLeftDist);
    // Look-ahead only shifts the boom and does not turn it, so this left-to-right vector serves
    // both predicted positions and no right end is needed for stOff. With a left end at (-4, 3)
    // and stBoom (0, -6), fraction 0.25 gives the point (-4, 1.5).
    const xy stBoom = stRightOn - stLeftOn;

    uint32_t uiMask = 0;
    const size_t uiSections = m_clSectionPoints.size() < static_cast<size_t>(I_MASK_BITS)
        ? m_clSectionPoints.size()
        : static_cast<size_t>(I_MASK_BITS);
    for (size_t i = 0; i < uiSections; ++i) {
        // A section that is off is judged where it will be when it can open,
        // one that is on where it will be when it can close.
        const bool bOn = m_pclBoomStatus != nullptr && m_pclBoomStatus->bIsSectionOn(static_cast<int>(i));
        // Without a boom-status provider every section counts as off and uses the switch-on
        // look-ahead.
        const xy& stBase = bOn ? stLeftOff : stLeftOn;
        int iCounted = 0;
        // Stops once the outcome is fixed: under I_OVERLAP_0 a covered left point spares the tests
        // of the other two.
        for (int k = 0; k < iNumPoints && iCounted < iRequired; ++k) {
            const double dFraction = m_clSectionPoints[i].adFraction[piPoints[k]];
            const xy stPoint = stBase + dFraction * stBoom;
            // A point both applied and outside counts once.
            const bool bApplied = m_pclAppliedTest->bIsApplied(stPoint);
            const bool bOutside = m_pclBoundaryTest->bIsOutside(stPoint);
            if (bApplied || bOutside)
                ++iCounted;
        }
        if (iCounted < iRequired)
            uiMask |= 1u << i;
    }
    return uiMask;
}

void CSwathManager::vSetEdgeInsetRatio(double dRatio)
{
    // Written as a negation so that NaN also ends up as 0. A ratio of 0 still leaves the 0.1 m
    // minimum inset.
    if (!(dRatio > 0.0))
        m_dEdgeInsetRatio = 0.0;
    else if (dRatio >= 1.0)
        m_dEdgeInsetRatio = 1.0;
    else
        m_dEdgeInsetRatio = dRatio;
}

void CSwathManager::vSetOverlapMode(EOverlapMode eOverlapMode)
{
    // Needs no new vSetSectionsData, because all three fractions are stored whatever the mode.
    m_eOverlapMode = eOverlapMode;
}

bool CSwathManager::bIsReady() const
{
    return true;
}

double CSwathManager::dGetSwathWidth() const
{
    return m_dSwathWidth;
}
