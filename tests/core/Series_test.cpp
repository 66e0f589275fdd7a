/*
 * Checks CSeries, which holds a limited number of recent samples and reports figures about them.
 * Average and most common value come from the samples still held, while minimum and maximum cover
 * everything added since the last reset. The figures are written through a pointer, and the return
 * value is 0 on success and 1 when there are no samples.
 */
#include "core/Series.h"

#include <gtest/gtest.h>

TEST(Series, StatisticsOfHeldAndSeenSamples)
{
    CSeries clSeries(3);
    long lValue = 0;
    long lMax = 0;
    EXPECT_EQ(clSeries.iGetMinMax(&lValue, &lMax), 1);
    EXPECT_EQ(clSeries.iGetAverage(&lValue), 1);
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 1);

    for (long l : {5L, 7L, 7L, 9L, 9L})
        clSeries.vAdd(l);
    EXPECT_EQ(clSeries.iGetCount(), 3);
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 0);
    EXPECT_EQ(lValue, 9);
    EXPECT_EQ(clSeries.iGetAverage(&lValue), 0);
    // With room for three, 7 9 9 are held: 25 / 3 gives 8 in whole numbers.
    EXPECT_EQ(lValue, 8);
    long lMin = 0;
    EXPECT_EQ(clSeries.iGetMinMax(&lMin, &lMax), 0);
    EXPECT_EQ(lMin, 5); // no longer held, still the minimum since the reset
    EXPECT_EQ(lMax, 9);

    clSeries.vReset();
    EXPECT_EQ(clSeries.iGetCount(), 0);
    // With negative samples alone, a maximum that restarted from 0 would be noticed.
    clSeries.vAdd(-7);
    clSeries.vAdd(-2);
    EXPECT_EQ(clSeries.iGetMinMax(&lMin, &lMax), 0);
    EXPECT_EQ(lMin, -7);
    EXPECT_EQ(lMax, -2);
    EXPECT_EQ(clSeries.iGetAverage(&lValue), 0);
    EXPECT_EQ(lValue, -4); // -9 / 2 truncated towards zero
}

TEST(Series, MostCommonTieGoesToTheLatestFirstOccurrence)
{
    CSeries clSeries(4);
    long lValue = 0;
    clSeries.vAdd(1);
    clSeries.vAdd(2);
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 0);
    EXPECT_EQ(lValue, 2);

    clSeries.vAdd(1);
    clSeries.vAdd(2); // 1 2 1 2: tie; 2 was first seen later
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 0);
    EXPECT_EQ(lValue, 2);

    clSeries.vAdd(3); // held 2 1 2 3 (oldest first): 2 wins outright
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 0);
    EXPECT_EQ(lValue, 2);
    clSeries.vAdd(1);
    clSeries.vAdd(1); // held 2 3 1 1
    EXPECT_EQ(clSeries.iGetMostCommon(&lValue), 0);
    EXPECT_EQ(lValue, 1);
}
