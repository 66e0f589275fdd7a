/*
 * Checks a box's construction, overlap, containment and edge crossings on small squares whose
 * results can be read off the coordinates. Gaps just under and just over 1e-5 bracket the
 * tolerance that applies when a method is called with its flag set. The tests share no state, so
 * they can run in any order.
 */
#include "geometry/box.h"

#include <gtest/gtest.h>

TEST(box, BuiltFromTwoCorners)
{
    const box b(xy(5, 1), xy(2, 7));
    EXPECT_EQ(b.left, 2.0);
    EXPECT_EQ(b.right, 5.0);
    EXPECT_EQ(b.top, 7.0);
    EXPECT_EQ(b.bottom, 1.0);
    // The flag changes only which y counts as top: the smaller one, 1, instead of the larger.
    const box f(xy(5, 1), xy(2, 7), true); // rows growing downwards
    EXPECT_EQ(f.top, 1.0);
    EXPECT_EQ(f.bottom, 7.0);
}

TEST(box, OverlapOfIntervals)
{
    const box a(xy(0, 0), xy(2, 2));
    struct {
        const char* pcName;
        box b;
        bool bOverlap, bTolerant;
    } const astCases[] = {
        {"inside", box(xy(0.5, 0.5), xy(1, 1)), true, true},
        {"crossing", box(xy(1, -1), xy(3, 1)), true, true},
        {"shared edge", box(xy(2, 0), xy(4, 2)), true, true},
        {"shared corner", box(xy(2, 2), xy(4, 4)), true, true},
        {"gap right", box(xy(2.1, 0), xy(4, 2)), false, false},
        {"gap above", box(xy(0, 2.1), xy(2, 4)), false, false},
        {"gap of 9e-6", box(xy(2.000009, 0), xy(4, 2)), false, true},
        {"gap of 2e-5", box(xy(0, -4), xy(2, -0.00002)), false, false},
    };
    for (const auto& c : astCases) {
        EXPECT_EQ(a.bOverlaps(c.b), c.bOverlap) << c.pcName;
        // Overlap must not depend on which box is asked, so each pair is tried both ways round.
        EXPECT_EQ(c.b.bOverlaps(a), c.bOverlap) << c.pcName;
        EXPECT_EQ(a.bOverlaps(c.b, true), c.bTolerant) << c.pcName;
    }
}

TEST(box, Containment)
{
    const box a(xy(0, 0), xy(4, 4));
    EXPECT_TRUE(a.bContains(box(xy(1, 1), xy(3, 3))));
    EXPECT_TRUE(a.bContains(a));
    EXPECT_FALSE(a.bContains(box(xy(1, 1), xy(5, 3))));
    EXPECT_FALSE(box(xy(1, 1), xy(3, 3)).bContains(a));

    EXPECT_TRUE(a.bContains(xy(2, 2), false));
    EXPECT_FALSE(a.bContains(xy(0, 2), false)); // on an edge
    EXPECT_TRUE(a.bContains(xy(0, 2), true));
    EXPECT_TRUE(a.bContains(xy(4.000009, 2), true));
    EXPECT_FALSE(a.bContains(xy(4.00002, 2), true));
}

TEST(box, EdgesCrossedBySegment)
{
    const box a(xy(0, 0), xy(4, 4));
    EXPECT_EQ(a.iEdgesCrossed(line(1, 1, 2, 2)), 0);  // inside
    EXPECT_EQ(a.iEdgesCrossed(line(2, 2, 6, 2)), 1);  // leaves through the right edge
    EXPECT_EQ(a.iEdgesCrossed(line(-1, 2, 5, 2)), 2); // straight through
    EXPECT_EQ(a.iEdgesCrossed(line(-1, -1, 5, 5)), 4); // through two corners: each touches two edges
    // Misses the box because x stays at 5 or more, beyond the right edge at 4.
    EXPECT_EQ(a.iEdgesCrossed(line(5, 0, 6, 6)), 0);
}
