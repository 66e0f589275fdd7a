#include "guidance/ParallelGuidance.h"

#include "LocalPlane.h"

#include "fielddata/GeoObjectSet.h"
#include "geometry/Constants.h"
#include "modules/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

using TestSupport::clAt;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;

// A north-south line through x = 0, w = 10.
std::unique_ptr<CGuideline> pclNorthLine()
{
    auto pcl = std::make_unique<CGuideline>();
    pcl->vSetID(1);
    pcl->vSetBoomWidth(10.0);
    CPosition clA = clAt(0, 0), clB = clAt(0, 100);
    pcl->vAddElement(&clA, true);
    pcl->vAddElement(&clB, true);
    return pcl;
}

class CCountingObserver : public CGeoObjectSet::Observer {
public:
    void vSetChanged(CGeoObjectSet* /*pclSet*/, bool /*bFlag*/) override { ++m_iCalls; }
    int m_iCalls = 0;
};

void vSetMotion(CVehicle& cl, double dHeading, double dSpeed, bool bKnowHeading)
{
    cl.iKnowHeading = bKnowHeading ? 1 : 0;
    cl.dCompassHeading = dHeading;
    cl.stVelocity.dSpeed = dSpeed;
}

} // namespace

TEST(ParallelGuidance, LooksAheadAlongTheHeading)
{
    auto pcl = pclNorthLine();
    CVehicle clVehicle;
    // Heading north-east at 2 m/s from 3 m east of the line: 1.5 s ahead the
    // vehicle is 3 + 3 sqrt(1/2) m east of it.
    vSetMotion(clVehicle, PI / 4, 2.0, true);
    double d = 0, dBearing = 0;
    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
    Guidance::vComputeParallelStuff(pcl.get(), clAt(3, 50), 0, 0, &clVehicle, 1.5, nullptr, d, e, dBearing);
    EXPECT_NEAR(d, 3.0 + 3.0 * std::sqrt(0.5), 1e-6);
    EXPECT_EQ(e, CGuidelineBase::MoveToLeft);
    EXPECT_EQ(pcl->lGetCurrentPass(), 0);
    // Without a known heading, or without look-ahead, the position is used as it is.
    vSetMotion(clVehicle, PI / 4, 2.0, false);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(3, 50), 0, 0, &clVehicle, 1.5, nullptr, d, e, dBearing);
    EXPECT_NEAR(d, 3.0, 1e-6);
    vSetMotion(clVehicle, PI / 4, 2.0, true);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(3, 50), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing);
    EXPECT_NEAR(d, 3.0, 1e-6);
}

TEST(ParallelGuidance, ChoosesTheApproachNearerToTheHeading)
{
    auto pcl = pclNorthLine();
    CVehicle clVehicle;
    double d = 0, dBearing = -1;
    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
    // 5 m east of the line heading north at 2.5 m/s (look-ahead 10 m): turning
    // left, the candidates are pi/3 and 2 pi/3, and north is nearer to the first.
    vSetMotion(clVehicle, 0.0, 2.5, true);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(5, 50), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing);
    EXPECT_EQ(e, CGuidelineBase::MoveToLeft);
    EXPECT_NEAR(dBearing, PI / 3, 1e-9);
    vSetMotion(clVehicle, PI, 2.5, true); // heading south: the second candidate
    Guidance::vComputeParallelStuff(pcl.get(), clAt(5, 50), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing);
    EXPECT_EQ(e, CGuidelineBase::MoveToRight);
    EXPECT_NEAR(dBearing, PI + PI / 3, 1e-9);
    // Standing 5 m off the line: no look-ahead, yet a bearing along the line.
    vSetMotion(clVehicle, 0.1, 0.0, true);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(5, 50), 0, 0, &clVehicle, 1.0, nullptr, d, e, dBearing);
    EXPECT_FALSE(std::isnan(dBearing));
    EXPECT_NEAR(dBearing, 0.0, 1e-9);
    // Far beyond the look-ahead: also along the line.
    vSetMotion(clVehicle, 0.1, 1.0, true);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(4.9, 50), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing);
    EXPECT_NEAR(dBearing, 0.0, 1e-9);
}

TEST(ParallelGuidance, PassSwitchNotifiesTheSet)
{
    auto pcl = pclNorthLine();
    CGeoObjectSet clSet(32, CDefine::NORTH);
    CCountingObserver clObserver;
    clSet.vAttach(&clObserver);
    CVehicle clVehicle;
    vSetMotion(clVehicle, 0.0, 1.0, true);
    double d = 0, dBearing = 0;
    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
    Guidance::vComputeParallelStuff(pcl.get(), clAt(5.4, 50), 0, 0, &clVehicle, 0.0, &clSet, d, e, dBearing);
    EXPECT_EQ(clObserver.m_iCalls, 0);
    Guidance::vComputeParallelStuff(pcl.get(), clAt(12.0, 50), 0, 0, &clVehicle, 0.0, &clSet, d, e, dBearing);
    EXPECT_EQ(pcl->lGetCurrentPass(), 1);
    EXPECT_EQ(clObserver.m_iCalls, 1);
    EXPECT_NEAR(d, 2.0, 1e-6);
    clSet.bDetach(&clObserver);
}

TEST(ParallelGuidance, NeedsAnInitializedLine)
{
    CVehicle clVehicle;
    double d = 0, dBearing = 0;
    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
    CGuideline clEmpty;
    EXPECT_DEATH(Guidance::vComputeParallelStuff(nullptr, clAt(0, 0), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing),
                 "pclCurrGuideline");
    EXPECT_DEATH(Guidance::vComputeParallelStuff(&clEmpty, clAt(0, 0), 0, 0, &clVehicle, 0.0, nullptr, d, e, dBearing),
                 "iInitialized");
}
