// The search values that the guidance engine keeps on every coverage record
// (CPolylineRecord, class I_CLASS_POLYLINE_RCD) for the contour search and
// the applied-area test, and the segment bearings on its point nodes.
//
// Metres; h is half the record's width; the two margins are 0.25 and 1.25
// times the guidance swath width. Stored as floats on the record.
#pragma once

class CGeoObjectSet;
class CPolylineRecord;

namespace Guidance {

// bAll: inner radius h + dNearMargin, its square, outer radius
// h + dSearchMargin and h squared; otherwise only the outer radius (the
// others 0).
void vSetRecordRadii(CPolylineRecord& clRecord, double dNearMargin, double dSearchMargin, bool bAll);

// For every coverage record of the set (null: nothing): all four radii, and
// the bearing of each segment in its first node's dSegmentBearing
// (vPrepareCoverageRecords, under the name the engine calls it by).
void vPrecomputeRecordRadii(CGeoObjectSet* pclSet, double dNearMargin, double dSearchMargin);

} // namespace Guidance
