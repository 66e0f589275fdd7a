// Power cut while the engine appends to the applied file: a child loads the
// file, records spray lines into it and is killed at a random moment, again
// and again on the same file; every other time the last line is also cut
// short, as when the tail of the written data never reached the storage.
// After every cut a load keeps every complete line of the file and loses
// nothing that an earlier load had; a cut line costs itself only.
#include "JobData.h"

#include "BoardRoot.h"
#include "Process.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "fielddata/RecordLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <unistd.h>

using JobData::clAt;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr int I_POINTS = 12;
constexpr int I_RUNS = 30;

CPosition clPoint(unsigned int uiID, int j) { return clAt(3.0 * (uiID % 300), 2.0 * j); }

// What the file holds in complete lines (a last line without its line end
// does not count): per record id, whether its header line is there and how
// many point lines it has.
struct SFileContent {
    std::map<unsigned int, unsigned int> astPoints;
    std::set<unsigned int> astHeaders;
};

SFileContent stScan(const std::string& strBytes)
{
    SFileContent st;
    size_t uiAt = 0;
    while (uiAt < strBytes.size()) {
        const size_t uiEnd = strBytes.find("\r\n", uiAt);
        if (uiEnd == std::string::npos)
            break;
        const std::string strLine = strBytes.substr(uiAt, uiEnd - uiAt);
        if (strLine.compare(0, 6, "$PL___") == 0)
            ++st.astPoints[static_cast<unsigned int>(std::stoul(strLine.substr(strLine.rfind(',') + 1)))];
        else if (strLine.compare(0, 6, "$SPLR_") == 0)
            st.astHeaders.insert(RecordLine::uiRecordNumber(strLine.c_str(), nullptr));
        uiAt = uiEnd + 2;
    }
    return st;
}

// The child: load, then record lines until killed.
int iAppendUntilKilled(const std::string& strPath)
{
    JobData::CJobModel clModel;
    JobData::CController clController(&clModel);
    if (!clController.bLoadAppliedData(strPath) || clModel.m_pclRecordFile == nullptr)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0; i < 5000; ++i) {
        clModel.vStartLine(6.0f);
        for (int j = 0; j < I_POINTS; ++j)
            clModel.vAddPoint(clPoint(clModel.m_pclLine->uiID, j));
        clModel.vFinishLine();
    }
    return 0;
}

// What a power cut leaves when the tail of what the last session wrote never
// reached the storage: its last line ends somewhere inside.
void vCutLastLine(const std::string& strPath, size_t uiSizeBefore, std::mt19937& rclRandom)
{
    const std::string strBytes = JobData::strRead(strPath);
    if (strBytes.size() <= uiSizeBefore + 2)
        return;
    const size_t uiStart = std::max(strBytes.rfind("\r\n", strBytes.size() - 3) + 2, uiSizeBefore);
    std::uniform_int_distribution<size_t> clAt(uiStart + 1, strBytes.size() - 1);
    ASSERT_EQ(::truncate(strPath.c_str(), static_cast<off_t>(clAt(rclRandom))), 0);
}

// A new job's applied file under a board root of its own.
class DataControllerPowerCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        ASSERT_TRUE(clController.bCreateNewFile(m_strPath));
    }

    TestSupport::CBoardRoot m_clRoot;
    const std::string m_strPath = CDataController::clGetAppliedFileName();
};

} // namespace

// The child's appends run several times slower under the sanitizers: the
// kills wait longer there, so that most runs still end with work done.
#if defined(__SANITIZE_ADDRESS__)
constexpr int I_MAX_KILL_DELAY_US = 10000;
#else
constexpr int I_MAX_KILL_DELAY_US = 2500;
#endif

TEST_F(DataControllerPowerCut, KilledAppendsKeepEveryLineThatReachedTheFile)
{
    const std::string& strPath = m_strPath;

    std::mt19937 clRandom(20261216);
    std::uniform_int_distribution<int> clDelayUs(0, I_MAX_KILL_DELAY_US);
    std::map<unsigned int, unsigned int> astKept; // id -> points of every earlier load
    size_t uiCompleteRecords = 0;
    for (int iRun = 0; iRun < I_RUNS; ++iRun) {
        SCOPED_TRACE(testing::Message() << "run " << iRun);
        const size_t uiSizeBefore = JobData::strRead(strPath).size();
        {
            TestSupport::CChild clChild([&]() { return iAppendUntilKilled(strPath); });
            ASSERT_TRUE(clChild.bWaitForOutput("ready"));
            ::usleep(static_cast<useconds_t>(clDelayUs(clRandom)));
        } // SIGKILL
        if (iRun % 2 == 1)
            vCutLastLine(strPath, uiSizeBefore, clRandom);

        const SFileContent stFile = stScan(JobData::strRead(strPath));

        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        ASSERT_TRUE(clController.bLoadAppliedData(strPath));
        ASSERT_NE(clModel.m_pclApplied, nullptr);
        std::map<unsigned int, unsigned int> astLoaded;
        for (auto it = clModel.m_pclApplied->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != clModel.m_pclApplied->end();
             ++it) {
            const auto* pcl = static_cast<const CPolylineRecord*>(*it);
            EXPECT_EQ(astLoaded.count(pcl->uiID), 0u) << "id twice: " << pcl->uiID;
            astLoaded[pcl->uiID] = pcl->uiCount;
            int j = 0;
            for (auto itPoint = pcl->begin(); itPoint != pcl->end(); ++itPoint, ++j)
                EXPECT_TRUE(*itPoint == clPoint(pcl->uiID, j)) << "record " << pcl->uiID << " point " << j;
        }
        // Every record whose header and at least one point reached the file,
        // with every point line that reached it; nothing of an earlier load lost.
        std::map<unsigned int, unsigned int> astInFile;
        for (const auto& st : stFile.astPoints)
            if (stFile.astHeaders.count(st.first) != 0)
                astInFile[st.first] = st.second;
        EXPECT_EQ(astLoaded, astInFile);
        for (const auto& st : astKept)
            EXPECT_EQ(astLoaded.count(st.first) != 0 ? astLoaded[st.first] : 0u, st.second) << "record " << st.first;
        astKept = astLoaded;
        uiCompleteRecords = 0;
        for (const auto& st : astLoaded)
            uiCompleteRecords += st.second == I_POINTS ? 1 : 0;
        if (HasFailure())
            break;
    }
    // The cuts fell at different moments, mostly with work done.
    EXPECT_GT(uiCompleteRecords, static_cast<size_t>(I_RUNS));
}

// A point line cut inside its record number must not give its point to the
// open record whose number the cut leaves.
TEST_F(DataControllerPowerCut, LineCutInsideItsNumberAddsNothing)
{
    const std::string& strPath = m_strPath;
    {
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        ASSERT_TRUE(clController.bLoadAppliedData(strPath));
        clModel.m_uiRecordCounter = 14;
        clModel.vStartLine(6.0f); // record 15, left open as by a power cut
        for (int j = 0; j < 3; ++j)
            clModel.vAddPoint(clPoint(15, j));
        clModel.m_pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_NONE, nullptr);
        clModel.m_uiRecordCounter = 152;
        clModel.vFinishLine();
        clModel.vStartLine(6.0f); // record 153
        for (int j = 0; j < 2; ++j)
            clModel.vAddPoint(clPoint(153, j));
        clModel.m_pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_NONE, nullptr);
    }
    std::string strBytes = JobData::strRead(strPath);
    ASSERT_EQ(strBytes.substr(strBytes.size() - 6), ",153\r\n");
    ASSERT_EQ(::truncate(strPath.c_str(), static_cast<off_t>(strBytes.size() - 3)), 0); // "...,15"

    for (int iLoad = 0; iLoad < 2; ++iLoad) {
        SCOPED_TRACE(iLoad == 0 ? "first load after the cut" : "load after an append session");
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        ASSERT_TRUE(clController.bLoadAppliedData(strPath));
        std::map<unsigned int, unsigned int> astLoaded;
        for (auto it = clModel.m_pclApplied->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != clModel.m_pclApplied->end();
             ++it) {
            const auto* pcl = static_cast<const CPolylineRecord*>(*it);
            astLoaded[pcl->uiID] = pcl->uiCount;
        }
        EXPECT_EQ(astLoaded, (std::map<unsigned int, unsigned int>{{15, 3}, {153, 1}}));
    }
}
