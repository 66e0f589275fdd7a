#include "guidance/AppliedSegments.h"

#include "CoverageRecord.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Guidance;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr int I_NOW = 100000;

// One recorded 4 m strip through the points, laid long before I_NOW, with
// every segment listed as a candidate.
class CStrip {
public:
    explicit CStrip(const std::vector<xy>& clPoints)
        : m_pclRecord(m_clRecords.pclAdd(clPoints)), m_clCandidates(TestSupport::CCoverageRecords::clSegments(m_pclRecord))
    {
    }
    bool bApplied(double x, double y) const { return bIsPointApplied(m_clCandidates, xy(x, y), I_NOW); }
    void vSetTime(std::size_t i, int iMs) { TestSupport::CCoverageRecords::pstAt(m_pclRecord, i)->clPosition.iMsOfDay = iMs; }

private:
    TestSupport::CCoverageRecords m_clRecords;
    CPolylineRecord* m_pclRecord;
    std::vector<SCoverageCandidate> m_clCandidates;
};

TEST(AppliedSegments, StraightStripHasSquareEnds)
{
    const CStrip clStrip({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}});
    EXPECT_TRUE(clStrip.bApplied(1.0, 5.0));
    EXPECT_TRUE(clStrip.bApplied(-1.9, 15.0));
    EXPECT_FALSE(clStrip.bApplied(2.5, 5.0));
    EXPECT_FALSE(clStrip.bApplied(1.0, -1.0)); // before the free start
    EXPECT_FALSE(clStrip.bApplied(1.0, 21.0)); // beyond the free end
    EXPECT_TRUE(clStrip.bApplied(0.00005, 10.00005)); // on a recorded vertex
    EXPECT_FALSE(bIsPointApplied({}, xy(0.0, 5.0), I_NOW));
}

TEST(AppliedSegments, FreshStripIsNotAppliedUntilThreeSecondsOld)
{
    CStrip clStrip({{0.0, 0.0}, {0.0, 10.0}});
    clStrip.vSetTime(1, I_NOW - 2999);
    EXPECT_FALSE(clStrip.bApplied(1.0, 5.0));
    clStrip.vSetTime(1, I_NOW - 3000);
    EXPECT_TRUE(clStrip.bApplied(1.0, 5.0));
    clStrip.vSetTime(1, I_NOW + 2999); // absolute difference
    EXPECT_FALSE(clStrip.bApplied(1.0, 5.0));
}

TEST(AppliedSegments, OuterSideOfABendIsCoveredExceptWhereTheLastSegmentBegins)
{
    const CStrip clInner({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {20.0, 10.0}});
    EXPECT_TRUE(clInner.bApplied(-1.0, 11.0));
    EXPECT_FALSE(clInner.bApplied(-1.5, 11.5)); // outside the disc round the vertex
    const CStrip clLast({{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}});
    EXPECT_FALSE(clLast.bApplied(-1.0, 11.0));
    EXPECT_TRUE(clLast.bApplied(1.0, 9.0)); // inside the bend
}

} // namespace
