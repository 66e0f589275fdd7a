// speedcast as a program: boardsim is the GPS driver, records stored on its
// control node in real time, the settings as files under the board root,
// the frames watched on canmuxd's bus.
#include "core/BoardPath.h"
#include "model/KestraneConfigDataValues.h"
#include "modules/CanIds.h"

#include "BoardRoot.h"
#include "DriverRecords.h"
#include "Process.h"
#include "SettingFiles.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace TestSupport;
using Reduced = CKestraneConfigDataValues;

namespace {

std::string strSpeedCast() { return strBinaryDir() + "/tools/speedcast/speedcast"; }

// Scheduling delay of relay and monitor allowed in the measured frame gaps.
constexpr double D_JITTER_MS = 15.0;

void vSleepMs(int iMs) { std::this_thread::sleep_for(std::chrono::milliseconds(iMs)); }

std::vector<CBusRecorder::SFrame> astSpeedFrames(const CBusRecorder& rclBus)
{
    return rclBus.astFrames(CanIds::I_SECTION_CABLE_ID);
}

uint16_t usSpeed(const CBusRecorder::SFrame& rst) { return static_cast<uint16_t>(rst.aucData[1] | rst.aucData[2] << 8); }

// Milliseconds between consecutive frames.
std::vector<double> adGapsMs(const std::vector<CBusRecorder::SFrame>& ast)
{
    std::vector<double> ad;
    for (size_t ui = 1; ui < ast.size(); ++ui)
        ad.push_back(std::chrono::duration<double, std::milli>(ast[ui].tArrived - ast[ui - 1].tArrived).count());
    return ad;
}

// Waits until speedcast's frames are on the bus (a started daemon under a
// sanitizer takes its time), then forgets those seen so far.
bool bSpeedCastUp(CBusRecorder& rclBus)
{
    for (int i = 0; i < 100; ++i) {
        if (!astSpeedFrames(rclBus).empty()) {
            rclBus.vClear();
            return true;
        }
        vSleepMs(50);
    }
    return false;
}

class SpeedCastProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clSim.bReady());
        ASSERT_TRUE(m_clMux.bReady());
        ASSERT_TRUE(m_clSink.bOpen());
    }

    // A setting file as the console writes it.
    void vWriteSetting(int iIndex, const std::string& strBytes)
    {
        ASSERT_TRUE(BoardPath::bMakeDirs(strConfigDir(m_clRoot.strRoot())));
        ASSERT_TRUE(bWriteFile(strSettingFile(m_clRoot.strRoot(), iIndex), strBytes));
    }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
    CCanMuxd m_clMux;
    CControlNodeSink m_clSink;
};

} // namespace

// Without any GPS data one frame about every 100 ms, nothing available.
TEST_F(SpeedCastProcess, WithoutGpsNotAvailable)
{
    CProcess clCast(strSpeedCast(), {"-n"});
    CBusRecorder clBus;
    ASSERT_TRUE(bSpeedCastUp(clBus));
    vSleepMs(1500);
    const auto ast = astSpeedFrames(clBus);
    ASSERT_GE(ast.size(), 10u);
    ASSERT_LE(ast.size(), 16u);
    const std::vector<uint8_t> auc = {0x01, 0x02, 0x18, 0xEF, 0xFF, 0xC0, 0x07, 0x0A,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (const auto& rst : ast)
        EXPECT_EQ(rst.aucPacket, auc);
    EXPECT_GE(dPercentile(adGapsMs(ast), 0.0), 95.0 - D_JITTER_MS);
}

// Fixes and VTG at 20 Hz: no two frames closer than 95 ms, none more than
// 150 ms apart; the speed is the record's.
TEST_F(SpeedCastProcess, FrameTimingWhileFixesArrive)
{
    CProcess clCast(strSpeedCast(), {"-n"});
    CBusRecorder clBus;
    ASSERT_TRUE(bSpeedCastUp(clBus));
    CRecordFeed clFeed(m_clSink, SDrive{}, 50, 50);
    clFeed.vRun(5000);
    const auto ast = astSpeedFrames(clBus);
    ASSERT_GE(ast.size(), 40u);
    const std::vector<double> ad = adGapsMs(ast);
    std::printf("frame gaps at 20 Hz fixes: min %.1f ms, median %.1f ms, 99th percentile %.1f ms, max %.1f ms\n",
                dPercentile(ad, 0.0), dPercentile(ad, 0.5), dPercentile(ad, 0.99), dPercentile(ad, 1.0));
    // The daemon keeps 95 ms between its sends and wakes at every record;
    // the times seen here also carry the relay's and this monitor's
    // scheduling, a few ms on a loaded machine, hence the margins.
    EXPECT_GE(dPercentile(ad, 0.0), 95.0 - D_JITTER_MS);
    EXPECT_LE(dPercentile(ad, 1.0), 150.0 + D_JITTER_MS);
    EXPECT_GE(dPercentile(ad, 0.5), 95.0);
    EXPECT_LE(dPercentile(ad, 0.5), 125.0);
    EXPECT_EQ(usSpeed(ast.back()), 5000);
}

// Setting 89 at 1.0 zeroes a 0.9 m/s speed.
TEST_F(SpeedCastProcess, CanSpeedMinimumFromTheSettings)
{
    vWriteSetting(89, strRecord(Reduced::pcGetStorageKey(89), uiBitsOf(1.0f)));
    CProcess clCast(strSpeedCast(), {"-n"});
    CBusRecorder clBus;
    ASSERT_TRUE(bSpeedCastUp(clBus));
    SDrive stDrive;
    stDrive.dSpeed = 0.9;
    CRecordFeed clFeed(m_clSink, stDrive, 0, 200);
    clFeed.vRun(600);
    ASSERT_FALSE(astSpeedFrames(clBus).empty());
    EXPECT_EQ(usSpeed(astSpeedFrames(clBus).back()), 0);
    clFeed.rstDrive().dSpeed = 1.1;
    clFeed.vRun(600);
    EXPECT_EQ(usSpeed(astSpeedFrames(clBus).back()), 1100);
}

// Files the table cannot use leave the daemon running on its fallbacks.
TEST_F(SpeedCastProcess, UnusableSettingFilesKeepItRunning)
{
    vWriteSetting(91, strRecord(Reduced::pcGetStorageKey(91), uiBitsOf(150.0f)));
    vWriteSetting(89, strRecord(Reduced::pcGetStorageKey(88), uiBitsOf(1.0f)));
    vWriteSetting(90, strRecord(Reduced::pcGetStorageKey(90), 0).substr(0, 20));
    vWriteSetting(88, std::string());
    CProcess clCast(strSpeedCast(), {"-n"});
    CBusRecorder clBus;
    ASSERT_TRUE(bSpeedCastUp(clBus));
    SDrive stDrive;
    stDrive.dSpeed = 0.5; // above the default minimum 0.22352, below the 1.0 of the foreign file
    CRecordFeed clFeed(m_clSink, stDrive, 0, 200);
    clFeed.vRun(600);
    const auto ast = astSpeedFrames(clBus);
    ASSERT_GE(ast.size(), 2u);
    EXPECT_EQ(usSpeed(ast.back()), 500);
    EXPECT_EQ(::kill(clCast.iPid(), 0), 0);
}

// Without "-n" it says so and detaches; the detached daemon still sends.
TEST_F(SpeedCastProcess, DetachesAndRunsOn)
{
    const SChildResult st = stRunDetached(strSpeedCast(), [] {
        CBusRecorder clBus;
        vSleepMs(500);
        std::printf("frames %d\n", clBus.astFrames(CanIds::I_SECTION_CABLE_ID).size() >= 3 ? 1 : 0);
    });
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "Detaching\nframes 1\n");
}
