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

// Vertices reached by an end of a candidate. A point reaches few: they are
// kept in place, further ones in a set.
class CReachedVertices {
public:
    // False when the vertex had been reached before.
    bool bInsert(const xy& v)
    {
        for (size_t i = 0; i < m_uiCount; ++i)
            if (m_ast[i].x == v.x && m_ast[i].y == v.y)
                return false;
        if (m_uiCount < I_IN_PLACE) {
            m_ast[m_uiCount++] = v;
            return true;
        }
        return m_clMore.insert(std::make_pair(v.x, v.y)).second;
    }

private:
    static constexpr size_t I_IN_PLACE = 8;
    xy m_ast[I_IN_PLACE];
    size_t m_uiCount = 0;
    std::set<std::pair<double, double>> m_clMore;
};

} // namespace

void vPrepareAppliedSegments(const std::vector<SCoverageCandidate>& clCandidates,
                             std::vector<SAppliedSegment>& rclSegments)
{
    rclSegments.clear();
    rclSegments.reserve(clCandidates.size());
    // The half width follows the records' widths, changing only past 1 cm.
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
        SAppliedSegment& rst = rclSegments.emplace_back();
        rst.clSegment = line(pstE1->stPoint(), pstE2->stPoint());
        rst.clBox = CompGeom::stSegmentBox(rst.clSegment, h);
        rst.dHalfWidthSq = hSq;
        rst.iEndMsOfDay = pstE2->clPosition.iMsOfDay;
        rst.pstEnd = pstE2;
    }
}

bool bIsPointApplied(const std::vector<SAppliedSegment>& clSegments, const xy& q, int iLastRecordTime)
{
    // Vertices reached by an end of an earlier candidate: a second reach means
    // q lies in the disc round a joint.
    CReachedVertices clReached;
    for (const SAppliedSegment& stSegment : clSegments) {
        if (!CompGeom::bInsideBox(stSegment.clBox, q))
            continue;
        // int64 so that corrupt times of day cannot overflow the difference;
        // taken the short way round midnight, so that a strip laid just
        // before midnight is not seen as applied just after it.
        long long llAge = std::llabs(static_cast<long long>(stSegment.iEndMsOfDay) - iLastRecordTime);
        if (llAge > I_MS_PER_DAY / 2 && llAge <= I_MS_PER_DAY)
            llAge = I_MS_PER_DAY - llAge;
        if (llAge <= 2999)
            continue;
        const line& clSegment = stSegment.clSegment;
        xy f;
        if (!(CompGeom::dSqDistToSegment(clSegment, q, &f) < stSegment.dHalfWidthSq))
            continue;
        if (!bSame(f, clSegment.p0) && !bSame(f, clSegment.p1))
            return true;
        if (bSame(q, clSegment.p0) || bSame(q, clSegment.p1))
            return true;
        if (stSegment.pstEnd->pstNext == nullptr)
            continue;
        // Keyed by the vertex itself, not by f: the two segments meeting there
        // compute f apart by rounding when q lies a hair off the vertex (one
        // clamps to its end, the other stops just short of it).
        const xy& stVertex = bSame(f, clSegment.p0) ? clSegment.p0 : clSegment.p1;
        if (!clReached.bInsert(stVertex))
            return true;
    }
    return false;
}

bool bIsPointApplied(const std::vector<SCoverageCandidate>& clCandidates, const xy& q, int iLastRecordTime)
{
    std::vector<SAppliedSegment> clSegments;
    vPrepareAppliedSegments(clCandidates, clSegments);
    return bIsPointApplied(clSegments, q, iLastRecordTime);
}

} // namespace Guidance
