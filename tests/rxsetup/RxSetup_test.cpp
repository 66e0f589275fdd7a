// rxsetup as a program: its command line, and whole runs against scripted
// receivers on a pty (named as the board's port 0 through LIBKESTRANE_COM0)
// with boardsim as the GPS driver, followed by fixrelay on the same port.
#include "devices/KSFamilyGPS.h"

#include "DriverRecords.h"
#include "SimReceiver.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::CBoardSim;
using TestSupport::CScriptedReceiver;
using TestSupport::SChildResult;

// Each tool lies in a directory of its own name, for example "/tools/rxsetup/rxsetup".
std::string strProgram(const char* pcName)
{
    return TestSupport::strBinaryDir() + "/tools/" + pcName + "/" + pcName;
}

// rxsetup with the arguments, to its end.
SChildResult stRun(const std::vector<std::string>& astrArgs)
{
    const std::string strPath = strProgram("rxsetup");
    // The array holds pointers into strPath and the caller's strings, which stay unchanged until
    // the child has started the program. The casts are only for execv's signature, as execv does
    // not write to the texts.
    std::vector<char*> apc = {const_cast<char*>(strPath.c_str())};
    for (const std::string& str : astrArgs)
        apc.push_back(const_cast<char*>(str.c_str()));
    // execv finds the end of the arguments by this null pointer.
    apc.push_back(nullptr);
    // execv returns only when it fails; 127 then marks a program that could not be started, the
    // same status a shell uses.
    return TestSupport::stRunInChild([&] {
        ::execv(strPath.c_str(), apc.data());
        return 127;
    });
}

// A final newline adds no entry, but an empty line before it does: "a\n\n" gives "a" and "". The
// usage test counts on this for its last line.
std::vector<std::string> astrLines(const std::string& str)
{
    std::vector<std::string> astr;
    std::istringstream cl(str);
    for (std::string strLine; std::getline(cl, strLine);)
        astr.push_back(strLine);
    return astr;
}

// The whole usage text, compared character by character, so the trailing blanks matter.
std::string strUsage()
{
    const char* const apc[] = {
        "   Options:                                         ",
        "       -0    Permit RTCM type 0 messages.           ",
        "       -a    Output GSA strings                     ",
        "       -A #  Frequency of GSA strings               ",
        "       -C    Allow corrected GPS data only.         ",
        "       -F #  Frequency of GGA messages              ",
        "       -g    Output GSV strings                     ",
        "       -G #  Frequency of GSV messages              ",
        "       -p #  PRN number that should be enabled      ",
        "       -U    Allow uncorrected GPS data only.       ",
        "       -v    Output VTG strings                     ",
        "       -V #  Frequency of VTG strings               ",
        "       -z    Output ZDA strings                     ",
        "       -Z #  Frequency of ZDA strings               ",
        "                                                    ",
        "Note- You may specify either -U or -C, but not      ",
        "both.                                               ",
    };
    // The program names itself by argv[0], which stRun sets to the full path.
    std::string str = "Usage: " + strProgram("rxsetup") + " [options] port          \n";
    for (const char* pc : apc)
        str += std::string(pc) + "\n";
    // One more newline makes the empty line that ends the text.
    return str + "\n";
}

// The values printed by a run without options; a test changes only the fields its own options
// affect. The rates are printed even when the sentence is off, as VTG shows with "No" and "5".
struct SSummary {
    std::string strPort = "/dev/ttymxc0";
    const char* pcType0 = "No";
    const char* pcGSA = "No";
    const char* pcGSARate = "0";
    const char* pcGGARate = "5";
    const char* pcPRNs = "";
    const char* pcVTG = "No";
    const char* pcVTGRate = "5";
    const char* pcGSV = "No";
    const char* pcGSVRate = "0";
    const char* pcZDA = "No";
    // 0.2 Hz is one message in 5 s, which the V1 run sends as ONTIME 5.0.
    const char* pcZDARate = "0.2";
    const char* pcGPS = "Any";
};

// Puts the fields into the program's own order and column layout, one setting to a line.
std::string strSummary(const SSummary& st)
{
    std::string str = "Need to configure GPS on port " + st.strPort + " with settings:\n";
    str += std::string("  bAllowType0   ") + st.pcType0 + "\n  bOutputGSA    " + st.pcGSA + "\n  fGSAFrequency " +
        st.pcGSARate + "\n  fGGAFrequency " + st.pcGGARate + "\n  PRNs          " + st.pcPRNs + "\n  bOutputVTG    " +
        st.pcVTG + "\n  fVTGFrequency " + st.pcVTGRate + "\n  bOutputGSV    " + st.pcGSV + "\n  fGSVFrequency " +
        st.pcGSVRate + "\n  bOutputZDA    " + st.pcZDA + "\n  fZDAFrequency " + st.pcZDARate + "\n  GPS           " +
        st.pcGPS + "\n";
    return str;
}

std::string strProperty(const std::string& strName)
{
    // An answer "ok 5" becomes "5". Any other answer gives "error", which equals none of the
    // values the tests expect.
    const std::string str = CBoardSim::strCommand("get " + strName);
    return str.rfind("ok ", 0) == 0 ? str.substr(3) : "error";
}

// For runs that end before a receiver is reached. Each test closes with a check that the driver's
// receiver type still has the value 1, while the complete runs further down leave 2, 4, 5 or 6.
class RxSetupCommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }
    void TearDown() override { EXPECT_EQ(strProperty("gps.receiver_type"), "1"); } // nothing told the driver

    TestSupport::CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

TEST_F(RxSetupCommandLine, UsageOptionsAndRefusals)
{
    const std::string strUse = strUsage();
    const std::string strRate = ": a number of Hz, 0 or more\n";
    // The messages about unknown options and absent arguments start with argv[0], here the full
    // path.
    const std::string strGetopt = strProgram("rxsetup") + ": ";
    struct SCase {
        std::vector<std::string> astrArgs;
        int iStatus;
        std::string strOut;
        std::string strErr;
    };
    // Some rows mark limits. "-h" gives status 0 only with a port. PRN 119 and 139 are refused but
    // 138 is taken, and every bad PRN is named before the usage text. 1e39 is a valid number but
    // too large for a float. An option after the port is still read. A path that leads to the
    // right device by a detour is refused, as the name itself is compared.
    const SCase ast[] = {
        {{}, 1, strUse, ""},
        {{"-h"}, 1, strUse, ""},
        {{"-h", "/dev/ttymxc0"}, 0, strUse, ""},
        {{"-U", "-C", "/dev/ttymxc0"}, 1, strUse, ""},
        {{"-p", "119", "/dev/ttymxc0"}, 1, strUse, "Invalid PRN# (119)\n"},
        {{"-p", "139", "-p", "abc", "-p", "138", "/dev/ttymxc0"}, 1, strUse, "Invalid PRN# (139)\nInvalid PRN# (abc)\n"},
        {{"-F", "abc", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -F (abc)" + strRate},
        {{"-V", "-1", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -V (-1)" + strRate},
        {{"-Z", "inf", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -Z (inf)" + strRate},
        {{"-A", "nan", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -A (nan)" + strRate},
        {{"-G", "1e39", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -G (1e39)" + strRate},
        {{"-F", "5x", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -F (5x)" + strRate},
        {{"-F", "", "/dev/ttymxc0"}, 1, strUse, "Invalid frequency for -F ()" + strRate},
        {{"-x", "/dev/ttymxc0"}, 1, strUse, strGetopt + "invalid option -- 'x'\n"},
        {{"/dev/ttymxc0", "-F"}, 1, strUse, strGetopt + "option requires an argument -- 'F'\n"},
        {{"/dev/ttyS0"}, 1, "", "/dev/ttyS0 is not a board serial port (/dev/ttymxc0, /dev/ttymxc1 or /dev/ttymxc2)\n"},
        {{"-v", "/tmp/../dev/ttymxc0"}, 1, "",
         "/tmp/../dev/ttymxc0 is not a board serial port (/dev/ttymxc0, /dev/ttymxc1 or /dev/ttymxc2)\n"},
    };
    for (const SCase& rst : ast) {
        // The quotes make an empty argument visible in the trace, as ''.
        std::string strTrace;
        for (const std::string& str : rst.astrArgs)
            strTrace += "'" + str + "' ";
        SCOPED_TRACE(strTrace);
        const SChildResult st = stRun(rst.astrArgs);
        EXPECT_EQ(st.iExitStatus, rst.iStatus);
        EXPECT_EQ(st.strOut, rst.strOut);
        EXPECT_EQ(st.strErr, rst.strErr);
    }
    // Every line after the first is padded to 52 characters.
    const std::vector<std::string> astr = astrLines(stRun({}).strOut);
    // 18 lines of text and the empty one at the end; an ASSERT, since the lines are indexed next.
    ASSERT_EQ(astr.size(), 19u);
    for (size_t ui = 1; ui < 18; ++ui)
        EXPECT_EQ(astr[ui].size(), 52u) << ui;
    EXPECT_EQ(astr[18], "");
}

// The summary comes before the port is opened, so it is printed even in a run that then fails. It
// names the port as given, while the error names the path below the board root.
TEST_F(RxSetupCommandLine, PortThatCannotBeOpened)
{
    const std::string strDevice = m_clRoot.strPath("/dev/ttymxc1");
    SSummary stSummary;
    stSummary.strPort = "/dev/ttymxc1";
    // Given as 130, 122, 130: the list is printed in rising order and without the duplicate.
    stSummary.pcPRNs = "122 130 ";
    stSummary.pcGGARate = "10";
    // "1.0" on the command line is printed as a number, without its zero.
    stSummary.pcZDARate = "1";
    SChildResult st = stRun({"-p", "130", "-p", "122", "-p", "130", "-F", "10", "-Z", "1.0", "/dev/ttymxc1"});
    EXPECT_EQ(st.iExitStatus, 1);
    EXPECT_EQ(st.strOut, strSummary(stSummary) + "failed to open " + strDevice + "\niRC = 100\n");
    EXPECT_EQ(st.strErr, "error: No such file or directory\nopen com port: No such file or directory\n");

    // Port 2 warns; "-C" says who decides.
    stSummary = SSummary();
    stSummary.strPort = "/dev/ttymxc2";
    stSummary.pcGPS = "Corrected only";
    st = stRun({"-C", "/dev/ttymxc2"});
    EXPECT_EQ(st.iExitStatus, 1);
    EXPECT_EQ(st.strOut, strSummary(stSummary) +
                             "  The receiver is not told; the console's GPS requirement decides which fixes count.\n"
                             "Warning:  Application opened the reserved RS232 port for the IOC8051\n"
                             "failed to open " +
                             m_clRoot.strPath("/dev/ttymxc2") + "\niRC = 100\n");
}


// Taken from the steady clock, so a change of the system time cannot disturb the measured pauses.
long lMsSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// Probes as a receiver at 19200 hears them (those at 9600 are garbage to it).
const std::vector<std::string> ASTR_PROBES_HEARD_AT_19200 = {"log version once", "log version once", "$JAPP"};

// The first list is taken by value and extended, so the caller's own list stays as it was and
// calls can be nested.
std::vector<std::string> astrJoin(std::vector<std::string> astrA, const std::vector<std::string>& astrB)
{
    astrA.insert(astrA.end(), astrB.begin(), astrB.end());
    return astrA;
}

// The count must not be negative; the cast would turn it into a huge size.
std::vector<std::string> astrTimes(const std::string& str, int iTimes)
{
    return std::vector<std::string>(static_cast<size_t>(iTimes), str);
}

// Runs the real program against a scripted receiver. stRunOn names the receiver's pty as port 0
// through the environment, which the child inherits, and TearDown removes the name so that no
// later test opens a pty that is gone. stRelay then reads the same pty with fixrelay, to show that
// what was configured arrives as records in the driver.
class RxSetupRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }
    void TearDown() override { ::unsetenv("LIBKESTRANE_COM0"); }

    // rxsetup on the receiver's pty as the board's port 0.
    SChildResult stRunOn(CScriptedReceiver& rclRx, std::vector<std::string> astrArgs)
    {
        ::setenv("LIBKESTRANE_COM0", rclRx.strPort().c_str(), 1);
        // The port is the last argument. The list is a copy, so the caller's stays as it was.
        astrArgs.push_back("/dev/ttymxc0");
        const auto tStart = std::chrono::steady_clock::now();
        SChildResult st = stRun(astrArgs);
        // Taken before the wait for the receiver, so the time is that of the program alone.
        m_lRunMs = lMsSince(tStart);
        // Only when the receiver has taken in what was sent can its command list be compared.
        rclRx.vWaitUntilHeard();
        // The program closed the port: what waited in it is gone, as on a
        // real port at its last close.
        rclRx.vDropPortInput();
        return st;
    }

    // The configuration commands, after the probes the receiver heard.
    static std::vector<std::string> astrAfter(const CScriptedReceiver& rclRx, size_t uiProbes)
    {
        std::vector<std::string> astr = rclRx.astrCommands();
        // If fewer commands came than are to be skipped, the list ends up empty and the comparison
        // fails plainly, where an unlimited offset would run past its end.
        astr.erase(astr.begin(), astr.begin() + static_cast<long>(std::min(uiProbes, astr.size())));
        return astr;
    }

    // The pause between the last ZDA command and the differential.
    static long lPauseBefore(const CScriptedReceiver& rclRx, const std::string& strFirstDifferential)
    {
        const std::vector<CScriptedReceiver::SCommand> ast = rclRx.astCommands();
        // Starts at 1 because each time is compared with the command before. The result -1 for a
        // command that never came fails the tests' lower limit of 900 ms.
        for (size_t ui = 1; ui < ast.size(); ++ui)
            if (ast[ui].strText == strFirstDifferential)
                return ast[ui].lMs - ast[ui - 1].lMs;
        return -1;
    }

    // fixrelay on the pty until iRecords more records are stored; the
    // records as a reader gets them.
    TestSupport::SDriverRecords stRelay(const CScriptedReceiver& rclRx, int iRecords)
    {
        // The driver's count goes on from one relay to the next, so the wanted number is added to
        // what is there already.
        const int iBefore = std::stoi(strProperty("gps.records"));
        TestSupport::CProcess clRelay(strProgram("fixrelay"), {"-n", "-q", rclRx.strPort()});
        const auto tStart = std::chrono::steady_clock::now();
        // Ends after 10 s at the latest; the check behind the loop then reports that records are
        // lacking.
        while (std::stoi(strProperty("gps.records")) < iBefore + iRecords && lMsSince(tStart) < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_GE(std::stoi(strProperty("gps.records")), iBefore + iRecords);
        // Read while the relay still runs, and stopped only afterwards.
        const TestSupport::SDriverRecords st = TestSupport::stReadDriverRecords();
        clRelay.iStop();
        return st;
    }

    TestSupport::CBoardRoot m_clRoot;
    CBoardSim m_clSim;
    long m_lRunMs = 0;
};

// Two runs on one receiver: the first without VTG, the second with it. The commands differ in the
// VTG lines alone, and the stored records show the effect.
TEST_F(RxSetupRun, JSeriesWithoutAndThenWithVTG)
{
    CScriptedReceiver clRx(CScriptedReceiver::JSeries);
    SChildResult st = stRunOn(clRx, {});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "");
    const std::string strPty = clRx.strPort();
    // The full output is compared, so the steps must come in this order and with no other message
    // between them.
    EXPECT_EQ(st.strOut, strSummary(SSummary()) + "opened " + strPty + "\nInitializing JSeries receiver\nClosing " +
                             strPty + "\nclosed " + strPty + "\n");
    EXPECT_EQ(strProperty("gps.receiver_type"), "5");
    // The rate is sent in Hz: 5 gives the period of 200 ms checked below, and 0 turns a sentence
    // off. These commands go out twice, ZDA three times.
    const std::vector<std::string> astrHead = astrJoin(astrTimes("$JASC,GPGGA,5", 2),
                                                       astrJoin(astrTimes("$JASC,GPGSA,0", 2), astrTimes("$JASC,GPGSV,0", 2)));
    const std::vector<std::string> astrTail = astrJoin(astrTimes("$JASC,GPZDA,0", 3), {"$JDIFF,WAAS", "$JWAASPRN,,,AUTO"});
    EXPECT_EQ(clRx.astrCommands(),
              astrJoin(ASTR_PROBES_HEARD_AT_19200, astrJoin(astrHead, astrJoin(astrTimes("$JASC,GPVTG,0", 2), astrTail))));
    // The receiver is given about a second before the differential commands; 900 leaves room for
    // the inexact timing.
    EXPECT_GE(lPauseBefore(clRx, "$JDIFF,WAAS"), 900);
    EXPECT_EQ(clRx.iPeriodMs("GPGGA"), 200);
    // A period of 0 means that the sentence is not sent.
    EXPECT_EQ(clRx.iPeriodMs("GPVTG"), 0);

    TestSupport::SDriverRecords stRecords = stRelay(clRx, 10);
    EXPECT_EQ(stRecords.stGGA.ucValid, 1);
    EXPECT_NEAR(stRecords.stGGA.iPeriodMs, 200, 1);
    EXPECT_EQ(stRecords.stVTG.ucValid, 0); // never stored

    // The receiver keeps its list over both runs, so the second run's commands are found by
    // skipping those heard until now and the three probes.
    const size_t uiHeard = clRx.astCommands().size();
    st = stRunOn(clRx, {"-v"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(astrAfter(clRx, uiHeard + 3),
              astrJoin(astrHead, astrJoin(astrTimes("$JASC,GPVTG,5", 2), astrTail)));
    stRecords = stRelay(clRx, 20);
    EXPECT_EQ(stRecords.stVTG.ucValid, 1);
    EXPECT_NEAR(stRecords.stGGA.iPeriodMs, 200, 1);
}

// The receiver starts at 9600 and answers the first probe, so one "log version once" is enough. It
// is then told to go to 19200, and everything after that is sent at the new speed.
TEST_F(RxSetupRun, V1At9600)
{
    CScriptedReceiver clRx(CScriptedReceiver::V1, 9600);
    const SChildResult st = stRunOn(clRx, {"-z", "-p", "130", "-p", "122"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "");
    SSummary stSummary;
    stSummary.pcZDA = "Yes";
    stSummary.pcPRNs = "122 130 ";
    EXPECT_NE(st.strOut.find(strSummary(stSummary) + "opened " + clRx.strPort() + "\nInitializing V1 receiver\n"),
              std::string::npos)
        << st.strOut;
    EXPECT_EQ(strProperty("gps.receiver_type"), "6");
    const std::vector<std::string> astrGGA = {"UNLOG GPGGA", "LOG GPGGALONG ONTIME 0.2"};
    std::vector<std::string> astrExpected = {"log version once", "COM 19200"};
    // This receiver is given a period where the JSeries one gets a rate: 5 Hz becomes ONTIME 0.2,
    // and 0.2 Hz becomes ONTIME 5.0. The GGA pair is sent once before the quality command and
    // twice after it.
    for (const std::vector<std::string>& astr :
         {astrGGA, {"GGAQUALITY 1 WAAS 2"}, astrGGA, astrGGA, astrTimes("UNLOG GPGSA", 2), astrTimes("UNLOG GPGSV", 2),
          astrTimes("UNLOG GPVTG", 2), astrTimes("LOG GPZDA ONTIME 5.0", 3),
          {"sbascontrol enable auto 122 none", "WAAS17 0 1 0 126 255 0 0 0 0 0 0 0"}})
        astrExpected = astrJoin(astrExpected, astr);
    EXPECT_EQ(clRx.astrCommands(), astrExpected);
    // The command that changes the speed still arrives at the old one; the next is the first at
    // 19200.
    EXPECT_EQ(clRx.astCommands().at(1).iBaud, 9600);
    EXPECT_EQ(clRx.astCommands().at(2).iBaud, 19200);
    EXPECT_EQ(clRx.iBaud(), 19200);
    EXPECT_GE(lPauseBefore(clRx, "sbascontrol enable auto 122 none"), 900);

    const TestSupport::SDriverRecords stRecords = stRelay(clRx, 10);
    EXPECT_NEAR(stRecords.stGGA.iPeriodMs, 200, 1);
    EXPECT_EQ(stRecords.stVTG.ucValid, 0);
}

TEST_F(RxSetupRun, Novatel)
{
    CScriptedReceiver clRx(CScriptedReceiver::Novatel);
    const SChildResult st = stRunOn(clRx, {"-v", "-a", "-0", "-p", "125"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "");
    EXPECT_NE(st.strOut.find("\nInitializing Novatel receiver\n"), std::string::npos);
    EXPECT_EQ(strProperty("gps.receiver_type"), "4");
    // The receiver's record gives binary messages as hex bytes and text messages as they are.
    const std::string strCommit = "01 6E 91 01 40 41 01";
    const std::string strReset = "$PMCAG,000,0*58";
    std::vector<std::string> astrExpected = astrJoin(ASTR_PROBES_HEARD_AT_19200, {"$PMCAG,004,908*5D"});
    // One message sets all five sentences, so each step repeats the whole line with the state
    // reached so far. The first two lines set GGA, the next four add GSA and then GSV, which is
    // off and changes nothing, and the last five add VTG and then ZDA, which is off too. That is
    // the same 2, 2, 2, 2 and 3 repeats as in the JSeries run.
    for (const std::vector<std::string>& astr :
         {astrTimes("$PMCAG,005,0,GGA,999,GSA,000,GSV,000,VTG,000,ZDA,000*28", 2),
          astrTimes("$PMCAG,005,0,GGA,999,GSA,001,GSV,000,VTG,000,ZDA,000*29", 4),
          astrTimes("$PMCAG,005,0,GGA,999,GSA,001,GSV,000,VTG,999,ZDA,000*20", 5),
          {"01 3F C0 08 55 47 50 53 2D 31 30 30 05 03", strReset, strReset,
           "01 53 AC 15 8C 78 78 40 00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 D6 02", strCommit, strCommit,
           strReset, strReset, "01 5A A5 0C 55 47 50 53 2D 30 47 35 7F 81 00 00 24 04",
           "01 5A A5 0C 55 47 50 53 2D 30 47 34 00 00 80 6F 12 04", strCommit, strCommit}})
        astrExpected = astrJoin(astrExpected, astr);
    EXPECT_EQ(clRx.astrCommands(), astrExpected);
    EXPECT_GE(lPauseBefore(clRx, "01 3F C0 08 55 47 50 53 2D 31 30 30 05 03"), 900);
    // GSA was set to 001 and comes once a second, while GGA with 999 comes every 200 ms.
    EXPECT_EQ(clRx.iPeriodMs("GPGSA"), 1000);

    const TestSupport::SDriverRecords stRecords = stRelay(clRx, 20);
    EXPECT_NEAR(stRecords.stGGA.iPeriodMs, 200, 1);
    EXPECT_EQ(stRecords.stVTG.ucValid, 1);
}

// With no answer to any probe the program still ends with status 0 and tells the driver type 2. It
// sends no configuration, although options for it were given.
TEST_F(RxSetupRun, UnknownReceiverIsLeftAlone)
{
    CScriptedReceiver clRx(CScriptedReceiver::Silent);
    const SChildResult st = stRunOn(clRx, {"-v", "-p", "122"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_NE(st.strOut.find("\nInitializing Unknown receiver\n"), std::string::npos);
    EXPECT_EQ(strProperty("gps.receiver_type"), "2");
    // Compared as raw text, which shows that nothing but the probes was written: four version
    // requests, then one probe for each of the other two kinds.
    EXPECT_EQ(clRx.strHeard(), "log version once\r\nlog version once\r\nlog version once\r\nlog version once\r\n"
                               "$JAPP\r\n$PMCAG,004,908*5D\r\n");
    // The probe windows and the pause before the differential.
    EXPECT_LT(m_lRunMs, 5200 + 1000 + 1500);
}

// A receiver that goes away midway must not hold the program up or change its exit status. The
// type it had recognised still reaches the driver.
TEST_F(RxSetupRun, ReceiverUnpluggedWhileConfigured)
{
    CScriptedReceiver clRx(CScriptedReceiver::JSeries);
    clRx.vSetUnplugAfter(6); // the probes and three commands
    const SChildResult st = stRunOn(clRx, {"-v"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "");
    EXPECT_TRUE(clRx.bUnplugged());
    EXPECT_EQ(strProperty("gps.receiver_type"), "5");
    // Nothing is heard after the unplugging: the three probes and three commands are all there is.
    EXPECT_EQ(clRx.astrCommands().size(), 6u);
    // The limit of 4100 ms is there to show that the program does not hang on the dead port.
    EXPECT_LT(m_lRunMs, 1600 + 1000 + 1500);
}

// Only a board root and no boardsim, so the control node of the GPS driver does not exist. The
// failed open is reported on stderr, but the receiver is configured all the same and the exit
// status stays 0.
TEST(RxSetupWithoutDriver, MissingControlNodeIsReportedAndTheReceiverConfigured)
{
    TestSupport::CBoardRoot clRoot;
    CScriptedReceiver clRx(CScriptedReceiver::JSeries);
    ::setenv("LIBKESTRANE_COM0", clRx.strPort().c_str(), 1);
    const SChildResult st = stRun({"/dev/ttymxc0"});
    ::unsetenv("LIBKESTRANE_COM0");
    clRx.vWaitUntilHeard();
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "open gps_ctl: No such file or directory\n");
    EXPECT_NE(st.strOut.find("\nInitializing JSeries receiver\n"), std::string::npos);
    const std::vector<std::string> astr = clRx.astrCommands();
    ASSERT_FALSE(astr.empty());
    // This is the last command of the JSeries sequence, so its arrival shows that the run went
    // through to the end.
    EXPECT_EQ(astr.back(), "$JWAASPRN,,,AUTO");
}

} // namespace
