/*
 * Finds where two segments cross by writing each as a start point plus a parameter times its
 * direction and solving for both parameters. eIntersectSegmentsFull does the work;
 * eIntersectSegments drops the locations, and bSegmentsCross also drops the point and keeps only a
 * yes or no.
 */
#include "geometry/SegmentIntersection.h"

namespace CompGeom {

namespace {

ELocation eLocate(double dParam)
{
    if (dParam > 1.0)
        return PastEnd;
    if (dParam < 0.0)
        return BeforeStart;
    return InSegment;
}

} // namespace

EIntersection eIntersectSegmentsFull(const line& a, const line& b, xy& clPoint, ELocation& eOnA,
                                     ELocation& eOnB, bool bLines)
{
    const double dxa = a.p1.x - a.p0.x, dya = a.p1.y - a.p0.y;
    const double dxb = b.p1.x - b.p0.x, dyb = b.p1.y - b.p0.y;
    // Cross product of the two directions, zero when they are parallel. For a from (0,0) to (4,0)
    // and b from (1,-1) to (1,1) it is 8, with numerators 2 and 4, so ua is 0.25, ub is 0.5 and
    // the point is (1,0).
    const double dDen = dyb * dxa - dxb * dya;
    const double dNumA = dxb * (a.p0.y - b.p0.y) - dyb * (a.p0.x - b.p0.x);
    const double dNumB = dxa * (a.p0.y - b.p0.y) - dya * (a.p0.x - b.p0.x);
    eOnA = NoLocation;
    eOnB = NoLocation;

    if (dDen == 0.0) {
        if (dNumA != 0.0 || dNumB != 0.0)
            return Parallel;
        // Collinear: only a shared end point gives a single contact point.
        if (a.p0 == b.p0 || a.p0 == b.p1)
            clPoint = a.p0;
        else if (a.p1 == b.p0 || a.p1 == b.p1)
            clPoint = a.p1;
        else
            return Coincident;
        eOnA = InSegment;
        eOnB = InSegment;
        return Point;
    }

    const double ua = dNumA / dDen;
    const double ub = dNumB / dDen;
    clPoint = xy(a.p0.x + ua * dxa, a.p0.y + ua * dya);
    eOnA = eLocate(ua);
    eOnB = eLocate(ub);
    if (bLines)
        return Point;
    if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
        return None;
    return Point;
}

EIntersection eIntersectSegments(const line& a, const line& b, xy& clPoint, bool bLines)
{
    ELocation eOnA, eOnB;
    return eIntersectSegmentsFull(a, b, clPoint, eOnA, eOnB, bLines);
}

bool bSegmentsCross(const line& a, const line& b)
{
    xy clPoint;
    return eIntersectSegments(a, b, clPoint, false) == Point;
}

} // namespace CompGeom
