// The temperature monitor and the implement input against the running
// boardsim: each reading is set through its control socket, the node becomes
// readable and the monitor handles it in this process's event loop. The
// monitor is a process-wide singleton on process-wide descriptors, so every
// case runs in a forked child (boardsim and the board root in the parent).
#include "notifiers/ImplementStatusProvider.h"
#include "notifiers/TempMonitor.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "QtApp.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace TestSupport;
using TempMonitor::CTempMonitor;

namespace {

bool bSet(const std::string& strProperty, const std::string& strValue)
{
    return CBoardSim::strCommand("set " + strProperty + " " + strValue).rfind("ok", 0) == 0;
}

size_t uiServed(const std::string& strRequest) { return astrBoardRecord(strRequest).size(); }

// Sets a boardsim property and runs the loop until the node's read request
// (strRequest, as boardsim records it) has been served once more.
bool bSetAndHandle(const std::string& strProperty, const std::string& strValue, const std::string& strRequest)
{
    const size_t uiBefore = uiServed(strRequest);
    if (!bSet(strProperty, strValue))
        return false;
    return bRunEventsUntil([&] { return uiServed(strRequest) > uiBefore; });
}

std::string strGetTemp(int iSensor) { return "/dev/ovdigitemp" + std::to_string(iSensor) + " OVDIGITEMP_IOCG_GETTEMP"; }

// A reading of sensor 0 or 1 in degrees Celsius, or "invalid".
struct SStep {
    int iSensor;
    const char* pcReading;
    int iLevel;           // the level afterwards
    bool bEmitted;        // whether this reading changed it
};

class CLevelLog {
public:
    explicit CLevelLog(CTempMonitor& rcl)
    {
        QObject::connect(&rcl, &CTempMonitor::TempAlertLevelChanged,
                         [this](CTempMonitor::EAlertLevel e) { m_aiLevels.push_back(static_cast<int>(e)); });
    }
    std::vector<int> m_aiLevels;
};

void vRunSteps(const std::vector<SStep>& astSteps)
{
    rclCoreApp();
    CTempMonitor& rclMonitor = TempMonitor::clTempMonitor();
    CLevelLog clLog(rclMonitor);
    for (const SStep& st : astSteps) {
        const std::string strSensor = "temp" + std::to_string(st.iSensor);
        const bool bInvalid = std::string(st.pcReading) == "invalid";
        const size_t uiEmitted = clLog.m_aiLevels.size();
        ASSERT_TRUE(bSetAndHandle(strSensor + (bInvalid ? ".valid" : ".celsius"), bInvalid ? "0" : st.pcReading,
                                  strGetTemp(st.iSensor)))
            << strSensor << " " << st.pcReading;
        EXPECT_EQ(static_cast<int>(rclMonitor.eGetAlertLevel()), st.iLevel) << strSensor << " " << st.pcReading;
        EXPECT_EQ(clLog.m_aiLevels.size(), uiEmitted + (st.bEmitted ? 1 : 0)) << strSensor << " " << st.pcReading;
        if (st.bEmitted && !clLog.m_aiLevels.empty()) {
            EXPECT_EQ(clLog.m_aiLevels.back(), st.iLevel);
        }
    }
}

class TempMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST_F(TempMonitorTest, AlertLevelWithHysteresis)
{
    const std::vector<std::vector<SStep>> aastCases = {
        // Hot from 65.0, cool again below 60.0.
        {{1, "50", 0, false}, {0, "64.9", 0, false}, {0, "65.0", 1, true}, {0, "62.0", 1, false},
         {0, "59.9", 0, true}},
        // A hot sensor stays hot while it has no reading below 60, however cool the other.
        {{1, "50", 0, false}, {0, "66", 1, true}, {1, "61", 1, false}, {1, "59", 1, false}, {0, "59.5", 0, true}},
        // A hot sensor does not cool while the other's valid reading is 60 or more ...
        {{0, "66", 1, true}, {1, "61", 1, false}, {0, "59", 1, false}},
        // ... but an invalid reading of the other does not keep it hot.
        {{0, "66", 1, true}, {1, "61", 1, false}, {1, "invalid", 1, false}, {0, "59", 0, true}},
        // An invalid reading leaves the level and the flags as they were.
        {{1, "50", 0, false}, {0, "66", 1, true}, {0, "invalid", 1, false}, {0, "59", 0, true}},
        // Critical at 70.0; it holds while either sensor's last valid reading is
        // 70.0 or more, whatever the other reads, and ends with that sensor's
        // next reading below 70.
        {{1, "50", 0, false}, {0, "70.0", 2, true}, {1, "40", 2, false}, {0, "69.9", 1, true},
         {0, "59", 0, true}},
        {{0, "75", 2, true}, {1, "40", 2, false}, {1, "41", 2, false}, {1, "invalid", 2, false},
         {1, "72", 2, false}, {0, "50", 2, false}, {1, "60", 1, true}},
    };
    for (size_t i = 0; i < aastCases.size(); ++i) {
        // Both sensors start cool and valid in each child.
        ASSERT_TRUE(bSet("temp0.celsius", "40"));
        ASSERT_TRUE(bSet("temp1.celsius", "40"));
        SCOPED_TRACE("case " + std::to_string(i));
        vExpectInChild([&] { vRunSteps(aastCases[i]); });
    }
}

TEST_F(TempMonitorTest, AskedForEveryNotificationAndAFailedReadChangesNothing)
{
    vExpectInChild([] {
        rclCoreApp();
        CTempMonitor& rclMonitor = TempMonitor::clTempMonitor();
        EXPECT_EQ(strSimProperty("temp0.notify"), "7");
        EXPECT_EQ(strSimProperty("temp1.notify"), "7");
        ASSERT_TRUE(bSetAndHandle("temp0.celsius", "66", strGetTemp(0)));
        ASSERT_EQ(rclMonitor.eGetAlertLevel(), CTempMonitor::I_LEVEL_RAISED);
        // The request itself fails: boardsim records the failure.
        ASSERT_TRUE(bSet("temp0.failing", "1"));
        ASSERT_TRUE(bSetAndHandle("temp0.celsius", "20", strGetTemp(0)));
        EXPECT_EQ(rclMonitor.eGetAlertLevel(), CTempMonitor::I_LEVEL_RAISED);
        ASSERT_TRUE(bSet("temp0.failing", "0"));
        ASSERT_TRUE(bSetAndHandle("temp0.celsius", "20", strGetTemp(0)));
        EXPECT_EQ(rclMonitor.eGetAlertLevel(), CTempMonitor::I_LEVEL_NORMAL);
    });
}

TEST(TempMonitorNoBoard, MissingSensorsAreLeftUnwatched)
{
    CBoardRoot clRoot; // no boardsim: neither node can be opened
    const SChildResult st = stRunInChild([] {
        rclCoreApp();
        return TempMonitor::clTempMonitor().eGetAlertLevel() == CTempMonitor::I_LEVEL_NORMAL ? 0 : 1;
    });
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
}

TEST_F(TempMonitorTest, ImplementInputReportsAnyNonZeroByteAsActive)
{
    vExpectInChild([] {
        rclCoreApp();
        ImplementStatusProvider::CImplementStatusProvider& rcl = ImplementStatusProvider::clImplementStatusProvider();
        std::vector<int> aiStates;
        QObject::connect(&rcl, &ImplementStatusProvider::CImplementStatusProvider::StateRxd,
                         [&aiStates](Orvane::ImplementStatus::EImplementStates e) { aiStates.push_back(e); });
        const std::string strRequest = "/dev/ovimpstatus OVIMPSTATUS_IOCG_GETSTATE";
        for (const char* pc : {"2", "0", "1", "255"})
            ASSERT_TRUE(bSetAndHandle("implement.state", pc, strRequest)) << pc;
        EXPECT_EQ(aiStates, (std::vector<int>{1, 0, 1, 1}));
    });
}
