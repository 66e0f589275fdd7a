// Whether a point lies on ground already sprayed, judged against the coverage
// segments the record mesh lists near it.
#pragma once

#include "guidance/CoverageEdge.h"

#include <vector>

namespace Guidance {

// q is applied when it lies within half the recorded width of a candidate
// segment whose end was laid more than 2999 ms away (absolute difference of
// the times of day, the short way round midnight) from iLastRecordTime, the
// time of the latest fix. Line
// ends are square; at a joint the outside of the bend is covered by the disc
// round the vertex, except where the last segment of a line begins.
bool bIsPointApplied(const std::vector<SCoverageCandidate>& clCandidates, const xy& q, int iLastRecordTime);

} // namespace Guidance
