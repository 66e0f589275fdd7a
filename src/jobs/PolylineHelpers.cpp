/*
 * Turns recorded positions into plane segments and derives the two edges of the strip around them.
 * The centre-line segments from vMakeSegments can go to clRecordEdge once per side, and the two
 * resulting edges to bCapsMeet. The functions share no state; those with an output pointer append,
 * so earlier contents stay.
 */
#include "jobs/PolylineHelpers.h"

#include "geometry/ChainOffset.h"
#include "geometry/SegmentIntersection.h"

namespace PolylineHelpers {

namespace {

constexpr double D_JOIN_TOLERANCE = 0.001; // metres

} // namespace

void vMakeSegments(CPolylineRecord::iterator itFirst, CPolylineRecord::iterator itEnd,
                   std::vector<line>* pclSegments)
{
    // The first position is read before the loop, so an empty range has to leave here.
    if (itFirst == itEnd)
        return;
    xy stLast(itFirst->dEasting, itFirst->dNorthing);
    for (++itFirst; itFirst != itEnd; ++itFirst) {
        const xy stNext(itFirst->dEasting, itFirst->dNorthing);
        pclSegments->emplace_back(stLast, stNext);
        // Each end becomes the next start, so three positions give two connected segments.
        stLast = stNext;
    }
}

void vOffsetSegments(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itEnd,
                     double dDistance, int iSide, std::vector<line>* pclOut, double dTolerance)
{
    std::list<line> clJoined;
    CompGeom::vOffsetAndJoin(itFirst, itEnd, dDistance, iSide, clJoined, dTolerance);
    pclOut->insert(pclOut->end(), clJoined.begin(), clJoined.end());
}

std::vector<line> clRecordEdge(const std::vector<line>& clCentre, double dHalfWidth, int iSide)
{
    std::vector<line> clEdge;
    if (clCentre.empty())
        return clEdge;
    std::list<line> clPrepared;
    // The preparation gets the same distance and side as the move that follows; the two calls must
    // stay in step.
    CompGeom::vOffsetLines(clCentre.data(), clCentre.data() + clCentre.size(), dHalfWidth, iSide, clPrepared);
    vOffsetSegments(clPrepared.cbegin(), clPrepared.cend(), dHalfWidth, iSide, &clEdge, D_JOIN_TOLERANCE);
    return clEdge;
}

bool bCapsMeet(const std::vector<line>& clLeft, const std::vector<line>& clRight)
{
    const line clStartCap(clLeft.front().p0, clRight.front().p0);
    const line clEndCap(clLeft.back().p1, clRight.back().p1);
    xy stMeet;
    // Only a single common point counts; every other result of the intersection gives false.
    return CompGeom::eIntersectSegments(clStartCap, clEndCap, stMeet, false) == CompGeom::Point;
}

double dHalfWidth(const CPolylineRecord& rclRecord) { return static_cast<double>(rclRecord.fWidth * 0.5f); }

} // namespace PolylineHelpers
