// The terminal port on a pseudo-terminal: the board's port 0 is named to the
// pty through LIBKESTRANE_COM0, as the device library allows.
#include "devices/KSFamilyComPort.h"
#include "devices/SerialPortStuff.h"

#include "BoardRoot.h"
#include "Process.h"
#include "SimReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using TestSupport::CSimReceiver;

// The cast drops fractions, so 99.9 ms counts as 99. The steady clock keeps changes of the wall
// time out of the measurement.
long lMsSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// Each test gets a fresh board root and a simulated receiver whose pseudo-terminal stands in for
// port 0. The override has to be set before a test constructs its port and is removed afterwards,
// so that it cannot leak into other tests.
class LinuxComPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clRx.bOpen());
        ::setenv("LIBKESTRANE_COM0", m_clRx.strPort().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("LIBKESTRANE_COM0"); }

    // Port 0 at the receiver's speed, open.
    void vOpen(CKSFamilyComPort& rcl)
    {
        // The speed is set while the port is closed and takes effect at opening. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(rcl.iSetBaudRate(19200), 0);
        ASSERT_EQ(rcl.iOpen(), 0);
    }

    TestSupport::CBoardRoot m_clRoot;
    CSimReceiver m_clRx{B19200};
};

// Each row sends some bytes and reads once with a 100 ms time-out. The maximum counts the closing
// zero: with 200 at most 199 characters are delivered, and with 1 none. Running into the time-out
// is not an error but gives result 0 with whatever had arrived.
TEST_F(LinuxComPortTest, TerminatedReads)
{
    CKSFamilyComPort clPort(CComPort::Port0);
    vOpen(clPort);
    struct SCase {
        const char* pcName;
        std::string strSent;
        char cTerm;
        unsigned long ulMax;
        int iResult;
        std::string strRead; // up to the zero written after it
    };
    const SCase ast[] = {
        {"maximum reached", std::string(300, 'x'), '\n', 200, CComPort::I_RES_BUFFER_LIMIT, std::string(199, 'x')},
        {"time-out after some bytes", "abc", '\n', 200, 0, "abc"},
        {"nothing at all", "", '\n', 200, 0, ""},
        {"terminator kept and counted", "hello\nworld", '\n', 200, 0, "hello\n"},
        {"zero byte", std::string("ab\0cd\n", 6), '\n', 200, CComPort::I_RES_ZERO_BYTE, "ab"},
        {"maximum before the terminator", "abcd\n", '\n', 4, CComPort::I_RES_BUFFER_LIMIT, "abc"},
        {"room for the zero only", "abcd\n", '\n', 1, CComPort::I_RES_BUFFER_LIMIT, ""},
    };
    for (const SCase& rst : ast) {
        SCOPED_TRACE(rst.pcName);
        // Rows leave bytes behind, such as "world" after "hello\n", which the next row would
        // otherwise read as its own.
        ASSERT_EQ(clPort.iPurgeInput(), 0);
        m_clRx.bSend(rst.strSent);
        char ac[512];
        // The marker shows which bytes the read wrote, and the odd starting count below shows
        // whether ulRead was set even when nothing arrived.
        std::memset(ac, '#', sizeof ac);
        unsigned long ulRead = 12345;
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_EQ(clPort.iReadTermString(ac, rst.cTerm, rst.ulMax, &ulRead, 100), rst.iResult);
        EXPECT_EQ(ulRead, rst.strRead.size());
        EXPECT_EQ(std::string(ac, ulRead), rst.strRead);
        EXPECT_EQ(ac[ulRead], '\0');
        // With a maximum of 4, "abc" and its zero fill indexes 0 to 3, so index 4 must still hold
        // the marker.
        EXPECT_EQ(ac[rst.ulMax], '#'); // nothing written past the maximum
        EXPECT_LT(lMsSince(tStart), 1000);
        // Only the rows "abc" and the empty one end this way: result 0 without a terminator means
        // that time ran out.
        if (rst.iResult == 0 && rst.strRead.find('\n') == std::string::npos) {
            EXPECT_GE(lMsSince(tStart), 95); // it waited out the time-out
        }
    }
    // The rest of "hello\nworld" is still there.
    ASSERT_EQ(clPort.iPurgeInput(), 0);
    // Both lines arrive together, so the first read must stop after "one\n" and leave the second
    // line for the next call.
    m_clRx.bSend("one\ntwo\n");
    char ac[16];
    unsigned long ulRead = 0;
    ASSERT_EQ(clPort.iReadTermString(ac, '\n', sizeof ac, &ulRead, 100), 0);
    ASSERT_EQ(clPort.iReadTermString(ac, '\n', sizeof ac, &ulRead, 100), 0);
    EXPECT_STREQ(ac, "two\n");
    // Text reads stop at the zero byte.
    m_clRx.bSend(std::string("xy\0", 3));
    // Here the zero byte ends the read with its own result code, and the text before it is still
    // delivered.
    EXPECT_EQ(clPort.iReadString(ac, sizeof ac, &ulRead, 100), CComPort::I_RES_ZERO_BYTE);
    EXPECT_STREQ(ac, "xy");
}

TEST_F(LinuxComPortTest, SpeedIsStoredUntilOpenThenApplied)
{
    CKSFamilyComPort clPort(CComPort::Port0);
    const speed_t uiBefore = m_clRx.uiPortSpeed();
    // If the terminal already ran at 19200, the test could not tell a stored speed from an applied
    // one.
    ASSERT_NE(uiBefore, static_cast<speed_t>(B19200));
    EXPECT_EQ(clPort.iSetBaudRate(19200), 0);
    EXPECT_EQ(clPort.iGetBaudRate(), 19200);
    EXPECT_EQ(m_clRx.uiPortSpeed(), uiBefore); // only stored
    ASSERT_EQ(clPort.iOpen(), 0);
    EXPECT_EQ(m_clRx.uiPortSpeed(), static_cast<speed_t>(B19200));
    // On an open port the new speed reaches the terminal at once.
    EXPECT_EQ(clPort.iSetBaudRate(4800), 0);
    EXPECT_EQ(m_clRx.uiPortSpeed(), static_cast<speed_t>(B4800));

    const std::string strPort = m_clRx.strPort();
    // The child lets the test capture the printed message. It works on its own copy of the port
    // object but on the same terminal, so the parent can check afterwards that the refused speed
    // changed nothing there.
    const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
        const int iRC = clPort.iSetBaudRate(12345);
        return iRC == CComPort::I_RES_CANT_SET_SPEED && clPort.iGetBaudRate() == 4800 ? 0 : 1;
    });
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "Couldn't map baud 12345\n");
    EXPECT_EQ(m_clRx.uiPortSpeed(), static_cast<speed_t>(B4800));
}

TEST_F(LinuxComPortTest, OpenCloseAndReopenLines)
{
    const std::string strPort = m_clRx.strPort();
    const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
        CKSFamilyComPort clPort(CComPort::Port0);
        // Each step adds 1 when it goes wrong, so exit status 0 means that all six behaved as
        // expected.
        int iFailures = 0;
        iFailures += clPort.iOpen() != 0;
        iFailures += clPort.iOpen() != 0; // reopens
        iFailures += !clPort.bIsOpen();
        iFailures += clPort.iClose() != 0;
        // Closing a closed port is reported as an error, but the "Closing" line is still printed
        // before it.
        iFailures += clPort.iClose() != CComPort::I_RES_CLOSE_NOT_OPEN;
        iFailures += clPort.bIsOpen();
        return iFailures;
    });
    EXPECT_EQ(st.iExitStatus, 0);
    // The second open accounts for the first "Closing" and "closed" pair, as it closes the port
    // before opening it again. The text ends with the failed close, so destroying a closed port
    // prints nothing.
    EXPECT_EQ(st.strOut, "opened " + strPort + "\nClosing " + strPort + "\nclosed " + strPort + "\nopened " + strPort +
                             "\nClosing " + strPort + "\nclosed " + strPort + "\nClosing " + strPort +
                             "\nfailed to close " + strPort + "\niRC = 101\n");

    // The reopened port reads and writes.
    CKSFamilyComPort clPort(CComPort::Port0);
    vOpen(clPort);
    // Opening twice on purpose: the transfers below run on the reopened port.
    vOpen(clPort);
    unsigned long ulWritten = 0;
    EXPECT_EQ(clPort.iWriteString("$JAPP\r\n", &ulWritten), 0);
    // Five characters plus CR and LF; the string's closing zero is neither sent nor counted.
    EXPECT_EQ(ulWritten, 7u);
    EXPECT_EQ(clPort.iPutChar('!'), 0);
    EXPECT_EQ(m_clRx.strReceive(1000), "$JAPP\r\n!");
    m_clRx.bSend("k");
    char c = 0;
    EXPECT_EQ(clPort.iReadChar(&c, 1000), 0);
    EXPECT_EQ(c, 'k');
}

// Names are matched as exact text: a trailing space, a missing "/dev/" or a detour through ".."
// gives NoPort, even where the path would lead to the same device. Port 2 is valid but brings a
// warning.
TEST_F(LinuxComPortTest, BoardPortNamesAndTheReservedPort)
{
    ::setenv("LIBKESTRANE_COM2", m_clRx.strPort().c_str(), 1);
    const std::string strWarning = "Warning:  Application opened the reserved RS232 port for the IOC8051\n";
    struct SCase {
        const char* pcName; // nullptr: by number
        int iPort;
        CComPort::EPort eExpected;
        bool bWarns;
    };
    const SCase ast[] = {
        {nullptr, 0, CComPort::Port0, false},         {nullptr, 1, CComPort::Port1, false},
        {nullptr, 2, CComPort::Port2, true},          {"/dev/ttymxc0", 0, CComPort::Port0, false},
        {"/dev/ttymxc1", 0, CComPort::Port1, false},  {"/dev/ttymxc2", 0, CComPort::Port2, true},
        {"/dev/ttymxc3", 0, CComPort::NoPort, false}, {"/dev/ttymxc0 ", 0, CComPort::NoPort, false},
        {"ttymxc0", 0, CComPort::NoPort, false},      {"/dev/../dev/ttymxc0", 0, CComPort::NoPort, false},
    };
    for (const SCase& rst : ast) {
        SCOPED_TRACE(rst.pcName != nullptr ? rst.pcName : std::to_string(rst.iPort));
        // The constructor alone prints the warning, as the port is never opened here. The child's
        // exit status carries the answer: 0 for a board port, 9 for any other.
        const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
            const CKSFamilyComPort clPort = rst.pcName != nullptr
                ? CKSFamilyComPort(rst.pcName)
                : CKSFamilyComPort(static_cast<CComPort::EPort>(rst.iPort));
            return clPort.bIsBoardPort() ? 0 : 9;
        });
        EXPECT_EQ(st.iExitStatus, rst.eExpected == CComPort::NoPort ? 9 : 0);
        EXPECT_EQ(st.strOut, rst.bWarns ? strWarning : "");
        // Rows that go by number have no name to look up, so they repeat a fixed check that
        // "/dev/ttymxc0" is port 0.
        EXPECT_EQ(CKSFamilyComPort::ePortOfName(rst.pcName != nullptr ? rst.pcName : "/dev/ttymxc0"),
                  rst.pcName != nullptr ? rst.eExpected : CComPort::Port0);
    }
    ::unsetenv("LIBKESTRANE_COM2");
    // Without an override a port is the board path under the root.
    EXPECT_EQ(std::string(CKSFamilyComPort(CComPort::Port1).pcGetPortName()), m_clRoot.strPath("/dev/ttymxc1"));
    // An unknown name is not kept: the port answers with a fixed placeholder instead.
    EXPECT_STREQ(CKSFamilyComPort("/dev/ttyS0").pcGetPortName(), "BadPort");
}

// The two names fail for different reasons. The first is a board port whose device does not exist
// under the fresh root; the second is no board port, so "BadPort" is what gets opened. The caller
// sees the same result code and system error for both.
TEST_F(LinuxComPortTest, PortsThatCannotBeOpened)
{
    for (const char* pcName : {"/dev/ttymxc1", "/dev/ttyUSB0"}) {
        SCOPED_TRACE(pcName);
        const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
            CKSFamilyComPort clPort(pcName);
            return clPort.iOpen() == CComPort::I_RES_CANT_OPEN && !clPort.bIsOpen() ? 0 : 1;
        });
        EXPECT_EQ(st.iExitStatus, 0);
        const std::string strName = std::string(pcName) == "/dev/ttymxc1" ? m_clRoot.strPath(pcName) : "BadPort";
        EXPECT_EQ(st.strOut, "failed to open " + strName + "\niRC = 100\n");
        EXPECT_EQ(st.strErr, "error: No such file or directory\n");
    }
}

TEST_F(LinuxComPortTest, ClosedPortsUnpluggedPortsAndOperationsNotProvided)
{
    CKSFamilyComPort clPort(CComPort::Port0);
    char ac[8];
    unsigned long ul = 0;
    long l = 0;
    int i = 0;
    EXPECT_EQ(clPort.iPurgeInput(), CComPort::I_RES_NOT_OPEN);
    EXPECT_EQ(clPort.iReadChar(ac, 10), CComPort::I_RES_NOT_OPEN);
    EXPECT_EQ(clPort.iReadTermString(ac, '\n', sizeof ac, &ul, 10), CComPort::I_RES_NOT_OPEN);
    EXPECT_EQ(clPort.iWriteString("x", &ul), CComPort::I_RES_NOT_OPEN);
    EXPECT_EQ(clPort.iWriteByte('x'), CComPort::I_RES_NOT_OPEN);
    // Unlike reading, writing and purging, draining a closed port succeeds.
    EXPECT_EQ(clPort.iDrainOutput(), 0);
    // Starting from 7 proves that the call writes the 0 itself.
    i = 7;
    EXPECT_EQ(clPort.iPortIsOpen(&i), 0);
    EXPECT_EQ(i, 0);

    const int iNot = CLinuxComPort::I_RES_NOT_PROVIDED;
    // The port is still closed, yet these calls answer "not provided" and not "not open", so the
    // answer does not depend on the port's state.
    EXPECT_EQ(clPort.iRXBufferFree(&l), iNot);
    EXPECT_EQ(clPort.iRXBufferUsed(&l), iNot);
    EXPECT_EQ(clPort.iTXBufferFree(&l), iNot);
    EXPECT_EQ(clPort.iTXBufferUsed(&l), iNot);
    EXPECT_EQ(clPort.iFlushTXBuffer(), iNot);
    EXPECT_EQ(clPort.iReadBuffer(ac, sizeof ac, &ul, 10), iNot);
    EXPECT_EQ(clPort.iReadByteBuffer(ac, sizeof ac, &ul), iNot);
    EXPECT_EQ(clPort.iWriteChar('x', 10), iNot);
    EXPECT_EQ(clPort.iGetClearToSend(&i), iNot);
    EXPECT_EQ(clPort.iSetRequestToSend(1), iNot);
    EXPECT_EQ(clPort.iGetDataSetReady(&i), iNot);
    EXPECT_EQ(clPort.iGetCarrierDetect(&i), iNot);
    EXPECT_EQ(clPort.iSetDataTerminalReady(1), iNot);
    EXPECT_EQ(clPort.iSetParity(CComPort::EvenParity), iNot);
    EXPECT_EQ(clPort.iSetWordLength(CComPort::SevenBits), iNot);
    EXPECT_EQ(clPort.iSetStopBits(CComPort::TwoStopBits), iNot);

    vOpen(clPort);
    // A byte read at once, or within a time-out; the receive buffer takes
    // what is there.
    EXPECT_EQ(clPort.iReadChar(ac, -1), CComPort::I_RES_READ_FAILED);
    const auto tStart = std::chrono::steady_clock::now();
    // Running out of time has its own code, I_RES_BUFFER_EMPTY, while iGetChar reports the same
    // empty line as a failed read.
    EXPECT_EQ(clPort.iReadByte(ac, 50), CComPort::I_RES_BUFFER_EMPTY);
    EXPECT_GE(lMsSince(tStart), 45);
    EXPECT_EQ(clPort.iGetChar(ac), CComPort::I_RES_READ_FAILED);
    m_clRx.bSend("$GP");
    char c = 0;
    // This takes the "$" and so waits until data has begun to arrive. The short sleep gives "GP"
    // time to follow, since the transfer to the local buffer takes only what is there; both bytes
    // must then be counted.
    EXPECT_EQ(clPort.iReadChar(&c, 1000), 0);
    ::usleep(20000);
    clPort.vPortToLocalBuffer();
    EXPECT_EQ(clPort.pclGetRXBuffer()->iGetCount(), 2);

    // Unplugged: reads and writes fail at once.
    m_clRx.vUnplug();
    // The time-out of 1000 ms does not matter here: a lost line gives I_RES_READ_FAILED, not the
    // code for an empty buffer.
    EXPECT_EQ(clPort.iReadChar(&c, 1000), CComPort::I_RES_READ_FAILED);
    EXPECT_EQ(clPort.iReadTermString(ac, '\n', sizeof ac, &ul, 1000), CComPort::I_RES_READ_FAILED);
    EXPECT_EQ(clPort.iWriteString("log version once\r\n", &ul), CComPort::I_RES_WRITE_FAILED);
    EXPECT_EQ(clPort.iWriteByte('x'), CComPort::I_RES_WRITE_FAILED);
}

serial_icounter_struct s_stCounters{};
// Replaces the query for the driver's counters and ignores the descriptor, so a test sets error
// counts by writing to s_stCounters.
serial_icounter_struct stStandInCounters(int)
{
    return s_stCounters;
}

TEST_F(LinuxComPortTest, FramingErrorsCountFromTheBaseline)
{
    const SerialPortStuff::FnGetCounters pfnOld = SerialPortStuff::pfnGetCounters;
    // This has to be in place before the port opens, because the baseline is read then.
    SerialPortStuff::pfnGetCounters = stStandInCounters;
    s_stCounters.frame = 7;
    CKSFamilyComPort clPort(CComPort::Port0);
    vOpen(clPort); // the baseline is taken at open
    EXPECT_EQ(clPort.iGetFrameErrors(), 0);
    s_stCounters.frame = 12;
    // 12 - 7 = 5 errors since opening. Marking then makes 12 the new baseline, so the count falls
    // back to 0.
    EXPECT_EQ(clPort.iGetCounterDelta(), 5);
    clPort.vMarkCounter();
    EXPECT_EQ(clPort.iGetFrameErrors(), 0);
    // The pointer is shared by the whole process. This line is reached even after a failed check
    // above, since EXPECT goes on and an ASSERT inside vOpen leaves only vOpen.
    SerialPortStuff::pfnGetCounters = pfnOld;
}

} // namespace
