/*
 * Records a driven curve as a list of positions and guides along copies of it set one boom width
 * apart. Positions come in through vAddElement, which can thin them, or from iGetFromFile, which
 * feeds the same method. vEndCurve then turns the list into a table of distance from end B against
 * sideways offset from the straight chord A-B, and closes the curve. Cross-track, bearing, point
 * and window queries read that table, so they have a curve to work with only after vEndCurve has
 * got past its checks. Adding positions or clearing the list makes another vEndCurve necessary.
 */
#include "fielddata/GuideCurvedAB.h"

#include "core/AgFile.h"
#include "core/Cogo.h"
#include "core/GPSPosition.h"
#include "core/NumericLocale.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

using CompGeom::I_HALF_PI;
using CompGeom::I_PI;
using CompGeom::I_TWO_PI;

namespace {

constexpr const char* I_KEY_START = "$SGT__";
// Written for formats up to 2. It shares its first three characters with I_KEY_START, so one
// prefix comparison in iGetFromFile accepts both, and the sixth character tells them apart.
constexpr const char* I_KEY_START_U = "$SGT_U";
constexpr const char* I_KEY_POINT = "$GT___";
constexpr const char* I_KEY_END = "$EGT__";
// Readers compare this many characters of a keyword.
constexpr size_t I_PREFIX = 3;
// Object number, width, lowest, highest and current pass, active flag: the values sscanf must
// convert before iGetFromFile accepts a header.
constexpr int I_HEADER_FIELDS = 6;

CGeoData* pclCreateCurve() { return new CGuideCurvedAB(); }

// The initialiser runs before main, so the kind is registered without a call from elsewhere; the
// constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool s_bCurveKind = CGuideCurvedAB::bRegisterKind();

xy stXY(const CPosition& cl) { return xy(cl.dEasting, cl.dNorthing); }

// Takes off one turn at most. That is enough for a heading below a full turn plus three quarters
// of a turn, the largest sum vUpdatePosition makes.
double dWrapOnce(double dAngle) { return dAngle >= I_TWO_PI ? dAngle - I_TWO_PI : dAngle; }

} // namespace

CGuideCurvedAB::CGuideCurvedAB() { ucClass = I_CLASS_GUIDETURN; }

CGuideCurvedAB::~CGuideCurvedAB() = default;

bool CGuideCurvedAB::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateCurve;
    return CGeoObjectSet::bRegisterKind(I_CLASS_GUIDETURN, stKind);
}

// Half the width is the sideways deviation at which vAddElement keeps a corner: a width of 12 m
// gives a tolerance of 6 m.
void CGuideCurvedAB::vSetRecordWidth(double dWidth) { m_dRecordTolerance = 0.5 * dWidth; }

void CGuideCurvedAB::vClearRun()
{
    m_bHaveRunDirection = false;
    m_bHavePendingPos = false;
}

void CGuideCurvedAB::vClearCurve() { vRemoveAll(); }

void CGuideCurvedAB::vRemoveAll()
{
    vClearRun();
    // The table points into the list.
    m_clOffsets.clear();
    CGeoDataSet::vRemoveAll();
}

// Forgetting the current window on deactivation makes the next vUpdateWindows request a full set
// of windows instead of only the neighbour.
void CGuideCurvedAB::vSetActive(bool bActive)
{
    CGuidelineBase::vSetActive(bActive);
    if (!bActive)
        m_iCurrentWindow = 0;
}

void CGuideCurvedAB::vAppend(CPosition* pclPosition, bool bUpdate) { CGeoDataSet::vAddElement(pclPosition, bUpdate); }

// Thins the recording to the corners of the drive. The first position is stored and becomes the
// anchor; the first one farther away than the tolerance fixes a run line, and later positions near
// that line only replace the pending one. Leaving the line stores the pending position. With a
// tolerance of 6 m, a point 4 m off the line is merely held back, while one 7 m off causes the
// point before it to be stored. Below I_MIN_TOLERANCE each position is stored.
void CGuideCurvedAB::vAddElement(CPosition* pclPosition, bool bUpdate)
{
    if (m_dRecordTolerance < I_MIN_TOLERANCE) {
        vAppend(pclPosition, bUpdate);
    } else if (uiCount == 0) {
        vAppend(pclPosition, bUpdate);
        m_clAnchorPos = *pclPosition;
    } else if (!m_bHaveRunDirection) {
        // Closer positions are dropped, because a direction taken over a very short distance would
        // mostly be position noise.
        if (std::hypot(pclPosition->dEasting - m_clAnchorPos.dEasting,
                       pclPosition->dNorthing - m_clAnchorPos.dNorthing) > m_dRecordTolerance) {
            m_bHaveRunDirection = true;
            m_clDirectionPos = *pclPosition;
            m_bHavePendingPos = true;
            m_clPendingPos = *pclPosition;
            m_stRunLine = Guidance::stMakePrecomputes(m_clAnchorPos, *pclPosition);
        }
    } else {
        if (std::fabs(Guidance::dLineValue(*pclPosition, m_stRunLine)) > m_dRecordTolerance) {
            vAppend(&m_clPendingPos, bUpdate);
            m_clAnchorPos = m_clDirectionPos;
            m_clDirectionPos = *pclPosition;
            m_stRunLine = Guidance::stMakePrecomputes(m_clAnchorPos, *pclPosition);
        }
        // The newest position is held here, not in the list, so the end of the drive is lost
        // unless vEndCurve stores it.
        m_bHavePendingPos = true;
        m_clPendingPos = *pclPosition;
    }

    // The reserve keeps room for a few entries more than the list holds. A failure only sets
    // m_bOutOfMemory; the position itself has already been handled above.
    if (m_bCheckMemory && m_clOffsets.capacity() < uiCount + 5) {
        // Probe the heap before the table needs to grow, so that a shortage
        // shows while recording instead of when the curve is ended.
        const size_t uiBytes = (uiCount + 5) * sizeof(SCurveOffset) + 72;
        void* pvProbe = std::malloc(uiBytes);
        m_bOutOfMemory = pvProbe == nullptr;
        std::free(pvProbe);
        if (!m_bOutOfMemory) {
            try {
                m_clOffsets.reserve(uiCount + 5);
            } catch (const std::bad_alloc&) {
                m_bOutOfMemory = true;
            }
        }
    }
}

// Closes the recording and builds everything guidance needs: end positions, boundary lines through
// A and B square to the chord, the offset table, the extensions and the window count. An early
// return leaves the table empty and eState untouched.
void CGuideCurvedAB::vEndCurve()
{
    if (m_bHavePendingPos) {
        const double dTolerance = m_dRecordTolerance;
        // With the tolerance at zero vAddElement stores the pending position without filtering it;
        // the real tolerance is put back afterwards.
        m_dRecordTolerance = 0.0;
        vAddElement(&m_clPendingPos, true);
        m_dRecordTolerance = dTolerance;
    }
    // Clearing the run also drops the pending flag, so a second vEndCurve does not store the last
    // position twice.
    vClearRun();
    m_clOffsets.clear();

    // Without two distinct ends there is no chord to measure along: the curve
    // stays open and the engine does not guide along it.
    if (uiCount < 2)
        return;
    const CPosition& clA = pstFirst->clPosition;
    const CPosition& clB = pstLast->clPosition;
    if (clA.dEasting == clB.dEasting && clA.dNorthing == clB.dNorthing)
        return;

    m_clStartPos = clA;
    m_clEndPos = clB;
    m_dHeading = CCogo::dBearing(clA.dEasting, clA.dNorthing, clB.dEasting, clB.dNorthing);
    const line clChord(stXY(clA), stXY(clB));
    m_clEdgeA = clPerpendicularLine(clChord.p0, clChord);
    m_clEdgeB = clPerpendicularLine(clChord.p1, clChord);
    m_stBoundaryA = Guidance::stMakePrecomputes(m_clEdgeA.p0, m_clEdgeA.p1);
    m_stBoundaryB = Guidance::stMakePrecomputes(m_clEdgeB.p0, m_clEdgeB.p1);
    m_stChord = Guidance::stMakePrecomputes(clChord.p0, clChord.p1);
    m_dABLength = std::hypot(clB.dEasting - clA.dEasting, clB.dNorthing - clA.dNorthing);

    m_clOffsets.reserve(uiCount);
    // Each entry locates a position by its distance from B along the chord and its offset from the
    // chord. The entry points to the position inside the list element, so the list must outlive
    // the table.
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        SCurveOffset st;
        st.pclPosition = &pst->clPosition;
        st.dDistFromB = Guidance::dLineValue(pst->clPosition, m_stBoundaryB);
        st.dOffset = Guidance::dLineValue(pst->clPosition, m_stChord);
        // Between the two ends only positions that come closer to B are taken, since the binary
        // searches rely on falling distances. For distances 100, 80, 85, 60, 0 the 85 is skipped;
        // a stretch driven back towards A therefore has no entries.
        const bool bTake = m_clOffsets.empty() || pst->pstNext == nullptr ||
                           (st.dDistFromB < m_clOffsets.back().dDistFromB && st.dDistFromB >= 0.0);
        if (!bTake)
            continue;
        // Windowed tables also keep a minimum spacing between entries, measured from the last
        // entry taken and not from the last position looked at.
        if (m_bWindowed && !m_clOffsets.empty()) {
            const float fDt = static_cast<float>(st.dDistFromB - m_clOffsets.back().dDistFromB);
            const float fDo = static_cast<float>(st.dOffset - m_clOffsets.back().dOffset);
            if (std::sqrt(fDt * fDt + fDo * fDo) < m_fWindowSpacing)
                continue;
        }
        m_clOffsets.push_back(st);
    }
    // The window filter may drop B itself; the table must still end at B.
    if (m_clOffsets.size() < 2 || m_clOffsets.back().pclPosition != &pstLast->clPosition) {
        SCurveOffset st;
        st.pclPosition = &pstLast->clPosition;
        st.dDistFromB = Guidance::dLineValue(pstLast->clPosition, m_stBoundaryB);
        st.dOffset = Guidance::dLineValue(pstLast->clPosition, m_stChord);
        m_clOffsets.push_back(st);
    }
    // Rounds up so that a partly filled last window counts: 45 entries at 20 per window give (45 +
    // 19) / 20 = 3 windows.
    m_iNumTrimbleWindows =
        (static_cast<int>(m_clOffsets.size()) + m_iWindowPoints - 1) / std::max(1, m_iWindowPoints);

    vUpdatePassOffset();
    vDetermineLineExtensionSlopes();
    const size_t n = m_clOffsets.size();
    // These are atan2 angles, counterclockwise from east, as the extension points need them;
    // m_dHeading is a bearing and cannot stand in for them. The leave angles point outwards, from
    // the neighbouring table entry through the end.
    m_dChordAngle = std::atan2(clB.dNorthing - clA.dNorthing, clB.dEasting - clA.dEasting);
    const CPosition& clSecond = *m_clOffsets[1].pclPosition;
    const CPosition& clBeforeB = *m_clOffsets[n - 2].pclPosition;
    m_dLeaveAngleA = std::atan2(clA.dNorthing - clSecond.dNorthing, clA.dEasting - clSecond.dEasting);
    m_dLeaveAngleB = std::atan2(clB.dNorthing - clBeforeB.dNorthing, clB.dEasting - clBeforeB.dEasting);

    // Set only once the table and extensions exist, because vUpdatePosition asserts this state and
    // iWriteToFile refuses a curve without it.
    eState = I_DATA_CLOSED;
    assert(iInitialized());
    vUpdateDerivedWidths();
    m_dHeading = CCogo::dBearing(m_clStartPos.dEasting, m_clStartPos.dNorthing, m_clEndPos.dEasting,
                                 m_clEndPos.dNorthing);
    vUpdatePassOffset();
}

// Computes how fast the offset changes per metre beyond each end if the end segment is carried on
// straight. The formula reduces to the tangent of chord angle minus segment angle. With the chord
// at 0 and the first segment at 45 degrees, dTA is 45 degrees and the slope -1, so 10 m before A
// the line lies 10 m to the right of the chord.
void CGuideCurvedAB::vDetermineLineExtensionSlopes()
{
    assert(m_clOffsets.size()>=2);
    const size_t n = m_clOffsets.size();
    const CPosition& clA = *m_clOffsets[0].pclPosition;
    const CPosition& clB = *m_clOffsets[n - 1].pclPosition;
    const CPosition& cl1 = *m_clOffsets[1].pclPosition;
    const CPosition& clN2 = *m_clOffsets[n - 2].pclPosition;
    const double dTheta = std::atan2(clB.dNorthing - clA.dNorthing, clB.dEasting - clA.dEasting);
    const double dTheta1 = std::atan2(cl1.dNorthing - clA.dNorthing, cl1.dEasting - clA.dEasting);
    const double dThetaN = std::atan2(clB.dNorthing - clN2.dNorthing, clB.dEasting - clN2.dEasting);
    const double dTA = dTheta + I_HALF_PI - dTheta1;
    const double dTB = dTheta + I_HALF_PI - dThetaN;
    // A segment parallel to the chord puts the angle at a right angle, where the tangent has its
    // pole; the flag makes dComputeCurveOffset use 0 instead.
    m_bFlatA = std::fabs(I_HALF_PI - dTA) < 1e-9;
    if (!m_bFlatA)
        m_dSlopeA = -1.0 / std::tan(dTA);
    m_bFlatB = std::fabs(I_HALF_PI - dTB) < 1e-9;
    if (!m_bFlatB)
        m_dSlopeB = -1.0 / std::tan(dTB);
}

bool CGuideCurvedAB::bInCurveSpan(const CPosition& clPosition) { return bInCurveSpan(stXY(clPosition)); }

// Measured along the chord only: a position far to the side still counts as inside if its foot
// lies between A and B, both included.
bool CGuideCurvedAB::bInCurveSpan(const xy& p) const
{
    const double dS = Guidance::dLineValue(p, m_stBoundaryB);
    return 0.0 <= dS && dS <= m_dABLength;
}

Guidance::SDistPrecomputes CGuideCurvedAB::stGetChord() { return m_stChord; }

CPosition CGuideCurvedAB::clGetStartPos() { return m_clStartPos; }

CPosition CGuideCurvedAB::clGetEndPos() { return m_clEndPos; }

double CGuideCurvedAB::dDistFromA(const xy& p) { return Guidance::dLineValue(p, m_stBoundaryA); }

double CGuideCurvedAB::dGetDistFromB(const CPosition& clPosition) { return dGetDistFromB(stXY(clPosition)); }

double CGuideCurvedAB::dGetDistFromB(const xy& p) { return Guidance::dLineValue(p, m_stBoundaryB); }

// The difference of two offsets from the chord at the same distance from B, so it is measured
// square to the chord. Where the curve runs at an angle to the chord this is more than the
// shortest distance to it.
double CGuideCurvedAB::dCrossTrackToCurve(const CPosition& clPosition)
{
    return Guidance::dLineValue(clPosition, m_stChord) - dComputeCurveOffset(dGetDistFromB(clPosition));
}

double CGuideCurvedAB::dDistanceToPoint(const CPosition& clPosition) const
{
    return Guidance::dLineValue(clPosition, m_stChord) -
           dComputeCurveOffset(Guidance::dLineValue(clPosition, m_stBoundaryB));
}

double CGuideCurvedAB::dCurveOffsetAt(const CPosition& clPosition) const
{
    return dComputeCurveOffset(Guidance::dLineValue(clPosition, m_stBoundaryB));
}

// Finds the neighbouring entries around a distance. With distances 100, 60, 20, 0, a distance of
// 50 gives 1 and 2, while exactly 60 gives 1 and 1. Beyond A the result is the first pair, beyond
// B the last pair; the end entries are never tested for equality.
void CGuideCurvedAB::vFindOffsets(double dDistance, int& riFirst, int& riSecond) const
{
    assert(m_clOffsets.size());
    int iLow = 0;
    int iHigh = static_cast<int>(m_clOffsets.size()) - 1;
    while (iHigh - iLow > 1) {
        const int iMid = (iLow + iHigh) / 2;
        const double dMid = m_clOffsets[static_cast<size_t>(iMid)].dDistFromB;
        if (dMid == dDistance) {
            iLow = iHigh = iMid;
            break;
        }
        if (dMid > dDistance)
            iLow = iMid;
        else
            iHigh = iMid;
    }
    riFirst = iLow;
    riSecond = iHigh;
    assert(riFirst <= riSecond && riSecond <= riFirst + 1);
    assert(m_clOffsets[static_cast<size_t>(riFirst)].dDistFromB >= m_clOffsets[static_cast<size_t>(riSecond)].dDistFromB);
    // Entry 0 (A) may lie a rounding error inside the chord length.
    assert(dDistance > m_dABLength || riFirst == 0 ||
           m_clOffsets[static_cast<size_t>(riFirst)].dDistFromB >= dDistance);
}

int CGuideCurvedAB::iGetOffsetIndex(double dDistFromB) const
{
    // The first entry whose distance is not above the given one; the
    // distances fall along the table.
    int iLow = 0;
    // One past the end is a valid search result, meaning that each distance is above the given
    // one; the return clamps it to the entry of B.
    int iHigh = static_cast<int>(m_clOffsets.size());
    while (iLow < iHigh) {
        const int iMid = (iLow + iHigh) / 2;
        if (m_clOffsets[static_cast<size_t>(iMid)].dDistFromB > dDistFromB)
            iLow = iMid + 1;
        else
            iHigh = iMid;
    }
    return std::min(iLow, static_cast<int>(m_clOffsets.size()) - 1);
}

// Offset of the curve from the chord at a distance from B, interpolated between table entries.
// With entries (60, offset 4) and (20, offset 2), a distance of 50 gives 4 + (50 - 60) * (2 - 4) /
// (20 - 60) = 3.5. Outside the chord m_eContinuation decides; an empty table gives 0.
double CGuideCurvedAB::dComputeCurveOffset(double dDistFromB) const
{
    if (m_clOffsets.empty())
        return 0.0;
    if (dDistFromB >= 0.0 && dDistFromB <= m_dABLength) {
        const int iFirst = iGetOffsetIndex(dDistFromB);
        const SCurveOffset& stFound = m_clOffsets[static_cast<size_t>(iFirst)];
        // There is no entry before A to interpolate from, and a found distance above the given one
        // means the index was clamped to the last entry.
        if (iFirst == 0 || stFound.dDistFromB > dDistFromB)
            return stFound.dOffset;
        const SCurveOffset& stBefore = m_clOffsets[static_cast<size_t>(iFirst - 1)];
        const double dSpan = stFound.dDistFromB - stBefore.dDistFromB;
        if (dSpan == 0.0)
            return stFound.dOffset;
        return stBefore.dOffset + (dDistFromB - stBefore.dDistFromB) * (stFound.dOffset - stBefore.dOffset) / dSpan;
    }
    switch (m_eContinuation) {
    case I_CONTINUE_AB:
        // The continuation follows the chord itself, so its offset is zero; this can make a step
        // at an end whose segment is not parallel to the chord.
        return 0.0;
    case I_CONTINUE_HEADING:
        if (dDistFromB > m_dABLength)
            return m_bFlatA ? 0.0 : m_dSlopeA * (dDistFromB - m_dABLength);
        if (dDistFromB < 0.0)
            return m_bFlatB ? 0.0 : m_dSlopeB * dDistFromB;
        return 0.0; // not a number
    }
    assert(false);
    return 0.0;
}

void CGuideCurvedAB::vUpdatePositionOnPass(const CPosition& clPosition, double dHeading)
{
    vUpdatePosition(clPosition, dHeading, false);
}

bool CGuideCurvedAB::bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading)
{
    const long lBefore = m_lPass;
    vUpdatePosition(clPosition, dHeading, true);
    return m_lPass != lBefore;
}

// Computes side, distance, bearing and steering direction to the followed pass, after optionally
// switching to the nearest one. Pass p lies at offset -p x width, so positive passes are right of
// A to B. With width 10 and d = -26, the nearest pass is -trunc(-3.1) = 3, at -30; dp is then -4
// and the pass lies 4 m to the right.
void CGuideCurvedAB::vUpdatePosition(const CPosition& clPosition, double dHeading, bool bAllowSwitch)
{
    assert(m_dBoomWidth > 0.0);
    assert(eState==I_DATA_CLOSED);
    const double dW = m_dBoomWidth;
    const double d = dCrossTrackToCurve(clPosition);
    const double dSign = d < 0.0 ? -1.0 : 1.0;
    if (bAllowSwitch) {
        // The vehicle's distance from the pass it follows (both offsets left positive).
        const double dFromPass = std::fabs(-static_cast<double>(m_lPass) * dW - d);
        // Beyond a steep continuation the offset grows without bound: no pass out there.
        const double dNearest = -std::trunc(dSign * (std::fabs(d) + 0.5 * dW) / dW);
        // The switch distance keeps the pass from flipping back and forth near the midline between
        // two passes. The limit is tested while the value is still a double, because converting
        // one too large for a long is undefined.
        if (dFromPass > m_dSwitchDistance && std::fabs(dNearest) <= static_cast<double>(I_MAX_PASS)) {
            const long lNearest = static_cast<long>(dNearest);
            if (lNearest != m_lPass) {
                m_lPass = lNearest;
                if (m_bWindowed)
                    vUpdateWindows(iGetOffsetIndex(dGetDistFromB(clPosition)) / m_iWindowPoints + 1, true);
            }
        }
    }
    const double dp = -static_cast<double>(m_lPass) * dW - d;
    // m_eSide is the side of the pass the vehicle is on, so the bearing to the line points the
    // opposite way: right of the pass means a quarter turn left, written as three quarters of a
    // turn right.
    if (dp >= 0.0) {
        m_eSide = Right;
        m_dBearingToLine = dWrapOnce(m_dHeading + 3.0 * I_HALF_PI);
    } else {
        m_eSide = Left;
        m_dBearingToLine = dWrapOnce(m_dHeading + I_HALF_PI);
    }
    m_dDistance = std::fabs(dp);
    m_eDirection = eSteeringDirection(m_dDistance, dHeading, m_dBearingToLine);
    // Windows count from 1, hence the + 1. After a pass switch this second call sees the same
    // window and leaves the fresh requests alone.
    if (m_bWindowed && !m_clOffsets.empty())
        vUpdateWindows(iGetOffsetIndex(dGetDistFromB(clPosition)) / m_iWindowPoints + 1, false);
}

// Keeps up to three window numbers to be sent, with 0 for a free slot. A new pass, a first call or
// a jump requests the window and the next two in the direction of travel: from 8 to 5 gives 5, 4,
// 3, and from 1 to 4 of 5 windows gives 4, 5, 0. A move to a neighbour adds just the window beyond
// it.
void CGuideCurvedAB::vUpdateWindows(int iWindow, bool bPassChanged)
{
    assert(iWindow > 0);
    const int iStep = iWindow - m_iCurrentWindow;
    if (bPassChanged || m_iCurrentWindow == 0 || std::abs(iStep) > 1) {
        // Running backwards needs a window above 2, otherwise the third request would fall below
        // window 1.
        const int iDir = (iStep < 0 && iWindow > 2) ? -1 : 1;
        for (int i = 0; i < 3; ++i) {
            const int iRequest = iWindow + i * iDir;
            m_aiWindowRequests[i] = iRequest <= m_iNumTrimbleWindows ? iRequest : 0;
        }
    } else if (iStep != 0) {
        const int iBeyond = iWindow + iStep;
        if (iBeyond >= 1 && iBeyond <= m_iNumTrimbleWindows)
            for (int& riRequest : m_aiWindowRequests)
                if (riRequest == 0) {
                    // If all three slots are still waiting, the new request is not stored.
                    riRequest = iBeyond;
                    break;
                }
    }
    m_iCurrentWindow = iWindow;
}

// The stored offsets are measured from the chord, so the chord is rebuilt from the moved ends.
// Coinciding ends define no line and leave the old one in place.
bool CGuideCurvedAB::bShift(double dBearing, double dDistance)
{
    const bool bMoved = CGeoDataSet::bShift(dBearing, dDistance);
    if (bMoved && uiCount >= 2 && !(pstFirst->clPosition.dEasting == pstLast->clPosition.dEasting &&
                                    pstFirst->clPosition.dNorthing == pstLast->clPosition.dNorthing))
        m_stChord = Guidance::stMakePrecomputes(pstFirst->clPosition, pstLast->clPosition);
    return bMoved;
}

void CGuideCurvedAB::vSetCheckMemory(bool bCheck)
{
    m_bCheckMemory = bCheck;
    if (!bCheck)
        m_bOutOfMemory = false;
}

bool CGuideCurvedAB::bOutOfMemory() const { return m_bOutOfMemory; }

// Moves a point of the recorded curve to the pass k places from the current one: on pass 2 with k
// = 1 it moves by three pass offsets.
xy CGuideCurvedAB::clPassPoint(const xy& p, int k) const
{
    const double dPasses = static_cast<double>(m_lPass + k);
    return xy(p.x + dPasses * m_dPassOffsetX, p.y + dPasses * m_dPassOffsetY);
}

xy CGuideCurvedAB::clExtensionPointA(double dDistance) const
{
    const double dAngle = m_eContinuation == I_CONTINUE_HEADING ? m_dLeaveAngleA : m_dChordAngle + I_PI;
    return Guidance::clPointAt(stXY(m_clStartPos), dAngle, dDistance, Guidance::I_DIRECTION);
}

xy CGuideCurvedAB::clExtensionPointB(double dDistance) const
{
    const double dAngle = m_eContinuation == I_CONTINUE_HEADING ? m_dLeaveAngleB : m_dChordAngle;
    return Guidance::clPointAt(stXY(m_clEndPos), dAngle, dDistance, Guidance::I_DIRECTION);
}

// Builds the polyline of the recorded curve, without any pass offset, for the stretch covered by
// four corner points. A spare entry on the A side and the extension points carry the line past the
// covered stretch. Fewer than two table entries give an empty result.
std::vector<xy> CGuideCurvedAB::clGetCurvePoints(const xy* pstCorners) const
{
    std::vector<xy> clPoints;
    if (m_clOffsets.size() < 2)
        return clPoints;
    double dMin = Guidance::dLineValue(pstCorners[0], m_stBoundaryB);
    double dMax = dMin;
    for (int i = 1; i < 4; ++i) {
        const double dS = Guidance::dLineValue(pstCorners[i], m_stBoundaryB);
        dMin = std::min(dMin, dS);
        dMax = std::max(dMax, dS);
    }
    int iMaxFirst = 0, iMaxSecond = 0, iMinFirst = 0, iMinSecond = 0;
    // Distances fall along the table, so the largest distance gives the first index and the
    // smallest the last.
    vFindOffsets(dMax, iMaxFirst, iMaxSecond);
    vFindOffsets(dMin, iMinFirst, iMinSecond);
    const int iLastIndex = static_cast<int>(m_clOffsets.size()) - 1;
    int iFirst = iMaxFirst - 1;
    const int iLast = std::min(iMinFirst + 1, iLastIndex);
    // Long enough for an extension along the chord to pass the farthest corner from either end.
    const double dExtend = m_dABLength + std::max(std::fabs(dMin), std::fabs(dMax));
    if (iFirst <= 0) {
        clPoints.push_back(clExtensionPointA(dExtend));
        iFirst = 0;
    }
    for (int i = iFirst; i <= iLast; ++i)
        clPoints.push_back(stXY(*m_clOffsets[static_cast<size_t>(i)].pclPosition));
    if (iLast == iLastIndex)
        clPoints.push_back(clExtensionPointB(dExtend));
    return clPoints;
}

void CGuideCurvedAB::vGetPassOffset(double* pdX, double* pdY) const
{
    *pdX = m_dPassOffsetX;
    *pdY = m_dPassOffsetY;
}

int CGuideCurvedAB::iGetOffsetCount() const { return static_cast<int>(m_clOffsets.size()); }

double CGuideCurvedAB::dGetCurveBearing(double dDistFromB) const
{
    if (m_clOffsets.size() < 2)
        return m_dHeading;
    // Index 0 has no entry before it, so the first segment also serves positions at or beyond A;
    // the clamped index does the same for the last segment beyond B. The bearing runs from A
    // towards B.
    const size_t i = static_cast<size_t>(std::max(1, iGetOffsetIndex(dDistFromB)));
    const CPosition& clFrom = *m_clOffsets[i - 1].pclPosition;
    const CPosition& clTo = *m_clOffsets[i].pclPosition;
    return CCogo::dBearing(clFrom.dEasting, clFrom.dNorthing, clTo.dEasting, clTo.dNorthing);
}

double CGuideCurvedAB::dGetCurveBearing(const CPosition& clPosition) const
{
    return dGetCurveBearing(Guidance::dLineValue(clPosition, m_stBoundaryB));
}

void CGuideCurvedAB::vGetLineRefPoint(double* pdEasting, double* pdNorthing, double* pdHeading, int iEnd) const
{
    assert(iInitialized());
    const xy p = clPassPoint(stXY(iEnd == 1 ? m_clStartPos : m_clEndPos), 0);
    *pdEasting = p.x;
    *pdNorthing = p.y;
    *pdHeading = m_dHeading;
}

// Call it before vEndCurve, which applies the spacing and counts the windows. At least one point
// per window is enforced because the point count is used as a divisor.
void CGuideCurvedAB::vEnableWindows(int iPoints, float fSpacing)
{
    m_bWindowed = true;
    m_iWindowPoints = std::max(1, iPoints);
    m_fWindowSpacing = fSpacing;
}

// Fills pstOut with the window's entries moved to the current pass and returns how many there are.
// The caller provides room for m_iWindowPoints positions; the last window may hold fewer, such as
// 5 when 45 entries are split by 20.
int CGuideCurvedAB::iGetTrimbleWindowData(CPosition::SLatLonPos* pstOut, int iWindow) const
{
    const int iWindowOrdinal = iWindow;
    assert(iWindowOrdinal);
    const int iStartIndex = m_iWindowPoints * (iWindow - 1);
    assert(iStartIndex >= 0);
    assert(iStartIndex < int(m_clOffsets.size()));
    assert(m_clOffsets.size());
    assert(m_iNumTrimbleWindows);
    int iCount = 0;
    for (int i = iStartIndex; i < static_cast<int>(m_clOffsets.size()) && iCount < m_iWindowPoints; ++i, ++iCount) {
        const xy p = clPassPoint(stXY(*m_clOffsets[static_cast<size_t>(i)].pclPosition), 0);
        CPosition(p.x, p.y, -1, -1).iGetLatLonPos(&pstOut[iCount]);
    }
    return iCount;
}

int CGuideCurvedAB::iGetWindowRequest() const
{
    for (int iRequest : m_aiWindowRequests)
        if (iRequest != 0)
            return iRequest;
    return 0;
}

// Frees the same slot that iGetWindowRequest reports, the first one in use, so the two work as a
// pair: read a request, serve it, clear it.
void CGuideCurvedAB::vClearWindowRequest()
{
    for (int& riRequest : m_aiWindowRequests)
        if (riRequest != 0) {
            riRequest = 0;
            return;
        }
}

// The first distance is the larger one, since entries run from A to B. Indices are clamped, so a
// window number past the end yields the distance of B twice.
void CGuideCurvedAB::vGetWindowRange(int iWindow, double* pdFirst, double* pdLast) const
{
    assert(iWindow > 0 && !m_clOffsets.empty());
    const int iLastIndex = static_cast<int>(m_clOffsets.size()) - 1;
    const int iStart = std::min(m_iWindowPoints * (iWindow - 1), iLastIndex);
    const int iEnd = std::min(iStart + m_iWindowPoints - 1, iLastIndex);
    *pdFirst = m_clOffsets[static_cast<size_t>(iStart)].dDistFromB;
    *pdLast = m_clOffsets[static_cast<size_t>(iEnd)].dDistFromB;
}

void CGuideCurvedAB::vWriteStart(CAgFile* pclTarget)
{
    char acLine[CDefine::I_MAXLENGTH];
    int iLength = 0;
    {
        // Commas separate the fields, so a decimal comma in the width would shift all the fields
        // after it; the locale object lives only for the formatting.
        CNumericLocale clLocale;
        iLength = std::snprintf(acLine, sizeof acLine, "%s,%d,%6.5f,%ld,%ld,%ld,%d,\"%s\"",
                                ucFormat <= 2 ? I_KEY_START_U : I_KEY_START, static_cast<int>(uiID), m_dBoomWidth,
                                m_lMinPass, m_lMaxPass, m_lPass, m_bActive ? 1 : 0, m_strName.c_str());
    }
    // A line that did not fit, for instance because of a long name, is not written at all and
    // counts as a write failure.
    if (iLength < 0 || iLength >= static_cast<int>(sizeof acLine) ||
        pclTarget->iPutString(acLine, true) != CFileBase::I_RES_SUCCESS)
        m_iWriteResult = CFileBase::I_RES_WRITE_FAILED;
}

void CGuideCurvedAB::vWriteElement(CAgFile* pclTarget, CPosition* pclPosition)
{
    CPosition::SLatLonPos stLL;
    const int iFail = pclPosition->iGetLatLonPos(&stLL);
    assert(!iFail);
    char acTail[16];
    std::snprintf(acTail, sizeof acTail, ",%d", static_cast<int>(uiID));
    if (pclTarget->iPutKeyedPosStringFaster(I_KEY_POINT, &stLL, acTail) != CAgFile::I_RES_SUCCESS)
        m_iWriteResult = CFileBase::I_RES_WRITE_FAILED;
}

int CGuideCurvedAB::iWriteToFile(CAgFile* pclDataFile)
{
    assert(pclDataFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclDataFile->CBasicFile::iOpen(CFileBase::Write));
    if (eState != I_DATA_CLOSED)
        return I_RES_NO_ELEMENT;
    // The write helpers only ever set this to a failure, so an error in any line survives later
    // successful writes and reaches the caller.
    m_iWriteResult = I_RES_SUCCESS;
    vWriteStart(pclDataFile);
    for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext)
        vWriteElement(pclDataFile, &pst->clPosition);
    assert(0 != uiID);
    char acLine[32];
    std::snprintf(acLine, sizeof acLine, "%s,%d", I_KEY_END, static_cast<int>(uiID));
    if (pclDataFile->iPutString(acLine, true) != CFileBase::I_RES_SUCCESS)
        m_iWriteResult = CFileBase::I_RES_WRITE_FAILED;
    return m_iWriteResult;
}

// Reads one curve from its header to its end line. An unusable header also returns success, but no
// curve is built; a caller that needs one must look at the object's state.
int CGuideCurvedAB::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Read));
    char acLine[CDefine::I_MAXLENGTH];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CFileBase::I_RES_SUCCESS)
        return I_RES_SUCCESS;
    if (std::strncmp(acLine, I_KEY_START, I_PREFIX) != 0 || std::strlen(acLine) <= 9)
        return I_RES_SUCCESS;
    int iID = 0;
    int iActive = 0;
    int iFields = 0;
    {
        CNumericLocale clLocale;
        // Skips the six-character keyword and its comma. In "$SGT__,7,12.00000,-3,5,0,1" this
        // yields number 7, width 12, passes -3 to 5, current pass 0, active.
        iFields = std::sscanf(acLine + 7, "%d,%lf,%ld,%ld,%ld,%d", &iID, &m_dBoomWidth, &m_lMinPass, &m_lMaxPass,
                              &m_lPass, &iActive);
    }
    if (iFields != I_HEADER_FIELDS)
        return I_RES_SUCCESS;
    // A width that gives no passes would stop the program when the curve is
    // ended, a pass number out of range overflows and a curve without a
    // number cannot be written back: such a header is unusable like one that
    // does not parse.
    if (iID == 0 || !(m_dBoomWidth >= CDefine::SMALL) || !bPassesUsable(m_lMinPass, m_lMaxPass, m_lPass)) {
        std::cerr << "$PVLT,DBG,curved line: header refused: " << acLine << std::endl;
        return I_RES_SUCCESS;
    }
    if (acLine[5] == 'U')
        ucFormat = 2;
    vSetID(static_cast<unsigned int>(iID));
    vSetBoomWidth(m_dBoomWidth);
    vClearCurve();
    vSetActive(iActive != 0);

    while (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) == CFileBase::I_RES_SUCCESS) {
        if (std::strncmp(acLine, I_KEY_END, I_PREFIX) == 0)
            break;
        CPosition::SLatLonPos stLL;
        if (std::strncmp(acLine, I_KEY_POINT, I_PREFIX) != 0 ||
            CAgFile::iGetKeyedPosStringFaster(acLine, nullptr, &stLL, nullptr) != CAgFile::I_RES_SUCCESS ||
            !CPosition::bLatLonUsable(stLL) || !CPosition::bNearFrame(stLL.dLongitude) ||
            CGPSPosition::bIsUnreal(&stLL)) {
            // Not a point of this curve (a point at 0, 0, 0 is the writer's
            // "no position", written without coordinates): leave the line
            // for the set's reader (it may start the next object of a file
            // cut short).
            pclFile->vRewindLine();
            break;
        }
        CPosition clPoint(&stLL);
        // Loaded points take the same way as recorded ones, so a record tolerance in force thins
        // them too.
        vAddElement(&clPoint, true);
    }
    // Also reached when the end line is missing, so the points read before the break still form a
    // curve if their ends differ.
    vEndCurve();
    return I_RES_SUCCESS;
}
