// Application-rate conversion between the console's common rate units, and the display
// formatters of lengths, areas, weights, rates, speeds, temperatures, dates and durations.
#pragma once

#include <cstdint>

// Degrees Celsius to degrees Fahrenheit.
double dCelsiusToFahrenheit(double dCelsius);

class CUnitsCalculator {
public:
    // Units a rate is made of; each has a quantity type (count, mass in kg, volume in litres,
    // area in hectares, time in hours) and a factor to that type's base unit. 6, 7 and 9 have
    // no row.
    enum EFundamentalUnit : int32_t {
        I_COUNT = 0,
        I_POUND = 1,
        I_KILOGRAM = 2,
        I_US_TON = 3,
        I_METRIC_TON = 4,
        I_US_FLUID_OUNCE = 5,
        I_US_GALLON = 8,
        I_HUNDRED_POUNDS = 10,
        I_MILLILITRE = 11,
        I_LITRE = 12,
        I_TEN_LITRES = 13,
        I_IMPERIAL_GALLON = 14,
        I_ACRE = 15,
        I_SQUARE_FOOT = 16,
        I_HECTARE = 17,
        I_HUNDREDTH_HECTARE = 18,
        I_HOUR = 19,
        I_MINUTE = 20,
        I_BUSHEL = 21,
        I_THOUSAND = 22,
        I_HUNDRED = 23,
        I_END_OF_UNITS = 24,
    };

    // Common rate units, stored with applied records by their code texts ("U_LBS_AC").
    enum ECommonUnits : int32_t {
        U_LBS_AC = 0,
        U_UST_AC = 1,
        U_MET_HA = 2,
        U_KG_HA = 3,
        U_USG_AC = 4,
        U_OZ_AC = 5,
        U_DRYOZ_AC = 8,
        U_IMG_AC = 9,
        U_PNT_AC = 10,
        U_LITER_HA = 11,
        U_MILLT_HA = 12,
        U_SEEDS_AC = 13,
        U_COUNT_AC = 14,
        U_SEEDS_HA = 15,
        U_COUNT_HA = 16,
        U_PERCENT = 17,   // "U_%"
        U_QUANT_AC = 18,  // also every unknown code text
        U_USG_MIN = 19,   // no code text
        U_LITER_MIN = 20, // no code text
        U_BU_AC = 21,     // no code text
        U_CWT_AC = 22,    // no code text
        U_KSEED_AC = 23,
        U_KSEED_HA = 24,
        U_DSEED_AC = 25,
        U_DSEED_HA = 26,
        U_DRYOZ_1000FT = 27,
    };

    static constexpr int I_NUMERATOR = 0;
    static constexpr int I_DENOMINATOR = 1;
    // Buffer size for vGetCodeText (14 characters and the zero).
    static constexpr int I_CODE_TEXT_SIZE = 15;

    CUnitsCalculator();

    // Takes a pair of units of one side into the conversion factor; 0 when taken, 1 when it
    // cannot be (no row, different types on the denominator, mass and volume without a
    // density). A calculator is meant for one conversion: calls accumulate.
    int iSetInOutUnits(int iNumerOrDenom, EFundamentalUnit eInUnit, EFundamentalUnit eOutUnit);
    int iSetCommonUnits(ECommonUnits eFrom, ECommonUnits eTo);
    // Product density in kg per litre, above 0.
    void vSetDensity(double dDensity);
    // Both sides must be set.
    double dConvert(double dValue) const;
    double dCnvBack(double dValue) const;

    static EFundamentalUnit eGetNumeratorUnit(ECommonUnits eCode);
    static EFundamentalUnit eGetDenominatorUnit(ECommonUnits eCode);
    // Code of a code text; U_QUANT_AC for any other text.
    static void vGetCode(ECommonUnits& eCode, const char* acUnitString);
    // Code text of a code into a buffer of I_CODE_TEXT_SIZE bytes ("U_QUANT_AC" for codes without one).
    static void vGetCodeText(char* pacBuffer, ECommonUnits eCode);
    // Display label of a code: at most iLength characters and a zero (iLength + 1 bytes).
    static void vGetUnitsText(char* pacBuffer, ECommonUnits eCode, int iLength);

    // Formatters: the whole text is formatted, then at most iLength - 1 characters of it are
    // copied into the buffer and terminated. bMetric selects metric or imperial units. The
    // result is the buffer.
    static char* pacFormatLength(double dMeters, char* pacBuffer, int iLength, bool bMetric, bool bLargeUnits);
    static char* pacFormatSmallLength(double dMeters, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatArea(double dSquareMeters, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatAreaRate(double dSquareMetersPerHour, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatWeight(double dKilograms, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatRate(double dKilogramsPerHectare, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatSpeed(double dKmPerHour, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatTemperature(double dCelsius, char* pacBuffer, int iLength, bool bMetric);
    static char* pacFormatDate(int iMonth, int iDay, int iYear, char* pacBuffer, int iLength);
    static char* pacFormatLongDate(int iMonth, int iDay, int iYear, char* pacBuffer, int iLength);
    static char* pacFormatHourMinute(int iHours, int iMinutes, char* pacBuffer, int iLength);
    static char* pacFormatMinutesHMS(double dMinutes, char* pacBuffer, int iLength);
    static char* pacFormatSecondsHMS(uint32_t uiSeconds, char* pacBuffer, int iLength);

private:
    int32_t iNumerTypesSet;
    int32_t iDenomTypesSet;
    int32_t iDensitySet;
    double dFactor;
    double dDensityFactor;
    double dDensity; // kg per litre
};
