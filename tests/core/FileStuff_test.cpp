/*
 * Checks FileStuff in three groups: pure string work on paths, operations on real files and links,
 * and the CFileBackup guard around a rewrite. The path tests touch no disk, while the others each
 * build their own CBoardRoot and work below its root, so they share no files. The backup tests
 * follow one order: write the old content, construct the guard, rewrite the path, then finish.
 * They check both the path and its "~" sibling, since a correct outcome needs the right content
 * and no leftover backup.
 */
#include "core/FileStuff.h"

#include "BoardRoot.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::strReadFile;
using TestSupport::vWriteFile;

bool bExists(const std::string& strPath)
{
    // lstat looks at the name itself and does not follow links, so a link counts as existing even
    // when its target is gone.
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0;
}

} // namespace

TEST(FileStuffPath, DirBaseAndExtension)
{
    EXPECT_EQ(FileStuff::clDirName("/data/job/applied.rcd"), "/data/job");
    EXPECT_EQ(FileStuff::clDirName("applied.rcd"), "");
    // A file directly under the root yields an empty directory rather than "/", the same result as
    // for a bare name.
    EXPECT_EQ(FileStuff::clDirName("/x"), "");
    EXPECT_EQ(FileStuff::clDirName("/media/sda1"), "/media");

    EXPECT_EQ(FileStuff::clBaseName("/a/b.c/name", true), "name");
    // The last dot starts the extension even at the front of the name, so ".hidden" is all
    // extension and its base is empty.
    EXPECT_EQ(FileStuff::clBaseName("/a/.hidden", true), "");
    EXPECT_EQ(FileStuff::clBaseName("/a/file.tar.gz", true), "file.tar");
    EXPECT_EQ(FileStuff::clBaseName("/a/file.tar.gz", false), "file.tar.gz");
    EXPECT_EQ(FileStuff::clBaseName("plain", true), "plain");
    EXPECT_EQ(FileStuff::clBaseName("x.rcd", true), "x");

    EXPECT_EQ(FileStuff::clExtension("x.rcd", false), "rcd");
    EXPECT_EQ(FileStuff::clExtension("x.rcd", true), ".rcd");
    EXPECT_EQ(FileStuff::clExtension("x", true), "");

    // The dot stays with the second half, so joining both halves gives back the original path:
    // "/a/b" plus ".rcd".
    EXPECT_EQ(FileStuff::stSplitExtension("/a/b.rcd"), std::make_pair(std::string("/a/b"), std::string(".rcd")));
    EXPECT_EQ(FileStuff::stSplitExtension("/a/b"), std::make_pair(std::string("/a/b"), std::string()));
    EXPECT_EQ(FileStuff::clBackupName("/d/applied.rcd"), "/d/applied.rcd~");
}

TEST(FileStuffPath, JoinTable)
{
    struct SCase {
        const char* pcBase;
        const char* pcRelative;
        const char* pcExpected;
    };
    const SCase astCases[] = {
        {"share/data", "applied.rcd", "share/data/applied.rcd"},
        {"share/data/", "x", "share/data/x"},
        {"", "x", "x"},
        {"/base", "/abs", "/abs"},
        {"/base", "", "/base"},
        // Only a drive prefix takes no separator; other two-character bases do.
        {"C:", "x", "C:x"},
        {"ab", "c", "ab/c"},
        {"/h", ".orvane", "/h/.orvane"},
        {"/a", "b", "/a/b"},
        {"1:", "x", "1:/x"},
    };
    for (const SCase& stCase : astCases)
        EXPECT_EQ(FileStuff::clJoinPath(stCase.pcBase, stCase.pcRelative), stCase.pcExpected)
            << stCase.pcBase << " + " << stCase.pcRelative;

    EXPECT_EQ(FileStuff::clJoinPath("/usr/local/orvane/", "share", "sounds"), "/usr/local/orvane/share/sounds");
    EXPECT_EQ(FileStuff::clJoinPath("a", "b", "c", "d"), "a/b/c/d");
    // Arguments are joined from left to right: "a" and "b" give "a/b", the empty part changes
    // nothing, the absolute "/e" discards what came before, and "f" is added to it.
    EXPECT_EQ(FileStuff::clJoinPath("a", "b", "", "/e", "f"), "/e/f");
}

TEST(FileStuffFiles, MakeDirectories)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strDeep = clRoot.strRoot() + "/a/b/c";
    EXPECT_TRUE(FileStuff::bMakeDirectories(strDeep));
    EXPECT_TRUE(FileStuff::bIsDirectory(strDeep, true));
    EXPECT_TRUE(FileStuff::bMakeDirectories(strDeep + "/")); // existing, trailing separator
    // An empty path counts as success because there is nothing to create; callers may pass the
    // empty result of clDirName for a bare name.
    EXPECT_TRUE(FileStuff::bMakeDirectories(""));

    // A two-character component must not be glued to its neighbour.
    EXPECT_TRUE(FileStuff::bMakeDirectories(clRoot.strRoot() + "/xy/z"));
    EXPECT_TRUE(FileStuff::bIsDirectory(clRoot.strRoot() + "/xy/z", true));
    EXPECT_FALSE(bExists(clRoot.strRoot() + "/xyz"));

    vWriteFile(clRoot.strRoot() + "/f", "data");
    // "f" is a regular file, so no directory can be made below it. The call must report that and
    // leave the file's content alone.
    EXPECT_FALSE(FileStuff::bMakeDirectories(clRoot.strRoot() + "/f/g"));
    EXPECT_EQ(strReadFile(clRoot.strRoot() + "/f"), "data");
}

TEST(FileStuffFiles, TestsDeleteAndList)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strDir = clRoot.strRoot();
    vWriteFile(strDir + "/one.rcd", "1");
    vWriteFile(strDir + "/two.rcd", "2");
    vWriteFile(strDir + "/three.gln", "3");
    ASSERT_EQ(::symlink((strDir + "/one.rcd").c_str(), (strDir + "/link.rcd").c_str()), 0);
    ASSERT_EQ(::symlink(strDir.c_str(), (strDir + "/dirlink").c_str()), 0);

    EXPECT_TRUE(FileStuff::bIsFile(strDir + "/one.rcd"));
    EXPECT_FALSE(FileStuff::bIsFile(strDir + "/link.rcd"));
    EXPECT_FALSE(FileStuff::bIsFile(strDir + "/missing"));
    // The second argument decides whether a link to a directory counts as one: true follows the
    // link, false judges the link itself.
    EXPECT_TRUE(FileStuff::bIsDirectory(strDir + "/dirlink", true));
    EXPECT_FALSE(FileStuff::bIsDirectory(strDir + "/dirlink", false));
    EXPECT_FALSE(FileStuff::bIsDirectory(strDir + "/missing", true));

    std::vector<std::string> clFound = FileStuff::clListFiles(strDir + "/*.rcd");
    // Sorting keeps the comparison independent of the order in which the names are returned.
    std::sort(clFound.begin(), clFound.end());
    // The listing matches by name, so link.rcd is included although bIsFile rejects it above.
    EXPECT_EQ(clFound, (std::vector<std::string>{strDir + "/link.rcd", strDir + "/one.rcd", strDir + "/two.rcd"}));
    EXPECT_TRUE(FileStuff::clListFiles(strDir + "/*.none").empty());

    // A link is not deleted (nor is what it points to); a directory neither.
    EXPECT_FALSE(FileStuff::bDeleteFile(strDir + "/link.rcd"));
    EXPECT_FALSE(FileStuff::bDeleteFile(strDir + "/dirlink"));
    EXPECT_TRUE(bExists(strDir + "/one.rcd"));
    EXPECT_TRUE(FileStuff::bDeleteFile(strDir + "/two.rcd"));
    EXPECT_FALSE(bExists(strDir + "/two.rcd"));
    // The file went with the previous call, so deleting it again reports failure rather than quiet
    // success.
    EXPECT_FALSE(FileStuff::bDeleteFile(strDir + "/two.rcd"));

    EXPECT_TRUE(FileStuff::bRename(strDir + "/three.gln", strDir + "/four.gln"));
    // The first rename took three.gln away, so the missing source makes this one fail.
    EXPECT_FALSE(FileStuff::bRename(strDir + "/three.gln", strDir + "/five.gln"));
}

TEST(FileStuffBackup, FailedRewriteRestoresOldFile)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/boundaries.bnd";
    vWriteFile(strPath, "old");
    {
        FileStuff::CFileBackup clBackup(strPath);
        // The constructor alone has to put the old content under the "~" name, before the rewrite
        // touches the path.
        EXPECT_EQ(strReadFile(strPath + "~"), "old");
        vWriteFile(strPath, "half-writ");
        clBackup.vFinish(false);
        EXPECT_EQ(strReadFile(strPath), "old");
        EXPECT_FALSE(bExists(strPath + "~"));
        clBackup.vFinish(true); // finished once: nothing more happens
    }
    EXPECT_EQ(strReadFile(strPath), "old");
    EXPECT_FALSE(bExists(strPath + "~"));
}

TEST(FileStuffBackup, SuccessfulRewriteDropsBackup)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidelines.gln";
    vWriteFile(strPath, "old");
    {
        FileStuff::CFileBackup clBackup(strPath);
        vWriteFile(strPath, "new");
        clBackup.vFinish(true);
        // Only the first vFinish counts. If this second call acted, it would undo the save that
        // has just succeeded.
        clBackup.vFinish(false);
    }
    EXPECT_EQ(strReadFile(strPath), "new");
    EXPECT_FALSE(bExists(strPath + "~"));

    // Leaving the scope without finishing counts as success.
    {
        FileStuff::CFileBackup clBackup(strPath);
        vWriteFile(strPath, "newer");
    }
    EXPECT_EQ(strReadFile(strPath), "newer");
    EXPECT_FALSE(bExists(strPath + "~"));
}

TEST(FileStuffBackup, FailedFirstSaveLeavesNothing)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/applied.rcd";
    // No file exists yet, so there is nothing to back up; a failed finish can then only remove the
    // partial file.
    FileStuff::CFileBackup clBackup(strPath);
    vWriteFile(strPath, "partial");
    clBackup.vFinish(false);
    EXPECT_FALSE(bExists(strPath));
    EXPECT_FALSE(bExists(strPath + "~"));
}

// An interrupted rewrite leaves the backup as the only whole copy beside an
// incomplete file: the next rewrite keeps that backup, whatever its outcome.
TEST(FileStuffBackup, BackupLeftByACutRewriteIsKept)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidecircles.gln";
    for (const bool bSuccess : {false, true}) {
        SCOPED_TRACE(bSuccess ? "rewrite succeeds" : "rewrite fails");
        vWriteFile(strPath + "~", "whole");
        vWriteFile(strPath, "cut");
        {
            FileStuff::CFileBackup clBackup(strPath);
            EXPECT_EQ(strReadFile(strPath + "~"), "whole");
            // With a backup already present, the constructor removes the incomplete file instead
            // of copying it over the backup, which would replace "whole" with "cut".
            EXPECT_FALSE(bExists(strPath));
            vWriteFile(strPath, "new");
            clBackup.vFinish(bSuccess);
        }
        // A failed rewrite brings back "whole" from the older backup, not the "cut" content that
        // stood at the path when the guard was made.
        EXPECT_EQ(strReadFile(strPath), bSuccess ? "new" : "whole");
        EXPECT_FALSE(bExists(strPath + "~"));
    }
}
