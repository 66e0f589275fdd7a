// The two chain helpers shared by the KML and the shapefile export: a
// record's positions as consecutive plane segments (easting, northing in
// metres), and a prepared chain moved sideways and joined into one
// continuous chain.
#pragma once

#include "fielddata/PolylineRecord.h"
#include "geometry/line.h"

#include <list>
#include <vector>

namespace PolylineHelpers {

// One segment per pair of consecutive positions of [itFirst, itEnd), appended
// to the output; nothing for an empty range or a single position.
void vMakeSegments(CPolylineRecord::iterator itFirst, CPolylineRecord::iterator itEnd,
                   std::vector<line>* pclSegments);

// Each segment of [itFirst, itEnd) moved by dDistance metres to side iSide
// (0 left of the direction of travel, any other value right), appended as one
// chain: a piece that starts within dTolerance of the last end snaps to it,
// a wider gap gets a joining segment (CompGeom::vOffsetAndJoin).
void vOffsetSegments(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itEnd,
                     double dDistance, int iSide, std::vector<line>* pclOut, double dTolerance);

// The left (side 0) or right edge of a record's strip: the centre-line
// segments prepared for an offset of dHalfWidth (CompGeom::vOffsetLines), then
// moved and joined with a tolerance of 1 mm.
std::vector<line> clRecordEdge(const std::vector<line>& clCentre, double dHalfWidth, int iSide);

// The caps of a strip between its left and right edge (both non-empty): the
// start cap from the left edge's start to the right edge's start, the end
// cap between their ends. True when the two caps have one common point
// (they cross or touch, end points included): the strip closes on itself,
// so the right edge runs in driving order, not backwards.
bool bCapsMeet(const std::vector<line>& clLeft, const std::vector<line>& clRight);

// Half the record's width, computed in single precision as the record holds
// it, then widened.
double dHalfWidth(const CPolylineRecord& rclRecord);

} // namespace PolylineHelpers
