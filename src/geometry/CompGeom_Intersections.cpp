/*
 * Reports meeting points by working through events from top to bottom. vRun queues both ends of
 * each finite segment, then takes the events in sweep order; vHandle sorts the segments at the
 * point into starting (U), ending (L) and passing (C), records them, rebuilds the status below the
 * point and lets vTestPair queue crossings of segments that have become neighbours. The status
 * order depends on a sweep point shared through the comparer, so segments through a point have to
 * leave the status before that point is moved and re-enter after it.
 */
#include "geometry/CompGeom_Intersections.h"

#include "geometry/Constants.h"
#include "geometry/Primitives.h"
#include "geometry/SegmentIntersection.h"

#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace CompGeom {

using namespace Primitives;

bool bSweepBefore(const xy& p, const xy& q) { return p.y > q.y || (p.y == q.y && p.x < q.x); }

bool bSegmentBefore(const line& a, const line& b)
{
    const xy& clUpperA = *pclUpperEnd(a);
    const xy& clUpperB = *pclUpperEnd(b);
    if (!(clUpperA == clUpperB))
        return bSweepBefore(clUpperA, clUpperB);
    return bSweepBefore(*pclLowerEnd(a), *pclLowerEnd(b));
}

void vWritePoint(xy* pclTarget, const xy& clPoint) { *pclTarget = clPoint; }

int iSmallestTurn(const line& s, const std::vector<line>& clSegments, bool bCounterClockwise, int iStart)
{
    if (clSegments.size() < 2 || iStart < 0 || static_cast<size_t>(iStart) >= clSegments.size())
        return -1;
    const line stReversed = clReversed(s);
    int iBest = -1;
    double dBest = 0.0;
    for (size_t i = static_cast<size_t>(iStart); i < clSegments.size(); ++i) {
        if (clSegments[i] == s || clSegments[i] == stReversed)
            continue;
        double dTurn = dNormalizeAngle(dTurnAngle(s, clSegments[i], bCounterClockwise));
        // Turns of pi/2 and 3 pi/2 rank alike, so the orientation of a segment does not count
        // there; an exact pi is not reduced and ranks last.
        if (dTurn > I_PI)
            dTurn -= I_PI;
        if (iBest < 0 || dTurn < dBest) {
            iBest = static_cast<int>(i);
            dBest = dTurn;
        }
    }
    return iBest;
}

namespace Intersections {

// Comparer.

int CStatusStructureComparer::CSharedCompare::iTieBreak(const line& a, const line& b) const
{
    // Settles what position and slope cannot: segments on one line, and two horizontal ones. A
    // segment and its reverse end in 2, so a status keeps just one of them.
    const xy& clLowerA = *pclLowerEnd(a);
    const xy& clLowerB = *pclLowerEnd(b);
    const xy& clUpperA = *pclUpperEnd(a);
    const xy& clUpperB = *pclUpperEnd(b);
    if (clLowerA.x != clLowerB.x)
        return clLowerA.x < clLowerB.x ? 0 : 1;
    if (clUpperA.x != clUpperB.x)
        return clUpperA.x > clUpperB.x ? 0 : 1;
    if (clLowerA.y != clLowerB.y)
        return clLowerA.y < clLowerB.y ? 0 : 1;
    return 2;
}

int CStatusStructureComparer::CSharedCompare::iCompare(const line& a, const line& b) const
{
    if (a == b)
        return 2;
    const xy& P = m_clPoint;
    const line H(P, xy(P.x + 100.0, P.y));
    const bool bHorizontalA = a.p0.y == a.p1.y;
    const bool bHorizontalB = b.p0.y == b.p1.y;

    if (!bHorizontalA && !bHorizontalB) {
        xy Xa, Xb;
        eIntersectSegments(a, H, Xa, true);
        eIntersectSegments(b, H, Xb, true);
        if (bWithinDistance(Xa, Xb, m_dTolerance)) {
            // Both meet the sweep line at one point: ordered as they lie just below it.
            const double c = dCross(*pclLowerEnd(a) - *pclUpperEnd(a), *pclLowerEnd(b) - *pclUpperEnd(b));
            // Both vectors point down, so a positive product puts b to the right of a: (-1,-1) and
            // (1,-1) give 2, hence the result 0.
            if (c > 0.0)
                return 0;
            if (c < 0.0)
                return 1;
            return iTieBreak(a, b);
        }
        return Xa.x < Xb.x ? 0 : 1;
    }
    if (bHorizontalA && bHorizontalB)
        return iTieBreak(a, b);

    xy X;
    eIntersectSegments(a, b, X, true);
    // A horizontal segment counts as lying at P.x, which is compared with where the other one
    // crosses its line; when that crossing is at P itself, the horizontal one goes last, on the
    // right.
    if (std::fabs(P.x - X.x) < m_dTolerance)
        return bHorizontalA ? 1 : 0;
    if (bHorizontalA)
        return P.x < X.x ? 0 : 1;
    return P.x < X.x ? 1 : 0;
}

CStatusStructureComparer::CSharedCompare* CStatusStructureComparer::CSharedCompare::pclCopy()
{
    assert(m_iRefCount > 0);
    ++m_iRefCount;
    return this;
}

int CStatusStructureComparer::CSharedCompare::iUncopy()
{
    assert(m_iRefCount > 0);
    const int iLeft = --m_iRefCount;
    if (iLeft == 0)
        delete this;
    return iLeft;
}

CStatusStructureComparer::CStatusStructureComparer() : m_pclShared(new CSharedCompare) {}

CStatusStructureComparer::CStatusStructureComparer(const CStatusStructureComparer& o)
    : m_pclShared(o.m_pclShared->pclCopy())
{
}

CStatusStructureComparer& CStatusStructureComparer::operator=(const CStatusStructureComparer& o)
{
    // Taken before the old one is released, so self-assignment cannot drop the count to zero.
    CSharedCompare* pclNew = o.m_pclShared->pclCopy();
    m_pclShared->iUncopy();
    m_pclShared = pclNew;
    return *this;
}

CStatusStructureComparer::~CStatusStructureComparer() { m_pclShared->iUncopy(); }

// Sweep.

namespace {

constexpr double I_NEAR = 1e-5; // how close a segment must pass to an event point to pass through it

using CStatus = std::set<line, CStatusStructureComparer>;
using CQueue = std::map<xy, std::vector<line>, SSweepOrder>;

// Exact order of segments, for counting distinct ones.
struct SExactOrder {
    bool operator()(const line& a, const line& b) const
    {
        return std::tie(a.p0.x, a.p0.y, a.p1.x, a.p1.y) < std::tie(b.p0.x, b.p0.y, b.p1.x, b.p1.y);
    }
};

bool bFinite(const line& l)
{
    return std::isfinite(l.p0.x) && std::isfinite(l.p0.y) && std::isfinite(l.p1.x) && std::isfinite(l.p1.y);
}

// s passes within I_NEAR of P without an end within I_NEAR of it.
bool bPassesThrough(const line& s, const xy& P)
{
    // The margin matters for horizontal and vertical segments, whose box has no height or no
    // width.
    if (P.x < std::fmin(s.p0.x, s.p1.x) - I_NEAR || P.x > std::fmax(s.p0.x, s.p1.x) + I_NEAR ||
        P.y < std::fmin(s.p0.y, s.p1.y) - I_NEAR || P.y > std::fmax(s.p0.y, s.p1.y) + I_NEAR)
        return false;
    return dDistanceToSegment(s, P, nullptr) <= I_NEAR && !bWithinDistance(s.p0, P, I_NEAR) &&
           !bWithinDistance(s.p1, P, I_NEAR);
}

class CSweep {
public:
    CSweep(CIntersections& clResult, bool bInteriorOnly, double dTolerance)
        : m_clResult(clResult), m_bInteriorOnly(bInteriorOnly), m_dTolerance(dTolerance), m_clStatus(m_clComparer)
    {
    }

    void vRun(CFindIntersectionInputIteratorBase& clInput)
    {
        for (; !clInput.bAtEnd(); clInput.vAdvance()) {
            const line s = clInput.stCurrent();
            // A NaN compares false both ways and would break the ordering of the queue.
            if (!bFinite(s))
                continue;
            m_clQueue[*pclUpperEnd(s)].push_back(s);
            // operator[] creates the lower event with an empty list, or leaves an existing list as
            // it is.
            m_clQueue[*pclLowerEnd(s)];
        }
        while (!m_clQueue.empty()) {
            const auto it = m_clQueue.begin();
            // Copied and taken out first, because vHandle may add to the queue; P is marked as
            // handled beforehand so that vTestPair cannot queue it again.
            const xy P = it->first;
            const std::vector<line> clList = std::move(it->second);
            m_clQueue.erase(it);
            m_clHandled.insert(P);
            vHandle(P, clList);
        }
    }

private:
    void vHandle(const xy& P, const std::vector<line>& clList)
    {
        // A comparer of its own: U, L and C are ordered at P while the status still stands at the
        // previous point.
        CStatusStructureComparer clHere;
        vWritePoint(clHere.pclSweepPoint(), P);
        CStatus U(clHere), L(clHere), C(clHere);
        // A crossing event lists segments that began higher up; they are left out of U and found
        // in the status as L or C.
        for (const line& s : clList)
            if (*pclUpperEnd(s) == P)
                U.insert(s);
        std::vector<CStatus::iterator> clLeaving;
        // The full status is scanned, so segments that pass within I_NEAR are found whatever their
        // place in the order.
        for (auto it = m_clStatus.begin(); it != m_clStatus.end(); ++it) {
            if (*pclLowerEnd(*it) == P) {
                L.insert(*it);
                clLeaving.push_back(it);
            } else if (bPassesThrough(*it, P)) {
                C.insert(*it);
                clLeaving.push_back(it);
            }
        }

        std::set<line, SExactOrder> clDistinct(U.begin(), U.end());
        clDistinct.insert(L.begin(), L.end());
        clDistinct.insert(C.begin(), C.end());
        // Counted by coordinates: the free end of a lone segment gives 1 and no record, two
        // segments crossing give 2.
        if (clDistinct.size() > 1) {
            SIntersection stRecord;
            stRecord.clPoint = P;
            // Two segments that merely share an end still give a record when bInteriorOnly is set,
            // with an empty list.
            if (!m_bInteriorOnly) {
                stRecord.clSegments.assign(U.begin(), U.end());
                stRecord.clSegments.insert(stRecord.clSegments.end(), L.begin(), L.end());
            }
            stRecord.clSegments.insert(stRecord.clSegments.end(), C.begin(), C.end());
            m_clResult.push_back(std::move(stRecord));
        }

        // Erasing by iterator compares nothing. Segments crossing at P swap sides below it, so
        // keeping them in while the point moves would leave the set out of order.
        for (const auto& it : clLeaving)
            m_clStatus.erase(it);
        vWritePoint(m_clComparer.pclSweepPoint(), P);
        // U and C, as they lie just below P. A segment without length has no
        // extent below its point and stays out of the status.
        CStatus clEntering(clHere);
        for (const line& s : U)
            if (dLengthSquared(s) > 0.0)
                clEntering.insert(s);
        clEntering.insert(C.begin(), C.end());
        for (const line& s : clEntering)
            m_clStatus.insert(s);

        // Nothing continues below P, so the segments on its two sides become neighbours and may
        // cross further down.
        if (clEntering.empty()) {
            const line* pclLeft = nullptr;
            const line* pclRight = nullptr;
            vNeighboursOf(P, pclLeft, pclRight);
            if (pclLeft != nullptr && pclRight != nullptr)
                vTestPair(*pclLeft, *pclRight, P);
            return;
        }
        // Segments entering at P already meet there, so just the outermost two are tested, against
        // their outer neighbours.
        const auto itLeftmost = m_clStatus.find(*clEntering.begin());
        if (itLeftmost != m_clStatus.end() && itLeftmost != m_clStatus.begin())
            vTestPair(*std::prev(itLeftmost), *itLeftmost, P);
        const auto itRightmost = m_clStatus.find(*clEntering.rbegin());
        if (itRightmost != m_clStatus.end() && std::next(itRightmost) != m_clStatus.end())
            vTestPair(*itRightmost, *std::next(itRightmost), P);
    }

    // The last status segment that meets the sweep line left of P and the
    // first one that meets it right of P (horizontal ones meet it nowhere).
    void vNeighboursOf(const xy& P, const line*& pclLeft, const line*& pclRight) const
    {
        const line H(P, xy(P.x + 100.0, P.y));
        for (const line& s : m_clStatus) {
            if (s.p0.y == s.p1.y)
                continue;
            xy X;
            eIntersectSegments(s, H, X, true);
            if (X.x > P.x) {
                pclRight = &s;
                return;
            }
            // Overwritten while walking right, so the last one left of P remains.
            if (X.x < P.x)
                pclLeft = &s;
        }
    }

    void vTestPair(const line& s1, const line& s2, const xy& P)
    {
        xy X;
        if (eIntersectSegments(s1, s2, X, false) != Point)
            return;
        // With P (5,10) and a tolerance of 0.001, X (8,10.0005) is taken but (3,10.0005) is not.
        const bool bAhead = (std::fabs(P.y - X.y) < m_dTolerance && P.x < X.x) || P.y > X.y;
        // A point handled already is not taken again: the walk could otherwise
        // come back to a point just above the sweep line for ever.
        if (!bAhead || m_clQueue.count(X) != 0 || m_clHandled.count(X) != 0)
            return;
        // What counts is that the event exists; vHandle finds both segments again in the status.
        m_clQueue[X] = {s1, s2};
    }

    CIntersections& m_clResult;
    const bool m_bInteriorOnly;
    const double m_dTolerance;
    // Must be declared before m_clStatus, which copies it on construction and so shares its sweep
    // point.
    CStatusStructureComparer m_clComparer;
    CStatus m_clStatus;
    CQueue m_clQueue;
    std::set<xy, SSweepOrder> m_clHandled;
};

} // namespace

void vFindIntersections(CIntersections& clResult, CFindIntersectionInputIteratorBase& clInput, bool bInteriorOnly,
                        double dTolerance)
{
    clResult.clear();
    CSweep(clResult, bInteriorOnly, dTolerance).vRun(clInput);
}

} // namespace Intersections
} // namespace CompGeom
