/*
 * Checks how board paths are placed below a host directory chosen by ORVANE_BOARD_ROOT and how
 * missing directories are made, with a CBoardRoot in each test supplying that directory.
 */
#include "core/BoardPath.h"

#include "BoardRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(BoardPath, BoardPathsLieUnderTheRoot)
{
    TestSupport::CBoardRoot root;
    EXPECT_EQ(BoardPath::strRoot(), root.strRoot());
    EXPECT_EQ(BoardPath::strHostPath("/dev/ksgps"), root.strRoot() + "/dev/ksgps");
    EXPECT_EQ(BoardPath::strHostPath("/usr/local/orvane/"), root.strRoot() + "/usr/local/orvane/");
    // Paths without a leading slash, the empty one included, come back unchanged.
    EXPECT_EQ(BoardPath::strHostPath("relative/file"), "relative/file");
    EXPECT_EQ(BoardPath::strHostPath(""), "");
}

TEST(BoardPath, DefaultRootAndTrailingSlash)
{
    TestSupport::CBoardRoot root;
    ::unsetenv("ORVANE_BOARD_ROOT");
    EXPECT_EQ(BoardPath::strRoot(), "/tmp/orvane-board");
    ::setenv("ORVANE_BOARD_ROOT", (root.strRoot() + "//").c_str(), 1);
    // The variable is read again after the lookup above, and both trailing slashes go before
    // joining, so "/r//" would give "/r/tmp/._kscanmux".
    EXPECT_EQ(BoardPath::strHostPath("/tmp/._kscanmux"), root.strRoot() + "/tmp/._kscanmux");
}

TEST(BoardPath, MakeDirsCreatesParents)
{
    TestSupport::CBoardRoot root;
    std::string dir = BoardPath::strHostPath("/usr/local/orvane/share/config");
    ASSERT_TRUE(BoardPath::bMakeDirs(dir));
    struct stat st;
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(BoardPath::bMakeDirs(dir)); // existing is fine
}
