// The program-wide frame, chosen by the first conversion of this process.
#include "core/Position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CPosition::SLatLonPos stFix(double dLat, double dLon)
{
    CPosition::SLatLonPos st;
    st.dLatitude = dLat;
    st.dLongitude = dLon;
    return st;
}

} // namespace

// One scenario: the frame is process-wide, so its steps belong together.
TEST(PositionFrame, FirstUsableFixChoosesTheFrameForGood)
{
    ASSERT_EQ(CPosition::iUTMZONE, 0);
    ASSERT_FALSE(CPosition::bUTMValid());

    // Receiver garbage before the first good fix neither asserts nor chooses a frame.
    for (const CPosition::SLatLonPos& st : {stFix(50.0, 180.0), stFix(std::nan(""), 8.5), stFix(95.0, 8.5)}) {
        const CPosition clBad(&st);
        EXPECT_FALSE(clBad.iFlagState(CPosition::BIT_HAVE_DATA));
        CPosition cl;
        EXPECT_EQ(cl.iSetLatLonPos(&st), CPosition::I_RES_BAD_LATLON);
        EXPECT_EQ(CPosition::iUTMZONE, 0);
        EXPECT_EQ(CPosition::iHEMISPHERE, 0);
    }

    const CPosition::SLatLonPos stFirst = stFix(50.0, 8.5);
    const CPosition clFirst(&stFirst);
    EXPECT_EQ(CPosition::iUTMZONE, 32);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::NORTH);

    // A later point in zone 33 is projected with the zone-32 meridian.
    const CPosition::SLatLonPos stEast = stFix(50.0, 12.2);
    const CPosition clEast(&stEast);
    EXPECT_NEAR(clEast.dEasting, 729314.015, 0.0005);
    EXPECT_NEAR(clEast.dGetLongitude(), 12.2, 1e-8);

    // South of the equator in a northern frame: a negative northing, same frame.
    const CPosition::SLatLonPos stSouth = stFix(-0.5, 9.0);
    CPosition clSouth;
    clSouth.vSetLatLonPos(&stSouth);
    EXPECT_LT(clSouth.dNorthing, 0.0);
    EXPECT_NEAR(clSouth.dGetLatitude(), -0.5, 1e-9);

    // Neither later conversions nor a UTM point of another zone move the frame.
    CPosition::SUTMPos stUtm;
    stUtm.dEasting = 500000.0;
    stUtm.dNorthing = 6000000.0;
    const CPosition clOther(stUtm, 10, CDefine::SOUTH);
    EXPECT_EQ(CPosition::iUTMZONE, 32);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::NORTH);
}
