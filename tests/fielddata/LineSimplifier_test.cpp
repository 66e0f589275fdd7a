#include "fielddata/LineSimplifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the points one by one and records what each call emitted.
std::vector<std::vector<xy>> clFeed(CLineSimplifier& cl, const std::vector<xy>& clPoints, double dMaxLength = -1.0)
{
    std::vector<std::vector<xy>> clOut;
    for (const xy& p : clPoints) {
        std::vector<xy> clEmitted;
        cl.bAddPoint(p, clEmitted, dMaxLength);
        clOut.push_back(clEmitted);
    }
    return clOut;
}

CPosition clPos(double dE, double dN, float fTime)
{
    CPosition cl;
    cl.dEasting = dE;
    cl.dNorthing = dN;
    cl.vSetTimeHMS(fTime);
    return cl;
}

} // namespace

TEST(LineSimplifier, CornerEmitsPendingAndNewPoint)
{
    // Tolerance 0.5: P3 is the first point beyond it from P1, P4 stays near
    // P1-P3, P5 leaves that line.
    CLineSimplifier cl(1.0);
    const auto clOut = clFeed(cl, {xy(0, 0), xy(0.3, 0), xy(2, 0), xy(4, 0.2), xy(5, 3), xy(6, 6.1), xy(7, 9)});
    EXPECT_EQ(clOut[0], (std::vector<xy>{xy(0, 0)}));
    EXPECT_TRUE(clOut[1].empty()); // inside the tolerance circle
    EXPECT_TRUE(clOut[2].empty()); // fixes the direction only
    EXPECT_TRUE(clOut[3].empty());
    EXPECT_EQ(clOut[4], (std::vector<xy>{xy(4, 0.2), xy(5, 3)}));
    // The next run is tested against P3-P5 = (2,0)-(5,3): (6,6.1) is 1.5 m off it.
    EXPECT_EQ(clOut[5], (std::vector<xy>{xy(6, 6.1)}));
    EXPECT_TRUE(clOut[6].empty()); // on the line (5,3)-(6,6.1) within 0.5
    EXPECT_TRUE(cl.bHaveUnemittedPoint());
    EXPECT_EQ(cl.clMostRecentXY(), xy(7, 9));

    EXPECT_EQ(cl.clFlush(), (std::vector<xy>{xy(7, 9)}));
    EXPECT_TRUE(cl.clFlush().empty());
    // Reset: the next point starts a new line and is emitted at once.
    EXPECT_EQ(cl.clAddPoints(xy(50, 50), -1.0), (std::vector<xy>{xy(50, 50)}));
}

TEST(LineSimplifier, RepeatsAndTinyTolerance)
{
    CLineSimplifier cl(1e-5); // tolerance 5e-6: every new point is kept
    const auto clOut = clFeed(cl, {xy(0, 0), xy(0, 0), xy(1, 0), xy(2, 0), xy(2, 0)});
    EXPECT_EQ(clOut[0].size(), 1u);
    EXPECT_TRUE(clOut[1].empty());
    EXPECT_EQ(clOut[2].size(), 1u);
    EXPECT_EQ(clOut[3].size(), 1u);
    EXPECT_TRUE(clOut[4].empty());
    EXPECT_TRUE(cl.bHaveUnemittedPoint()); // the repeat itself was not emitted

    // A repeat in a run changes neither the pending point nor the length.
    CLineSimplifier clRun(1.0);
    clFeed(clRun, {xy(0, 0), xy(3, 0), xy(4, 0.1)});
    EXPECT_DOUBLE_EQ(clRun.m_dLengthSinceEmit, 3.0 + std::hypot(1.0, 0.1));
    EXPECT_FALSE(clRun.bAddPoint(xy(4, 0.1), -1.0));
    EXPECT_DOUBLE_EQ(clRun.m_dLengthSinceEmit, 3.0 + std::hypot(1.0, 0.1));
    EXPECT_EQ(clRun.clFlush(), (std::vector<xy>{xy(4, 0.1)}));
}

TEST(LineSimplifier, LengthRuleDropsPendingPoint)
{
    CLineSimplifier cl(1.0);
    std::vector<xy> clPoints;
    for (int i = 0; i <= 25; ++i)
        clPoints.push_back(xy(i, 0));
    const auto clOut = clFeed(cl, clPoints, 10.0);
    std::vector<xy> clAll;
    for (const auto& v : clOut)
        clAll.insert(clAll.end(), v.begin(), v.end());
    // Emitted once more than 10 m from the last emitted point; the point before is dropped.
    EXPECT_EQ(clAll, (std::vector<xy>{xy(0, 0), xy(11, 0), xy(22, 0)}));
    EXPECT_DOUBLE_EQ(cl.m_dLengthSinceEmit, 3.0);
}

TEST(LineSimplifier, LengthEmissionBackAtTheDirectionPoint)
{
    // (3,0) fixes the direction without being emitted; coming back to it
    // triggers the length rule there, which would need a line from (3,0) to itself.
    CLineSimplifier cl(1.0);
    const auto clOut = clFeed(cl, {xy(0, 0), xy(3, 0), xy(2, 0), xy(3, 0), xy(3, 5), xy(3, 9)}, 2.5);
    EXPECT_TRUE(clOut[1].empty());
    EXPECT_TRUE(clOut[2].empty());
    EXPECT_EQ(clOut[3], (std::vector<xy>{xy(3, 0)}));
    // The run starts again at (3,0): (3,5) fixes the direction, (3,9) is 9 m from (3,0).
    EXPECT_TRUE(clOut[4].empty());
    EXPECT_EQ(clOut[5], (std::vector<xy>{xy(3, 9)}));
}

TEST(LineSimplifier, PositionEntriesCarryTheirPositions)
{
    CLineSimplifier cl(1.0);
    std::vector<CPosition> clOut;
    EXPECT_TRUE(cl.bAddPoint(clPos(0, 0, 100000.0f), clOut, -1.0));
    EXPECT_FALSE(cl.bAddPoint(clPos(2, 0, 100001.0f), clOut, -1.0));
    EXPECT_FALSE(cl.bAddPoint(clPos(4, 0.2f, 100002.0f), clOut, -1.0));
    ASSERT_EQ(clOut.size(), 1u);
    EXPECT_TRUE(cl.bAddPoint(clPos(5, 3, 100003.0f), clOut, -1.0));
    ASSERT_EQ(clOut.size(), 3u);
    EXPECT_FLOAT_EQ(clOut[1].fMsToHMS(), 100002.0f); // the pending position with its own time
    EXPECT_EQ(clOut[2].dNorthing, 3.0);
    EXPECT_FALSE(cl.bHaveUnemittedPoint());
    EXPECT_EQ(cl.clMostRecent().dEasting, 5.0);

    EXPECT_FALSE(cl.bAddPoint(clPos(6, 4.1, 100004.0f), -1.0));
    EXPECT_TRUE(cl.bHaveUnemittedPoint());
    const std::vector<CPosition> clRest = cl.clFlushPositions();
    ASSERT_EQ(clRest.size(), 1u);
    EXPECT_EQ(clRest[0].dEasting, 6.0);
    EXPECT_DEATH(cl.clMostRecent(), "m_bHaveRecentPos");
}

TEST(RunTracker, ExtendsAndRestartsRuns)
{
    CRunTracker cl(0.5);
    EXPECT_EQ(cl.iAddPoint(0, 0), 0);
    EXPECT_EQ(cl.iAddPoint(0, 0), 2); // no direction yet
    EXPECT_EQ(cl.iAddPoint(1, 0), 1);
    EXPECT_EQ(cl.iTestPoint(2, 0.3), 1);
    EXPECT_EQ(cl.iAddPoint(2, 0.3), 1);
    EXPECT_EQ(cl.iAddPoint(2, 0.3), 1); // the last point is the foot (2,0), not (2,0.3)
    EXPECT_EQ(cl.iAddPoint(2, 0), 2);
    EXPECT_EQ(cl.iTestPoint(1, 0), 0); // turning back
    EXPECT_EQ(cl.iAddPoint(3, 2), 0);  // off the corridor: new run
    cl.vReset();
    EXPECT_EQ(cl.iAddPoint(9, 9), 0);
}
