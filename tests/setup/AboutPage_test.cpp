// The About page against real components in one process: boardsim, canmuxd
// and modulesim playing the cable, the steering module and the video
// selector, found by the real providers while the module glue sets the
// model's flags. Then the version file on the stick under the board root:
// numbered after the files already there, past a dangling link, the Save
// entry following the stick, and a stick that fails while it is written (a
// forked child with a file-size limit).
#include "setup/AboutGui.h"

#include "console/ModuleGlue.h"
#include "core/SuiteVersions.h"
#include "guikit/DetailDisplayWidget.h"
#include "providers/CameraSelector.h"

#include "ConsoleWizardsRig.h"
#include "Process.h"
#include "SetupRig.h"

#include <QDateTime>
#include <QLabel>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace SetupTest;

namespace {

// These initialisers run before main, in the order written. GoogleTest sets up environments in the
// order they were added, tears them down in reverse, and owns and deletes the added objects.
const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclBoard = ::testing::AddGlobalTestEnvironment(new CBacklightEnvironment);

// canmuxd and the three modules for the program; the first test probes them.
::testing::Environment* const s_pclModules = ::testing::AddGlobalTestEnvironment(
    new CModuleEnvironment({"-c", "6", "-s", "steering", "-v"}, false));

const char* const PC_STAMP_FORMAT = "yyyy-MM-ddTHH:mm:ss";

// Builds the text expected before the module lines, in UTF-8, where the notice sign takes two
// bytes. An untagged build shows "Development version" in place of the version tag.
std::string strHeader()
{
    const std::string strRelease =
        SuiteVersions::bIsTaggedBuild() ? "v" + SuiteVersions::clVersionTag() : std::string("Development version");
    return GuiHelpers::clGetConsoleModelName().toStdString() + "\r\n\xC2\xA9 Orvane. All rights reserved.\r\n" +
           strRelease + "\r\n\r\n";
}

class AboutPage : public CWizardTest {
protected:
    void SetUp() override
    {
        CWizardTest::SetUp();
        std::filesystem::create_directories(BoardPath::strHostPath("/media")); // the watcher watches it
        // Each test starts without a stick; those that need one insert it themselves.
        vRemoveStick();
    }
    void TearDown() override
    {
        vRemoveStick();
        CWizardTest::TearDown();
    }
    // The caller owns the page. The tests keep it in a local variable, so it is destroyed before
    // TearDown runs.
    std::unique_ptr<CAboutGui> pclShowPage()
    {
        auto pcl = std::make_unique<CAboutGui>(pclHost());
        pcl->resize(GuiHelpers::clGetScaledSize(0));
        pcl->show();
        return pcl;
    }
    static std::string strText(const CAboutGui& rcl) { return rcl.pclGetVersionLabel()->text().toStdString(); }
};

} // namespace

TEST_F(AboutPage, ModulesFoundShowInOrderAtTheNextShow)
{
    // The glue is created before the probe, so it is there to set the model's flags when the
    // modules answer.
    CModuleGlue clGlue;
    clGlue.vCreate();
    auto pclPage = pclShowPage();
    // This holds only while no earlier test has probed the modules, so this test has to stay the
    // first one to do so.
    EXPECT_EQ(strText(*pclPage), strHeader()) << "nothing has answered yet";
    EXPECT_EQ(pclPage->pclGetVersionLabel()->property("fontsize").toString(), "verysmall");

    bool bCable = false, bSteering = false;
    ASSERT_TRUE(TestSupport::bProbeModules(&bCable, &bSteering));
    ASSERT_TRUE(bCable && bSteering);
    const CDeviceInfo& rclSelector = CameraSelector::CCameraSelector::pclGetInstance()->clGetDeviceInfo();
    // The probe call reports on the cable and the steering module only. The video selector is
    // found separately, so events are run until its provider reports it present.
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return rclSelector.bIsPresent(); }));
    EXPECT_TRUE(rclModel().bHaveBoomControl());
    EXPECT_TRUE(rclModel().bHaveAutoSteer());
    EXPECT_EQ(strText(*pclPage), strHeader()) << "the page is rebuilt only when shown";

    // The hide is needed: calling show on a widget that is already visible does nothing in Qt, and
    // the label would keep its old text.
    pclPage->hide();
    pclPage->show();
    EXPECT_EQ(strText(*pclPage), strHeader() + "SDM: v2.10c\r\nSCM: v1.05a\r\nVSM: v1.05b\r\n");
    vKeepPicture(*pclPage, "about_modules");
    pclPage.reset();
    clGlue.vDestroy();
}

TEST_F(AboutPage, SaveWritesTheNextFreeNameWithTheLocalTime)
{
    vInsertStick();
    // about.txt counts as the first file and the numbering goes on from 2, so with these two names
    // taken the next free one is about(3).txt.
    TestSupport::vWriteFile(strStick() + "/about.txt", "first");
    TestSupport::vWriteFile(strStick() + "/about(2).txt", "second");
    ::setenv("TZ", "XST-3", 1); // three hours east of UTC, no zone file needed
    ::tzset();
    auto pclPage = pclShowPage();
    ASSERT_TRUE(pclPage->pclGetSaveWidget()->isEnabled());
    // The two times bracket the save. They are taken in UTC and shifted by three hours below, so
    // the expected stamp doesn't depend on the zone setting being tested.
    const QDateTime clBefore = QDateTime::currentDateTimeUtc();
    vTap(pclPage->pclGetSaveWidget()->pclGetButton());
    const QDateTime clAfter = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(strShownHelp(), "|Saved version information to thumb drive.");

    const std::string strFile = TestSupport::strReadFile(strStick() + "/about(3).txt");
    // The file is in Latin-1, unlike the UTF-8 text read from the label.
    const std::string strText = CAboutGui::clGetVersionText().toLatin1().toStdString();
    // An ASSERT, because cutting the stamp out below would throw if the file were shorter than the
    // version text.
    ASSERT_EQ(strFile.substr(0, strText.size()), strText) << strFile;
    // The notice line starts just after the first CR LF. In UTF-8 a C2 byte would come before the
    // A9.
    const size_t uiSign = strFile.find("\r\n") + 2;
    EXPECT_EQ(strFile.substr(uiSign, 2), "\xA9 ") << "the notice sign is one byte";
    const std::string strStamp = strFile.substr(strText.size());
    std::vector<std::string> astrExpected;
    // The second may change during the save: with 10:00:00.9 before and 10:00:01.1 after, both
    // 13:00:00 and 13:00:01 are right.
    for (const QDateTime& cl : {clBefore, clAfter})
        astrExpected.push_back("\r\n" + cl.addSecs(3 * 3600).toString(PC_STAMP_FORMAT).toStdString());
    EXPECT_TRUE(strStamp == astrExpected[0] || strStamp == astrExpected[1]) << strStamp;
    // Two bytes for CR LF and 19 for the stamp make 21.
    EXPECT_EQ(strStamp.size(), 21u) << "CR LF and the stamp, no line end after it";
    EXPECT_EQ(TestSupport::strReadFile(strStick() + "/about.txt"), "first");
    EXPECT_EQ(TestSupport::strReadFile(strStick() + "/about(2).txt"), "second");
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(AboutPage, SaveFollowsTheStick)
{
    auto pclPage = pclShowPage();
    EXPECT_FALSE(pclPage->pclGetSaveWidget()->isEnabled());
    EXPECT_EQ(pclPage->pclGetSaveWidget()->pclGetLabel(1)->text().contains("Save"), true);
    vInsertStick();
    // Unlike the module lines, the Save entry changes while the page stays visible, once the
    // events have been handled.
    EXPECT_TRUE(TestSupport::bRunEventsUntil([&] { return pclPage->pclGetSaveWidget()->isEnabled(); }));
    vRemoveStick();
    EXPECT_TRUE(TestSupport::bRunEventsUntil([&] { return !pclPage->pclGetSaveWidget()->isEnabled(); }));
}

TEST_F(AboutPage, ADanglingLinkIsSkippedAndNothingIsWrittenThroughIt)
{
    vInsertStick();
    TestSupport::vWriteFile(strStick() + "/about.txt", "first");
    TestSupport::vWriteFile(strStick() + "/about(2).txt", "second");
    // The target is never created. A check that follows the link would call about(3).txt free, and
    // opening it for writing would create this file.
    const std::string strTarget = BoardPath::strHostPath("/elsewhere.txt");
    std::filesystem::create_symlink(strTarget, strStick() + "/about(3).txt");
    auto pclPage = pclShowPage();
    vTap(pclPage->pclGetSaveWidget()->pclGetButton());
    EXPECT_FALSE(std::filesystem::exists(strTarget));
    // is_symlink looks at the link itself, so this shows that it wasn't replaced by a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(strStick() + "/about(3).txt"));
    // rfind with position 0 tests for a prefix. The comparison stops after 8 bytes because the
    // notice sign is encoded differently in the header and in the file.
    EXPECT_EQ(TestSupport::strReadFile(strStick() + "/about(4).txt").rfind(strHeader().substr(0, 8), 0), 0u);
}

TEST_F(AboutPage, AStickThatFailsWhileWrittenLeavesNoFileAndShowsTheError)
{
    vInsertStick();
    auto pclPage = pclShowPage();
    const size_t uiSize = static_cast<size_t>(CAboutGui::clGetFileBytes().size());
    // The fork gives the child a copy of the page, while the size limit, which can't easily be
    // raised again, ends with the child. SIGXFSZ is ignored because by default it would kill the
    // process; ignored, the write fails with "File too large" and the page can handle the error.
    const TestSupport::SChildResult stChild = TestSupport::stRunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Half the size lets the file be opened and partly written before the limit stops it.
        const rlim_t uiLimit = static_cast<rlim_t>(uiSize / 2);
        const rlimit st{uiLimit, uiLimit};
        if (::setrlimit(RLIMIT_FSIZE, &st) != 0)
            return 2;
        vTap(pclPage->pclGetSaveWidget()->pclGetButton());
        EXPECT_EQ(strShownHelp(), "Error|Failed to save version information.");
        EXPECT_TRUE(std::filesystem::is_empty(strStick())) << "the partial file is gone";
        // Failed checks in the child are recorded in its own copy of GoogleTest, so they are
        // passed on as status 1. Status 2 means that the limit couldn't be set.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(stChild.iExitStatus, 0) << stChild.strOut << stChild.strErr;
    // The open succeeded: the write is what failed.
    EXPECT_NE(stChild.strErr.find("$PVLT,DBG,About: " + strStick() + "/about.txt not written: File too large"),
              std::string::npos)
        << stChild.strErr;
    // The same page in this process, without the limit, writes it.
    vTap(pclPage->pclGetSaveWidget()->pclGetButton());
    EXPECT_EQ(strShownHelp(), "|Saved version information to thumb drive.");
    // The plain name is free again because the child removed its partial file. The size matches
    // the one taken earlier since the stamp has a fixed length.
    EXPECT_EQ(TestSupport::strReadFile(strStick() + "/about.txt").size(), uiSize);
}
