/*
 * Checks the slope-and-intercept geometry together with the small numeric, time and text helpers
 * that share its header. The geometry works with tolerances, so many cases come in pairs, one just
 * inside a limit and one just outside. Functions that can fail return false, and the tests preset
 * their outputs in several places to show that a failure leaves them alone. The locale test
 * changes process-wide state and has to put it back.
 */
#include "geometry/SlopeForm.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

namespace {
constexpr double PI = CompGeom::I_PI;
}

TEST(SlopeForm, IntersectLinesBoundedAndInfinite)
{
    struct {
        line a, b;
        // bTolerant lets a crossing on the border of a segment's box count; bLineA and bLineB lift
        // the bounds of the one or the other segment.
        bool bTolerant, bLineA, bLineB;
        bool bHit;
        xy stAt;
    } const astCases[] = {
        // The crossing lies on the edge of the horizontal segment's flat box.
        {line(0, 0, 10, 0), line(5, -5, 5, 5), false, false, false, false, xy()},
        {line(0, 0, 10, 0), line(5, -5, 5, 5), true, false, false, true, xy(5, 0)},
        {line(0, 0, 10, 10), line(0, 10, 10, 0), false, false, false, true, xy(5, 5)},
        // Slopes 0 and 0.0005 are parallel even as infinite lines; 0 and 0.002 meet far away.
        {line(0, 0, 10, 0), line(0, 1, 10, 1.005), true, true, true, false, xy()},
        {line(0, 0, 10, 0), line(0, 1, 10, 1.02), true, true, true, true, xy(-500, 0)},
        // Bounded A misses, the same as an infinite line hits.
        {line(0, 0, 1, 1), line(0, 10, 10, 0), true, false, false, false, xy()},
        {line(0, 0, 1, 1), line(0, 10, 10, 0), true, true, false, true, xy(5, 5)},
        {line(3, 0, 3, 9), line(7, 0, 7, 9), true, true, true, false, xy()}, // both vertical
        {line(2, -1, 2, 9), line(0, 1, 10, 3), false, false, false, false, xy()}, // on the vertical's flat box edge
        {line(2, -1, 2, 9), line(0, 1, 10, 3), true, false, false, true, xy(2, 1.4)},
    };
    // For the far crossing, 0 = 1 + 0.002 * x gives x = -500, which is found only because both
    // inputs count as infinite.
    for (const auto& c : astCases) {
        xy stOut(-7, -7);
        EXPECT_EQ(bIntersectLines(c.a, c.b, &stOut, c.bTolerant, c.bLineA, c.bLineB), c.bHit);
        if (c.bHit) {
            EXPECT_NEAR(stOut.x, c.stAt.x, 1e-9);
            EXPECT_NEAR(stOut.y, c.stAt.y, 1e-9);
        } else {
            EXPECT_EQ(stOut, xy(-7, -7)); // untouched
        }
    }
    // The output pointer may be null when only the yes or no matters.
    EXPECT_TRUE(bIntersectLines(line(0, 0, 10, 10), line(0, 10, 10, 0), nullptr, false, false, false));
}

TEST(SlopeForm, OnSegmentAndBisector)
{
    const line l(0, 0, 10, 10);
    // Two conditions hold together: the point is close to the line, 0.0005 off but not 0.002, and
    // within the segment's extent, which rules out (11, 11).
    EXPECT_TRUE(bOnSegment(l, xy(5, 5.0005)));
    EXPECT_FALSE(bOnSegment(l, xy(5, 5.002)));
    EXPECT_FALSE(bOnSegment(l, xy(11, 11)));
    EXPECT_TRUE(bOnSegment(line(4, 0, 4, 8), xy(4.000005, 3))); // vertical: the tolerant box decides
    EXPECT_FALSE(bOnSegment(line(4, 0, 4, 8), xy(4.0005, 3)));

    double m = 0, b = 0;
    xy mid;
    // The return value tells which outputs describe the bisector: 1 for a horizontal one, 2 for a
    // vertical one, which has no slope, and 0 for a slanted one given by m and b.
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(0, 4), &m, &b, &mid), 1);
    EXPECT_EQ(mid, xy(0, 2));
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(4, 0), &m, &b, &mid), 2);
    EXPECT_EQ(mid, xy(2, 0));
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(2, 2), &m, &b, &mid), 0);
    // The points have slope 1, so the bisector has slope -1; through the middle (1, 1) its
    // intercept is 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(m, -1.0);
    EXPECT_DOUBLE_EQ(b, 2.0);
}

TEST(SlopeForm, SlopeHelpers)
{
    xy stX;
    // Slopes only 0.0005 apart count as parallel, so no division by a tiny difference takes place.
    EXPECT_FALSE(bIntersectSlopeLines(1.0, 0.0, 1.0005, 3.0, &stX));
    ASSERT_TRUE(bIntersectSlopeLines(1.0, 0.0, -1.0, 4.0, &stX));
    EXPECT_EQ(stX, xy(2, 2));
    double d = 0;
    // A line this flat counts as horizontal and has no single x for a given y.
    EXPECT_FALSE(bXAtY(0.0005, 1.0, 5.0, &d));
    // The arguments are slope, intercept and y: (5 - 1) / 2 = 2.
    ASSERT_TRUE(bXAtY(2.0, 1.0, 5.0, &d));
    EXPECT_DOUBLE_EQ(d, 2.0);
    vYAtX(2.0, 1.0, 3.0, &d);
    EXPECT_DOUBLE_EQ(d, 7.0);
    // An x difference of about 0.001 already counts as vertical, which has no slope.
    EXPECT_FALSE(bSlope(xy(1, 0), xy(1.001, 5), &d));
    ASSERT_TRUE(bSlope(xy(1, 0), xy(3, 5), &d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    // The perpendicular of a nearly flat line would be nearly vertical, so it is refused.
    EXPECT_FALSE(bPerpendicularSlope(0.001, &d));
    ASSERT_TRUE(bPerpendicularSlope(4.0, &d));
    EXPECT_DOUBLE_EQ(d, -0.25);
    EXPECT_DOUBLE_EQ(dIntercept(xy(2, 7), 3.0), 1.0);
}

TEST(SlopeForm, Bearing)
{
    // Bearings run clockwise from the positive y axis within one turn, so (-1, 1) is 7 * PI / 4
    // and not -PI / 4.
    struct {
        xy to;
        double dBearing;
    } const astCases[] = {
        {xy(1, 1), PI / 4}, {xy(-1, 0), 3 * PI / 2}, {xy(1, 0), PI / 2}, {xy(0, -1), PI},
        {xy(0, 1), 0.0},    {xy(-1, 1), 7 * PI / 4},
    };
    for (const auto& c : astCases)
        EXPECT_NEAR(dBearing(xy(0, 0), c.to), c.dBearing, 1e-12);
    // Equal points have no direction; the answer is 0, not NaN.
    EXPECT_EQ(dBearing(xy(3, 4), xy(3, 4)), 0.0);
}

TEST(SlopeForm, NumericComparisons)
{
    EXPECT_EQ(dMin(1, 2), 1);
    EXPECT_EQ(dMax(1, 2), 2);
    EXPECT_EQ(iMin(-3, 2), -3);
    EXPECT_EQ(iMax(-3, 2), 2);
    EXPECT_TRUE(bNearlyEqual(1.0, 1.5, 0.5)); // the tolerance itself is equal
    EXPECT_FALSE(bNearlyEqual(1.0, 1.6, 0.5));
    EXPECT_TRUE(bNearlyEqualF(1.0f, 1.25f, 0.25f));
    EXPECT_TRUE(bPercentEqual(0.00001f, -0.00005f, 1.0f)); // both count as zero
    // Only one of the values counts as zero here, and that is unequal even at 50 percent.
    EXPECT_FALSE(bPercentEqual(1.0f, 0.00001f, 50.0f));
    // The difference is taken relative to the mean: 1 / 100.5 is 0.995 %, while 2 / 101 is about
    // 1.98 %.
    EXPECT_TRUE(bPercentEqual(100.0f, 101.0f, 1.0f)); // 0.995 %
    EXPECT_FALSE(bPercentEqual(100.0f, 102.0f, 1.0f));
    EXPECT_NEAR(dCircleArea(2.0), 4 * PI, 1e-12);
    EXPECT_NEAR(dFahrenheitToCelsius(212.0), 100.0, 1e-9);
    EXPECT_NEAR(dRadiansToDegrees(PI), 180.0, 1e-8);
    EXPECT_NEAR(dDegreesToRadians(180.0), PI, 1e-7);
}

TEST(SlopeForm, TimeOfDay)
{
    // The number reads as HHMMSS: 12 * 3600 + 34 * 60 + 56 = 45296. The fraction is .703 and not
    // .7 because a float of this size has steps of 1/128.
    EXPECT_NEAR(dTimeOfDaySeconds(123456.7f, 0.0), 45296.703, 1e-3);
    // A fraction passed separately takes the place of the one in the float.
    EXPECT_DOUBLE_EQ(dTimeOfDaySeconds(123456.7f, 0.5), 45296.5);
    EXPECT_FLOAT_EQ(fTimeDifference(120000.0f, 115959.0f), 1.0f);
    // The first time minus the second; 00:00:01 is before 23:59:59, so a day is added.
    EXPECT_FLOAT_EQ(fTimeDifference(1.0f, 235959.0f), 2.0f); // over midnight
    EXPECT_FLOAT_EQ(fTimeDifference(235959.0f, 1.0f), 86398.0f);
}

TEST(SlopeForm, ParseNumbers)
{
    // The whole text must be a number. Trailing blanks are accepted, but other trailing
    // characters, empty text and a missing leading digit are not.
    struct {
        const char* pcText;
        bool bOk;
        double dValue;
    } const astCases[] = {
        {"0.0", true, 0.0},   {"abc", false, 0},    {"12x", false, 0}, {"12 ", true, 12.0},
        {"-2.5", true, -2.5}, {"", false, 0},       {".0", false, 0},  {"1e3", true, 1000.0},
        {"12,5", false, 0},
    };
    for (const auto& c : astCases) {
        // A failed parse must leave the output at this value.
        double d = -99.0;
        EXPECT_EQ(bParseDouble(c.pcText, &d), c.bOk) << c.pcText;
        EXPECT_EQ(d, c.bOk ? c.dValue : -99.0) << c.pcText;
        float f = -99.0f;
        EXPECT_EQ(bParseFloat(c.pcText, &f), c.bOk) << c.pcText;
    }
}

TEST(SlopeForm, ParseNumbersIgnoresTheProcessLocale)
{
    // A comma-decimal locale must not change how file numbers read.
    const char* pcLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // setlocale returns null if that locale is not installed; the checks then run under the
    // current one.
    double d = 0;
    EXPECT_TRUE(bParseDouble("2.5", &d));
    EXPECT_EQ(d, 2.5);
    // The locale belongs to the whole process, so later tests would otherwise inherit it.
    if (pcLocale != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(SlopeForm, QuotedString)
{
    char acLine[] = "x,\"ab\"\"c\",next";
    char* pc = acLine;
    char acOut[16];
    // Text before the opening quote is skipped and a doubled quote yields one quote, so the four
    // characters are a, b, a quote and c. The pointer ends just behind the closing quote.
    EXPECT_EQ(iReadQuotedString(&pc, acOut, 15), 4);
    EXPECT_STREQ(acOut, "ab\"c");
    EXPECT_STREQ(pc, ",next");

    // No opening quote within the limit.
    char acNone[] = "abcdef\"x\"";
    pc = acNone;
    // The quote is the seventh character, beyond the three that may be searched.
    EXPECT_EQ(iReadQuotedString(&pc, acOut, 3), 0);
    EXPECT_STREQ(acOut, "");

    // Copying stops at the limit; an unclosed field stops at the end of the text.
    char acLong[] = "\"abcdefgh\"";
    pc = acLong;
    // The limit does not count the terminator, so the buffer needs one byte more than the limit.
    EXPECT_EQ(iReadQuotedString(&pc, acOut, 4), 4);
    EXPECT_STREQ(acOut, "abcd");
    char acOpen[] = "\"ab";
    pc = acOpen;
    EXPECT_EQ(iReadQuotedString(&pc, acOut, 15), 2);
    EXPECT_STREQ(acOut, "ab");
    // The pointer rests on the terminator and never moves past it.
    EXPECT_EQ(*pc, '\0');
}
