/*
 * Checks that field points and sample points survive the trip between object and text record. The
 * fixture writes an object to a one-line file and hands back that line, which the tests compare
 * with the expected record and load into a fresh object. Lines that must be refused go straight to
 * iLoad and have to leave a known result code. The tests without the fixture work in memory and
 * cover refusals, extents, copies and description texts. Positions depend on one UTM frame shared
 * by the whole program, so a place far from it is refused on loading.
 */
#include "core/GMFile.h"
#include "fielddata/AgPoint.h"
#include "fielddata/AgPointSample.h"

#include "TextFile.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

// Registered while static objects are built, so that the frame stands before the first test runs.
// GoogleTest owns and deletes the environment; the pointer only allows the call at namespace
// scope.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

// The text form of clPlace() with its defaults: date 12123 and time 101530.25 run together, then
// degrees with seven decimals and the altitude with two. Change both together.
const std::string I_POS = "12123101530.25,50.1234567,8.7654321,123.45";

CPosition clPlace(double dLat = 50.1234567, double dLon = 8.7654321, int iYYDDD = 12123)
{
    const CPosition::SLatLonPos st(dLat, dLon, 123.45f, iYYDDD, 101530.25f);
    return CPosition(&st);
}

class AgPointFile : public TestSupport::CFileTest {
protected:
    // The one line the object writes (without its line end), or the write's result.
    std::string strWritten(CGeoData& clObject, int* piResult = nullptr)
    {
        // One test writes several objects under this name, so the old file goes first; a line left
        // from the object before could otherwise pass for the new one.
        const std::string strFile = strPath("one.gmf");
        std::remove(strFile.c_str());
        CGMFile clFile(strFile.c_str(), 0);
        EXPECT_EQ(clFile.iCreate(), 0);
        const int iResult = clObject.iWriteToFile(&clFile);
        if (piResult != nullptr)
            *piResult = iResult;
        // Closed before reading, so that whatever is still buffered reaches the file.
        clFile.iClose();
        std::string str = strRead(strFile);
        // The size is tested first because an object that writes nothing leaves an empty string,
        // for which size() - 2 would wrap around.
        if (str.size() >= 2 && str.compare(str.size() - 2, 2, "\r\n") == 0)
            str.resize(str.size() - 2);
        return str;
    }
};

} // namespace

// The class decides first, then the hazard flag, then the format. Format 2 alone turns $PT___ into
// $PT__U; with a hazard the keyword stays $PT__H and the U moves to the end of the line. A note is
// $PTN__ and shows neither mark, although its case sets both.
TEST_F(AgPointFile, KeywordOfEachKind)
{
    struct SCase {
        unsigned int uiClass;
        bool bHazard;
        unsigned char ucFormat;
        CGeoData::EMethod eMethod;
        const char* pcName;
        std::string strLine;
    };
    const SCase astCases[] = {
        {CGeoData::I_CLASS_POINT, false, 3, CGeoData::I_METHOD_STREAM, "gate", "$PT___," + I_POS + ",7,str,\"gate\""},
        {CGeoData::I_CLASS_POINT, true, 3, CGeoData::I_METHOD_MARK, "rock", "$PT__H," + I_POS + ",7,mrk,\"rock\""},
        {CGeoData::I_CLASS_POINT, false, 2, CGeoData::I_METHOD_STREAM, nullptr, "$PT__U," + I_POS + ",7,str,\"\""},
        {CGeoData::I_CLASS_POINT, true, 2, CGeoData::I_METHOD_NOTE, "x", "$PT__H," + I_POS + ",7,nte,\"x\",U"},
        {CGeoData::I_CLASS_POINT_NOTE, true, 2, CGeoData::I_METHOD_NOTE, "n", "$PTN__," + I_POS + ",7,nte,\"n\""},
    };
    for (const SCase& st : astCases) {
        CAgPoint cl;
        cl.ucClass = st.uiClass;
        cl.vSetID(7);
        cl.eMethod = st.eMethod;
        cl.ucFormat = st.ucFormat;
        cl.vSetPosition(clPlace());
        // The flag lives inside clPosition, so it is set once the position is in place.
        if (st.bHazard)
            cl.clPosition.vSetFlag(CAgPointBase::I_HAZARD_BIT);
        cl.vSetAttribute(st.pcName);
        EXPECT_EQ(strWritten(cl), st.strLine);

        // Each line reads back into a point of its class with the same marks.
        CAgPoint clBack;
        // Set before loading, because the accepted keyword depends on the class: a plain point
        // refuses a $PTN__ line.
        clBack.ucClass = st.uiClass;
        // iLoad takes a writable pointer, so it gets a copy and the expected line stays intact for
        // the failure message.
        std::string strLine = st.strLine;
        ASSERT_EQ(clBack.iLoad(strLine.data()), 0) << st.strLine;
        EXPECT_EQ(clBack.eState, CGeoData::I_DATA_CLOSED);
        EXPECT_EQ(clBack.uiGetID(), 7u);
        EXPECT_EQ(clBack.eMethod, st.eMethod);
        EXPECT_TRUE(clBack == cl);
        // A note's line carries neither hazard nor format, so these two can be compared for plain
        // points only.
        if (st.uiClass == CGeoData::I_CLASS_POINT) {
            EXPECT_EQ(clBack.clPosition.bTestFlag(CAgPointBase::I_HAZARD_BIT), st.bHazard);
            EXPECT_EQ(clBack.ucFormat, st.ucFormat);
        }
    }

    // A point without a position has nothing to write: the file stays empty and the result names
    // the missing element.
    CAgPoint clEmpty;
    int iResult = 0;
    EXPECT_EQ(strWritten(clEmpty, &iResult), "");
    EXPECT_EQ(iResult, CGeoData::I_RES_NO_ELEMENT);
}

// A refusal has to be complete: the result is I_RES_BAD_START and eState is still I_DATA_NONE, so
// nothing half read passes for a point. The number 99999999999 is refused because it exceeds
// 4294967295, the largest value of 32 bits.
TEST(AgPoint, DamagedLinesAreRefused)
{
    const std::string strTail = ",4,str,\"p\"";
    const std::string astrBad[] = {
        "$PT___,1212310",                                  // 20 characters or fewer
        "$PT___,12123101530.25,50.1,8.5,0.00,0,str,\"p\"", // number 0
        "$PT___,12123101530.25,50.1,8.5,0.00,4str,\"p\"",  // no comma after the number
        "$PT___,12123101530.25,50.1,8.5,0.00,4,xyz,\"p\"", // method
        "$PT___,12123101530.25,50.1,8.5,0.00;4,str,\"p\"", // tail without its comma
        "$PTX__,12123101530.25,50.1,8.5,0.00" + strTail,    // keyword of another kind
        "$PTN__,12123101530.25,50.1,8.5,0.00" + strTail,    // a note line for a plain point
        "$PT___,12123101530.25,90.05,8.5,0.00" + strTail,   // latitude beyond the pole
        "$PT___,12123999999.00,50.1,8.5,0.00" + strTail,    // time beyond the day
        "PT___,12123101530.25,50.1,8.5,0.00" + strTail,     // not a keyed record
        "$PT___,12123101530.25,," + strTail,                // time only, a field missing
        "$PT___,12123101530.25,50.1,8.5,0.00,99999999999,str,\"p\"",
        "$PT___,12123101530.25,50.2,0.6,1.00" + strTail, // far from the frame: it would move at each save
    };
    for (const std::string& str : astrBad) {
        CAgPoint cl;
        std::string strLine = str;
        EXPECT_EQ(cl.iLoad(strLine.data()), CGeoData::I_RES_BAD_START) << str;
        EXPECT_EQ(cl.eState, CGeoData::I_DATA_NONE) << str;
    }
    // A point taken without a fix keeps its time and lies at latitude and longitude 0.
    CAgPoint clNoFix;
    // Four commas in a row enclose three empty fields: latitude, longitude and altitude. The
    // refused time-only line above has three commas and so is one field short.
    std::string strNoFix = "$PT___,12123101530.25,,,,4,str,\"p\"";
    ASSERT_EQ(clNoFix.iLoad(strNoFix.data()), 0);
    EXPECT_EQ(clNoFix.uiGetID(), 4u);
    EXPECT_NEAR(clNoFix.clPosition.dGetLatitude(), 0.0, 1e-5);
    EXPECT_EQ(clNoFix.clPosition.iYYDDD, 12123);
}

TEST_F(AgPointFile, LongNamesAreCutNotRefused)
{
    // A file may hold a name longer than a point keeps.
    std::string strLine = "$PT___,12123101530.25,50.1,8.5,0.00,4,str,\"" + std::string(300, 'n') + "\"";
    CAgPoint cl;
    ASSERT_EQ(cl.iLoad(strLine.data()), 0);
    // 300 characters go in and 281 stay, while iLoad still returns 0.
    EXPECT_EQ(std::strlen(cl.pcGetAttribute()), 281u);

    // The longest name a point keeps does not fit a record with a long
    // number and altitude: the line keeps the part that fits instead of being lost.
    cl.vSetID(4000000000u);
    cl.clPosition.fAltitude = 99999.99f;
    const std::string strWrittenLine = strWritten(cl);
    // With this number and altitude the fields before the name take 67 characters and the quotes
    // 2, which leaves 280 of the 349 for the name. One of its 281 characters is dropped rather
    // than the closing quote, so the line still loads.
    EXPECT_EQ(strWrittenLine.size(), 349u);
    EXPECT_EQ(strWrittenLine.rfind("$PT___,", 0), 0u);
    CAgPoint clBack;
    std::string strBack = strWrittenLine;
    ASSERT_EQ(clBack.iLoad(strBack.data()), 0);
    EXPECT_EQ(std::strlen(clBack.pcGetAttribute()), 280u);
    EXPECT_EQ(clBack.uiGetID(), 4000000000u);

    char acShort[5];
    // Five bytes hold four characters and the terminator.
    cl.vGetAttribute(acShort, sizeof acShort);
    EXPECT_STREQ(acShort, "nnnn");
}

TEST(AgPoint, ExtentsAltitudeAndCopies)
{
    CAgPoint cl;
    EXPECT_EQ(cl.uiGetCount(), 0u);
    double adRange[2] = {1, 1};
    // Before a position is set there is no altitude to report, which the caller learns from the
    // result, not from the range.
    EXPECT_EQ(cl.iGetAltitudeRange(adRange), CGeoData::I_RES_NO_ALTITUDE);
    cl.vSetPosition(clPlace(-33.5, 8.25));
    cl.vSetAttribute("well");
    EXPECT_EQ(cl.uiGetCount(), 1u);
    ASSERT_EQ(cl.iGetAltitudeRange(adRange), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(adRange[0]), 123.45f);
    EXPECT_EQ(adRange[0], adRange[1]);
    CGeoData::SExtents st;
    cl.vGetExtents(&st, CGeoData::I_EXTENTS_LATLON);
    EXPECT_NEAR(st.dTop, -33.5, 1e-9);
    EXPECT_EQ(st.dTop, st.dBottom);
    EXPECT_NEAR(st.dLeft, 8.25, 1e-9);
    // The second argument picks the units: I_EXTENTS_LATLON gives degrees, 0 gives easting and
    // northing. A single point has no size, so top and bottom are the same value.
    cl.vGetExtents(&st, 0);
    EXPECT_EQ(st.dLeft, cl.clPosition.dEasting);
    EXPECT_EQ(st.dTop, cl.clPosition.dNorthing);
    EXPECT_DOUBLE_EQ(cl.dGetDist(cl.clPosition.dEasting + 3, cl.clPosition.dNorthing - 4), 5.0);

    const CAgPoint clCopy(cl, 12);
    EXPECT_EQ(clCopy.uiGetID(), 12u);
    EXPECT_STREQ(clCopy.pcGetAttribute(), "well");
    // The copy needs its own text: with a shared pointer, replacing the name of cl further down
    // would also touch the copy.
    EXPECT_NE(clCopy.pcGetAttribute(), cl.pcGetAttribute());
    CAgPoint clAssigned;
    clAssigned = clCopy;
    EXPECT_STREQ(clAssigned.pcGetAttribute(), "well");
    cl.vSetAttribute("");
    // An empty name is stored as nullptr, not as "", so callers must test the pointer before using
    // it as a string.
    EXPECT_EQ(cl.pcGetAttribute(), nullptr);
}

TEST_F(AgPointFile, SamplePointLine)
{
    CAgPointSample cl;
    cl.vSetID(3);
    cl.eMethod = CGeoData::I_METHOD_MARK;
    cl.vSetSample(17);
    cl.vSetPosition(clPlace());
    cl.vSetAttribute("north corner");
    cl.vSetAttribute2(std::string(100, 'b').c_str());
    cl.vSetAttribute3("clay");
    const std::string strLine = strWritten(cl);
    // The second text is cut from 100 to 80 characters, and the sample number stands between the
    // method and the three texts.
    EXPECT_EQ(strLine, "$PTS__," + I_POS + ",3,mrk,17,\"north corner\",\"" + std::string(80, 'b') + "\",\"clay\"");

    CAgPointSample clBack;
    std::string strCopy = strLine;
    ASSERT_EQ(clBack.iLoad(strCopy.data()), 0);
    EXPECT_EQ(clBack.uiGetSample(), 17u);
    EXPECT_EQ(clBack.uiGetID(), 3u);
    EXPECT_STREQ(clBack.pcAttribute3, "clay");
    EXPECT_EQ(std::strlen(clBack.pcAttribute2), 80u);
    // The test never sets this class, unlike that of the plain points above; the sample object
    // brings it along.
    EXPECT_EQ(clBack.ucClass, static_cast<unsigned>(CGeoData::I_CLASS_POINT_SPT));

    // Sample lines are stricter: no time-only record, no "nte", no sample number 0.
    for (std::string str : {std::string("$PTS__,12123101530.25,,,,3,mrk,17,\"a\",\"b\",\"c\""),
                            "$PTS__," + I_POS + ",3,nte,17,\"a\",\"b\",\"c\"",
                            "$PTS__," + I_POS + ",3,str,0,\"a\",\"b\",\"c\""}) {
        CAgPointSample clBad;
        EXPECT_EQ(clBad.iLoad(str.data()), CGeoData::I_RES_BAD_START) << str;
    }

    // A sample made from a plain point takes its point part only.
    CAgPoint clPlain;
    clPlain.vSetID(5);
    clPlain.vSetPosition(clPlace());
    const CAgPointSample clFromPlain(clPlain);
    EXPECT_EQ(clFromPlain.uiGetID(), 5u);
    EXPECT_EQ(clFromPlain.uiGetSample(), 0u);
    // The argument's static type is CAgPoint, yet the sample number and third text come along. The
    // constructor therefore goes by what the object really is, while a true plain point leaves the
    // sample number 0.
    const CAgPointSample clFromSample(static_cast<const CAgPoint&>(cl));
    EXPECT_EQ(clFromSample.uiGetSample(), 17u);
    EXPECT_STREQ(clFromSample.pcAttribute3, "clay");
}

TEST(AgPoint, Descriptions)
{
    CAgPointSample cl;
    cl.vSetID(2);
    cl.vSetSample(8);
    cl.vSetPosition(clPlace(-33.5, 8.25, 91045));
    char acText[512];
    cl.vGetInfoText(acText, sizeof acText, nullptr, nullptr);
    const std::string strText = acText;
    EXPECT_NE(strText.find("Object: Sample Point\nID: 2\nSample #: 8\nName: (No Name)\n"), std::string::npos) << strText;
    // 8.25 degrees read as 8 degrees 15 minutes; -33.5 reads as 33 30 with the sign turned into S.
    EXPECT_NE(strText.find("Lon: 8  15  0.00  E\nLat: 33  30  0.00  S\n"), std::string::npos) << strText;
    // Two-digit years change century between 90 and 91: date 91045 is 1991, while 90045 below is
    // 2090.
    EXPECT_NE(strText.find("Year: 1991\nDay: 45\nGPSTime: 101530.25"), std::string::npos) << strText;

    CAgPointSample clEast;
    clEast.vSetPosition(clPlace(50.0, 8.5, 90045));
    CGeoData::SDisplaySettings stDisplay;
    // Mode 1 shows easting and northing; the null settings in the call above gave degrees.
    stDisplay.iCoordinateMode = 1;
    clEast.vGetInfoText(acText, sizeof acText, &stDisplay, nullptr);
    const std::string strEast = acText;
    EXPECT_NE(strEast.find("Year: 2090\n"), std::string::npos);
    char acEast[64];
    std::snprintf(acEast, sizeof acEast, "East: %.2f\nNorth: %.2f\n", clEast.clPosition.dEasting,
                  clEast.clPosition.dNorthing);
    EXPECT_NE(strEast.find(acEast), std::string::npos) << strEast;

    char acLabel[32];
    // The result is false although the label is filled, so false does not mean an empty text.
    EXPECT_FALSE(cl.bGetLabelText(acLabel, sizeof acLabel, nullptr));
    EXPECT_STREQ(acLabel, "(No Name)\n#: 8");
    char acSmall[4];
    cl.vGetInfoText(acSmall, sizeof acSmall, nullptr, nullptr);
    EXPECT_STREQ(acSmall, "Obj");

    // A plain point's texts come from the legacy table; whatever it holds, the
    // buffer is filled within its size and terminated.
    CAgPoint clPlain;
    clPlain.vSetPosition(clPlace());
    // Filled with a letter first, so that a text left without its terminator cannot pass thanks to
    // an old zero byte.
    std::memset(acSmall, 'x', sizeof acSmall);
    clPlain.vGetInfoText(acSmall, sizeof acSmall, nullptr, nullptr);
    EXPECT_LT(std::strlen(acSmall), sizeof acSmall);
    EXPECT_FALSE(clPlain.bGetLabelText(acSmall, sizeof acSmall, nullptr));
    EXPECT_LT(std::strlen(acSmall), sizeof acSmall);
}
