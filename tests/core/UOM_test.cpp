/*
 * Checks the unit table that CUOM keeps in static storage, and the conversions, name lookups and
 * value parsing built on it. A unit text is one unit or several joined by slashes, and its parts
 * are looked up in groups such as Mass or Area, each with a primary unit that factors refer to.
 * The table is shared by all tests in the process: the early ones read the built-in table, the
 * last two free it, parse or add entries, and finally let a lookup load it again. Tests that
 * expect built-in units therefore depend on running before the table is replaced or after it is
 * restored.
 */
#include "core/UOM.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(UOM, BuiltInTableGroups)
{
    ASSERT_EQ(CUOM::iLoadTable(), 0);
    EXPECT_TRUE(CUOM::bIsLoaded());
    const struct {
        const char* pcName;
        const char* pcPrimary;
        int iUnits;
    } astGroups[] = {
        {"Length", "meters", 11}, {"Area", "hectares", 12}, {"Mass", "kilograms", 12}, {"Volume", "liters", 14},
        {"Time", "seconds", 4},   {"Count", "count", 7},    {"Pressure", "bar", 2},
    };
    ASSERT_EQ(CUOM::iGetGroups(), 7);
    // Groups and units are numbered from 1, while the array of expectations starts at 0. Unit 1 of
    // a group is its primary, to which the others are converted, so it has no factor of its own.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_STREQ(CUOM::pacGetGroupName(i), astGroups[i - 1].pcName);
        EXPECT_STREQ(CUOM::pacGetGroupPrimary(i), astGroups[i - 1].pcPrimary);
        EXPECT_EQ(CUOM::iGetGroupUnits(i), astGroups[i - 1].iUnits);
        EXPECT_EQ(CUOM::iGetGroupEdit(i), 0);
        EXPECT_EQ(CUOM::pacGetUnitTo(i, 1), nullptr) << "the primary has no factor";
    }
    EXPECT_STREQ(CUOM::pacGetUnitName(3, 12), "tons");
    EXPECT_STREQ(CUOM::pacGetUnitSingleName(3, 12), "ton");
    EXPECT_STREQ(CUOM::pacGetUnitAbbrev(3, 12), "t");
    // The factor leads to the primary unit, so 1 ton is 907.18474 kilograms. Factors are handed
    // out as text, and a unit given in one direction only has null for the other.
    EXPECT_STREQ(CUOM::pacGetUnitTo(3, 12), "907.18474");
    EXPECT_EQ(CUOM::pacGetUnitFrom(3, 12), nullptr);
    EXPECT_STREQ(CUOM::pacGetUnitTo(2, 2), "0.0000000001");
}

TEST(UOM, Conversions)
{
    // Each expected value goes through the primary units. For example, 1 acre is 0.404687 hectares
    // and a square meter is 0.0001 hectares, which makes 4046.87 square meters. In a rate the
    // denominator's factor divides: 3 seeds per acre are 0.003 thousand seeds per 0.404687
    // hectares, about 0.00741. Singular and plural names are both accepted, and the two
    // placeholder units pass the value through unchanged, hence their tolerance of 0.
    struct {
        double dValue;
        const char* pcFrom;
        const char* pcTo;
        double dExpected;
        double dTolerance;
    } astCases[] = {
        {1, "acre", "sq meters", 0.404687 / 0.0001, 1e-9},
        {10, "gallons/acre", "liters/hectare", 93.54, 0.005},
        {100, "pounds/acre", "kilograms/hectare", 112.0847, 0.00005},
        {5, "< None >", "pounds", 5, 0},
        {5, "pounds", "< Unknown >", 5, 0},
        {1, "ton", "kilograms", 907.18474, 1e-9},
        {1, "tons", "kilogram", 907.18474, 1e-9},
        {1, "ton(metric)", "kilograms", 1000, 1e-9},
        {1, "mile", "feet", 1609.344 / 0.3048, 1e-9},
        {2, "hours", "minutes", 120, 1e-9},
        {1, "psi", "bar", 0.068948, 1e-12},
        {3, "seeds/acre", "1000 seeds/hectare", 3 / 1000.0 / 0.404687, 1e-12},
    };
    for (const auto& stCase : astCases)
        EXPECT_NEAR(CUOM::dConvert(stCase.dValue, stCase.pcFrom, stCase.pcTo), stCase.dExpected, stCase.dTolerance)
            << stCase.pcFrom << " -> " << stCase.pcTo;
    // Numerator and denominator are both taken to their primaries: 0.45359237 kilograms over
    // 0.404687 hectares gives about 1.12085 kilograms per hectare.
    EXPECT_NEAR(CUOM::dConvertToPrimary(1, "pounds/acre"), 0.45359237 / 0.404687, 1e-12);
    EXPECT_EQ(CUOM::dConvertToPrimary(7, "< None >"), 7);
}

TEST(UOM, Compatibility)
{
    // Two texts are compatible when they have the same number of parts and matching parts share a
    // group; a placeholder fits any known unit. Equal spelling is not enough, as the pair of
    // "bogus" shows. Blanks around the slash are not trimmed, so "pounds / acre" names no known
    // units, and an empty part spoils the whole text.
    struct {
        const char* pcA;
        const char* pcB;
        int iCompatible;
    } astCases[] = {
        {"pounds/acre", "kilograms/hectare", 1}, {"pounds/acre", "liters/hectare", 0},
        {"pounds", "pounds/acre", 0},            {"pounds / acre", "pounds/acre", 0},
        {"< Unknown >", "liters", 1},            {"feet", "< None >", 1},
        {"", "", 0},                              {"bogus", "bogus", 0},
        {"pounds/", "pounds/acre", 0},           {"/acre", "pounds/acre", 0},
        {"meters", "sq meters", 0},              {"seeds", "count", 1},
    };
    for (const auto& stCase : astCases)
        EXPECT_EQ(CUOM::iCompatible(stCase.pcA, stCase.pcB), stCase.iCompatible) << stCase.pcA << " ~ " << stCase.pcB;
    EXPECT_TRUE(CUOM::bIsValidUOM("< None >"));
    EXPECT_TRUE(CUOM::bIsValidUOM("gallons(imp)/acre"));
    EXPECT_FALSE(CUOM::bIsValidUOM("gallons(imp)/ "));
    EXPECT_FALSE(CUOM::bIsValidUOM(nullptr));
    // The count starts at a value no split can give, so the checks show that it is written on
    // success and set to 0 on refusal. One empty part between slashes refuses the entire text
    // rather than being dropped.
    int iCount = -1;
    EXPECT_EQ(CUOM::ppcSplitUOM("pounds/acre/hour", &iCount), (std::vector<std::string>{"pounds", "acre", "hour"}));
    EXPECT_EQ(iCount, 3);
    EXPECT_TRUE(CUOM::ppcSplitUOM("pounds//acre", &iCount).empty());
    EXPECT_EQ(iCount, 0);
}

TEST(UOM, NamesAndAbbreviations)
{
    char acBuffer[32];
    EXPECT_STREQ(CUOM::pacUOMAbbrev("pounds/acre", acBuffer, sizeof(acBuffer)), "lb/Ac");
    // The size includes the closing zero, so 4 leaves room for three characters and "lb/Ac" is cut
    // to "lb/".
    EXPECT_STREQ(CUOM::pacUOMAbbrev("pounds/acre", acBuffer, 4), "lb/");
    EXPECT_EQ(CUOM::pacUOMAbbrev("pounds/bogus", acBuffer, sizeof(acBuffer)), nullptr);
    // The name is brought to one form, plural above the slash and singular below it, whichever
    // form was given.
    EXPECT_STREQ(CUOM::pacUOMName("pounds/acres", acBuffer, sizeof(acBuffer)), "pounds/acre");
    EXPECT_STREQ(CUOM::pacUOMName("pound", acBuffer, sizeof(acBuffer)), "pounds");
    EXPECT_STREQ(CUOM::pacPer(acBuffer, sizeof(acBuffer), "gallons", "acre"), "gallons/acre");
    EXPECT_STREQ(CUOM::pacFindName("ton"), "tons");
    EXPECT_STREQ(CUOM::pacFindSingleName("tons(metric)"), "ton(metric)");
    EXPECT_STREQ(CUOM::pacFindAbbrev("gallon(imp)"), "gal");
    EXPECT_EQ(CUOM::pacFindName("bogus"), nullptr);
    const CUOM::SGroup* pstGroup = nullptr;
    ASSERT_NE(CUOM::pstFindUnit("quart", &pstGroup), nullptr);
    EXPECT_EQ(pstGroup->strName, "Volume");
    // A failed lookup also resets the group pointer; otherwise the caller would still hold the
    // Volume group from the call before.
    EXPECT_EQ(CUOM::pstFindUnit("bogus", &pstGroup), nullptr);
    EXPECT_EQ(pstGroup, nullptr);
    EXPECT_NE(CUOM::pstFindGroupUnit("Mass", "pound"), nullptr);
    EXPECT_EQ(CUOM::pstFindGroupUnit("Volume", "pound"), nullptr);
    EXPECT_TRUE(CUOM::bIsGroup("Pressure"));
    EXPECT_FALSE(CUOM::bIsGroup("pressure"));
    EXPECT_TRUE(CUOM::bIsUnit("< Unknown >"));
    EXPECT_TRUE(CUOM::bIsUnit("cubic foot"));
    EXPECT_FALSE(CUOM::bIsUnit("cubic"));
}

TEST(UOM, BaseUnitNames)
{
    // The base is derived from the first part alone: prefixes such as "sq" or "kilo" and a
    // bracketed suffix fall away, and minutes go to seconds. It is not the group's primary, since
    // "acres/hour" stays "acres" and "psi" stays "psi". A null expectation means that no base name
    // is found.
    struct {
        const char* pcText;
        const char* pcBase;
    } astCases[] = {
        {"sq meters", "meters"}, {"kilometers", "meters"}, {"minutes", "seconds"}, {"pounds/acre", "pounds"},
        {"tons(metric)", "tons"}, {"gallons(imp)/acre", "gallons"}, {"1000 seeds", nullptr}, {"", nullptr},
        {"count/hectare", "count"}, {"acres/hour", "acres"}, {"psi", "psi"},
    };
    for (const auto& stCase : astCases) {
        const char* pcBase = CUOM::pacBaseUnitName(stCase.pcText);
        if (stCase.pcBase == nullptr)
            EXPECT_EQ(pcBase, nullptr) << stCase.pcText;
        else
            EXPECT_STREQ(pcBase, stCase.pcBase) << stCase.pcText;
    }
}

TEST(UOM, ValuesFromText)
{
    // The number is read first, then blanks and tabs are skipped and the rest is taken as the
    // unit. An unknown unit keeps the number and gets the placeholder, while a text without a
    // number gives 0 and still has its unit recognized. The values are exactly representable, so
    // they can be compared without a tolerance.
    struct {
        const char* pcText;
        double dValue;
        const char* pcUnit;
    } astCases[] = {
        {"12.5 pounds/acre", 12.5, "pounds/acre"}, {"3\t \tgallons", 3, "gallons"}, {"7", 7, "< Unknown >"},
        {"4 furlongs", 4, "< Unknown >"},          {"1 pounds/acre/hour", 1, "< Unknown >"}, // too many parts
        {"", 0, "< Unknown >"},                     {"ton", 0, "ton"},
    };
    for (const auto& stCase : astCases) {
        CUOM::SValue stValue = CUOM::stStr2Value(stCase.pcText);
        EXPECT_EQ(stValue.dValue, stCase.dValue) << stCase.pcText;
        EXPECT_STREQ(stValue.acUnit, stCase.pcUnit) << stCase.pcText;
    }
}

TEST(UOM, FixedRateLists)
{
    EXPECT_EQ(CUOM::iGetChanUOMCount(), 18);
    EXPECT_EQ(CUOM::iGetStandUOMCount(), 43);
    EXPECT_STREQ(CUOM::pacGetChanUOM(1), "count/acre");
    // The lists count from 1. The last channel entry is itself the placeholder that an index out
    // of range also returns.
    EXPECT_STREQ(CUOM::pacGetChanUOM(18), "< Unknown >");
    EXPECT_STREQ(CUOM::pacGetChanUOM(0), "< Unknown >");
    EXPECT_STREQ(CUOM::pacGetStandUOM(17), "tons/acre");
    EXPECT_STREQ(CUOM::pacGetStandUOM(19), "< None >");
    EXPECT_STREQ(CUOM::pacGetStandUOM(43), "count");
    EXPECT_STREQ(CUOM::pacGetStandUOM(-4), "< Unknown >");
    // Every listed rate unit is a valid unit text.
    for (int i = 1; i <= CUOM::iGetStandUOMCount(); ++i)
        EXPECT_TRUE(CUOM::bIsValidUOM(CUOM::pacGetStandUOM(i))) << CUOM::pacGetStandUOM(i);

    // vGetCommonUOM is given no size, so the buffer must have the full length that CUOM
    // prescribes.
    char acBuffer[CUOM::I_COMMON_UOM_SIZE];
    // Runs past both ends of the codes and turns each text back into its code. A code without a
    // text gives the placeholder, which translates back to 18 with a nonzero result. From 25 on, a
    // text may be reversible without being a valid unit text.
    for (int iCode = -1; iCode <= 30; ++iCode) {
        CUOM::vGetCommonUOM(iCode, acBuffer);
        int iBack = -1;
        int iResult = CUOM::iGetCommonUnitCode(acBuffer, &iBack);
        if (std::strcmp(acBuffer, "< Unknown >") == 0) {
            EXPECT_NE(iResult, 0);
            EXPECT_EQ(iBack, 18);
        } else {
            EXPECT_EQ(iResult, 0);
            EXPECT_EQ(iBack, iCode);
            EXPECT_TRUE(CUOM::bIsValidUOM(acBuffer) || iCode >= 25) << acBuffer;
        }
    }
    CUOM::vGetCommonUOM(2, acBuffer);
    EXPECT_STREQ(acBuffer, "tons(metric)/hectare");
}

// These replace the table, so they come last in this process and reload it at the end.
TEST(UOM, ParsingStopsAtTheFirstBadLine)
{
    // Starts from an empty table, so that the group and unit counts below come from the parsed
    // text alone.
    CUOM::vFreeTable();
    const char acText[] = "$UNITP,Length,meters,meter,m\r\n"
                          "\n"
                          "   $UNITX,Length,feet,foot,ft,0.3048\n"
                          "$UNITP,Area,hectares,hectare,Ha,extra\n"
                          "$UNITP,Mass,kilograms,kilogram,kg\n";
    // The length leaves out the literal's closing zero. Parsing skips the blank line, accepts the
    // indented one and stops at the Area line with its extra field. What was added before stays,
    // and the Mass line after it is not reached: one group with two units.
    EXPECT_EQ(CUOM::iParseTable(acText, sizeof(acText) - 1), CUOM::I_RES_PARSE);
    ASSERT_EQ(CUOM::iGetGroups(), 1);
    EXPECT_EQ(CUOM::iGetGroupUnits(1), 2);
    EXPECT_NEAR(CUOM::dConvert(1, "foot", "meters"), 0.3048, 1e-12);

    struct {
        const char* pcLine;
        int iResult;
    } astLines[] = {
        {"$UNITV,Length,yards,yard,yd,0.9144,1.0936,x", 0}, // seventh comma stays in the last field
        {"$UNITX,Length,inches,inch,in, 0.0254 ", 0},        // blanks in a field stay
        {"$UNITX,Length,rods,rod,rd,", CUOM::I_RES_PARSE},  // empty field
        {"$UNITX,Length,rods,rod, ,5.0292", CUOM::I_RES_PARSE},
        {"$UNITX,Nowhere,rods,rod,rd,5.0292", CUOM::I_RES_PARSE}, // no such group: refused, no stop
        {"$UNITX,Length,foot,f,f,1", CUOM::I_RES_PARSE},   // duplicate name,
        {"$UNITX,Length,< None >,n,n,1", CUOM::I_RES_PARSE},
        {"$UNITP,Length,rods,rod,rd", CUOM::I_RES_PARSE},   // group exists
        {"$unitx,Length,rods,rod,rd,5.0292", CUOM::I_RES_PARSE},
        {"   ", CUOM::I_RES_PARSE},                          // nothing added
    };
    // The lines run in order on the table left by the parse above, so the two accepted ones raise
    // Length from two units to four and the refused ones must add nothing.
    for (const auto& stLine : astLines)
        EXPECT_EQ(CUOM::iParseTable(stLine.pcLine, static_cast<int>(std::strlen(stLine.pcLine))), stLine.iResult) << stLine.pcLine;
    EXPECT_STREQ(CUOM::pacFindName("yard"), "yards");
    EXPECT_STREQ(CUOM::pstFindUnit("yard")->strFrom.c_str(), "1.0936,x");
    EXPECT_STREQ(CUOM::pstFindUnit("inch")->strTo.c_str(), " 0.0254 ");
    EXPECT_NEAR(CUOM::dConvert(1, "inch", "meter"), 0.0254, 1e-12);
    EXPECT_EQ(CUOM::iGetGroupUnits(1), 4);
    EXPECT_EQ(CUOM::iParseTable(nullptr, 5), CUOM::I_RES_PARSE);
    // The given length decides, not the closing zero: with 0 nothing is read, and the well-formed
    // Area line creates no group.
    EXPECT_EQ(CUOM::iParseTable("$UNITP,Area,hectares,hectare,Ha", 0), CUOM::I_RES_PARSE);
    EXPECT_FALSE(CUOM::bIsGroup("Area"));
}

TEST(UOM, AddingRefusesTakenNames)
{
    // The built-in table must replace whatever an earlier test parsed, or the counts of 12 units
    // and 7 groups below would not hold.
    CUOM::iLoadTable();
    EXPECT_EQ(CUOM::iAddUnit("Mass", "ton", "tonne", "tn", "1000", nullptr, 0), CUOM::I_RES_DUPLICATE);
    EXPECT_EQ(CUOM::iAddUnit("Mass", "< Unknown >", "x", "x", "1", nullptr, 0), CUOM::I_RES_DUPLICATE);
    EXPECT_EQ(CUOM::iGetGroupUnits(3), 12);
    EXPECT_EQ(CUOM::iAddGroup("Mass", "stones", "stone", "st", 0), CUOM::I_RES_DUPLICATE);
    // Names are unique across all groups: "pound" already belongs to Mass, so a new group cannot
    // take it as its primary. The refusal must leave no empty Energy group behind, which the count
    // of 7 confirms.
    EXPECT_EQ(CUOM::iAddGroup("Energy", "pound", "pound", "lb", 0), CUOM::I_RES_DUPLICATE);
    EXPECT_EQ(CUOM::iGetGroups(), 7);
    EXPECT_EQ(CUOM::iAddGroup("Energy", "joules", "joule", "J", 1), 0);
    EXPECT_EQ(CUOM::iAddUnit("Energy", "kilojoules", "kilojoule", "kJ", "1000", nullptr, 1), 0);
    EXPECT_EQ(CUOM::iGetGroups(), 8);
    EXPECT_EQ(CUOM::iGetGroupEdit(8), 1);
    EXPECT_NEAR(CUOM::dConvert(2, "kilojoules", "joules"), 2000, 1e-9);
    CUOM::vFreeTable();
    EXPECT_FALSE(CUOM::bIsLoaded());
    EXPECT_EQ(CUOM::iGetGroups(), 0);
    // The first lookup after freeing loads the built-in table again.
    EXPECT_TRUE(CUOM::bIsUnit("acre"));
    EXPECT_TRUE(CUOM::bIsLoaded());
    EXPECT_EQ(CUOM::iGetGroups(), 7);
}
