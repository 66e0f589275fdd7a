/*
 * Checks the file class that the text files go through: reading and writing lines, raw blocks, the
 * cursor, names, renaming and the result code of each refusal. Lines end in CR LF, and a line that
 * does not fit is refused whole instead of being cut. Failures are provoked with real system
 * limits, which are restored before the results are checked. The last test compares line reads,
 * seeks, raw reads and writes on one open file with offsets worked out beforehand, because reading
 * ahead must not show in the cursor.
 */
#include "core/BasicFile.h"

#include "TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class BasicFileTest : public TestSupport::CFileTest {
protected:
    // One byte larger than the size given to iGetString, and cleared at the start of each test.
    char m_acLine[CDefine::I_MAXLENGTH + 1] = {};
};

// This size includes the terminator, so the longest line that can be read has 349 characters.
constexpr unsigned long I_MAX = CDefine::I_MAXLENGTH;

} // namespace

TEST_F(BasicFileTest, ReadsLinesIncludingEmptyAndTruncatedLast)
{
    // A CR without LF after it belongs to the text, and the last line has no line end at all.
    CBasicFile clFile(strMake("a.txt", "first\r\n\r\nlone\rCR\r\nlast").c_str());
    ASSERT_EQ(clFile.iOpen(CBasicFile::Read), CBasicFile::I_RES_SUCCESS);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "first");
    // An empty line is a success with empty text. Only the result code tells it from the end of
    // the file, which leaves the buffer empty too.
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "");
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "lone\rCR");
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "last");
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), CBasicFile::I_RES_END_OF_FILE);
    EXPECT_STREQ(m_acLine, "");
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), CBasicFile::I_RES_END_OF_FILE);
}

// Whatever the writer accepts reads back whole; a longer line is refused, not cut.
TEST_F(BasicFileTest, WriterAndReaderLimitsAgree)
{
    const std::string strName = strPath("long.txt");
    const std::string str349(349, 'a');
    const std::string str348(348, 'b');
    {
        // No iClose in this block: the lines must be in the file once the writer object is gone,
        // before the second object reads them.
        CBasicFile clFile(strName.c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        // The longest line that can be read back; the limit counts the text, not the CR LF that is
        // added to it.
        EXPECT_EQ(clFile.iPutString(str349.c_str(), true), 0);
        EXPECT_EQ(clFile.iPutString(str348.c_str(), true), 0);
        EXPECT_EQ(clFile.iPutString("tail", true), 0);
    }
    CBasicFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iOpen(CBasicFile::Read), 0);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine), str349);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine), str348);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "tail");

    // With a small buffer: 9 characters fit in 10, 10 do not.
    CBasicFile clSmall(strMake("small.txt", "123456789\r\n1234567890\r\n").c_str());
    ASSERT_EQ(clSmall.iOpen(CBasicFile::Read), 0);
    char acSmall[10];
    EXPECT_EQ(clSmall.iGetString(acSmall, sizeof acSmall), 0);
    EXPECT_STREQ(acSmall, "123456789");
    // Ten characters leave no room for the terminator. The buffer comes back empty, so a caller
    // that ignores the code does not go on with the first nine.
    EXPECT_EQ(clSmall.iGetString(acSmall, sizeof acSmall), CBasicFile::I_RES_LINE_TOO_LONG);
    EXPECT_STREQ(acSmall, "");
}

TEST_F(BasicFileTest, OverLongAndUnterminatedLinesAreRefused)
{
    struct SCase {
        const char* pcName;
        std::string strContent;
    };
    // 350 characters are one too many, with or without a line end. The byte 0xff becomes -1 in a
    // signed char, the value of EOF, so a reader that mixes up the two would report the end of the
    // file here.
    const SCase astCases[] = {
        {"350 characters and a line end", std::string(350, 'x') + "\r\n"},
        {"350 characters without a line end", std::string(350, 'x')},
        {"binary garbage", std::string(2000, '\xff')},
    };
    for (const SCase& stCase : astCases) {
        CBasicFile clFile(strMake("over.txt", stCase.strContent).c_str());
        ASSERT_EQ(clFile.iOpen(CBasicFile::Read), 0);
        EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), CBasicFile::I_RES_LINE_TOO_LONG) << stCase.pcName;
        EXPECT_STREQ(m_acLine, "") << stCase.pcName;
    }
}

TEST_F(BasicFileTest, OpenModesAndResultCodes)
{
    // After a failed open the calls that need a file answer with the not-open code, while closing
    // counts as a success.
    CBasicFile clMissing(strPath("missing").c_str());
    EXPECT_EQ(clMissing.iOpen(CBasicFile::Read), CBasicFile::I_RES_NO_FILE);
    EXPECT_EQ(clMissing.iGetString(m_acLine, I_MAX), CBasicFile::I_RES_NOT_OPEN);
    EXPECT_EQ(clMissing.iPutString("x", true), CBasicFile::I_RES_NOT_OPEN);
    long lOffset = 0;
    EXPECT_EQ(clMissing.iGetPosition(&lOffset), CBasicFile::I_RES_NOT_OPEN);
    EXPECT_EQ(clMissing.iSetPosition(0, 0), CBasicFile::I_RES_NOT_OPEN);
    unsigned long ulSize = 0;
    EXPECT_EQ(clMissing.iGetFileSize(&ulSize), CBasicFile::I_RES_NOT_OPEN);
    EXPECT_EQ(clMissing.iClose(), 0);

    // On Linux a directory can be opened for reading, so a successful open alone does not prove
    // that there is a file.
    CBasicFile clDirectory(m_clRoot.strRoot().c_str());
    EXPECT_EQ(clDirectory.iOpen(CBasicFile::Read), CBasicFile::I_RES_NO_FILE);

    const std::string strName = strMake("log.txt", "one\r\n");
    CBasicFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iOpen(CBasicFile::Read), 0);
    // The refused second open leaves the first one in force: the object can still only read, as
    // the next two calls show with a different code each.
    EXPECT_EQ(clFile.iOpen(CBasicFile::Write), CBasicFile::I_RES_ALREADY_OPEN);
    EXPECT_EQ(clFile.iPutString("two", true), CBasicFile::I_RES_READ_ONLY);
    EXPECT_EQ(clFile.iWrite("two", 1, 3, nullptr), CBasicFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(clFile.iClose(), 0);

    // Write appends.
    ASSERT_EQ(clFile.iOpen(CBasicFile::Write), 0);
    EXPECT_EQ(clFile.iPutString("two", true), 0);
    EXPECT_EQ(clFile.iPutString("three", false), 0);
    EXPECT_EQ(clFile.iGetFileSize(&ulSize), 0);
    // Three times five bytes: one and two with their line ends, and three without. The size
    // already includes text written through the still open object.
    EXPECT_EQ(ulSize, 15u);
    EXPECT_EQ(clFile.iClose(), 0);
    EXPECT_EQ(strRead(strName), "one\r\ntwo\r\nthree");
    // Returns 1 or 0 and not a result code, works on a closed file, and takes null when the size
    // is not wanted.
    EXPECT_EQ(clFile.iFileExists(&ulSize), 1);
    EXPECT_EQ(ulSize, 15u);

    EXPECT_EQ(clFile.iDelete(), 0);
    EXPECT_EQ(clFile.iFileExists(nullptr), 0);
    EXPECT_EQ(clFile.iDelete(), CBasicFile::I_RES_CANT_DELETE);
}

TEST_F(BasicFileTest, CreateKeepsOrReplacesExistingFile)
{
    const std::string strName = strMake("job.gln", "precious\r\n");
    // Without the overwrite flag an existing file stops the create, and the object stays closed.
    CBasicFile clKeep(strName.c_str());
    EXPECT_EQ(clKeep.iCreate(), CBasicFile::I_RES_FILE_EXISTS);
    EXPECT_FALSE(clKeep.bIsOpen());
    EXPECT_EQ(strRead(strName), "precious\r\n");

    // Overwrite while this object holds the file open: refused, nothing deleted.
    CBasicFile clReplace(strName.c_str(), true);
    ASSERT_EQ(clReplace.iOpen(CBasicFile::Read), 0);
    // The open state is checked before the file is touched, even with the overwrite flag set.
    EXPECT_EQ(clReplace.iCreate(), CBasicFile::I_RES_ALREADY_OPEN);
    EXPECT_EQ(strRead(strName), "precious\r\n");
    EXPECT_EQ(clReplace.iClose(), 0);

    ASSERT_EQ(clReplace.iCreate(), 0);
    EXPECT_EQ(clReplace.iPutString("fresh", true), 0);
    EXPECT_EQ(clReplace.iClose(), 0);
    EXPECT_EQ(strRead(strName), "fresh\r\n");

    CBasicFile clNew(strPath("new.gln").c_str());
    ASSERT_EQ(clNew.iCreate(), 0);
    // The file exists by now as well, but the open object is what gets reported.
    EXPECT_EQ(clNew.iCreate(), CBasicFile::I_RES_ALREADY_OPEN);
}

// A create with the overwrite flag that cannot open the file must leave the old one.
TEST_F(BasicFileTest, OverwriteThatCannotOpenKeepsTheFile)
{
    const std::string strName = strMake("applied.rcd", "recorded\r\n");
    CBasicFile clFile(strName.c_str(), true);
    ASSERT_FALSE(clFile.bIsOpen()); // lets a sanitizer check the object while it can still open files

    struct rlimit stOld;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &stOld), 0);
    // dup returns the lowest free descriptor. Closed again, its number serves as the new limit: if
    // it is 3, just 0 to 2 are allowed and the next open must fail.
    const int iLowest = ::dup(0);
    ASSERT_GE(iLowest, 0);
    ::close(iLowest);
    struct rlimit stTight = stOld;
    stTight.rlim_cur = static_cast<rlim_t>(iLowest); // no further descriptor can be opened
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &stTight), 0);
    // The result is only stored here, because reading the file back for the checks needs a
    // descriptor and so the old limit.
    const int iResult = clFile.iCreate();
    ::setrlimit(RLIMIT_NOFILE, &stOld);

    EXPECT_EQ(iResult, CBasicFile::I_RES_CANT_CREATE);
    EXPECT_FALSE(clFile.bIsOpen());
    // The old content survives only if nothing is deleted or emptied before the new open has
    // succeeded.
    EXPECT_EQ(strRead(strName), "recorded\r\n");
}

TEST_F(BasicFileTest, FailedWritesAreReported)
{
    // Text and line end go out together; a file size limit that stops the
    // line end must still fail the write.
    const std::string strName = strPath("limited.txt");
    CBasicFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    struct rlimit stOld;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &stOld), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error that the class can report.
    void (*pfnOldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit stTight = stOld;
    // Exactly the length of abcde, so the text fits and its line end does not. Only the soft limit
    // is lowered, which is why it can be raised again afterwards.
    stTight.rlim_cur = 5;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stTight), 0);
    const int iLine = clFile.iPutString("abcde", true);
    const int iRaw = clFile.iWrite("xyz", 1, 3, nullptr);
    ::setrlimit(RLIMIT_FSIZE, &stOld);
    std::signal(SIGXFSZ, pfnOldHandler);
    EXPECT_EQ(iLine, CBasicFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(iRaw, CBasicFile::I_RES_WRITE_FAILED);

    // Opening this device works, but each write to it fails as if the disk were full.
    CBasicFile clFull("/dev/full");
    if (clFull.iOpen(CBasicFile::Write) != 0)
        GTEST_SKIP() << "/dev/full not available";
    // The failure has to show in this very call, so the text must be pushed out at once; a writer
    // that left it in a buffer would report success.
    EXPECT_EQ(clFull.iPutString("x", true), CBasicFile::I_RES_WRITE_FAILED);
    // Starts at 99 so that the 0 checked below proves the count is set on failure too.
    size_t uiWritten = 99;
    EXPECT_EQ(clFull.iWrite("abc", 1, 3, &uiWritten), CBasicFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(uiWritten, 0u);
}

TEST_F(BasicFileTest, CursorMarksAndRewinds)
{
    CBasicFile clFile(strMake("c.txt", "one\r\n \t\r\n\r\ntwo\r\nthree\r\n").c_str());
    ASSERT_EQ(clFile.iOpen(CBasicFile::Read), 0);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    // The cursor is behind the first line here, at offset 5: three letters, CR and LF.
    clFile.vMarkPosition();
    // Passes over two lines, one with just a space and a tab and one that is empty.
    EXPECT_EQ(clFile.iGetNonBlankString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "two");
    // Goes back to the start of the line read last, which is two, and not to the blank lines
    // skipped before it.
    clFile.vRewindLine();
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "two");
    clFile.vReturnToMark();
    long lOffset = 0;
    EXPECT_EQ(clFile.iGetPosition(&lOffset), 0);
    EXPECT_EQ(lOffset, 5);
    clFile.vFullRewind();
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "one");
    // The second argument is the origin as in fseek: 0 start, 1 cursor, 2 end. Seven bytes before
    // the end is the start of three with its CR LF.
    EXPECT_EQ(clFile.iSetPosition(-7, 2), 0);
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "three");
    // A target before the start of the file is refused.
    EXPECT_EQ(clFile.iSetPosition(-1000, 0), CBasicFile::I_RES_CANT_SEEK);

    EXPECT_TRUE(CBasicFile::bIsBlank(" \t\r\n"));
    EXPECT_TRUE(CBasicFile::bIsBlank(""));
    EXPECT_FALSE(CBasicFile::bIsBlank(" x"));
}

TEST_F(BasicFileTest, RawReadsAndWrites)
{
    const std::string strName = strPath("raw.bin");
    CBasicFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    const int aiValues[3] = {1, 2, 3};
    size_t uiWritten = 0;
    EXPECT_EQ(clFile.iWrite(aiValues, sizeof(int), 3, &uiWritten), 0);
    EXPECT_EQ(uiWritten, 3u);
    // The object that created the file can read it as well, without being closed and opened again.
    clFile.vFullRewind();
    int aiBack[4] = {};
    size_t uiRead = 0;
    EXPECT_EQ(clFile.iRead(aiBack, sizeof(int), 2, &uiRead), 0);
    // The two counts differ in unit: iWrite reports items, here 3, and iRead reports bytes.
    EXPECT_EQ(uiRead, 2 * sizeof(int));
    // A short read fails, yet what was there is delivered: one integer, the 3, with its size in
    // uiRead. The end-of-file code comes only when there is nothing left at all.
    EXPECT_EQ(clFile.iRead(aiBack, sizeof(int), 2, &uiRead), CBasicFile::I_RES_CANT_READ); // only one left
    EXPECT_EQ(uiRead, sizeof(int));
    EXPECT_EQ(aiBack[0], 3);
    EXPECT_EQ(clFile.iRead(aiBack, sizeof(int), 2, &uiRead), CBasicFile::I_RES_END_OF_FILE);
    EXPECT_EQ(uiRead, 0u);
}

TEST_F(BasicFileTest, NamesAndExtensions)
{
    CBasicFile clFile(strPath("boundaries.bnd").c_str());
    char acText[8];
    clFile.vGetExtension(acText, sizeof acText);
    EXPECT_STREQ(acText, "bnd");
    // The size includes the terminator, so 3 leaves room for two letters and the extension is cut
    // to fit.
    clFile.vGetExtension(acText, 3);
    EXPECT_STREQ(acText, "bn");
    clFile.vSetFileName("noextension");
    clFile.vGetExtension(acText, sizeof acText);
    EXPECT_STREQ(acText, "");
    clFile.vSetFileName("C:\\data\\x.gln");
    char acName[64];
    // The flag chooses between the name after the last backslash and the whole path.
    clFile.vGetFileName(acName, sizeof acName, false);
    EXPECT_STREQ(acName, "x.gln");
    clFile.vGetFileName(acName, sizeof acName, true);
    EXPECT_STREQ(acName, "C:\\data\\x.gln");
    clFile.vSetFileName("/a/b/c.rcd"); // the slash is no separator here
    clFile.vGetFileName(acName, sizeof acName, false);
    EXPECT_STREQ(acName, "/a/b/c.rcd");

    CBasicFile clUnnamed;
    // An object without a name gives an empty string and not null.
    EXPECT_STREQ(clUnnamed.pcGetFileName(), "");
}

TEST_F(BasicFileTest, RenameRefusesOpenFile)
{
    const std::string strName = strMake("r.txt", "x\r\n");
    CBasicFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iOpen(CBasicFile::Read), 0);
    EXPECT_EQ(clFile.iRename(strPath("s.txt").c_str()), CBasicFile::I_RES_RENAME_OPEN);
    EXPECT_EQ(clFile.iClose(), 0);
    EXPECT_EQ(clFile.iRename(strPath("s.txt").c_str()), 0);
    // A successful rename also changes the name in the object, so later calls on it go to the new
    // file.
    EXPECT_EQ(std::string(clFile.pcGetFileName()), strPath("s.txt"));
    EXPECT_EQ(clFile.iRename(strPath("missing/t.txt").c_str()), CBasicFile::I_RES_CANT_RENAME);
}

// Lines are read from a block ahead of the cursor; the cursor, seeks, raw reads
// and writes must see the file exactly as without it, also across block edges.
TEST_F(BasicFileTest, ReadAheadKeepsTheCursorExact)
{
    std::string strContent;
    std::vector<long> alStarts;
    for (int i = 0; i < 4000; ++i) { // about 160 KiB, lines of varying length
        // Start of each line, noted before it is added; the cursor checks below are measured
        // against these offsets.
        alStarts.push_back(static_cast<long>(strContent.size()));
        strContent += "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x') + "\r\n";
    }
    const std::string strName = strMake("big.txt", strContent);
    CBasicFile clFile(strName.c_str());
    // Write mode can read too, but it starts at the end of the file, so the cursor has to be moved
    // to the start first.
    ASSERT_EQ(clFile.iOpen(CBasicFile::Write), 0);
    ASSERT_EQ(clFile.iSetPosition(0, 0), 0);
    long lOffset = -1;
    for (int i = 0; i < 4000; ++i) {
        ASSERT_EQ(clFile.iGetPosition(&lOffset), 0);
        // Must be the start of the next unread line, although the file itself has already been
        // read further by a whole block.
        ASSERT_EQ(lOffset, alStarts[static_cast<size_t>(i)]);
        ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
        ASSERT_EQ(std::string(m_acLine), "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x'));
    }
    EXPECT_EQ(clFile.iGetString(m_acLine, I_MAX), CBasicFile::I_RES_END_OF_FILE);

    // Back within the block, back before it, relative to the cursor.
    ASSERT_EQ(clFile.iSetPosition(alStarts[3990], 0), 0);
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine).substr(0, 9), "line 3990");
    ASSERT_EQ(clFile.iSetPosition(alStarts[10], 0), 0);
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine).substr(0, 7), "line 10");
    ASSERT_EQ(clFile.iSetPosition(alStarts[12] - alStarts[11], 1), 0);
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine).substr(0, 7), "line 12");
    clFile.vRewindLine();
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_EQ(std::string(m_acLine).substr(0, 7), "line 12");

    // A raw read and a write continue exactly at the cursor.
    char acRaw[6] = {};
    size_t uiRead = 0;
    ASSERT_EQ(clFile.iRead(acRaw, 1, 5, &uiRead), 0);
    EXPECT_STREQ(acRaw, "line ");
    ASSERT_EQ(clFile.iGetPosition(&lOffset), 0);
    EXPECT_EQ(lOffset, alStarts[13] + 5);
    ASSERT_EQ(clFile.iSetPosition(alStarts[14], 0), 0);
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    ASSERT_EQ(clFile.iSetPosition(alStarts[14], 0), 0);
    // Goes to the cursor and not to the end: after a seek, Write mode overwrites in place. Four
    // bytes replace four, so the offsets of the later lines stay right.
    EXPECT_EQ(clFile.iPutString("LINE", false), 0);
    ASSERT_EQ(clFile.iSetPosition(0, 2), 0);
    EXPECT_EQ(clFile.iPutString("appended", true), 0);
    ASSERT_EQ(clFile.iSetPosition(alStarts[14], 0), 0);
    ASSERT_EQ(clFile.iGetString(m_acLine, I_MAX), 0);
    EXPECT_STREQ(m_acLine, "LINE 14xxxxxxxxxxxxxx");
    EXPECT_EQ(clFile.iClose(), 0);
    std::string strExpected = strContent + "appended\r\n";
    // The same two changes made in memory; comparing the whole file shows that nothing else was
    // touched.
    strExpected.replace(static_cast<size_t>(alStarts[14]), 4, "LINE");
    EXPECT_EQ(strRead(strName), strExpected);
}
