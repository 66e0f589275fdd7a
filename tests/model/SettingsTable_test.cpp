/*
 * Tests the settings table from two sides: the raw rows, item lists and keys of CSettingsTable,
 * and the typed default, minimum and maximum that COrvaneConfigDataValues gives for the same
 * index. One case walks every index and works out what to expect from the row's kind and the
 * value-id function. A second compares chosen rows with literals held in the test, so a slip
 * shared by the table and its helpers still shows. The remaining cases cover indices outside the
 * table, conversion between stored ids and application values, and what assignment does to a
 * record.
 */
#include "model/OrvaneConfigDataValues.h"
#include "model/SettingsTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

using Table = CSettingsTable;
using Values = COrvaneConfigDataValues;

namespace {

// The length test comes first, so the empty key of an index outside the table is refused too.
// Digits pass because they are hexadecimal and not upper case: "a7" is accepted, "A7" is not.
bool bIsLowerHexKey(const char* pcKey)
{
    if (std::strlen(pcKey) != 32)
        return false;
    // The cast to unsigned char is needed because the ctype functions are undefined for negative
    // values other than EOF, and plain char may be signed.
    for (const char* pc = pcKey; *pc != '\0'; ++pc)
        if (!std::isxdigit(static_cast<unsigned char>(*pc)) || std::isupper(static_cast<unsigned char>(*pc)))
            return false;
    return true;
}

} // namespace

// Every index: its kind matches its stored type, the default lies inside the
// range, the choices carry the ids of the value-id rule, and the key is a
// unique 32-character lower-case hexadecimal text.
TEST(SettingsTable, EveryRowIsSound)
{
    // Both sets live across the whole loop: insert() reports false in second when an earlier row
    // already used the same key or id name.
    std::set<std::string> setKeys;
    std::set<std::string> setIdNames;
    int iFloating = 0, iPlain = 0, iChoices = 0, iTexts = 0;
    for (int i = 0; i < Table::I_COUNT; ++i) {
        SCOPED_TRACE(i);
        const Table::SRow* pst = Table::pstGetRow(i);
        // Stops the case here on a null row, since the checks below dereference it.
        ASSERT_NE(pst, nullptr);
        EXPECT_TRUE(setIdNames.insert(pst->pcIdName).second);
        const char* pcKey = Table::pcGetStorageKey(i);
        EXPECT_TRUE(bIsLowerHexKey(pcKey)) << pcKey;
        EXPECT_TRUE(setKeys.insert(pcKey).second) << "duplicate key " << pcKey;

        const auto clDef = Values::clGetDefault(i);
        const auto clMin = Values::clGetMinimum(i);
        const auto clMax = Values::clGetMaximum(i);
        EXPECT_EQ(clDef.eGetType(), pst->eType);
        EXPECT_EQ(clMin.eGetType(), pst->eType);
        EXPECT_EQ(clMax.eGetType(), pst->eType);
        // A default is a free value with no owner and index -1; only a store's own record carries
        // both, as ValueAssignmentRule shows.
        EXPECT_EQ(clDef.pclGetOwner(), nullptr);
        EXPECT_EQ(clDef.iGetIndex(), -1);
        // Float and double kinds share the one stored type FLOATING. The integer side of such a
        // value must stay 0, and continue skips the integer checks, which don't apply.
        if (pst->eType == CSettingType::FLOATING) {
            ++iFloating;
            EXPECT_TRUE(pst->eKind == Table::KIND_FLOAT || pst->eKind == Table::KIND_DOUBLE);
            EXPECT_LE(clMin.fGetFloat(), clDef.fGetFloat());
            EXPECT_LE(clDef.fGetFloat(), clMax.fGetFloat());
            EXPECT_EQ(clDef.iGetInt(), 0);
            continue;
        }
        ASSERT_EQ(pst->eType, CSettingType::INTEGER);
        EXPECT_LE(clMin.iGetInt(), clDef.iGetInt());
        EXPECT_LE(clDef.iGetInt(), clMax.iGetInt());
        EXPECT_EQ(clDef.fGetFloat(), 0.0f);
        switch (pst->eKind) {
        case Table::KIND_INT:
            ++iPlain;
            break;
        case Table::KIND_TEXT:
            ++iTexts;
            // Text rows have no item list to compare, so the range itself is checked: ordinal 1 up
            // to the number of texts. For index 103 and a count of 136 that would be 2030001 to
            // 2030136.
            EXPECT_EQ(clMin.iGetInt(), Table::iValueId(i, 1));
            EXPECT_EQ(clMax.iGetInt(), Table::iValueId(i, CSettingTexts::iGetCount(pst->eTexts)));
            break;
        case Table::KIND_BOOL:
        case Table::KIND_ENUM: {
            ++iChoices;
            const int iCount = Table::iGetItemCount(i);
            ASSERT_GE(iCount, 2);
            // An enum may have two or more choices, a bool exactly two.
            EXPECT_TRUE(pst->eKind != Table::KIND_BOOL || iCount == 2);
            // The range check above isn't enough for a choice, because its ids can have gaps:
            // 2145000 lies between the two ids of row 115 but is neither of them.
            bool bHasDefault = false;
            for (int k = 0; k < iCount; ++k) {
                const int32_t iId = Table::rstGetItem(i, k).iId;
                bHasDefault = bHasDefault || iId == clDef.iGetInt();
                // Own ids, except the satellites (ids of 39) and the mirrors.
                int32_t iExpected = Table::iValueId(i, k + 1);
                // Row 44 therefore expects 1390001 and 1390002. Every third row from 115 to 136
                // pairs ordinal 1 of the row before it with ordinal 1 of its own: row 121 expects
                // 2200001, then 2210001.
                if (i >= 39 && i <= 57)
                    iExpected = Table::iValueId(39, k + 1);
                else if (i >= 115 && i <= 136 && (i - 115) % 3 == 0)
                    iExpected = Table::iValueId(k == 0 ? i - 1 : i, 1);
                EXPECT_EQ(iId, iExpected);
            }
            EXPECT_TRUE(bHasDefault);
            // The limits are the first and last item, so reordering a list also moves the range
            // that the stored value is checked against.
            EXPECT_EQ(clMin.iGetInt(), Table::rstGetItem(i, 0).iId);
            EXPECT_EQ(clMax.iGetInt(), Table::rstGetItem(i, iCount - 1).iId);
            break;
        }
        // Reached when an INTEGER row carries a float or double kind. ADD_FAILURE records it
        // without leaving the loop, so later rows are still checked.
        default:
            ADD_FAILURE() << "INTEGER row of a floating kind";
        }
    }
    // The four totals add up to 140, one for each index from 0 to 139. Changing a row's kind moves
    // two of them.
    EXPECT_EQ(iFloating, 49);
    EXPECT_EQ(iPlain, 19);
    EXPECT_EQ(iChoices, 69);
    EXPECT_EQ(iTexts, 3);
}

// Rows written out from the settings list, independent of the table file.
TEST(SettingsTable, RowsMatchTheSettingsList)
{
    struct SCase {
        int iIndex;
        const char* pcName;
        const char* pcIdName;
        CSettingType::EType eType;
        // A double holds the ids and the widened float literals exactly, so one column type serves
        // both kinds of row.
        double dDefault, dMin, dMax;
    };
    const SCase kaCases[] = {
        {0, "Metric", "ID_UNIT", CSettingType::INTEGER, 1000002, 1000001, 1000002},
        {4, "DriveSensitivity", "ID_DRIVE_SENS", CSettingType::FLOATING, 0.457201f, 0.01f, 3},
        {7, "GuidancePattern", "ID_PATTERN", CSettingType::INTEGER, 1070001, 1070001, 1070007},
        {8, "SwathWidth", "ID_SWATH_WIDTH", CSettingType::FLOATING, 18.288f, 1, 75},
        {24, "AutosteerValveFrequency", "ID_AUTOSTEER_VALVE_FREQUENCY", CSettingType::INTEGER, 175, 1, 15000},
        {44, "EnablePrn125", "ID_PRN_125", CSettingType::INTEGER, 1390001, 1390001, 1390002},
        {76, "SwmWidthSection15", "ID_SWM_WIDTH_SECT15", CSettingType::FLOATING, 3.6576f, 0, 75},
        {92, "AbscTestPointMultiplier", "ID_ABSC_TEST_POINT_MULTIPLIER", CSettingType::FLOATING, 0.16667f, 0, 1},
        {102, "reserved_10", "ID_PLACEHOLDER_10", CSettingType::INTEGER, 0, 0, 1},
        {103, "Language", "ID_NLS_LANG", CSettingType::INTEGER, 2030025, 2030001, 2030136},
        {104, "Country", "ID_NLS_COUNTRY", CSettingType::INTEGER, 2040001, 2040001, 2040241},
        {105, "Timezone", "ID_TIMEZONE", CSettingType::INTEGER, 2050092, 2050001, 2050397},
        {113, "CameraAActive", "ID_CAMERA_A_ACTIVE", CSettingType::INTEGER, 2130001, 2130001, 2130002},
        {116, "CameraBActive", "ID_CAMERA_B_ACTIVE", CSettingType::INTEGER, 2160002, 2160001, 2160002},
        {121, "MirrorCameraC", "ID_MIRROR_CAMERA_C", CSettingType::INTEGER, 2200001, 2200001, 2210001},
        {136, "MirrorCameraH", "ID_MIRROR_CAMERA_H", CSettingType::INTEGER, 2350001, 2350001, 2360001},
        {139, "EnableScreenshot", "ID_SCREENSHOT_EN", CSettingType::INTEGER, 2390001, 2390001, 2390002},
    };
    for (const SCase& st : kaCases) {
        SCOPED_TRACE(st.iIndex);
        const Table::SRow* pst = Table::pstGetRow(st.iIndex);
        ASSERT_NE(pst, nullptr);
        EXPECT_STREQ(pst->pcName, st.pcName);
        EXPECT_STREQ(pst->pcIdName, st.pcIdName);
        EXPECT_EQ(pst->eType, st.eType);
        const auto clDef = Values::clGetDefault(st.iIndex);
        const auto clMin = Values::clGetMinimum(st.iIndex);
        const auto clMax = Values::clGetMaximum(st.iIndex);
        if (st.eType == CSettingType::FLOATING) {
            // Narrowing back gives the very float that was written, 0.457201f for row 4, which is
            // why exact comparison works here.
            EXPECT_EQ(clDef.fGetFloat(), static_cast<float>(st.dDefault));
            EXPECT_EQ(clMin.fGetFloat(), static_cast<float>(st.dMin));
            EXPECT_EQ(clMax.fGetFloat(), static_cast<float>(st.dMax));
        } else {
            EXPECT_EQ(clDef.iGetInt(), static_cast<int32_t>(st.dDefault));
            EXPECT_EQ(clMin.iGetInt(), static_cast<int32_t>(st.dMin));
            EXPECT_EQ(clMax.iGetInt(), static_cast<int32_t>(st.dMax));
        }
    }
}

// Indices just below, just above and far beyond the table must yield harmless results: INTEGER
// zero values, an empty key and a null row.
TEST(SettingsTable, OutsideTheTable)
{
    for (int i : {-1, 140, 100000}) {
        const auto clDef = Values::clGetDefault(i);
        EXPECT_EQ(clDef.eGetType(), CSettingType::INTEGER);
        EXPECT_EQ(clDef.iGetInt(), 0);
        EXPECT_EQ(clDef.fGetFloat(), 0.0f);
        EXPECT_EQ(Values::clGetMaximum(i).iGetInt(), 0);
        EXPECT_STREQ(Values::pcGetStorageKey(i), "");
        EXPECT_EQ(Table::pstGetRow(i), nullptr);
    }
    // Names are looked up by number, and a number without a name is appended to "Unknown".
    EXPECT_STREQ(Values::pcTypeName(3), "FLOATING");
    EXPECT_STREQ(Values::pcTypeName(1), "NOTFOUND");
    EXPECT_STREQ(Values::pcTypeName(7), "Unknown7");
    EXPECT_STREQ(Values::pcResultName(1), "I_RES_SUCCESS");
    EXPECT_STREQ(Values::pcResultName(16), "I_RES_CANT_WRITE");
    EXPECT_STREQ(Values::pcResultName(0), "Unknown0");
}

// Identifier <-> application value, with both fallbacks to the first pair.
TEST(SettingsTable, ChoiceConversions)
{
    // Ids don't follow the order of the application values: the fifth id means pattern 7. The
    // unknown id 1070000 gives 0 and the unknown value -1 gives 1070007.
    EXPECT_EQ(Values::eGuidancePatternFromId(1070005), 7);
    EXPECT_EQ(Values::eGuidancePatternFromId(1070000), 0);
    EXPECT_EQ(Values::iIdFromGuidancePattern(1), 1070006);
    EXPECT_EQ(Values::iIdFromGuidancePattern(2), 1070001);
    EXPECT_EQ(Values::iIdFromGuidancePattern(-1), 1070007);
    EXPECT_EQ(Values::iIdFromR2pHemisphere(0), 1120001);
    EXPECT_EQ(Values::eR2pHemisphereFromId(1120002), 2);
    EXPECT_EQ(Values::iIdFromMirrorCameraB(true), 2180001);
    EXPECT_EQ(Values::iIdFromMirrorCameraB(false), 2170001);
    EXPECT_FALSE(Values::bMirrorCameraBFromId(2180002));
    // Satellites share the ids of row 39, so "off" is 1390002 here. 1490001 isn't one of those ids
    // and falls back to the first pair, which is true.
    EXPECT_EQ(Values::iIdFromEnablePrn130(false), 1390002);
    EXPECT_TRUE(Values::bEnablePrn130FromId(1490001));
    EXPECT_EQ(Values::iIdFromMetric(true), 1000001);
    EXPECT_EQ(Values::iIdFromMetric(false), 1000002);
    EXPECT_TRUE(Values::bAutosteerEnableFromId(1210007));
    EXPECT_EQ(Values::iIdFromPaperSizePDF(0), 2120002);
    EXPECT_EQ(Values::ePaperSizePDFFromId(2120001), 1);
}

// A typed value never changes its type; a bound record keeps owner and index.
TEST(SettingsTable, ValueAssignmentRule)
{
    Values clStore;
    auto& rcl = clStore.rclValue(8);
    // A fresh record has no type yet; the first assignment below fixes it.
    EXPECT_EQ(rcl.eGetType(), CSettingType::NOTFOUND);
    rcl = Values::clGetDefault(8);
    EXPECT_EQ(rcl.eGetType(), CSettingType::FLOATING);
    EXPECT_EQ(rcl.pclGetOwner(), &clStore);
    EXPECT_EQ(rcl.iGetIndex(), 8);
    // Row 9 is an integer, so assigning it to the FLOATING record must stop the process. The death
    // test runs the statement in a child, and the bars are escaped because a regular expression
    // would read them as alternatives.
    EXPECT_DEATH(rcl = Values::clGetDefault(9), "m_eType==NOTFOUND \\|\\| m_eType==rclObj.m_eType");
}
