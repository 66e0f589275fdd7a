// Small shared functions of the guidance namespace: the loader that reads one
// object set from a job data file, equality and nearness tests for points and
// segments, distances to segments, a few point constructions and searches over
// object lists. Plain functions without state.
//
// UTM metres, x = easting, y = northing; bearings radians clockwise from grid
// north; positions contribute their easting and northing only. Segments are
// `line` (the guidance code's SLineSeg has the same type).
#pragma once

#include "core/Position.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/line.h"
#include "geometry/xy.h"

class CAgPointBase;
class CGMFile;

namespace Guidance {

// Results of iLoadObjectSet.
constexpr int I_LOAD_CANT_OPEN = 0;
constexpr int I_LOAD_REFUSED = 1;     // the set's read stopped with 5007
constexpr int I_LOAD_FAILED = 2;      // the set's read stopped with another code
constexpr int I_LOAD_SUCCESS = 3;

// Opens the file for reading (an already open file is read from where it
// stands), reads the whole data block into the set and closes the file again
// (not after a failed open). A read that stops on an error, or that dropped
// a damaged object, adds one to the file's read-failure count; pstError (may
// be null) tells which record failed. pcUnused is not looked at.
int iLoadObjectSet(CGMFile* pclFile, CGeoObjectSet* pclSet, const char* pcUnused,
                   CGeoObjectSet::SFileErrorInfo* pstError);
int iLoadObjectSet(CGMFile* pclFile, CGeoObjectSet* pclSet, CGeoObjectSet::SFileErrorInfo* pstError);

// Both coordinates differ by less than 1e-4.
bool bNearlyEqual(const xy& a, const xy& b);
bool bEqual(const xy& a, const xy& b);
bool bSegmentsEqual(const line& a, const line& b);
bool bSegmentsDiffer(const line& a, const line& b);
line clSegmentFromPositions(const CPosition& clFrom, const CPosition& clTo);
// Inside the box of the two positions grown by dMargin on every side (edges included).
bool bInExtent(const xy& p, const CPosition& clA, const CPosition& clB, double dMargin);
// 1 within 1e-4 (both coordinates) of the first position, else 2 of the second, else 0.
int iWhichEnd(const xy& p, const CPosition& clFirst, const CPosition& clSecond);
// The position's time of day is less than 3 s before uiTimeMs (ms of the day),
// also across midnight.
bool bIsRecent(const CPosition& clPosition, unsigned int uiTimeMs);
double dDistanceSquared(double dX1, double dY1, double dX2, double dY2);
// Math angle (counter-clockwise from east) of the direction from point 1 to point 2.
double dDirection(double dX1, double dY1, double dX2, double dY2);
double dDistanceBetween(const CPosition& clA, const CPosition& clB);
// Vertical offset of p from the line of edge i (corner i mod 4 to corner
// (i + 1) mod 4): (p.y - a.y) - s (p.x - a.x) with the edge's slope s.
double dEdgeOffset(const xy astCorners[4], int iEdge, const xy& p);
void vSetUTMFromXY(CPosition::SUTMPos* pstUTM, const xy& p);
// The box of four segment ends: p0 the minimum corner, p1 the maximum corner.
line clBoxOfSegments(const line& a, const line& b);
// From p, as long as s, a quarter turn left of s's bearing.
line clPerpendicularSegment(const xy& p, const line& s);
double dDistanceToSegment(const line& s, const xy& p, xy* pclNearest);
// Squared distance from (dX, dY) to the segment of the two positions; the
// nearest point into the results (may be null).
double dDistanceToPositions(const CPosition& clA, const CPosition& clB, double dX, double dY, double* pdNearX,
                            double* pdNearY);
double dDistanceToPositionSegment(const CPosition& clA, const CPosition& clB, const xy& p, xy* pclNearest);

// From the node *ppstCursor on: the next point object (class ids 2 to 11);
// the cursor ends after it. False at the end of the list.
bool bNextPointObject(CGeoObjectSet::SObjectNode** ppstCursor, CAgPointBase** ppclPoint);
// The point object of the set nearest to (dX, dY) whose class lies in
// iClassLow..iClassHigh as well; null and the largest double when there is none.
void vFindNearestPointObject(const CGeoObjectSet& clSet, int iClassLow, int iClassHigh, double dX, double dY,
                             double* pdDistance, CAgPointBase** ppclNearest);

} // namespace Guidance
