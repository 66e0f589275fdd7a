// steerpost as a program: boardsim is the GPS driver, records stored on its
// control node in real time, the commands watched on canmuxd's bus.
#include "modules/CanIds.h"

#include "BoardRoot.h"
#include "DriverRecords.h"
#include "Process.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace TestSupport;
using Clock = std::chrono::steady_clock;

namespace {

std::string strSteerPost() { return strBinaryDir() + "/tools/steerpost/steerpost"; }


class SteerPostProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clSim.bReady());
        ASSERT_TRUE(m_clMux.bReady());
        ASSERT_TRUE(m_clSink.bOpen());
    }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
    CCanMuxd m_clMux;
    CControlNodeSink m_clSink;
};

} // namespace

// A drive due south with VTG at 5 Hz and GGA at 1 Hz: every VTG from the second on
// brings one set, SetHeading with pi first, in the exact bytes; the time
// from a stored record to its set on the wire is measured.
TEST_F(SteerPostProcess, SetsFollowTheRecords)
{
    CProcess clPost(strSteerPost(), {"-n"});
    ASSERT_TRUE(clPost.bWaitForOutput("Starting steerpost\n"));
    CBusRecorder clBus; // after the fork: a thread that allocates must not run through one
    ASSERT_TRUE(clBus.bConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let it open the driver

    SDrive stDrive;
    stDrive.dCourse = 180.0;
    CRecordFeed clFeed(m_clSink, stDrive, 1000, 200);
    std::vector<Clock::time_point> atVtgStored;
    int iGga = 0;
    Clock::time_point tBefore;
    clFeed.vRun(
        4000,
        [&] {
            if (clFeed.iGgaStored == iGga)
                atVtgStored.push_back(tBefore);
            iGga = clFeed.iGgaStored;
        },
        [&] { tBefore = Clock::now(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto astFrames = clBus.astFrames(CanIds::I_STEERING_MODULE_ID);
    // The first fix sends the model (nothing known yet) before any VTG rate.
    ASSERT_EQ(atVtgStored.size(), 20u);
    ASSERT_EQ(astFrames.size(), 3 * (1 + 19u));
    for (size_t ui = 0; ui < astFrames.size(); ui += 3) {
        EXPECT_EQ(astFrames[ui].aucData[0], 0x11);
        EXPECT_EQ(astFrames[ui + 1].aucData[0], 0x10);
        EXPECT_EQ(astFrames[ui + 2].aucData[0], 0x12);
    }
    const std::vector<uint8_t> aucPi = {0x01, 0x02, 0x18, 0xEF, 0xD0, 0xC0, 0x05, 0x11,
                                        0x00, 0x3E, 0xC1, 0x92, 0x30, 0x30, 0x30};
    std::vector<double> adLatencyMs;
    for (size_t ui = 1; ui < 20; ++ui) {
        const auto& rstHeading = astFrames[3 * ui];
        EXPECT_EQ(rstHeading.aucPacket, aucPi) << ui;
        adLatencyMs.push_back(std::chrono::duration<double, std::milli>(rstHeading.tArrived - atVtgStored[ui]).count());
    }
    std::printf("record to set: median %.2f ms, 99th percentile %.2f ms\n", dPercentile(adLatencyMs, 0.5),
                dPercentile(adLatencyMs, 0.99));
    EXPECT_LT(dPercentile(adLatencyMs, 0.99), 200.0); // loose: CI machines are shared
    EXPECT_GT(dPercentile(adLatencyMs, 0.0), 0.0);
}

// Quiet: no lines. Without a driver to read it waits and retries; once
// boardsim serves the node the sets come.
TEST(SteerPostWithoutDriver, WaitsForTheDriver)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    CProcess clPost(strSteerPost(), {"-n", "-q"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    CBusRecorder clBus;
    std::this_thread::sleep_for(std::chrono::milliseconds(2000)); // a 1 s retry opens it
    CControlNodeSink clSink;
    CRecordFeed clFeed(clSink, SDrive{}, 200, 0);
    clFeed.vRun(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(clBus.astFrames(CanIds::I_STEERING_MODULE_ID).size(), 15u);
    EXPECT_FALSE(clPost.bWaitForOutput("\n", 100));
    EXPECT_EQ(clPost.strOutput(), "");
}

// Without "-n" it says so and detaches; the detached daemon still sends.
TEST_F(SteerPostProcess, DetachesAndRunsOn)
{
    const SChildResult st = stRunDetached(strSteerPost(), [] {
        CBusRecorder clBus; // only now: the child forks no more
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CControlNodeSink clSink;
        CRecordFeed clFeed(clSink, SDrive{}, 200, 0);
        clFeed.vRun(600);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::printf("sets %zu\n", clBus.astFrames(CanIds::I_STEERING_MODULE_ID).size() / 3);
    });
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "Starting steerpost\nDetaching\nsets 3\n");
}
