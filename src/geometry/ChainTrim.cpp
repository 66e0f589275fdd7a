/*
 * Cuts the inner bends of a chain back in one forward walk. vTrimChainForOffset skips outer bends
 * and hands the other joints to iProcessJoint, which classifies a joint, widens its window over
 * vanishing segments and computes the two new neighbours without changing the list; vCommit then
 * writes them and erases what lies between. The walk resumes at the window's right segment, whose
 * start may already be cut.
 */
#include "geometry/ChainTrim.h"

#include "geometry/SegmentIntersection.h"

#include <cassert>

namespace CompGeom {

using namespace Primitives;

namespace {

using CIter = std::list<line>::iterator;

xy clOffset(const line& l, double d, ESide eSide) { return clOffsetVector(l, d, eSide == Left ? Left : Right); }

// One joint: the window (A, B) may widen over segments that vanish inside the
// bend; the result 1 asks the walk to commit outA/outB and erase what lies
// between A and B (E, the list's end, stands for "ran off the chain").
int iProcessJoint(std::list<line>& clChain, CIter& A, CIter& B, line& outA, line& outB, double d, ESide eSide)
{
    const CIter E = clChain.end();
    int iResult = 0;
    for (;;) {
        if (A == E || B == E) {
            if (A != E)
                outA = *A;
            if (B != E)
                outB = *B;
            return iResult;
        }
        outA = *A;
        outB = *B;
        int iEnd0 = 2, iEnd1 = 2;
        const int iJoint = iClassifyJoint(*A, *B, d, eSide, iEnd0, iEnd1);
        if (iJoint == 2)
            return iResult;
        if (iJoint == 1) {
            xy clCross;
            // The crossing lies on the moved copies; its closest points on the unmoved segments
            // are the cuts. With d 1 to the left, (0,0)-(10,0) and (10,0)-(10,10) cross at (9,1)
            // once moved, so the first ends at (9,0) and the second starts at (10,1).
            if (eIntersectSegments(*A + clOffset(*A, d, eSide), *B + clOffset(*B, d, eSide), clCross, false) == Point) {
                outA = line(A->p0, clClosestPoint(*A, clCross));
                outB = line(clClosestPoint(*B, clCross), B->p1);
            }
            return 1;
        }
        // A segment vanishes inside the bend: widen the window past it and
        // look again (a window that runs off an end keeps its own segments).
        iResult = 1;
        // At least one end is 0 here. If iEnd0 is 1, just the end of B is swallowed and B moves
        // on; if iEnd1 is 1, just the start of A is and A moves back; with both 0 the window
        // widens both ways.
        if (iEnd0 != 0) {
            ++B;
        } else if (iEnd1 != 0) {
            A = (A == clChain.begin()) ? E : std::prev(A);
        } else {
            A = (A == clChain.begin()) ? E : std::prev(A);
            ++B;
        }
    }
}

void vCommit(std::list<line>& clChain, CIter A, CIter B, const line& outA, const line& outB)
{
    const CIter E = clChain.end();
    if (A == E && B == E)
        return;
    if (A == E) {
        clChain.erase(clChain.begin(), B);
        *B = outB;
    } else if (B == E) {
        clChain.erase(std::next(A), E);
        *A = outA;
    } else {
        clChain.erase(std::next(A), B);
        *A = outA;
        *B = outB;
    }
}

} // namespace

bool bEndSwallowed(const line& a, const line& b, double d, ESide eSide, int iEnd)
{
    assert(iEnd == 0 || iEnd == 1);
    // With d 5 to the left, (0,0)-(2,0) followed by (2,0)-(2,10) puts P for end 0 at (0,5); its
    // circle cuts the second segment near (2,0.42), so the first is swallowed.
    const xy P = iEnd == 0 ? a.p0 + clOffset(a, d, eSide) : b.p1 + clOffset(b, d, eSide);
    const line& clOther = iEnd == 0 ? b : a;
    if (!clIntersectCircle(circle(P, d), clOther, false).empty())
        return true;
    // A segment wholly inside the circle never meets its rim, so its two ends are tested as well.
    return dDistanceSquared(clOther.p0, P) < d * d && dDistanceSquared(clOther.p1, P) < d * d;
}

bool bSegmentsInteract(const line& a, const line& b, double d, ESide eSide)
{
    const xy o = clOffset(a, d, eSide);
    const xy c0 = clClosestPoint(a, b.p0);
    const xy c1 = clClosestPoint(a, b.p1);
    return dDistanceToSegment(b, c0 + o, nullptr) <= d || dDistanceToSegment(b, c1 + o, nullptr) <= d;
}

int iClassifyJoint(const line& a, const line& b, double d, ESide eSide, int& iEnd0, int& iEnd1)
{
    iEnd0 = bEndSwallowed(a, b, d, eSide, 0) ? 0 : bSegmentsInteract(a, b, d, eSide) ? 1 : 2;
    iEnd1 = bEndSwallowed(a, b, d, eSide, 1) ? 0 : bSegmentsInteract(b, a, d, eSide) ? 1 : 2;
    // A 2 at either end outranks 0, and 0 outranks 1: the pair (1,0) gives 0, (0,2) gives 2.
    if (iEnd0 == 1)
        return iEnd1;
    if (iEnd0 == 2)
        return 2;
    return iEnd1 == 2 ? 2 : 0;
}

int iClassifyJoint(const line& a, const line& b, double d, ESide eSide)
{
    int iEnd0, iEnd1;
    return iClassifyJoint(a, b, d, eSide, iEnd0, iEnd1);
}

int iClassifyJointEnd(const line& a, const line& b, double d, ESide eSide, int iEnd)
{
    int iEnd0, iEnd1;
    if (iEnd != 0 && iEnd != 1)
        return 2;
    iClassifyJoint(a, b, d, eSide, iEnd0, iEnd1);
    return iEnd == 0 ? iEnd0 : iEnd1;
}

bool bOuterBend(const line& a, const line& b, double /*d*/, ESide eSide)
{
    const double t = dTurnAngle(a, b, eSide == Left);
    // Both wrappings of the turn are accepted: for the left side, a right turn of 90 degrees
    // passes as 3 pi/2 or as -pi/2. A straight joint, 0, does not count as outer.
    return (t > I_PI && t < I_TWO_PI) || (t > -I_PI && t < 0.0);
}

void vTrimChainForOffset(std::list<line>& clChain, double d, ESide eSide)
{
    if (clChain.size() < 2)
        return;
    const CIter E = clChain.end();
    CIter it = clChain.begin();
    for (;;) {
        const CIter next = std::next(it);
        if (next == E)
            return;
        if (bOuterBend(*it, *next, d, eSide)) {
            it = next;
            continue;
        }
        CIter A = it, B = next;
        line outA, outB;
        if (iProcessJoint(clChain, A, B, outA, outB, d, eSide) == 1)
            vCommit(clChain, A, B, outA, outB);
        if (B == E)
            return;
        // B outlives the erase, as std::list keeps iterators to the remaining elements valid.
        it = B;
    }
}

} // namespace CompGeom
