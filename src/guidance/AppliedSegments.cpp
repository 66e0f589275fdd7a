#include "guidance/AppliedSegments.h"

#include "geometry/CompGeom.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace Guidance {

namespace {

constexpr long long I_MS_PER_DAY = 86400000;

bool bSame(const xy& a, const xy& b) { return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4; }

} // namespace

bool bIsPointApplied(const std::vector<SCoverageCandidate>& clCandidates, const xy& q, int iLastRecordTime)
{
    // Vertices reached by an end of an earlier candidate: a second reach means
    // q lies in the disc round a joint.
    std::set<std::pair<double, double>> clReached;
    float fWidthUsed = 0.0f;
    double h = 0.0, hSq = 0.0;
    for (const SCoverageCandidate& stCandidate : clCandidates) {
        const SSegListElement* pstE1 = stCandidate.pstElement;
        const SSegListElement* pstE2 = pstE1 != nullptr ? pstE1->pstNext : nullptr;
        if (pstE2 == nullptr || stCandidate.pclRecord == nullptr)
            continue;
        if (std::fabs(stCandidate.pclRecord->fWidth - fWidthUsed) > 0.01f) {
            fWidthUsed = stCandidate.pclRecord->fWidth;
            h = fWidthUsed / 2.0;
            hSq = h * h;
        }
        const line clSegment(pstE1->stPoint(), pstE2->stPoint());
        if (!CompGeom::bInsideBox(CompGeom::stSegmentBox(clSegment, h), q))
            continue;
        // int64 so that corrupt times of day cannot overflow the difference;
        // taken the short way round midnight, so that a strip laid just
        // before midnight is not seen as applied just after it.
        long long llAge = std::llabs(static_cast<long long>(pstE2->clPosition.iMsOfDay) - iLastRecordTime);
        if (llAge > I_MS_PER_DAY / 2 && llAge <= I_MS_PER_DAY)
            llAge = I_MS_PER_DAY - llAge;
        if (llAge <= 2999)
            continue;
        xy f;
        if (!(CompGeom::dSqDistToSegment(clSegment, q, &f) < hSq))
            continue;
        if (!bSame(f, clSegment.p0) && !bSame(f, clSegment.p1))
            return true;
        if (bSame(q, clSegment.p0) || bSame(q, clSegment.p1))
            return true;
        if (pstE2->pstNext == nullptr)
            continue;
        if (!clReached.insert(std::make_pair(f.x, f.y)).second)
            return true;
    }
    return false;
}

} // namespace Guidance
