#include "guidance/VehicleBoomOffsetProvider.h"

#include <cmath>

#include <gtest/gtest.h>

#include "modules/Vehicle.h"

namespace {

const double D_PI = 3.141592653589793;

// A vehicle driven through straight fixes at 2 m/s in one direction.
void vDrive(CVehicle& clVehicle, double dDirection)
{
    for (int i = 0; i < 5; ++i) {
        const double d = 2.0 * i;
        clVehicle.iUpdateUTM(100.0 + i, 5432100.0 + d * std::sin(dDirection), 612345.0 + d * std::cos(dDirection),
                             0.0, false);
    }
    ASSERT_NE(0, clVehicle.iKnowVelocity);
}

} // namespace

TEST(VehicleBoomOffset, PointsBackAlongTheTravel)
{
    struct SCase {
        double dTravel;    // direction of travel
        double dOffset;    // boom offset (m)
        double dDirection; // expected boom direction
        double dBearing;   // expected boom bearing
        xy stOffset;       // expected offset vector
    };
    const std::vector<SCase> aCases = {
        {0.0, 2.0, D_PI, 3.0 * D_PI / 2.0, xy(-2.0, 0.0)},
        {D_PI / 2.0, 3.0, 3.0 * D_PI / 2.0, D_PI, xy(0.0, -3.0)},
        {D_PI, 1.0, 0.0, D_PI / 2.0, xy(1.0, 0.0)},
        {-D_PI / 4.0, 2.0, 3.0 * D_PI / 4.0, 7.0 * D_PI / 4.0, xy(-std::sqrt(2.0), std::sqrt(2.0))},
        // A boom ahead of the antenna: negative offset, the vector points forward.
        {0.0, -1.5, D_PI, 3.0 * D_PI / 2.0, xy(1.5, 0.0)},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.dTravel << " " << c.dOffset);
        CVehicle clVehicle;
        vDrive(clVehicle, c.dTravel);
        clVehicle.vSetBoomOffset(c.dOffset);
        const Guidance::CVehicleBoomOffsetProvider clProvider(&clVehicle);
        EXPECT_TRUE(clProvider.bHaveDirection());
        EXPECT_DOUBLE_EQ(c.dOffset, clProvider.dGetBoomDistance());
        // The vehicle's direction of a step is itself approximate (a few
        // milliradians); a convention error would be off by pi/2 or more.
        EXPECT_NEAR(c.dDirection, clProvider.dGetBoomDirection(), 0.01);
        EXPECT_NEAR(c.dBearing, clProvider.dGetBoomBearing(), 0.01);
        EXPECT_EQ(c.dOffset > 0.0 ? 0.0 : D_PI, clProvider.dGetBoomSideAngle());
        const xy stOffset = clProvider.stGetBoomOffset();
        EXPECT_NEAR(c.stOffset.x, stOffset.x, 0.03);
        EXPECT_NEAR(c.stOffset.y, stOffset.y, 0.03);
    }
}

TEST(VehicleBoomOffset, WithoutVelocityTheBoomLiesWest)
{
    CVehicle clVehicle;
    clVehicle.vSetBoomOffset(2.0);
    const Guidance::CVehicleBoomOffsetProvider clProvider(&clVehicle);
    EXPECT_FALSE(clProvider.bHaveDirection());
    EXPECT_DOUBLE_EQ(D_PI, clProvider.dGetBoomDirection());
    EXPECT_DOUBLE_EQ(3.0 * D_PI / 2.0, clProvider.dGetBoomBearing());
    clVehicle.vSetBoomOffset(0.0);
    EXPECT_EQ(D_PI, clProvider.dGetBoomSideAngle()); // not behind
}
