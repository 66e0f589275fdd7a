// The frame chosen by the latitude/longitude setter: the zone from the
// longitude, the hemisphere by the forward conversion.
#include "core/Position.h"

#include <gtest/gtest.h>

TEST(PositionFrameSetter, SetterChoosesZoneAndHemisphere)
{
    ASSERT_FALSE(CPosition::bUTMValid());
    CPosition cl;
    const CPosition::SLatLonPos st(-12.0, -77.0, 0.0f, 0, 0.0f);
    EXPECT_EQ(cl.iSetLatLonPos(&st), CPosition::I_RES_SUCCESS);
    EXPECT_EQ(CPosition::iUTMZONE, 18);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::SOUTH);
    EXPECT_GT(cl.dNorthing, 8000000.0);
    EXPECT_NEAR(cl.dGetLatitude(), -12.0, 1e-9);
    EXPECT_NEAR(cl.dGetLongitude(), -77.0, 1e-9);
}
