/*
 * Pins down the small contracts that section control builds on: the query cache, its key text, the
 * position forms of the area tests and the section bits of the boom status. The area and boom
 * tests use scripted doubles, so the base-class code runs against known answers. The tests share
 * no objects and can run in any order.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "SectionControlDoubles.h"
#include "guidance/QueryCache.h"

using Guidance::CQueryCache;
using namespace TestDoubles;

namespace {

// The defaults let a test vary only the coordinates; zone and hemisphere are given where they
// matter.
CQueryCache::SUTM stKey(double dE, double dN, int iZone = 32, int iHemisphere = 2)
{
    return CQueryCache::SUTM{dE, dN, iZone, iHemisphere};
}

} // namespace

TEST(QueryCache, StoresAnswersAndTellsAbsentFromFalse)
{
    CQueryCache clCache(100);
    clCache.vAddToCache(stKey(1.0, 2.0), false);
    clCache.vAddToCache(stKey(1.0, 3.0), true);

    EXPECT_TRUE(clCache.bInCache(stKey(1.0, 2.0)));
    EXPECT_FALSE(clCache.bGetCachedValue(stKey(1.0, 2.0)));
    EXPECT_TRUE(clCache.bGetCachedValue(stKey(1.0, 3.0)));
    EXPECT_FALSE(clCache.bInCache(stKey(5.0, 5.0)));
    // A missing key reads the same as a stored false, so only bInCache can tell the two apart.
    EXPECT_FALSE(clCache.bGetCachedValue(stKey(5.0, 5.0)));
    // Only the exact same key hits: no rounding, zone and hemisphere count.
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 2.0 + 1e-9)));
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 2.0, 33)));
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 2.0, 32, 1)));

    clCache.vClearCache();
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 2.0)));
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 3.0)));
    // The key held false before the clearing, so reading true shows that no old answer survives.
    clCache.vAddToCache(stKey(1.0, 2.0), true); // may be stored again
    EXPECT_TRUE(clCache.bGetCachedValue(stKey(1.0, 2.0)));
}

// At capacity the smallest key goes: easting first, then northing, zone and
// hemisphere.
TEST(QueryCache, FullCacheDropsTheSmallestKey)
{
    CQueryCache clCache(100);
    // Eastings 100 to 195 go in first, then four smaller keys. The expected drop order therefore
    // differs from the order of insertion, and a cache that dropped its oldest entry would fail.
    for (int i = 0; i < 96; ++i)
        clCache.vAddToCache(stKey(100.0 + i, 0.0), true);
    clCache.vAddToCache(stKey(50.0, 7.0), true);
    clCache.vAddToCache(stKey(50.0, 6.0, 33, 2), true);
    clCache.vAddToCache(stKey(50.0, 6.0, 32, 2), true);
    clCache.vAddToCache(stKey(50.0, 6.0, 32, 1), true); // the smallest; 100 entries now

    const std::vector<CQueryCache::SUTM> aDropOrder = {
        stKey(50.0, 6.0, 32, 1), stKey(50.0, 6.0, 32, 2), stKey(50.0, 6.0, 33, 2), stKey(50.0, 7.0),
        stKey(100.0, 0.0)};
    for (size_t i = 0; i < aDropOrder.size(); ++i) {
        SCOPED_TRACE(i);
        // The new key is larger than the others, so it is not the next to go: adding 1000 drops
        // (50, 6, 32, 1), adding 1001 drops (50, 6, 32, 2).
        clCache.vAddToCache(stKey(1000.0 + i, 0.0), false);
        EXPECT_FALSE(clCache.bInCache(aDropOrder[i]));
        EXPECT_TRUE(clCache.bInCache(stKey(1000.0 + i, 0.0)));
        for (size_t k = i + 1; k < aDropOrder.size(); ++k)
            EXPECT_TRUE(clCache.bInCache(aDropOrder[k]));
    }
}

TEST(QueryCache, CapacityZeroKeepsOneEntryAtMost)
{
    CQueryCache clCache(0);
    clCache.vAddToCache(stKey(1.0, 1.0), true);
    // An entry is accepted even at capacity 0; the next one pushes it out.
    clCache.vAddToCache(stKey(2.0, 1.0), true);
    EXPECT_FALSE(clCache.bInCache(stKey(1.0, 1.0)));
    EXPECT_TRUE(clCache.bInCache(stKey(2.0, 1.0)));
}

TEST(QueryCache, KeyText)
{
    // Both coordinates are exact in binary, so the six printed decimals involve no rounding.
    EXPECT_EQ("E=612345.250000,N=5432100.500000,32,2", Guidance::clSUTMText(stKey(612345.25, 5432100.5)));
    EXPECT_EQ("E=-1.000000,N=0.000000,1,1", Guidance::clSUTMText(stKey(-1.0, 0.0, 1, 1)));
    // In fixed notation 1e300 has 301 digits before the point, too long for a small fixed buffer.
    const std::string clLong = Guidance::clSUTMText(stKey(1e300, 0.0)); // not cut short
    EXPECT_GT(clLong.size(), 300u);
    // The expected tail is 16 characters long, so the northing, zone and hemisphere must still
    // follow the long easting.
    EXPECT_EQ(",N=0.000000,32,2", clLong.substr(clLong.size() - 16));
}

TEST(AreaTests, PositionFormsUseEastingAndNorthingOnly)
{
    CScriptedAppliedTest clApplied;
    CScriptedBoundaryTest clBoundary;
    clApplied.m_fnApplied = [](const xy& p) { return p.x > 0.0; };
    clBoundary.m_fnInside = [](const xy& p) { return p.y > 0.0; };

    CPosition clA = clFixAt(612345.5, 5432100.25);
    CPosition clB = clA;
    // Altitude and time differ from clA, yet the same point must reach the tests.
    clB.fAltitude = 812.0f;
    clB.iMsOfDay = 3600000;
    clB.iYYDDD = 24100;
    for (const CPosition* pclFix : {&clA, &clB}) {
        EXPECT_TRUE(clApplied.bIsApplied(*pclFix));
        EXPECT_TRUE(clBoundary.bIsInside(*pclFix));
    }
    // Two calls with equal coordinates must both arrive, so the position form itself does not
    // reuse an answer. The assertion also keeps the loop below from passing on an empty list.
    ASSERT_EQ(2u, clApplied.m_clAsked.size());
    for (const xy& p : clApplied.m_clAsked) {
        EXPECT_EQ(612345.5, p.x);
        EXPECT_EQ(5432100.25, p.y);
    }
    ASSERT_EQ(2u, clBoundary.m_clAsked.size());
    EXPECT_EQ(5432100.25, clBoundary.m_clAsked[1].y);
    EXPECT_FALSE(clApplied.bIsApplied(clFixAt(-1.0, 5.0)));
}

TEST(AreaTests, OutsideIsTheNegationOfInside)
{
    CScriptedBoundaryTest clBoundary;
    clBoundary.m_fnInside = [](const xy& p) { return p.x * p.x + p.y * p.y <= 100.0; };
    // The circle has radius 10: (10, 0) lies exactly on it and counts as inside, (10, 0.001) is
    // just outside, and (-7, -8) gives 113, also outside.
    for (const xy& p : {xy(0.0, 0.0), xy(10.0, 0.0), xy(10.0, 0.001), xy(-7.0, -8.0), xy(3.0, -4.0)}) {
        EXPECT_NE(clBoundary.bIsInside(p), clBoundary.bIsOutside(p)) << p.x << "," << p.y;
        EXPECT_EQ(clBoundary.bIsInside(p), clBoundary.bIsInside(clFixAt(p.x, p.y)));
    }
}

TEST(BoomStatus, SectionBitsOfTheMask)
{
    CFixedBoomStatus clBoom;
    // 5 is binary 101, so sections 0 and 2 are on.
    clBoom.m_uiStates = 5;
    EXPECT_TRUE(clBoom.bIsSectionOn(0));
    EXPECT_FALSE(clBoom.bIsSectionOn(1));
    EXPECT_TRUE(clBoom.bIsSectionOn(2));
    EXPECT_FALSE(clBoom.bIsSectionOn(3));
    clBoom.m_uiStates = 0x80000000u;
    EXPECT_TRUE(clBoom.bIsSectionOn(31));
    // Indices outside 0..31 must read as off; shifting a 32-bit value by them would be undefined
    // in C++.
    EXPECT_FALSE(clBoom.bIsSectionOn(32));
    EXPECT_FALSE(clBoom.bIsSectionOn(-1));
}
