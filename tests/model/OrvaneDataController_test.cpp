// The console's job data controller over the console's model: file names,
// presence, loads and saves through the model's signalled exchanges, the
// saves on exit, power-down and hang-up, the guide files reloaded after a
// width change, an unreadable applied file kept aside, and a stage-5 save
// cut by a kill.
#include "JobData.h"
#include "JobSquare.h"

#include "ConsoleLog.h"
#include "FakeClock.h"
#include "ConsoleModelRig.h"
#include "Process.h"
#include "SignalRecorder.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "core/TimeStuff.h"
#include "fielddata/Guideline.h"
#include "model/OrvaneDataController.h"
#include "notifiers/PowerNotifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using JobData::astSquare;
using JobData::clAt;
using OrvaneDataController::COrvaneDataController;

namespace {

// Google Test sets this up before the first test, so the zone is settled by 50 north, 8.5 east
// before a test makes a position. The registration has to come ahead of RUN_ALL_TESTS(), hence the
// static initialiser; the pointer itself is not read.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// Boundary version k: a square k metres east of the first.
CBoundaryObjectSet* pclBoundary(int k, double dSide = 300.0)
{
    // Both loops watch bRecording, so the walk stops as soon as the set has ended its recording,
    // and a second lap is there if the first wasn't enough. Version k starts at -50 + k, version 1
    // at -49, so different versions write different records.
    auto* pclSet = new CBoundaryObjectSet(0, 0);
    pclSet->vStartRecording(10.0, true);
    for (int iLap = 0; iLap < 2 && pclSet->bRecording; ++iLap)
        for (CPosition& cl : astSquare(-50 + k, -50, dSide, 1.0)) {
            if (!pclSet->bRecording)
                break;
            pclSet->vAddRecordedPosition(cl);
        }
    return pclSet;
}

// Records get the ids 1 to iCount and lie 6 m apart, matching their width, so they sit side by
// side. The points run north in steps of 3 m.
CRecordObjectSet* pclRecords(int iCount)
{
    auto* pclSet = new CRecordObjectSet(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_RCD);
    for (int i = 0; i < iCount; ++i) {
        auto* pcl = new CPolylineRecord;
        pcl->uiID = static_cast<unsigned int>(i + 1);
        pcl->fWidth = 6.0f;
        pcl->fActualRate = 1.0f;
        for (int j = 0; j < 10; ++j)
            pcl->vAddElementCopy(clAt(6.0 * i, 3.0 * j, 120000.0f + static_cast<float>(j)));
        pcl->vClose();
        pclSet->vAddElement(pcl);
    }
    return pclSet;
}

// What follows the header (whose date line changes with the day).
std::string strData(const std::string& strPath)
{
    const std::string strBytes = JobData::strRead(strPath);
    const size_t uiAt = strBytes.find("$SDATA");
    return uiAt == std::string::npos ? std::string() : strBytes.substr(uiAt);
}

int iCountOf(const std::string& strText, const std::string& strWhat)
{
    int n = 0;
    for (size_t i = strText.find(strWhat); i != std::string::npos; i = strText.find(strWhat, i + 1))
        ++n;
    return n;
}

class OrvaneDataControllerTest : public ::testing::Test {
protected:
    // The console's directory outlives a test, so leftovers go first. The data directory is then
    // made again because some tests write files into it directly.
    void SetUp() override
    {
        std::filesystem::remove_all(rclProcessBoardRoot().strPath("/usr/local/orvane"));
        ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
    }
    static bool bExists(const std::string& strPath) { return FileStuff::bIsFile(strPath); }

    CProcessBoardRoot& m_rclRoot = rclProcessBoardRoot(); // before anything writes to the console stream
    // Built before the controller and destroyed after it, so the controller has a current model
    // for its whole life. Without one it saves nothing, as NothingIsSavedWithoutACurrentModel
    // shows.
    CConsoleModelRig m_clRig;
    COrvaneDataController m_clController;
};

} // namespace

// The three kinds of guide data share the .gln ending and differ by name alone. The names are
// pinned because a changed one would leave jobs already on disk unfound.
TEST_F(OrvaneDataControllerTest, FilesLieInTheDataDirectory)
{
    const std::string strDir = rclProcessBoardRoot().strPath("/usr/local/orvane/share/data/");
    EXPECT_EQ(CDataController::clGetGuidelinesFileName(), strDir + "guidelines.gln");
    EXPECT_EQ(CDataController::clGetGuideCirclesFileName(), strDir + "guidecircles.gln");
    EXPECT_EQ(CDataController::clGetGuidePolygonsFileName(), strDir + "guidepolygons.gln");
    EXPECT_EQ(CDataController::clGetBoundariesFileName(), strDir + "boundaries.bnd");
    EXPECT_EQ(CDataController::clGetAppliedFileName(), strDir + "applied.rcd");
    EXPECT_EQ(CDataController::clGetQuadtreeFileName(), strDir + "quadtree.dat");
}

TEST_F(OrvaneDataControllerTest, JobDataPresenceAndDeletingMissingFiles)
{
    EXPECT_FALSE(m_clController.bJobDataPresent());
    // Deleting what isn't there counts as success, so callers needn't check first.
    EXPECT_TRUE(m_clController.bDeleteGuidelinesFile());
    EXPECT_TRUE(m_clController.bDeleteGuideCirclesFile());
    EXPECT_TRUE(m_clController.bDeleteGuidePolygonsFile());
    EXPECT_TRUE(m_clController.bDeleteBoundariesFile());
    EXPECT_TRUE(m_clController.bDeleteAppliedFile());
    EXPECT_TRUE(m_clController.bDeleteQuadtreeFile());

    // A single byte will do: presence looks at whether a file exists, not at what is in it.
    JobData::vWrite(CDataController::clGetBoundariesFileName(), "x");
    EXPECT_TRUE(m_clController.bJobDataPresent());
    EXPECT_TRUE(m_clController.bDeleteBoundariesFile());
    EXPECT_FALSE(bExists(CDataController::clGetBoundariesFileName()));
    // A directory is no job file.
    std::filesystem::create_directories(CDataController::clGetQuadtreeFileName());
    EXPECT_FALSE(m_clController.bJobDataPresent());
    EXPECT_TRUE(m_clController.bDeleteQuadtreeFile());
}

TEST_F(OrvaneDataControllerTest, LoadsGoThroughTheModelsSignalledExchanges)
{
    m_clController.vSwitchBoundaryData(pclBoundary(0), false);
    ASSERT_TRUE(m_clController.bSaveBoundaries());
    // Created after the first switch, so the one signal recorded belongs to the load.
    CSignalRecorder clRec(&m_clRig.rclModel());
    ASSERT_TRUE(m_clController.bLoadBoundaries());
    EXPECT_EQ(clRec.clNames(QStringList{"BoundaryDataSwitched"}), QStringList{"BoundaryDataSwitched"});
    ASSERT_NE(m_clRig.rclModel().pclGetBoundarySet(), nullptr);
    EXPECT_TRUE(m_clRig.rclModel().pclGetBoundarySet()->bHasUsableBoundary());
}

TEST_F(OrvaneDataControllerTest, AppliedDataWithoutAFileIsWrittenThenLoaded)
{
    m_clController.vSwitchAppliedData(pclRecords(3), false);
    CConsoleLog clLog;
    // With no file to read, the load first writes the model's three records and then reads them
    // back, so it succeeds and the set still counts 3.
    EXPECT_TRUE(m_clController.bLoadAppliedData());
    EXPECT_TRUE(bExists(CDataController::clGetAppliedFileName()));
    EXPECT_EQ(clLog.strText().rfind("$PVLT,DBG,Save new applied data succeeded 1, took ", 0), 0u) << clLog.strText();
    ASSERT_NE(m_clRig.rclModel().pclGetRecordObjectSet(), nullptr);
    EXPECT_EQ(m_clRig.rclModel().pclGetRecordObjectSet()->uiGetObjCount(), 3u);
}

// A file that does not load is kept byte for byte under a name no save or
// load touches; recording goes on in a fresh file.
TEST_F(OrvaneDataControllerTest, UnreadableAppliedFileIsKeptAsideAndAFreshOneStarted)
{
    const std::string strPath = CDataController::clGetAppliedFileName();
    m_clController.vSwitchAppliedData(pclRecords(4), false);
    ASSERT_TRUE(m_clController.bSaveAppliedData());
    const std::string strWhole = JobData::strRead(strPath);
    const std::string astrBad[] = {
        strWhole.substr(0, strWhole.find("$SDATA") / 2),                           // cut in the header
        [&] {                                                                      // a version from the future
            // The 10 characters replaced are "$VERSION," and the first digit after it, so
            // "$VERSION,1" would turn into "$VERSION,9" while the rest of the file stays whole.
            std::string str = strWhole;
            const size_t ui = str.find("$VERSION,");
            return ui == std::string::npos ? std::string("$VERSION,99\r\n") : str.replace(ui, 10, "$VERSION,9");
        }(),
    };
    const std::string astrKept[] = {strPath + ".bad", strPath + ".bad.2"};
    // Two rounds show the naming: the first bad file takes .bad, the second finds that taken and
    // gets .bad.2. The load returns false for a file it set aside, even though a usable one stands
    // in its place afterwards.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        JobData::vWrite(strPath, astrBad[i]);
        CConsoleLog clLog;
        EXPECT_FALSE(m_clController.bLoadAppliedData());
        EXPECT_EQ(JobData::strRead(astrKept[i]), astrBad[i]);
        EXPECT_NE(clLog.strText().find("$PVLT,Applied data unreadable, kept as " + astrKept[i] + "\n"),
                  std::string::npos)
            << clLog.strText();
        // The fresh file holds the model's records and loads.
        EXPECT_EQ(strData(strPath), strWhole.substr(strWhole.find("$SDATA")));
        EXPECT_TRUE(m_clController.bLoadAppliedData());
    }
    EXPECT_EQ(JobData::strRead(astrKept[0]), astrBad[0]);
}

// A cut save left only the "~": the load reads it, no save replaces it.
TEST_F(OrvaneDataControllerTest, AppliedBackupAloneIsLoadedNotOverwritten)
{
    const std::string strPath = CDataController::clGetAppliedFileName();
    m_clController.vSwitchAppliedData(pclRecords(5), false);
    ASSERT_TRUE(m_clController.bSaveAppliedData());
    ASSERT_TRUE(FileStuff::bRename(strPath, FileStuff::clBackupName(strPath)));
    // The model is given one record so the count tells the outcomes apart: 5 means the backup was
    // read, 1 would mean the model's own data had been written out as for a missing file.
    m_clController.vSwitchAppliedData(pclRecords(1), false);
    EXPECT_TRUE(m_clController.bLoadAppliedData());
    EXPECT_EQ(m_clRig.rclModel().pclGetRecordObjectSet()->uiGetObjCount(), 5u);
}

TEST_F(OrvaneDataControllerTest, SaveOnExitLinesOrderAndFileTimes)
{
    CFakeClock clClock;
    // The fraction lets the checks below cover the sub-second part too: 250000 us is 250000000 ns.
    TimeStuff::stFakeTime = timeval{1700000000, 250000};
    m_clController.vSwitchBoundaryData(pclBoundary(0), false);
    // Creates the applied file, so there is one whose times can be checked below. It runs before
    // the log is opened, which keeps its own line out of the text.
    ASSERT_TRUE(m_clController.bLoadAppliedData());
    std::vector<std::string> astrOrder;
    CConsoleLog clLog;
    // The map view's part: it writes the quad tree inside the signal.
    const QMetaObject::Connection cl = QObject::connect(
        &clSignaller(), &OrvaneSignaller::CSignaller::SaveAppliedQuadtree, [&] {
            // Keeps what the console had printed at the moment of the signal; that text shows the
            // boundary save came first.
            astrOrder.push_back(clLog.strText());
            JobData::vWrite(CDataController::clGetQuadtreeFileName(), "quad");
        });
    EXPECT_TRUE(m_clController.vSaveOnExit());
    // The signaller lives on after the test, and the lambda refers to local variables, so the
    // connection has to go.
    QObject::disconnect(cl);

    const std::string str = clLog.strText();
    const size_t uiDbg = str.find("$PVLT,DBG,Save boundary data succeeded 1, took 0 s\n");
    const size_t uiBoundary = str.find("$PVLT,Boundary save: 0 seconds\n");
    const size_t uiQuad = str.find("$PVLT,Quad save: 0 seconds\n");
    ASSERT_NE(uiDbg, std::string::npos) << str;
    EXPECT_LT(uiDbg, uiBoundary);
    EXPECT_LT(uiBoundary, uiQuad);
    ASSERT_EQ(astrOrder.size(), 1u);
    EXPECT_NE(astrOrder[0].find("Boundary save"), std::string::npos); // the quad tree after the boundaries
    // The lambda wrote the quad tree file under the system's clock, so a stamp equal to the fake
    // time shows that the save on exit sets the file times itself.
    for (const std::string& strFile : {CDataController::clGetQuadtreeFileName(), CDataController::clGetAppliedFileName()}) {
        struct stat st;
        ASSERT_EQ(::stat(strFile.c_str(), &st), 0) << strFile;
        EXPECT_EQ(st.st_mtim.tv_sec, 1700000000) << strFile;
        EXPECT_EQ(st.st_mtim.tv_nsec, 250000000) << strFile;
        EXPECT_EQ(st.st_atim.tv_sec, 1700000000) << strFile;
    }
    EXPECT_TRUE(bExists(CDataController::clGetBoundariesFileName()));
}

TEST_F(OrvaneDataControllerTest, OnlyStage5AndHangUpSave)
{
    m_clController.vSwitchBoundaryData(pclBoundary(0), false);
    CConsoleLog clLog;
    m_clController.vHandlePowerDown(10);
    m_clController.vHandlePowerDown(0);
    EXPECT_EQ(clLog.strText(), "");
    EXPECT_FALSE(bExists(CDataController::clGetBoundariesFileName()));
    // Of the stages passed through, one saves, so one boundary line appears. The hang-up then
    // saves again although nothing has changed.
    PowerNotifier::clPowerNotifier().vPowerDown(); // stages 10 .. 0
    EXPECT_EQ(iCountOf(clLog.strText(), "$PVLT,Boundary save: "), 1);
    EXPECT_TRUE(bExists(CDataController::clGetBoundariesFileName()));
    m_clController.vHandleShutDown();
    EXPECT_EQ(iCountOf(clLog.strText(), "$PVLT,Boundary save: "), 2);
}

// A plain TEST, since the fixture would bring a model with it. The two handlers return without a
// word, while a direct save or load fails and the reason is logged; hence the empty log is checked
// before those calls.
TEST(OrvaneDataControllerNoModel, NothingIsSavedWithoutACurrentModel)
{
    rclCoreApp();
    rclProcessBoardRoot();
    COrvaneDataController clController;
    CConsoleLog clLog;
    clController.vHandlePowerDown(5);
    clController.vHandleShutDown();
    EXPECT_EQ(clLog.strText(), "");
    EXPECT_FALSE(clController.bSaveBoundaries());
    EXPECT_FALSE(clController.bLoadAppliedData());
    EXPECT_NE(clLog.strText().find("no current model"), std::string::npos);
}

// A width change drops the engine's lines; the controller reads them back.
TEST_F(OrvaneDataControllerTest, WidthChangeReloadsTheGuideFiles)
{
    auto* pclSet = new CGeoObjectSet(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_GLN);
    auto* pclLine = new CGuideline();
    pclLine->vSetID(7);
    pclLine->vSetBoomWidth(10.0);
    // 80 m east and 60 m north make a line of 100 m. Its far end is 50.0005396, 8.5011173, the
    // figures looked for in the file at the end.
    CPosition clA = clAt(0, 0), clB = clAt(80, 60);
    pclLine->vAddElement(&clA, true);
    pclLine->vAddElement(&clB, true);
    pclSet->vAddElement(pclLine);
    m_clController.vSwitchGuidelineData(pclSet, false);
    // The reload reads from disk, so the lines must be saved before the width changes, or there
    // would be nothing to bring back.
    ASSERT_TRUE(m_clController.bSaveGuidelines());
    ASSERT_TRUE(m_clController.bSaveGuideCircles());
    ASSERT_TRUE(m_clController.bSaveGuidePolygons());
    const unsigned int uiObjects = m_clRig.rclModel().pclGetGuidelineSet()->uiGetObjCount();

    CConsoleLog clLog;
    CSignalRecorder clRec(&m_clRig.rclModel());
    m_clRig.rclModel().vSetSwathWidth(m_clRig.rclModel().dGetSwathWidth() + 2.0);
    EXPECT_NE(clLog.strText().find("$PVLT,DBG,Reload guidelines succeeded 1\n"), std::string::npos) << clLog.strText();
    EXPECT_EQ(clRec.clNames(QStringList{"GuidelineDataSwitched"}), QStringList{"GuidelineDataSwitched"});
    ASSERT_NE(m_clRig.rclModel().pclGetGuidelineSet(), nullptr);
    EXPECT_EQ(m_clRig.rclModel().pclGetGuidelineSet()->uiGetObjCount(), uiObjects);
    // The qualified call picks the base class's save with a path, so the check writes to a file of
    // its own and leaves the job file alone.
    ASSERT_TRUE(m_clController.CDataController::bSaveGuidelines(rclProcessBoardRoot().strPath("/again.gln")));
    EXPECT_NE(strData(rclProcessBoardRoot().strPath("/again.gln")).find(",50.0000000,8.5000000,50.0005396,8.5011173,"),
              std::string::npos);
}

namespace {

// Saves boundary version k+1, k+2, ... at the power notifier's stage 5
// until killed, telling the test before and after each.
int iSaveAtStage5UntilKilled(int k)
{
    CConsoleModelRig clRig;
    COrvaneDataController clController;
    for (int i = 1; i < 1000; ++i) {
        clController.vSwitchBoundaryData(pclBoundary(k + i), false);
        // Flushed at once, because a killed process loses what is still in its buffer. "saving"
        // starts the test's delay; "saved" vouches for a version, as it comes after vPowerDown()
        // has returned.
        std::printf("saving %d\n", k + i);
        std::fflush(stdout);
        PowerNotifier::clPowerNotifier().vPowerDown();
        std::printf("saved %d\n", k + i);
        std::fflush(stdout);
    }
    return 0;
}

// What a save of version k writes, and of the boundaries the console loads.
std::string strVersion(COrvaneDataController& rcl, int k, const std::string& strScratch)
{
    // Replaces the boundaries in the model and overwrites the scratch file, so the caller must
    // have taken the loaded data out first.
    rcl.vSwitchBoundaryData(pclBoundary(k), false);
    (void)rcl.CDataController::bSaveBoundaries(strScratch);
    return strData(strScratch);
}

// Takes the last hit, so in "saved 2", "saving 3" the word "saved" gives 2. Without a hit the
// default stands, which covers a child killed before it finished its first save.
int iLastNumber(const std::string& strOut, const std::string& strWord, int iDefault)
{
    const size_t uiAt = strOut.rfind(strWord + " ");
    return uiAt == std::string::npos ? iDefault : std::stoi(strOut.substr(uiAt + strWord.size() + 1));
}

} // namespace

// The console's whole path: a child saving at stage 5 is killed at a seeded
// moment; a restart loads the last whole version (or the one being saved,
// when its save had finished), record for record.
TEST(OrvaneDataControllerPowerCut, KilledStage5SaveLosesNoWholeVersion)
{
    rclProcessBoardRoot();
    std::filesystem::remove_all(rclProcessBoardRoot().strPath("/usr/local/orvane"));
    ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
    const std::string strPath = CDataController::clGetBoundariesFileName();
    const std::string strScratch = rclProcessBoardRoot().strPath("/scratch.bnd");
    long lSaveUs = 0;
    {
        // Does two jobs: it puts version 1 on disk as the starting point for the kills, and it
        // times one save to scale the delays. The child keeps its model and controller out of the
        // test's own process.
        const SChildResult st = stRunInChild([&] {
            CConsoleModelRig clRig;
            COrvaneDataController clController;
            clController.vSwitchBoundaryData(pclBoundary(1), false);
            const auto t = std::chrono::steady_clock::now();
            const bool b = clController.bSaveBoundaries();
            std::printf("us %ld\n", static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::steady_clock::now() - t)
                                                          .count()));
            return b ? 0 : 1;
        });
        ASSERT_EQ(st.iExitStatus, 0) << st.strErr;
        lSaveUs = iLastNumber(st.strOut, "us", 1000);
    }
    std::mt19937 clRandom(20261217);
    // Delays run from 0 to one and a half saves plus 50 us: a save of 1000 us gives 0 to 1550.
    // Kills can so fall inside a save as well as after it.
    std::uniform_int_distribution<long> clDelayUs(0, lSaveUs + lSaveUs / 2 + 50);
    int iVersion = 1;
    int iCut = 0;
    for (int iKill = 0; iKill < 20; ++iKill) {
        SCOPED_TRACE(testing::Message() << "kill " << iKill << " after version " << iVersion);
        SChildResult stSaver;
        {
            CChild clChild([&] { return iSaveAtStage5UntilKilled(iVersion); });
            // The delay counts from here, with the child about to save, so its start-up time
            // doesn't matter.
            ASSERT_TRUE(clChild.bWaitForOutput("saving " + std::to_string(iVersion + 1)));
            ::usleep(static_cast<useconds_t>(clDelayUs(clRandom)));
            clChild.vKill();
            stSaver = clChild.stWait();
        }
        // A backup left behind is taken as the mark of a save that was cut.
        iCut += FileStuff::bIsFile(FileStuff::clBackupName(strPath)) ? 1 : 0;
        const int iLastSaved = iLastNumber(stSaver.strOut, "saved", iVersion);
        // Stands for the restart: a new process whose model has to get its boundaries from disk.
        const SChildResult stCheck = stRunInChild([&] {
            CConsoleModelRig clRig;
            COrvaneDataController clController;
            if (!clController.bLoadBoundaries()) {
                std::printf("load failed\n");

                return 1;
            }
            (void)clController.CDataController::bSaveBoundaries(strScratch);
            // Taken before strVersion() reuses the model and the scratch file.
            const std::string strLoaded = strData(strScratch);
            // The newer version is tried first, as the kill may land after its save was done but
            // before "saved" was printed. With "saved 2" as the last report, 3 is tried and then
            // 2.
            for (int k : {iLastSaved + 1, iLastSaved})
                if (strLoaded == strVersion(clController, k, strScratch)) {
                    std::printf("found %d\n", k);
                    return 0;
                }
            std::printf("neither version %d nor %d\n", iLastSaved, iLastSaved + 1);
            return 1;
        });
        ASSERT_EQ(stCheck.iExitStatus, 0) << stCheck.strOut << stCheck.strErr;
        // The next child goes on from the version found, so its numbers follow what is on disk. A
        // version older than the last one reported saved fails the test.
        iVersion = iLastNumber(stCheck.strOut, "found", -1);
        ASSERT_GE(iVersion, iLastSaved);
    }
    // Guards the test itself: with fewer than 3 of the 20 kills landing inside a save, the run
    // would prove little.
    EXPECT_GE(iCut, 3) << "a save takes " << lSaveUs << " us";
}
