// Receiver detection against scripted receivers on a pseudo-terminal, in
// real time: the probes' windows are the receiver's time to answer.
#include "devices/AutonomousV1.h"
#include "devices/GPSDetector.h"
#include "devices/KSFamilyComPort.h"

#include "BoardRoot.h"
#include "SimReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using TestSupport::CScriptedReceiver;
using EGPSType = CGPSDetector::EGPSType;

const std::string S_V1_PROBE = "log version once\r\n";
const std::string S_JSERIES_PROBE = "$JAPP\r\n";
const std::string S_NOVATEL_PROBE = "$PMCAG,004,908*5D\r\n";
// A silent receiver must hear exactly this text: the V1 probe four times, then the JSeries and the
// Novatel probe once each. The order counts as well as the bytes, because the tests compare whole
// strings.
const std::string S_ALL_PROBES = S_V1_PROBE + S_V1_PROBE + S_V1_PROBE + S_V1_PROBE + S_JSERIES_PROBE + S_NOVATEL_PROBE;

// Detection is done within the probe windows: 4 x 400 ms (V1), 3.2 s
// (JSeries), 400 ms (Novatel), and a little for the machine.
constexpr long I_WINDOWS_MS = 5200;
// Added to the 5200 ms of windows, this makes 6700 ms the longest a detection may take in these
// tests.
constexpr long I_SLACK_MS = 1500;

// Uses the steady clock, so that setting the system time during a test cannot bend the result.
// Fractions are cut off: 399.9 ms counts as 399.
long lMsSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// A port on the receiver's pty, opened at 19200 as rxsetup does.
class CPortOn {
public:
    // The port object already exists when this body runs, so the variable has to be in place
    // before iOpen() is called. The last argument of setenv replaces a value left by an earlier
    // test.
    explicit CPortOn(const CScriptedReceiver& rclRx)
    {
        ::setenv("LIBKESTRANE_COM0", rclRx.strPort().c_str(), 1);
        m_clPort.iSetBaudRate(19200);
        // The result is kept instead of asserted, since a fatal gtest assertion cannot be used in
        // a constructor. stDetect() checks it through bOpen().
        m_iOpen = m_clPort.iOpen();
    }
    // The body runs before the members are destroyed: first the variable goes, then the port, and
    // the board root last.
    ~CPortOn() { ::unsetenv("LIBKESTRANE_COM0"); }
    bool bOpen() const { return m_iOpen == 0; }
    CKSFamilyComPort& rcl() { return m_clPort; }

private:
    // Declared before the port, so that the root is set up before the port is constructed and
    // outlives it.
    TestSupport::CBoardRoot m_clRoot;
    CKSFamilyComPort m_clPort{CComPort::Port0};
    // Stays -1 until iOpen() has returned, so bOpen() is true only after an opening that gave 0.
    int m_iOpen = -1;
};

struct SDetected {
    EGPSType eType;
    long lMs;
};

// Runs one forced detection with a fresh detector and times only eDetect(), not the opening of the
// port. The checks are EXPECT because a fatal assertion needs a void function; a port that failed
// to open is therefore reported, and detection runs on it all the same.
SDetected stDetect(CScriptedReceiver& rclRx, CPortOn& rclPort)
{
    EXPECT_TRUE(rclRx.bOpen());
    EXPECT_TRUE(rclPort.bOpen());
    CGPSDetector clDetector(rclPort.rcl());
    const auto tStart = std::chrono::steady_clock::now();
    const EGPSType eType = clDetector.eDetect(true);
    return {eType, lMsSince(tStart)};
}

TEST(GPSDetectorNames, NamesAndDriverCodes)
{
    // Types are plain ints so that the table can also hold values outside the enumeration. It pins
    // the number of each type as well: 0 must be Novatel and 5 Uninitialized, while 6 and -1 must
    // both give the bogus name and the driver's unknown code.
    const struct {
        int iType;
        const char* pcName;
        EReceiverType eDriver;
    } ast[] = {
        {0, "Novatel", I_RECEIVER_NOVATEL}, {1, "JSeries", I_RECEIVER_JSERIES},
        {2, "V1", I_RECEIVER_V1},           {3, "Other", I_RECEIVER_OTHER},
        {4, "Unknown", I_RECEIVER_UNKNOWN}, {5, "Uninitialized", I_RECEIVER_UNINITIALISED},
        {6, "BogusGPSType", I_RECEIVER_UNKNOWN}, {-1, "BogusGPSType", I_RECEIVER_UNKNOWN},
    };
    for (const auto& rst : ast) {
        const EGPSType e = static_cast<EGPSType>(rst.iType);
        EXPECT_STREQ(CGPSDetector::pcTypeName(e), rst.pcName);
        EXPECT_STREQ(CGPSDetector::pcReceiverTypeName(e), rst.pcName);
        EXPECT_EQ(CGPSDetector::eDriverReceiverType(e), rst.eDriver) << rst.pcName;
    }
    // The table compares enumerators with enumerators and would still pass if their values moved.
    // These lines fix the numbers themselves.
    EXPECT_EQ(I_RECEIVER_NOVATEL, 4);
    EXPECT_EQ(I_RECEIVER_JSERIES, 5);
    EXPECT_EQ(I_RECEIVER_V1, 6);
    EXPECT_EQ(I_RECEIVER_UNKNOWN, 2);
}

// Detection has to leave the port at the speed where the receiver answered, and the configurer
// then moves both ends to 19200. The receiver's record of each command with its speed proves the
// order of the steps.
TEST(GPSDetector, V1At9600IsFoundThereAndMovedTo19200)
{
    CScriptedReceiver clRx(CScriptedReceiver::V1, 9600);
    CPortOn clPort(clRx);
    const SDetected st = stDetect(clRx, clPort);
    ASSERT_EQ(st.eType, CGPSDetector::V1);
    // Leaves room for at most two full V1 windows of 400 ms, so the answer has to come within the
    // first probes.
    EXPECT_LT(st.lMs, 1000);
    // The port was opened at 19200; a successful detection does not put that speed back.
    EXPECT_EQ(clPort.rcl().iGetBaudRate(), 9600);
    EXPECT_EQ(clRx.iPortBaud(), 9600);

    // The constructor alone does the whole setup: no method is called on the object, yet the speed
    // change and three more commands are expected below.
    const CAutonomousV1 clConfigurer(clPort.rcl());
    EXPECT_EQ(clPort.rcl().iGetBaudRate(), 19200);
    EXPECT_EQ(clRx.iPortBaud(), 19200);
    EXPECT_EQ(clRx.iBaud(), 19200);
    // Everything after the speed change was heard at the new speed.
    clRx.vWaitUntilHeard();
    const std::vector<CScriptedReceiver::SCommand> ast = clRx.astCommands();
    // Fatal on purpose: the loop indexes astExpected with the same counter, and that array has
    // five entries.
    ASSERT_EQ(ast.size(), 5u);
    // The speed command itself must still go out at 9600, where the receiver is listening; from
    // the next command on, both ends are at 19200.
    const std::pair<const char*, int> astExpected[] = {{"log version once", 9600},
                                                       {"COM 19200", 9600},
                                                       {"UNLOG GPGGA", 19200},
                                                       {"LOG GPGGALONG ONTIME 0.2", 19200},
                                                       {"GGAQUALITY 1 WAAS 2", 19200}};
    for (size_t ui = 0; ui < ast.size(); ++ui) {
        EXPECT_EQ(ast[ui].strText, astExpected[ui].first);
        EXPECT_EQ(ast[ui].iBaud, astExpected[ui].second) << ast[ui].strText;
    }
    // ONTIME 0.2 is a period in seconds, hence 200 ms.
    EXPECT_EQ(clRx.iPeriodMs("GPGGA"), 200);
}

// With no answer at all, every window runs to its end. That gives the longest detection and the
// full list of probes, and it shows that an Unknown result leads to no further writing.
TEST(GPSDetector, SilentReceiverIsUnknownAfterTheWindowsAndHearsOnlyProbes)
{
    CScriptedReceiver clRx(CScriptedReceiver::Silent);
    CPortOn clPort(clRx);
    CGPSDetector clDetector(clPort.rcl());
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_EQ(clDetector.eDetect(false), CGPSDetector::Unknown);
    const long lMs = lMsSince(tStart);
    // The lower bound, 5200 - 600 = 4600 ms, proves that the windows were really waited out; the
    // upper one is 6700 ms.
    EXPECT_GE(lMs, I_WINDOWS_MS - 600);
    EXPECT_LE(lMs, I_WINDOWS_MS + I_SLACK_MS);
    // Lets the bytes still under way arrive first, or the comparison could see a shorter text.
    clRx.vWaitUntilHeard();
    EXPECT_EQ(clRx.strHeard(), S_ALL_PROBES);
    EXPECT_EQ(clPort.rcl().iGetBaudRate(), 19200); // back where it was

    // The result is kept: no second probe unless forced.
    const auto tAgain = std::chrono::steady_clock::now();
    EXPECT_EQ(clDetector.eDetect(false), CGPSDetector::Unknown);
    // Less than a single 400 ms window, so no probe can have been waited for.
    EXPECT_LT(lMsSince(tAgain), 100);
    // The caller owns the configurer, hence the unique_ptr. For an Unknown receiver an object is
    // still handed out, and its setters can be called without a null check.
    const std::unique_ptr<CGPSConfigurer> pclConfigurer(clDetector.pclCreateConfigurer());
    CGPSConfigurer::SPRNMask stMask;
    pclConfigurer->vSetGGAOutput(true);
    pclConfigurer->vSetDifferential(stMask, true, true);
    clRx.vWaitUntilHeard();
    // Still the same text as before the two setter calls, so neither of them wrote a byte to the
    // port.
    EXPECT_EQ(clRx.strHeard(), S_ALL_PROBES);
}

// The probe that is answered comes last, after windows of 4 x 400 + 3200 = 4800 ms, so only the
// upper limit for the time is checked.
TEST(GPSDetector, NovatelAnswersTheLastProbe)
{
    CScriptedReceiver clRx(CScriptedReceiver::Novatel);
    CPortOn clPort(clRx);
    const SDetected st = stDetect(clRx, clPort);
    EXPECT_EQ(st.eType, CGPSDetector::Novatel);
    EXPECT_LE(st.lMs, I_WINDOWS_MS + I_SLACK_MS);
    // The command list of this receiver holds two V1 probes, not the four that the silent receiver
    // hears as raw text.
    EXPECT_EQ(clRx.astrCommands(),
              (std::vector<std::string>{"log version once", "log version once", "$JAPP", "$PMCAG,004,908*5D"}));
}

// How a receiver answers, and what detection makes of it.
struct SBadCase {
    // Also becomes the last part of the test's name, so it has to be unique and may hold only
    // letters, digits and underscores.
    const char* pcName;
    CScriptedReceiver::EFamily eFamily;
    CScriptedReceiver::EAnswerStyle eStyle;
    size_t uiSplitAt; // Split only
    int iPauseMs;     // Split only
    int iUnplugAfter; // 0: stays plugged in
    EGPSType eExpected;
};

// gtest finds this by argument lookup, so it must stay in the namespace of SBadCase. Without it a
// failure would print the parameter as raw bytes.
void PrintTo(const SBadCase& rst, std::ostream* pcl)
{
    *pcl << rst.pcName;
}

class GPSDetectorBadInput : public ::testing::TestWithParam<SBadCase> {};

// The answer style and the unplugging are set before the port is opened, so they hold from the
// first probe on. Each case then has to end with its expected type and within 6700 ms, however
// broken the answer is.
TEST_P(GPSDetectorBadInput, NeverCrashesNorWaitsBeyondTheWindows)
{
    const SBadCase& rst = GetParam();
    CScriptedReceiver clRx(rst.eFamily);
    // Split needs a position and a pause, so it has a setter of its own; the other styles need no
    // values.
    if (rst.eStyle == CScriptedReceiver::Split)
        clRx.vSetSplit(rst.uiSplitAt, rst.iPauseMs);
    else
        clRx.vSetAnswerStyle(rst.eStyle);
    if (rst.iUnplugAfter > 0)
        clRx.vSetUnplugAfter(rst.iUnplugAfter);
    CPortOn clPort(clRx);
    const SDetected st = stDetect(clRx, clPort);
    EXPECT_EQ(st.eType, rst.eExpected) << CGPSDetector::pcTypeName(st.eType);
    EXPECT_LE(st.lMs, I_WINDOWS_MS + I_SLACK_MS);
    if (rst.iUnplugAfter > 0) {
        EXPECT_TRUE(clRx.bUnplugged());
        // For the JSeries case this allows the four V1 windows, 1600 ms, and 600 ms more. Sitting
        // out the 3200 ms JSeries window on the dead port would break the limit.
        EXPECT_LT(st.lMs, 2200); // the dead port ends each probe at once
    }
}

using RX = CScriptedReceiver;
// "$>JAPP,WAAS,DIFX\r\n" cut after n bytes, the rest 250 ms later: later
// than one line read waits, so the match spans two reads.
INSTANTIATE_TEST_SUITE_P(
    Receivers, GPSDetectorBadInput,
    ::testing::Values(SBadCase{"JSeriesSplitAfter1", RX::JSeries, RX::Split, 1, 250, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesSplitAfter2", RX::JSeries, RX::Split, 2, 250, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesSplitAfter4", RX::JSeries, RX::Split, 4, 250, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesSplitAfter5", RX::JSeries, RX::Split, 5, 250, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesByteByByte", RX::JSeries, RX::ByteByByte, 0, 0, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesInALongLine", RX::JSeries, RX::LongLines, 0, 0, 0, CGPSDetector::JSeries},
                      SBadCase{"JSeriesNulBytes", RX::JSeries, RX::NulBytes, 0, 0, 0, CGPSDetector::Unknown},
                      SBadCase{"V1SplitBriefly", RX::V1, RX::Split, 2, 50, 0, CGPSDetector::V1},
                      SBadCase{"V1SplitAcrossReads", RX::V1, RX::Split, 2, 250, 0, CGPSDetector::Unknown},
                      SBadCase{"V1ByteByByte", RX::V1, RX::ByteByByte, 0, 0, 0, CGPSDetector::V1},
                      SBadCase{"V1Garbage", RX::V1, RX::Garbage, 0, 0, 0, CGPSDetector::Unknown},
                      SBadCase{"V1LongLines", RX::V1, RX::LongLines, 0, 0, 0, CGPSDetector::Unknown},
                      SBadCase{"NovatelGarbage", RX::Novatel, RX::Garbage, 0, 0, 0, CGPSDetector::Unknown},
                      SBadCase{"NovatelNulBytes", RX::Novatel, RX::NulBytes, 0, 0, 0, CGPSDetector::Unknown},
                      SBadCase{"NovatelSplitBriefly", RX::Novatel, RX::Split, 7, 50, 0, CGPSDetector::Novatel},
                      SBadCase{"V1UnpluggedAtTheFirstProbe", RX::V1, RX::Normal, 0, 0, 1, CGPSDetector::Unknown},
                      SBadCase{"JSeriesUnpluggedAtItsProbe", RX::JSeries, RX::Normal, 0, 0, 3, CGPSDetector::Unknown}),
    [](const ::testing::TestParamInfo<SBadCase>& rcl) { return std::string(rcl.param.pcName); });

} // namespace
