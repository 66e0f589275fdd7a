// The frame chosen by the first UTM point, and the assertions on a missing frame.
#include "core/Position.h"

#include <gtest/gtest.h>

TEST(PositionFrameUtm, FirstUtmPointChoosesTheFrame)
{
    ASSERT_FALSE(CPosition::bUTMValid());
    CPosition clEmpty;
    CPosition::SUTMPos stUtm;
    EXPECT_DEATH(clEmpty.vSetUTMPos(&stUtm), "bUTMValid");
    EXPECT_DEATH(clEmpty.iGetUTMPos(&stUtm), "bUTMValid\\(\\) == true");
    EXPECT_DEATH(CPosition(1.0, 2.0, 61, CDefine::NORTH), "iUTMZone<=60");

    // The death tests ran in children; this process still has no frame.
    ASSERT_FALSE(CPosition::bUTMValid());
    const CPosition cl(412345.5, 1234567.25, 17, CDefine::SOUTH, 12.0f, 83000.0f);
    EXPECT_EQ(CPosition::iUTMZONE, 17);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::SOUTH);
    EXPECT_EQ(cl.dEasting, 412345.5);
    EXPECT_EQ(cl.dNorthing, 1234567.25);
    EXPECT_EQ(cl.iMsOfDay, (8 * 3600 + 30 * 60) * 1000);

    CPosition::SLatLonPos st;
    ASSERT_EQ(cl.iGetLatLonPos(&st), CPosition::I_RES_SUCCESS);
    EXPECT_LT(st.dLatitude, -70.0);
    EXPECT_GT(st.dLongitude, -84.0 - 3.0);
    EXPECT_LT(st.dLongitude, -84.0 + 3.0);
}
