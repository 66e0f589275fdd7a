/*
 * Checks the string helpers, mostly by comparing tables of inputs with expected texts: splitting,
 * slicing, joining, number formatting, printf-style formatting and byte copies. Results are
 * CTString values, except for pcNewString, whose buffer the caller must release. clFormatText and
 * clLoadText take ids of the resource string table, and an id without a row gives an empty text,
 * not an error.
 */
#include "core/TStringOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using CTStringOps::clSlice;
using CTStringOps::clSplit;

TEST(TStringOps, SplitKeepsEmptyFields)
{
    using V = std::vector<CTString>;
    // Each character of pcDelimiters separates by itself, and n separators give n + 1 fields:
    // "a,,b," has three and gives four. The empty text is the exception and gives no field at all.
    struct {
        const char* pcText;
        const char* pcDelimiters;
        V aclFields;
    } astCases[] = {
        {"a,,b,", ",", V{"a", "", "b", ""}},
        {"", ",", V{}},
        {",", ",", V{"", ""}},
        {",a", ",", V{"", "a"}},
        {"12:30;5", ":;", V{"12", "30", "5"}},
        {"abc", ",", V{"abc"}},
        {"$GPGGA,123519,,N,*47", ",", V{"$GPGGA", "123519", "", "N", "*47"}},
    };
    for (const auto& stCase : astCases)
        EXPECT_EQ(clSplit(stCase.pcText, stCase.pcDelimiters), stCase.aclFields) << stCase.pcText;
}

TEST(TStringOps, SliceCountsInclusivelyAndWraps)
{
    // The length is uiLast - uiFirst + 1 in 32-bit unsigned arithmetic. 1 to 3 gives 3 characters
    // and 3 to 2 gives none. 3 to 1 wraps to 4294967295, which means the rest of the text, and 0
    // to UINT32_MAX wraps to 0. A start at the end of the text gives an empty result.
    struct {
        uint32_t uiFirst, uiLast;
        const char* pcResult;
    } astCases[] = {
        {1, 3, "bcd"}, {3, 2, ""}, {3, 1, "def"}, {6, 9, ""}, {2, 100, "cdef"}, {0, 0, "a"}, {0, UINT32_MAX, ""},
    };
    for (const auto& stCase : astCases)
        EXPECT_EQ(clSlice("abcdef", stCase.uiFirst, stCase.uiLast), stCase.pcResult) << stCase.uiFirst << ".." << stCase.uiLast;
}

TEST(TStringOps, StripPrefixAndJoin)
{
    EXPECT_EQ(CTStringOps::clStrip(" \t \t"), "");
    EXPECT_EQ(CTStringOps::clStrip(" a b \r\n"), "a b");
    EXPECT_EQ(CTStringOps::clStrip("\fx"), "x");
    EXPECT_TRUE(CTStringOps::bStartsWith("anything", ""));
    EXPECT_TRUE(CTStringOps::bStartsWith("", ""));
    EXPECT_TRUE(CTStringOps::bStartsWith("tags/x", "tags/"));
    EXPECT_FALSE(CTStringOps::bStartsWith("ab", "abc"));
    EXPECT_EQ(CTStringOps::clJoin({}, ","), "");
    EXPECT_EQ(CTStringOps::clJoin({"a"}, ","), "a");
    EXPECT_EQ(CTStringOps::clJoin({"a", "", "b"}, ", "), "a, , b");
}

TEST(TStringOps, ToStringInAnyBase)
{
    EXPECT_EQ(CTStringOps::clToString(255, 16, false), "ff");
    EXPECT_EQ(CTStringOps::clToString(255, 16, true), "FF");
    // A negative number is written as a sign and its magnitude, not as two's complement bits.
    EXPECT_EQ(CTStringOps::clToString(-10, 2, false), "-1010");
    EXPECT_EQ(CTStringOps::clToString(0, 10, false), "0");
    // The magnitude 2147483648 does not fit an int32_t, so negating the value in that type would
    // overflow.
    EXPECT_EQ(CTStringOps::clToString(INT32_MIN, 10, false), "-2147483648");
    EXPECT_EQ(CTStringOps::clToString(35, 36, true), "Z");
}

TEST(TStringOps, FormattedTextsComeBackWhole)
{
    // Lengths from empty to 100000, with several close together around 128, would show a result
    // cut at a fixed size or short by one character.
    for (size_t uiLength : {0u, 1u, 127u, 128u, 129u, 130u, 1000u, 100000u}) {
        CTString clPart(uiLength, 'x');
        CTString clText = CTStringOps::clFormatString("%s", clPart.c_str());
        EXPECT_EQ(clText, clPart) << uiLength;
    }
    EXPECT_EQ(CTStringOps::clFormatString("%d-%s", 42, "ok"), "42-ok");
    // An embedded zero byte stays part of the text.
    EXPECT_EQ(CTStringOps::clFormatString("a%cb", 0), CTString("a\0b", 3));
    // The decimals come before the width: two decimals, padded on the left to seven characters. A
    // width of 0 below means no padding.
    EXPECT_EQ(CTStringOps::clDoubleToString(3.14159, 2, 7), "   3.14");
    EXPECT_EQ(CTStringOps::clFloatToString(-1.5f, 1, 0), "-1.5");
}

TEST(TStringOps, FormatTextUsesTheFixedFormatOfTheId)
{
    // Id 35 is "%.2lf %s"; its result of 1000 and more characters comes back whole.
    CTString clLong(1000, 'm');
    EXPECT_EQ(CTStringOps::clFormatText(35, 2.5, "m"), "2.50 m");
    EXPECT_EQ(CTStringOps::clFormatText(35, 1.0, clLong.c_str()), "1.00 " + clLong);
    CTString clExact(123, 'y'); // "1.00 " + 123 = 128 characters
    EXPECT_EQ(CTStringOps::clFormatText(35, 1.0, clExact.c_str()).size(), 128u);
    EXPECT_EQ(CTStringOps::clFormatText(254, 1), "");
    EXPECT_EQ(CTStringOps::clFormatText(-1, 1), "");
}

TEST(TStringOps, LoadText)
{
    EXPECT_EQ(CTStringOps::clLoadText(15), "Febuary");
    EXPECT_EQ(CTStringOps::clLoadText(254), "");
    // 16999 is neither a row number nor a resource id paired with a row.
    EXPECT_EQ(CTStringOps::clLoadText(16999), "");
}

TEST(TStringOps, CleanFloatTexts)
{
    // With iDecimals at -1 the significant digits decide, so 0.012345 with three of them gives
    // 0.0123. With iDecimals at 1, 1.23456 stops at 1.2 although three significant digits would
    // give 1.23. For the first row, 12345.678 + 0.49 is 12346.168, cut to 12346; the negative one
    // becomes -12345.188 and is cut to -12345. 99.96 gains a digit when it is rounded to one
    // decimal.
    struct {
        float fValue;
        int iMaxLength, iSignificant, iDecimals;
        const char* pcResult;
    } astCases[] = {
        {12345.678f, 10, 3, 1, "12346"},   // more integer digits than significant ones
        {-12345.678f, 10, 3, 1, "-12345"}, // + 0.49 then truncation toward zero
        {0.012345f, 10, 3, -1, "0.0123"},
        {1.23456f, 10, 3, 1, "1.2"},
        {123456.0f, 4, 3, 1, "1e+0"},      // "1e+05" cut to four characters
        {0.5f, 10, 2, 2, "0.50"},
        {99.96f, 10, 3, 1, "100.0"},
    };
    for (const auto& stCase : astCases)
        EXPECT_EQ(CTStringOps::clFloatToCleanString(stCase.fValue, stCase.iMaxLength, stCase.iSignificant, stCase.iDecimals),
                  stCase.pcResult)
            << stCase.fValue;
    // Beyond the int range the whole number is still printed in full.
    EXPECT_EQ(CTStringOps::clFloatToCleanString(3.0e38f, 50, 3, 1).size(), 39u);
    // Not finite or no room: no crash, a short text.
    EXPECT_EQ(CTStringOps::clFloatToCleanString(1.0f / 0.0f, 10, 3, 1), "inf");
    EXPECT_EQ(CTStringOps::clFloatToCleanString(2.5f, 0, 3, 1), "");
}

TEST(TStringOps, CopiesAndConversionsKeepBytes)
{
    EXPECT_EQ(CTStringOps::clCvtUTF8("h\xc3\xa9llo"), "h\xc3\xa9llo");
    EXPECT_EQ(CTStringOps::clCvtANSI("abcdef", 3), "abc");
    EXPECT_EQ(CTStringOps::clCvtUTF8(nullptr), "");
    // A lone 0xE9 byte is not valid UTF-8, yet it comes back unchanged: the call copies bytes and
    // converts nothing.
    EXPECT_EQ(CTStringOps::clToUTF8("\xe9"), "\xe9");
    // The 5 asks for spare bytes beyond the text. Together with "abc" and its terminator that
    // makes 9, exactly what "abcdefgh" needs.
    char* pcCopy = CTStringOps::pcNewString("abc", 5);
    ASSERT_NE(pcCopy, nullptr);
    EXPECT_STREQ(pcCopy, "abc");
    std::strcat(pcCopy, "defgh"); // the spare bytes are usable
    EXPECT_STREQ(pcCopy, "abcdefgh");
    delete[] pcCopy;
}
