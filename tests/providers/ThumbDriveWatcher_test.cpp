// The USB-stick watcher in a Qt event loop: the mount directory appears and
// goes under the board root's "/media".
#include "providers/ThumbDriveWatcher.h"

#include "ConsoleLog.h"
#include "QtApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// Every test starts with an empty "/media" and no "/stick", whatever an earlier one left, since
// the board root is shared by the whole process. The directory is made before a test builds its
// watcher.
class ThumbDriveWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rclCoreApp();
        fs::remove_all(m_strMedia);
        fs::remove_all(m_strStick);
        fs::create_directories(m_strMedia);
    }
    void TearDown() override
    {
        fs::remove_all(m_strMedia);
        fs::remove_all(m_strStick);
    }
    // Runs the loop until the recorder holds n entries.
    static bool bWaitFor(const CSignalRecorder& rcl, int n)
    {
        // Waits for at least n names. One change on disk can give several notices, so most checks
        // compare only the first two.
        return bRunEventsUntil([&] { return rcl.clNames().size() >= n; });
    }

    const std::string m_strMedia = rclProcessBoardRoot().strPath("/media");
    const std::string m_strStick = rclProcessBoardRoot().strPath("/stick");
    // Built from m_strMedia and therefore declared after it, as members are initialised in the
    // order of their declaration.
    const std::string m_strMount = m_strMedia + "/sda1";
};

} // namespace

TEST_F(ThumbDriveWatcherTest, MountDirectoryComingAndGoing)
{
    // The watcher gets the path as the console knows it; the test makes the directory below the
    // board root.
    CThumbDriveWatcher clWatcher("/media/sda1");
    EXPECT_FALSE(clWatcher.bIsInserted());
    CSignalRecorder clRec(&clWatcher);
    CConsoleLog clLog;

    fs::create_directory(m_strMount);
    ASSERT_TRUE(bWaitFor(clRec, 2));
    EXPECT_EQ(clRec.clNames(), (QStringList{"Inserted", "Changed(true)"}));
    EXPECT_EQ(clLog.strText(), "$PVLT,Directory changed.  Thumbdrive is present.\n");
    EXPECT_TRUE(clWatcher.bIsInserted());

    // Any other change of "/media" reports the state again.
    clRec.vClear();
    // The temporary stream creates, writes and closes the file within this statement.
    std::ofstream(m_strMedia + "/other") << "x";
    ASSERT_TRUE(bWaitFor(clRec, 2));
    EXPECT_EQ(clRec.clNames().mid(0, 2), (QStringList{"Inserted", "Changed(true)"}));

    // Late notices are taken in before the recorder is emptied; otherwise an "Inserted" from the
    // file could stand in front of "Removed".
    bRunEventsUntil([] { return false; }, 100); // the file's own notices
    clRec.vClear();
    fs::remove(m_strMount);
    ASSERT_TRUE(bWaitFor(clRec, 2));
    EXPECT_EQ(clRec.clNames().mid(0, 2), (QStringList{"Removed", "Changed(false)"}));
    // Searched for and not compared in full, since the log still holds the earlier messages.
    EXPECT_NE(clLog.strText().find("$PVLT,Directory changed.  Thumbdrive is removed.\n"), std::string::npos);
}

TEST_F(ThumbDriveWatcherTest, ALinkToADirectoryIsInsertedAFileIsNot)
{
    CThumbDriveWatcher clWatcher("/media/sda1");
    CSignalRecorder clRec(&clWatcher);
    fs::create_directories(m_strStick);
    fs::create_directory_symlink(m_strStick, m_strMount);
    ASSERT_TRUE(bWaitFor(clRec, 2));
    EXPECT_EQ(clRec.clNames().mid(0, 2), (QStringList{"Inserted", "Changed(true)"}));
    EXPECT_TRUE(clWatcher.bIsInserted());

    bRunEventsUntil([] { return false; }, 100);
    // The link is replaced by a file without events between, so the number of notices is open and
    // only the last one is checked.
    fs::remove(m_strMount);
    std::ofstream(m_strMount) << "not a stick";
    bRunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(clRec.clNames().last(), "Changed(false)");
    EXPECT_FALSE(clWatcher.bIsInserted());
}

// A bare name gives no directory to watch. Changes are made both in "/media" and in the root
// itself, to show that neither is taken in its place.
TEST_F(ThumbDriveWatcherTest, APathWithoutASlashReportsNothing)
{
    CThumbDriveWatcher clWatcher("sda1");
    CSignalRecorder clRec(&clWatcher);
    fs::create_directory(m_strMount);
    std::ofstream(m_strMedia + "/other") << "x";
    std::ofstream(rclProcessBoardRoot().strPath("/other")) << "x";
    // That no signal comes can only be seen by letting the time run out.
    bRunEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(clRec.clNames().isEmpty());
}
