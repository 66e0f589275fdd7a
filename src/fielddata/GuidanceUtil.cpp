/*
 * Loads a geo object set from a job file and supplies plane geometry and list searches for
 * guidance code. The loader opens the file or takes it as it stands, lets the set read itself,
 * closes the file and turns the outcome into an I_LOAD_ code. Positions are reduced to easting and
 * northing pairs before they are compared or measured. Segment distances come from
 * CompGeom::Primitives as squares, and just one function here takes the root. The nearest-object
 * search steps through the set's nodes with bNextPointObject, keeping its place in a local cursor.
 */
#include "fielddata/GuidanceUtil.h"

#include "core/Cogo.h"
#include "core/GMFile.h"
#include "fielddata/AgPointBase.h"
#include "geometry/Primitives.h"

#include <cfloat>
#include <cmath>

namespace Guidance {

namespace {

constexpr double D_NEAR = 1e-4; // metres
constexpr unsigned int I_MS_PER_DAY = 86400000;

bool bIsPointClass(unsigned int uiClass)
{
    return uiClass >= CGeoData::I_CLASS_POINT_BASE && uiClass <= CGeoData::I_CLASS_POINT_MAXIMUM;
}

xy clOf(const CPosition& cl)
{
    return xy(cl.dEasting, cl.dNorthing);
}

} // namespace

int iLoadObjectSet(CGMFile* pclFile, CGeoObjectSet* pclSet, const char* /*pcUnused*/,
                   CGeoObjectSet::SFileErrorInfo* pstError)
{
    // An open file is read from where it stands; opening it again would check
    // its header from there.
    const int iOpen = pclFile->bIsOpen() ? CGMFile::I_RES_ALREADY_OPEN : pclFile->iOpen(CGMFile::Read);
    if (iOpen != CGMFile::I_RES_SUCCESS && iOpen != CGMFile::I_RES_ALREADY_OPEN)
        return I_LOAD_CANT_OPEN;
    // The report is inspected below even when the caller wants none, so a local one stands in for
    // a null pstError.
    CGeoObjectSet::SFileErrorInfo stLocal;
    CGeoObjectSet::SFileErrorInfo* pstReport = pstError != nullptr ? pstError : &stLocal;
    // Cleared first because a nonzero code after the read is taken to come from this read, even
    // when the read itself succeeds.
    pstReport->iResult = 0;
    const int iRead = pclSet->iReadFromFile(pclFile, 0, pstReport);
    // Closed before the result is looked at, so each outcome below leaves the file closed, also
    // for a caller that passed it in open.
    pclFile->iClose();
    if (iRead == CGeoObjectSet::I_RES_SUCCESS) {
        // Damaged objects were dropped and the rest loaded: still worth counting.
        if (pstReport->iResult != 0)
            pclFile->vAddReadFailure();
        return I_LOAD_SUCCESS;
    }
    // A refusal returns before the failure count is touched; other failed reads are counted.
    if (pstReport->iResult == CGeoData::I_RES_LOAD_REFUSED)
        return I_LOAD_REFUSED;
    pclFile->vAddReadFailure();
    return I_LOAD_FAILED;
}

int iLoadObjectSet(CGMFile* pclFile, CGeoObjectSet* pclSet, CGeoObjectSet::SFileErrorInfo* pstError)
{
    return iLoadObjectSet(pclFile, pclSet, nullptr, pstError);
}

// The tolerance applies per axis, not to the distance: offsets of 0.00009 in both x and y still
// count as near, though the points are about 0.000127 apart.
bool bNearlyEqual(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) < D_NEAR && std::fabs(a.y - b.y) < D_NEAR;
}

bool bEqual(const xy& a, const xy& b)
{
    return a.x == b.x && a.y == b.y;
}

// Direction matters: a segment and its reverse compare as different.
bool bSegmentsEqual(const line& a, const line& b)
{
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y;
}

bool bSegmentsDiffer(const line& a, const line& b)
{
    return !bSegmentsEqual(a, b);
}

line clSegmentFromPositions(const CPosition& clFrom, const CPosition& clTo)
{
    return line(clOf(clFrom), clOf(clTo));
}

bool bInExtent(const xy& p, const CPosition& clA, const CPosition& clB, double dMargin)
{
    const double dLeft = std::fmin(clA.dEasting, clB.dEasting) - dMargin;
    const double dRight = std::fmax(clA.dEasting, clB.dEasting) + dMargin;
    const double dBottom = std::fmin(clA.dNorthing, clB.dNorthing) - dMargin;
    const double dTop = std::fmax(clA.dNorthing, clB.dNorthing) + dMargin;
    return dLeft <= p.x && p.x <= dRight && dBottom <= p.y && p.y <= dTop;
}

int iWhichEnd(const xy& p, const CPosition& clFirst, const CPosition& clSecond)
{
    if (bNearlyEqual(p, clOf(clFirst)))
        return 1;
    // The first position is tested before this one, so it wins when both ends lie within the
    // tolerance of p.
    if (bNearlyEqual(p, clOf(clSecond)))
        return 2;
    return 0;
}

bool bIsRecent(const CPosition& clPosition, unsigned int uiTimeMs)
{
    const unsigned int uiThen = static_cast<unsigned int>(clPosition.iMsOfDay);
    unsigned int uiNow = uiTimeMs;
    // Times of day restart at midnight, so a day is added to the new time before subtracting:
    // 86399500 then and 500 now gives 86400500 - 86399500 = 1000 ms, which is recent.
    if (uiThen > 86398000u && uiNow < 2000u)
        uiNow += I_MS_PER_DAY;
    // The subtraction is unsigned: a position stamped later than uiNow wraps to a huge difference
    // and is not recent.
    return uiNow - uiThen < 3000u;
}

double dDistanceSquared(double dX1, double dY1, double dX2, double dY2)
{
    return (dX2 - dX1) * (dX2 - dX1) + (dY2 - dY1) * (dY2 - dY1);
}

// The result lies between -pi and pi and is not a bearing; coinciding points give 0.
double dDirection(double dX1, double dY1, double dX2, double dY2)
{
    return std::atan2(dY2 - dY1, dX2 - dX1);
}

double dDistanceBetween(const CPosition& clA, const CPosition& clB)
{
    return CCogo::dDistance(clA.dEasting, clA.dNorthing, clB.dEasting, clB.dNorthing);
}

double dEdgeOffset(const xy astCorners[4], int iEdge, const xy& p)
{
    // The second modulo brings negative edge numbers into 0..3, since % keeps the sign: -1 becomes
    // 3, the edge from corner 3 back to corner 0.
    const int iFrom = ((iEdge % 4) + 4) % 4;
    const xy& a = astCorners[iFrom];
    const xy& b = astCorners[(iFrom + 1) % 4];
    const double dSlope = (b.y - a.y) / (b.x - a.x);
    // Positive means p lies above the edge's line, whichever way the edge runs. With a = (0, 0), b
    // = (4, 2) and p = (2, 3) the slope is 0.5 and the offset 3 - 1 = 2, measured along y and not
    // square to the edge.
    return (p.y - a.y) - dSlope * (p.x - a.x);
}

// Writes these two fields only; anything else in the structure keeps its value.
void vSetUTMFromXY(CPosition::SUTMPos* pstUTM, const xy& p)
{
    pstUTM->dEasting = p.x;
    pstUTM->dNorthing = p.y;
}

line clBoxOfSegments(const line& a, const line& b)
{
    const double dMinX = std::fmin(std::fmin(a.p0.x, a.p1.x), std::fmin(b.p0.x, b.p1.x));
    const double dMinY = std::fmin(std::fmin(a.p0.y, a.p1.y), std::fmin(b.p0.y, b.p1.y));
    const double dMaxX = std::fmax(std::fmax(a.p0.x, a.p1.x), std::fmax(b.p0.x, b.p1.x));
    const double dMaxY = std::fmax(std::fmax(a.p0.y, a.p1.y), std::fmax(b.p0.y, b.p1.y));
    return line(dMinX, dMinY, dMaxX, dMaxY);
}

line clPerpendicularSegment(const xy& p, const line& s)
{
    // For a segment running north the bearing 0 becomes -pi/2, then 3 pi/2 after the wrap, so the
    // result points west.
    double dBearing = CCogo::dBearing(s.p0.x, s.p0.y, s.p1.x, s.p1.y) - CompGeom::I_HALF_PI;
    if (dBearing < 0.0)
        dBearing += CompGeom::I_TWO_PI;
    const double dLength = CompGeom::Primitives::dLength(s);
    // Bearings run clockwise from north, hence sine for x and cosine for y.
    return line(p, xy(p.x + dLength * std::sin(dBearing), p.y + dLength * std::cos(dBearing)));
}

double dDistanceToSegment(const line& s, const xy& p, xy* pclNearest)
{
    return std::sqrt(CompGeom::Primitives::dDistanceToSegmentSquared(s, p, pclNearest));
}

double dDistanceToPositions(const CPosition& clA, const CPosition& clB, double dX, double dY, double* pdNearX,
                            double* pdNearY)
{
    // A local point receives the result so that a caller can ask for either coordinate alone.
    xy clNearest;
    const double d = CompGeom::Primitives::dDistanceToSegmentSquared(line(clOf(clA), clOf(clB)), xy(dX, dY), &clNearest);
    if (pdNearX != nullptr)
        *pdNearX = clNearest.x;
    if (pdNearY != nullptr)
        *pdNearY = clNearest.y;
    return d;
}

// Returns the squared distance, unlike dDistanceToSegment; compare it with squared limits.
double dDistanceToPositionSegment(const CPosition& clA, const CPosition& clB, const xy& p, xy* pclNearest)
{
    return CompGeom::Primitives::dDistanceToSegmentSquared(line(clOf(clA), clOf(clB)), p, pclNearest);
}

bool bNextPointObject(CGeoObjectSet::SObjectNode** ppstCursor, CAgPointBase** ppclPoint)
{
    for (CGeoObjectSet::SObjectNode* pst = *ppstCursor; pst != nullptr; pst = pst->pstNext) {
        // The class id check is what makes the downcast below valid; objects of other classes are
        // passed over.
        if (!bIsPointClass(pst->pclObject->ucClass))
            continue;
        *ppclPoint = static_cast<CAgPointBase*>(pst->pclObject);
        *ppstCursor = pst->pstNext;
        return true;
    }
    *ppstCursor = nullptr;
    // The cursor is now null, so a further call also answers false; *ppclPoint keeps its earlier
    // value.
    return false;
}

void vFindNearestPointObject(const CGeoObjectSet& clSet, int iClassLow, int iClassHigh, double dX, double dY,
                             double* pdDistance, CAgPointBase** ppclNearest)
{
    double dBest = DBL_MAX;
    CAgPointBase* pclBest = nullptr;
    CGeoObjectSet::SObjectNode* pstCursor = nullptr;
    clSet.vGetHead(&pstCursor);
    CAgPointBase* pclPoint = nullptr;
    while (bNextPointObject(&pstCursor, &pclPoint)) {
        const int iClass = static_cast<int>(pclPoint->ucClass);
        // This range narrows the point classes and cannot widen them: 0..20 still finds only point
        // objects.
        if (iClass < iClassLow || iClass > iClassHigh)
            continue;
        const double d = pclPoint->dGetDist(dX, dY);
        // Strictly less, so of equally distant objects the one earlier in the list is kept.
        if (d < dBest) {
            dBest = d;
            pclBest = pclPoint;
        }
    }
    *pdDistance = dBest;
    *ppclNearest = pclBest;
}

} // namespace Guidance
