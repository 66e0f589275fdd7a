// The whole chain through real processes: a simulated receiver on a pty
// drives due east at 5 m/s with GGA and VTG at 5 Hz into fixrelay, which
// stores the records in boardsim's GPS driver; steerpost and speedcast read
// them and put their frames on canmuxd's bus.
#include "modules/CanIds.h"
#include "modules/Skarden.h"

#include "BoardRoot.h"
#include "Process.h"
#include "SimReceiver.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/time.h>
#include <thread>
#include <vector>

using namespace TestSupport;
using Clock = std::chrono::steady_clock;
using SFrame = CBusRecorder::SFrame;

namespace {

std::string strTool(const std::string& strName) { return strBinaryDir() + "/tools/" + strName + "/" + strName; }

// The receiver's sentences for one epoch of the drive, iEpoch x 200 ms after
// its start: 1 m further east each time.
std::string strEpoch(int iEpoch)
{
    timeval st;
    ::gettimeofday(&st, nullptr);
    const long lHundredths = (st.tv_sec % 86400) * 100 + st.tv_usec / 10000;
    char acTime[48];
    std::snprintf(acTime, sizeof acTime, "%02ld%02ld%02ld.%02ld", lHundredths / 360000, lHundredths / 6000 % 60,
                  lHundredths / 100 % 60, lHundredths % 100);
    const double dLatitude = 50.0;
    const double dLongitude = 8.5 + iEpoch * 1.0 / (6371000.0 * std::cos(dLatitude * M_PI / 180)) * 180 / M_PI;
    const double dMinutes = (dLongitude - 8.0) * 60.0;
    char acBody[128];
    std::snprintf(acBody, sizeof acBody, "GPGGA,%s,5000.00000,N,008%08.5f,E,1,09,0.9,120.0,M,46.9,M,,", acTime,
                  dMinutes);
    // 5 m/s: 9.719 knots, 18.0 km/h.
    return CSimReceiver::strSentence(acBody) + CSimReceiver::strSentence("GPVTG,090.0,T,,M,9.719,N,18.00,K");
}

double dValue(const SFrame& rst)
{
    const uint32_t ul = (static_cast<uint32_t>(rst.aucData[1]) << 24) | (static_cast<uint32_t>(rst.aucData[2]) << 16) |
                        (static_cast<uint32_t>(rst.aucData[3]) << 8) | rst.aucData[4];
    return SkardenProtocol::dDecodeValue(ul);
}
uint16_t usSpeed(const SFrame& rst) { return static_cast<uint16_t>(rst.aucData[1] | rst.aucData[2] << 8); }
uint32_t uiDistance(const SFrame& rst)
{
    return rst.aucData[3] | rst.aucData[4] << 8 | rst.aucData[5] << 16 | static_cast<uint32_t>(rst.aucData[6]) << 24;
}

std::vector<SFrame> astBetween(const std::vector<SFrame>& ast, Clock::time_point tFrom, Clock::time_point tTo)
{
    std::vector<SFrame> astOut;
    for (const SFrame& rst : ast)
        if (rst.tArrived >= tFrom && rst.tArrived < tTo)
            astOut.push_back(rst);
    return astOut;
}

class MotionDaemons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clSim.bReady());
        ASSERT_TRUE(m_pclMux->bReady());
        ASSERT_TRUE(m_pclRx->bOpen());
    }

    // The receiver sends for iMs.
    void vDrive(int iMs)
    {
        const Clock::time_point tEnd = Clock::now() + std::chrono::milliseconds(iMs);
        while (Clock::now() < tEnd) {
            m_pclRx->bSend(strEpoch(m_iEpoch++));
            std::this_thread::sleep_until(m_tStart + std::chrono::milliseconds(200 * m_iEpoch));
        }
    }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
    std::unique_ptr<CCanMuxd> m_pclMux = std::make_unique<CCanMuxd>();
    std::unique_ptr<CSimReceiver> m_pclRx = std::make_unique<CSimReceiver>();
    int m_iEpoch = 0;
    Clock::time_point m_tStart = Clock::now();
};

} // namespace

// "-h" prints the usage on standard error and exits 0, any other option
// prints it and exits 1; neither program links Qt.
TEST(MotionDaemonOptions, UsageExitStatusAndLinks)
{
    struct {
        const char* pcProgram;
        std::vector<const char*> apcRefused;
    } astCases[] = {{"steerpost", {"-x", "-f"}}, {"speedcast", {"-q", "-x"}}};
    for (const auto& rst : astCases) {
        SCOPED_TRACE(rst.pcProgram);
        const std::string strPath = strTool(rst.pcProgram);
        const SChildResult stHelp = stRunProgram(strPath, {"-h"});
        EXPECT_EQ(stHelp.iExitStatus, 0);
        EXPECT_EQ(stHelp.strErr, "Usage: " + strPath + " [-n]\n   -n  Don't detach \n");
        EXPECT_EQ(stHelp.strOut, "");
        for (const char* pc : rst.apcRefused) {
            const SChildResult st = stRunProgram(strPath, {pc});
            EXPECT_EQ(st.iExitStatus, 1) << pc;
            EXPECT_EQ(st.strErr, stHelp.strErr) << pc;
        }
        const std::string strLibraries = strLinkedLibraries(strPath);
        ASSERT_NE(strLibraries.find("libc.so"), std::string::npos) << strLibraries;
        EXPECT_EQ(strLibraries.find("Qt"), std::string::npos) << strLibraries;
    }
}

TEST_F(MotionDaemons, StraightDriveUnplugAndMultiplexerRestart)
{
    CProcess clRelay(strTool("fixrelay"), {"-n", "-q", m_pclRx->strPort()});
    CProcess clPost(strTool("steerpost"), {"-n", "-q"});
    CProcess clCast(strTool("speedcast"), {"-n"});
    auto pclBus = std::make_unique<CBusRecorder>();
    m_tStart = Clock::now();

    vDrive(6000);
    const Clock::time_point tWindow = Clock::now() - std::chrono::seconds(3);
    const auto astSets = astBetween(pclBus->astFrames(CanIds::I_STEERING_MODULE_ID), tWindow, Clock::now());
    const auto astSpeed = astBetween(pclBus->astFrames(CanIds::I_SECTION_CABLE_ID), tWindow, Clock::now());

    // steerpost: five sets a second, heading pi/2 (due east), 5 m/s.
    EXPECT_NEAR(static_cast<double>(astSets.size()) / 3.0, 15.0, 2.0);
    size_t uiFirst = 0; // a set may be cut by the window's start
    while (uiFirst < astSets.size() && astSets[uiFirst].aucData[0] != SkardenProtocol::SetHeading)
        ++uiFirst;
    for (size_t ui = uiFirst; ui + 2 < astSets.size(); ui += 3) {
        EXPECT_EQ(astSets[ui].aucData[0], SkardenProtocol::SetHeading);
        EXPECT_NEAR(dValue(astSets[ui]), M_PI / 2, 0.01);
        EXPECT_EQ(astSets[ui + 1].aucData[0], SkardenProtocol::SetVelocity);
        EXPECT_NEAR(dValue(astSets[ui + 1]), 5.0, 0.01);
        EXPECT_EQ(astSets[ui + 2].aucData[0], SkardenProtocol::SetAcceleration);
    }
    // speedcast: 5000 mm/s and about 500 mm a frame.
    ASSERT_GE(astSpeed.size(), 20u);
    for (const SFrame& rst : astSpeed) {
        EXPECT_EQ(rst.iLen, 7);
        EXPECT_EQ(usSpeed(rst), 5000);
        EXPECT_NE(uiDistance(rst), 0xFFFFFFFFu);
    }
    const double dPerFrame = static_cast<double>(uiDistance(astSpeed.back()) - uiDistance(astSpeed.front())) /
                             static_cast<double>(astSpeed.size() - 1);
    std::printf("distance per frame: %.0f mm\n", dPerFrame);
    EXPECT_NEAR(dPerFrame, 500.0, 60.0);

    // canmuxd restarts: both daemons find the new one.
    pclBus.reset();
    m_pclMux.reset();
    vDrive(400);
    m_pclMux = std::make_unique<CCanMuxd>();
    ASSERT_TRUE(m_pclMux->bReady());
    pclBus = std::make_unique<CBusRecorder>();
    vDrive(3000);
    EXPECT_GE(pclBus->astFrames(CanIds::I_STEERING_MODULE_ID).size(), 3u * 8);
    EXPECT_GE(pclBus->astFrames(CanIds::I_SECTION_CABLE_ID).size(), 15u);
    const auto astBefore = pclBus->astFrames(CanIds::I_SECTION_CABLE_ID);
    ASSERT_FALSE(astBefore.empty());
    EXPECT_EQ(usSpeed(astBefore.back()), 5000);
    const uint32_t uiDriven = uiDistance(astBefore.back());

    // The receiver is unplugged: steerpost falls silent within 2 s, speedcast
    // says the speed is not available and keeps the distance.
    m_pclRx.reset();
    const Clock::time_point tUnplugged = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    const Clock::time_point tLater = tUnplugged + std::chrono::milliseconds(2000);
    EXPECT_TRUE(astBetween(pclBus->astFrames(CanIds::I_STEERING_MODULE_ID), tLater, Clock::now()).empty());
    // The speed's 2 s freshness is counted by speedcast from the last record it
    // read: on a loaded machine that read comes some hundred ms late.
    const auto astAfter = astBetween(pclBus->astFrames(CanIds::I_SECTION_CABLE_ID), tLater + std::chrono::milliseconds(700),
                                     Clock::now());
    ASSERT_GE(astAfter.size(), 5u);
    for (const SFrame& rst : astAfter) {
        EXPECT_EQ(usSpeed(rst), 0xFFFF);
        EXPECT_GE(uiDistance(rst), uiDriven);
        EXPECT_LT(uiDistance(rst), uiDriven + 1000);
    }
}
