#include "devices/BaudSetter.h"

#include "core/TimeStuff.h"
#include "devices/BufferNMEA.h"
#include "devices/DeviceNode.h"
#include "devices/ProcessData.h"

#include "FakeClock.h"
#include "SimReceiver.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SerialPortStuff::CBaudSetter;
using TestSupport::CSimReceiver;

const std::string S_GGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A port whose framing-error counter the test moves.
int s_iFrameErrors = 0;
serial_icounter_struct stFakeCounters(int)
{
    serial_icounter_struct st{};
    st.frame = s_iFrameErrors;
    return st;
}

// The search as the daemon runs it, on a simulated receiver, one pass per
// second of a pinned clock: what arrived goes through the sentence buffer, a
// valid record counts as data, then the check.
class BaudSetterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clSim.bReady());
        ASSERT_TRUE(m_clRx.bOpen());
        TimeStuff::stFakeTime = {1710158400, 0};
        ProcessData::vResetState();
        m_iPort = ::open(m_clRx.strPort().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(m_iPort, 0);
        SerialPortStuff::vMakeRawTTY(m_iPort);
        m_pclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
        ASSERT_TRUE(m_pclControl);
    }
    void TearDown() override
    {
        SerialPortStuff::pfnGetCounters = SerialPortStuff::stGetCounters;
        ::close(m_iPort);
    }

    void vAdvance(double dSeconds) { TestSupport::CFakeClock::vAdvanceUs(std::llround(dSeconds * 1.0e6)); }
    // One pass: the receiver sends, the port is read, one second passes (and
    // the wall clock steps by lWallStep seconds, as when it is set from GPS
    // time), the check runs.
    void vPass(CBaudSetter& rcl, const std::string& strSend = "", long lWallStep = 0)
    {
        if (!strSend.empty())
            m_clRx.bSend(strSend);
        char ac[4096];
        ssize_t iGot;
        while ((iGot = ::read(m_iPort, ac, sizeof ac)) > 0)
            for (const CTString& cl : m_clBuffer.clAddNewData(ac, static_cast<int>(iGot), -1))
                if (ProcessData::bProcessNMEAString(nullptr, cl))
                    rcl.vGotData();
        vAdvance(1.0);
        TimeStuff::stFakeTime.tv_sec += lWallStep;
        rcl.vHandleAutoBaud();
    }
    std::vector<std::string> astrDriverLog()
    {
        std::ifstream cl(m_clRoot.strPath("/sim/ksgps_ctl.log"));
        std::vector<std::string> astr;
        for (std::string str; std::getline(cl, str);)
            astr.push_back(str);
        return astr;
    }

    TestSupport::CFakeClock m_clClock; // the wall clock pinned, both clocks moved by hand
    TestSupport::CBoardRoot m_clRoot;
    TestSupport::CBoardSim m_clSim;
    CSimReceiver m_clRx;
    int m_iPort = -1;
    std::unique_ptr<KSFamily::CDeviceNode> m_pclControl;
    CBufferNMEA m_clBuffer;
};

TEST_F(BaudSetterTest, SilentReceiverCyclesThroughTheSpeedsAboutEveryTwoSeconds)
{
    CBaudSetter cl(m_iPort, B19200, m_pclControl.get(), -1);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B19200);
    // (second of the pass, speed after it) for every change
    std::vector<std::pair<int, speed_t>> ast;
    speed_t uiLast = m_clRx.uiPortSpeed();
    for (int iSecond = 1; iSecond <= 14; ++iSecond) {
        vPass(cl);
        if (m_clRx.uiPortSpeed() != uiLast)
            ast.emplace_back(iSecond, uiLast = m_clRx.uiPortSpeed());
    }
    const std::vector<std::pair<int, speed_t>> astExpected = {{4, B38400},  {6, B57600}, {8, B115200},
                                                              {10, B4800},  {12, B9600}, {14, B19200}};
    EXPECT_EQ(ast, astExpected);
    EXPECT_EQ(cl.uiCurrentBaud(), B19200);
}

TEST_F(BaudSetterTest, FindsTheReceiverAndStaysWhileRecordsCome)
{
    m_clRx.vSetSpeed(B4800);
    CBaudSetter cl(m_iPort, B19200, m_pclControl.get(), -1);
    int iChanges = 0;
    speed_t uiLast = m_clRx.uiPortSpeed();
    for (int iSecond = 1; iSecond <= 30; ++iSecond) {
        vPass(cl, S_GGA);
        if (m_clRx.uiPortSpeed() != uiLast) {
            ++iChanges;
            uiLast = m_clRx.uiPortSpeed();
        }
    }
    EXPECT_EQ(iChanges, 4);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B4800);
}

// The wall clock set from GPS time, an hour forward while records come and
// then two hours back: the speed stays, and a receiver that then falls
// silent is searched for once 3 s have passed, as always.
TEST_F(BaudSetterTest, AStepOfTheWallClockIsNoSilence)
{
    CBaudSetter cl(m_iPort, B19200, m_pclControl.get(), -1);
    for (int iSecond = 1; iSecond <= 5; ++iSecond)
        vPass(cl, S_GGA, iSecond == 2 ? 3600 : iSecond == 4 ? -7200 : 0);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B19200);
    vPass(cl);
    vPass(cl); // 3 s since the last record
    EXPECT_EQ(m_clRx.uiPortSpeed(), B19200);
    vPass(cl);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B38400);
}

TEST_F(BaudSetterTest, PrintableBytesThatFormNoValidRecordAreNoData)
{
    CBaudSetter cl(m_iPort, B19200, m_pclControl.get(), -1);
    const std::string astrJunk[] = {
        "4807.038,N,01131.000,E,1\r\n",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n", // no checksum
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n",
        "$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n", // a receiver without a fix
    };
    for (int iSecond = 1; iSecond <= 4; ++iSecond)
        vPass(cl, astrJunk[iSecond - 1]);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B38400);
}

TEST_F(BaudSetterTest, MoreThanFourOutstandingFramingErrorsChangeTheSpeed)
{
    SerialPortStuff::pfnGetCounters = stFakeCounters;
    s_iFrameErrors = 100; // counted from the start
    CBaudSetter cl(m_iPort, B19200, m_pclControl.get(), -1);
    EXPECT_EQ(cl.iFrameErrorCount(), 0);

    // Five errors within a second: one is forgiven at the check, four remain.
    vPass(cl, S_GGA);
    s_iFrameErrors += 5;
    vPass(cl);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B19200);
    EXPECT_EQ(cl.iFrameErrorCount(), 4);

    // Six within a second change the speed at the next check, even though it forgives one.
    m_clRx.vSetSpeed(B38400);
    cl.vGotData();
    s_iFrameErrors += 6;
    vPass(cl);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B38400);
    EXPECT_EQ(cl.iFrameErrorCount(), 0);

    // Right after a change a burst waits for the 1.8 s between changes.
    cl.vGotData();
    s_iFrameErrors += 20;
    vPass(cl); // 1 s after the change
    EXPECT_EQ(m_clRx.uiPortSpeed(), B38400);
    vPass(cl);
    EXPECT_EQ(m_clRx.uiPortSpeed(), B57600);
}

TEST_F(BaudSetterTest, SpeedsAreSetOnBothPortsAndToldToTheDriver)
{
    CSimReceiver clDup;
    const int iDup = ::open(clDup.strPort().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(iDup, 0);
    {
        // A speed that is not listed starts the search at the first one.
        CBaudSetter cl(m_iPort, B2400, m_pclControl.get(), iDup);
        EXPECT_EQ(clDup.uiPortSpeed(), B19200);
        for (int i = 0; i < 4; ++i)
            vPass(cl);
        EXPECT_EQ(clDup.uiPortSpeed(), B38400);
    }
    {
        // Without a duplicate port only the receiver's speed is told.
        CBaudSetter cl(m_iPort, B9600, m_pclControl.get(), -1);
        // A port whose speed cannot be set is not reported.
        int aiPipe[2];
        ASSERT_EQ(::pipe(aiPipe), 0);
        CBaudSetter clNotATty(aiPipe[0], B4800, m_pclControl.get(), iDup);
        ::close(aiPipe[0]);
        ::close(aiPipe[1]);
    }
    ::close(iDup);
    const std::vector<std::string> astrExpected = {"SETGPSBAUD 14", "SETDUPBAUD 14", "SETGPSBAUD 15",
                                                   "SETDUPBAUD 15", "SETGPSBAUD 13"};
    EXPECT_EQ(astrDriverLog(), astrExpected);
}

} // namespace
