/*
 * Converts application rates between units by table-driven factors, and turns metric quantities,
 * dates and durations into display text. A conversion object multiplies one factor together from
 * its numerator pair and its denominator pair; a density, when mass and volume have to meet, must
 * be given before the numerator pair, and both pairs must be taken before a value is converted.
 * Common rate codes are row numbers of a static table that yields their two units, code text and
 * label. The formatters keep no state: they take metric input, convert it when imperial output is
 * asked for, build the whole text and cut it to the caller's buffer.
 */
#include "core/UnitsCalculator.h"

#include "core/TStringOps.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>

// Scales before shifting, so 20 degrees gives 20 * 1.8 + 32 = 68.
double dCelsiusToFahrenheit(double dCelsius)
{
    return dCelsius * 1.8 + 32.0;
}

namespace {

// Quantity types of the fundamental units.
enum EType { I_TYPE_NONE = -1, I_TYPE_COUNT = 0, I_TYPE_MASS = 1, I_TYPE_VOLUME = 2, I_TYPE_AREA = 3, I_TYPE_TIME = 4 };

// One row per fundamental unit. Two units convert into each other directly when their types match,
// by the ratio of their factors.
struct SFundamental {
    EType eType;
    double dFactor; // to the type's base unit: kg, litre, hectare, hour
};

// Indexed by EFundamentalUnit, so the row order must follow the enum. The I_TYPE_NONE rows hold
// the places of 6, 7 and 9; their factor of 0.0 must not reach a division, which the type test in
// iSetInOutUnits ensures.
const SFundamental s_astFundamental[CUnitsCalculator::I_END_OF_UNITS] = {
    {I_TYPE_COUNT, 1.0},                  // count
    {I_TYPE_MASS, 0.45359237},            // pound
    {I_TYPE_MASS, 1.0},                   // kilogram
    {I_TYPE_MASS, 0.45359237 * 2000.0},   // US ton
    {I_TYPE_MASS, 1000.0},                // metric ton
    {I_TYPE_VOLUME, 0.0295735},           // US fluid ounce
    {I_TYPE_NONE, 0.0},
    {I_TYPE_NONE, 0.0},
    {I_TYPE_VOLUME, 3.78541},             // US gallon
    {I_TYPE_NONE, 0.0},
    {I_TYPE_MASS, 0.45359237 * 100.0},    // hundred pounds
    {I_TYPE_VOLUME, 0.001},               // millilitre
    {I_TYPE_VOLUME, 1.0},                 // litre
    {I_TYPE_VOLUME, 10.0},                // ten litres
    {I_TYPE_VOLUME, 4.546},               // imperial gallon
    {I_TYPE_AREA, 0.40469},               // acre
    {I_TYPE_AREA, 9.29036e-06},           // square foot
    {I_TYPE_AREA, 1.0},                   // hectare
    {I_TYPE_AREA, 0.01},                  // hundredth of a hectare
    {I_TYPE_TIME, 1.0},                   // hour
    {I_TYPE_TIME, 0.01666666667},         // minute
    {I_TYPE_VOLUME, 35.23907},            // bushel
    {I_TYPE_COUNT, 1000.0},               // thousand
    {I_TYPE_COUNT, 100.0},                // hundred
};

using CU = CUnitsCalculator;

// What a common rate code stands for: its two units, its stored text and the source of its display
// label.
struct SCommon {
    const char* pacCodeText;          // null: none
    CU::EFundamentalUnit eNumerator;
    CU::EFundamentalUnit eDenominator;
    int iLabelId;                     // legacy text id of the label, 0 when pacLabel is used
    const char* pacLabel;
};

// Label shared by the rows that have no text of their own and by codes outside the table.
const int I_LABEL_OTHER = 16308;

// Indexed by ECommonUnits: vGetCode turns a row number straight into a code, so a row may not be
// moved or removed. Rows 6 and 7 have no enumerator and only keep the later rows in place.
const SCommon s_astCommon[] = {
    {"U_LBS_AC", CU::I_POUND, CU::I_ACRE, 16288, nullptr},
    {"U_UST_AC", CU::I_US_TON, CU::I_ACRE, 16289, nullptr},
    {"U_MET_HA", CU::I_METRIC_TON, CU::I_HECTARE, 16290, nullptr},
    {"U_KG_HA", CU::I_KILOGRAM, CU::I_HECTARE, 16304, nullptr},
    {"U_USG_AC", CU::I_US_GALLON, CU::I_ACRE, 16291, nullptr},
    {"U_OZ_AC", CU::I_US_FLUID_OUNCE, CU::I_ACRE, 16292, nullptr},
    {nullptr, CU::I_COUNT, CU::I_ACRE, I_LABEL_OTHER, nullptr},
    {nullptr, CU::I_COUNT, CU::I_ACRE, I_LABEL_OTHER, nullptr},
    {"U_DRYOZ_AC", CU::I_COUNT, CU::I_ACRE, 16293, nullptr},
    {"U_IMG_AC", CU::I_IMPERIAL_GALLON, CU::I_ACRE, 16294, nullptr},
    {"U_PNT_AC", CU::I_COUNT, CU::I_ACRE, I_LABEL_OTHER, nullptr},
    {"U_LITER_HA", CU::I_LITRE, CU::I_HECTARE, 16302, nullptr},
    {"U_MILLT_HA", CU::I_MILLILITRE, CU::I_HECTARE, 16303, nullptr},
    {"U_SEEDS_AC", CU::I_COUNT, CU::I_ACRE, 16295, nullptr},
    {"U_COUNT_AC", CU::I_COUNT, CU::I_ACRE, 16297, nullptr},
    {"U_SEEDS_HA", CU::I_COUNT, CU::I_HECTARE, 16300, nullptr},
    {"U_COUNT_HA", CU::I_COUNT, CU::I_HECTARE, 16298, nullptr},
    {"U_%", CU::I_COUNT, CU::I_COUNT, 16305, nullptr},
    {"U_QUANT_AC", CU::I_COUNT, CU::I_ACRE, 16299, nullptr},
    {nullptr, CU::I_US_GALLON, CU::I_MINUTE, 16307, nullptr},
    {nullptr, CU::I_LITRE, CU::I_MINUTE, 16306, nullptr},
    {nullptr, CU::I_BUSHEL, CU::I_ACRE, I_LABEL_OTHER, nullptr},
    {nullptr, CU::I_HUNDRED_POUNDS, CU::I_ACRE, I_LABEL_OTHER, nullptr},
    {"U_KSEED_AC", CU::I_THOUSAND, CU::I_ACRE, 16296, nullptr},
    {"U_KSEED_HA", CU::I_THOUSAND, CU::I_HECTARE, 16301, nullptr},
    {"U_DSEED_AC", CU::I_HUNDRED, CU::I_ACRE, 0, "100/Ac"},
    {"U_DSEED_HA", CU::I_HUNDRED, CU::I_HECTARE, 0, "100/Ha"},
    {"U_DRYOZ_1000FT", CU::I_COUNT, CU::I_ACRE, 16352, nullptr},
};
const int I_COMMON_COUNT = sizeof(s_astCommon) / sizeof(s_astCommon[0]);
// Stands in for a code outside the table: count per acre with the general label, and no code text,
// so vGetCodeText writes "U_QUANT_AC" for it.
const SCommon s_stOther = {nullptr, CU::I_COUNT, CU::I_ACRE, I_LABEL_OTHER, nullptr};

// The enum has a signed 32-bit base and may carry a number that is no enumerator, so both ends are
// checked before indexing.
const SCommon& stCommon(CU::ECommonUnits eCode)
{
    return (eCode >= 0 && eCode < I_COMMON_COUNT) ? s_astCommon[eCode] : s_stOther;
}

// Legacy text ids of the formats, labels and month names.
enum ETextId {
    I_LABEL_MILES = 16309,
    I_LABEL_FEET = 16310,
    I_LABEL_KILOMETERS = 16311,
    I_LABEL_METERS = 16312,
    I_FORMAT_LENGTH = 16313,
    I_FORMAT_ACRES = 16314,
    I_FORMAT_HECTARES = 16315,
    I_FORMAT_POUNDS = 16316,
    I_FORMAT_KILOGRAMS = 16317,
    I_FORMAT_POUNDS_PER_ACRE = 16318,
    I_FORMAT_KG_PER_HECTARE = 16319,
    I_LABEL_INCHES = 16320,
    I_FORMAT_SMALL_LENGTH = 16321,
    I_FORMAT_ACRES_PER_HOUR = 16322,
    I_FORMAT_HECTARES_PER_HOUR = 16323,
    // Base for adding a month number of 1 to 12: March is 16323 + 3 = 16326. The base itself is
    // the id of the hectares per hour format, so month 0 must not be looked up.
    I_MONTH_BEFORE_JANUARY = 16323, // + month number
    I_FORMAT_FAHRENHEIT = 17088,
    I_FORMAT_CELSIUS = 17089,
    I_FORMAT_MILES_PER_HOUR = 17090,
    I_FORMAT_KM_PER_HOUR = 17091,
};

const double D_FEET_PER_METER = 3.280839895;
const double D_INCHES_PER_METER = 39.37007874;
const double D_FEET_PER_MILE = 5280.0;
const double D_HECTARES_PER_SQUARE_METER = 0.0001;
const double D_ACRES_PER_SQUARE_METER = 0.000247105381465;
const double D_KILOGRAMS_PER_POUND = 0.45359237;
// Same value as the acre row of s_astFundamental, so pacFormatRate and a calculator set from
// kilograms per hectare to pounds per acre agree. A change to one needs the other.
const double D_HECTARES_PER_ACRE = 0.40469;
const double D_MILES_PER_KILOMETER = 0.621371192;

// At most iLength - 1 characters of the text, always terminated.
char* pacCopyOut(const CTString& clText, char* pacBuffer, int iLength)
{
    // Without room for even the terminator nothing is written, and the caller gets its pointer
    // back as it was.
    if (pacBuffer == nullptr || iLength <= 0)
        return pacBuffer;
    // One byte is kept for the terminator: with iLength 5 the text "12.5 ft" becomes "12.5".
    size_t uiCopy = std::min(clText.size(), static_cast<size_t>(iLength) - 1);
    std::memcpy(pacBuffer, clText.data(), uiCopy);
    pacBuffer[uiCopy] = '\0';
    // Writes the last byte of the stated size even for a short text, so iLength may not exceed the
    // real buffer.
    pacBuffer[iLength - 1] = '\0';
    return pacBuffer;
}

} // namespace

// The factors start at 1.0 because later calls multiply into them. The density of 0.0 is not used
// until vSetDensity raises its flag.
CUnitsCalculator::CUnitsCalculator()
    : iNumerTypesSet(0)
    , iDenomTypesSet(0)
    , iDensitySet(0)
    , dFactor(1.0)
    , dDensityFactor(1.0)
    , dDensity(0.0)
{
}

// The numerator multiplies by in/out and the denominator by out/in. Pounds per acre to kilograms
// per hectare gives 0.45359237 / 1.0 for the numerator, then / 0.40469 * 1.0 for the denominator,
// about 1.12084 in all. A refused pair leaves the factors and flags as they were.
int CUnitsCalculator::iSetInOutUnits(int iNumerOrDenom, EFundamentalUnit eInUnit, EFundamentalUnit eOutUnit)
{
    assert(iNumerOrDenom == I_NUMERATOR || iNumerOrDenom == I_DENOMINATOR);
    assert(eInUnit < I_END_OF_UNITS);
    assert(eOutUnit < I_END_OF_UNITS);
    const bool bNumerator = iNumerOrDenom == I_NUMERATOR;
    // Equal units need neither a row nor a density; the side is marked as set and the factor stays
    // unchanged.
    if (eInUnit == eOutUnit) {
        (bNumerator ? iNumerTypesSet : iDenomTypesSet) = 1;
        return 0;
    }
    // The asserts above check only the upper end; a negative unit is refused here, before it can
    // index the table.
    if (eInUnit < 0 || eOutUnit < 0)
        return 1;
    const SFundamental& stIn = s_astFundamental[eInUnit];
    const SFundamental& stOut = s_astFundamental[eOutUnit];
    if (stIn.eType == I_TYPE_NONE || stOut.eType == I_TYPE_NONE)
        return 1;
    if (stIn.eType == stOut.eType) {
        if (bNumerator) {
            dFactor = dFactor * stIn.dFactor / stOut.dFactor;
            iNumerTypesSet = 1;
        } else {
            dFactor = dFactor / stIn.dFactor * stOut.dFactor;
            iDenomTypesSet = 1;
        }
        return 0;
    }
    // Only a numerator may change its type, and only with a known density. A denominator such as
    // acre against minute has no common measure here.
    if (!bNumerator || !iDensitySet)
        return 1;
    // Mass and volume meet through the product density (kg per litre).
    if (stIn.eType == I_TYPE_VOLUME && stOut.eType == I_TYPE_MASS)
        dDensityFactor *= dDensity;
    else if (stIn.eType == I_TYPE_MASS && stOut.eType == I_TYPE_VOLUME)
        dDensityFactor /= dDensity;
    else
        return 1;
    // The density sits in its own factor, so this one holds just the unit ratio. US gallons to
    // pounds at 1.2 kg per litre: 3.78541 / 0.45359237 = 8.3454 here and 1.2 in dDensityFactor, so
    // one gallon gives about 10.01 pounds.
    dFactor = dFactor * stIn.dFactor / stOut.dFactor;
    iNumerTypesSet = 1;
    return 0;
}

// Stops at the first refused side. When the denominator is the one refused, the numerator's factor
// has already been taken in, so the object should be dropped rather than set again.
int CUnitsCalculator::iSetCommonUnits(ECommonUnits eFrom, ECommonUnits eTo)
{
    int iResult = iSetInOutUnits(I_NUMERATOR, eGetNumeratorUnit(eFrom), eGetNumeratorUnit(eTo));
    if (iResult == 0)
        iResult = iSetInOutUnits(I_DENOMINATOR, eGetDenominatorUnit(eFrom), eGetDenominatorUnit(eTo));
    return iResult;
}

// Affects only numerator pairs taken afterwards, since the density is multiplied in by
// iSetInOutUnits and not by dConvert.
void CUnitsCalculator::vSetDensity(double dNewDensity)
{
    assert(dNewDensity > 0);
    dDensity = dNewDensity;
    iDensitySet = 1;
}

double CUnitsCalculator::dConvert(double dValue) const
{
    assert(iNumerTypesSet);
    assert(iDenomTypesSet);
    return dValue * dFactor * dDensityFactor;
}

// Divides by the same product dConvert multiplies by, so one setup serves both directions.
double CUnitsCalculator::dCnvBack(double dValue) const
{
    assert(iNumerTypesSet);
    assert(iDenomTypesSet);
    return dValue / (dFactor * dDensityFactor);
}

CUnitsCalculator::EFundamentalUnit CUnitsCalculator::eGetNumeratorUnit(ECommonUnits eCode)
{
    return stCommon(eCode).eNumerator;
}

CUnitsCalculator::EFundamentalUnit CUnitsCalculator::eGetDenominatorUnit(ECommonUnits eCode)
{
    return stCommon(eCode).eDenominator;
}

void CUnitsCalculator::vGetCode(ECommonUnits& eCode, const char* acUnitString)
{
    // Set before the search, so a text that matches no row also leaves with this code.
    eCode = U_QUANT_AC;
    // The code text comes from data files: an empty or overlong one is an unknown code.
    const size_t uiLength = acUnitString != nullptr ? std::strlen(acUnitString) : 0;
    // The longest code text, "U_DRYOZ_1000FT", has 14 characters, so a length of 15 or more cannot
    // match. A null pointer counts as length 0.
    if (uiLength == 0 || uiLength >= static_cast<size_t>(I_CODE_TEXT_SIZE)) {
        std::fprintf(stderr, "CUnitsCalculator: rate unit code of %zu characters taken as U_QUANT_AC\n", uiLength);
        return;
    }
    // The comparison is exact, including case. Rows without a code text are skipped because strcmp
    // may not be given a null pointer.
    for (int i = 0; i < I_COMMON_COUNT; ++i)
        if (s_astCommon[i].pacCodeText != nullptr && std::strcmp(s_astCommon[i].pacCodeText, acUnitString) == 0) {
            eCode = static_cast<ECommonUnits>(i);
            return;
        }
}

void CUnitsCalculator::vGetCodeText(char* pacBuffer, ECommonUnits eCode)
{
    const char* pacText = stCommon(eCode).pacCodeText;
    pacCopyOut(pacText != nullptr ? pacText : "U_QUANT_AC", pacBuffer, I_CODE_TEXT_SIZE);
}

void CUnitsCalculator::vGetUnitsText(char* pacBuffer, ECommonUnits eCode, int iLength)
{
    const SCommon& stEntry = stCommon(eCode);
    CTString clLabel = stEntry.pacLabel != nullptr ? CTString(stEntry.pacLabel) : CTStringOps::clLoadText(stEntry.iLabelId);
    // Here iLength counts characters without the terminator, unlike in the formatters, hence the
    // added 1.
    pacCopyOut(clLabel, pacBuffer, iLength + 1);
}

char* CUnitsCalculator::pacFormatLength(double dMeters, char* pacBuffer, int iLength, bool bMetric, bool bLargeUnits)
{
    double dValue;
    int iLabel;
    if (bMetric) {
        const bool bKilometers = bLargeUnits && dMeters > 1000.0;
        dValue = bKilometers ? dMeters / 1000.0 : dMeters;
        iLabel = bKilometers ? I_LABEL_KILOMETERS : I_LABEL_METERS;
    } else {
        const double dFeet = dMeters * D_FEET_PER_METER;
        const bool bMiles = bLargeUnits && dFeet >= D_FEET_PER_MILE;
        dValue = bMiles ? dFeet / D_FEET_PER_MILE : dFeet;
        iLabel = bMiles ? I_LABEL_MILES : I_LABEL_FEET;
    }
    CTString clLabel = CTStringOps::clLoadText(iLabel);
    return pacCopyOut(CTStringOps::clFormatText(I_FORMAT_LENGTH, dValue, clLabel.c_str()), pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatSmallLength(double dMeters, char* pacBuffer, int iLength, bool bMetric)
{
    const double dValue = bMetric ? dMeters : dMeters * D_INCHES_PER_METER;
    CTString clLabel = CTStringOps::clLoadText(bMetric ? I_LABEL_METERS : I_LABEL_INCHES);
    return pacCopyOut(CTStringOps::clFormatText(I_FORMAT_SMALL_LENGTH, dValue, clLabel.c_str()), pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatArea(double dSquareMeters, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric ? CTStringOps::clFormatText(I_FORMAT_HECTARES, dSquareMeters * D_HECTARES_PER_SQUARE_METER)
                              : CTStringOps::clFormatText(I_FORMAT_ACRES, dSquareMeters * D_ACRES_PER_SQUARE_METER);
    return pacCopyOut(clText, pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatAreaRate(double dSquareMetersPerHour, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric
        ? CTStringOps::clFormatText(I_FORMAT_HECTARES_PER_HOUR, dSquareMetersPerHour * D_HECTARES_PER_SQUARE_METER)
        : CTStringOps::clFormatText(I_FORMAT_ACRES_PER_HOUR, dSquareMetersPerHour * D_ACRES_PER_SQUARE_METER);
    return pacCopyOut(clText, pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatWeight(double dKilograms, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric ? CTStringOps::clFormatText(I_FORMAT_KILOGRAMS, dKilograms)
                              : CTStringOps::clFormatText(I_FORMAT_POUNDS, dKilograms / D_KILOGRAMS_PER_POUND);
    return pacCopyOut(clText, pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatRate(double dKilogramsPerHectare, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric
        ? CTStringOps::clFormatText(I_FORMAT_KG_PER_HECTARE, dKilogramsPerHectare)
        : CTStringOps::clFormatText(I_FORMAT_POUNDS_PER_ACRE, dKilogramsPerHectare / D_KILOGRAMS_PER_POUND * D_HECTARES_PER_ACRE);
    return pacCopyOut(clText, pacBuffer, iLength);
}

// The imperial value is rounded to single precision before formatting, which can change its late
// digits; the metric value is passed on unrounded.
char* CUnitsCalculator::pacFormatSpeed(double dKmPerHour, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric ? CTStringOps::clFormatText(I_FORMAT_KM_PER_HOUR, dKmPerHour)
                              : CTStringOps::clFormatText(I_FORMAT_MILES_PER_HOUR,
                                                          static_cast<double>(static_cast<float>(dKmPerHour * D_MILES_PER_KILOMETER)));
    return pacCopyOut(clText, pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatTemperature(double dCelsius, char* pacBuffer, int iLength, bool bMetric)
{
    CTString clText = bMetric ? CTStringOps::clFormatText(I_FORMAT_CELSIUS, dCelsius)
                              : CTStringOps::clFormatText(I_FORMAT_FAHRENHEIT,
                                                          static_cast<double>(static_cast<float>(dCelsiusToFahrenheit(dCelsius))));
    return pacCopyOut(clText, pacBuffer, iLength);
}

// Month and day are not padded but the two-digit year is: month 3, day 7, 2005 gives "3/7/05".
char* CUnitsCalculator::pacFormatDate(int iMonth, int iDay, int iYear, char* pacBuffer, int iLength)
{
    return pacCopyOut(CTStringOps::clFormatString("%d/%d/%02d", iMonth, iDay, iYear % 100), pacBuffer, iLength);
}

// A month outside 1 to 12 gives an empty name, so the text then starts with the blank before the
// day.
char* CUnitsCalculator::pacFormatLongDate(int iMonth, int iDay, int iYear, char* pacBuffer, int iLength)
{
    // Only 1-12 name a month; the ids around them are other texts.
    CTString clMonth = (iMonth >= 1 && iMonth <= 12) ? CTStringOps::clLoadText(I_MONTH_BEFORE_JANUARY + iMonth) : CTString();
    return pacCopyOut(CTStringOps::clFormatString("%s %d, %d", clMonth.c_str(), iDay, iYear), pacBuffer, iLength);
}

char* CUnitsCalculator::pacFormatHourMinute(int iHours, int iMinutes, char* pacBuffer, int iLength)
{
    return pacCopyOut(CTStringOps::clFormatString("%02d:%02d", iHours, iMinutes), pacBuffer, iLength);
}

// Fractions of a second are cut off, not rounded: 90.5 minutes are 5430 seconds, "01:30:30". The
// range tests come before the cast because converting a double outside the target range is
// undefined; negative values and NaN fail both tests and stay 0.
char* CUnitsCalculator::pacFormatMinutesHMS(double dMinutes, char* pacBuffer, int iLength)
{
    // Whole seconds, held inside the unsigned 32-bit range (a NaN counts as 0).
    const double dSeconds = dMinutes * 60.0;
    uint32_t uiSeconds = 0;
    if (dSeconds >= 4294967295.0)
        uiSeconds = 4294967295u;
    else if (dSeconds > 0.0)
        uiSeconds = static_cast<uint32_t>(dSeconds);
    return pacFormatSecondsHMS(uiSeconds, pacBuffer, iLength);
}

// Hours are not wrapped into days and may take more than two digits; the largest input gives
// "1193046:28:15".
char* CUnitsCalculator::pacFormatSecondsHMS(uint32_t uiSeconds, char* pacBuffer, int iLength)
{
    unsigned long ulHours = 0;
    unsigned long ulMinutes = 0;
    unsigned long ulSeconds = uiSeconds;
    if (uiSeconds >= 60) {
        ulMinutes = uiSeconds / 60;
        ulSeconds = uiSeconds % 60;
        if (ulMinutes >= 60) {
            ulHours = uiSeconds / 3600;
            // ulMinutes still holds the total minutes here, so the full hours are taken out: 3725
            // seconds are 62 minutes and 5 seconds, then 62 - 60 = 2, giving "01:02:05".
            ulMinutes -= ulHours * 60;
        }
    }
    return pacCopyOut(CTStringOps::clFormatString("%02lu:%02lu:%02lu", ulHours, ulMinutes, ulSeconds), pacBuffer, iLength);
}
