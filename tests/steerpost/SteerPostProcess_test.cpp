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

SChildResult stRunSteerPost(const std::vector<std::string>& astrArgs)
{
    return stRunInChild([&astrArgs] {
        std::vector<char*> apc{const_cast<char*>(strSteerPost().c_str())};
        for (const std::string& str : astrArgs)
            apc.push_back(const_cast<char*>(str.c_str()));
        apc.push_back(nullptr);
        const std::string strPath = strSteerPost();
        ::execv(strPath.c_str(), apc.data());
        return 127;
    });
}

std::string strLinkedLibraries(const std::string& strProgram)
{
    std::string strOut;
    FILE* pf = ::popen(("ldd " + strProgram).c_str(), "r");
    if (pf == nullptr)
        return strOut;
    char ac[512];
    while (std::fgets(ac, sizeof ac, pf) != nullptr)
        strOut += ac;
    ::pclose(pf);
    return strOut;
}

double dPercentile(std::vector<double> ad, double dFraction)
{
    if (ad.empty())
        return 0.0;
    std::sort(ad.begin(), ad.end());
    return ad[static_cast<size_t>(dFraction * static_cast<double>(ad.size() - 1) + 0.5)];
}

// A process whose parent is iParent, -1 for none. Processes come and go
// while /proc is read: nothing here throws.
pid_t iChildOf(pid_t iParent)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
        std::ifstream clStat(it->path().string() + "/stat");
        std::string strStat;
        std::getline(clStat, strStat);
        const size_t uiEnd = strStat.rfind(')');
        if (uiEnd != std::string::npos && uiEnd + 4 < strStat.size() && std::atoi(strStat.c_str() + uiEnd + 4) == iParent)
            return static_cast<pid_t>(std::atoi(strStat.c_str()));
    }
    return -1;
}

// Runs the program without "-n" in a child that adopts the detached daemon
// (a subreaper), runs fnWhileDetached beside it, then ends it. The exit
// status is the starter's, +10 when no daemon was found.
SChildResult stRunDetached(const std::string& strProgram, const std::function<void()>& fnWhileDetached)
{
    return stRunInChild([&] {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t iStarter = ::fork();
        if (iStarter == 0) {
            ::execl(strProgram.c_str(), strProgram.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int iStatus = 0;
        ::waitpid(iStarter, &iStatus, 0);
        std::fflush(stdout);
        pid_t iDaemon = -1;
        for (int iTry = 0; iTry < 50 && iDaemon < 0; ++iTry) {
            iDaemon = iChildOf(::getpid());
            if (iDaemon < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (iDaemon > 0) {
            fnWhileDetached();
            ::kill(iDaemon, SIGTERM);
            ::waitpid(iDaemon, nullptr, 0);
        }
        return (WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 99) + (iDaemon > 0 ? 0 : 10);
    });
}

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

TEST(SteerPostOptions, UsageAndExitStatus)
{
    const SChildResult stHelp = stRunSteerPost({"-h"});
    EXPECT_EQ(stHelp.iExitStatus, 0);
    EXPECT_EQ(stHelp.strErr, "Usage: " + strSteerPost() + " [-n]\n   -n  Don't detach \n");
    EXPECT_EQ(stHelp.strOut, "");
    for (const char* pc : {"-x", "-f"}) {
        const SChildResult st = stRunSteerPost({pc});
        EXPECT_EQ(st.iExitStatus, 1) << pc;
        EXPECT_EQ(st.strErr, stHelp.strErr) << pc;
    }
}

TEST(SteerPostOptions, LinksNoQt)
{
    const std::string str = strLinkedLibraries(strSteerPost());
    ASSERT_NE(str.find("libc.so"), std::string::npos) << str;
    EXPECT_EQ(str.find("Qt"), std::string::npos) << str;
}

// A drive due south with VTG and GGA at 5 Hz: every VTG from the second on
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
    CRecordFeed clFeed(m_clSink, stDrive, 200, 200);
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
    EXPECT_LT(dPercentile(adLatencyMs, 0.99), 50.0);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the next 1 s retry opens it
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
