#include "modules/SimulatedValves.h"

#include "core/TimeStuff.h"

#include <gtest/gtest.h>

namespace {

// Valves on a clock the test moves by hand.
struct ValveRig {
    uint32_t uiNow = 50000;
    CSimulatedValves clValves;
    ValveRig(int iCount, int iOn, int iOff) : clValves(iCount, iOn, iOff, [this] { return uiNow; }) {}
};

TEST(SimulatedValves, ZeroDelaysFollowTheCommandAtOnce)
{
    ValveRig rig(4, 0, 0);
    rig.clValves.vSetCommanded(0b0110);
    for (unsigned int uiMask : {0b1001u, 0b1111u, 0b0000u, 0b0101u}) {
        rig.clValves.vSetCommanded(uiMask);
        rig.uiNow += 1;
        EXPECT_EQ(uiMask, rig.clValves.uiGetValveStates());
    }
}

TEST(SimulatedValves, FirstCommandCountsAsCarriedOut)
{
    ValveRig rig(3, 2000, 2000);
    rig.clValves.vSetCommanded(0b101);
    EXPECT_EQ(0b101u, rig.clValves.uiGetValveStates()); // same millisecond: the last mask
    rig.uiNow += 10;
    EXPECT_EQ(0b101u, rig.clValves.uiGetValveStates()); // openings were set at once
    EXPECT_TRUE(rig.clValves.bIsValveOpen(0));
    EXPECT_FALSE(rig.clValves.bIsValveOpen(1));
}

TEST(SimulatedValves, ValveTravelsOpenAndShutOverItsDelay)
{
    ValveRig rig(2, 1000, 1000);
    rig.clValves.vSetCommanded(0);
    // Commanded open, then shut: reported as it was until it has run fully.
    const struct {
        uint32_t uiCommand;
        uint32_t uiDuring; // the 9 queries 100 ms apart while it travels
        uint32_t uiAfter;  // at 1000 ms
    } astTravels[] = {{0b01u, 0u, 0b01u}, {0u, 0b01u, 0u}};
    for (const auto& st : astTravels) {
        rig.clValves.vSetCommanded(st.uiCommand);
        for (int i = 1; i <= 9; ++i) {
            rig.uiNow += 100;
            EXPECT_EQ(st.uiDuring, rig.clValves.uiGetValveStates()) << "command " << st.uiCommand << " query " << i;
        }
        rig.uiNow += 100;
        EXPECT_EQ(st.uiAfter, rig.clValves.uiGetValveStates()) << "command " << st.uiCommand;
    }
}

TEST(SimulatedValves, LongGapJumpsToTheEndPositions)
{
    ValveRig rig(3, 2000, 500);
    rig.clValves.vSetCommanded(0b100);
    rig.clValves.vSetCommanded(0b011);
    rig.uiNow += 2001;
    EXPECT_EQ(0b011u, rig.clValves.uiGetValveStates());
    rig.clValves.vSetCommanded(0b100);
    rig.uiNow += 100000;
    EXPECT_EQ(0b100u, rig.clValves.uiGetValveStates());
}

TEST(SimulatedValves, ClockWrapIsAnOrdinaryStep)
{
    ValveRig rig(1, 1000, 1000);
    rig.uiNow = 0xFFFFFF9Cu; // 100 ms before the 32-bit clock wraps
    rig.clValves.vSetCommanded(0);
    rig.clValves.vSetCommanded(1);
    rig.uiNow += 600; // wraps
    EXPECT_EQ(0u, rig.clValves.uiGetValveStates());
    rig.uiNow += 400;
    EXPECT_EQ(1u, rig.clValves.uiGetValveStates());
}

TEST(SimulatedValves, BitsBeyondTheValveCountAreIgnored)
{
    ValveRig none(0, 0, 0);
    none.clValves.vSetCommanded(0xFFFFFFFFu);
    none.uiNow += 5;
    EXPECT_EQ(0u, none.clValves.uiGetValveStates());

    ValveRig two(2, 0, 0);
    two.clValves.vSetCommanded(0xFFFFFFFFu);
    two.uiNow += 5;
    EXPECT_EQ(0b11u, two.clValves.uiGetValveStates());
    EXPECT_FALSE(two.clValves.bIsValveOpen(-1));
    EXPECT_FALSE(two.clValves.bIsValveOpen(32));
}

TEST(SimulatedValves, FullBoomOf32Valves)
{
    ValveRig rig(32, 0, 0);
    rig.clValves.vSetCommanded(0);
    rig.clValves.vSetCommanded(0x80000001u);
    rig.uiNow += 1;
    EXPECT_EQ(0x80000001u, rig.clValves.uiGetValveStates());
    EXPECT_TRUE(rig.clValves.bIsValveOpen(31));
}

// Without a clock of its own the valves run on the monotonic clock: setting
// the wall clock (from GPS time) neither opens nor shuts a moving valve.
TEST(SimulatedValves, DefaultClockIsMonotonic)
{
    TimeStuff::CManualMonotonicSource clSource(5000000250000ll); // 5e9 ms wraps the 32-bit clock once
    TimeStuff::IMonotonicSource* pclOld = TimeStuff::pclSetMonotonicSource(&clSource);
    TimeStuff::bUseFakeTime = true;
    TimeStuff::stFakeTime = {1700000000, 0};
    EXPECT_EQ(static_cast<uint32_t>(5000000250ull), CSimulatedValves::uiMonotonicMs());
    CSimulatedValves clValves(2, 1000, 1000);
    clValves.vSetCommanded(0b01);
    clValves.vSetCommanded(0b10);
    EXPECT_EQ(0b01u, clValves.uiGetValveStates()); // the clock stands still
    clSource.vAdvanceMilliseconds(500);
    TimeStuff::stFakeTime.tv_sec += 3600;
    EXPECT_EQ(0b01u, clValves.uiGetValveStates()); // half way: one still shutting, one not yet open
    TimeStuff::stFakeTime.tv_sec -= 7200;
    EXPECT_EQ(0b01u, clValves.uiGetValveStates());
    clSource.vAdvanceMilliseconds(501);
    EXPECT_EQ(0b10u, clValves.uiGetValveStates());
    TimeStuff::bUseFakeTime = false;
    TimeStuff::pclSetMonotonicSource(pclOld);
}

TEST(SimulatedValvesDeathTest, PreconditionsStopTheProgram)
{
    EXPECT_DEATH(CSimulatedValves(33, 0, 0), "iValveCount<=iMaxValves");
    EXPECT_DEATH(CSimulatedValves(1, 0, -1), "iDelayOff >= 0");
    EXPECT_DEATH(CSimulatedValves(1, -1, 0), "iDelayOn >= 0");
}

} // namespace
