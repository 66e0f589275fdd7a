// fixrelay as a program: boardsim is the GPS driver, simulated receivers on
// pseudo-terminals are the receiver and the duplicate port.
#include "devices/GpsDriverRecords.h"
#include "devices/KSFamilyGPS.h"

#include "DriverRecords.h"
#include "SimReceiver.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::CBoardSim;
using TestSupport::CSimReceiver;

// The explicit length of 26 keeps the closing NUL, which is part of the notice; built from the
// literal alone, the string would end before it.
const std::string S_NOTICE("$PVLT,Garbled GPS input\r\n\0", 26);
// VTG carries no time, so the same bytes serve for each fix.
const std::string S_VTG = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

std::string strRelayPath() { return TestSupport::strBinaryDir() + "/tools/fixrelay/fixrelay"; }

// Reads in binary up to the end of the stream, not by file size, so it also works for /proc
// entries. A file that cannot be opened gives an empty string.
std::string strFile(const std::string& strPath)
{
    std::ifstream cl(strPath, std::ios::binary);
    std::stringstream clOut;
    clOut << cl.rdbuf();
    return clOut.str();
}

void vSleepMs(int iMs) { std::this_thread::sleep_for(std::chrono::milliseconds(iMs)); }

// Turns hundredths of a second since midnight into hhmmss.hh: 4000100 is 40001 s, which gives
// "110641.00". Nothing wraps at 24 hours, so callers stay below 8640000.
std::string strTime(int iHundredths)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "%02d%02d%02d.%02d", iHundredths / 360000, iHundredths / 6000 % 60,
                  iHundredths / 100 % 60, iHundredths % 100);
    return ac;
}

// Only the time varies, so the GPS time of a stored record tells which sentence it came from.
std::string strGGA(int iHundredths)
{
    return CSimReceiver::strSentence("GPGGA," + strTime(iHundredths) +
                                     ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
}

std::string strZDA(int iHundredths) { return CSimReceiver::strSentence("GPZDA," + strTime(iHundredths) + ",11,03,2024,00,00"); }

// Number of records the driver has stored, all sentence kinds together, or -1 when the simulator
// does not answer "ok ". Tests compare two readings, since earlier records stay counted.
int iStored()
{
    const std::string str = CBoardSim::strCommand("get gps.records");
    return str.rfind("ok ", 0) == 0 ? std::stoi(str.substr(3)) : -1;
}

// An empty value may come back as a bare "ok", with no blank after it. Cutting at 2 instead of 3
// then yields an empty string, which stays distinct from "error" for a refused command.
std::string strProperty(const std::string& strName)
{
    const std::string str = CBoardSim::strCommand("get " + strName);
    return str.rfind("ok", 0) == 0 ? str.substr(str.size() > 2 ? 3 : 2) : "error";
}

// fixrelay in the foreground; its standard error goes to a file for the checks.
class CRelay {
public:
    // The process gets its error file from m_strErrFile, so that member has to be declared, and
    // thereby initialised, before m_clProcess.
    CRelay(const TestSupport::CBoardRoot& rclRoot, const std::vector<std::string>& astrArgs)
        : m_strErrFile(rclRoot.strPath("/fixrelay.err"))
        , m_clProcess("/bin/sh", astrWrapped(m_strErrFile, astrArgs))
    {
    }
    TestSupport::CProcess& rcl() { return m_clProcess; }
    std::string strErrors() const { return strFile(m_strErrFile); }
    // Signal 0 delivers nothing; kill only reports whether the process exists.
    bool bRunning() const { return ::kill(m_clProcess.iPid(), 0) == 0; }
    // Processor time used so far, seconds.
    double dCpuSeconds() const
    {
        // The second field is the program name in parentheses and may itself hold blanks or
        // parentheses, so parsing starts after the last ')'. Skipping two characters lands on
        // field 3, the state.
        const std::string str = strFile("/proc/" + std::to_string(m_clProcess.iPid()) + "/stat");
        std::istringstream cl(str.substr(str.rfind(')') + 2));
        std::string strField;
        long lUser = 0, lSystem = 0;
        // Fields 14 and 15 are user and system time in clock ticks; at 100 ticks a second, 150
        // ticks make 1.5 s.
        for (int i = 3; i <= 15 && cl >> strField; ++i) {
            if (i == 14)
                lUser = std::stol(strField);
            if (i == 15)
                lSystem = std::stol(strField);
        }
        return static_cast<double>(lUser + lSystem) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

private:
    static std::vector<std::string> astrWrapped(const std::string& strErrFile, const std::vector<std::string>& astrArgs)
    {
        // The shell receives the program as $0 and the error file as $1; after the shift "$@"
        // holds the program's own arguments, quoted so that blanks in paths survive. exec replaces
        // the shell, so the process id held by m_clProcess is fixrelay's own, which bRunning and
        // dCpuSeconds rely on.
        std::vector<std::string> astr = {"-c", "e=$1; shift; exec \"$0\" \"$@\" 2>\"$e\"", strRelayPath(), strErrFile};
        astr.insert(astr.end(), astrArgs.begin(), astrArgs.end());
        return astr;
    }

    std::string m_strErrFile;
    TestSupport::CProcess m_clProcess;
};


class FixRelayTest : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test talks to a simulator
    // that is not up.
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    // Sends until iCount more records are stored; false after iTimeoutMs.
    bool bSendUntilStored(CSimReceiver& rclRx, const std::string& strBatch, int iCount, int iTimeoutMs = 5000)
    {
        // The target is fixed before the first send, so records from this call's own batches
        // count. The batch is repeated every 100 ms because the relay may still be searching for
        // the speed and lose the early ones; more than iCount records may therefore be stored on
        // return.
        const int iTarget = iStored() + iCount;
        for (int iWaited = 0; iWaited < iTimeoutMs; iWaited += 100) {
            rclRx.bSend(strBatch);
            vSleepMs(100);
            if (iStored() >= iTarget)
                return true;
        }
        return false;
    }

    // The root is declared first, so it exists before the simulator starts and is removed after
    // the simulator has gone.
    TestSupport::CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

TEST_F(FixRelayTest, FindsEverySpeedAndEveryProgramGetsTheRecords)
{
    CSimReceiver clRx(B4800); // the search starts at 19200
    CSimReceiver clDup;
    const std::string strSave = m_clRoot.strPath("/saved.nmea");
    {
        // If the relay did not cut the file on opening, the rest of these bytes would remain
        // behind the new data and the comparison at the end of the test would fail.
        std::ofstream cl(strSave);
        cl << std::string(100000, 'S'); // a stale, longer file
    }
    CRelay clRelay(m_clRoot, {"-n", "-f", strSave, clRx.strPort(), clDup.strPort()});
    ASSERT_TRUE(clRelay.rcl().bWaitForOutput("Connected to port " + clRx.strPort() + "\nDuplicating output to port " +
                                             clDup.strPort() + "\n"));
    EXPECT_EQ(strProperty("gps.gps_port"), clRx.strPort());
    EXPECT_EQ(strProperty("gps.dup_port"), clDup.strPort());

    std::string strDupStream;
    int iHundredths = 12 * 360000;
    // Each call moves the clock on by 20 hundredths, matching the 200 ms pause after each send: a
    // 5 Hz receiver with three sentences per fix.
    const auto strBatch = [&] {
        const std::string str = strGGA(iHundredths) + S_VTG + strZDA(iHundredths);
        iHundredths += 20;
        return str;
    };
    const speed_t auiSpeeds[] = {B4800, B9600, B19200, B38400, B57600, B115200};
    for (const speed_t uiSpeed : auiSpeeds) {
        clRx.vSetSpeed(uiSpeed);
        // Found once the port is at the receiver's speed and records come.
        int iAtMatch = -1;
        // The stored count is noted when the port is first seen at the new speed, and forgotten if
        // the search moves on. Six more records, two full batches, must follow, so records from
        // the previous speed cannot pass for a match.
        bool bFound = false;
        for (int iWaited = 0; iWaited < 30000 && !bFound; iWaited += 200) {
            clRx.bSend(strBatch());
            vSleepMs(200);
            // Collected on every round, both to keep the duplicate port drained and to have the
            // complete stream for the comparison with the save file.
            strDupStream += clDup.strReceive();
            if (clRx.uiPortSpeed() != uiSpeed)
                iAtMatch = -1;
            else if (iAtMatch < 0)
                iAtMatch = iStored();
            else
                bFound = iStored() >= iAtMatch + 6;
        }
        ASSERT_TRUE(bFound) << "speed code " << uiSpeed;
        // The properties hold the termios speed constant as a number, so it is compared with
        // uiSpeed itself.
        EXPECT_EQ(strProperty("gps.gps_baud"), std::to_string(uiSpeed));
        EXPECT_EQ(strProperty("gps.dup_baud"), std::to_string(uiSpeed));
        EXPECT_EQ(clDup.uiPortSpeed(), uiSpeed);
    }
    // Ten more at 5 Hz fill the interval series.
    std::string strLastBatch;
    for (int i = 0; i < 10; ++i) {
        strLastBatch = strBatch();
        clRx.bSend(strLastBatch);
        vSleepMs(200);
    }
    // strBatch has already moved the clock on after the last sentence, so the last time sent lies
    // 20 hundredths back.
    const int iLast = iHundredths - 20;
    const TestSupport::SDriverRecords st = TestSupport::stReadDriverRecords();

    EXPECT_EQ(st.stGGA.ucValid, 1);
    EXPECT_NEAR(st.stGGA.dLatitude, 48.1173, 1e-12);
    // NMEA packs degrees and minutes together: 01131.000 is 11 degrees and 31 minutes, and
    // 4807.038 is 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(st.stGGA.dLongitude, 11.0 + 31.0 / 60.0, 1e-12);
    EXPECT_EQ(st.stGGA.iQuality, 1);
    EXPECT_EQ(st.stGGA.iSatellites, 8);
    EXPECT_DOUBLE_EQ(st.stGGA.dHdop, 0.9);
    EXPECT_DOUBLE_EQ(st.stGGA.dAltitude, 545.4);
    EXPECT_DOUBLE_EQ(st.stGGA.dGeoidSeparation, 46.9);
    EXPECT_EQ(st.stGGA.iPeriodMs, 199);
    // The day part is checked separately below, so only the second of the day is compared here;
    // the hundredths left over become microseconds, 10000 each.
    EXPECT_EQ(st.stGGA.stGpsTime.iSec % 86400, iLast / 100);
    EXPECT_EQ(st.stGGA.stGpsTime.iUsec, iLast % 100 * 10000);
    // GGA gives a time of day without a date. The day has to be today's, not the 2024 date in the
    // ZDA sentence; one day of slack covers a run around midnight UTC.
    EXPECT_NEAR(st.stGGA.stGpsTime.iSec / 86400, std::time(nullptr) / 86400, 1);
    EXPECT_NEAR(st.stGGA.stReceiveTime.iSec, std::time(nullptr), 5);

    EXPECT_EQ(st.stVTG.ucValid, 1);
    // Taken from the km/h field and stored in metres per second: 10.2 / 3.6 is about 2.83.
    EXPECT_NEAR(st.stVTG.dSpeed, 10.2 / 3.6, 1e-6);
    EXPECT_NEAR(st.stVTG.dCourse, 54.7, 1e-5);
    EXPECT_GE(st.stVTG.iPeriodMs, 150); // timed by arrival, sent every 200 ms
    EXPECT_LE(st.stVTG.iPeriodMs, 400);

    EXPECT_EQ(st.stZDA.ucValid, 1);
    // 1710115200 is midnight UTC on 11 March 2024, the date strZDA sends.
    EXPECT_EQ(st.stZDA.stUtc.iSec, 1710115200 + iLast / 100);
    EXPECT_EQ(st.stZDA.iPeriodMs, 199);

    EXPECT_EQ(clRelay.rcl().iStop(), -1); // ended by the signal
    // Read once more after the relay has ended, so that its last output is in the stream too.
    strDupStream += clDup.strReceive(200);
    // The duplicate port gets the raw bytes and the garbled-input notices
    // (of the searches); the save file the raw bytes alone, from its start.
    EXPECT_NE(strDupStream.find(strLastBatch), std::string::npos);
    EXPECT_NE(strDupStream.find(S_NOTICE), std::string::npos);
    std::string strRaw = strDupStream;
    // Takes out one notice at a time until none is found. What is left must equal the save file
    // byte for byte, which also shows that nothing of the stale content survived.
    for (size_t ui; (ui = strRaw.find(S_NOTICE)) != std::string::npos;)
        strRaw.erase(ui, S_NOTICE.size());
    EXPECT_EQ(strFile(strSave), strRaw);
    EXPECT_EQ(clRelay.strErrors(), "");
}

TEST_F(FixRelayTest, BadInputGivesNoRecordAndTheDaemonRunsOn)
{
    CSimReceiver clRx;
    CSimReceiver clDup;
    CRelay clRelay(m_clRoot, {"-n", clRx.strPort(), clDup.strPort()});
    ASSERT_TRUE(clRelay.rcl().bWaitForOutput("Duplicating output to port"));
    // Makes sure the speed has been found first; otherwise the bad input below could be lost in
    // the search and the count would prove nothing.
    ASSERT_TRUE(bSendUntilStored(clRx, strGGA(4000000), 1));

    // The multiplier is odd, so each run of 256 steps yields every byte value once, control
    // characters and '$' included, and the sequence is the same in each run.
    std::string strGarbage;
    for (int i = 0; i < 2000; ++i)
        strGarbage += static_cast<char>((i * 7919 + 13) & 0xFF);
    const std::string strGoodGGA = strGGA(4000100);
    std::string strLowerCase = strGoodGGA;
    // Lowers only what follows the '*', the checksum digits; the sentence itself stays as it was.
    // tolower needs the cast, since a negative char is outside its range.
    for (size_t ui = strLowerCase.rfind('*') + 1; ui < strLowerCase.size(); ++ui)
        strLowerCase[ui] = static_cast<char>(std::tolower(static_cast<unsigned char>(strLowerCase[ui])));
    const int iBefore = iStored();
    // Two entries are to be stored: the VTG behind the cut GGA, where the new '$' must start a
    // fresh sentence, and the GGA with the lower-case checksum. The others fail on form, on a
    // wrong checksum (48 where the bytes give 47) or on content, such as a latitude of 91 degrees,
    // a VTG without its km/h value, month 13, or a ZDA without date or time.
    const std::string astrInput[] = {
        strGarbage,
        "$GPGGA,123519,4807.0\r\n",                                       // cut, no checksum
        "$GPGGA,123519,4807.038,N,0113" + S_VTG,                          // cut; the next one counts
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n",
        std::string(500, 'A') + "$" + std::string(500, 'B') + "\r\n",      // over-long
        "$GPGGA,,,,,,0,,,,,,,,*66\r\n",                                   // empty fields
        CSimReceiver::strSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,,,M,,M,,").insert(20, 1, '\0'),
        CSimReceiver::strSentence("GPGGA,123519,9107.038,N,01131.000,E,1,08,,,M,,M,,"),
        CSimReceiver::strSentence("GPVTG,054.7,T,034.4,M,005.5,N,,K"),
        CSimReceiver::strSentence("GPZDA,120000.00,,,,00,00"),
        CSimReceiver::strSentence("GPZDA,120000.00,11,13,2024,00,00"),
        CSimReceiver::strSentence("GPZDA,,11,03,2024,00,00"),
        strLowerCase,                                                    // counts
        std::string("\0\0\0\xff\xfe", 5),
    };
    for (const std::string& str : astrInput)
        clRx.bSend(str);
    // A refused sentence leaves no event to wait for, so the test gives the relay a fixed time
    // before it counts.
    vSleepMs(500);
    EXPECT_EQ(iStored(), iBefore + 2);
    EXPECT_TRUE(clRelay.bRunning());
    const TestSupport::SDriverRecords st = TestSupport::stReadDriverRecords();
    // 40001 s is the time in the lower-case sentence, so that one was the last GGA stored.
    EXPECT_EQ(st.stGGA.stGpsTime.iSec % 86400, 40001);
    EXPECT_EQ(st.stZDA.ucValid, 0); // never stored
    EXPECT_NE(clDup.strReceive(100).find(S_NOTICE), std::string::npos);
    // Sentences go on being decoded.
    EXPECT_TRUE(bSendUntilStored(clRx, strGGA(4000200) + strZDA(4000200), 2));
}

TEST_F(FixRelayTest, ReceiverUnpluggedAndPluggedBack)
{
    // The default port, "/dev/ttymxc0", is a board path: here a link to the pty.
    const std::string strPort = m_clRoot.strPath("/dev/ttymxc0");
    // Held by pointer so that the test can close the pseudo-terminal in the middle and open
    // another.
    auto pclRx = std::make_unique<CSimReceiver>();
    ASSERT_EQ(::symlink(pclRx->strPort().c_str(), strPort.c_str()), 0);
    const std::string strSave = m_clRoot.strPath("/new.nmea");
    // No port is named, so the default path is used, and there a link is followed. A link named on
    // the command line is refused, as StartUpFailuresAndUsage checks.
    CRelay clRelay(m_clRoot, {"-n", "-f", strSave});
    ASSERT_TRUE(clRelay.rcl().bWaitForOutput("Connected to port /dev/ttymxc0\n"));
    EXPECT_EQ(strProperty("gps.gps_port"), "/dev/ttymxc0");
    EXPECT_EQ(strProperty("gps.dup_port"), "");
    ASSERT_TRUE(bSendUntilStored(*pclRx, strGGA(4000000), 3));

    // Unplugged in the middle of a sentence.
    pclRx->bSend("$GPGGA,123520,48");
    pclRx->bSend(std::string(1, '\0'));
    pclRx.reset();
    ::unlink(strPort.c_str());
    // Measured from after the unplugging: a relay that polled the dead port without pause would
    // use nearly the whole 2.5 s, far above the 0.5 s allowed.
    const double dCpu = clRelay.dCpuSeconds();
    vSleepMs(2500);
    EXPECT_TRUE(clRelay.bRunning());
    EXPECT_LT(clRelay.dCpuSeconds() - dCpu, 0.5); // waits, does not spin on the dead port

    pclRx = std::make_unique<CSimReceiver>();
    ASSERT_EQ(::symlink(pclRx->strPort().c_str(), strPort.c_str()), 0);
    // The time differs from the one sent before the unplugging, so finding this sentence in the
    // save file shows that saving went on too. The limit is 20 s because the port must first be
    // opened again.
    EXPECT_TRUE(bSendUntilStored(*pclRx, strGGA(4000100), 3, 20000));
    EXPECT_EQ(clRelay.strErrors(), "");
    EXPECT_NE(strFile(strSave).find(strGGA(4000100)), std::string::npos);
}

TEST_F(FixRelayTest, NamedFilesAreNotFollowedThroughLinksAndQuietPrintsNothing)
{
    CSimReceiver clRx;
    const std::string strTarget = m_clRoot.strPath("/precious");
    const std::string strLink = m_clRoot.strPath("/save.link");
    {
        // The file behind the link has content of its own, so both truncating it and writing to it
        // would show.
        std::ofstream cl(strTarget);
        cl << "keep";
    }
    ASSERT_EQ(::symlink(strTarget.c_str(), strLink.c_str()), 0);
    CRelay clRelay(m_clRoot, {"-n", "-q", "-f", strLink, clRx.strPort(), m_clRoot.strPath("/no-such-port")});
    // Runs on without the save file and the duplicate port.
    ASSERT_TRUE(bSendUntilStored(clRx, strGGA(4000000), 2));
    // The system's text for ELOOP, the error an open that does not follow links gives for a link.
    // The exact comparison also fixes the order: duplicate port first, then save file.
    EXPECT_EQ(clRelay.strErrors(), "open dup. port: No such file or directory\n"
                                   "open save file: Too many levels of symbolic links\n");
    EXPECT_EQ(clRelay.rcl().strOutput(), "");
    EXPECT_EQ(strFile(strTarget), "keep");
    EXPECT_EQ(strProperty("gps.dup_port"), "");
}

TEST_F(FixRelayTest, StartUpFailuresAndUsage)
{
    CSimReceiver clRx;
    // The link leads to a working receiver, so the refusal can only come from its being a link.
    const std::string strLink = m_clRoot.strPath("/gps.link");
    ASSERT_EQ(::symlink(clRx.strPort().c_str(), strLink.c_str()), 0);
    const std::string strUsage = "Usage: " + strRelayPath() +
        " [-n] [gpsport [dupport]]\n   -f  [filename] Save to a file \n   -n  Don't detach \n   -q  quiet \n";
    struct SCase {
        std::vector<std::string> astrArgs;
        int iStatus;
        std::string strErr;
    };
    const SCase ast[] = {
        {{"-h"}, 0, strUsage},
        {{"-n", "-x"}, 1, strUsage},
        {{"-n", "-f"}, 1, strUsage},
        {{"-n", m_clRoot.strPath("/no-such-port")}, 1, "open tty: No such file or directory\n"},
        {{"-n", strLink}, 1, "open tty: Too many levels of symbolic links\n"},
        {{"-n"}, 1, "open tty: No such file or directory\n"}, // no /dev/ttymxc0 under the root
    };
    const std::string strPath = strRelayPath();
    for (const SCase& rst : ast) {
        // execv replaces the child, so the exit status and both outputs are fixrelay's own; 127
        // shows up only if the program could not be started.
        const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
            // execv wants non-const pointers although it leaves the strings alone. They belong to
            // strPath and rst, which outlive the call, and the array has to end with a null
            // pointer.
            std::vector<char*> apc = {const_cast<char*>(strPath.c_str())};
            for (const std::string& str : rst.astrArgs)
                apc.push_back(const_cast<char*>(str.c_str()));
            apc.push_back(nullptr);
            ::execv(apc[0], apc.data());
            return 127;
        });
        EXPECT_EQ(st.iExitStatus, rst.iStatus) << rst.astrArgs.back();
        EXPECT_EQ(st.strErr, rst.strErr) << rst.astrArgs.back();
        // Usage goes to standard error even for -h, so standard output stays empty in each case.
        EXPECT_EQ(st.strOut, "") << rst.astrArgs.back();
    }
}

TEST_F(FixRelayTest, DetachesAndRunsOn)
{
    CSimReceiver clRx;
    const std::string strPath = strRelayPath();
    // Runs in a child because the subreaper setting applies to a whole process and should not stay
    // with the test program.
    const TestSupport::SChildResult st = TestSupport::stRunInChild([&] {
        // The detached daemon becomes this process's child, so it is found and stopped here.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        // The started process detaches and ends, which orphans the daemon; the subreaper setting
        // makes the daemon a child of the process running this block.
        const pid_t iStarted = ::fork();
        if (iStarted == 0) {
            ::execl(strPath.c_str(), strPath.c_str(), clRx.strPort().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Waits for the starter before the search, so that it cannot be mistaken for the daemon.
        int iStatus = 0;
        ::waitpid(iStarted, &iStatus, 0);
        std::fflush(stdout);
        pid_t iDaemon = -1;
        // Looks about every 20 ms, up to 50 times, for a process whose parent is this one.
        for (int iTry = 0; iTry < 50 && iDaemon < 0; ++iTry, vSleepMs(20))
            for (const auto& rclEntry : std::filesystem::directory_iterator("/proc")) {
                const std::string strStat = strFile(rclEntry.path().string() + "/stat");
                const size_t uiEnd = strStat.rfind(')');
                // The parent's id begins four characters after the last ')': in "812 (fixrelay) S
                // 700" that is 700, while the leading number is the process's own id. Entries of
                // /proc without a readable stat file give an empty string and drop out.
                if (uiEnd != std::string::npos && std::atoi(strStat.c_str() + uiEnd + 4) == ::getpid())
                    iDaemon = std::atoi(strStat.c_str());
            }
        const bool bStored = iDaemon > 0 && bSendUntilStored(clRx, strGGA(4000000), 2);
        if (iDaemon > 0) {
            ::kill(iDaemon, SIGTERM);
            ::waitpid(iDaemon, nullptr, 0);
        }
        // Packs the outcome into one exit status: the starter's own status or 99 if it did not
        // exit normally, plus 10 without a daemon, plus 20 without records. A clean start whose
        // daemon is not found thus gives 30.
        return (WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 99) + (iDaemon > 0 ? 0 : 10) + (bStored ? 0 : 20);
    });
    // The starting process ends with 0; the daemon it left delivers records.
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strOut, "Detaching\n");
}

// Processor time for 10 minutes of a 20 Hz GGA + VTG stream, replayed as fast
// as the pty takes it. Run by hand:
//   test_fixrelay_FixRelay_test --gtest_also_run_disabled_tests --gtest_filter='*TenMinutes*'
TEST_F(FixRelayTest, DISABLED_TenMinutesAt20HzReplayedAtFullSpeed)
{
    CSimReceiver clRx;
    CRelay clRelay(m_clRoot, {"-n", "-q", clRx.strPort()});
    // The port speed is settled before the clock starts, so the search is not part of the
    // measurement.
    ASSERT_TRUE(bSendUntilStored(clRx, strGGA(0), 1));
    std::string strStream;
    const int iFixes = 10 * 60 * 20;
    // Five hundredths per fix are 50 ms, thus 20 Hz; the times start at 01:00:00 and end just
    // before 01:10:00.
    for (int i = 0; i < iFixes; ++i)
        strStream += strGGA(3600 * 100 + i * 5) + S_VTG;
    const int iBefore = iStored();
    const double dCpuBefore = clRelay.dCpuSeconds();
    const auto tStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(clRx.bSend(strStream));
    // Two records per fix make 24000. The loop also ends if the relay dies, and the check below
    // then fails.
    while (iStored() < iBefore + 2 * iFixes && clRelay.bRunning())
        vSleepMs(10);
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    const double dCpu = clRelay.dCpuSeconds() - dCpuBefore;
    EXPECT_EQ(iStored(), iBefore + 2 * iFixes);
    std::printf("%d sentences (%zu bytes) in %.2f s; fixrelay processor time %.3f s (%.1f us per sentence)\n",
                2 * iFixes, strStream.size(), dWall, dCpu, dCpu * 1e6 / (2 * iFixes));
}

// Uses a plain TEST, so there is a board root but no simulator running, and the driver's control
// node does not exist under it.
TEST(FixRelayWithoutDriver, EndsWhenTheControlNodeCannotBeOpened)
{
    TestSupport::CBoardRoot clRoot;
    const TestSupport::SChildResult st = TestSupport::stRunInChild([] {
        const std::string strPath = strRelayPath();
        ::execl(strPath.c_str(), strPath.c_str(), "-n", static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(st.iExitStatus, 1);
    EXPECT_EQ(st.strErr, "open gps_ctl: No such file or directory\n");
}

} // namespace
