#include "guidance/CircleGuidance.h"

#include "LocalPlane.h"

#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"
#include "modules/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using TestSupport::clAt;
using TestSupport::stLocal;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;

std::unique_ptr<CGuideCircle> pclCircle(double dRadius, double dWidth)
{
    auto pcl = std::make_unique<CGuideCircle>();
    pcl->vSetCircle(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH, dRadius);
    pcl->vSetBoomWidth(dWidth);
    return pcl;
}

struct SRun {
    std::vector<xy> clPoints;
    CGuideline* pclLine = nullptr;
    ~SRun() { delete pclLine; }
};

void vRun(SRun& st, CGuideCircle* pclCircle, double x, double y, double dHeading, double dSpeed,
          CGeoObjectSet* pclSet = nullptr)
{
    CVehicle clVehicle;
    clVehicle.iKnowHeading = 1;
    clVehicle.dCompassHeading = dHeading;
    clVehicle.stVelocity.dSpeed = dSpeed;
    Guidance::vComputeCircleStuff(st.clPoints, st.pclLine, pclCircle, &clVehicle, clAt(x, y), pclSet, 32,
                                  CDefine::NORTH, 8.0);
}

xy stLocalXY(const xy& p) { return xy(p.x - TestSupport::I_ORIGIN_EAST, p.y - TestSupport::I_ORIGIN_NORTH); }

class CCountingObserver : public CGeoObjectSet::Observer {
public:
    void vSetChanged(CGeoObjectSet* /*pclSet*/, bool /*bFlag*/) override { ++m_iCalls; }
    int m_iCalls = 0;
};

} // namespace

TEST(CircleGuidance, ClockwiseChordAndLookAhead)
{
    auto pclC = pclCircle(100.0, 10.0);
    SRun st;
    // Due south of the centre heading west: clockwise.
    vRun(st, pclC.get(), 0, -100, 3 * PI / 2, 5.0);
    ASSERT_NE(st.pclLine, nullptr);
    EXPECT_EQ(st.pclLine->iInitialized(), 1);
    EXPECT_EQ(st.pclLine->uiGetID(), 1u);
    EXPECT_TRUE(st.pclLine->bIsActive());
    EXPECT_DOUBLE_EQ(st.pclLine->dGetBoomWidth(), 4.0 + 5.0);
    EXPECT_LT(stLocal(st.pclLine->clGetPointA()).x, 0.0); // the end ahead lies west
    EXPECT_GT(stLocal(st.pclLine->clGetPointB()).x, 0.0);
    EXPECT_NEAR(st.pclLine->dGetHeading(), PI / 2, 1e-6); // from the end ahead to the one behind

    ASSERT_EQ(st.clPoints.size(), 4u);
    const double adArcs[4] = {6, 12, 24, 48}; // 5 m/s counts as 3
    for (int i = 0; i < 4; ++i) {
        const xy p = stLocalXY(st.clPoints[static_cast<size_t>(i)]);
        const double dAngle = -PI / 2 - adArcs[i] / 100.0;
        EXPECT_NEAR(p.x, 100.0 * std::cos(dAngle), 1e-6) << i;
        EXPECT_NEAR(p.y, 100.0 * std::sin(dAngle), 1e-6) << i;
    }
    // The line gives the cross-track: 2 m outside the pass (to the chord, 1 cm
    // inside the circle at 3 m/s), right of the line.
    double d = 0;
    CGuidelineBase::EDirection e;
    CGuidelineBase::ESide eSide;
    vRun(st, pclC.get(), 0, -102, 3 * PI / 2, 5.0);
    st.pclLine->vGetDirectionsToLine(&d, &e, &eSide, nullptr);
    EXPECT_NEAR(d, 2.0, 0.02);
    EXPECT_EQ(eSide, CGuidelineBase::Right);
    EXPECT_EQ(e, CGuidelineBase::MoveToRight); // heading west, the pass lies north
}

TEST(CircleGuidance, CounterClockwiseAndStanding)
{
    auto pclC = pclCircle(100.0, 10.0);
    SRun st;
    vRun(st, pclC.get(), 0, -100, PI / 2, 1.0); // heading east
    ASSERT_NE(st.pclLine, nullptr);
    EXPECT_GT(stLocal(st.pclLine->clGetPointA()).x, 0.0);
    const xy p = stLocalXY(st.clPoints[3]);
    EXPECT_NEAR(p.x, 100.0 * std::cos(-PI / 2 + 16.0 / 100.0), 1e-6); // 16 m on at 1 m/s
    // Standing on the pass: a tangent line all the same, not one through two equal points.
    vRun(st, pclC.get(), 0, -100, PI / 2, 0.0);
    ASSERT_NE(st.pclLine, nullptr);
    EXPECT_NEAR(std::fmod(st.pclLine->dGetHeading(), PI), PI / 2, 1e-6);
    double d = 1;
    CGuidelineBase::EDirection e;
    vRun(st, pclC.get(), 0, -97, PI / 2, 0.0);
    st.pclLine->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    EXPECT_NEAR(d, 3.0, 1e-3);
}

TEST(CircleGuidance, PassesAndNoLine)
{
    auto pclC = pclCircle(100.0, 10.0);
    CGeoObjectSet clSet(32, CDefine::NORTH);
    CCountingObserver clObserver;
    clSet.vAttach(&clObserver);
    SRun st;
    vRun(st, pclC.get(), 0, -117, 3 * PI / 2, 2.0, &clSet); // 17 m outside: pass 2 (q = 1.7)
    EXPECT_EQ(pclC->lGetPass(), 2);
    EXPECT_EQ(clObserver.m_iCalls, 1);
    EXPECT_NEAR(std::hypot(stLocal(st.pclLine->clGetPointA()).x, stLocal(st.pclLine->clGetPointA()).y), 120.0, 1e-6);
    clSet.bDetach(&clObserver);

    // No circle, an inactive one, or one not yet fitted: no line, points as they were.
    const std::vector<xy> clSentinel(4, xy(-1, -1));
    CGuideCircle clUnfitted;
    clUnfitted.vSetBoomWidth(10);
    auto pclInactive = pclCircle(100.0, 10.0);
    pclInactive->vSetActive(0);
    for (CGuideCircle* pcl : {static_cast<CGuideCircle*>(nullptr), &clUnfitted, pclInactive.get()}) {
        st.clPoints = clSentinel;
        vRun(st, pclC.get(), 0, -100, 3 * PI / 2, 2.0); // leaves a line to be deleted
        st.clPoints = clSentinel;
        vRun(st, pcl, 0, -100, 3 * PI / 2, 2.0);
        EXPECT_EQ(st.pclLine, nullptr);
        EXPECT_EQ(st.clPoints, clSentinel);
    }
    // A list of another length becomes four long.
    st.clPoints.assign(7, xy(0, 0));
    vRun(st, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(st.clPoints.size(), 4u);

    // A current pass of radius 0 has no tangent: no line, points unchanged.
    auto pclZero = pclCircle(10.0, 10.0);
    pclZero->vSetPass(-1);
    st.clPoints = clSentinel;
    vRun(st, pclZero.get(), 0, -2, 3 * PI / 2, 2.0);
    EXPECT_EQ(pclZero->lGetPass(), -1);
    EXPECT_EQ(st.pclLine, nullptr);
    EXPECT_EQ(st.clPoints, clSentinel);
}
