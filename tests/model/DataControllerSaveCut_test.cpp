// Power cut in the middle of a save: a child saves one job file kind again
// and again, each time a new version of the data, and is killed (SIGKILL) at
// a seeded random moment of a save. After each kill a fresh process loads
// the file and must find the last whole version exactly (or the one being
// saved, when its save had finished); a further save and load lose nothing.
// Versions are compared by what a save of them writes after the header.
#include "JobData.h"
#include "JobSquare.h"

#include "BoardRoot.h"
#include "Process.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <unistd.h>

using JobData::astSquare;
using JobData::clAt;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr int I_KILLS = 50;

// One job file kind and version k of its data put into the model.
struct SKind {
    JobData::EFileKind eKind;
    std::function<void(JobData::CJobModel&, int)> fnPut;

    const JobData::SFileKind& rst() const { return JobData::rstFileKind(eKind); }
};

void PrintTo(const SKind& rst, std::ostream* pclOut)
{
    *pclOut << rst.rst().pcName;
}

void vPutApplied(JobData::CJobModel& rcl, int k)
{
    auto* pclSet = new CRecordObjectSet(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_RCD);
    for (unsigned int i = 0; i < 60; ++i) {
        auto* pcl = new CPolylineRecord;
        pcl->uiID = 100u * static_cast<unsigned int>(k) + i;
        pcl->fWidth = 6.0f;
        pcl->fActualRate = 1.0f;
        for (int j = 0; j < 40; ++j)
            pcl->vAddElementCopy(clAt(3.0 * i, 2.0 * j + 0.1 * k, 120000.0f + static_cast<float>(j)));
        pcl->vClose();
        pclSet->vAddElement(pcl);
    }
    rcl.vSwitchAppliedData(pclSet, false);
}

void vPutGuidelines(JobData::CJobModel& rcl, int k)
{
    auto* pclSet = new CGeoObjectSet(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_GLN);
    auto* pclLine = new CGuideline();
    pclLine->vSetID(static_cast<unsigned int>(2 * k));
    pclLine->vSetBoomWidth(10.0);
    CPosition clA = clAt(0, k), clB = clAt(80, 60 + k);
    pclLine->vAddElement(&clA, true);
    pclLine->vAddElement(&clB, true);
    pclSet->vAddElement(pclLine);
    auto* pclCurve = new CGuideCurvedAB();
    pclCurve->vSetID(static_cast<unsigned int>(2 * k + 1));
    pclCurve->vSetBoomWidth(8.0);
    pclCurve->vClearCurve();
    pclCurve->vSetRecordWidth(0.2);
    for (double y = 0; y <= 600.0; y += 2.0) {
        CPosition cl = clAt(200.0 + k + 6.0 * std::sin(y / 30.0), y);
        pclCurve->vAddElement(&cl, true);
    }
    pclCurve->vEndCurve();
    pclSet->vAddElement(pclCurve);
    rcl.vSwitchGuidelineData(pclSet, false);
}

void vPutGuideCircle(JobData::CJobModel& rcl, int k)
{
    auto* pclSet = new CGeoObjectSet(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_GLN);
    auto* pclCircle = new CGuideCircle();
    pclCircle->vSetID(static_cast<unsigned int>(k));
    const CPosition clCentre = clAt(-300, k);
    pclCircle->vSetCircle(clCentre.dEasting, clCentre.dNorthing, 60.0 + k);
    pclCircle->vSetBoomWidth(12.0);
    CPosition clStart = clAt(-240 + k, k), clEnd = clAt(-241 + k, -5 + k);
    pclCircle->vSetPoint(&clStart, CGuideCircle::I_POINT_A);
    pclCircle->vSetPoint(&clEnd, CGuideCircle::I_POINT_B);
    pclSet->vAddElement(pclCircle);
    rcl.vSwitchGuideCircleData(pclSet, false);
}

void vPutGuidePolygons(JobData::CJobModel& rcl, int k)
{
    auto* pclSet = new CGuidePolygonSet(0, 0);
    pclSet->vSetNecklaceWidths(10.0, 6.0);
    for (CPosition& cl : astSquare(400 + k, 0, 300, 2.0))
        pclSet->vAddSprayedPoint(cl);
    if (pclSet->bReadyToBuild())
        pclSet->vBuildGuidePolygon();
    rcl.vSwitchNecklaceData(pclSet, false);
}

void vPutBoundary(JobData::CJobModel& rcl, int k)
{
    auto* pclSet = new CBoundaryObjectSet(0, 0);
    pclSet->vStartRecording(10.0, true);
    // Round the square twice at most: it closes by itself near its start.
    for (int iLap = 0; iLap < 2 && pclSet->bRecording; ++iLap)
        for (CPosition& cl : astSquare(-50 + k, -50, 400, 1.0)) {
            if (!pclSet->bRecording)
                break;
            pclSet->vAddRecordedPosition(cl);
        }
    rcl.vSwitchBoundaryData(pclSet, false);
}

const SKind AST_KINDS[] = {
    {JobData::I_APPLIED, vPutApplied},           {JobData::I_GUIDELINES, vPutGuidelines},
    {JobData::I_GUIDECIRCLES, vPutGuideCircle},  {JobData::I_GUIDEPOLYGONS, vPutGuidePolygons},
    {JobData::I_BOUNDARIES, vPutBoundary},
};

using JobData::strData;

class DataControllerSaveCut : public ::testing::TestWithParam<SKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
        ASSERT_TRUE(FileStuff::bMakeDirectories(m_strScratch));
    }

    std::string strPath() const { return GetParam().rst().pfPath(); }

    // What a save of the model's data writes (in the scratch folder).
    std::string strSaved(JobData::CJobModel& rclModel) const
    {
        JobData::CController clController(&rclModel);
        const std::string strTo = m_strScratch + "/" + FileStuff::clBaseName(strPath(), false);
        (void)FileStuff::bDeleteFile(strTo);
        if (!(clController.*GetParam().rst().pfSave)(strTo))
            return "save failed";
        return strData(strTo);
    }

    std::string strVersion(int k) const
    {
        JobData::CJobModel clModel;
        GetParam().fnPut(clModel, k);
        return strSaved(clModel);
    }

    // Run in a fresh process: loads the job file, names the version found
    // on stdout, saves it back over the job file and loads it again.
    int iCheck(int iLastSaved) const
    {
        int iFound = -1;
        {
            JobData::CJobModel clModel;
            JobData::CController clController(&clModel);
            if (!(clController.*GetParam().rst().pfLoad)(strPath())) {
                std::printf("load failed\n");
                return 1;
            }
            const std::string strLoaded = strSaved(clModel);
            for (int k : {iLastSaved, iLastSaved + 1})
                if (strLoaded == strVersion(k))
                    iFound = k;
            if (iFound < 0) {
                std::printf("neither version %d nor %d loaded\n", iLastSaved, iLastSaved + 1);
                return 1;
            }
            if (!(clController.*GetParam().rst().pfSave)(strPath())) {
                std::printf("save after the load failed\n");
                return 1;
            }
        }
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        if (!(clController.*GetParam().rst().pfLoad)(strPath()) || strSaved(clModel) != strVersion(iFound)) {
            std::printf("version %d lost by a save and load\n", iFound);
            return 1;
        }
        std::printf("found %d\n", iFound);
        return 0;
    }

    TestSupport::CBoardRoot m_clRoot;
    const std::string m_strScratch = m_clRoot.strRoot() + "/scratch";
};

// Saves version k+1, k+2, ... until killed, telling the test before and after each save.
int iSaveUntilKilled(const SKind& rstKind, const std::string& strPath, int k)
{
    JobData::CJobModel clModel;
    JobData::CController clController(&clModel);
    for (int i = 1; i < 1000; ++i) {
        rstKind.fnPut(clModel, k + i);
        std::printf("saving %d\n", k + i);
        std::fflush(stdout);
        if (!(clController.*rstKind.rst().pfSave)(strPath))
            return 2;
        std::printf("saved %d\n", k + i);
        std::fflush(stdout);
    }
    return 0;
}

int iLastNumber(const std::string& strOut, const std::string& strWord, int iDefault)
{
    const size_t uiAt = strOut.rfind(strWord + " ");
    return uiAt == std::string::npos ? iDefault : std::stoi(strOut.substr(uiAt + strWord.size() + 1));
}

} // namespace

TEST_P(DataControllerSaveCut, KilledSaveLosesNoWholeVersion)
{
    const SKind& rstKind = GetParam();
    // Version 1 on the file, and how long one save takes.
    long lSaveUs = 0;
    {
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        rstKind.fnPut(clModel, 1);
        const auto tStart = std::chrono::steady_clock::now();
        ASSERT_TRUE((clController.*rstKind.rst().pfSave)(strPath()));
        lSaveUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tStart)
                      .count();
    }
    ASSERT_EQ(strData(strPath()), strVersion(1));

    std::mt19937 clRandom(20261217);
    std::uniform_int_distribution<long> clDelayUs(0, lSaveUs + lSaveUs / 2 + 50);
    int iVersion = 1;
    int iCutSaves = 0;
    for (int iKill = 0; iKill < I_KILLS; ++iKill) {
        SCOPED_TRACE(testing::Message() << "kill " << iKill << " after version " << iVersion);
        TestSupport::SChildResult stSaver;
        {
            TestSupport::CChild clChild([&]() { return iSaveUntilKilled(rstKind, strPath(), iVersion); });
            ASSERT_TRUE(clChild.bWaitForOutput("saving " + std::to_string(iVersion + 1)));
            ::usleep(static_cast<useconds_t>(clDelayUs(clRandom)));
            clChild.vKill();
            stSaver = clChild.stWait();
        }
        ASSERT_EQ(stSaver.iExitStatus, -1) << stSaver.strErr;
        if (FileStuff::bIsFile(FileStuff::clBackupName(strPath())))
            ++iCutSaves;
        const int iLastSaved = iLastNumber(stSaver.strOut, "saved", iVersion);

        const TestSupport::SChildResult stCheck = TestSupport::stRunInChild([&]() { return iCheck(iLastSaved); });
        ASSERT_EQ(stCheck.iExitStatus, 0) << stCheck.strOut << stCheck.strErr;
        iVersion = iLastNumber(stCheck.strOut, "found", -1);
        ASSERT_GE(iVersion, iLastSaved);
        EXPECT_FALSE(FileStuff::bIsFile(FileStuff::clBackupName(strPath())));
    }
    // Most kills fell inside a save (a "~" was left behind).
    EXPECT_GE(iCutSaves, I_KILLS / 3) << "save takes " << lSaveUs << " us";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DataControllerSaveCut, ::testing::ValuesIn(AST_KINDS),
                         [](const ::testing::TestParamInfo<SKind>& st) { return std::string(st.param.rst().pcName); });
