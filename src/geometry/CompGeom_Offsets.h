// Offset outlines of a polyline on both sides at a distance (metres): a chain
// of offset segments is built for each side, every meeting point of those
// segments is found in one sweep, and one outline of points is traced per
// side through the segments, turning at every meeting point onto the
// segment with the smallest turn.
#pragma once

#include "geometry/CompGeom_Intersections.h"
#include "geometry/Primitives.h"
#include "geometry/line.h"
#include "geometry/xy.h"

#include <cassert>
#include <iosfwd>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace CompGeom {
namespace Offsets {

// One offset segment and the side (0 left, 1 right) it was built for.
struct SOffsetSegmentInfo {
    line stSegment;
    int iSide = 0;
    bool bPassedLeft = false;  // passed by the left outline walk
    bool bPassedRight = false; // passed by the right outline walk
};
// Left chain first, then right chain, each in the order built.
using COffsetSegmentInfoList = std::list<SOffsetSegmentInfo>;

// The segment an entry begins with (the sweep's input reads it).
inline const line& clSegmentOf(const SOffsetSegmentInfo& st) { return st.stSegment; }

// Source polyline, walked from its first segment to its last.
class CSimpleSegmentOffsetsInputIteratorBase {
public:
    virtual ~CSimpleSegmentOffsetsInputIteratorBase() = default;
    virtual void vAdvance() = 0;
    virtual line stCurrent() const = 0;
    virtual line stNext() const = 0;
    virtual bool bHasNext() const = 0;
    virtual bool bAtEnd() const = 0;
};

// Input over a range of segments held by the caller.
class CSegmentRangeInputIterator : public CSimpleSegmentOffsetsInputIteratorBase {
public:
    CSegmentRangeInputIterator(const line* pclFirst, const line* pclEnd) : m_pclCurrent(pclFirst), m_pclEnd(pclEnd) {}
    void vAdvance() override { ++m_pclCurrent; }
    line stCurrent() const override { return *m_pclCurrent; }
    line stNext() const override
    {
        assert(bHasNext());
        return m_pclCurrent[1];
    }
    bool bHasNext() const override { return m_pclEnd - m_pclCurrent > 1; }
    bool bAtEnd() const override { return m_pclCurrent == m_pclEnd; }

private:
    const line* m_pclCurrent;
    const line* m_pclEnd;
};

// The two copies of a segment at distance d: left first, then right.
std::pair<line, line> clOffsetPair(const line& s, double d);
// Both ends of the list's last entry lie on one side of L, and it is not eSide.
bool bLastOnOtherSide(const COffsetSegmentInfoList& clList, const line& L, Primitives::ESide eSide);
// The segment lies wholly on the far side (not eSide) of the list's last entry.
bool bShouldSkipCurrent(const COffsetSegmentInfoList& clList, const line& L, Primitives::ESide eSide);
// The last entry of the side; without one, the segment of the same direction
// and length that ends at L's start.
line clPreviousOfSide(const COffsetSegmentInfoList& clList, const line& L, int iSide);
// The joint points of the current segment with the next one, left then right:
// the crossings of the copies' lines, or the copies' ends when no segment
// follows or the lines are parallel.
std::pair<xy, xy> clJointPair(const CSimpleSegmentOffsetsInputIteratorBase& clInput, double d);
// The entry after itCurrent in walk order (the next entry of the side after an
// entry of the side, the previous entry of the other side after one of the
// other side) into itNext, its crossing with itCurrent's line into clPoint;
// true when there is one and the lines cross.
bool bJoinNext(COffsetSegmentInfoList& clList, int iSide, COffsetSegmentInfoList::iterator itCurrent,
               COffsetSegmentInfoList::iterator& itNext, xy& clPoint);
int iSmallestClockwiseTurn(const line& s, const std::vector<line>& clSegments);

class CSimpleSegmentOffsetsHelper {
public:
    // Builds both chains (each iterator walks the whole source polyline) and
    // finds where their segments meet. Nothing is built when the left input
    // is exhausted already.
    CSimpleSegmentOffsetsHelper(CSimpleSegmentOffsetsInputIteratorBase* pclLeft,
                                CSimpleSegmentOffsetsInputIteratorBase* pclRight, double dDistance);

    // The left outline into the first sequence, the right one into the second.
    void vGetOutlines(std::pair<std::vector<xy>, std::vector<xy>>& clOutlines);
    // The outline of one side (0 left, 1 right), appended to clPoints.
    void vTraceOutline(int iSide, std::vector<xy>& clPoints);
    // The nearest meeting point on itEntry ahead of clCurrent (in the walk's
    // travel direction) and the entry the walk turns onto there.
    bool bNextTurn(int iSide, COffsetSegmentInfoList::iterator itEntry, const xy& clCurrent,
                   COffsetSegmentInfoList::iterator& itTurn, xy& clTurn);
    // Whether the walk of the side has passed the entry of this segment.
    bool bVisited(const line& L, int iSide) const;

    // "Intersections (n):", then each point and, indented, its segments;
    // nothing when bEnabled is false.
    void vDumpIntersections(bool bEnabled) const;
    void vDumpIntersections(std::ostream& os, bool bEnabled) const;

    const COffsetSegmentInfoList& clSegments() const { return m_clList; }
    const Intersections::CIntersections& clIntersections() const { return m_clIntersections; }

private:
    static void vBuildChain(CSimpleSegmentOffsetsInputIteratorBase& clInput, int iSide, double d,
                            COffsetSegmentInfoList& clChain);

    COffsetSegmentInfoList m_clList;
    Intersections::CIntersections m_clIntersections;
    // Indexes into m_clIntersections of the points found on each segment, in sweep order.
    std::map<line, std::vector<size_t>, SSegmentBefore> m_clPointsOnSegment;
    std::map<line, COffsetSegmentInfoList::iterator, SSegmentBefore> m_clEntryOfSegment;
};

} // namespace Offsets
} // namespace CompGeom
