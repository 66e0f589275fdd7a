// The first fix (accepted or not) that finds a current UTM zone fixes the
// model's zone and hemisphere for good. Its own program: the frame is chosen
// once per process.
#include "ModelRig.h"

#include "core/Define.h"
#include "core/Position.h"

#include <gtest/gtest.h>

TEST(ModelUtmZone, TheFirstFixWithAZoneFixesItForGood)
{
    TestSupport::vResetCycleMemory(false);
    ASSERT_FALSE(CPosition::bUTMValid());
    TestSupport::CModelRig clRig;
    CModel& rclModel = clRig.rclModel();
    EXPECT_EQ(rclModel.iGetUtmZone(), 0);
    EXPECT_EQ(rclModel.iGetUtmHemisphere(), 0);
    rclModel.vNewPosition(CPosition(), 0, 0, 100); // no position, no frame yet
    EXPECT_EQ(rclModel.iGetUtmZone(), 0);

    CPosition::SLatLonPos st;
    st.dLatitude = 50.0;
    st.dLongitude = 8.5;
    const CPosition clFix(&st); // chooses the program's frame: zone 32 north
    rclModel.vNewPosition(clFix, 0, 0, 100); // refused, but it found the zone
    EXPECT_EQ(rclModel.iGetUtmZone(), 32);
    EXPECT_EQ(rclModel.iGetUtmHemisphere(), CDefine::NORTH);

    const int iZone = CPosition::iUTMZONE;
    CPosition::iUTMZONE = 33;
    rclModel.vNewPosition(clFix, 2, 0, 100);
    CPosition::iUTMZONE = iZone;
    EXPECT_EQ(rclModel.iGetUtmZone(), 32);
}
