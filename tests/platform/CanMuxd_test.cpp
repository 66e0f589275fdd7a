// canmuxd as a bus: every frame reaches every other client, never the
// sender; packets that are not frames are not relayed.
#include "BoardRoot.h"
#include "StandIns.h"

#include <gtest/gtest.h>

using TestSupport::CBoardRoot;
using TestSupport::CCanMuxd;
using TestSupport::CCanTap;

TEST(CanMuxd, RelaysFramesToEveryOtherClient)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    CCanTap clA, clB, clC;
    ASSERT_TRUE(clA.bConnected() && clB.bConnected() && clC.bConnected());

    ASSERT_TRUE(clA.bSend("not a frame", 11));
    ASSERT_TRUE(clA.bSendFrame(0x18EFC0D0, {0x20, 0x01}));
    const auto aucAtB = clB.aucReceive();
    EXPECT_EQ(aucAtB, (std::vector<uint8_t>{1, 2, 0x18, 0xEF, 0xC0, 0xD0, 2, 0x20, 0x01, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(clC.aucReceive(), aucAtB);
    EXPECT_TRUE(clA.aucReceive(200).empty()); // not echoed to the sender

    ASSERT_TRUE(clC.bSendFrame(0x123, {7}, false));
    EXPECT_EQ(clA.aucReceive().size(), 15u);
    EXPECT_EQ(clB.aucReceive().size(), 15u);
    EXPECT_TRUE(clB.aucReceive(100).empty()); // the short packet never arrived
}
