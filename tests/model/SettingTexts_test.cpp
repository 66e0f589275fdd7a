/*
 * Checks the language, country and time zone tables of CSettingTexts, and the conversions between
 * a text, its setting id and its value name. Entries count from 1, and an id is 1000000 + 10000 *
 * setting number + entry, so 2040227 is entry 227 of the country table. Text and id conversions
 * answer an unknown input with the first entry, while raw entry and value name lookups answer with
 * a null pointer.
 */
#include "model/SettingTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Texts = CSettingTexts;

TEST(SettingTexts, TableSizesAndEntries)
{
    struct SCase {
        Texts::ETable eTable;
        int iCount;
        int iEntry;
        const char* pcText;
    };
    // The first and last entry of each table are among the rows, and those between them show up a
    // shift inside the table.
    const SCase kaCases[] = {
        {Texts::TEXTS_LANGUAGE, 136, 1, "aa"},
        {Texts::TEXTS_LANGUAGE, 136, 25, "en"},
        {Texts::TEXTS_LANGUAGE, 136, 52, "iw"},
        {Texts::TEXTS_LANGUAGE, 136, 136, "zu"},
        {Texts::TEXTS_COUNTRY, 241, 1, ""},
        {Texts::TEXTS_COUNTRY, 241, 2, "AF"},
        {Texts::TEXTS_COUNTRY, 241, 25, "BM"},
        {Texts::TEXTS_COUNTRY, 241, 68, "ER"},
        {Texts::TEXTS_COUNTRY, 241, 135, "MT"},
        {Texts::TEXTS_COUNTRY, 241, 227, "US"},
        {Texts::TEXTS_COUNTRY, 241, 241, "ZW"},
        {Texts::TEXTS_TIMEZONE, 397, 1, "Africa/Abidjan"},
        {Texts::TEXTS_TIMEZONE, 397, 92, "America/Denver"},
        {Texts::TEXTS_TIMEZONE, 397, 397, "UTC"},
    };
    for (const SCase& st : kaCases) {
        SCOPED_TRACE(st.pcText);
        EXPECT_EQ(Texts::iGetCount(st.eTable), st.iCount);
        EXPECT_STREQ(Texts::pcGetText(st.eTable, st.iEntry), st.pcText);
        EXPECT_EQ(Texts::pcGetText(st.eTable, st.iCount + 1), nullptr);
        EXPECT_EQ(Texts::pcGetText(st.eTable, 0), nullptr);
    }
}

// Entries are unique (an id round-trips through its text), and the time
// zones are in byte order.
TEST(SettingTexts, EveryEntryRoundTrips)
{
    for (Texts::ETable e : {Texts::TEXTS_LANGUAGE, Texts::TEXTS_COUNTRY, Texts::TEXTS_TIMEZONE}) {
        // For the time zones the setting number is 105, which gives 2050001.
        const int32_t iFirst = 1000000 + 10000 * Texts::iGetSetting(e) + 1;
        std::set<std::string> setNames;
        for (int n = 1; n <= Texts::iGetCount(e); ++n) {
            const std::string strText = Texts::pcGetText(e, n);
            EXPECT_EQ(Texts::iIdOf(e, strText), iFirst + n - 1) << strText;
            EXPECT_EQ(Texts::clTextOf(e, iFirst + n - 1), strText);
            // insert reports false for a name already in the set. The set is new for each table,
            // so names need to differ only within one table.
            EXPECT_TRUE(setNames.insert(Texts::pcValueName(e, iFirst + n - 1)).second);
            // Entry 1 has no predecessor: entry 0 is a null pointer, from which no std::string may
            // be built.
            if (e == Texts::TEXTS_TIMEZONE && n > 1) {
                EXPECT_LT(std::string(Texts::pcGetText(e, n - 1)), strText);
            }
        }
    }
}

TEST(SettingTexts, ConversionsFallBackToTheFirstEntry)
{
    EXPECT_EQ(Texts::iTimezoneId("America/Denver"), 2050092);
    // The match is exact: other case, or a leading space as below, counts as unknown.
    EXPECT_EQ(Texts::iTimezoneId("america/denver"), 2050001);
    EXPECT_EQ(Texts::iTimezoneId("europe/berlin"), 2050001);
    EXPECT_EQ(Texts::iTimezoneId(" UTC"), 2050001);
    // 2050398 is one past the last of 397 entries.
    EXPECT_EQ(Texts::clTimezoneName(2050398), "Africa/Abidjan");
    EXPECT_EQ(Texts::clTimezoneName(2050397), "UTC");
    EXPECT_EQ(Texts::iCountryId(""), 2040001);
    EXPECT_EQ(Texts::clCountryName(2040001), "");
    EXPECT_EQ(Texts::iCountryId("us"), 2040001);
    EXPECT_EQ(Texts::iCountryId("US"), 2040227);
    EXPECT_EQ(Texts::clLanguageName(2030025), "en");
    EXPECT_EQ(Texts::clLanguageName(2030000), "aa");
    EXPECT_EQ(Texts::clLanguageName(-5), "aa");
    // The table holds the older code "iw" for Hebrew, so "he" is not found.
    EXPECT_EQ(Texts::iLanguageId("he"), 2030001);
    EXPECT_EQ(Texts::iLanguageId("iw"), 2030052);
    // The length of 3 keeps the zero byte in the string. A comparison that stopped there would
    // wrongly find "en".
    EXPECT_EQ(Texts::iLanguageId(std::string("en\0", 3)), 2030001);
}

TEST(SettingTexts, ValueNames)
{
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_LANGUAGE, 2030001), "ID_NLS_LANG_AA");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_LANGUAGE, 2030025), "ID_NLS_LANG_EN");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_COUNTRY, 2040001), "ID_NLS_COUNTRY_NONE");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_COUNTRY, 2040002), "ID_NLS_COUNTRY_AF");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_TIMEZONE, 2050001), "ID_TZ_AFRICA_ABIDJAN");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_TIMEZONE, 2050092), "ID_TZ_AMERICA_DENVER");
    // Slash and hyphen both become underscores.
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_TIMEZONE, Texts::iTimezoneId("America/Port-au-Prince")),
                 "ID_TZ_AMERICA_PORT_AU_PRINCE");
    EXPECT_STREQ(Texts::pcValueName(Texts::TEXTS_TIMEZONE, 2050397), "ID_TZ_UTC");
    // No fallback here, although clTimezoneName turns the same id into the first zone.
    EXPECT_EQ(Texts::pcValueName(Texts::TEXTS_TIMEZONE, 2050398), nullptr);
    // An id belonging to another table is refused too.
    EXPECT_EQ(Texts::pcValueName(Texts::TEXTS_LANGUAGE, 2040001), nullptr);
}
