// The block-buffered save file writes the very bytes the line-by-line file
// writes, and a write that fails is still reported.
#include "core/BufferedGMFile.h"

#include "BoardRoot.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace {

// Header, data block, and enough lines to fill a few blocks.
template <typename TFile>
std::string strWritten(const std::string& strPath)
{
    TFile clFile(strPath.c_str(), CKeyword::I_FT_RCD);
    EXPECT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(clFile.iOpen(CGMFile::Write), 0);
    clFile.iPutStartData();
    for (int i = 0; i < 40000; ++i)
        EXPECT_EQ(clFile.iPutString(("$PL___,26350120000.00,50.0000000,8.5000000,100.00," + std::to_string(i)).c_str(),
                                    true),
                  0);
    clFile.iPutString("$DELET", false);
    EXPECT_EQ(clFile.iClose(), 0);
    return TestSupport::strReadFile(strPath);
}

} // namespace

TEST(BufferedGMFile, WritesTheBytesOfTheLineWriter)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strBuffered = strWritten<CBufferedGMFile>(clRoot.strRoot() + "/buffered.rcd");
    EXPECT_GT(strBuffered.size(), 2 * CBufferedGMFile::I_BLOCK);
    EXPECT_EQ(strBuffered, strWritten<CGMFile>(clRoot.strRoot() + "/lines.rcd"));
}

TEST(BufferedGMFile, FailedWritesAreReported)
{
    TestSupport::CBoardRoot clRoot;
    // A block that cannot be written fails the line that sent it and the close.
    const std::string strPath = clRoot.strRoot() + "/limited.rcd";
    CBufferedGMFile clFile(strPath.c_str(), CKeyword::I_FT_RCD);
    ASSERT_EQ(clFile.iCreate(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
    struct rlimit stOld;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &stOld), 0);
    void (*pfnOldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit stTight = stOld;
    stTight.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stTight), 0);
    int iFirstFailure = 0;
    const std::string strLine(200, 'x');
    for (size_t uiPut = 0; uiPut < 2 * CBufferedGMFile::I_BLOCK && iFirstFailure == 0; uiPut += strLine.size() + 2)
        iFirstFailure = clFile.iPutString(strLine.c_str(), true);
    const int iClosed = clFile.iClose();
    ::setrlimit(RLIMIT_FSIZE, &stOld);
    std::signal(SIGXFSZ, pfnOldHandler);
    EXPECT_EQ(iFirstFailure, CGMFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(iClosed, CGMFile::I_RES_WRITE_FAILED);

    // What is still held when the file closes: the close reports it.
    CBufferedGMFile clFull("/dev/full", CKeyword::I_FT_RCD);
    if (clFull.iOpen(CGMFile::Write) != 0)
        GTEST_SKIP() << "/dev/full not available";
    EXPECT_EQ(clFull.iPutString("$SDATA", true), 0);
    EXPECT_EQ(clFull.iClose(), CGMFile::I_RES_WRITE_FAILED);
}
