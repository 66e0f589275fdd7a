/*
 * Exercises the conversions, time of day, flags and arithmetic of CPosition, then the vector
 * operations that CDynamicPosition adds. Zone and hemisphere are static and shared by the whole
 * process, so a global test environment fixes them before the first test runs, and the expected
 * eastings and northings hold in that frame alone. Points come either from latitude/longitude
 * records, which are projected, or from clAt, which takes plane coordinates as they are. Death
 * tests run in a child process and leave the state here unchanged.
 */
#include "core/DynamicPosition.h"
#include "core/Geodetic.h"
#include "core/Position.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>

// Every test here runs in the frame of a first fix at 50 N 8.5 E: zone 32 north.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

// Goes through the UTM setter, which also sets the data bit that a default point lacks.
CPosition clAt(double dE, double dN)
{
    CPosition cl;
    CPosition::SUTMPos st;
    st.dEasting = dE;
    st.dNorthing = dN;
    cl.vSetUTMPos(&st);
    return cl;
}

} // namespace

TEST(Position, FrameOfTheFirstFix)
{
    // (8.5 + 180) / 6 = 31.4, which falls in the 32nd zone, 6 to 12 E.
    EXPECT_EQ(CPosition::iUTMZONE, 32);
    EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::NORTH);
}

TEST(Position, DefaultHasOnlyATime)
{
    const CPosition cl;
    EXPECT_EQ(cl.m_usBitFlags, CPosition::BIT_HAVE_TIME);
    EXPECT_EQ(cl.iMsOfDay, 0);
    EXPECT_EQ(cl.dSegmentBearing, 0.0);
    CPosition::SLatLonPos st;
    // A marker value: a refused call must leave the caller's record as it was.
    st.dLatitude = 7;
    EXPECT_EQ(cl.iGetLatLonPos(&st), CPosition::I_RES_NO_DATA);
    EXPECT_EQ(st.dLatitude, 7.0); // untouched
    EXPECT_EQ(cl.dGetLatitude(), 0.0);
    EXPECT_EQ(cl.dGetLongitude(), 0.0);
    // The time can be read without coordinates, and this call does write the record: the marker 7
    // becomes 0.
    EXPECT_EQ(cl.iGetTime(&st), CPosition::I_RES_SUCCESS);
    EXPECT_EQ(st.dLatitude, 0.0);
}

TEST(Position, LatLonRoundTripAndRecordFields)
{
    const CPosition::SLatLonPos stIn(50.0, 9.5, 123.5f, 12123, 101530.25f);
    CPosition cl(&stIn);
    EXPECT_NEAR(cl.dEasting, 535833.459, 0.0005);
    EXPECT_NEAR(cl.dNorthing, 5538750.477, 0.0005);
    EXPECT_EQ(cl.m_usBitFlags, CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME);
    // The time is packed as HHMMSS.ss, so 101530.25 means 10:15:30.25, or 36930250 ms.
    EXPECT_EQ(cl.iMsOfDay, (10 * 3600 + 15 * 60 + 30) * 1000 + 250);

    CPosition::SLatLonPos stOut;
    ASSERT_EQ(cl.iGetLatLonPos(&stOut), CPosition::I_RES_SUCCESS);
    EXPECT_NEAR(stOut.dLatitude, 50.0, 1e-12);
    EXPECT_NEAR(stOut.dLongitude, 9.5, 1e-12);
    EXPECT_EQ(stOut.fAltitude, 123.5f);
    EXPECT_EQ(stOut.iYYDDD, 12123);
    EXPECT_EQ(stOut.fTimeHMS, 101530.25f);
    EXPECT_NEAR(cl.dGetLatitude(), 50.0, 1e-12);
}

TEST(Position, PointBeyondTheZoneStaysInTheFrame)
{
    CPosition::SLatLonPos st;
    st.dLatitude = 50.0;
    st.dLongitude = 12.2; // zone 33 by its own longitude
    CPosition cl(&st);
    // The zone's central meridian is 9 E, so this point lies 3.2 degrees from it, beyond the usual
    // 3 degrees.
    EXPECT_NEAR(cl.dEasting, 729314.015, 0.0005);
    EXPECT_NEAR(cl.dNorthing, 5543538.527, 0.0005);
    EXPECT_NEAR(cl.dGetLongitude(), 12.2, 1e-8);
    EXPECT_EQ(CPosition::iUTMZONE, 32);
}

TEST(Position, InitializeFromAnotherZoneReprojects)
{
    // 50 N 12.2 E given in its own zone 33 lands where the zone-32 conversion puts it.
    CPosition::SLatLonPos stRef;
    stRef.dLatitude = 50.0;
    stRef.dLongitude = 12.2;
    const CPosition clRef(&stRef);

    int iHemisphere = CDefine::NORTH;
    double dN33 = 0, dE33 = 0;
    // The northing comes before the easting in the output arguments, and angles are in radians. 15
    // degrees is the central meridian of zone 33.
    CGeodetic::vLatLonToUTM(50.0 * CDefine::PI / 180, 12.2 * CDefine::PI / 180, &dN33, &dE33,
                            15.0 * CDefine::PI / 180, &iHemisphere);
    CPosition::SUTMPos st;
    st.dEasting = dE33;
    st.dNorthing = dN33;
    st.fAltitude = 4.0f;
    st.fTimeHMS = 120000.0f;
    const CPosition cl(st, 33, CDefine::NORTH);
    EXPECT_NEAR(cl.dEasting, clRef.dEasting, 0.001);
    EXPECT_NEAR(cl.dNorthing, clRef.dNorthing, 0.001);
    EXPECT_EQ(cl.fAltitude, 4.0f);
    EXPECT_EQ(cl.iMsOfDay, 12 * 3600 * 1000);
    // No date was given: this constructor ends up with 1001, day 1 of year 1, while the one taking
    // plain numbers below leaves 0.
    EXPECT_EQ(cl.iYYDDD, 1001);

    // The frame's own zone is taken as it stands; -1 means the frame's value.
    const CPosition clSame(400000.0, 5500000.0, -1, -1, 1.0f, 10.0f);
    EXPECT_EQ(clSame.dEasting, 400000.0);
    EXPECT_EQ(clSame.dNorthing, 5500000.0);
    EXPECT_EQ(clSame.iYYDDD, 0);
}

TEST(Position, RefusesRecordsThatCannotBeConverted)
{
    struct {
        const char* pcName;
        double dLat, dLon;
        float fTime;
    } const astCases[] = {
        {"longitude 180", 50.0, 180.0, 0.0f},     {"longitude 180.05", 50.0, 180.05, 0.0f},
        {"longitude -180.05", 50.0, -180.05, 0.0f}, {"latitude 90.05", 90.05, 9.0, 0.0f},
        {"latitude NaN", std::nan(""), 9.0, 0.0f},  {"longitude NaN", 50.0, std::nan(""), 0.0f},
        {"latitude inf", INFINITY, 9.0, 0.0f},      {"time 240000.2", 50.0, 9.0, 240000.2f},
        {"time NaN", 50.0, 9.0, NAN},               {"time negative", 50.0, 9.0, -1.0f},
    };
    for (const auto& c : astCases) {
        SCOPED_TRACE(c.pcName);
        // The fields are assigned one by one because the constructor with arguments asserts on
        // values out of range.
        CPosition::SLatLonPos st;
        st.dLatitude = c.dLat;
        st.dLongitude = c.dLon;
        st.fTimeHMS = c.fTime;
        EXPECT_FALSE(CPosition::bLatLonUsable(st));

        // Known coordinates 1 and 2 make it visible if a refused record changes the point.
        CPosition cl = clAt(1.0, 2.0);
        EXPECT_EQ(cl.iSetLatLonPos(&st), CPosition::I_RES_BAD_LATLON);
        EXPECT_EQ(cl.dEasting, 1.0); // untouched
        cl.vSetLatLonPos(&st);
        EXPECT_EQ(cl.dNorthing, 2.0);

        // A constructor has no result code, so the missing data bit is how a caller learns of the
        // refusal.
        const CPosition clNew(&st);
        EXPECT_FALSE(clNew.iFlagState(CPosition::BIT_HAVE_DATA));
        EXPECT_EQ(CPosition::iUTMZONE, 32);
        EXPECT_EQ(CPosition::iHEMISPHERE, CDefine::NORTH);
    }
    // -180 is accepted while 180 is refused, so the meridian has a single valid spelling. The
    // poles themselves are valid.
    CPosition::SLatLonPos stEdge;
    stEdge.dLatitude = -90.0;
    stEdge.dLongitude = -180.0;
    EXPECT_TRUE(CPosition::bLatLonUsable(stEdge));
    EXPECT_EQ(CPosition().iSetLatLonPos(nullptr), CPosition::I_RES_BAD_LATLON);
    // The record's own constructor is for values the program made: it still asserts.
    EXPECT_DEATH(CPosition::SLatLonPos(91.0, 9.0, 0.0f, 0, 0.0f), "dLatitude<=90.1");
}

TEST(Position, TimeOfDayConversions)
{
    CPosition cl;
    // Every time of the day up to its last hundredth comes back within float
    // resolution plus the millisecond that truncation may cut off.
    const float afTimes[] = {0.0f, 0.01f, 59.99f, 10203.04f, 123456.78f, 235959.99f};
    for (float f : afTimes) {
        cl.vSetTimeHMS(f);
        // The gap to the next float grows with the value: near 235959.99 it is 1/64, more than a
        // hundredth of a second.
        const double dUlp = std::nextafter(f, 1e9f) - f;
        EXPECT_NEAR(cl.fMsToHMS(), f, 0.001 + dUlp) << f;
    }
    // A millisecond of the day stays inside the day, also where a time reaches
    // 24:00 or the float of 23:59:59.999 rounds up to 235960.
    for (float f : {240000.09f, 235959.999f, 235961.0f}) {
        cl.vSetTimeHMS(f);
        // 86399999 is 24 x 3600 x 1000 - 1. Even 23:59:61, which would be 86401000 ms, is held
        // there.
        EXPECT_EQ(cl.iMsOfDay, 86399999) << f;
    }
    cl.vSetTimeHMS(123456.78f);
    EXPECT_EQ(cl.fMsToHMS(), 123456.78f);
    cl.vSetTimeHMS(123456.5f);
    EXPECT_EQ(cl.iMsOfDay, 45296500);
    cl.iYYDDD = 12034;
    // The date is shifted by six digits to make room for HHMMSS: 12034 and 123456.5 give
    // 12034123456.5.
    EXPECT_DOUBLE_EQ(cl.dGetDateTimeStamp(), 12034e6 + 123456.5);
    EXPECT_EQ(cl.dGetYYDDDHMS(), cl.dGetDateTimeStamp());
    cl.vSetMsOfDay(1);
    EXPECT_EQ(cl.iMsOfDay, 1);
}

TEST(Position, UTMRecordAcceptsTheWholeDayOnly)
{
    CPosition cl;
    CPosition::SUTMPos st;
    st.fTimeHMS = 240000.09f; // the last hundredth below the bound
    cl.vSetUTMPos(&st);
    EXPECT_TRUE(cl.iFlagState(CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME));
    st.fTimeHMS = 240000.2f;
    // Unlike a latitude/longitude record, which is refused with a code, a UTM record with a bad
    // time asserts.
    EXPECT_DEATH(cl.vSetUTMPos(&st), "fTimeHMS < 240000.1");
}

TEST(Position, AddDaysAcrossYearEnds)
{
    struct {
        int iFrom, iDays, iTo;
    } const astCases[] = {
        {11365, 1, 12001}, {12365, 1, 12366}, {12366, 1, 13001}, {12001, -1, 11365}, {13001, -1, 12366},
        {11365, 400, 13034}, {13034, -400, 11365}, {99365, 1, 100001}, {12100, 0, 12100},
    };
    for (const auto& c : astCases) {
        CPosition cl;
        cl.iYYDDD = c.iFrom;
        cl.vAddDays(c.iDays);
        EXPECT_EQ(cl.iYYDDD, c.iTo) << c.iFrom << " + " << c.iDays;
    }
}

TEST(Position, FlagActionsKeepOtherBits)
{
    CPosition cl;
    // The result is the state after the action, so setting returns 1 and the toggle that follows
    // returns 0.
    EXPECT_EQ(cl.iFlagState(0x80, CDefine::I_BIT_SET_ON), 1);
    EXPECT_EQ(cl.iFlagState(0x80, CDefine::I_BIT_TOGGLE), 0);
    cl.vToggleFlag(0x80);
    EXPECT_TRUE(cl.bTestFlag(0x80));
    cl.vClearFlag(0x80);
    EXPECT_EQ(cl.iFlagState(0x80, CDefine::I_BIT_NO_CHANGE), 0);
    EXPECT_EQ(cl.m_usBitFlags, CPosition::BIT_HAVE_TIME);

    // A setter adds its own bits and keeps the holder's.
    cl.vSetFlag(0x80);
    // The point had no coordinates until now; the offset starts from zero and sets the data bit.
    cl.vOffset(1.0, 2.0);
    EXPECT_EQ(cl.m_usBitFlags, 0x80 | CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME);
    EXPECT_DEATH(cl.iFlagState(1, 4), "I_BIT_TOGGLE");
}

TEST(Position, OffsetMoveAndOperators)
{
    CPosition cl = clAt(1000.0, 2000.0);
    // As an HHMMSS float, 123456.471 would become 123456.46875 and lose about 2 ms, so a move must
    // not pass the time through that form.
    cl.vSetMsOfDay(45296471); // not a float-exact time: moving keeps it
    cl.vOffset(xy(3.0, -4.0));
    EXPECT_EQ(cl.dEasting, 1003.0);
    EXPECT_EQ(cl.dNorthing, 1996.0);
    EXPECT_EQ(cl.iMsOfDay, 45296471);

    const unsigned short usFlags = cl.m_usBitFlags;
    // The direction is a bearing, clockwise from north: a quarter turn adds 10 to the easting and
    // nothing but rounding to the northing.
    cl.vMove(CDefine::HALFPI, 10.0); // east
    EXPECT_NEAR(cl.dEasting, 1013.0, 1e-9);
    EXPECT_NEAR(cl.dNorthing, 1996.0, 1e-9);
    EXPECT_EQ(cl.m_usBitFlags, usFlags);

    CPosition a = clAt(3.0, 4.0), b = clAt(1.0, 1.0);
    // Set to non-zero values to show that the sum below does not take over altitude or date.
    a.fAltitude = 9.0f;
    a.iYYDDD = 12001;
    EXPECT_EQ(a.dGetMagnitude(), 5.0);
    const CPosition s = a + b, d = a - b, m = a * 2.0, q = a / 2.0;
    EXPECT_EQ(s.dEasting, 4.0);
    EXPECT_EQ(d.dNorthing, 3.0);
    EXPECT_EQ(m.dEasting, 6.0);
    EXPECT_EQ(q.dNorthing, 2.0);
    EXPECT_EQ(s.fAltitude, 0.0f);
    EXPECT_EQ(s.iYYDDD, 0);
    EXPECT_EQ(s.m_usBitFlags, CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME);
    a -= b;
    EXPECT_EQ(a.dEasting, 2.0);
}

TEST(Position, EqualityWithinOneHundredthOfAMillimetre)
{
    const CPosition a = clAt(500000.0, 5500000.0);
    // The limit applies to each axis. Equality is therefore not transitive: two steps of 0.000009
    // m add up to an unequal point.
    EXPECT_TRUE(a == clAt(500000.0 + 0.000009, 5500000.0 - 0.000009));
    EXPECT_FALSE(a == clAt(500000.0 + 0.00002, 5500000.0));
    EXPECT_TRUE(a != clAt(500000.0, 5500000.0 + 0.00002));
    EXPECT_TRUE(CPosition::bNearlyEqual(1.0f, 1.0009f));
    EXPECT_FALSE(CPosition::bNearlyEqual(1.0f, 1.002f));
}

TEST(DynamicPosition, VectorOperations)
{
    CDynamicPosition cl(clAt(10.0, 0.0));
    EXPECT_EQ(cl.fKey, 6.28f);
    // Rotation runs counterclockwise, from east to north, opposite to the bearing used by vMove.
    cl.vRotate(CDefine::HALFPI);
    EXPECT_NEAR(cl.dEasting, 0.0, 1e-12);
    EXPECT_NEAR(cl.dNorthing, 10.0, 1e-12);
    cl.vRotate(CDefine::HALFPI); // from the +-pi/2 branch (easting near 0)
    EXPECT_NEAR(cl.dEasting, -10.0, 1e-12);
    EXPECT_NEAR(cl.dNorthing, 0.0, 1e-12);

    CDynamicPosition clNear(clAt(0.005, 0.005));
    clNear.vRotate(1.0);
    EXPECT_EQ(clNear.dEasting, 0.005); // within 0.01 m of the origin nothing moves

    // The steps build on each other: (-10, 0) becomes (0, 5), then (0, 0), then (1, 1).
    cl += clAt(10.0, 5.0);
    EXPECT_NEAR(cl.dEasting, 0.0, 1e-12);
    EXPECT_NEAR(cl.dNorthing, 5.0, 1e-12);
    cl -= clAt(0.0, 5.0);
    cl.vAdd(1.0, 1.0);
    EXPECT_NEAR(cl.dNorthing, 1.0, 1e-12);

    const CDynamicPosition a(clAt(5.0, 5.0));
    // The angle is counted from the east axis and uses this point minus the argument, so it points
    // from the argument to this point.
    EXPECT_NEAR(a.dGetAngleTo(clAt(5.0, 0.0)), std::atan2(5.0, 0.01), 1e-12); // |dE| < 0.01 becomes 0.01
    // The difference is -0.001 here, and the widening to 0.01 keeps its sign.
    EXPECT_NEAR(a.dGetAngleTo(clAt(5.001, 0.0)), std::atan2(5.0, -0.01), 1e-12);
    EXPECT_NEAR(a.dGetAngleTo(clAt(0.0, 0.0)), CDefine::PI / 4, 1e-12);

    CDynamicPosition k1, k2;
    k1.fKey = 1.0f;
    k2.fKey = 1.0005f;
    // The strict comparison sees the difference of 0.0005, while <= and >= allow for it. Both k1 <
    // k2 and k2 <= k1 hold, so neither can replace the negation of the other.
    EXPECT_TRUE(k1 < k2);
    EXPECT_TRUE(k2 <= k1); // within 0.001
    EXPECT_TRUE(k1 >= k2);
    EXPECT_FALSE(k1 > k2);

    // vAdd requires existing coordinates, whereas vOffset accepts an empty point.
    CDynamicPosition clEmpty;
    EXPECT_DEATH(clEmpty.vAdd(1.0, 1.0), "BIT_HAVE_DATA");
}
