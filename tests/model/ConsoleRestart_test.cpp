// A console run and the next one, as two processes on one board root. The
// first loads the settings and the job files as the console starts, drives a
// small field through the console's model with the boom spraying, changes
// settings, then raises SIGHUP at itself: the data controller saves on the
// hang-up, and the settings are saved as the main window does on it. The
// second starts afresh on the same root: the job is there, the applied
// records and the boundary come back record for record, and every changed
// setting reads back.
#include "JobData.h"

#include "ConsoleLog.h"
#include "GuidanceDrive.h"
#include "ConsoleModelRig.h"
#include "Process.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "model/StoredR2P.h"
#include "notifiers/HupNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace TestSupport;
using JobData::clAt;
using OrvaneDataController::clDataController;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

std::string strData(const std::string& strPath)
{
    const std::string strBytes = JobData::strRead(strPath);
    const size_t uiAt = strBytes.find("$SDATA");
    return uiAt == std::string::npos ? std::string() : strBytes.substr(uiAt);
}

// What a save of the model's applied records and boundaries writes.
std::string strJob(const std::string& strScratch)
{
    OrvaneDataController::COrvaneDataController& rcl = clDataController();
    const std::string strApplied = strScratch + "/applied.rcd", strBoundaries = strScratch + "/boundaries.bnd";
    if (!FileStuff::bMakeDirectories(strScratch) || !rcl.CDataController::bSaveAppliedData(strApplied) ||
        !rcl.CDataController::bSaveBoundaries(strBoundaries))
        return "save failed";
    return strData(strApplied) + strData(strBoundaries);
}

// The field: a 100 m x 60 m rectangle recorded as a boundary.
CBoundaryObjectSet* pclField()
{
    auto* pclSet = new CBoundaryObjectSet(0, 0);
    pclSet->vStartRecording(4.0, true);
    const double adCorners[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    for (int iLap = 0; iLap < 2 && pclSet->bRecording; ++iLap)
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s < 100 && pclSet->bRecording; ++s) {
                const double* a = adCorners[c];
                const double* b = adCorners[c + 1];
                const double t = s / 100.0;
                pclSet->vAddRecordedPosition(clAt(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t));
            }
    return pclSet;
}

// The first run; prints the job it leaves and ends with 0.
int iFirstRun()
{
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    (void)rclCfg.bLoad(); // no files yet: the defaults
    OrvaneDataController::COrvaneDataController& rclController = clDataController();
    CConsoleModelRig clRig;
    if (rclController.bJobDataPresent() || !rclController.bLoadAppliedData())
        return 10;
    (void)rclController.bLoadBoundaries(); // none yet
    rclController.vSwitchBoundaryData(pclField(), false);

    COrvaneModel& rcl = clRig.rclModel();
    {
        CModel::CDeferUpdate clDefer(&rcl, CModel::I_NOTIFY_APPLICATION);
        rcl.vSetHaveBoomControl(true);
        for (int i = 0; i < 3; ++i)
            rcl.vSetSectionWidth(i, 4.0);
        rcl.vSetNumSections(3);
        rcl.vSetSwmMode(CModel::I_SWM_MODE_ON);
    }
    // Three passes of 12 m over the field, then off and out.
    {
        const CPosition clOrigin = clAt(6, -10);
        CDrivePath clPath(xy(clOrigin.dEasting, clOrigin.dNorthing), 0.0);
        for (int k = 0; k < 3; ++k) {
            clPath.vStraight(80.0, k);
            if (k < 2)
                clPath.vTurn(6.0, k % 2 == 0 ? D_PI : -D_PI, -1);
        }
        CModelDrive clDrive(rcl, 10.0, 10 * 3600 * 1000);
        for (CPathWalk clWalk(clPath, 3.0, 10.0); !clWalk.bDone();)
            clDrive.vFix(clWalk.stNext().stPoint);
        rcl.vSetSwmMode(CModel::I_SWM_MODE_OFF);
        const xy stEnd(clDrive.clLastFix().dEasting, clDrive.clLastFix().dNorthing);
        for (int i = 1; i <= 5; ++i)
            clDrive.vFix(xy(stEnd.x, stEnd.y - 0.3 * i));
    }

    rclCfg.vSetSwathWidth(24.5f);
    rclCfg.vSetMetric(true); // the default is false
    rclCfg.vSetLanguage("de");
    rclCfg.vSetLedBrightness(71);
    rclCfg.vSetAbscTestPointMultiplier(0.5);
    vStoreR2P(clAt(40, 30));

    // As the main window does on a hang-up: save the settings and end.
    bool bHup = false;
    QObject::connect(&HupNotifier::clHupNotifier(), &HupNotifier::CHupNotifier::HUP, [&] {
        bHup = rclCfg.bSave();
    });
    ::raise(SIGHUP);
    if (!bRunEventsUntil([&] { return bHup; }))
        return 11;
    std::printf("job %s\n", strJob(rclProcessBoardRoot().strPath("/first")).c_str());
    return 0;
}

int iSecondRun(const std::string& strFirstJob)
{
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    if (!rclCfg.bLoad())
        return 20;
    OrvaneDataController::COrvaneDataController& rclController = clDataController();
    CConsoleModelRig clRig;
    if (!rclController.bJobDataPresent() || !rclController.bLoadAppliedData() || !rclController.bLoadBoundaries())
        return 21;
    const std::string strJobNow = strJob(rclProcessBoardRoot().strPath("/second"));
    EXPECT_EQ(strJobNow, strFirstJob);
    EXPECT_NE(strJobNow.find("$SPLR_"), std::string::npos); // records were sprayed
    EXPECT_EQ(rclCfg.fGetSwathWidth(), 24.5f);
    EXPECT_TRUE(rclCfg.bGetMetric());
    EXPECT_EQ(rclCfg.clGetLanguage(), CTString("de"));
    EXPECT_EQ(rclCfg.iGetLedBrightness(), 71);
    EXPECT_EQ(rclCfg.dGetAbscTestPointMultiplier(), 0.5);
    EXPECT_TRUE(bHaveStoredR2P());
    const CPosition clR2P = clAt(40, 30);
    EXPECT_NEAR(clLoadStoredR2P().dNorthing, clR2P.dNorthing, 0.01);
    EXPECT_NEAR(clLoadStoredR2P().dEasting, clR2P.dEasting, 0.01);
    return ::testing::Test::HasFailure() ? 22 : 0;
}

} // namespace

TEST(ConsoleRestart, JobAndSettingsSurviveAHangUpIntoTheNextRun)
{
    rclProcessBoardRoot();
    const SChildResult stFirst = stRunInChild([] {
        rclCoreApp();
        return iFirstRun();
    });
    ASSERT_EQ(stFirst.iExitStatus, 0) << stFirst.strOut << stFirst.strErr;
    const size_t uiAt = stFirst.strOut.find("job ");
    ASSERT_NE(uiAt, std::string::npos);
    const std::string strFirstJob = stFirst.strOut.substr(uiAt + 4, stFirst.strOut.size() - uiAt - 5);
    const std::string strConsole = JobData::strRead(rclProcessBoardRoot().strPath("/dev/console"));
    EXPECT_NE(strConsole.find("$PVLT,Boundary save: "), std::string::npos) << strConsole;
    EXPECT_NE(strConsole.find("$PVLT,Quad save: "), std::string::npos);

    const SChildResult stSecond = stRunInChild([&] {
        rclCoreApp();
        return iSecondRun(strFirstJob);
    });
    EXPECT_EQ(stSecond.iExitStatus, 0) << stSecond.strOut << stSecond.strErr;
}
