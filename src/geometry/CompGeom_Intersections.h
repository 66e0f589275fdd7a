// Every point where two or more segments of a set meet, found in one sweep of
// a horizontal line from the top of the plane (largest y) downward: an event
// queue of points, a status of the segments crossing the sweep line ordered
// from left to right, and new events only between neighbours in the status.
// Coordinates in metres; exact comparisons unless a tolerance is named.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

#include <vector>

namespace CompGeom {

// Sweep order: larger y first; on equal y, smaller x first.
bool bSweepBefore(const xy& p, const xy& q);

// Segments ordered by their upper ends in sweep order, then by their lower ends.
bool bSegmentBefore(const line& a, const line& b);
struct SSegmentBefore {
    bool operator()(const line& a, const line& b) const { return bSegmentBefore(a, b); }
};

// *pclTarget = clPoint.
void vWritePoint(xy* pclTarget, const xy& clPoint);

// Index (from iStart on) of the segment of clSegments whose direction makes
// the smallest turn from s's direction, the turn wrapped into [0, 2 pi) and
// reduced by pi when above pi; segments equal to s or to s reversed are
// skipped, ties keep the earlier index. -1 when clSegments holds fewer than
// two segments, iStart is past its end or nothing qualifies.
int iSmallestTurn(const line& s, const std::vector<line>& clSegments, bool bCounterClockwise, int iStart);

namespace Intersections {

// The sweep order as an operator for this namespace.
inline bool operator<(const xy& p, const xy& q) { return bSweepBefore(p, q); }
struct SSweepOrder {
    bool operator()(const xy& p, const xy& q) const { return bSweepBefore(p, q); }
};

// One meeting point and the segments through it.
struct SIntersection {
    xy clPoint;
    std::vector<line> clSegments;
};
using CIntersections = std::vector<SIntersection>;

// Orders the status: the segments as they cross the horizontal line through
// the current sweep point, from left to right. Every copy of a comparer
// shares one sweep point, so the sweep moves it once for the whole status.
class CStatusStructureComparer {
public:
    class CSharedCompare {
    public:
        // 0: a lies left of b, 1: b lies left of a, 2: equivalent.
        int iCompare(const line& a, const line& b) const;
        // One more owner.
        CSharedCompare* pclCopy();
        // One owner less; the object deletes itself when none is left.
        // Returns the owners left.
        int iUncopy();

        xy m_clPoint;        // current sweep point
        int m_iRefCount = 1;
        double m_dTolerance = 1e-10;

    private:
        int iTieBreak(const line& a, const line& b) const;
    };

    CStatusStructureComparer();
    CStatusStructureComparer(const CStatusStructureComparer& o);
    CStatusStructureComparer& operator=(const CStatusStructureComparer& o);
    ~CStatusStructureComparer();

    bool operator()(const line& a, const line& b) const { return m_pclShared->iCompare(a, b) == 0; }
    int iCompare(const line& a, const line& b) const { return m_pclShared->iCompare(a, b); }
    xy* pclSweepPoint() const { return &m_pclShared->m_clPoint; }

private:
    CSharedCompare* m_pclShared; // shared by every copy; freed by the last one
};

// Source of the input segments.
class CFindIntersectionInputIteratorBase {
public:
    virtual ~CFindIntersectionInputIteratorBase() = default;
    virtual void vAdvance() = 0;
    virtual line stCurrent() const = 0;
    virtual bool bAtEnd() const = 0;
};

// The segment an element of an input list begins with.
inline const line& clSegmentOf(const line& l) { return l; }

// Input over a pair of list iterators; clSegmentOf must give the segment of
// an element (found by argument-dependent lookup for element types of other
// namespaces).
template <class TIterator>
class CFindIntersectionInputIterator : public CFindIntersectionInputIteratorBase {
public:
    CFindIntersectionInputIterator(TIterator itCurrent, TIterator itEnd) : m_itCurrent(itCurrent), m_itEnd(itEnd) {}
    void vAdvance() override { ++m_itCurrent; }
    line stCurrent() const override { return clSegmentOf(*m_itCurrent); }
    bool bAtEnd() const override { return m_itCurrent == m_itEnd; }

private:
    TIterator m_itCurrent;
    TIterator m_itEnd;
};

// Fills clResult (its previous content replaced) with every point where more
// than one segment meets, in sweep order. With bInteriorOnly each record
// lists only the segments that pass through the point; otherwise also those
// that begin or end there. dTolerance: how far above the sweep line a new
// crossing to the right of the current point may lie and still be taken.
// Segments with a coordinate that is not finite are left out.
void vFindIntersections(CIntersections& clResult, CFindIntersectionInputIteratorBase& clInput, bool bInteriorOnly,
                        double dTolerance);

} // namespace Intersections
} // namespace CompGeom
