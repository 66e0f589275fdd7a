// Whether a point lies on ground already sprayed, judged against the coverage
// segments the record mesh lists near it.
#pragma once

#include "guidance/CoverageEdge.h"

#include <vector>

namespace Guidance {

// A candidate readied for the test points of one mesh query: its segment,
// the segment's box grown by half the recorded width, that half width
// squared and the time its end was laid. The end element tells whether a
// segment follows.
struct SAppliedSegment {
    line clBox;
    int iEndMsOfDay = 0;
    line clSegment;
    double dHalfWidthSq = 0.0;
    const SSegListElement* pstEnd = nullptr;
};

// The candidates that form a segment, in their order, each readied once.
void vPrepareAppliedSegments(const std::vector<SCoverageCandidate>& clCandidates,
                             std::vector<SAppliedSegment>& rclSegments);

// q is applied when it lies within half the recorded width of a candidate
// segment whose end was laid more than 2999 ms away (absolute difference of
// the times of day, the short way round midnight) from iLastRecordTime, the
// time of the latest fix. Line
// ends are square; at a joint the outside of the bend is covered by the disc
// round the vertex, except where the last segment of a line begins.
bool bIsPointApplied(const std::vector<SAppliedSegment>& clSegments, const xy& q, int iLastRecordTime);
// The same for one point straight from the candidates.
bool bIsPointApplied(const std::vector<SCoverageCandidate>& clCandidates, const xy& q, int iLastRecordTime);

} // namespace Guidance
