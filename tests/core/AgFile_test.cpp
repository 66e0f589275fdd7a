/*
 * Pins the text of keyed position lines byte for byte and checks that what is written can be read
 * again. Two writers, a formatted one and a digit one, must give the same bytes, and two readers
 * must agree on good, time-only and bad records, though the digit reader also refuses short ones.
 * Most written lines go through a real file that is closed before its bytes are compared. The wide
 * set of values is pinned by a line count and a checksum over the whole file, so the fixed random
 * seed and the order of the draws belong to the expected result.
 */
#include "core/AgFile.h"
#include "core/CRC32.h"

#include "BoardRoot.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <iterator>
#include <random>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The time is packed as hours, minutes and seconds in one number: 120405.5 is 12:04:05.5. Fields
// not set here stay zero through the empty initialiser.
CPosition::SLatLonPos stPos(double dLatitude, double dLongitude, float fAltitude, int iYYDDD, float fTimeHMS)
{
    CPosition::SLatLonPos stLLPos = {};
    stLLPos.dLatitude = dLatitude;
    stLLPos.dLongitude = dLongitude;
    stLLPos.fAltitude = fAltitude;
    stLLPos.iYYDDD = iYYDDD;
    stLLPos.fTimeHMS = fTimeHMS;
    return stLLPos;
}

// Fixture that gives each test a place for its files and one way to run either writer on a single
// line.
class AgFileTest : public TestSupport::CFileTest {
protected:
    // Writes one position line with either writer and returns the file's bytes.
    std::string strWritten(bool bFaster, const char* pcKeyword, const CPosition::SLatLonPos& stLLPos,
                           const char* pcTail, int* piResult = nullptr)
    {
        // An earlier file of this name is removed before the create, so the returned bytes come
        // from this call alone.
        const std::string strName = strPath(bFaster ? "fast.txt" : "formatted.txt");
        std::remove(strName.c_str());
        CAgFile clFile(strName.c_str());
        EXPECT_EQ(clFile.iCreate(), 0);
        // A refused line is no failure here: the code goes out through piResult, and the caller
        // sees from the returned bytes that nothing was written.
        const int iResult = bFaster ? clFile.iPutKeyedPosStringFaster(pcKeyword, &stLLPos, pcTail)
                                    : clFile.iPutKeyedPosString(pcKeyword, &stLLPos, pcTail);
        if (piResult != nullptr)
            *piResult = iResult;
        // Closed before the file is read back, so text still held in a buffer is in the file by
        // then.
        clFile.iClose();
        return TestSupport::strReadFile(strName);
    }
};

// Both readers have this shape: line in, then keyword, position and rest of the line out. The
// tests pass null for the keyword and for the rest when they do not need them.
typedef int (*PFN_PARSE)(const char*, char*, CPosition::SLatLonPos*, const char**);
const PFN_PARSE APFN_PARSERS[2] = {&CAgFile::iGetKeyedPosString, &CAgFile::iGetKeyedPosStringFaster};

} // namespace

// Runs the same cases through both writers, because a file may not depend on which of them wrote
// it.
TEST_F(AgFileTest, PositionLinesAreByteExactFromBothWriters)
{
    struct SCase {
        CPosition::SLatLonPos stLLPos;
        const char* pcTail;
        const char* pcExpected;
    };
    // Date and time have fixed widths: date 1001 with time 5.25 gives 01001 and 000005.25, joined
    // without a comma. The tail brings its own leading comma. In the last row the coordinates are
    // not exactly zero, yet 0.005 and -0.009 still count as no position, and the altitude of 0.01
    // is dropped with them.
    const SCase astCases[] = {
        {stPos(-0.5, 0.5, 12.25f, 11024, 120405.5f), ",7,1", "$PL___,11024120405.50,-0.5000000,0.5000000,12.25,7,1\r\n"},
        {stPos(50.125, -97.25, 0.0f, 1001, 5.25f), "", "$PL___,01001000005.25,50.1250000,-97.2500000,0.00\r\n"},
        {stPos(-33.0, 151.0, 1234.5f, 12366, 235959.75f), ",x",
         "$PL___,12366235959.75,-33.0000000,151.0000000,1234.50,x\r\n"},
        // A time without a position: three empty fields, so four commas in a row before the tail.
        {stPos(0.0, 0.0, 0.0f, 11024, 120405.5f), ",7,1", "$PL___,11024120405.50,,,,7,1\r\n"},
        {stPos(0.005, -0.009, 0.01f, 11024, 1.0f), ",t", "$PL___,11024000001.00,,,,t\r\n"},
    };
    for (const SCase& stCase : astCases) {
        EXPECT_EQ(strWritten(false, "$PL___", stCase.stLLPos, stCase.pcTail), stCase.pcExpected);
        EXPECT_EQ(strWritten(true, "$PL___", stCase.stLLPos, stCase.pcTail), stCase.pcExpected);
    }
    // Coordinates a hair below their digits (as after a conversion round trip) keep them.
    EXPECT_EQ(strWritten(true, "$PL___", stPos(47.12345669999999, -97.12345670000001, 1.0f, 11024, 1.0f), ""),
              "$PL___,11024000001.00,47.1234567,-97.1234567,1.00\r\n");
    // The digit writer truncates the magnitude after adding half a hundredth,
    // so a negative altitude keeps its digits through every save (the float
    // of -99.99 lies below them), and no zero is written with a sign.
    for (const bool bFaster : {false, true}) {
        EXPECT_EQ(strWritten(bFaster, "$PT___", stPos(1.0, 2.0, -3.25f, 11024, 1.0f), ""),
                  "$PT___,11024000001.00,1.0000000,2.0000000,-3.25\r\n");
        // The nearest float is about -99.989998. Its magnitude plus 0.005 is 99.994998, which is
        // cut to 99.99; a cut without the added half would give 99.98.
        EXPECT_EQ(strWritten(bFaster, "$PT___", stPos(1.0, 2.0, -99.99f, 11024, 1.0f), ""),
                  "$PT___,11024000001.00,1.0000000,2.0000000,-99.99\r\n");
    }
    // The longitude of 2.0 keeps this a real position, so the latitude that rounds away is written
    // as 0.0000000 and not left empty.
    EXPECT_EQ(strWritten(true, "$PT___", stPos(-0.00000001, 2.0, -0.001f, 11024, 1.0f), ""),
              "$PT___,11024000001.00,0.0000000,2.0000000,0.00\r\n");

    char acPart[CDefine::I_MAXLENGTH + 1];
    CPosition::SLatLonPos stLLPos = stPos(-0.5, 0.5, 12.25f, 11024, 120405.5f);
    // Makes just the middle of a line: no keyword, no tail and no line end. It starts with a comma
    // so that it can follow a keyword directly.
    CAgFile::vCreatePosString(&stLLPos, acPart);
    EXPECT_STREQ(acPart, ",11024120405.50,-0.5000000,0.5000000,12.25");
    stLLPos = stPos(0.0, 0.0, 0.0f, 11024, 120405.5f);
    CAgFile::vCreatePosString(&stLLPos, acPart);
    EXPECT_STREQ(acPart, ",11024120405.50,,,");
}

// The build makes a de_DE locale under its own tree (the host's need not have one).
TEST_F(AgFileTest, NumbersIgnoreTheProcessLocale)
{
    // The C library looks for compiled locales under LOCPATH, so the variable has to be set before
    // setlocale asks for de_DE.
    const std::string strLocales = TestSupport::strBinaryDir() + "/locale";
    ::setenv("LOCPATH", strLocales.c_str(), 1);
    const char* pcOld = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string strOld = pcOld != nullptr ? pcOld : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE locale under " << strLocales << " (localedef or the package locales missing)";
    // Proves that the comma really is the decimal sign now; without this the test could pass under
    // a locale that changes nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const std::string strLine = strWritten(false, "$PT___", stPos(-0.5, 0.5, 12.25f, 11024, 120405.5f), "");
    CPosition::SLatLonPos stBack = {};
    // Parsed while the comma is still in force. A reader that obeyed the locale would stop at the
    // point and take -0.5000000 as -0.
    const int iParsed = CAgFile::iGetKeyedPosString("$PT___,11024120405.50,-0.5000000,0.5000000,12.25", nullptr,
                                                    &stBack, nullptr);
    // The old locale is back before the results are compared; both the write and the parse are
    // done by now.
    std::setlocale(LC_NUMERIC, strOld.c_str());
    EXPECT_EQ(strLine, "$PT___,11024120405.50,-0.5000000,0.5000000,12.25\r\n");
    EXPECT_EQ(iParsed, 0);
    EXPECT_DOUBLE_EQ(stBack.dLatitude, -0.5);
}

TEST_F(AgFileTest, OverLongPositionLineIsRefused)
{
    // Keyword, date, time and position take 46 characters, so with this tail the line has 386,
    // more than a line may hold. It must be refused as a whole: the file stays empty instead of
    // getting a cut line.
    const std::string strTail(340, 'x');
    int iResult = 0;
    EXPECT_EQ(strWritten(false, "$PL___", stPos(1.0, 2.0, 3.0f, 11024, 1.0f), strTail.c_str(), &iResult), "");
    EXPECT_EQ(iResult, CAgFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(strWritten(true, "$PL___", stPos(1.0, 2.0, 3.0f, 11024, 1.0f), strTail.c_str(), &iResult), "");
    EXPECT_EQ(iResult, CAgFile::I_RES_WRITE_FAILED);
    // A huge altitude (a garbled fix) makes a long number, not a crash.
    EXPECT_EQ(strWritten(true, "$PL___", stPos(1.0, 2.0, 3.0e38f, 11024, 1.0f), strTail.c_str(), &iResult), "");
    // 3.0e38 has 39 digits before the point, so the number alone outgrows any buffer sized for
    // ordinary altitudes.
    EXPECT_EQ(iResult, CAgFile::I_RES_WRITE_FAILED);
}

TEST_F(AgFileTest, BothReadersReadWhatTheWritersWrite)
{
    const char* pcLine = "$PL___,11024120405.50,-0.5000000,0.5000000,12.25,7,1";
    for (PFN_PARSE pfnParse : APFN_PARSERS) {
        // The readers are given no buffer size, so a keyword buffer has to offer I_KEY_SIZE bytes.
        char acKeyword[CDefine::I_KEY_SIZE];
        CPosition::SLatLonPos stLLPos = {};
        const char* pcRest = nullptr;
        ASSERT_EQ(pfnParse(pcLine, acKeyword, &stLLPos, &pcRest), 0);
        EXPECT_STREQ(acKeyword, "$PL___");
        EXPECT_EQ(stLLPos.iYYDDD, 11024);
        EXPECT_FLOAT_EQ(stLLPos.fTimeHMS, 120405.5f);
        EXPECT_NEAR(stLLPos.dLatitude, -0.5, 1e-12);
        EXPECT_NEAR(stLLPos.dLongitude, 0.5, 1e-12);
        EXPECT_FLOAT_EQ(stLLPos.fAltitude, 12.25f);
        // The rest starts at the comma after the altitude, which is exactly the tail as the writer
        // was given it.
        EXPECT_STREQ(pcRest, ",7,1");
    }
    // Time only: the rest starts at the comma that closes the empty latitude.
    const char* pcTimeOnly = "$PL___,11024120405.50,,,,7,1,aaaaaaaaaaaaaaaa";
    for (PFN_PARSE pfnParse : APFN_PARSERS) {
        // Starts with a non-zero position, so the zeros checked below show that a time-only record
        // clears the old values and does not leave them standing.
        CPosition::SLatLonPos stLLPos = stPos(5.0, 6.0, 7.0f, 0, 0.0f);
        const char* pcRest = nullptr;
        ASSERT_EQ(pfnParse(pcTimeOnly, nullptr, &stLLPos, &pcRest), CAgFile::I_RES_TIME_ONLY);
        EXPECT_EQ(stLLPos.iYYDDD, 11024);
        EXPECT_FLOAT_EQ(stLLPos.fTimeHMS, 120405.5f);
        EXPECT_EQ(stLLPos.dLatitude, 0.0);
        EXPECT_EQ(stLLPos.dLongitude, 0.0);
        EXPECT_EQ(stLLPos.fAltitude, 0.0f);
        EXPECT_STREQ(pcRest, ",,,7,1,aaaaaaaaaaaaaaaa");
    }
    // Short records: only the formatted reader takes them.
    CPosition::SLatLonPos stLLPos = {};
    EXPECT_EQ(CAgFile::iGetKeyedPosString("$PT___,11024120405.50,,,,x", nullptr, &stLLPos, nullptr),
              CAgFile::I_RES_TIME_ONLY);
    // The same text as above, refused here for its length. This is why the time-only line given to
    // both readers carries a long filler at its end.
    EXPECT_EQ(CAgFile::iGetKeyedPosStringFaster("$PT___,11024120405.50,,,,x", nullptr, &stLLPos, nullptr),
              CAgFile::I_RES_BAD_RECORD);
    // The formatted reader does not insist on seven decimals: 1.5, 2.5 and a bare 3 are taken too.
    EXPECT_EQ(CAgFile::iGetKeyedPosString("$PT___,11024000001.00,1.5,2.5,3", nullptr, &stLLPos, nullptr), 0);
    EXPECT_DOUBLE_EQ(stLLPos.dLongitude, 2.5);
}

TEST_F(AgFileTest, BadRecordsAreRefusedByBothReaders)
{
    // Hour 25, latitude -95 and longitude 190.5 are well-formed numbers, so those rows need a
    // range check and not just a parse. The text nan is accepted by strtod, so a reader built on
    // it must also test the value it gets.
    const std::string astrLines[] = {
        "",
        "PL___,11024120405.50,-0.5000000,0.5000000,12.25,7,1",      // no keyword mark
        "$PL___ 11024120405.50 -0.5000000 0.5000000 12.25 7 1 xx",  // no commas
        "$PL______,11024120405.50,-0.5000000,0.5000000,12.25,7,1",  // keyword too long
        "$PL___,1x024120405.50,-0.5000000,0.5000000,12.25,7,1",     // date not digits
        "$PL___,11024",                                             // cut after the date
        "$PL___,11024250000.00,-0.5000000,0.5000000,12.25,7,1",     // time of day out of range
        "$PL___,11024120405.50,-95.0000000,0.5000000,12.25,7,1",    // latitude out of range
        "$PL___,11024120405.50,-0.5000000,190.5000000,12.25,7,1",   // longitude out of range
        "$PL___,11024120405.50,nan,0.5000000,12.25,7,1,xxxxxxxxxx", // not a number
        "$PL___,11024120405.50,-0.5000000,0.5000000,1e30,7,1,xxxx", // altitude out of range
        "$PL___,11024120405.50,-0.5000000,0.5000000",                // cut before the altitude
        "$PL___,11024120405.50,-0.5000000;0.5000000;12.25;7;1;xx",  // wrong separators
        "$PL___,11024120405.50,-0.5000000,0.5000000,12345678901234567890.5,7,1",
        std::string("$PL___,\xff\xfe\x01\x80garbage-garbage-garbage-garbage-garbage"),
    };
    for (const std::string& strLine : astrLines) {
        for (PFN_PARSE pfnParse : APFN_PARSERS) {
            char acKeyword[CDefine::I_KEY_SIZE];
            CPosition::SLatLonPos stLLPos = {};
            EXPECT_EQ(pfnParse(strLine.c_str(), acKeyword, &stLLPos, nullptr), CAgFile::I_RES_BAD_RECORD) << strLine;
        }
    }
}

TEST_F(AgFileTest, QuotedStringsStayInsideTheText)
{
    // Room for I_MAXLENGTH characters and the terminator; the long string at the end of this test
    // fills it completely.
    char acText[CDefine::I_MAXLENGTH + 1];
    const char* pcLine = "$MTXT_,\"field one\",\"two\"";
    const char* pcCursor = pcLine;
    // Skips the keyword up to the first quote, returns the number of characters copied and moves
    // the cursor on, so that repeated calls walk through the fields of a line.
    EXPECT_EQ(CAgFile::iGetQuotedString(acText, &pcCursor), 9);
    EXPECT_STREQ(acText, "field one");
    EXPECT_EQ(CAgFile::iGetQuotedString(acText, &pcCursor), 3);
    EXPECT_STREQ(acText, "two");
    EXPECT_EQ(*pcCursor, '\0');
    // With no quoted string left the result is 0 and the cursor stays on the terminator, so a
    // further call cannot run past the text.
    EXPECT_EQ(CAgFile::iGetQuotedString(acText, &pcCursor), 0);
    EXPECT_EQ(*pcCursor, '\0');

    char acLine[] = "$MTXT_,\"unterminated";
    char* pcMutable = acLine;
    // A missing closing quote ends the string at the end of the text. This call also uses a cursor
    // into a writable line.
    EXPECT_EQ(CAgFile::iGetQuotedString(acText, &pcMutable), 12);
    EXPECT_STREQ(acText, "unterminated");
    EXPECT_EQ(pcMutable, acLine + std::strlen(acLine));

    const std::string strLong = "\"" + std::string(400, 'q') + "\"";
    pcCursor = strLong.c_str();
    EXPECT_EQ(CAgFile::iGetQuotedString(acText, &pcCursor), CDefine::I_MAXLENGTH);
    EXPECT_EQ(std::strlen(acText), static_cast<size_t>(CDefine::I_MAXLENGTH));
    // The cursor stops at the first character that was not copied: one quote and I_MAXLENGTH
    // characters in. The remaining letters and the closing quote are still unread.
    EXPECT_EQ(pcCursor, strLong.c_str() + 1 + CDefine::I_MAXLENGTH);
}

// The digit writer over a wide set of values (signs, zeros, whole and cut
// hundredths, every length of integer part, times up to the end of the day,
// dates), pinned to the bytes it wrote when it was written with snprintf's
// help: a faster writer must write the same file.
TEST_F(AgFileTest, DigitWriterKeepsItsBytesOverAWideSet)
{
    const std::string strName = strPath("pinned.txt");
    CAgFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    // Values around half of the last place written: 5e-8 is half of the seventh decimal, and
    // 9.99999995 lies where rounding can carry into a longer integer part.
    const double adDegrees[] = {0.0, 5e-8, -5e-8, 4.9999999e-8, 1e-7, -1e-7, 0.12345675, -0.12345675, 9.99999995,
                                -9.99999995, 50.000000049999, 89.99999999, -90.0, 90.1, 179.99999995, -180.1};
    const float afAltitudes[] = {0.0f, -0.004f, -0.005f, 0.005f, -99.99f, -3.25f, 250.0f, 9999.99f, -1234.565f,
                                 1234.567f, 0.995f, -0.995f, 9999999.0f, -9999999.0f};
    const float afTimes[] = {0.0f, 0.004f, 0.005f, 59.995f, 5959.995f, 101502.25f, 235959.99f, 235959.995f,
                             235960.0f, 240000.0f};
    const int aiDates[] = {0, 1, 11234, 99365};
    const char* apcTails[] = {",1", ",4294967295", ""};
    // The standard fixes the sequence of mt19937 for a seed, and the raw draws are used with a
    // remainder instead of a library distribution, whose results may differ between libraries.
    std::mt19937 clRandom(21);
    int iLines = 0;
    for (const double dLat : adDegrees) {
        for (const double dLon : adDegrees) {
            for (int i = 0; i < 4; ++i) {
                const float fAlt = afAltitudes[clRandom() % std::size(afAltitudes)];
                const float fTime = afTimes[clRandom() % std::size(afTimes)];
                // Latitudes beyond 90.1, such as 179.99999995, become 0 instead of being skipped,
                // so each pair still gives four lines: 16 x 16 x 4 = 1024.
                const CPosition::SLatLonPos st = stPos(std::fabs(dLat) <= 90.1 ? dLat : 0.0, dLon, fAlt,
                                                      aiDates[clRandom() % std::size(aiDates)], fTime);
                ASSERT_EQ(clFile.iPutKeyedPosStringFaster(i % 2 ? "$PL___" : "$PL__H", &st,
                                                          apcTails[clRandom() % std::size(apcTails)]),
                          0);
                ++iLines;
            }
        }
    }
    // Random positions of seven decimals and more, altitudes and times of the day.
    for (int i = 0; i < 20000; ++i) {
        // A draw over 2 to the 32nd lies in 0 to below 1, which gives latitudes from -90 to below
        // 90; the longitude is made the same way from -180 to below 180.
        const double dLat = (static_cast<double>(clRandom()) / 4294967296.0 - 0.5) * 180.0;
        const double dLon = (static_cast<double>(clRandom()) / 4294967296.0 - 0.5) * 360.0;
        const float fAlt = static_cast<float>((static_cast<double>(clRandom() % 2000001) - 1000000.0) / 97.0);
        // Built from hours, minutes and hundredths of a second, so it is a real time of day: 10 h,
        // 15 min and 2.25 s give 101502.25.
        const float fTime = static_cast<float>(clRandom() % 24) * 10000.0f + static_cast<float>(clRandom() % 60) * 100.0f +
                            static_cast<float>(clRandom() % 6000) / 100.0f;
        const CPosition::SLatLonPos st = stPos(dLat, dLon, fAlt, static_cast<int>(clRandom() % 100000), fTime);
        ASSERT_EQ(clFile.iPutKeyedPosStringFaster("$PL___", &st, ",17"), 0);
        ++iLines;
    }
    clFile.iClose();
    const std::string strBytes = TestSupport::strReadFile(strName);
    EXPECT_EQ(std::count(strBytes.begin(), strBytes.end(), '\n'), iLines);
    // The checksum covers all 21024 lines at once but cannot tell which one changed. It also
    // changes when a value is added to an array above or a draw is added or moved.
    EXPECT_EQ(CCRC32::ulCalculate(reinterpret_cast<const unsigned char*>(strBytes.data()),
                                  static_cast<int>(strBytes.size()), CCRC32::Reflected),
              3815887412u);
}

// The digit parser takes every count of decimals (none to nine) as the value
// of its digits: integer part plus the decimals over ten to their count.
TEST(AgFileParse, DigitParserValuesForEveryCountOfDecimals)
{
    std::mt19937 clRandom(5);
    for (int iDecimals = 0; iDecimals <= 9; ++iDecimals) {
        for (int i = 0; i < 200; ++i) {
            // At most 89, so that with any decimals the number stays below 90 and is valid as a
            // latitude too.
            const long long llInteger = static_cast<long long>(clRandom() % 90);
            long long llFraction = 0;
            std::string strFraction;
            for (int d = 0; d < iDecimals; ++d) {
                const int iDigit = static_cast<int>(clRandom() % 10);
                // The digits are kept both as a number and as text, because the number loses
                // leading zeros: 0 then 5 gives 5 and "05", and 5 over 100 is the 0.05 that was
                // written.
                llFraction = llFraction * 10 + iDigit;
                strFraction += static_cast<char>('0' + iDigit);
            }
            const std::string strNumber =
                std::to_string(llInteger) + (iDecimals > 0 ? "." + strFraction : std::string());
            // The long last field keeps the record long enough for the digit reader even when the
            // numbers are as short as -0 and 0.
            const std::string strLine = "$PL___,11234101502.25,-" + strNumber + "," + strNumber + ",12.50,1234567890123";
            CPosition::SLatLonPos st;
            ASSERT_EQ(CAgFile::iGetKeyedPosStringFaster(strLine.c_str(), nullptr, &st, nullptr), 0) << strLine;
            const double dExpected =
                static_cast<double>(llInteger) + static_cast<double>(llFraction) / std::pow(10.0, iDecimals);
            // Compared exactly, not within a tolerance: the reader must round as this formula
            // does, to the last bit. For -0 the sign does not matter, since -0.0 equals 0.0.
            EXPECT_EQ(st.dLatitude, -dExpected) << strLine;
            EXPECT_EQ(st.dLongitude, dExpected) << strLine;
        }
    }
}
