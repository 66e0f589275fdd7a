/*
 * Feeds the throttle hand-placed fixes and checks which ones it lets through. In the first test
 * the answers depend on the last accepted fix, so the calls must keep their order.
 */
#include "guidance/NecklaceThrottle.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

CPosition clAt(double dE, double dN, int iMs)
{
    CPosition cl(dE, dN, -1, -1);
    cl.iMsOfDay = iMs;
    return cl;
}

TEST(NecklaceThrottle, NeedsOneSecondAndThreeMetres)
{
    Guidance::CNecklaceThrottle clThrottle;
    EXPECT_TRUE(clThrottle.bAccept(clAt(500000.0, 5500000.0, 10000)));
    EXPECT_FALSE(clThrottle.bAccept(clAt(500010.0, 5500000.0, 10999))); // < 1000 ms after
    EXPECT_TRUE(clThrottle.bAccept(clAt(500010.0, 5500000.0, 11000)));
    // Standing still: no further point, however long.
    EXPECT_FALSE(clThrottle.bAccept(clAt(500010.0, 5500000.0, 20000)));
    EXPECT_FALSE(clThrottle.bAccept(clAt(500011.5, 5500001.4, 30000))); // 2.9 m east plus north
    // 1.5 m + 1.5 m just reaches the limit, though the straight-line distance is only 2.12 m. The
    // refused fix before it has the same time, so a refusal must leave the stored fix unchanged.
    EXPECT_TRUE(clThrottle.bAccept(clAt(500011.5, 5500001.5, 30000)));
    // Time runs back (a new day): the absolute difference counts.
    EXPECT_TRUE(clThrottle.bAccept(clAt(500020.0, 5500001.5, 1000)));
}

TEST(NecklaceThrottle, OneSharedThrottle)
{
    EXPECT_EQ(&Guidance::CNecklaceThrottle::clShared(), &Guidance::CNecklaceThrottle::clShared());
    // The shared instance keeps its state for the whole process, so this needs it untouched by
    // earlier tests.
    EXPECT_TRUE(Guidance::CNecklaceThrottle::clShared().bAccept(clAt(500000.0, 5500000.0, 5000)));
    EXPECT_FALSE(Guidance::CNecklaceThrottle::clShared().bAccept(clAt(500000.0, 5500000.0, 5500)));
}

} // namespace
