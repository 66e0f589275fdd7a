/*
 * Checks rate conversion with CUnitsCalculator objects, and the static helpers that turn unit
 * codes, lengths, dates and times into text. A calculator is first given a pair of units, which
 * fixes its factor, and then converts values forward with dConvert or back with dCnvBack. The text
 * helpers write into buffers owned by the caller and cut at the given length. Labels can pass
 * through the process-wide translator of ResourceStringTable, so the test that installs one
 * removes it at the end.
 */
#include "core/UnitsCalculator.h"

#include "core/ResourceStringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using CU = CUnitsCalculator;

TEST(UnitsCalculator, CommonUnitConversions)
{
    // The acre factor here is 0.40469 hectares: 1000 seeds per hectare are 404.69 per acre, and 1
    // pound per acre is 0.45359237 / 0.40469, about 1.12084 kilograms per hectare. An ounce counts
    // as a fluid one, 29.5735 milliliters, which gives about 73.08 milliliters per hectare.
    struct {
        CU::ECommonUnits eFrom, eTo;
        double dValue, dExpected, dTolerance;
    } astCases[] = {
        {CU::U_USG_AC, CU::U_LITER_HA, 10, 93.54, 0.005},
        {CU::U_LBS_AC, CU::U_KG_HA, 100, 112.08, 0.005},
        {CU::U_LBS_AC, CU::U_KG_HA, 1, 1.12084, 0.000005},
        {CU::U_USG_MIN, CU::U_LITER_MIN, 1, 3.78541, 1e-12},
        {CU::U_UST_AC, CU::U_LBS_AC, 1, 2000, 1e-9},
        {CU::U_MET_HA, CU::U_KG_HA, 1, 1000, 1e-9},
        {CU::U_KSEED_AC, CU::U_SEEDS_AC, 2, 2000, 1e-9},
        {CU::U_DSEED_HA, CU::U_COUNT_HA, 3, 300, 1e-9},
        {CU::U_SEEDS_HA, CU::U_SEEDS_AC, 1000, 404.69, 1e-9},
        {CU::U_OZ_AC, CU::U_MILLT_HA, 1, 0.0295735 / 0.001 / 0.40469, 1e-9},
        {CU::U_KG_HA, CU::U_KG_HA, 7, 7, 0},
    };
    for (const auto& stCase : astCases) {
        // A new calculator for each case keeps the factor of one pair out of the next.
        CU clCalc;
        ASSERT_EQ(clCalc.iSetCommonUnits(stCase.eFrom, stCase.eTo), 0) << stCase.eFrom << " -> " << stCase.eTo;
        EXPECT_NEAR(clCalc.dConvert(stCase.dValue), stCase.dExpected, stCase.dTolerance) << stCase.eFrom << " -> " << stCase.eTo;
        EXPECT_NEAR(clCalc.dCnvBack(clCalc.dConvert(stCase.dValue)), stCase.dValue, 1e-9);
    }
    // Two calculators set up in opposite directions must cancel each other, which checks the
    // factors themselves and not just dCnvBack as the inverse of one object.
    CU clThere, clBack;
    ASSERT_EQ(clThere.iSetCommonUnits(CU::U_LITER_HA, CU::U_USG_AC), 0);
    ASSERT_EQ(clBack.iSetCommonUnits(CU::U_USG_AC, CU::U_LITER_HA), 0);
    EXPECT_NEAR(clBack.dConvert(clThere.dConvert(93.54)), 93.54, 1e-9);
}

TEST(UnitsCalculator, MassAndVolumeNeedADensity)
{
    CU clNoDensity;
    EXPECT_EQ(clNoDensity.iSetCommonUnits(CU::U_LBS_AC, CU::U_USG_AC), 1);

    CU clCalc;
    // Mass and volume are bridged by the density, which has to be set before the units, since
    // without it the pair is refused with 1.
    clCalc.vSetDensity(1.2);
    ASSERT_EQ(clCalc.iSetCommonUnits(CU::U_LBS_AC, CU::U_USG_AC), 0);
    // 12 pounds are 5.443 kilograms; divided by 1.2 that is 4.536 liters, and by 3.78541 about
    // 1.198 gallons. The acres cancel.
    EXPECT_NEAR(clCalc.dConvert(12), 1.198, 0.0005);

    CU clBack;
    clBack.vSetDensity(1.2);
    ASSERT_EQ(clBack.iSetCommonUnits(CU::U_USG_AC, CU::U_LBS_AC), 0);
    EXPECT_NEAR(clBack.dConvert(clCalc.dConvert(12)), 12, 1e-9);

    // Other type pairs never convert, density or not.
    CU clOther;
    clOther.vSetDensity(1.0);
    EXPECT_EQ(clOther.iSetCommonUnits(CU::U_SEEDS_AC, CU::U_LBS_AC), 1);
    EXPECT_EQ(clOther.iSetInOutUnits(CU::I_DENOMINATOR, CU::I_ACRE, CU::I_HOUR), 1);
    // Units without a row.
    EXPECT_EQ(clOther.iSetInOutUnits(CU::I_NUMERATOR, CU::I_COUNT, static_cast<CU::EFundamentalUnit>(6)), 1);
    EXPECT_EQ(clOther.iSetInOutUnits(CU::I_NUMERATOR, static_cast<CU::EFundamentalUnit>(9), CU::I_LITRE), 1);
    // A failed denominator step keeps the numerator step.
    CU clHalf;
    // Gallons match gallons, so the numerator step succeeds, and then acre against minute fails.
    // The object remains usable: adding hectare to acre afterwards gives 0.40469.
    EXPECT_EQ(clHalf.iSetCommonUnits(CU::U_USG_AC, CU::U_USG_MIN), 1);
    EXPECT_EQ(clHalf.iSetInOutUnits(CU::I_DENOMINATOR, CU::I_HECTARE, CU::I_ACRE), 0);
    EXPECT_NEAR(clHalf.dConvert(1), 0.40469, 1e-12);
}

TEST(UnitsCalculator, CodesAndTheirTexts)
{
    char acText[CU::I_CODE_TEXT_SIZE];
    // The range includes codes that have no text of their own. These share the text of U_QUANT_AC,
    // so the code read back may differ from the one put in, and the texts are compared instead.
    for (int i = 0; i <= 30; ++i) {
        CU::vGetCodeText(acText, static_cast<CU::ECommonUnits>(i));
        CU::ECommonUnits eBack = CU::U_LBS_AC;
        CU::vGetCode(eBack, acText);
        char acAgain[CU::I_CODE_TEXT_SIZE];
        CU::vGetCodeText(acAgain, eBack);
        EXPECT_STREQ(acAgain, acText) << i;
    }
    struct {
        const char* pcText;
        CU::ECommonUnits eCode;
    } astCases[] = {
        {"U_LBS_AC", CU::U_LBS_AC}, {"U_PNT_AC", CU::U_PNT_AC}, {"U_%", CU::U_PERCENT},
        {"U_DRYOZ_1000FT", CU::U_DRYOZ_1000FT}, {"U_KSEED_HA", CU::U_KSEED_HA}, {"U_BOGUS", CU::U_QUANT_AC},
        {"u_lbs_ac", CU::U_QUANT_AC},
        // Empty or overlong texts from a damaged file are unknown codes, not a stop.
        {"", CU::U_QUANT_AC}, {"U_DRYOZ_1000FTX", CU::U_QUANT_AC},
    };
    for (const auto& stCase : astCases) {
        // Preset to a code other than the fallback, so an unknown text must really write
        // U_QUANT_AC and not leave the variable as it was.
        CU::ECommonUnits eCode = CU::U_LBS_AC;
        CU::vGetCode(eCode, stCase.pcText);
        EXPECT_EQ(eCode, stCase.eCode) << stCase.pcText;
    }
    CU::vGetCodeText(acText, CU::U_PNT_AC);
    EXPECT_STREQ(acText, "U_PNT_AC");
    CU::vGetCodeText(acText, CU::U_BU_AC);
    EXPECT_STREQ(acText, "U_QUANT_AC");
    CU::vGetCodeText(acText, static_cast<CU::ECommonUnits>(-3));
    EXPECT_STREQ(acText, "U_QUANT_AC");

    EXPECT_EQ(CU::eGetNumeratorUnit(CU::U_CWT_AC), CU::I_HUNDRED_POUNDS);
    EXPECT_EQ(CU::eGetDenominatorUnit(CU::U_LITER_MIN), CU::I_MINUTE);
    EXPECT_EQ(CU::eGetDenominatorUnit(CU::U_KSEED_HA), CU::I_HECTARE);
    // A code without an entry counts as an amount per acre, the same fallback that gives the label
    // "amt/Ac".
    EXPECT_EQ(CU::eGetNumeratorUnit(static_cast<CU::ECommonUnits>(7)), CU::I_COUNT);
    EXPECT_EQ(CU::eGetDenominatorUnit(static_cast<CU::ECommonUnits>(99)), CU::I_ACRE);
}

TEST(UnitsCalculator, UnitLabels)
{
    struct {
        int iCode;
        const char* pcLabel;
    } astCases[] = {
        {CU::U_LBS_AC, "lbs/Ac"}, {CU::U_MET_HA, "tons/Ha"}, {CU::U_UST_AC, "tons/Ac"}, {CU::U_KG_HA, "kg/Ha"},
        {CU::U_LITER_HA, "l/Ha"}, {CU::U_USG_MIN, "gal/min"}, {CU::U_DSEED_AC, "100/Ac"}, {CU::U_DSEED_HA, "100/Ha"},
        {CU::U_DRYOZ_1000FT, "oz/1000ft"}, {6, "amt/Ac"}, {99, "amt/Ac"}, {CU::U_PERCENT, "units"},
    };
    for (const auto& stCase : astCases) {
        // The length passed to vGetUnitsText does not include the closing zero, so 20 needs a
        // buffer of 21. The formatters tested further down count the zero in their length.
        char acLabel[21];
        CU::vGetUnitsText(acLabel, static_cast<CU::ECommonUnits>(stCase.iCode), 20);
        EXPECT_STREQ(acLabel, stCase.pcLabel) << stCase.iCode;
    }
    char acShort[8];
    std::memset(acShort, 'x', sizeof(acShort));
    CU::vGetUnitsText(acShort, CU::U_DSEED_HA, 3);
    // With length 3 the zero lands at index 3 and index 4 keeps its fill. Both strings are built
    // with an explicit size of 5, because the zero in the middle would otherwise end them early.
    EXPECT_EQ(std::string(acShort, 5), std::string("100\0x", 5));
}

namespace {

using FFormat = std::function<char*(char*, int)>;

// Runs a formatter on a buffer filled with 'x', so that its own closing zero has to end the text.
// The string is built from the returned pointer, which must therefore be usable as the result. The
// length may not exceed the 64 bytes of the buffer.
std::string strFormat(const FFormat& fnFormat, int iLength = 64)
{
    char acBuffer[64];
    std::memset(acBuffer, 'x', sizeof(acBuffer));
    return fnFormat(acBuffer, iLength);
}

} // namespace

TEST(UnitsCalculator, Formatters)
{
    using namespace std::placeholders;
    // Each entry binds the values and flags and leaves the buffer and length open for strFormat.
    // The larger length unit starts above its limit, so 1000.0 stays in meters while 1000.5
    // becomes kilometers. 100000 seconds split into 27 hours, 46 minutes and 40 seconds. Minutes
    // that are negative or not a number give zero, and 1e30 is held at 4294967295 seconds, which
    // is 1193046:28:15. A month outside 1 to 12 leaves its name empty.
    struct {
        FFormat fnFormat;
        const char* pcText;
    } astCases[] = {
        {std::bind(CU::pacFormatLength, 1000.0, _1, _2, true, true), "1000.00 m"},
        {std::bind(CU::pacFormatLength, 1000.5, _1, _2, true, true), "1.00 km"},
        {std::bind(CU::pacFormatLength, 5000.0, _1, _2, true, false), "5000.00 m"},
        {std::bind(CU::pacFormatLength, 1609.344, _1, _2, false, true), "5280.00 ft"}, // just below 5280 ft
        {std::bind(CU::pacFormatLength, 1610.0, _1, _2, false, true), "1.00 mi"},
        {std::bind(CU::pacFormatLength, 1610.0, _1, _2, false, false), "5282.15 ft"},
        {std::bind(CU::pacFormatSmallLength, 0.0254, _1, _2, false), "1.00 in"},
        {std::bind(CU::pacFormatSmallLength, 0.5, _1, _2, true), "0.50 m"},
        {std::bind(CU::pacFormatArea, 10000.0, _1, _2, true), "1.00 Ha"},
        {std::bind(CU::pacFormatArea, 40468.6, _1, _2, false), "10.00 Ac"},
        {std::bind(CU::pacFormatAreaRate, 20000.0, _1, _2, true), "2.00 Ha/Hour"},
        {std::bind(CU::pacFormatAreaRate, 20000.0, _1, _2, false), "4.94 Ac/Hour"},
        {std::bind(CU::pacFormatWeight, 2.0, _1, _2, true), "2.00 Kg"},
        {std::bind(CU::pacFormatWeight, 0.45359237, _1, _2, false), "1.00 Lbs"},
        {std::bind(CU::pacFormatRate, 112.08, _1, _2, true), "112.08 Kg/Ha"},
        {std::bind(CU::pacFormatRate, 112.08, _1, _2, false), "100.00 Lbs/Ac"},
        {std::bind(CU::pacFormatSpeed, 10.0, _1, _2, true), "10.00 km/h"},
        {std::bind(CU::pacFormatSpeed, 10.0, _1, _2, false), "6.21 mi/h"},
        {std::bind(CU::pacFormatTemperature, 21.5, _1, _2, true), "21.50 C"},
        {std::bind(CU::pacFormatTemperature, 100.0, _1, _2, false), "212.00 F"},
        {std::bind(CU::pacFormatTemperature, -40.0, _1, _2, false), "-40.00 F"},
        {std::bind(CU::pacFormatDate, 3, 7, 2011, _1, _2), "3/7/11"},
        {std::bind(CU::pacFormatDate, 12, 31, 2005, _1, _2), "12/31/05"},
        {std::bind(CU::pacFormatLongDate, 2, 29, 2012, _1, _2), "Febuary 29, 2012"},
        {std::bind(CU::pacFormatLongDate, 12, 1, 2011, _1, _2), "December 1, 2011"},
        {std::bind(CU::pacFormatLongDate, 0, 1, 2011, _1, _2), " 1, 2011"},
        {std::bind(CU::pacFormatLongDate, 13, 1, 2011, _1, _2), " 1, 2011"},
        {std::bind(CU::pacFormatHourMinute, 7, 5, _1, _2), "07:05"},
        {std::bind(CU::pacFormatSecondsHMS, 0u, _1, _2), "00:00:00"},
        {std::bind(CU::pacFormatSecondsHMS, 59u, _1, _2), "00:00:59"},
        {std::bind(CU::pacFormatSecondsHMS, 60u, _1, _2), "00:01:00"},
        {std::bind(CU::pacFormatSecondsHMS, 3599u, _1, _2), "00:59:59"},
        {std::bind(CU::pacFormatSecondsHMS, 3600u, _1, _2), "01:00:00"},
        {std::bind(CU::pacFormatSecondsHMS, 100000u, _1, _2), "27:46:40"},
        {std::bind(CU::pacFormatMinutesHMS, 1.5, _1, _2), "00:01:30"},
        {std::bind(CU::pacFormatMinutesHMS, -3.0, _1, _2), "00:00:00"},
        {std::bind(CU::pacFormatMinutesHMS, std::nan(""), _1, _2), "00:00:00"},
        {std::bind(CU::pacFormatMinutesHMS, 1e30, _1, _2), "1193046:28:15"},
    };
    for (const auto& stCase : astCases)
        EXPECT_EQ(strFormat(stCase.fnFormat), stCase.pcText);

    // The caller's length cuts the text: length - 1 characters and the zero.
    EXPECT_EQ(strFormat(std::bind(CU::pacFormatArea, 10000.0, _1, _2, true), 5), "1.00");
    // A length of 1 has room for the closing zero alone, so the result is an empty text.
    EXPECT_EQ(strFormat(std::bind(CU::pacFormatArea, 10000.0, _1, _2, true), 1), "");
    EXPECT_DOUBLE_EQ(dCelsiusToFahrenheit(-40), -40);
    EXPECT_DOUBLE_EQ(dCelsiusToFahrenheit(100), 212);
}

namespace {

// Stands in for a translation catalog. It answers any source containing a percent sign with
// conversions that have no matching arguments, translates two plain words, and returns an empty
// string for the rest, which leaves the source text in use, as "Ha" shows.
std::string strHostileTranslation(const char* pcSource, const char* /*pcName*/)
{
    if (std::strchr(pcSource, '%') != nullptr)
        return "%s%s%s%s%n"; // must never be used as a format
    if (std::strcmp(pcSource, "m") == 0)
        return "Meter";
    if (std::strcmp(pcSource, "May") == 0)
        return "Mai";
    return std::string();
}

} // namespace

TEST(UnitsCalculator, TranslationsGiveLabelsButNeverFormats)
{
    ResourceStringTable::vSetTranslator(&strHostileTranslation);
    char acBuffer[40];
    EXPECT_STREQ(CU::pacFormatLength(5.0, acBuffer, sizeof(acBuffer), true, true), "5.00 Meter");
    EXPECT_STREQ(CU::pacFormatArea(10000.0, acBuffer, sizeof(acBuffer), true), "1.00 Ha");
    EXPECT_STREQ(CU::pacFormatLongDate(5, 1, 2012, acBuffer, sizeof(acBuffer)), "Mai 1, 2012");
    // The translator is shared by the process; left installed, it would turn "m" into "Meter" for
    // every later formatter call.
    ResourceStringTable::vSetTranslator(nullptr);
}
