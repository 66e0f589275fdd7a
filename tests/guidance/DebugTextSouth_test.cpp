// The hemisphere letter needs a process whose frame lies south of the equator.
#include "guidance/DebugText.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(-33.9, 151.2));

TEST(DebugTextSouth, SouthernPositionPrintsS)
{
    std::ostringstream os;
    os << CPosition(334000.0, 6248000.0, -1, -1);
    EXPECT_EQ(os.str(), "(E=334000.0,N=6248000.0  56S)");
}

} // namespace
