// keywatch as a program on boardsim's power switch, with stand-in consoles
// (a test program named orvane) under this board root and others. The
// switch is pressed through boardsim's control socket; the power-down
// stand-in's record (sim/powerdown.log) tells when and whom it signalled.
#include "devices/BoardSimProtocol.h"
#include "devices/PowerDownCommand.h"

#include "BoardRecord.h"
#include "BoardRoot.h"
#include "Process.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace TestSupport;

namespace {

std::string strKeyWatch() { return strBinaryDir() + "/tools/keywatch/keywatch"; }
std::string strFakeConsole() { return strBinaryDir() + "/tests/keywatch/fakeconsole/orvane"; }
std::string strRecord() { return BoardSimProtocol::strRecordFile(PowerDownCommand::PC_RECORD_FILE); }

double dWallNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A stand-in console started with ORVANE_BOARD_ROOT as given (null: unset).
class CFakeConsole {
public:
    explicit CFakeConsole(const char* pcRoot)
        : m_clChild([strRoot = std::string(pcRoot != nullptr ? pcRoot : ""), bSet = pcRoot != nullptr] {
              if (bSet)
                  ::setenv("ORVANE_BOARD_ROOT", strRoot.c_str(), 1);
              else
                  ::unsetenv("ORVANE_BOARD_ROOT");
              const std::string strPath = strFakeConsole();
              ::execl(strPath.c_str(), strPath.c_str(), static_cast<char*>(nullptr));
              return 127;
          })
    {
        if (m_clChild.bWaitForOutput("\n"))
            m_iPid = std::atoi(m_clChild.strOutput().c_str() + 6); // "ready <pid>"
    }
    pid_t iPid() const { return m_iPid; }
    CChild& rclChild() { return m_clChild; }

private:
    CChild m_clChild;
    pid_t m_iPid = -1;
};

// The CPU time the process has used so far, in seconds.
double dCpuSeconds(pid_t iPid)
{
    std::ifstream clIn("/proc/" + std::to_string(iPid) + "/stat");
    std::string strStat;
    std::getline(clIn, strStat);
    std::istringstream clFields(strStat.substr(strStat.rfind(')') + 2));
    std::string strField;
    long lUser = 0, lSystem = 0;
    for (int i = 3; i <= 15 && clFields >> strField; ++i) {
        if (i == 14)
            lUser = std::atol(strField.c_str());
        if (i == 15)
            lSystem = std::atol(strField.c_str());
    }
    return static_cast<double>(lUser + lSystem) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void vSleepMs(int iMs) { std::this_thread::sleep_for(std::chrono::milliseconds(iMs)); }

class KeyWatchProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    // keywatch, started and watching the switch. The node's notices come on
    // a second connection made after the recorded open: a release (which
    // changes nothing) is repeated until keywatch reads the status on it.
    std::unique_ptr<CProcess> pclStartKeyWatch()
    {
        auto pcl = std::make_unique<CProcess>(strKeyWatch());
        EXPECT_TRUE(bWaitUntil([] { return !astrBoardRecord("/dev/ovpwrsw open").empty(); }, 5000));
        EXPECT_TRUE(bWaitUntil(
            [] {
                EXPECT_EQ(CBoardSim::strCommand("set pwrsw.state released"), "ok");
                return bWaitUntil([] { return !astrBoardRecord("/dev/ovpwrsw OVPWRSW_IOCG_GETSTATUS").empty(); }, 200);
            },
            5000));
        return pcl;
    }

    // Presses the switch; the wall-clock times just before and after.
    std::pair<double, double> stPress()
    {
        const double dBefore = dWallNow();
        EXPECT_EQ(CBoardSim::strCommand("set pwrsw.state pressed"), "ok");
        return {dBefore, dWallNow()};
    }

    // The record's lines, once there is one (5 s at most).
    static std::vector<std::string> astrRecordLines()
    {
        (void)bWaitUntil([] { return !strReadFile(strRecord()).empty(); }, 5000);
        std::istringstream clIn(strReadFile(strRecord()));
        std::vector<std::string> astr;
        for (std::string str; std::getline(clIn, str);)
            astr.push_back(str);
        return astr;
    }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST(KeyWatchNoNode, OpenFailsWithStatus1)
{
    CBoardRoot clRoot;
    const SChildResult st = stRunProgram(strKeyWatch(), {});
    EXPECT_EQ(st.iExitStatus, 1);
    EXPECT_EQ(st.strErr.rfind("open ovpwrsw: ", 0), 0u) << st.strErr;
}

TEST(KeyWatchNoNode, LinksNoQt)
{
    const std::string str = strLinkedLibraries(strKeyWatch());
    ASSERT_NE(str.find("libc.so"), std::string::npos) << str;
    EXPECT_EQ(str.find("libQt"), std::string::npos) << str;
}

// A hold signals the console of this root only, 0.5 to about 0.7 s after
// the press (slack for a loaded machine), and keywatch ends with 0.
TEST_F(KeyWatchProcess, HoldSignalsOnlyThisRootsConsole)
{
    CTempDirectory clOtherRoot;
    CFakeConsole clOurs(m_clRoot.strRoot().c_str());
    CFakeConsole clOursWithSlash((m_clRoot.strRoot() + "/").c_str());
    CFakeConsole clOther(clOtherRoot.strPath().c_str());
    CFakeConsole clDefault(nullptr);
    for (CFakeConsole* pcl : {&clOurs, &clOursWithSlash, &clOther, &clDefault})
        ASSERT_GT(pcl->iPid(), 0);

    const auto pclWatch = pclStartKeyWatch();
    const auto [dBefore, dAfter] = stPress();
    const std::vector<std::string> astr = astrRecordLines();
    EXPECT_EQ(pclWatch->iWaitForExit(5000), 0);

    ASSERT_EQ(astr.size(), 1u);
    std::istringstream clLine(astr[0]);
    double dAt = 0;
    std::string strCommand[3];
    clLine >> dAt >> strCommand[0] >> strCommand[1] >> strCommand[2];
    EXPECT_EQ(strCommand[0] + " " + strCommand[1] + " " + strCommand[2], "killall -PWR orvane");
    EXPECT_GE(dAt - dBefore, 0.5);
    EXPECT_LE(dAt - dAfter, 0.75);
    std::vector<pid_t> aiPids;
    for (int i; clLine >> i;)
        aiPids.push_back(i);
    std::vector<pid_t> aiOurs{clOurs.iPid(), clOursWithSlash.iPid()};
    std::sort(aiOurs.begin(), aiOurs.end());
    EXPECT_EQ(aiPids, aiOurs) << astr[0];

    EXPECT_TRUE(clOurs.rclChild().bWaitForOutput("SIGPWR\n", 2000));
    EXPECT_TRUE(clOursWithSlash.rclChild().bWaitForOutput("SIGPWR\n", 2000));
    EXPECT_FALSE(clOther.rclChild().bWaitForOutput("SIGPWR", 300));
    EXPECT_FALSE(clDefault.rclChild().bWaitForOutput("SIGPWR", 1));
    EXPECT_FALSE(clOurs.rclChild().bWaitForOutput("SIGPWR\nSIGPWR", 1));
}

// Without a console the record says so, and the exit status is still 0.
TEST_F(KeyWatchProcess, NoConsoleRecordsNone)
{
    const auto pclWatch = pclStartKeyWatch();
    stPress();
    const std::vector<std::string> astr = astrRecordLines();
    EXPECT_EQ(pclWatch->iWaitForExit(5000), 0);
    ASSERT_EQ(astr.size(), 1u);
    EXPECT_NE(astr[0].find(" killall -PWR orvane none"), std::string::npos) << astr[0];
}

// Idle, and pressed while every status request fails, keywatch uses next to
// no CPU and records nothing; once the requests work, the next hold counts.
TEST_F(KeyWatchProcess, IdleAndFailingReadsDoNotSpin)
{
    const auto pclWatch = pclStartKeyWatch();
    const pid_t iPid = pclWatch->iPid();
    const double dStart = dCpuSeconds(iPid);
    vSleepMs(1000);
    EXPECT_LT(dCpuSeconds(iPid) - dStart, 0.05);

    ASSERT_EQ(CBoardSim::strCommand("set pwrsw.failing 1"), "ok");
    const double dFailing = dCpuSeconds(iPid);
    stPress();
    vSleepMs(1000);
    EXPECT_LT(dCpuSeconds(iPid) - dFailing, 0.05);
    EXPECT_EQ(strReadFile(strRecord()), "");
    EXPECT_FALSE(astrBoardRecord("/dev/ovpwrsw OVPWRSW_IOCG_GETSTATUS failed").empty());
    EXPECT_EQ(::kill(iPid, 0), 0); // still watching

    ASSERT_EQ(CBoardSim::strCommand("set pwrsw.failing 0"), "ok");
    const auto [dBefore, dAfter] = stPress();
    const std::vector<std::string> astr = astrRecordLines();
    EXPECT_EQ(pclWatch->iWaitForExit(5000), 0);
    ASSERT_EQ(astr.size(), 1u);
    EXPECT_GE(std::atof(astr[0].c_str()) - dBefore, 0.5);
    EXPECT_LE(std::atof(astr[0].c_str()) - dAfter, 0.75);
}
