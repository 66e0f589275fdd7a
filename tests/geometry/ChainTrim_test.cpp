/*
 * Checks how a chain of connected segments is shortened at its joints so that the pieces will meet
 * once they are offset. One test compares whole trimmed chains with a table, one calls the joint
 * functions that decide what happens between two segments, and one looks for broken properties on
 * random chains. Trimming changes the list in place, so the tests keep their input apart from the
 * list they pass in.
 */
#include "geometry/ChainTrim.h"
#include "geometry/CompGeom.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

using namespace CompGeom;
using CompGeom::Primitives::Left;
using CompGeom::Primitives::Right;

namespace {

// A chain written as its points; consecutive points make a segment.
std::list<line> clChain(const std::vector<xy>& clPoints)
{
    // Fewer than two points give an empty chain. A repeated point gives a zero-length segment,
    // which the random test relies on.
    std::list<line> cl;
    for (size_t i = 1; i < clPoints.size(); ++i)
        cl.emplace_back(clPoints[i - 1], clPoints[i]);
    return cl;
}

std::string strChain(const std::list<line>& cl)
{
    std::ostringstream os;
    for (const line& l : cl)
        os << "(" << l.p0.x << "," << l.p0.y << ")-(" << l.p1.x << "," << l.p1.y << ") ";
    return os.str();
}

struct STrimCase {
    const char* pcName;
    std::list<line> clIn;
    Primitives::ESide eSide;
    std::list<line> clOut;
};

} // namespace

TEST(ChainTrim, Cases)
{
    const std::list<line> clSquare = clChain({xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10), xy(0, 0)});
    const std::list<line> clUTurn = clChain({xy(0, 0), xy(10, 0), xy(10, 0.5), xy(0, 0.5)});
    // In the short middle case the piece from (10, 0) to (10.2, 0.2) is dropped. Its neighbours,
    // moved left by 1, lie on y = 1 and x = 9.2 and meet at (9.2, 1), so the first piece ends at x
    // = 9.2 and the last starts at y = 1. In the closed square the joint between the last and the
    // first piece is not trimmed, so both still touch (0, 0).
    const STrimCase astCases[] = {
        {"left turn", clChain({xy(0, 0), xy(10, 0), xy(10, 10)}), Left, {line(0, 0, 9, 0), line(10, 1, 10, 10)}},
        {"outer bend", clChain({xy(0, 0), xy(10, 0), xy(10, 10)}), Right, clChain({xy(0, 0), xy(10, 0), xy(10, 10)})},
        {"square, last joint left open", clSquare, Left,
         {line(0, 0, 9, 0), line(10, 1, 10, 9), line(9, 10, 1, 10), line(0, 9, 0, 0)}},
        {"square, all outer", clSquare, Right, clSquare},
        {"short first segment", clChain({xy(0, 0), xy(0.5, 0), xy(0.5, 10)}), Left, {line(0.5, 0, 0.5, 10)}},
        {"short second segment", clChain({xy(0, 0), xy(10, 0), xy(10, 0.5)}), Left, {line(0, 0, 10, 0)}},
        {"short middle segment", clChain({xy(0, 0), xy(10, 0), xy(10.2, 0.2), xy(10.2, 10)}), Left,
         {line(0, 0, 9.2, 0), line(10.2, 1, 10.2, 10)}},
        {"narrow U-turn", clUTurn, Left, clUTurn},
        {"narrow U-turn, then up", clChain({xy(0, 0), xy(10, 0), xy(10, 0.5), xy(0, 0.5), xy(0, 10)}), Left,
         {line(0, 0.5, 0, 10)}},
        {"lead-in, narrow U-turn, then up",
         clChain({xy(-10, 0), xy(0, 0), xy(10, 0), xy(10, 0.5), xy(0, 0.5), xy(0, 10)}), Left,
         {line(-10, 0, -1, 0), line(0, 1, 0, 10)}},
        {"straight", clChain({xy(0, 0), xy(5, 0), xy(10, 0)}), Left, clChain({xy(0, 0), xy(5, 0), xy(10, 0)})},
        {"single segment", clChain({xy(0, 0), xy(5, 0)}), Left, clChain({xy(0, 0), xy(5, 0)})},
        {"empty", {}, Left, {}},
    };
    for (const STrimCase& c : astCases) {
        std::list<line> cl = c.clIn;
        vTrimChainForOffset(cl, 1.0, c.eSide);
        std::list<line> clExpected = c.clOut;
        // Must hold before the loop, since the iterator into the expected list advances once for
        // each trimmed piece.
        ASSERT_EQ(cl.size(), clExpected.size()) << c.pcName << ": " << strChain(cl);
        auto it = clExpected.begin();
        for (const line& l : cl) {
            EXPECT_NEAR(l.p0.x, it->p0.x, 1e-12) << c.pcName << ": " << strChain(cl);
            EXPECT_NEAR(l.p0.y, it->p0.y, 1e-12) << c.pcName << ": " << strChain(cl);
            EXPECT_NEAR(l.p1.x, it->p1.x, 1e-12) << c.pcName << ": " << strChain(cl);
            EXPECT_NEAR(l.p1.y, it->p1.y, 1e-12) << c.pcName << ": " << strChain(cl);
            ++it;
        }
    }
}

TEST(ChainTrim, JointSteps)
{
    const line a(0, 0, 10, 0), up(10, 0, 10, 10), stub(10, 0, 10, 0.5);
    EXPECT_FALSE(bOuterBend(a, up, 1.0, Left));
    EXPECT_TRUE(bOuterBend(a, up, 1.0, Right));
    EXPECT_FALSE(bOuterBend(a, line(10, 0, 20, 0), 1.0, Right)); // straight on counts as inner
    EXPECT_FALSE(bOuterBend(a, line(10, 0, 0, 0), 1.0, Right));  // so does an exact reversal

    // Starts at -1, a value that none of the checks expects, so the call has to set both.
    int iEnd0 = -1, iEnd1 = -1;
    EXPECT_EQ(iClassifyJoint(a, up, 1.0, Left, iEnd0, iEnd1), 1);
    EXPECT_EQ(iEnd0, 1);
    EXPECT_EQ(iEnd1, 1);
    EXPECT_EQ(iClassifyJoint(a, stub, 1.0, Left, iEnd0, iEnd1), 0); // the stub vanishes in the bend
    EXPECT_EQ(iEnd0, 1);
    EXPECT_EQ(iEnd1, 0);
    EXPECT_EQ(iClassifyJoint(a, stub, 1.0, Left), 0);
    EXPECT_EQ(iClassifyJointEnd(a, stub, 1.0, Left, 1), 0);
    EXPECT_EQ(iClassifyJointEnd(a, stub, 1.0, Left, 0), 1);
    // The last argument selects the end: 1 agrees with iEnd1 above, 0 with iEnd0, and 7, which
    // names neither, gives 2.
    EXPECT_EQ(iClassifyJointEnd(a, stub, 1.0, Left, 7), 2);
    EXPECT_TRUE(bEndSwallowed(a, stub, 1.0, Left, 1));
    EXPECT_FALSE(bEndSwallowed(a, stub, 1.0, Left, 0));
    EXPECT_TRUE(bSegmentsInteract(a, up, 1.0, Left));
    // A segment wholly inside the circle around the offset end: no crossing, still swallowed.
    EXPECT_TRUE(bEndSwallowed(a, line(0.1, 1.0, 0.2, 1.1), 1.0, Left, 0));
    EXPECT_EQ(iClassifyJoint(line(0, 0, 10, 0), line(30, 0, 40, 0), 1.0, Left), 2); // far apart

    // The piece-offset walk under its other name and numbering.
    std::list<line> cl = clChain({xy(0, 0), xy(10, 0), xy(10, 10)});
    vPrepareOffset(cl, 1.0, 0);
    EXPECT_EQ(cl.front(), line(0, 0, 9, 0));
}

// On random chains (fixed seed): the chain never grows, every kept segment
// lies on an input segment in the same direction, and trimming never
// lengthens a segment. Degenerate and repeated points are part of the input.
TEST(ChainTrim, RandomChainsOnlyShrink)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    std::uniform_int_distribution<int> count(2, 12);
    for (int iRun = 0; iRun < 3000; ++iRun) {
        std::vector<xy> clPoints{xy(0, 0)};
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            xy p = clPoints.back() + xy(step(rng), step(rng));
            // Steps 4 and 9 repeat the last point, so a chain needs at least five steps to get a
            // zero-length segment here.
            if (i % 5 == 4)
                p = clPoints.back(); // a zero-length segment
            clPoints.push_back(p);
        }
        const std::list<line> clIn = clChain(clPoints);
        std::list<line> cl = clIn;
        // Alternating by run number gives each side 1500 chains.
        vTrimChainForOffset(cl, 1.0, iRun % 2 == 0 ? Left : Right);
        ASSERT_LE(cl.size(), clIn.size());
        for (const line& l : cl) {
            bool bOnInput = false;
            for (const line& in : clIn) {
                xy f;
                // A segment is convex, so a piece with both ends on an input segment lies on it
                // entirely. The dot product may be zero, which lets zero-length pieces pass.
                const bool bOn = Primitives::dDistanceToSegment(in, l.p0, &f) < 1e-9 &&
                                 Primitives::dDistanceToSegment(in, l.p1, &f) < 1e-9 &&
                                 Primitives::dLength(l) <= Primitives::dLength(in) + 1e-9 &&
                                 Primitives::dDot(l.p1 - l.p0, in.p1 - in.p0) >= 0.0;
                // One match is enough, and it need not be the segment the piece came from, since a
                // chain may cross or repeat itself.
                bOnInput = bOnInput || bOn;
            }
            ASSERT_TRUE(bOnInput) << "run " << iRun << ": " << strChain(cl) << " from " << strChain(clIn);
        }
    }
}
