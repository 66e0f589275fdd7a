/*
 * Runs one table of segment pairs through the full intersection function, its short form and the
 * yes/no test, and demands that the three agree. Each row fixes the kind of intersection, whether
 * the point is written and where it lies on either segment. Outputs are preset to values the row
 * does not expect in the cases that matter, so a missing write shows up.
 */
#include "geometry/SegmentIntersection.h"

#include <gtest/gtest.h>

using namespace CompGeom;

namespace {

// One pair of segments with its expected answers; bLines asks for the crossing of the infinite
// lines instead of the segments.
struct SCase {
    const char* pcName;
    line a, b;
    bool bLines;
    EIntersection eKind;
    bool bPointWritten;
    xy clPoint;
    ELocation eOnA, eOnB;
};

// Marks a point that must stay unwritten; it is far from the crossings in the table.
const xy UNSET(-777, -777);

// None still delivers the point where the lines would cross, as with (15, 0) past the end of a.
// Parallel and Coincident deliver no point. Collinear segments sharing just an end point count as
// Point, while overlapping and separated ones are both Coincident.
const SCase s_astCases[] = {
    {"interiors cross", line(0, 0, 10, 10), line(0, 10, 10, 0), false, Point, true, xy(5, 5), InSegment, InSegment},
    {"short of the other", line(0, 0, 10, 0), line(15, -5, 15, 5), false, None, true, xy(15, 0), PastEnd, InSegment},
    {"short of the other, as lines", line(0, 0, 10, 0), line(15, -5, 15, 5), true, Point, true, xy(15, 0), PastEnd,
     InSegment},
    {"behind the start", line(0, 0, 10, 0), line(-5, -5, -5, 5), false, None, true, xy(-5, 0), BeforeStart,
     InSegment},
    {"parallel", line(0, 0, 10, 0), line(0, 1, 10, 1), false, Parallel, false, UNSET, NoLocation, NoLocation},
    {"parallel, as lines", line(0, 0, 10, 0), line(0, 1, 10, 1), true, Parallel, false, UNSET, NoLocation,
     NoLocation},
    {"collinear end to end", line(0, 0, 10, 0), line(10, 0, 20, 0), false, Point, true, xy(10, 0), InSegment,
     InSegment},
    {"collinear, shared start", line(0, 0, 10, 0), line(0, 0, -5, 0), false, Point, true, xy(0, 0), InSegment,
     InSegment},
    {"collinear overlapping", line(0, 0, 10, 0), line(5, 0, 15, 0), false, Coincident, false, UNSET, NoLocation,
     NoLocation},
    {"collinear apart", line(0, 0, 10, 0), line(12, 0, 15, 0), false, Coincident, false, UNSET, NoLocation,
     NoLocation},
    {"T-junction", line(0, 0, 10, 0), line(5, 0, 5, 5), false, Point, true, xy(5, 0), InSegment, InSegment},
    {"touching at end points", line(0, 0, 10, 0), line(10, 0, 10, 5), false, Point, true, xy(10, 0), InSegment,
     InSegment},
};

} // namespace

TEST(SegmentIntersection, Cases)
{
    for (const SCase& c : s_astCases) {
        SCOPED_TRACE(c.pcName);
        xy clPoint = UNSET;
        // Preset to a real location so that the rows expecting NoLocation prove it was stored.
        ELocation eOnA = PastEnd, eOnB = PastEnd;
        EXPECT_EQ(eIntersectSegmentsFull(c.a, c.b, clPoint, eOnA, eOnB, c.bLines), c.eKind);
        EXPECT_EQ(clPoint, c.bPointWritten ? c.clPoint : UNSET);
        EXPECT_EQ(eOnA, c.eOnA);
        EXPECT_EQ(eOnB, c.eOnB);

        xy clShort = UNSET;
        EXPECT_EQ(eIntersectSegments(c.a, c.b, clShort, c.bLines), c.eKind);
        EXPECT_EQ(clShort, clPoint);
        // This function knows segments only. A row with bLines set therefore needs segments that
        // do not cross themselves, or this line fails.
        EXPECT_EQ(bSegmentsCross(c.a, c.b), !c.bLines && c.eKind == Point);
    }
}
