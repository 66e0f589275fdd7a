// Guidance along the edge of recorded coverage: the element of a coverage
// polyline, and the geometric steps that find where to drive next to the
// sprayed strip and lay the look-ahead points along its offset edge.
//
// UTM metres; bearings radians clockwise from north; a point d along bearing
// a from (x, y) is (x + d sin a, y + d cos a). Points within 1e-4 m in both
// coordinates are the same point.
#pragma once

#include "core/Position.h"
#include "fielddata/PolylineRecord.h"
#include "geometry/xy.h"
#include "guidance/PointList.h"

#include <vector>

class CGeoObjectSet;

namespace Guidance {

// One point of a coverage polyline: the coverage record's own node, walked in
// place. The position holds the point (easting, northing), the time of day it
// was recorded (iMsOfDay) and the bearing of the segment that starts here
// (dSegmentBearing). Links are not owned.
using SSegListElement = CPolylineRecord::SListElement;

// Stores in pstElement the bearing from its point to pstFollowing's point.
void vSetSegmentBearing(SSegListElement* pstElement, const SSegListElement* pstFollowing);

// True while a segment end recorded at uiEndMs (time of day) is younger than
// 3 s at uiNowMs: a difference of at most 2999 ms. Just after midnight an end
// recorded in the last 2 s of the previous day is counted across midnight; any
// other end later than now wraps to a huge difference and counts as old.
bool bTooRecent(unsigned int uiEndMs, unsigned int uiNowMs);

// The element's segment bearing differs from the heading by pi/2 within pi/8.
bool bIsNearlyPerpendicular(const SSegListElement* pstElement, double dHeading);
// The bearing of segment a -> b and that from the nearest point to p differ by
// pi/2 within 0.01 rad.
bool bIsPerpendicular(const xy& a, const xy& b, const xy& p, const xy& clNearest);

// Outcome of the wedge test at the shared vertex B of two segments.
enum EWedge { WEDGE_SKIP = 0, WEDGE_CURRENT = 1, WEDGE_NEXT = 2 };
// dCurrent and dNext: bearings of the segment ending at B and of the one
// starting there; dToPoint: bearing from B to the point. The point must lie in
// the gap between the two perpendiculars at B on the outer side of the bend;
// it goes to the segment whose perpendicular is nearer in angle.
EWedge eWedgeAt(double dCurrent, double dNext, double dToPoint);

// Latches a value once the same answer came more than three times in a row
// on the same record; a different record starts afresh.
class CDebounce {
public:
    // The value to use for this answer; bSameRecord: the answer is for the
    // record that gave the previous one.
    int iUpdate(bool bSameRecord, int iValue);

private:
    int m_iCandidate = -1;
    int m_iCount = 0;
    int m_iLatched = -1; // -1: nothing latched yet
};

// Stores the search values of one coverage record from its recorded width
// w and two margins a and b (single precision, metres): near radius
// w/2 + a (fInnerRadius) and its square, search margin w/2 + b
// (fOuterRadius), and (w/2) squared.
void vSetCoverageSearchValues(CPolylineRecord& rclRecord, double dNearMargin, double dSearchMargin);

// One record made ready for the search: its search values and the segment
// bearing of every element but the last.
void vPrepareCoverageRecord(CPolylineRecord& rclRecord, double dNearMargin, double dSearchMargin);
// Every coverage record (I_CLASS_POLYLINE_RCD) of the set (null: none) made
// ready as above.
void vPrepareCoverageRecords(CGeoObjectSet* pclRecords, double dNearMargin, double dSearchMargin);

// One segment near the reference point, as the record mesh lists it: the
// record (not owned) and the segment's first element; the segment runs to
// that element's next element.
struct SCoverageCandidate {
    const CPolylineRecord* pclRecord = nullptr;
    const SSegListElement* pstElement = nullptr;
};

// The segment the search took.
struct SCoverageSegment {
    bool bFound = false;
    bool bNear = false; // within the near radius (or half a width when crossing it)
    xy stA, stB;
    const SSegListElement* pstElement = nullptr;
    const CPolylineRecord* pclRecord = nullptr;
    double dDistanceSq = 0.0;
};

// The nearest usable coverage segment to p among the candidates, in their
// order, into rstFound (also its near flag when nothing is found): segments
// whose end was recorded less than 3 s before uiNowMs are passed over (the
// vehicle's own fresh strip), and at a vertex shared by two segments the
// wedge test decides. True when a segment was found.
bool bFindNearestCoverageSegment(const std::vector<SCoverageCandidate>& clCandidates, const xy& p, double dHeading,
                                 unsigned int uiNowMs, SCoverageSegment& rstFound);

// Joining test at a polyline end: the candidate point lies o beside the end
// (left of the outward direction for side 0, right for side 1). Succeeds when
// the candidate lies ahead of the heading, the polyline runs away from the end
// along the heading, and its squared distance from p (handed out in
// rdDistanceSq) is below dBest.
bool bTestCoverageEnd(const SSegListElement* pstEnd, int iSide, double dOffset, double dBest, const xy& p,
                      double dHeading, double& rdDistanceSq, xy& rstCandidate);

// The polyline end to join when no segment lies beside the vehicle.
struct SCoverageEnd {
    bool bFound = false;
    const CPolylineRecord* pclRecord = nullptr;
    const SSegListElement* pstEnd = nullptr;
    int iSide = 0;
    int iForward = 1;    // 1: walk along the next links (a first end), 0: along the previous links
    double dOffset = 0.0; // swath/2 + recorded width/2
    xy stA, stB;          // the end and its neighbour: the temporary line's points
};

// Among the coverage records of the set (null: none) with at least 11
// points, the end whose joining point (o beside it) is nearest to p within
// 1.5 swath widths, ahead and with the polyline running away along the
// heading, into rstEnd. The last end of pclRecording (the line being recorded
// now) is never joined; a winner whose end vertex lies nearer to p than its
// joining point is refused. True when an end was found.
bool bFindCoverageEnd(CGeoObjectSet* pclRecords, double dSwathWidth, const xy& p, double dHeading,
                      const CPolylineRecord* pclRecording, SCoverageEnd& rstEnd);

// Mean of the bearings from each of at most iVertices elements, after the
// first, to the one visited before it; follows the next links when the
// element has a next element, else the previous links.
double dGetExtHeading(const SSegListElement* pstElement, int iVertices);

// The element's point moved d to the left of the walking direction for side
// 0, to the right for side 1, into rstResult. iForward 1 walks along the next
// links.
void vOffsetVertex(const SSegListElement* pstElement, int iSide, int iForward, double dOffset, xy& rstResult);

// One walk along the offset edge: steps iSteps elements, then on until an
// offset vertex lies at least dDistance from stStart (and ahead of the
// heading from stReference, unless bAcceptAny). Off the end of the polyline
// the point continues straight past the end vertex. Returns where it stopped.
const SSegListElement* pclWalkCoverageEdge(const SSegListElement* pstElement, int iSide, int iForward, int iSteps,
                                           const xy& stStart, double dDistance, double dOffset, bool bAcceptAny,
                                           const xy& stReference, double dHeading, xy& rstResult);

// The four look-ahead points along the offset edge, about 2v, 4v, 8v and 16v
// ahead below 3 m/s, else 6, 12, 24 and 48 m; they never turn back towards
// the start. The start is stReference with a boom-offset provider, else the
// held antenna position. rclPoints is made four points long.
void vFillCoverageEdgePoints(double dSpeed, double dHeading, const SSegListElement* pstStart, bool bBoomOffset,
                             int iSide, int iForward, double dOffset, const xy& stReference, const xy& stHeld,
                             CPointList& rclPoints);

} // namespace Guidance
