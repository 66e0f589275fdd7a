#include "geometry/StripTree.h"

#include "geometry/Constants.h"
#include "geometry/GeometryText.h"
#include "geometry/Primitives.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CompGeom {
namespace StripTree {

using namespace Primitives;

namespace {

// A stack that lives on the call's own stack up to N entries. Trees of
// recorded passes can be deep (a spiral pass splits one point at a time), so
// every walk over a tree keeps its own stack instead of recursing.
template <class T, size_t N>
class CSmallStack {
public:
    bool bEmpty() const { return m_uiCount == 0 && m_clMore.empty(); }
    void vPush(const T& t)
    {
        if (m_uiCount < N && m_clMore.empty())
            m_at[m_uiCount++] = t;
        else
            m_clMore.push_back(t);
    }
    T tPop()
    {
        if (!m_clMore.empty()) {
            T t = m_clMore.back();
            m_clMore.pop_back();
            return t;
        }
        return m_at[--m_uiCount];
    }

private:
    T m_at[N];
    size_t m_uiCount = 0;
    std::vector<T> m_clMore;
};

// The search's stack of (node, strip distance) tasks, the two halves kept
// apart: a task written as one 16-byte record and read back at once stalls
// the store forwarding of every push, a fifth of a query's time.
class CTaskStack {
public:
    bool bEmpty() const { return m_uiCount == 0 && m_clMore.empty(); }
    void vPush(const CStripTree* pclNode, double dStripDistance)
    {
        if (m_uiCount < I_INLINE && m_clMore.empty()) {
            m_apclNode[m_uiCount] = pclNode;
            m_adStripDistance[m_uiCount] = dStripDistance;
            ++m_uiCount;
        } else {
            m_clMore.emplace_back(pclNode, dStripDistance);
        }
    }
    const CStripTree* pclPop(double& rdStripDistance)
    {
        if (!m_clMore.empty()) {
            const auto st = m_clMore.back();
            m_clMore.pop_back();
            rdStripDistance = st.second;
            return st.first;
        }
        --m_uiCount;
        rdStripDistance = m_adStripDistance[m_uiCount];
        return m_apclNode[m_uiCount];
    }

private:
    static constexpr size_t I_INLINE = 128;
    const CStripTree* m_apclNode[I_INLINE];
    double m_adStripDistance[I_INLINE];
    size_t m_uiCount = 0;
    std::vector<std::pair<const CStripTree*, double>> m_clMore;
};

inline double dSignedDistance(const xy& p, const line& l) { return CStripTree::dSignedDistanceToLine(p, l); }

// dDistanceToSegment without the foot, inline: the strip tests that every
// query makes by the hundred spend a sixth of their time in the call.
inline double dSegmentDistance(const line& l, const xy& p)
{
    const xy d = l.p1 - l.p0;
    const xy v = p - l.p0;
    const double dLength2 = dDot(d, d);
    const double t = dLength2 == 0.0 ? 0.0 : dDot(v, d) / dLength2;
    if (t <= 0.0)
        return std::sqrt(dDot(v, v));
    if (t >= 1.0)
        return dDistance(p, l.p1);
    return dDistance(p, l.p0 + d * t);
}

// The bound of step 2 of the search: a chord of the child lies at most this
// far. It is often exact (a point abreast of a thin strip), so it is raised by
// a rounding allowance: the chord's own distance, computed another way, must
// still pass the "at most" test of a leaf.
double dUpperBound(const CStripTree& clChild, double dStripDistance)
{
    const double dBound = dStripDistance > 0.0 ? clChild.dWidth() + dStripDistance : clChild.dWidth();
    return dBound + 1e-9 * (1.0 + dBound);
}

} // namespace

double CStripTree::dSignedDistanceToLine(const xy& p, const line& l)
{
    const xy d = l.p1 - l.p0;
    const double dLength = std::sqrt(dDot(d, d));
    return dLength == 0.0 ? dDistance(p, l.p0) : dCross(d, p - l.p0) / dLength;
}

CStripTree::StripTree(const xy* pclFirst, const xy* pclEnd, double dTolerance)
{
    assert(pclEnd - pclFirst >= 2);
    vBuild(pclFirst, static_cast<int>(pclEnd - pclFirst) - 1, dTolerance);
}

CStripTree::~StripTree()
{
    // Children are freed one by one from a list, not by recursion.
    std::vector<std::unique_ptr<StripTree>> clNodes;
    if (m_pclBack)
        clNodes.push_back(std::move(m_pclBack));
    if (m_pclFront)
        clNodes.push_back(std::move(m_pclFront));
    while (!clNodes.empty()) {
        std::unique_ptr<StripTree> pclNode = std::move(clNodes.back());
        clNodes.pop_back();
        if (pclNode->m_pclBack)
            clNodes.push_back(std::move(pclNode->m_pclBack));
        if (pclNode->m_pclFront)
            clNodes.push_back(std::move(pclNode->m_pclFront));
    }
}

void CStripTree::vComputeStrip(const xy* pclPoints, int iFirst, int iLast, int* piSplit)
{
    m_fWr = 0.0f;
    m_fWl = 0.0f;
    m_fLength = 0.0f;
    *piSplit = -1;

    const xy& clStart = pclPoints[iFirst];
    const xy& clEnd = pclPoints[iLast];
    // A run that comes back to its first point takes the last interior point
    // that differs from the start as the chord's end.
    xy clChordEnd = clEnd;
    if (clStart == clEnd && iLast - iFirst >= 2) {
        clChordEnd = pclPoints[iFirst + 1];
        for (int i = iLast - 1; i >= iFirst + 2; --i) {
            if (!(pclPoints[i] == clStart)) {
                clChordEnd = pclPoints[i];
                break;
            }
        }
    }
    m_stChord = line(clStart, clChordEnd);

    // Direction and length from the first to the last point (both 0 for a closed run).
    const double dA = dDirection(clStart, clEnd);
    const double dChordLength = dDistance(clStart, clEnd);
    m_fLength = static_cast<float>(dChordLength);

    // Signed distances from this line are positive behind the start.
    const line stNormal(clStart, clPolarPoint(clStart, dA + I_HALF_PI, 1.0));
    double dBehind = 0.0;
    double dAhead = dChordLength;
    int iLeft = -1;
    int iRight = -1;
    for (int i = iFirst + 1; i < iLast; ++i) {
        const double d = dSignedDistance(pclPoints[i], m_stChord);
        if (d > m_fWl) {
            m_fWl = static_cast<float>(d);
            iLeft = i;
        }
        if (-d > m_fWr) {
            m_fWr = static_cast<float>(-d);
            iRight = i;
        }
        const double b = dSignedDistance(pclPoints[i], stNormal);
        dBehind = std::max(dBehind, b);
        dAhead = std::max(dAhead, -b);
    }

    const xy clStartCentre = clPolarPoint(clStart, dA, -dBehind);
    const xy clEndCentre = clPolarPoint(clEnd, dA, dAhead - dChordLength);
    m_stStartEdge = line(clPolarPoint(clStartCentre, dA - I_HALF_PI, m_fWr),
                         clPolarPoint(clStartCentre, dA + I_HALF_PI, m_fWl));
    m_stEndEdge = line(clPolarPoint(clEndCentre, dA - I_HALF_PI, m_fWr), clPolarPoint(clEndCentre, dA + I_HALF_PI, m_fWl));
    m_fLength = static_cast<float>(dChordLength + (dAhead - dChordLength) + dBehind);

    if (iLeft >= 0 && iRight >= 0)
        *piSplit = (iLeft - iFirst) <= (iLast - iRight) ? iRight : iLeft;
    else if (iLeft >= 0)
        *piSplit = iLeft;
    else if (iRight >= 0)
        *piSplit = iRight;
}

void CStripTree::vBuild(const xy* pclPoints, int iLast, double dTolerance)
{
    struct SJob {
        StripTree* pclNode;
        const xy* pclPoints;
        int iLast;
    };
    m_pclFront.reset();
    m_pclBack.reset();
    std::vector<SJob> clJobs{{this, pclPoints, iLast}};
    while (!clJobs.empty()) {
        const SJob stJob = clJobs.back();
        clJobs.pop_back();
        StripTree& clNode = *stJob.pclNode;
        int iSplit = -1;
        clNode.vComputeStrip(stJob.pclPoints, 0, stJob.iLast, &iSplit);
        // A width above the tolerance always has an interior split point;
        // the bounds keep a damaged point list (NaN) from looping.
        if (clNode.dWidth() > dTolerance && iSplit > 0 && iSplit < stJob.iLast) {
            clNode.m_pclFront = std::make_unique<StripTree>();
            clNode.m_pclBack = std::make_unique<StripTree>();
            clJobs.push_back({clNode.m_pclBack.get(), stJob.pclPoints + iSplit, stJob.iLast - iSplit});
            clJobs.push_back({clNode.m_pclFront.get(), stJob.pclPoints, iSplit});
        } else if (clNode.dWidth() < 1e-6) {
            clNode.m_fWl = 0.0f;
            clNode.m_fWr = 0.0f;
        }
    }
}

unsigned CStripTree::uiLeafCount() const
{
    unsigned uiCount = 0;
    CSmallStack<const StripTree*, 64> clStack;
    clStack.vPush(this);
    while (!clStack.bEmpty()) {
        const StripTree* pclNode = clStack.tPop();
        if (pclNode->bIsLeaf()) {
            ++uiCount;
        } else {
            clStack.vPush(pclNode->m_pclBack.get());
            clStack.vPush(pclNode->m_pclFront.get());
        }
    }
    return uiCount;
}

unsigned CStripTree::uiDepth() const
{
    unsigned uiDepth = 0;
    CSmallStack<std::pair<const StripTree*, unsigned>, 64> clStack;
    clStack.vPush({this, 1u});
    while (!clStack.bEmpty()) {
        const auto stTop = clStack.tPop();
        uiDepth = std::max(uiDepth, stTop.second);
        if (!stTop.first->bIsLeaf()) {
            clStack.vPush({stTop.first->m_pclBack.get(), stTop.second + 1});
            clStack.vPush({stTop.first->m_pclFront.get(), stTop.second + 1});
        }
    }
    return uiDepth;
}

void CStripTree::vShift(const xy& clVector)
{
    CSmallStack<StripTree*, 64> clStack;
    clStack.vPush(this);
    while (!clStack.bEmpty()) {
        StripTree* pclNode = clStack.tPop();
        pclNode->m_stChord = pclNode->m_stChord + clVector;
        pclNode->m_stStartEdge = pclNode->m_stStartEdge + clVector;
        pclNode->m_stEndEdge = pclNode->m_stEndEdge + clVector;
        if (!pclNode->bIsLeaf()) {
            clStack.vPush(pclNode->m_pclBack.get());
            clStack.vPush(pclNode->m_pclFront.get());
        }
    }
}

void CStripTree::vDump(int iIndent) const { vDump(std::cout, iIndent); }

void CStripTree::vDump(std::ostream& os, int iIndent) const
{
    // Nodes in dump order (pre-order, front first) with their indents.
    std::vector<std::pair<const StripTree*, int>> clOrder;
    std::vector<std::pair<const StripTree*, int>> clStack{{this, iIndent}};
    while (!clStack.empty()) {
        const auto stTop = clStack.back();
        clStack.pop_back();
        clOrder.push_back(stTop);
        if (!stTop.first->bIsLeaf()) {
            clStack.push_back({stTop.first->m_pclBack.get(), stTop.second + 1});
            clStack.push_back({stTop.first->m_pclFront.get(), stTop.second + 1});
        }
    }
    // Depth and leaf count of every node, children before their parent.
    std::unordered_map<const StripTree*, std::pair<unsigned, unsigned>> clCounts;
    for (auto it = clOrder.rbegin(); it != clOrder.rend(); ++it) {
        const StripTree* pclNode = it->first;
        if (pclNode->bIsLeaf()) {
            clCounts[pclNode] = {1u, 1u};
        } else {
            const auto& stFront = clCounts[pclNode->m_pclFront.get()];
            const auto& stBack = clCounts[pclNode->m_pclBack.get()];
            clCounts[pclNode] = {1u + std::max(stFront.first, stBack.first), stFront.second + stBack.second};
        }
    }
    for (const auto& stNode : clOrder) {
        const StripTree& clNode = *stNode.first;
        const auto& stCount = clCounts[stNode.first];
        os << std::string(static_cast<size_t>(std::max(stNode.second, 0)) * 2, ' ') << strSegmentText(clNode.m_stChord)
           << ",wl=" << clNode.m_fWl << ",wr=" << clNode.m_fWr << ",{d=" << stCount.first << ",leaves=" << stCount.second
           << "}" << std::endl;
    }
}

double CStripTree::dDistanceToStrip(const xy& p) const
{
    if (dWidth() == 0.0)
        return dSegmentDistance(m_stChord, p);
    // The signed distances from the start edge and from the chord are kept
    // scaled by their lines' lengths and compared scaled: a division only
    // for the answer, and no chord length when p lies behind the strip.
    // These tests make up most of a query.
    const xy e = m_stStartEdge.p1 - m_stStartEdge.p0;
    const double dBehind = dCross(e, p - m_stStartEdge.p0); // > 0: behind the start edge
    if (dBehind > 0.0)
        return dSegmentDistance(m_stStartEdge, p);
    const double dEdge = std::sqrt(dDot(e, e));
    const xy c = m_stChord.p1 - m_stChord.p0;
    const double dChord = std::sqrt(dDot(c, c));
    if (dEdge == 0.0 || dChord == 0.0) {
        // Corners that rounding has made one point, or a closed run's chord.
        const double u = -dSignedDistance(p, m_stStartEdge);
        const double s = dSignedDistance(p, m_stChord);
        if (u < 0.0)
            return dSegmentDistance(m_stStartEdge, p);
        if (u > m_fLength)
            return dSegmentDistance(m_stEndEdge, p);
        return s > m_fWl ? s - m_fWl : s < -m_fWr ? -s - m_fWr : 0.0;
    }
    if (-dBehind > m_fLength * dEdge)
        return dSegmentDistance(m_stEndEdge, p);
    const double dSide = dCross(c, p - m_stChord.p0); // left of the chord positive
    if (dSide > m_fWl * dChord)
        return dSide / dChord - m_fWl;
    if (dSide < -m_fWr * dChord)
        return -dSide / dChord - m_fWr;
    return 0.0;
}

bool CStripTree::bSearch(const xy& p, double& dLower, double& dBest, line& stSegment, xy& clFoot) const
{
    // The recursion of the branch and bound with an explicit stack: a task
    // holds a node and the strip distance that must not exceed the bound when
    // the task is taken (so the back child is tested after the whole front
    // subtree has lowered the bound).
    //
    // A leaf is taken when it is at most as far as the nearest chord found so
    // far, not as the bound: a bound a hair too low (a run that doubles back
    // within its leaf's width, a closed run) would otherwise reject the
    // nearest chord and keep a farther one found before it. With bounds that
    // hold, the chord reported is the same.
    double dFound = std::numeric_limits<double>::infinity();
    bool bRoot = true;
    CTaskStack clTasks;
    clTasks.vPush(this, -std::numeric_limits<double>::infinity());
    while (!clTasks.bEmpty()) {
        double dStripDistance = 0.0;
        const StripTree& clNode = *clTasks.pclPop(dStripDistance);
        if (!(dStripDistance <= dBest))
            continue;
        if (clNode.bIsLeaf()) {
            xy clNearest;
            const double d = dDistanceToSegment(clNode.m_stChord, p, &clNearest);
            if (d <= dFound) {
                dFound = d;
                dBest = std::min(dBest, d);
                stSegment = clNode.m_stChord;
                clFoot = clNearest;
            }
            continue;
        }
        const double dFront = clNode.m_pclFront->dDistanceToStrip(p);
        const double dBack = clNode.m_pclBack->dDistanceToStrip(p);
        if (bRoot)
            dLower = std::max(dFront, dBack);
        bRoot = false;
        dBest = std::min({dBest, dUpperBound(*clNode.m_pclFront, dFront), dUpperBound(*clNode.m_pclBack, dBack)});
        clTasks.vPush(clNode.m_pclBack.get(), dBack);
        clTasks.vPush(clNode.m_pclFront.get(), dFront);
    }
    return dFound != std::numeric_limits<double>::infinity();
}

double CStripTree::dNearestSegment(const xy& p, double& dLower, double& dBest, line& stSegment, xy& clFoot) const
{
    if (bSearch(p, dLower, dBest, stSegment, clFoot))
        return dDistance(p, clFoot);
    return dBest;
}

double CStripTree::dDistanceTo(const xy& p, line& stSegment, xy& clFoot, bool bAbsolute) const
{
    double d = 0.0;
    if (bIsLeaf()) {
        stSegment = m_stChord;
        d = dDistanceToSegment(m_stChord, p, &clFoot);
    } else {
        double dBest = std::min(dUpperBound(*m_pclFront, m_pclFront->dDistanceToStrip(p)),
                                dUpperBound(*m_pclBack, m_pclBack->dDistanceToStrip(p)));
        double dLower = 0.0;
        if (!bSearch(p, dLower, dBest, stSegment, clFoot)) {
            // Only a point list with coordinates that are not finite gets here.
            stSegment = m_stChord;
            return dDistanceToSegment(m_stChord, p, &clFoot);
        }
        d = dDistance(p, clFoot);
    }
    if (!bAbsolute && eSide(p, stSegment) == Right)
        d = -d;
    return d;
}

// Leaf walk.

CLeafIterator::CLeafIterator(const CStripTree* pclRoot, double dResolution, bool bReverse)
    : m_pclRoot(pclRoot), m_dResolution(dResolution), m_bReverse(bReverse)
{
    if (m_pclRoot != nullptr)
        bDescend(m_pclRoot);
}

CLeafIterator::CLeafIterator(const CStripTree* pclRoot, double dResolution, const line& stRectangle, bool bReverse)
    : m_pclRoot(pclRoot), m_dResolution(dResolution), m_bReverse(bReverse), m_bFilter(true),
      m_dMinX(stRectangle.p0.x), m_dMinY(stRectangle.p0.y), m_dMaxX(stRectangle.p1.x), m_dMaxY(stRectangle.p1.y)
{
    if (m_pclRoot != nullptr)
        bDescend(m_pclRoot);
}

const CLeafIterator& CLeafIterator::clEnd()
{
    static const CLeafIterator s_clEnd;
    return s_clEnd;
}

bool CLeafIterator::operator==(const CLeafIterator& o) const
{
    if (bAtEnd() || o.bAtEnd())
        return bAtEnd() == o.bAtEnd();
    return m_clStack.back() == o.m_clStack.back();
}

bool CLeafIterator::bAccepts(const CStripTree* pclNode) const
{
    if (!m_bFilter)
        return true;
    const line& s = pclNode->stStartEdge();
    const line& e = pclNode->stEndEdge();
    const line stBox(std::min({s.p0.x, s.p1.x, e.p0.x, e.p1.x}), std::min({s.p0.y, s.p1.y, e.p0.y, e.p1.y}),
                     std::max({s.p0.x, s.p1.x, e.p0.x, e.p1.x}), std::max({s.p0.y, s.p1.y, e.p0.y, e.p1.y}));
    return bBoxesOverlap(stBox, line(m_dMinX, m_dMinY, m_dMaxX, m_dMaxY));
}

bool CLeafIterator::bIsWalkLeaf(const CStripTree* pclNode) const
{
    return pclNode->bIsLeaf() || pclNode->dWidth() < m_dResolution;
}

const CStripTree* CLeafIterator::pclFirstChild(const CStripTree* pclNode) const
{
    return m_bReverse ? pclNode->pclBack() : pclNode->pclFront();
}

const CStripTree* CLeafIterator::pclSecondChild(const CStripTree* pclNode) const
{
    return m_bReverse ? pclNode->pclFront() : pclNode->pclBack();
}

bool CLeafIterator::bDescend(const CStripTree* pclNode)
{
    const size_t uiBase = m_clStack.size();
    const CStripTree* pclCandidate = pclNode;
    for (;;) {
        if (bAccepts(pclCandidate)) {
            m_clStack.push_back(pclCandidate);
            if (bIsWalkLeaf(pclCandidate))
                return true;
            pclCandidate = pclFirstChild(pclCandidate);
            continue;
        }
        // The candidate yields nothing: its second sibling is next, or, when
        // it was the second, its parent yields nothing either.
        for (;;) {
            if (m_clStack.size() == uiBase)
                return false;
            const CStripTree* pclParent = m_clStack.back();
            if (pclCandidate == pclFirstChild(pclParent)) {
                pclCandidate = pclSecondChild(pclParent);
                break;
            }
            m_clStack.pop_back();
            pclCandidate = pclParent;
        }
    }
}

CLeafIterator& CLeafIterator::operator++()
{
    if (m_clStack.empty())
        return *this;
    const CStripTree* pclPopped = m_clStack.back();
    m_clStack.pop_back();
    while (!m_clStack.empty()) {
        const CStripTree* pclTop = m_clStack.back();
        if (pclPopped == pclFirstChild(pclTop) && bDescend(pclSecondChild(pclTop)))
            return *this;
        pclPopped = pclTop;
        m_clStack.pop_back();
    }
    return *this;
}

} // namespace StripTree
} // namespace CompGeom
