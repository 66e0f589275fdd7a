/*
 * Pins down the text format and cursor behaviour of CGMFile and its base reader CAgFile by writing
 * small files and comparing exact bytes, result codes and offsets. A file starts with title,
 * version and date lines, followed by a data block between $SDATA and $EDATA; opening checks that
 * header before records can be read or appended. Searches, peeks and completeness checks all work
 * from one cursor per open file, so several tests depend on the position left by the call before.
 * The fixture supplies the temporary files and the shared line buffer.
 */
#include "core/GMFile.h"

#include "TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Just the three header lines with their CRLF endings; the tests append $SDATA and records
// themselves.
const char S_GLN_HEADER[] = "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n";

class GMFileTest : public TestSupport::CFileTest {
protected:
    // Builds the local date as month, day and four-digit year without separators, the form the
    // $MDAT_ line uses: 24 January 2011 becomes "01242011".
    static std::string strToday()
    {
        Shims::SYSTEMTIME stNow;
        Shims::GetLocalTime(&stNow);
        char acDate[16];
        std::snprintf(acDate, sizeof acDate, "%02d%02d%4d", stNow.wMonth, stNow.wDay, stNow.wYear);
        return acDate;
    }
    // One byte longer than the I_MAXLENGTH passed to the read calls, which leaves room for the
    // terminating null.
    char m_acLine[CDefine::I_MAXLENGTH + 1] = {};
};

} // namespace

TEST_F(GMFileTest, NewFileGetsExactlyTheThreeHeaderLines)
{
    const std::string strName = strPath("guidelines.gln");
    // The date is taken before and after the file is written, and either is accepted, so a run
    // across midnight does not fail.
    const std::string strBefore = strToday();
    {
        CGMFile clFile(strName.c_str(), CKeyword::I_FT_GLN);
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(clFile.iClose(), 0);
        // Reopening for writing must append after the existing header and not add a second one;
        // the byte comparison below would show it.
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        EXPECT_EQ(clFile.iPutStartData(), 0);
        EXPECT_EQ(clFile.iPutString("$GL___,1", true), 0);
        EXPECT_EQ(clFile.iPutEndData(), 0);
    }
    const std::string strAfter = strToday();
    const std::string strBytes = strRead(strName);
    const std::string strHeader = "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.4\r\n$MDAT_,";
    const std::string strBody = "\r\n$SDATA\r\n$GL___,1\r\n$EDATA\r\n";
    EXPECT_TRUE(strBytes == strHeader + strBefore + strBody || strBytes == strHeader + strAfter + strBody) << strBytes;

    // With 0 as the type, the object works the type out itself, here from a .gln name.
    CGMFile clReader(strName.c_str(), 0);
    EXPECT_EQ(clReader.iGetFileType(), CKeyword::I_FT_GLN);
    ASSERT_EQ(clReader.iOpen(CGMFile::Read), 0);
    EXPECT_FLOAT_EQ(clReader.fGetFileVersion(), 1.4f);
    // Opening leaves the cursor behind the header, so the first line read is $SDATA. The line
    // ending is not part of the returned string.
    EXPECT_EQ(clReader.iGetString(m_acLine, CDefine::I_MAXLENGTH), 0);
    EXPECT_STREQ(m_acLine, "$SDATA");
}

TEST_F(GMFileTest, HeaderChecks)
{
    struct SCase {
        const char* pcName;
        std::string strContent;
        int iExpected;
    };
    // The cases separate three refusals. A title or version line that cannot be found gives 106, a
    // first line that is too long gives 107, and content that is found but not accepted gives 115.
    // A missing date line falls in the last group, because $SDATA stands where $MDAT_ is expected.
    // Version 1.25 still passes while 1.2 does not, and other lines may stand between title and
    // version.
    const SCase astCases[] = {
        {"current version", S_GLN_HEADER, 0},
        {"version 1.25", "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.25\r\n$MDAT_,01242011\r\n", 0},
        {"version 1.2", "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.2\r\n$MDAT_,01242011\r\n", 115},
        {"version not a number", "$FH___,\"Harrowdale GLN File\"\r\n$FV___,x\r\n$MDAT_,01242011\r\n", 115},
        {"another type's title", "$FH___,\"Harrowdale BND File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n", 115},
        {"version further down",
         "$FH___,\"Harrowdale GLN File\"\r\n$MTXT_,\"x\"\r\n\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n", 0},
        {"no date line", "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.4\r\n$SDATA\r\n", 115},
        {"no version line", "$FH___,\"Harrowdale GLN File\"\r\n$MDAT_,01242011\r\n", 106},
        {"no title line", "$SDATA\r\n$EDATA\r\n", 106},
        {"title without quotes", "$FH___,Harrowdale GLN File\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n", 115},
        {"empty file", "", 106},
        {"binary garbage", std::string(1000, '\x01'), 107},
        {"over-long first line", std::string(400, 'a') + "\r\n" + S_GLN_HEADER, 107},
        {"truncated header", "$FH___,\"Harrowdale GLN File\"\r\n$FV__", 106},
    };
    for (const SCase& stCase : astCases) {
        const std::string strName = strMake("check.gln", stCase.strContent);
        CGMFile clFile(strName.c_str(), 0);
        EXPECT_EQ(clFile.iOpen(CGMFile::Read), stCase.iExpected) << stCase.pcName;
        // Closing must succeed even when the open was refused, so callers can close without
        // checking first.
        EXPECT_EQ(clFile.iClose(), 0);
        // Appending never touches a file that was refused.
        if (stCase.iExpected != 0 && !stCase.strContent.empty()) {
            // The content is compared afterwards as well, because a refused open that had already
            // added a header or line ending would damage a foreign file.
            EXPECT_EQ(clFile.iOpen(CGMFile::Write), stCase.iExpected) << stCase.pcName;
            clFile.iClose();
            EXPECT_EQ(strRead(strName), stCase.strContent) << stCase.pcName;
        }
    }
    CGMFile clMissing(strPath("missing.gln").c_str(), 0);
    // Opening never creates a file, not even for writing; that is left to iCreate.
    EXPECT_EQ(clMissing.iOpen(CGMFile::Read), CGMFile::I_RES_NO_FILE);
    EXPECT_EQ(clMissing.iOpen(CGMFile::Write), CGMFile::I_RES_NO_FILE);

    // This file is never written, so the type can only come from the name, and the upper-case
    // extension has to match too.
    CGMFile clTyped(strPath("boundaries.BND").c_str(), 0);
    EXPECT_EQ(clTyped.iGetFileType(), CKeyword::I_FT_BND);
}

// Power cut in the middle of a record: that record is lost, the next one starts on a line of its own.
TEST_F(GMFileTest, AppendAfterTruncatedLastLineStartsANewLine)
{
    struct SCase {
        const char* pcTail;
        const char* pcExpected;
    };
    // The repair depends on how the last line ends: without an ending it gets a full CRLF, after a
    // lone CR the result still holds just one CRLF, and a complete line gains nothing. The cut
    // text itself stays in the file.
    const SCase astCases[] = {
        {"$PL___,cut", "$PL___,cut\r\n$PL___,next\r\n"},
        {"$PL___,cut\r", "$PL___,cut\r\n$PL___,next\r\n"},
        {"$PL___,whole\r\n", "$PL___,whole\r\n$PL___,next\r\n"},
    };
    for (const SCase& stCase : astCases) {
        const std::string strStart = std::string(S_GLN_HEADER) + "$SDATA\r\n";
        const std::string strName = strMake("applied.gln", strStart + stCase.pcTail);
        CGMFile clFile(strName.c_str(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        EXPECT_EQ(clFile.iPutString("$PL___,next", true), 0);
        clFile.iClose();
        EXPECT_EQ(strRead(strName), strStart + stCase.pcExpected);
    }
}

TEST_F(GMFileTest, FailedHeaderWriteIsReported)
{
    // On Linux, /dev/full can be opened but fails each write with "no space left", so iOpen itself
    // has to notice that its header did not get out.
    CGMFile clFull("/dev/full", CKeyword::I_FT_RCD);
    const int iResult = clFull.iOpen(CGMFile::Write);
    // Systems without the device, or without access to it, cannot run this check, so it is skipped
    // there rather than failed.
    if (iResult == CGMFile::I_RES_NO_FILE || iResult == CGMFile::I_RES_CANT_OPEN)
        GTEST_SKIP() << "/dev/full not available";
    EXPECT_EQ(iResult, CGMFile::I_RES_WRITE_FAILED);
}

TEST_F(GMFileTest, SearchActions)
{
    const std::string strName =
        strMake("s.gln", std::string(S_GLN_HEADER) + "$SDATA\r\n$GL___,a\r\n$GC___,b\r\n$GL___,c\r\n$EDATA\r\n");
    CGMFile clFile(strName.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
    long lAfterHeader = 0;
    ASSERT_EQ(clFile.iGetPosition(&lAfterHeader), 0);

    // The first action applies when the record is found, the second when it is not. Stay on
    // success leaves the cursor behind the line read, which is why the next forward search no
    // longer sees $GC___.
    EXPECT_EQ(clFile.iGetNextRecord("$GC___", m_acLine, CDefine::I_MAXLENGTH, CAgFile::Stay, CAgFile::Stay), 0);
    EXPECT_STREQ(m_acLine, "$GC___,b");
    // Behind the cursor: found only by wrapping.
    long lBefore = 0;
    clFile.iGetPosition(&lBefore);
    EXPECT_EQ(clFile.iGetNextRecord("$GC___", m_acLine, CDefine::I_MAXLENGTH, CAgFile::Stay, CAgFile::ReturnToOrigin),
              CAgFile::I_RES_END_OF_FILE);
    long lAfter = 0;
    clFile.iGetPosition(&lAfter);
    EXPECT_EQ(lAfter, lBefore);
    // Wrap continues from the start of the file, and GoToLine puts the cursor at the beginning of
    // the matching line, so the peek that follows sees its keyword.
    EXPECT_EQ(clFile.iGetNextRecord("$GC___", m_acLine, CDefine::I_MAXLENGTH, CAgFile::GoToLine, CAgFile::Wrap), 0);
    EXPECT_EQ(clFile.iPeekKeyword(m_acLine), 0);
    EXPECT_STREQ(m_acLine, "$GC___");
    // After a full wrap the result is "key not found" rather than "end of file", and the cursor is
    // back where it was.
    EXPECT_EQ(clFile.iGetNextRecord("$XX___", m_acLine, CDefine::I_MAXLENGTH, CAgFile::Stay, CAgFile::Wrap),
              CAgFile::I_RES_KEY_NOT_FOUND);
    EXPECT_EQ(clFile.iPeekKeyword(m_acLine), 0);
    EXPECT_STREQ(m_acLine, "$GC___");

    // A stop keyword ends the search; next-only looks at one line.
    clFile.vFullRewind();
    EXPECT_EQ(clFile.iGetKeyedString("$GL___", m_acLine, CDefine::I_MAXLENGTH, false, "$SDATA"),
              CAgFile::I_RES_KEY_MISMATCH);
    // The stop line was consumed by the search above, so the next line is already the first $GL___
    // record and next-only succeeds.
    EXPECT_EQ(clFile.iGetKeyedString("$GL___", m_acLine, CDefine::I_MAXLENGTH, true, nullptr), 0);
    EXPECT_EQ(clFile.iGetKeyedString("$GL___", m_acLine, CDefine::I_MAXLENGTH, true, nullptr),
              CAgFile::I_RES_KEY_MISMATCH);
    // Keywords match by prefix, so "$G" would fit $GC___ as well. Getting record c shows that the
    // failed next-only call above had consumed the $GC___ line.
    EXPECT_EQ(clFile.iGetKeyedString("$G", m_acLine, CDefine::I_MAXLENGTH, false, nullptr), 0);
    EXPECT_STREQ(m_acLine, "$GL___,c");
    EXPECT_EQ(clFile.iGetNextRecord("$G", m_acLine, CDefine::I_MAXLENGTH, CAgFile::Stay, CAgFile::GoToStart),
              CAgFile::I_RES_END_OF_FILE);
    // Starts at a value other than 0, so the check passes only if iGetPosition really stores the
    // offset.
    long lStart = 99;
    clFile.iGetPosition(&lStart);
    EXPECT_EQ(lStart, 0);

    // Peeking at the last line, which is exactly eight bytes, then past the end.
    EXPECT_EQ(clFile.iSetPosition(-8, 2), 0);
    EXPECT_EQ(clFile.iPeekKeyword(m_acLine), 0);
    EXPECT_STREQ(m_acLine, "$EDATA");
    // One byte further on, only "EDATA" and its CRLF remain, seven bytes, which is too short for a
    // peek; the buffer is emptied instead of keeping the old keyword.
    EXPECT_EQ(clFile.iSetPosition(-7, 2), 0);
    EXPECT_EQ(clFile.iPeekKeyword(m_acLine), CAgFile::I_RES_END_OF_FILE);
    EXPECT_STREQ(m_acLine, "");
    clFile.iClose();
    // On a closed file the peek must return before it touches the caller's buffer, unlike the
    // end-of-file case above.
    std::strcpy(m_acLine, "kept");
    EXPECT_EQ(clFile.iPeekKeyword(m_acLine), CAgFile::I_RES_NOT_OPEN);
    EXPECT_STREQ(m_acLine, "kept");
}

TEST_F(GMFileTest, MetadataReplacesItsRecord)
{
    const std::string strName =
        strMake("m.gln", std::string(S_GLN_HEADER) + "$MTXT_,\"old\"\r\n$SDATA\r\n$GL___,a\r\n$EDATA\r\n");
    CGMFile clFile(strName.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
    EXPECT_EQ(clFile.iSetMetaData("$MTXT_", "new"), 0);
    // An over-long value and one with an embedded quote are both refused before anything changes,
    // so "new" stays the current value.
    EXPECT_EQ(clFile.iSetMetaData("$MTXT_", std::string(400, 'v').c_str()), CGMFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(clFile.iSetMetaData("$MTXT_", "a\"quote"), CGMFile::I_RES_WRITE_FAILED);
    char acValue[CDefine::I_MAXLENGTH + 1];
    EXPECT_EQ(clFile.iGetHeaderString("$MTXT_", acValue), 0);
    EXPECT_STREQ(acValue, "new");
    clFile.iClose();
    // The old record is not removed: its keyword is overwritten with $DELET, which has the same
    // six characters, so no later byte moves. The new record goes to the end of the file, even
    // behind $EDATA.
    EXPECT_EQ(strRead(strName),
              std::string(S_GLN_HEADER) + "$DELET,\"old\"\r\n$SDATA\r\n$GL___,a\r\n$EDATA\r\n$MTXT_,\"new\"\r\n");
}

TEST_F(GMFileTest, CheckCompleteTellsAnOpenDataBlock)
{
    struct SCase {
        const char* pcName;
        std::string strContent;
        int iExpected;
    };
    // The result is 0 when a data block was left open and 1 otherwise. The end keyword counts only
    // as the last line: inside a record or followed by another record it does not close the block.
    // A file without any block is complete, and the 16-byte file also yields 1 despite its missing
    // end.
    const SCase astCases[] = {
        {"saved set", std::string(S_GLN_HEADER) + "$SDATA\r\n$GL___,a\r\n$EDATA\r\n", 1},
        {"open data block", std::string(S_GLN_HEADER) + "$SDATA\r\n$PL___,a\r\n$PL___,b\r\n", 0},
        {"header only", S_GLN_HEADER, 1},
        {"tiny file", "$SDATA\r\n$PL___\r\n", 1},
        {"end keyword inside a record", std::string(S_GLN_HEADER) + "$SDATA\r\n$PL___,$EDATA\r\n", 0},
        {"end keyword not at the end", std::string(S_GLN_HEADER) + "$SDATA\r\n$EDATA\r\n$PL___,aaaaaaa\r\n", 0},
    };
    for (const SCase& stCase : astCases) {
        const std::string strName = strMake("c.gln", stCase.strContent);
        // The base class is used because it opens files without the header check; CGMFile would
        // refuse the tiny file for its missing title.
        CAgFile clFile(strName.c_str());
        ASSERT_EQ(clFile.iOpen(CAgFile::Read), 0);
        // An offset in the middle of a line shows that the check restores the exact cursor, not
        // just the nearest line start.
        clFile.iSetPosition(5, 0);
        EXPECT_EQ(clFile.iCheckComplete("$SDATA", "$EDATA"), stCase.iExpected) << stCase.pcName;
        long lOffset = 0;
        clFile.iGetPosition(&lOffset);
        EXPECT_EQ(lOffset, 5) << stCase.pcName;
    }
}

TEST_F(GMFileTest, PositionRecordsRoundTripThroughAFile)
{
    const std::string strName = strPath("applied.rcd");
    // Latitude, longitude, altitude and time are all exact in binary, so the expected text does
    // not depend on rounding.
    CPosition::SLatLonPos stLLPos = {};
    stLLPos.dLatitude = 49.875;
    stLLPos.dLongitude = 8.5;
    stLLPos.fAltitude = 101.5f;
    stLLPos.iYYDDD = 11024;
    stLLPos.fTimeHMS = 120405.5f;
    {
        CGMFile clFile(strName.c_str(), 0);
        ASSERT_EQ(clFile.iCreate(), 0);
        clFile.iClose();
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        clFile.vSetFlushInterval(10); // closes and reopens behind the scenes
        EXPECT_EQ(clFile.iPutStartData(), 0);
        EXPECT_EQ(clFile.iPutKeyedPosString("$PL___", &stLLPos, ",1"), 0);
        // The faster variant has to write the same text as the normal one; only the suffix
        // differs, so the reader can tell the records apart.
        EXPECT_EQ(clFile.iPutKeyedPosStringFaster("$PL___", &stLLPos, ",2"), 0);
        // The block has been started but not ended, so the file counts as incomplete while it is
        // still open for writing.
        EXPECT_EQ(clFile.iCheckComplete("$SDATA", "$EDATA"), 0);
    }
    CGMFile clFile(strName.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
    EXPECT_EQ(clFile.iGetKeyedString("$PL___", m_acLine, CDefine::I_MAXLENGTH, false, nullptr), 0);
    // Day and time run together in one field, 11024 and 120405.50, followed by seven decimals for
    // the coordinates and two for the altitude.
    EXPECT_STREQ(m_acLine, "$PL___,11024120405.50,49.8750000,8.5000000,101.50,1");
    EXPECT_EQ(clFile.iGetKeyedString("$PL___", m_acLine, CDefine::I_MAXLENGTH, false, nullptr), 0);
    EXPECT_STREQ(m_acLine, "$PL___,11024120405.50,49.8750000,8.5000000,101.50,2");
    EXPECT_EQ(clFile.iGetKeyedString("$PL___", m_acLine, CDefine::I_MAXLENGTH, false, nullptr),
              CAgFile::I_RES_END_OF_FILE);
}
