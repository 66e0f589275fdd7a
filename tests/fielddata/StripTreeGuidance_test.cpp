/*
 * Feeds positions to guidance lines of one or two chords and compares the reported members with
 * values worked out by hand. A test builds the object from points, calls vUpdate with a position,
 * a heading and a flag, then reads the public members. The object keeps its last point and its
 * chosen travel direction between updates, so the order of calls matters in the travel and
 * alongside tests. Bearings are radians, clockwise from north.
 */
#include "fielddata/StripTreeGuidance.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using CompGeom::I_PI;

namespace {

// The points go in as a pointer range with an exclusive end. The vector is a temporary in these
// tests and gone after construction, so the guidance must not lean on its storage later.
CStripTreeGuidance clLine(const std::vector<xy>& cl, double dTolerance = 0.05)
{
    return CStripTreeGuidance(cl.data(), cl.data() + cl.size(), dTolerance);
}

} // namespace

TEST(StripTreeGuidance, FreshLine)
{
    const CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
    EXPECT_EQ(t.m_dSegmentDistance, -200.0);
    EXPECT_EQ(t.m_dLineDistance, -100.0);
    EXPECT_EQ(t.m_eSide, CGuidelineBase::Same);
    EXPECT_EQ(t.m_eDirection, CGuidelineBase::OnLine);
    EXPECT_EQ(t.m_eTravel, CStripTreeGuidance::I_TRAVEL_UNDECIDED);
    EXPECT_EQ(t.m_clLastPoint, xy(-1, -1));
}

TEST(StripTreeGuidance, DistanceSideBearingAndDirection)
{
    // Along the x axis, heading north (bearing 0).
    CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
    // With north as 0 and clockwise positive, the line seen from (50, 3) lies due south, so its
    // bearing is pi; from (50, -3) it lies due north, where heading 0 already points, hence
    // MoveAhead.
    struct SCase {
        xy p;
        double dDistance;
        CGuidelineBase::ESide eSide;
        double dBearing;
        CGuidelineBase::EDirection eDirection;
    } const astCases[] = {
        // The side names the opposite of where the point lies: left of the line is Right.
        {xy(50, 3), 3.0, CGuidelineBase::Right, I_PI, CGuidelineBase::MoveToRight},
        {xy(50, -3), 3.0, CGuidelineBase::Left, 0.0, CGuidelineBase::MoveAhead},
        {xy(50, 0), 0.0, CGuidelineBase::Right, 0.0, CGuidelineBase::OnLine},
    };
    for (const SCase& c : astCases) {
        t.vUpdate(c.p, 0.0, false);
        EXPECT_DOUBLE_EQ(t.m_dSegmentDistance, c.dDistance) << c.p.y;
        EXPECT_DOUBLE_EQ(t.m_dLineDistance, c.dDistance) << c.p.y;
        EXPECT_EQ(t.m_eSide, c.eSide) << c.p.y;
        EXPECT_NEAR(t.m_dBearingToLine, c.dBearing, 1e-12) << c.p.y;
        EXPECT_EQ(t.m_eDirection, c.eDirection) << c.p.y;
        EXPECT_FALSE(t.m_bBeyondEnd);
        EXPECT_EQ(t.m_clLastPoint, c.p);
    }
}

TEST(StripTreeGuidance, BeyondAnEndReportsTheDistanceFromTheEndChordsLine)
{
    CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
    t.vUpdate(xy(-10, 2), 0.0, false);
    EXPECT_TRUE(t.m_bBeyondEnd);
    EXPECT_DOUBLE_EQ(t.m_dLineDistance, 2.0);
    // The nearest point is the end (0, 0), so this distance is sqrt(100 + 4), about 10.2, while
    // the distance from the extended line stays 2.
    EXPECT_DOUBLE_EQ(t.m_dSegmentDistance, std::sqrt(104.0));
    t.vUpdate(xy(130, -4), 0.0, false);
    EXPECT_TRUE(t.m_bBeyondEnd);
    EXPECT_DOUBLE_EQ(t.m_dLineDistance, 4.0);
    EXPECT_EQ(t.m_eSide, CGuidelineBase::Left);
}

TEST(StripTreeGuidance, TravelDirectionAndHeadingError)
{
    const double dEast = I_PI / 2, dWest = 3 * I_PI / 2;
    {
        CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
        t.vUpdate(xy(10, 1), dEast, true); // the start is nearer: along the line
        EXPECT_EQ(t.m_eTravel, CStripTreeGuidance::I_TRAVEL_ALONG);
        EXPECT_NEAR(t.m_dHeadingError, 0.0, 1e-12);
        t.vUpdate(xy(90, 1), dWest, true); // decided once, for good
        EXPECT_EQ(t.m_eTravel, CStripTreeGuidance::I_TRAVEL_ALONG);
        // East minus west is -pi; the half turn is expected as +pi.
        EXPECT_NEAR(t.m_dHeadingError, I_PI, 1e-12);
    }
    {
        CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
        t.vUpdate(xy(90, 1), dWest, true);
        EXPECT_EQ(t.m_eTravel, CStripTreeGuidance::I_TRAVEL_AGAINST);
        EXPECT_NEAR(t.m_dHeadingError, 0.0, 1e-12);
        t.vUpdate(xy(90, 1), dWest + 0.1, true); // heading a little north of west
        // The error is the travel bearing minus the heading, so a heading clockwise of the travel
        // bearing gives a negative value.
        EXPECT_NEAR(t.m_dHeadingError, -0.1, 1e-12);
    }
    {
        CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
        // With the last argument false no direction is chosen, and without one the heading error
        // stays 0.
        t.vUpdate(xy(10, 1), dWest, false);
        EXPECT_EQ(t.m_eTravel, CStripTreeGuidance::I_TRAVEL_UNDECIDED);
        EXPECT_EQ(t.m_dHeadingError, 0.0);
    }
}

TEST(StripTreeGuidance, AlongsideUsesTheLastAnswerWithinACentimetre)
{
    CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
    t.vUpdate(xy(-0.005, 2), 0.0, false); // foot on the first point: beyond the end
    EXPECT_TRUE(t.m_bBeyondEnd);
    // A fresh search would find the foot at x = 0.005, on the line, and answer true; false shows
    // that the stored answer was used.
    EXPECT_FALSE(t.bIsAlongside(xy(0.005, 2))); // 1 cm away: the stored answer
    EXPECT_TRUE(t.bIsAlongside(xy(0.5, 2)));    // searched afresh
    EXPECT_FALSE(t.bIsAlongside(xy(120, 2)));
}

TEST(StripTreeGuidance, EndsAndTheirExtensions)
{
    const CStripTreeGuidance t = clLine({xy(0, 0), xy(100, 0)});
    // Both extensions keep the line's own direction: one leaves the last point, the other arrives
    // at the first.
    EXPECT_EQ(t.stEndSegment(true, 5), line(100, 0, 105, 0));
    EXPECT_EQ(t.stEndSegment(false, 5), line(-5, 0, 0, 0));
    EXPECT_EQ(t.stEndSegment(true, 0), line(0, 0, 100, 0));

    const CStripTreeGuidance b = clLine({xy(0, 0), xy(10, 0), xy(10, 10)});
    EXPECT_EQ(b.clStartPoint(), xy(0, 0));
    EXPECT_EQ(b.clEndPoint(), xy(10, 10));
    EXPECT_EQ(b.stEndSegment(true, 0), line(10, 0, 10, 10));
    // A length of 1e-9 counts as none and gives the end chord itself.
    EXPECT_EQ(b.stEndSegment(false, 1e-9), line(0, 0, 10, 0));
    const line s = b.stEndSegment(true, 2);
    EXPECT_EQ(s.p0, xy(10, 10));
    EXPECT_NEAR(s.p1.x, 10.0, 1e-12);
    EXPECT_NEAR(s.p1.y, 12.0, 1e-12);
    EXPECT_TRUE(b.bIsEndPoint(xy(0, 0), line(0, 0, 10, 0)));
    EXPECT_TRUE(b.bIsEndPoint(xy(10, 10), line(10, 0, 10, 10)));
    EXPECT_FALSE(b.bIsEndPoint(xy(10, 0), line(0, 0, 10, 0))); // the inner corner
    EXPECT_FALSE(b.bIsEndPoint(xy(10, 0), line(10, 0, 10, 10)));
}
