// Screenshot names and files in both folders (the thumb drive on the console,
// the data directory elsewhere), and new names on the thumb drive.
#include "guikit/GuiHelpers.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "devices/KSFamily.h"

#include "BoardRoot.h"
#include "KitTestApp.h"
#include "Process.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace GuiHelpers;
using TestSupport::vWriteFile;

// Runs the screenshot writer and the thumb drive naming against real files below a board root,
// checking the names handed out, the contents and what remains after a failure. The folder tests
// run once per folder, and the embedded query selects which one. It must be set before
// bInitScreenshotDirectory, which fixes the folder and derives the first number from the files
// present. After that each attempt uses up a number, whether or not it was saved. Symbolic links
// are planted to show that nothing is written through them.
bool bOffConsole()
{
    return false;
}

// lstat looks at the link itself, so a dangling link counts as existing; stat would report its
// missing target instead.
bool bExists(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0;
}

// Pads to at least three digits: 3 gives "/shot003.png". The buffer has room for the longest int.
std::string strShot(const std::string& strDir, int n)
{
    char ac[32];
    std::snprintf(ac, sizeof ac, "/shot%03d.png", n);
    return strDir + ac;
}

// A small widget of one colour.
class CColourWidget : public QWidget {
public:
    CColourWidget()
    {
        // The size and colour are known values that the test reads back from the decoded PNG.
        resize(30, 20);
        setAutoFillBackground(true);
        QPalette clPalette = palette();
        clPalette.setColor(QPalette::Window, QColor(10, 120, 200));
        setPalette(clPalette);
    }
};

// Param: true on the console (thumb drive), false elsewhere (data directory).
class CScreenshotFolder : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        vSetEmbeddedQuery(GetParam() ? nullptr : bOffConsole);
        // Only the path is computed here; whether the folder exists is left to each test.
        m_strDir = GetParam() ? BoardPath::strHostPath("/media/sda1")
                              : FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share", "screenshots");
    }
    void TearDown() override { vSetEmbeddedQuery(nullptr); }
    // The start-up step in this root (the folder exists first on the console).
    void vStart(bool bFolder = true)
    {
        if (bFolder) {
            ASSERT_TRUE(BoardPath::bMakeDirs(m_strDir));
        }
        ASSERT_TRUE(bInitScreenshotDirectory());
        EXPECT_EQ(clGetScreenshotDirectory(), m_strDir);
    }

    TestSupport::CBoardRoot m_clRoot;
    std::string m_strDir;
    CColourWidget m_clWidget;
};

TEST_P(CScreenshotFolder, FirstShotFollowsTheFilesPresentAtStartup)
{
    ASSERT_TRUE(BoardPath::bMakeDirs(m_strDir));
    // The contents are no images, so the number can only come from the names: 1 and 2 are present,
    // hence 3 is next.
    vWriteFile(strShot(m_strDir, 1), "x");
    vWriteFile(strShot(m_strDir, 2), "x");
    vStart();
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 3));
    EXPECT_TRUE(bTakeScreenshot(&m_clWidget));
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 4));

    const QImage clShot(QString::fromStdString(strShot(m_strDir, 3)), "PNG");
    ASSERT_FALSE(clShot.isNull());
    EXPECT_EQ(clShot.size(), QSize(30, 20));
    EXPECT_EQ(clShot.pixelColor(15, 10), QColor(10, 120, 200));
    EXPECT_EQ(TestSupport::strReadFile(strShot(m_strDir, 1)), "x");
}

TEST_P(CScreenshotFolder, MissingFolderWritesNothingAndTheCounterMoves)
{
    vStart(false);
    // On the console the folder is simply never made, like a drive that is not plugged in.
    // Elsewhere it has to be removed again after start-up.
    if (!GetParam()) { // elsewhere the start-up step makes the folder
        ASSERT_TRUE(QDir(QString::fromStdString(m_strDir)).removeRecursively());
    }
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 1));
    EXPECT_FALSE(bTakeScreenshot(&m_clWidget));
    // The variant without a result counts as well: two failed attempts move the number from 1 to
    // 3.
    vTakeScreenshot(&m_clWidget);
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 3));
    EXPECT_FALSE(bExists(m_strDir));
}

TEST_P(CScreenshotFolder, NamesTakenAfterStartupAreSkippedNeverWrittenThrough)
{
    // Started on an empty folder, so the counter stands at 1 while the names 1 to 3 are taken
    // behind its back.
    vStart();
    const std::string strVictim = m_clRoot.strPath("/victim.txt");
    const std::string strAbsent = m_clRoot.strPath("/absent.png");
    vWriteFile(strVictim, "keep");
    // A stick with files ahead of the counter, one a dangling link.
    vWriteFile(strShot(m_strDir, 1), "old");
    ASSERT_EQ(::symlink(strVictim.c_str(), strShot(m_strDir, 2).c_str()), 0);
    // An existence check that follows links would take number 3 for free, and the write would then
    // create absent.png through it.
    ASSERT_EQ(::symlink(strAbsent.c_str(), strShot(m_strDir, 3).c_str()), 0);

    EXPECT_TRUE(bTakeScreenshot(&m_clWidget));
    EXPECT_FALSE(QImage(QString::fromStdString(strShot(m_strDir, 4))).isNull());
    EXPECT_EQ(TestSupport::strReadFile(strShot(m_strDir, 1)), "old");
    EXPECT_EQ(TestSupport::strReadFile(strVictim), "keep");
    EXPECT_FALSE(bExists(strAbsent));
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 5));

    // At start-up a dangling link takes its number too.
    ASSERT_EQ(::symlink(strAbsent.c_str(), strShot(m_strDir, 5).c_str()), 0);
    // Starting again rescans the folder: 1 to 4 are taken, and the dangling 5 counts too, so 6 is
    // next.
    vStart();
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 6));
}

TEST_P(CScreenshotFolder, FailedSaveIsReportedAndLeavesNoFile)
{
    vStart();
    // An empty widget cannot be encoded.
    QWidget clEmpty;
    clEmpty.resize(0, 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bTakeScreenshot(&clEmpty));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("$PVLT,DBG,Screenshot not encoded"), std::string::npos);
    EXPECT_EQ(clGetScreenshotFileName().toStdString(), strShot(m_strDir, 2));

    // A write that fails (no room: files limited to 0 bytes in the child).
    TestSupport::CChild clChild([this] {
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it turns the write into an ordinary error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // This runs in a child because the limit applies to the whole process, and a lowered hard
        // limit cannot normally be raised again.
        const rlimit stLimit{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &stLimit);
        // Inverted on purpose: exit status 0 means that the failure was reported.
        return bTakeScreenshot(&m_clWidget) ? 1 : 0;
    });
    const TestSupport::SChildResult stResult = clChild.stWait();
    EXPECT_EQ(stResult.iExitStatus, 0);
    // The child's file is number 2, because the failed encoding above already used up number 1.
    EXPECT_NE(stResult.strErr.find("$PVLT,DBG,Screenshot " + strShot(m_strDir, 2) + " not written"),
              std::string::npos)
        << stResult.strErr;
    EXPECT_FALSE(bExists(strShot(m_strDir, 2)));
}

INSTANTIATE_TEST_SUITE_P(BothFolders, CScreenshotFolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& st) { return st.param ? "ThumbDrive" : "DataDirectory"; });

class CThumbDrivePath : public testing::Test {
protected:
    std::string strDrive() const { return BoardPath::strHostPath("/media/sda1"); }
    // Asks afresh on each call, so the answer follows the files present at that moment.
    std::string strUnique() const { return clGetUniqueThumbDrivePath("about", ".txt").toStdString(); }
    TestSupport::CBoardRoot m_clRoot;
};

// The first duplicate is numbered (2), not (1). A missing stick is no error here: the plain name
// still comes back.
TEST_F(CThumbDrivePath, FirstNameNoFileHas)
{
    EXPECT_EQ(strUnique(), strDrive() + "/about.txt"); // no stick: the plain name
    ASSERT_TRUE(BoardPath::bMakeDirs(strDrive()));
    EXPECT_EQ(strUnique(), strDrive() + "/about.txt");
    vWriteFile(strDrive() + "/about.txt", "1");
    EXPECT_EQ(strUnique(), strDrive() + "/about(2).txt");
    vWriteFile(strDrive() + "/about(2).txt", "2");
    EXPECT_EQ(strUnique(), strDrive() + "/about(3).txt");
}

// A directory of the same name does not block it, whereas a link does, whether its target exists
// or not: with two links planted the answer is (3).
TEST_F(CThumbDrivePath, DirectoryIsFreeLinksAreTaken)
{
    ASSERT_TRUE(BoardPath::bMakeDirs(strDrive() + "/about.txt"));
    EXPECT_EQ(strUnique(), strDrive() + "/about.txt");
    ASSERT_TRUE(QDir(QString::fromStdString(strDrive() + "/about.txt")).removeRecursively());

    const std::string strVictim = m_clRoot.strPath("/victim.txt");
    vWriteFile(strVictim, "keep");
    ASSERT_EQ(::symlink(m_clRoot.strPath("/absent").c_str(), (strDrive() + "/about.txt").c_str()), 0);
    ASSERT_EQ(::symlink(strVictim.c_str(), (strDrive() + "/about(2).txt").c_str()), 0);
    EXPECT_EQ(strUnique(), strDrive() + "/about(3).txt");
}

TEST_F(CThumbDrivePath, NoNameWhenEveryOneIsTaken)
{
    ASSERT_TRUE(BoardPath::bMakeDirs(strDrive()));
    vWriteFile(strDrive() + "/about.txt", "");
    // Together with the plain name this occupies 9999 names. The answer is then empty, so callers
    // must check for that; freeing (9999) shows that the upper limit is inclusive.
    for (int n = 2; n <= 9999; ++n)
        vWriteFile(strDrive() + "/about(" + std::to_string(n) + ").txt", "");
    EXPECT_EQ(strUnique(), "");
    ASSERT_EQ(::unlink((strDrive() + "/about(9999).txt").c_str()), 0);
    EXPECT_EQ(strUnique(), strDrive() + "/about(9999).txt");
}

} // namespace
