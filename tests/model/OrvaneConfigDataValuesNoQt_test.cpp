/*
 * Checks the settings table in its plain form, where a choice is stored as an id and read back as
 * a name, a value or a text. The name lookups are static and need no table object; the value tests
 * fill a table with its defaults and then go through setters and getters. The last test loads with
 * no setup to read and shows that the failed load still leaves the defaults behind.
 */
#include "model/OrvaneConfigDataValuesNoQt.h"

#include "BoardRoot.h"

#include <gtest/gtest.h>

using NoQt = COrvaneConfigDataValuesNoQt;

TEST(NoQtTable, SettingAndValueNames)
{
    // The table runs from 0 to 139; an index on either side gives the error text.
    EXPECT_STREQ(NoQt::pcSettingName(0), "ID_UNIT");
    EXPECT_STREQ(NoQt::pcSettingName(139), "ID_SCREENSHOT_EN");
    EXPECT_STREQ(NoQt::pcSettingName(140), "!!error!!");
    EXPECT_STREQ(NoQt::pcSettingName(-1), "!!error!!");

    // A choice id is 1000000 + 10000 * index + choice number, so setting 7 with choice 7 gives
    // 1070007. Two rows borrow ids: 57 answers to 1390002, from the block of index 39, and not to
    // 1570001, while 115 takes 2140001 from the block of 114 beside its own 2150001.
    struct SCase {
        int iIndex;
        int32_t iId;
        const char* pcName;
    } const kaCases[] = {
        {0, 1000002, "ID_UNIT_US"},
        {7, 1070007, "ID_PATTERN_NONE"},
        {114, 2140001, "ID_CAMERA_A_NORMAL"},
        {115, 2140001, "ID_CAMERA_A_NORMAL"},
        {115, 2150001, "ID_CAMERA_A_MIRRORED"},
        {115, 2150002, "Unknown"},
        {136, 2360001, "ID_CAMERA_H_MIRRORED"},
        {57, 1390002, "ID_PRN_DISABLE"},
        {57, 1570001, "Unknown"},
        {9, 50, "Unknown"},
        {103, 2030025, "ID_NLS_LANG_EN"},
        {104, 2040001, "ID_NLS_COUNTRY_NONE"},
        {105, 2050398, "Unknown"},
        {140, 1, "Unknown"},
        {-1, 1000001, "Unknown"},
    };
    for (const SCase& st : kaCases)
        EXPECT_STREQ(NoQt::pcValueName(st.iIndex, st.iId), st.pcName) << st.iIndex << " " << st.iId;
}

TEST(NoQtTable, ValueTexts)
{
    NoQt clTable;
    clTable.vSetDefaults();
    EXPECT_STREQ(clTable.pcValueText(0), "ID_UNIT_US");
    EXPECT_STREQ(clTable.pcValueText(8), "18.288000");
    EXPECT_STREQ(clTable.pcValueText(9), "50");
    EXPECT_STREQ(clTable.pcValueText(103), "ID_NLS_LANG_EN");
    EXPECT_STREQ(clTable.pcValueText(104), "ID_NLS_COUNTRY_NONE");
    EXPECT_STREQ(clTable.pcValueText(105), "ID_TZ_AMERICA_DENVER");
    EXPECT_STREQ(clTable.pcValueText(140), "");
    EXPECT_EQ(clTable.clGetLanguage(), "en");
    EXPECT_EQ(clTable.clGetCountry(), "");
    EXPECT_EQ(clTable.clGetTimezone(), "America/Denver");
    // A stored number that names no choice has no text.
    clTable.rclValue(0).vSetInt(1000005);
    // An id without a match gives an empty text here, where pcValueName() gives "Unknown".
    EXPECT_STREQ(clTable.pcValueText(0), "");
    clTable.rclValue(105).vSetInt(5);
    EXPECT_STREQ(clTable.pcValueText(105), "");
}

TEST(NoQtTable, SettersStoreValueIds)
{
    NoQt clTable;
    clTable.vSetDefaults();
    clTable.vSetMetric(false);
    EXPECT_EQ(clTable.rclValue(0).iGetInt(), 1000002);
    clTable.vSetMetric(true);
    EXPECT_EQ(clTable.rclValue(0).iGetInt(), 1000001);
    EXPECT_TRUE(clTable.bGetMetric());
    // Value 3 is stored as 1070004. Value 2 is no choice, so the setter falls back to the first
    // id, 1070001, which reads back as 0.
    clTable.vSetGuidancePattern(3);
    EXPECT_EQ(clTable.rclValue(7).iGetInt(), 1070004);
    clTable.vSetGuidancePattern(2);
    EXPECT_EQ(clTable.rclValue(7).iGetInt(), 1070001);
    EXPECT_EQ(clTable.eGetGuidancePattern(), 0);
    clTable.vSetTimezone("Europe/Berlin");
    EXPECT_EQ(clTable.clGetTimezone(), "Europe/Berlin");
    // Zone names match by exact case, so this spelling falls back to the first entry.
    clTable.vSetTimezone("europe/berlin");
    EXPECT_EQ(clTable.rclValue(105).iGetInt(), 2050001);
    clTable.vSetCountry("");
    EXPECT_EQ(clTable.rclValue(104).iGetInt(), 2040001);
    clTable.vSetLanguage("EN");
    EXPECT_EQ(clTable.clGetLanguage(), "aa");
    clTable.vSetAbscTestPointMultiplier(0.25);
    EXPECT_EQ(clTable.dGetAbscTestPointMultiplier(), 0.25);
    EXPECT_EQ(clTable.rclValue(92).eGetType(), CSettingType::FLOATING);
    clTable.vSetreserved_01(1);
    EXPECT_EQ(clTable.iGetReserved_01(), 1);
    // The setters take values outside the range; the next load replaces them.
    clTable.vSetLedBrightness(500);
    EXPECT_EQ(clTable.iGetLedBrightness(), 500);
    // Nothing is bound in this table.
    EXPECT_EQ(clTable.rclValue(9).pclGetOwner(), nullptr);
    EXPECT_EQ(clTable.rclValue(9).iGetIndex(), -1);
}

TEST(NoQtTable, UnsetTableReadsFirstChoices)
{
    TestSupport::CBoardRoot clRoot;
    NoQt clTable;
    EXPECT_EQ(clTable.rclValue(0).eGetType(), CSettingType::NOTFOUND);
    EXPECT_TRUE(clTable.bGetMetric());
    EXPECT_EQ(clTable.clGetTimezone(), "Africa/Abidjan");
    // The load reports that it can't read the setup, yet fills in the defaults: metric turns from
    // true, the first choice of an unset value, to false.
    EXPECT_EQ(clTable.iLoadAll(), NoQt::I_RES_CANT_READ_SETUP);
    EXPECT_FALSE(clTable.bGetMetric());
    EXPECT_EQ(clTable.fGetSwathWidth(), 18.288f);
}
