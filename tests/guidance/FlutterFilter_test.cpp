#include "guidance/SwathManager.h"

#include <gtest/gtest.h>

namespace {

// The filter with a clock the test sets.
class CClockedFilter : public CSwathManager::CFlutterFilter {
public:
    using CSwathManager::CFlutterFilter::CFlutterFilter;
    uint32_t m_uiNow = 0;
    uint32_t uiGetTime() override { return m_uiNow; }

    uint32_t uiAt(uint32_t uiNow, uint32_t uiWanted)
    {
        m_uiNow = uiNow;
        return (*this)(uiWanted);
    }
};

struct SStep {
    uint32_t uiTime; // ms
    uint32_t uiWanted;
    uint32_t uiExpected;
};

void vRun(CClockedFilter& clFilter, const std::vector<SStep>& clSteps)
{
    for (const SStep& s : clSteps)
        EXPECT_EQ(s.uiExpected, clFilter.uiAt(s.uiTime, s.uiWanted)) << "at " << s.uiTime << " ms";
}

} // namespace

TEST(FlutterFilter, HoldsAChangeUntilTheHoldHasRunOut)
{
    CClockedFilter clFilter(1, 1000, 1000, 0);
    vRun(clFilter, {
                       {0, 1, 1},    // first decision passes, hold starts
                       {500, 0, 1},  // held
                       {1000, 0, 0}, // hold over: off, new hold
                       {1200, 1, 0}, // held
                       {2000, 1, 1}, // hold over
                       {2001, 1, 1},
                   });
}

TEST(FlutterFilter, SecondChangeFlagLetsOneFurtherChangeThrough)
{
    CClockedFilter clFilter(1, 1000, 1000, 1);
    vRun(clFilter, {
                       {0, 1, 1},
                       {100, 0, 0},  // let through at once, hold keeps its start
                       {200, 1, 0},  // a third change within the hold is held back
                       {999, 1, 0},
                       {1000, 1, 1}, // the hold (from 0 ms) is over
                       {1100, 0, 0}, // new hold from 1000 ms: one change passes again
                   });
}

TEST(FlutterFilter, OnAndOffHoldsAreSeparate)
{
    CClockedFilter clFilter(1, 1000, 200, 0);
    vRun(clFilter, {
                       {0, 1, 1},
                       {999, 0, 1},
                       {1000, 0, 0},
                       {1100, 1, 0}, // off-hold of 200 ms runs
                       {1200, 1, 1},
                   });
}

TEST(FlutterFilter, SectionsAreFilteredIndependently)
{
    CClockedFilter clFilter(3, 1000, 1000, 0);
    vRun(clFilter, {
                       {0, 0x1, 0x1},
                       {600, 0x1, 0x1},
                       {700, 0x6, 0x1 | 0x0}, // all three held: 0 keeps on, 1 and 2 keep off
                       {1000, 0x6, 0x6},      // their holds from 0 ms are over
                       {1500, 0x0, 0x6},
                       {2000, 0x0, 0x0},
                   });
}

TEST(FlutterFilter, BitsBeyondTheSectionCountAreDropped)
{
    CClockedFilter clFilter(2, 0, 0, 0);
    EXPECT_EQ(0x3u, clFilter.uiAt(0, 0xFFu));

    CClockedFilter clNone(0, 1000, 1000, 0);
    EXPECT_EQ(0u, clNone.uiAt(0, 0xFFFFFFFFu));
    EXPECT_EQ(0u, clNone.uiAt(5000, 0x1u));

    CClockedFilter clAll(32, 1000, 1000, 0);
    EXPECT_EQ(0xFFFFFFFFu, clAll.uiAt(0, 0xFFFFFFFFu));
    EXPECT_EQ(0xFFFFFFFFu, clAll.uiAt(10, 0u));
    EXPECT_EQ(0u, clAll.uiAt(1010, 0u));
}

// The model changes section count and hold times when it rebuilds section
// control; the running holds carry over.
TEST(FlutterFilter, SettersKeepTheSectionStates)
{
    CClockedFilter clFilter(0, 0, 0, 0);
    clFilter.vSetNumSections(1);
    clFilter.vSetHoldTimes(1000, 1000);
    vRun(clFilter, {{0, 1, 1}, {400, 0, 1}});
    clFilter.vSetHoldTimes(300, 300);
    clFilter.vSetNumSections(2);
    vRun(clFilter, {{400, 0, 0}}); // the running hold from 0 ms is over at 300
    clFilter.vSetHoldTimes(5000, 5000);
    vRun(clFilter, {{4000, 1, 0}}); // the hold from 400 ms now lasts 5 s
}

TEST(FlutterFilter, TickCountWrapDoesNotBreakAHold)
{
    CClockedFilter clFilter(1, 1000, 1000, 0);
    const uint32_t uiStart = 0xFFFFFF00u;
    vRun(clFilter, {
                       {uiStart, 1, 1},
                       {uiStart + 999u, 0, 1}, // wrapped past zero
                       {uiStart + 1000u, 0, 0},
                   });
}

TEST(FlutterFilter, DefaultClockIsTheTickCount)
{
    CSwathManager::CFlutterFilter clFilter(1, 0, 0, 0);
    const uint32_t uiFirst = clFilter.uiGetTime();
    EXPECT_GE(uiFirst, 10000u);
    EXPECT_GE(clFilter.uiGetTime(), uiFirst);
}
