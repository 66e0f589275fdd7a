/*
 * Checks the segment lists that the offset functions write for known chains, endpoint by endpoint.
 * The table test runs the whole path of trimming, moving and joining; the other two tests look at
 * trimming without a move and at the joining of separate pieces. In the side argument 0 means left
 * of the direction of travel and 1 means right.
 */
#include "geometry/ChainOffset.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace CompGeom;

namespace {

std::string strChain(const std::list<line>& cl)
{
    std::ostringstream os;
    for (const line& l : cl)
        os << "(" << l.p0.x << "," << l.p0.y << ")-(" << l.p1.x << "," << l.p1.y << ") ";
    return os.str();
}

void vExpectChain(const std::list<line>& clGot, const std::vector<line>& clWant, const char* pcName)
{
    // The fatal check leaves this helper before the loop, so the iterator into clWant can't run
    // past its end. It doesn't stop the calling test.
    ASSERT_EQ(clGot.size(), clWant.size()) << pcName << ": " << strChain(clGot);
    auto it = clWant.begin();
    for (const line& l : clGot) {
        EXPECT_NEAR(l.p0.x, it->p0.x, 1e-12) << pcName << ": " << strChain(clGot);
        EXPECT_NEAR(l.p0.y, it->p0.y, 1e-12) << pcName << ": " << strChain(clGot);
        EXPECT_NEAR(l.p1.x, it->p1.x, 1e-12) << pcName << ": " << strChain(clGot);
        EXPECT_NEAR(l.p1.y, it->p1.y, 1e-12) << pcName << ": " << strChain(clGot);
        ++it;
    }
}

} // namespace

TEST(ChainOffset, OffsetChainCases)
{
    struct SCase {
        const char* pcName;
        std::vector<line> clIn;
        double d;
        int iSide;
        std::vector<line> clOut;
    };
    const std::vector<SCase> astCases = {
        {"empty", {}, 2.0, 0, {}},
        {"single segment, left", {line(0, 0, 10, 0)}, 2.0, 0, {line(0, 2, 10, 2)}},
        {"single segment, right", {line(0, 0, 10, 0)}, 2.0, 1, {line(0, -2, 10, -2)}},
        {"collinear pair snapped", {line(0, 0, 5, 0), line(5, 0, 10, 0)}, 2.0, 0, {line(0, 2, 5, 2), line(5, 2, 10, 2)}},
        // Toward the side the chain is trimmed so that the moved pieces meet.
        {"inner bend", {line(0, 0, 10, 0), line(10, 0, 10, 10)}, 1.0, 0, {line(0, 1, 9, 1), line(9, 1, 9, 10)}},
        // Away from it the gap at the corner is bridged.
        {"outer bend", {line(0, 0, 10, 0), line(10, 0, 10, 10)}, 2.0, 1,
         {line(0, -2, 10, -2), line(10, -2, 12, 0), line(12, 0, 12, 10)}},
    };
    for (const SCase& c : astCases) {
        std::list<line> clOut;
        vOffsetChain(c.clIn.data(), c.clIn.data() + c.clIn.size(), c.d, c.iSide, clOut, 0.001);
        vExpectChain(clOut, c.clOut, c.pcName);
    }
}

TEST(ChainOffset, OffsetLinesReshapesWithoutMovingAndAppends)
{
    const std::vector<line> cl{line(0, 0, 10, 0), line(10, 0, 10, 10)};
    std::list<line> clOut{line(-5, -5, -4, -4)};
    // Trimming takes 1 * tan(45 degrees) = 1 off both pieces at the corner, but each stays on its
    // own line. The piece already in clOut must stay first.
    vOffsetLines(cl.data(), cl.data() + cl.size(), 1.0, 0, clOut);
    vExpectChain(clOut, {line(-5, -5, -4, -4), line(0, 0, 9, 0), line(10, 1, 10, 10)}, "left turn");
}

TEST(ChainOffset, JoinSnapsWithinTheToleranceAndBridgesBeyondIt)
{
    // Pieces 0.0005 and 0.5 m apart after the move.
    const std::list<line> cl{line(0, 0, 10, 0), line(10.0005, 0, 20, 0), line(20.5, 0, 30, 0)};
    std::list<line> clOut;
    // The gap of 0.0005 is under the tolerance of 0.001, so the second piece now starts at x = 10.
    // The gap of 0.5 gets a piece of its own, from 20 to 20.5.
    vOffsetAndJoin(cl.begin(), cl.end(), 1.0, 0, clOut, 0.001);
    vExpectChain(clOut, {line(0, 1, 10, 1), line(10, 1, 20, 1), line(20, 1, 20.5, 1), line(20.5, 1, 30, 1)}, "gaps");
}
