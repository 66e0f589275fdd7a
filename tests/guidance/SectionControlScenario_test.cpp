// A boom of 8 sections of 3 m drives across a field with one applied strip
// and a field edge at an angle. At every fix the decided mask must match the
// sections whose test points lie over unapplied ground inside the field, at
// the look-ahead that belongs to each section's present state.
#include "guidance/SwathManager.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SectionControlDoubles.h"

using namespace TestDoubles;

namespace {

// The scene is laid out in a local frame (x forward along the pass, y to the
// left) and placed into UTM by a rotation and an offset.
const double D_SPEED = 3.0;      // m/s
const double D_FIX_PERIOD = 0.2; // s
const double D_ON_AHEAD = 1.2;   // s, switch-on delay
const double D_OFF_AHEAD = 0.6;  // s, switch-off delay
const double D_BACKSET = 1.5;    // m, boom behind the antenna
const int I_SECTIONS = 8;
const double D_SECTION = 3.0;    // m
const double D_HALF_BOOM = I_SECTIONS * D_SECTION / 2.0;

// Applied strip (an earlier pass): x 40..120, y 5..30.
const double D_STRIP_X0 = 40.0, D_STRIP_X1 = 120.0, D_STRIP_Y0 = 5.0, D_STRIP_Y1 = 30.0;

// Field: x from -50, y -40..40, the far edge running from (150,-40) to (190,40).
bool bLocalInField(double x, double y)
{
    return x > -50.0 && y > -40.0 && y < 40.0 && x < 150.0 + (y + 40.0) / 2.0;
}

bool bLocalApplied(double x, double y)
{
    return x > D_STRIP_X0 && x < D_STRIP_X1 && y > D_STRIP_Y0 && y < D_STRIP_Y1;
}

struct SFrame {
    double dAngle; // direction of the local x axis, rad counter-clockwise from east
    xy stOrigin;   // UTM position of the local origin

    xy stToWorld(double x, double y) const
    {
        const double c = std::cos(dAngle), s = std::sin(dAngle);
        return xy(stOrigin.x + c * x - s * y, stOrigin.y + s * x + c * y);
    }
};

// Coverage of the test: the strip as a polygon in UTM.
class CStripCoverage : public Guidance::CAppliedAreaTest {
public:
    explicit CStripCoverage(const SFrame& stFrame)
        : Guidance::CAppliedAreaTest(100)
        , m_clStrip{stFrame.stToWorld(D_STRIP_X0, D_STRIP_Y0), stFrame.stToWorld(D_STRIP_X1, D_STRIP_Y0),
                    stFrame.stToWorld(D_STRIP_X1, D_STRIP_Y1), stFrame.stToWorld(D_STRIP_X0, D_STRIP_Y1)}
    {
    }
    bool bTestApplied(const xy& p) override { return bInsidePolygon(m_clStrip, p); }

private:
    std::vector<xy> m_clStrip;
};

class CFieldBoundary : public Guidance::CBoundaryTest {
public:
    explicit CFieldBoundary(const SFrame& stFrame)
        : Guidance::CBoundaryTest(100)
        , m_clOutline{stFrame.stToWorld(-50.0, -40.0), stFrame.stToWorld(150.0, -40.0),
                      stFrame.stToWorld(190.0, 40.0), stFrame.stToWorld(-50.0, 40.0)}
    {
    }
    bool bTestInside(const xy& p) override { return bInsidePolygon(m_clOutline, p); }

private:
    std::vector<xy> m_clOutline;
};

// Sections apply what was decided at the previous fix.
class CBoomFollowsDecision : public CBoomStatusProvider {
public:
    uint32_t m_uiStates = 0;
    uint32_t uiGetSectionStates() const override { return m_uiStates; }
};

// The expected mask, worked out in the local frame: the test points of each
// mode and how many of them must lie over applied ground or outside the
// field to close the section.
uint32_t uiExpectedMask(int iMode, double dFixX, uint32_t uiStates)
{
    const double adFromLeft[3] = {0.5, 1.5, 2.5}; // inset 3 m / 6
    const std::vector<int> clPoints = iMode == 1 ? std::vector<int>{1} : std::vector<int>{0, 1, 2};
    const int iToClose = iMode == 2 ? 3 : 1;
    uint32_t uiMask = 0;
    for (int i = 0; i < I_SECTIONS; ++i) {
        const bool bOn = ((uiStates >> i) & 1u) != 0;
        const double x = dFixX + D_SPEED * (bOn ? D_OFF_AHEAD : D_ON_AHEAD) - D_BACKSET;
        int iCount = 0;
        for (const int k : clPoints) {
            const double y = D_HALF_BOOM - (i * D_SECTION + adFromLeft[k]);
            if (bLocalApplied(x, y) || !bLocalInField(x, y))
                ++iCount;
        }
        if (iCount < iToClose)
            uiMask |= 1u << i;
    }
    return uiMask;
}

struct SRun {
    std::vector<double> clFixX;
    std::vector<uint32_t> clMasks;

    uint32_t uiMaskNear(double x) const
    {
        size_t uiBest = 0;
        for (size_t i = 1; i < clFixX.size(); ++i)
            if (std::fabs(clFixX[i] - x) < std::fabs(clFixX[uiBest] - x))
                uiBest = i;
        return clMasks[uiBest];
    }
    // Local x of the first fix at which section i has the given state, after x0.
    double dFirstX(int i, bool bOn, double dFrom) const
    {
        for (size_t k = 0; k < clFixX.size(); ++k)
            if (clFixX[k] > dFrom && (((clMasks[k] >> i) & 1u) != 0) == bOn)
                return clFixX[k];
        return NAN;
    }
};

SRun stDrive(const SFrame& stFrame, int iMode)
{
    CStripCoverage clCoverage(stFrame);
    CFieldBoundary clBoundary(stFrame);
    CSteadyMotion clMotion;
    clMotion.m_dDirection = stFrame.dAngle;
    clMotion.m_dSpeed = D_SPEED;
    CBoomFollowsDecision clBoom;
    CSwathManager clManager(static_cast<CSwathManager::EOverlapMode>(iMode), D_ON_AHEAD, D_OFF_AHEAD,
                            I_SECTIONS * D_SECTION, &clCoverage, &clBoundary, &clMotion, &clMotion, &clBoom);
    clManager.vSetSectionsData(std::vector<float>(I_SECTIONS, static_cast<float>(D_SECTION)), D_BACKSET);

    SRun stRun;
    // Fix positions are chosen so that no test point lies on a strip or field edge.
    for (double x = -10.03; x < 200.0; x += D_SPEED * D_FIX_PERIOD) {
        const xy stFix = stFrame.stToWorld(x, 0.0);
        clMotion.m_stLocation = stFix;
        const uint32_t uiExpected = uiExpectedMask(iMode, x, clBoom.m_uiStates);
        const uint32_t uiMask = clManager.uiUpdate(clFixAt(stFix.x, stFix.y));
        EXPECT_EQ(uiExpected, uiMask) << "fix at local x = " << x;
        clBoom.m_uiStates = uiMask;
        stRun.clFixX.push_back(x);
        stRun.clMasks.push_back(uiMask);
    }
    return stRun;
}

} // namespace

TEST(SectionControlScenario, MaskFollowsCoverageAndFieldEdge)
{
    const std::vector<SFrame> aFrames = {
        {0.0, xy(612345.0, 5432100.0)},
        {0.7, xy(612345.0, 5432100.0)},
        {-2.3, xy(388000.5, 6350000.25)},
    };
    for (const SFrame& stFrame : aFrames) {
        SCOPED_TRACE(stFrame.dAngle);
        for (int iMode = 0; iMode <= 2; ++iMode) {
            SCOPED_TRACE(iMode);
            const SRun stRun = stDrive(stFrame, iMode);

            // Open field: everything on; fully past the edge: everything off.
            EXPECT_EQ(0xFFu, stRun.uiMaskNear(20.0));
            EXPECT_EQ(0u, stRun.uiMaskNear(195.0));
            // Over the strip sections 0 and 1 lie wholly on it; section 2 has
            // only its left test point there.
            EXPECT_EQ(iMode == 0 ? 0xF8u : 0xFCu, stRun.uiMaskNear(80.0));
            // Section 0 (on) closes when its off look-ahead point reaches the
            // strip, and (off) opens when its on look-ahead point leaves it.
            const double dCloseAt = D_STRIP_X0 - (D_SPEED * D_OFF_AHEAD - D_BACKSET);
            const double dOpenAt = D_STRIP_X1 - (D_SPEED * D_ON_AHEAD - D_BACKSET);
            EXPECT_NEAR(dCloseAt, stRun.dFirstX(0, false, 0.0), D_SPEED * D_FIX_PERIOD);
            EXPECT_GT(stRun.dFirstX(0, false, 0.0), dCloseAt);
            EXPECT_NEAR(dOpenAt, stRun.dFirstX(0, true, 60.0), D_SPEED * D_FIX_PERIOD);
            EXPECT_GT(stRun.dFirstX(0, true, 60.0), dOpenAt);
            // The angled edge closes the right end of the boom (section 7)
            // before the left end (section 0).
            EXPECT_LT(stRun.dFirstX(7, false, 130.0), stRun.dFirstX(0, false, 130.0));
        }
    }
}
