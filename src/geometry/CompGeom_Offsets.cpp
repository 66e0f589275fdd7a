/*
 * Turns a polyline into a left and a right outline at a given distance. The helper's constructor
 * shifts the source segments sideways, joins or bridges the copies into two chains, passes the
 * combined list to the sweep, then indexes the meeting points and list entries by segment. The
 * outline walks look entries up by segment value, so segments must not change after construction.
 * A walk prefers the nearest turn ahead, then the join with the neighbouring entry, and otherwise
 * stops; it leaves behind the passed flags that bVisited reads.
 */
#include "geometry/CompGeom_Offsets.h"

#include "geometry/Constants.h"
#include "geometry/GeometryText.h"
#include "geometry/SegmentIntersection.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <set>
#include <tuple>

namespace CompGeom {
namespace Offsets {

using namespace Primitives;

namespace {

constexpr double I_MIN_LENGTH_SQUARED = 1e-6; // m²: shorter offset segments are dropped
constexpr double I_SWEEP_TOLERANCE = 1e-10;

ESide eSideOf(int iSide) { return iSide == 0 ? Left : Right; }

// A joined segment first moves the end of the last entry to its start, so
// that each copy ends exactly where the next begins.
void vAppend(COffsetSegmentInfoList& clChain, const line& s, int iSide, bool bJoined)
{
    // Returning before the join leaves the last entry's end where it was. The limit is on the
    // square: 0.5 mm gives 2.5e-7 and is dropped, 2 mm gives 4e-6 and is kept.
    if (dLengthSquared(s) <= I_MIN_LENGTH_SQUARED)
        return;
    if (bJoined && !clChain.empty())
        clChain.back().stSegment.p1 = s.p0;
    SOffsetSegmentInfo stEntry;
    stEntry.stSegment = s;
    stEntry.iSide = iSide;
    clChain.push_back(stEntry);
}

bool& bPassedFlag(SOffsetSegmentInfo& st, int iSide) { return iSide == 0 ? st.bPassedLeft : st.bPassedRight; }

} // namespace

std::pair<line, line> clOffsetPair(const line& s, double d)
{
    // The added quarter turn makes +d the left copy and -d the right one, both running the way s
    // runs. For (0,0)->(10,0) and d = 2 they are (0,2)->(10,2) and (0,-2)->(10,-2).
    const double a = dDirection(s.p0, s.p1) + I_HALF_PI;
    return {line(clPolarPoint(s.p0, a, d), clPolarPoint(s.p1, a, d)),
            line(clPolarPoint(s.p0, a, -d), clPolarPoint(s.p1, a, -d))};
}

namespace {

// Both ends of s give one side of L, and it is not eWhich.
bool bWhollyOnOtherSide(const line& s, const line& L, ESide eWhich)
{
    // Two ends exactly on L both give Same, which differs from Left and Right, so a collinear
    // segment counts as being on the other side.
    const ESide e0 = eSide(s.p0, L);
    return e0 == eSide(s.p1, L) && e0 != eWhich;
}

} // namespace

bool bLastOnOtherSide(const COffsetSegmentInfoList& clList, const line& L, ESide eWhich)
{
    return !clList.empty() && bWhollyOnOtherSide(clList.back().stSegment, L, eWhich);
}

bool bShouldSkipCurrent(const COffsetSegmentInfoList& clList, const line& L, ESide eWhich)
{
    return !clList.empty() && bWhollyOnOtherSide(L, clList.back().stSegment, eWhich);
}

line clPreviousOfSide(const COffsetSegmentInfoList& clList, const line& L, int iSide)
{
    for (auto it = clList.rbegin(); it != clList.rend(); ++it)
        if (it->iSide == iSide)
            return it->stSegment;
    return line(L.p0 - (L.p1 - L.p0), L.p0);
}

std::pair<xy, xy> clJointPair(const CSimpleSegmentOffsetsInputIteratorBase& clInput, double d)
{
    const std::pair<line, line> stCurrent = clOffsetPair(clInput.stCurrent(), d);
    if (clInput.bHasNext()) {
        const std::pair<line, line> stNext = clOffsetPair(clInput.stNext(), d);
        xy clLeft, clRight;
        // Both sides must cross; if one does not, both joints fall back to the copies' ends.
        if (eIntersectSegments(stCurrent.first, stNext.first, clLeft, true) == Point &&
            eIntersectSegments(stCurrent.second, stNext.second, clRight, true) == Point)
            return {clLeft, clRight};
    }
    return {stCurrent.first.p1, stCurrent.second.p1};
}

bool bJoinNext(COffsetSegmentInfoList& clList, int iSide, COffsetSegmentInfoList::iterator itCurrent,
               COffsetSegmentInfoList::iterator& itNext, xy& clPoint)
{
    COffsetSegmentInfoList::iterator it = itCurrent;
    bool bFound = false;
    if (itCurrent->iSide == iSide) {
        for (++it; it != clList.end(); ++it) {
            if (it->iSide == iSide) {
                bFound = true;
                break;
            }
        }
    } else {
        // Entries of the other side are walked against their build order, so the search runs
        // towards the front of the list.
        while (it != clList.begin()) {
            --it;
            if (it->iSide != iSide) {
                bFound = true;
                break;
            }
        }
    }
    if (!bFound)
        return false;
    // itNext is set even when the lines turn out not to cross, so go by the return value.
    itNext = it;
    return eIntersectSegments(itCurrent->stSegment, it->stSegment, clPoint, true) == Point;
}

int iSmallestClockwiseTurn(const line& s, const std::vector<line>& clSegments)
{
    return iSmallestTurn(s, clSegments, false, 0);
}

void CSimpleSegmentOffsetsHelper::vBuildChain(CSimpleSegmentOffsetsInputIteratorBase& clInput, int iSide, double d,
                                              COffsetSegmentInfoList& clChain)
{
    const ESide eWhich = eSideOf(iSide);
    auto clCopy = [iSide, d](const line& s) {
        const std::pair<line, line> st = clOffsetPair(s, d);
        return iSide == 0 ? st.first : st.second;
    };
    for (; !clInput.bAtEnd(); clInput.vAdvance()) {
        line C = clCopy(clInput.stCurrent());
        const bool bHasNext = clInput.bHasNext();
        // Without a next segment N is a placeholder: b then stays Point, and the branches that
        // read N need b to be None or Parallel.
        const line N = bHasNext ? clCopy(clInput.stNext()) : line();

        // Entries lying wholly on the other side of the new copy are behind it.
        while (bLastOnOtherSide(clChain, C, eWhich)) {
            // stLast refers into the list, so C must take its start before pop_back. With
            // (0,2)->(10,2) as the sole entry and C running (10,2)->(20,2), C becomes
            // (0,2)->(20,2).
            const line& stLast = clChain.back().stSegment;
            // Copies on one line at the start of the chain would leave their
            // span uncovered once removed: the new copy takes it over.
            if (clChain.size() == 1 && eSide(stLast.p0, C) == Same && dDot(stLast.p1 - stLast.p0, C.p1 - C.p0) > 0.0 &&
                dDot(stLast.p0 - C.p0, C.p1 - C.p0) < 0.0)
                C.p0 = stLast.p0;
            clChain.pop_back();
        }

        EIntersection a = Point;
        // For an empty chain a stays Point and J is C's own start, so the first copy goes in from
        // there. J must be set after the loop above, which may move C.p0.
        xy J = C.p0;
        ELocation eJOnP = NoLocation, eJOnC = NoLocation;
        line P;
        if (!clChain.empty()) {
            P = clChain.back().stSegment;
            a = eIntersectSegmentsFull(P, C, J, eJOnP, eJOnC, false);
        }
        EIntersection b = Point;
        xy K;
        ELocation eKOnC = NoLocation, eKOnN = NoLocation;
        if (bHasNext)
            b = eIntersectSegmentsFull(C, N, K, eKOnC, eKOnN, false);

        // The copy from its joint with the previous entry. Where the previous
        // entry is parallel to it there is no joint: a connector bridges the
        // gap and the copy keeps its own start.
        auto vAppendCopy = [&]() {
            // The connector starts at P's end, so it is appended unjoined. When P.p1 and C.p0
            // coincide, vAppend drops it as too short.
            if (a == Parallel || a == Coincident) {
                vAppend(clChain, line(P.p1, C.p0), iSide, false);
                vAppend(clChain, C, iSide, false);
            } else {
                vAppend(clChain, line(J, C.p1), iSide, true);
            }
        };

        // The two empty branches below leave the last entry in place, so the next pass tests its
        // copy against that same entry.
        if (a == Point && b == Point) {
            vAppendCopy();
        } else if (a == None && eJOnP == BeforeStart && eJOnC == PastEnd) {
            // The copy lies wholly behind the previous entry.
        } else if (b == None && eKOnC == BeforeStart && (eKOnN == InSegment || eKOnN == PastEnd)) {
            // The copy vanishes inside the bend; the next copy joins the previous entry.
        } else if (b == None && eKOnC == PastEnd && (eKOnN == BeforeStart || eKOnN == InSegment)) {
            // The chain turns away from the side: a bevel to the next copy.
            vAppendCopy();
            // On the left side with d = 2, (0,0)->(10,0)->(10,-10) gives C (0,2)->(10,2) and N
            // (12,0)->(12,-10). Their lines cross at (12,2), past C's end and before N's start, so
            // the bevel is (10,2)->(12,0).
            vAppend(clChain, line(C.p1, N.p0), iSide, false);
        } else if (!(a == Parallel && b == Parallel)) {
            vAppendCopy();
        } else {
            vAppendCopy();
            vAppend(clChain, line(C.p1, N.p0), iSide, false);
        }
    }
}

CSimpleSegmentOffsetsHelper::CSimpleSegmentOffsetsHelper(CSimpleSegmentOffsetsInputIteratorBase* pclLeft,
                                                         CSimpleSegmentOffsetsInputIteratorBase* pclRight,
                                                         double dDistance)
{
    assert(pclLeft != nullptr && pclRight != nullptr);
    if (pclLeft->bAtEnd())
        return;
    vBuildChain(*pclLeft, 0, dDistance, m_clList);
    // The right chain is built in a list of its own: in m_clList its first copies would be tested
    // against, and joined to, the last left entry.
    COffsetSegmentInfoList clRightChain;
    vBuildChain(*pclRight, 1, dDistance, clRightChain);
    m_clList.splice(m_clList.end(), clRightChain);

    Intersections::CFindIntersectionInputIterator<COffsetSegmentInfoList::const_iterator> clInput(m_clList.begin(),
                                                                                                 m_clList.end());
    Intersections::vFindIntersections(m_clIntersections, clInput, false, I_SWEEP_TOLERANCE);
    for (size_t i = 0; i < m_clIntersections.size(); ++i)
        for (const line& s : m_clIntersections[i].clSegments)
            m_clPointsOnSegment[s].push_back(i);
    // emplace keeps the first of several entries with equal segments, so a left entry wins over an
    // identical right one. The list is complete by now, and its iterators stay valid while the
    // entries exist.
    for (auto it = m_clList.begin(); it != m_clList.end(); ++it)
        m_clEntryOfSegment.emplace(it->stSegment, it);
}

void CSimpleSegmentOffsetsHelper::vGetOutlines(std::pair<std::vector<xy>, std::vector<xy>>& clOutlines)
{
    vDumpIntersections(false);
    vTraceOutline(0, clOutlines.first);
    vTraceOutline(1, clOutlines.second);
}

void CSimpleSegmentOffsetsHelper::vTraceOutline(int iSide, std::vector<xy>& clPoints)
{
    auto itEntry = std::find_if(m_clList.begin(), m_clList.end(),
                                [iSide](const SOffsetSegmentInfo& st) { return st.iSide == iSide; });
    if (itEntry == m_clList.end())
        return;
    xy clCurrent = itEntry->stSegment.p0;
    clPoints.push_back(clCurrent);
    // The walk is fixed by its entry and point: coming back to a turn made
    // before would repeat the same loop for ever, so the outline closes there.
    std::set<std::tuple<const SOffsetSegmentInfo*, double, double>> clTurns;
    for (;;) {
        // The flag belongs to the walk, not to the entry's chain: a left walk on a right entry
        // sets bPassedLeft.
        bPassedFlag(*itEntry, iSide) = true;
        COffsetSegmentInfoList::iterator itNext;
        xy clPoint;
        if (bNextTurn(iSide, itEntry, clCurrent, itNext, clPoint)) {
            clPoints.push_back(clPoint);
            // The point is already in the outline here, so a closing walk ends by repeating the
            // point of the earlier turn.
            if (!clTurns.emplace(&*itNext, clPoint.x, clPoint.y).second)
                return;
        } else if (bJoinNext(m_clList, iSide, itEntry, itNext, clPoint)) {
            // Joins need no record in clTurns: they stay on one chain and follow it in one
            // direction, so a run of joins ends by itself.
            clPoints.push_back(clPoint);
        } else {
            // An entry of the other side is travelled from p1 to p0, so the walk ends at its p0.
            clPoints.push_back(itEntry->iSide == iSide ? itEntry->stSegment.p1 : itEntry->stSegment.p0);
            return;
        }
        clCurrent = clPoint;
        itEntry = itNext;
    }
}

bool CSimpleSegmentOffsetsHelper::bNextTurn(int iSide, COffsetSegmentInfoList::iterator itEntry, const xy& clCurrent,
                                            COffsetSegmentInfoList::iterator& itTurn, xy& clTurn)
{
    const line AB = itEntry->iSide == iSide ? itEntry->stSegment : clReversed(itEntry->stSegment);
    const bool bForwards = bSweepBefore(AB.p0, AB.p1);
    // q lies ahead of p in the travel direction.
    auto bAhead = [bForwards](const xy& p, const xy& q) { return bForwards ? bSweepBefore(p, q) : bSweepBefore(q, p); };
    itTurn = itEntry;
    clTurn = AB.p1;
    xy clBest = AB.p1;
    bool bTurn = false;
    const auto itPoints = m_clPointsOnSegment.find(itEntry->stSegment);
    if (itPoints == m_clPointsOnSegment.end())
        return false;
    for (size_t uiIndex : itPoints->second) {
        const Intersections::SIntersection& stRecord = m_clIntersections[uiIndex];
        // A point is not ahead of itself, so the turn just made is not taken again. On
        // (0,0)->(10,0) from (2,0), with usable points at x = 7, 4 and 9 in that order, 7 is
        // taken, 4 replaces it and 9 is skipped.
        if (!bAhead(clCurrent, stRecord.clPoint) || bAhead(clBest, stRecord.clPoint))
            continue;
        // A point without a usable target leaves clBest alone, so a farther point can still be
        // chosen.
        const int i = iSmallestTurn(AB, stRecord.clSegments, iSide == 1, 0);
        if (i < 0)
            continue;
        const auto itTarget = m_clEntryOfSegment.find(stRecord.clSegments[static_cast<size_t>(i)]);
        if (itTarget == m_clEntryOfSegment.end())
            continue;
        clTurn = stRecord.clPoint;
        clBest = stRecord.clPoint;
        itTurn = itTarget->second;
        bTurn = true;
    }
    return bTurn;
}

bool CSimpleSegmentOffsetsHelper::bVisited(const line& L, int iSide) const
{
    const auto it = m_clEntryOfSegment.find(L);
    if (it == m_clEntryOfSegment.end())
        return false;
    return iSide == 0 ? it->second->bPassedLeft : it->second->bPassedRight;
}

void CSimpleSegmentOffsetsHelper::vDumpIntersections(bool bEnabled) const { vDumpIntersections(std::cout, bEnabled); }

void CSimpleSegmentOffsetsHelper::vDumpIntersections(std::ostream& os, bool bEnabled) const
{
    if (!bEnabled)
        return;
    os << "Intersections (" << m_clIntersections.size() << "):" << std::endl;
    for (const Intersections::SIntersection& stRecord : m_clIntersections) {
        os << strPointText(stRecord.clPoint) << std::endl;
        for (const line& s : stRecord.clSegments)
            os << "  " << strSegmentText(s) << std::endl;
    }
}

} // namespace Offsets
} // namespace CompGeom
