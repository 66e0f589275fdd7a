#include "guidance/SwathManager.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "SectionControlDoubles.h"

using namespace TestDoubles;

namespace {

const double D_PI = 3.141592653589793;

struct CRig {
    std::vector<SQuestion> clLog;
    CScriptedAppliedTest clApplied{&clLog};
    CScriptedBoundaryTest clBoundary{&clLog};
    CSteadyMotion clMotion;
    CFixedBoomStatus clBoom;

    CSwathManager clMake(CSwathManager::EOverlapMode eMode, double dOn = 0.0, double dOff = 0.0,
                         bool bWithBoom = true)
    {
        return CSwathManager(eMode, dOn, dOff, 24.0, &clApplied, &clBoundary, &clMotion, &clMotion,
                             bWithBoom ? &clBoom : nullptr);
    }
};

} // namespace

// Where the test points lie across the boom: insets, the 0.1 m / 1.0 m limits
// and the single narrow section. Driving east from the origin with backset 0,
// a point d metres from the left end lies at y = total/2 - d.
TEST(SwathManagerGeometry, TestPointsAcrossTheBoom)
{
    struct SCase {
        const char* pcName;
        std::vector<float> clWidths;
        double dRatio;
        double dTotal;                 // judged boom width (m)
        std::vector<double> clFromLeft; // expected, in the order asked
    };
    const std::vector<SCase> aCases = {
        {"3 m, ratio 1/6: inset 0.5", {3.0f}, 1.0 / 6.0, 3.0, {0.5, 1.5, 2.5}},
        {"single 0.6 m judged as 1 m", {0.6f}, 1.0 / 6.0, 1.0, {1.0 / 6.0, 0.5, 5.0 / 6.0}},
        {"single 1.5 m stays", {1.5f}, 1.0 / 6.0, 1.5, {0.25, 0.75, 1.25}},
        {"two 0.6 m keep their width", {0.6f, 0.6f}, 1.0 / 6.0, 1.2, {0.1, 0.3, 0.5, 0.7, 0.9, 1.1}},
        {"0.3 m: inset raised to 0.1", {0.3f, 0.3f}, 1.0 / 6.0, 0.6, {0.1, 0.15, 0.2, 0.4, 0.45, 0.5}},
        {"12 m: inset lowered to 1.0", {12.0f}, 1.0 / 6.0, 12.0, {1.0, 6.0, 11.0}},
        {"ratio 0: inset 0.1", {3.0f}, 0.0, 3.0, {0.1, 1.5, 2.9}},
        {"negative ratio clamps to 0", {3.0f}, -2.0, 3.0, {0.1, 1.5, 2.9}},
        {"NaN ratio clamps to 0", {3.0f}, std::numeric_limits<double>::quiet_NaN(), 3.0, {0.1, 1.5, 2.9}},
        {"ratio above 1 clamps to 1", {3.0f}, 5.0, 3.0, {1.0, 1.5, 2.0}},
        {"uneven sections", {2.0f, 4.0f}, 0.25, 6.0, {0.5, 1.0, 1.5, 3.0, 4.0, 5.0}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pcName);
        CRig rig;
        CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
        clManager.vSetEdgeInsetRatio(c.dRatio);
        clManager.vSetSectionsData(c.clWidths, 0.0);
        const uint32_t uiAllOn = (1u << c.clWidths.size()) - 1;
        EXPECT_EQ(uiAllOn, clManager.uiUpdate(clFixAt(0.0, 0.0)));
        ASSERT_EQ(c.clFromLeft.size(), rig.clApplied.m_clAsked.size());
        for (size_t i = 0; i < c.clFromLeft.size(); ++i) {
            EXPECT_NEAR(0.0, rig.clApplied.m_clAsked[i].x, 1e-12) << "point " << i;
            EXPECT_NEAR(c.dTotal / 2.0 - c.clFromLeft[i], rig.clApplied.m_clAsked[i].y, 1e-6) << "point " << i;
        }
    }
}

TEST(SwathManagerGeometry, InsetRatioTakesEffectAtTheNextSectionsData)
{
    CRig rig;
    CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
    clManager.vSetSectionsData({3.0f}, 0.0);
    clManager.vSetEdgeInsetRatio(0.0);
    clManager.uiUpdate(clFixAt(0.0, 0.0));
    ASSERT_EQ(3u, rig.clApplied.m_clAsked.size());
    EXPECT_NEAR(1.0, rig.clApplied.m_clAsked[0].y, 1e-12); // still 1/6
    clManager.vSetSectionsData({3.0f}, 0.0);
    clManager.uiUpdate(clFixAt(0.0, 0.0));
    EXPECT_NEAR(1.4, rig.clApplied.m_clAsked[3].y, 1e-12);
}

// The boom ends are placed by the direction of travel and the backset; a fix
// far from the origin keeps its precision.
TEST(SwathManagerGeometry, BoomEndsFollowDirectionAndBackset)
{
    struct SCase {
        double dDirection;
        double dBackset;
        xy stLeftPoint;  // expected left edge test point (inset 1 m of a 6 m section)
        xy stRightPoint; // right edge test point
    };
    const double E = 612345.0, N = 5432100.0;
    const std::vector<SCase> aCases = {
        {0.0, 0.0, xy(E, N + 2.0), xy(E, N - 2.0)},                // east: left is north
        {D_PI / 2.0, 2.0, xy(E - 2.0, N - 2.0), xy(E + 2.0, N - 2.0)}, // north, boom 2 m behind
        {D_PI, -3.0, xy(E - 3.0, N - 2.0), xy(E - 3.0, N + 2.0)},   // west, boom 3 m ahead
        {-D_PI / 2.0, 1.0, xy(E + 2.0, N + 1.0), xy(E - 2.0, N + 1.0)}, // south given as -pi/2
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dDirection);
        CRig rig;
        rig.clMotion.m_dDirection = c.dDirection;
        CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
        clManager.vSetSectionsData({6.0f}, c.dBackset);
        clManager.uiUpdate(clFixAt(E, N));
        ASSERT_EQ(3u, rig.clApplied.m_clAsked.size());
        EXPECT_NEAR(c.stLeftPoint.x, rig.clApplied.m_clAsked[0].x, 1e-6);
        EXPECT_NEAR(c.stLeftPoint.y, rig.clApplied.m_clAsked[0].y, 1e-6);
        EXPECT_NEAR(c.stRightPoint.x, rig.clApplied.m_clAsked[2].x, 1e-6);
        EXPECT_NEAR(c.stRightPoint.y, rig.clApplied.m_clAsked[2].y, 1e-6);
    }
}

// A section that is off is judged at the on look-ahead, one that is on at the
// off look-ahead; without a boom-status provider all use the on look-ahead.
TEST(SwathManagerLookAhead, SectionStateChoosesTheLookAhead)
{
    for (const bool bWithBoom : {true, false}) {
        SCOPED_TRACE(bWithBoom);
        CRig rig;
        rig.clMotion.m_dSpeed = 2.0; // east
        rig.clBoom.m_uiStates = 0x2; // section 1 on
        CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_50, 1.5, 0.5, bWithBoom);
        clManager.vSetSectionsData({3.0f, 3.0f}, 0.0);
        EXPECT_EQ(0x3u, clManager.uiUpdate(clFixAt(10.0, 0.0)));
        ASSERT_EQ(2u, rig.clApplied.m_clAsked.size());
        EXPECT_NEAR(13.0, rig.clApplied.m_clAsked[0].x, 1e-12);
        EXPECT_NEAR(1.5, rig.clApplied.m_clAsked[0].y, 1e-12);
        EXPECT_NEAR(bWithBoom ? 11.0 : 13.0, rig.clApplied.m_clAsked[1].x, 1e-12);
        EXPECT_NEAR(-1.5, rig.clApplied.m_clAsked[1].y, 1e-12);
    }
}

// One 3 m section driving east: its test points lie at y = 1 (left), 0, -1.
TEST(SwathManagerDecision, OverlapModes)
{
    enum { L = 1, C = 2, R = 4 };
    struct SCase {
        int iMode;
        int iApplied; // points over applied ground
        int iOutside; // points outside the field
        bool bOn;
        size_t uiQuestions; // points asked
    };
    const std::vector<SCase> aCases = {
        {0, 0, 0, true, 3},
        {0, L, 0, false, 1},
        {1, L, 0, true, 1},
        {2, L, 0, true, 3},
        {0, 0, R, false, 3},
        {1, C, 0, false, 1},
        {1, 0, C, false, 1},
        {2, L | C | R, 0, false, 3},
        {2, 0, L | C | R, false, 3},
        {2, 0, L | C, true, 3},
        {2, L | R, C, false, 3},
        {2, L, L, true, 3},
        // A mode without test points switches the section off.
        {3, 0, 0, false, 0},
        {-1, 0, 0, false, 0},
    };
    auto iPointOf = [](const xy& p) { return p.y > 0.5 ? L : (p.y < -0.5 ? R : C); };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.iMode << " applied " << c.iApplied << " outside "
                                        << c.iOutside);
        CRig rig;
        rig.clApplied.m_fnApplied = [&](const xy& p) { return (iPointOf(p) & c.iApplied) != 0; };
        rig.clBoundary.m_fnInside = [&](const xy& p) { return (iPointOf(p) & c.iOutside) == 0; };
        CSwathManager clManager = rig.clMake(static_cast<CSwathManager::EOverlapMode>(c.iMode));
        clManager.vSetSectionsData({3.0f}, 0.0);
        EXPECT_EQ(c.bOn ? 1u : 0u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
        // Both tests are asked about every point, applied first.
        ASSERT_EQ(2 * c.uiQuestions, rig.clLog.size());
        for (size_t i = 0; i < c.uiQuestions; ++i) {
            EXPECT_EQ('A', rig.clLog[2 * i].cTest);
            EXPECT_EQ('B', rig.clLog[2 * i + 1].cTest);
            EXPECT_EQ(rig.clLog[2 * i].stPoint.y, rig.clLog[2 * i + 1].stPoint.y);
        }
    }
}

TEST(SwathManagerDecision, OverlapModeCanBeChanged)
{
    CRig rig;
    rig.clApplied.m_fnApplied = [](const xy& p) { return p.y > 0.5; }; // left point only
    CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
    clManager.vSetSectionsData({3.0f}, 0.0);
    EXPECT_EQ(0u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
    clManager.vSetOverlapMode(CSwathManager::I_OVERLAP_100);
    EXPECT_EQ(1u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
}

TEST(SwathManagerDecision, NoVelocityGivesMaskZero)
{
    CRig rig;
    rig.clMotion.m_bHaveVelocity = false;
    CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
    clManager.vSetSectionsData(std::vector<float>(8, 3.0f), 0.0);
    EXPECT_EQ(0u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
    EXPECT_TRUE(clManager.bIsReady());
}

// Mask over open ground for whole booms: bits only for sections that exist,
// none beyond 32, none for a boom without width.
TEST(SwathManagerDecision, MaskCoversTheGivenSections)
{
    struct SCase {
        const char* pcName;
        std::vector<float> clWidths;
        uint32_t uiMask;
    };
    const std::vector<SCase> aCases = {
        {"8 x 3 m", std::vector<float>(8, 3.0f), 0xFFu},
        {"32 x 1 m", std::vector<float>(32, 1.0f), 0xFFFFFFFFu},
        {"40 sections: bits 0..31 only", std::vector<float>(40, 1.0f), 0xFFFFFFFFu},
        {"total width 0.01 m", {0.0f, 0.005f, 0.005f}, 0u},
        {"all zero", {0.0f, 0.0f, 0.0f, 0.0f}, 0u},
        {"NaN width", {3.0f, std::numeric_limits<float>::quiet_NaN()}, 0u},
        {"single zero-width section judged as 1 m", {0.0f}, 1u},
        {"zero-width sections beside a real one", {0.0f, 3.0f, 0.0f}, 0x7u},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pcName);
        CRig rig;
        CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
        clManager.vSetSectionsData(c.clWidths, 1.0);
        EXPECT_EQ(c.uiMask, clManager.uiUpdate(clFixAt(100.0, 100.0)));
    }
}

TEST(SwathManagerDecision, ANewBoomReplacesTheOldOne)
{
    CRig rig;
    CSwathManager clManager = rig.clMake(CSwathManager::I_OVERLAP_0);
    clManager.vSetSectionsData(std::vector<float>(8, 3.0f), 0.0);
    EXPECT_EQ(0xFFu, clManager.uiUpdate(clFixAt(0.0, 0.0)));
    clManager.vSetSectionsData({0.0f, 0.0f}, 0.0);
    EXPECT_EQ(0u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
    clManager.vSetSectionsData({2.0f, 2.0f}, 0.0);
    EXPECT_EQ(0x3u, clManager.uiUpdate(clFixAt(0.0, 0.0)));
    EXPECT_EQ(24.0, clManager.dGetSwathWidth());
}
