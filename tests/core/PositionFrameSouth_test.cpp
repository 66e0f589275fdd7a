// A southern first fix chooses a southern frame for the process.
#include "core/Position.h"

#include <gtest/gtest.h>

// Longitude 151.2 gives zone 56, as (151.2 + 180) / 6 = 55.2.
TEST(PositionFrameSouth, NorthernPointsKeepTheFalseNorthing)
{
    ASSERT_FALSE(CPosition::bUTMValid());
    CPosition::SLatLonPos st;
    st.dLatitude = -33.0;
    st.dLongitude = 151.2;
    const CPosition clFirst(&st);
    EXPECT_EQ(CPosition::iUTMZONE, 56);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::SOUTH);
    EXPECT_NEAR(clFirst.dNorthing, 6347274.133, 0.0005);
    EXPECT_NEAR(clFirst.dEasting, 331840.159, 0.0005);

    // Half a degree north of the equator is about 55 km, so the northing becomes roughly 10 055
    // 000 instead of starting again at zero.
    st.dLatitude = 0.5;
    st.dLongitude = 153.0;
    const CPosition clNorth(&st);
    EXPECT_GT(clNorth.dNorthing, 10000000.0);
    EXPECT_NEAR(clNorth.dGetLatitude(), 0.5, 1e-9);
    EXPECT_NEAR(clNorth.dGetLongitude(), 153.0, 1e-9);
}
