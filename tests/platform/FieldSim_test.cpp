// fieldsim as a receiver: its sentences decode with the relay's decoders at
// 10 Hz, a path file is followed within a centimetre, waits stand until the
// signal while sentence time runs faster, the receiver setup configures it
// as its family, the job it writes loads with the job file readers, and bad
// options are refused.
#include "BoardRoot.h"
#include "DrivePath.h"
#include "Process.h"
#include "StandIns.h"
#include "UtmFrame.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "core/Position.h"
#include "core/TStringOps.h"
#include "devices/DecodeNMEA.h"
#include "devices/ProcessData.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/GuidanceUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace TestSupport;

constexpr double D_START_LAT = 50.0, D_START_LON = 8.5;

// Every test's positions in the frame of the simulator's default start.
::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(D_START_LAT, D_START_LON));

// The receiver end of the simulator's port: whole lines as they come.
class CPortReader {
public:
    explicit CPortReader(const std::string& strPort) : m_iFd(::open(strPort.c_str(), O_RDONLY | O_NOCTTY))
    {
        termios st{};
        if (m_iFd >= 0 && ::tcgetattr(m_iFd, &st) == 0) {
            ::cfmakeraw(&st);
            ::tcsetattr(m_iFd, TCSANOW, &st);
        }
    }
    ~CPortReader()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CPortReader(const CPortReader&) = delete;
    CPortReader& operator=(const CPortReader&) = delete;

    bool bOpen() const { return m_iFd >= 0; }
    // The next line without its CR LF; "" when none came within a second.
    std::string strLine()
    {
        for (;;) {
            const size_t uiEnd = m_strBuffer.find("\r\n");
            if (uiEnd != std::string::npos) {
                std::string str = m_strBuffer.substr(0, uiEnd);
                m_strBuffer.erase(0, uiEnd + 2);
                return str;
            }
            pollfd st{m_iFd, POLLIN, 0};
            if (::poll(&st, 1, 1000) <= 0 || !bReadSome(m_iFd, m_strBuffer))
                return "";
        }
    }

private:
    int m_iFd;
    std::string m_strBuffer;
};

std::vector<CTString> aclFields(const std::string& str)
{
    std::vector<CTString> acl;
    size_t uiFrom = 0;
    for (size_t uiComma; (uiComma = str.find(',', uiFrom)) != std::string::npos; uiFrom = uiComma + 1)
        acl.push_back(str.substr(uiFrom, uiComma - uiFrom));
    acl.push_back(str.substr(uiFrom));
    return acl;
}

// One fix as the relay decodes it.
struct SDecoded {
    KS_SGGA stGGA;
    KS_SVTG stVTG;
    KS_SZDA stZDA;
    std::vector<std::string> astrLines;
};

// The simulator started and its port opened; fixes taken one by one.
class CFieldSim {
public:
    explicit CFieldSim(const std::vector<std::string>& astrArgs) : m_clProcess(strProgram("fieldsim"), astrArgs)
    {
        if (!m_clProcess.bWaitForOutput("fieldsim: ready"))
            return;
        const std::string& str = m_clProcess.strOutput();
        const size_t uiPort = str.find("fieldsim: port ");
        if (uiPort != std::string::npos)
            m_pclPort = std::make_unique<CPortReader>(str.substr(uiPort + 15, str.find('\n', uiPort) - uiPort - 15));
    }
    bool bReady() const { return m_pclPort != nullptr && m_pclPort->bOpen(); }
    CProcess& rclProcess() { return m_clProcess; }
    CPortReader& rclPort() { return *m_pclPort; }
    // The next whole fix, past a line cut by bytes the port dropped.
    bool bNextWholeFix(SDecoded& rst)
    {
        for (int i = 0; i < 6; ++i)
            if (bNextFix(rst))
                return true;
        return false;
    }

    // The next GGA, VTG and ZDA in that order, each with a good checksum.
    bool bNextFix(SDecoded& rst)
    {
        rst.astrLines.clear();
        for (const char* pcTag : {"$GPGGA,", "$GPVTG,", "$GPZDA,"}) {
            const std::string str = m_pclPort->strLine();
            rst.astrLines.push_back(str);
            if (str.rfind(pcTag, 0) != 0 || !ProcessData::bHasValidChecksum(str))
                return false;
        }
        rst.stGGA = DecodeNMEA::stDecodeGGA(aclFields(rst.astrLines[0]));
        rst.stVTG = DecodeNMEA::stDecodeVTG(aclFields(rst.astrLines[1]));
        rst.stZDA = DecodeNMEA::stDecodeZDA(aclFields(rst.astrLines[2]));
        return rst.stGGA.ucValid == 1 && rst.stVTG.ucValid == 1 && rst.stZDA.ucValid == 1;
    }

private:
    CProcess m_clProcess;
    std::unique_ptr<CPortReader> m_pclPort;
};

xy stPlane(double dLatitude, double dLongitude)
{
    CPosition::SLatLonPos st;
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    const CPosition cl(&st);
    return xy(cl.dEasting, cl.dNorthing);
}

// Milliseconds of the day of a record's GPS time.
int64_t lMsOfDay(const KS_SGGA& st)
{
    return static_cast<int64_t>(st.stGpsTime.iSec % 86400) * 1000 + st.stGpsTime.iUsec / 1000;
}

double dRadians(double dDegrees) { return dDegrees * D_PI / 180.0; }

TEST(FieldSim, SentencesDecodeAtTenHertz)
{
    CFieldSim clSim({"--speed", "36", "--bearing", "90"});
    ASSERT_TRUE(clSim.bReady()) << clSim.rclProcess().strOutput();
    SDecoded stFirst{}, st{};
    ASSERT_TRUE(clSim.bNextFix(stFirst));
    int64_t lPrevious = lMsOfDay(stFirst.stGGA);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(clSim.bNextFix(st)) << st.astrLines.back();
        const int64_t lMs = lMsOfDay(st.stGGA);
        EXPECT_EQ((lMs - lPrevious + 86400000) % 86400000, 100);
        EXPECT_EQ(lMs % 100, 0);
        lPrevious = lMs;
    }
    EXPECT_EQ(st.stGGA.iQuality, 4);
    EXPECT_EQ(st.stGGA.iSatellites, 12);
    EXPECT_DOUBLE_EQ(st.stGGA.dDiffAge, 1.0);
    EXPECT_NEAR(st.stVTG.dSpeed, 10.0, 1e-3);
    EXPECT_NEAR(st.stVTG.dCourse, 90.0, 1e-2);
    // The date and time of the host, in the ZDA and the GGA alike.
    EXPECT_EQ(st.stZDA.stUtc.iSec % 86400, lMsOfDay(st.stGGA) / 1000);
    EXPECT_NEAR(static_cast<double>(st.stZDA.stUtc.iSec), static_cast<double>(std::time(nullptr)), 3.0);
    // Eastwards from the start at 10 m/s (the first pass begins 10 m before the field).
    const xy stStart = stPlane(D_START_LAT, D_START_LON);
    const xy stAt = stPlane(st.stGGA.dLatitude, st.stGGA.dLongitude);
    const double dTime = static_cast<double>((lMsOfDay(st.stGGA) - lMsOfDay(stFirst.stGGA) + 86400000) % 86400000);
    EXPECT_NEAR(stAt.x - stStart.x, -10.0 + dTime / 100.0, 0.01);
    EXPECT_NEAR(stAt.y - stStart.y, 0.0, 0.01);
    EXPECT_EQ(clSim.rclProcess().iStop(), 0);
}

// The position at each fix is the path's at speed x the time since the first fix.
TEST(FieldSim, PathFileFollowedWithinACentimetre)
{
    CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/path.txt");
    std::ofstream(strFile) << "# a leg, a quarter turn right, a leg\n"
                              "start 50.001 8.501\n"
                              "bearing 30\n"
                              "straight 3\n"
                              "turn 5 90   # right\n"
                              "\n"
                              "straight 2\n";
    CDrivePath clPath(stPlane(50.001, 8.501), dRadians(30.0));
    clPath.vStraight(3.0, 0);
    clPath.vTurn(5.0, dRadians(90.0), 1);
    clPath.vStraight(2.0, 2);

    CFieldSim clSim({"--path", strFile, "--speed", "36"});
    ASSERT_TRUE(clSim.bReady()) << clSim.rclProcess().strOutput();
    SDecoded st{};
    ASSERT_TRUE(clSim.bNextFix(st));
    const int64_t lFirst = lMsOfDay(st.stGGA);
    double dWorst = 0.0;
    int iFixes = 0;
    do {
        ASSERT_TRUE(clSim.bNextFix(st)) << st.astrLines.back();
        ASSERT_LT(++iFixes, 40);
        const double dDistance = 10.0 * static_cast<double>((lMsOfDay(st.stGGA) - lFirst + 86400000) % 86400000) / 1000.0;
        const SDrivePose stPose = clPath.stAt(dDistance);
        const xy stAt = stPlane(st.stGGA.dLatitude, st.stGGA.dLongitude);
        dWorst = std::max(dWorst, std::hypot(stAt.x - stPose.stPoint.x, stAt.y - stPose.stPoint.y));
        if (dDistance < clPath.dLength()) {
            EXPECT_NEAR(st.stVTG.dCourse, stPose.dBearing * 180.0 / D_PI, 0.01) << dDistance;
            EXPECT_NEAR(st.stVTG.dSpeed, 10.0, 1e-3);
        }
    } while (st.stVTG.dSpeed > 0.0);
    EXPECT_LT(dWorst, 0.01);
    EXPECT_EQ(iFixes, 13); // 12.85 m of path at 1 m a fix, then parked
    const xy stAt = stPlane(st.stGGA.dLatitude, st.stGGA.dLongitude);
    EXPECT_LT(std::hypot(stAt.x - clPath.stEnd().x, stAt.y - clPath.stEnd().y), 0.01);
    EXPECT_TRUE(clSim.rclProcess().bWaitForOutput("fieldsim: end of path"));
}

// A plan that starts with a wait: the vehicle stands until SIGUSR1, drives to
// the next wait and stands there, then to the end. Sentence times keep their
// 10 Hz steps while they are written four times faster than real time, and
// the log holds the monotonic time of each GGA.
TEST(FieldSim, WaitsStandUntilTheSignalWhileSentenceTimeRunsFaster)
{
    CBoardRoot clRoot;
    const std::string strFile = clRoot.strPath("/plan.txt"), strLog = clRoot.strPath("/gga.log");
    std::ofstream(strFile) << "start 50.001 8.501\nbearing 90\nwait\nstraight 3\nwait   # halfway\nstraight 2\n";
    CDrivePath clPath(stPlane(50.001, 8.501), dRadians(90.0));
    clPath.vStraight(5.0, 0);

    CFieldSim clSim({"--path", strFile, "--speed", "36", "--speedup", "4", "--log", strLog});
    ASSERT_TRUE(clSim.bReady()) << clSim.rclProcess().strOutput();
    ASSERT_TRUE(clSim.rclProcess().bWaitForOutput("fieldsim: waiting at 1"));
    const auto fDistance = [&](const SDecoded& rst) {
        const xy stAt = stPlane(rst.stGGA.dLatitude, rst.stGGA.dLongitude);
        const xy& rstStart = clPath.stAt(0.0).stPoint;
        EXPECT_NEAR(stAt.y, rstStart.y, 0.01);
        return stAt.x - rstStart.x;
    };
    SDecoded st{};
    int64_t lPrevious = -1;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(clSim.bNextWholeFix(st)) << st.astrLines.back();
        EXPECT_EQ(st.stVTG.dSpeed, 0.0);
        EXPECT_NEAR(fDistance(st), 0.0, 0.01);
        if (lPrevious >= 0) {
            EXPECT_GT(lMsOfDay(st.stGGA), lPrevious);
            EXPECT_EQ((lMsOfDay(st.stGGA) - lPrevious) % 100, 0);
        }
        lPrevious = lMsOfDay(st.stGGA);
    }

    // Each wait ends with one signal; the vehicle stops exactly at the next.
    for (const auto& rst : {std::make_pair("fieldsim: waiting at 2", 3.0), std::make_pair("fieldsim: end of path", 5.0)}) {
        ::kill(clSim.rclProcess().iPid(), SIGUSR1);
        ASSERT_TRUE(clSim.rclProcess().bWaitForOutput(rst.first));
        bool bMoved = false;
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(clSim.bNextWholeFix(st)) << st.astrLines.back();
            bMoved = bMoved || st.stVTG.dSpeed > 0.0;
            if (bMoved && st.stVTG.dSpeed == 0.0)
                break;
        }
        EXPECT_TRUE(bMoved);
        EXPECT_EQ(st.stVTG.dSpeed, 0.0);
        EXPECT_NEAR(fDistance(st), rst.second, 0.01) << rst.first;
    }
    ::kill(clSim.rclProcess().iPid(), SIGUSR1);
    EXPECT_TRUE(clSim.rclProcess().bWaitForOutput("fieldsim: not waiting"));
    EXPECT_EQ(clSim.rclProcess().iStop(), 0);

    // Monotonic seconds and sentence milliseconds of each GGA: four times faster.
    std::ifstream clLog(strLog);
    std::vector<std::pair<double, int64_t>> astTimes;
    double dMono = 0.0;
    long long llUtc = 0;
    while (clLog >> dMono >> llUtc)
        astTimes.emplace_back(dMono, llUtc);
    ASSERT_GT(astTimes.size(), 40u);
    for (size_t ui = 1; ui < astTimes.size(); ++ui)
        EXPECT_EQ((astTimes[ui].second - astTimes[ui - 1].second) % 100, 0);
    const double dRatio = static_cast<double>(astTimes.back().second - astTimes.front().second) / 1000.0 /
        (astTimes.back().first - astTimes.front().first);
    EXPECT_NEAR(dRatio, 4.0, 0.3);
}

// The receiver setup finds the simulator as its family and asks for GGA and
// VTG at 10 Hz: V1 takes it, JSeries and Novatel are sent their 5 Hz at
// most. Until then the receiver sends them once a second.
TEST(FieldSim, ConfiguredByTheReceiverSetupAsItsFamily)
{
    const struct {
        const char* pcFamily;
        int iPeriodMs;
    } AST[] = {{"JSeries", 200}, {"V1", 100}, {"Novatel", 200}};
    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.pcFamily);
        CBoardRoot clRoot;
        CFieldSim clSim({"--family", rst.pcFamily});
        ASSERT_TRUE(clSim.bReady()) << clSim.rclProcess().strOutput();
        const std::string& strOut = clSim.rclProcess().strOutput();
        const size_t uiPort = strOut.find("fieldsim: port ") + 15;
        ::setenv("LIBKESTRANE_COM0", strOut.substr(uiPort, strOut.find('\n', uiPort) - uiPort).c_str(), 1);
        const SChildResult stRun =
            stRunProgram(strBinaryDir() + "/tools/rxsetup/rxsetup", {"-F", "10", "-v", "-V", "10", "/dev/ttymxc0"});
        ::unsetenv("LIBKESTRANE_COM0");
        EXPECT_EQ(stRun.iExitStatus, 0) << stRun.strErr;
        EXPECT_NE(stRun.strOut.find(std::string("Initializing ") + rst.pcFamily + " receiver"), std::string::npos)
            << stRun.strOut;

        std::map<std::string, std::vector<int64_t>> mapTimes;
        while (mapTimes["GPGGA"].size() < 12) {
            const std::string str = clSim.rclPort().strLine();
            ASSERT_NE(str, "");
            if (!ProcessData::bHasValidChecksum(str))
                continue;
            const std::string strTag = str.substr(1, 5);
            if (strTag == "GPGGA")
                mapTimes[strTag].push_back(lMsOfDay(DecodeNMEA::stDecodeGGA(aclFields(str))));
            else
                mapTimes[strTag].push_back(0);
        }
        const std::vector<int64_t>& alGGA = mapTimes["GPGGA"];
        for (size_t ui = 2; ui < alGGA.size(); ++ui) // the first may be of the rate before
            EXPECT_EQ(alGGA[ui] - alGGA[ui - 1], rst.iPeriodMs);
        EXPECT_GE(mapTimes["GPVTG"].size() + 1, alGGA.size());
        EXPECT_EQ(mapTimes.count("GPZDA"), 0u);
    }
}

TEST(FieldSim, WrittenJobLoadsWithTheReaders)
{
    CBoardRoot clRoot;
    const SChildResult stRun = stRunProgram(strProgram("fieldsim"),
                                            {"--write-job", clRoot.strRoot(), "--length", "200", "--spacing", "12",
                                             "--passes", "4", "--bearing", "45"});
    ASSERT_EQ(stRun.iExitStatus, 0) << stRun.strErr;

    CGMFile clBoundaryFile(clRoot.strPath("/boundaries.bnd").c_str(), 0);
    CBoundaryObjectSet clBoundaries(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clBoundaries.vSetFileType(CKeyword::I_FT_BND);
    ASSERT_EQ(Guidance::iLoadObjectSet(&clBoundaryFile, &clBoundaries, nullptr), Guidance::I_LOAD_SUCCESS);
    EXPECT_TRUE(clBoundaries.bHasUsableBoundary());
    double dArea = 0.0;
    ASSERT_EQ(clBoundaries.iGetArea(&dArea), 0);
    EXPECT_NEAR(dArea, 200.0 * 48.0, 2.0); // passes 0..36 m and half a boom beyond each

    CGMFile clLineFile(clRoot.strPath("/guidelines.gln").c_str(), 0);
    CGeoObjectSet clLines(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clLines.vSetFileType(CKeyword::I_FT_GLN);
    ASSERT_EQ(Guidance::iLoadObjectSet(&clLineFile, &clLines, nullptr), Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(clLines.uiGetObjCount(), 1u);
    auto* pclLine = dynamic_cast<CGuideline*>(*clLines.begin(0));
    ASSERT_NE(pclLine, nullptr);
    EXPECT_DOUBLE_EQ(pclLine->dGetBoomWidth(), 12.0);
    // A at the start, B 200 m along the bearing; the file keeps seven decimals (about 1 cm).
    const xy stA = stPlane(D_START_LAT, D_START_LON);
    const xy stB(stA.x + 200.0 * std::sin(dRadians(45.0)), stA.y + 200.0 * std::cos(dRadians(45.0)));
    const CPosition clA = pclLine->clGetPointA(), clB = pclLine->clGetPointB();
    EXPECT_LT(std::hypot(clA.dEasting - stA.x, clA.dNorthing - stA.y), 0.02);
    EXPECT_LT(std::hypot(clB.dEasting - stB.x, clB.dNorthing - stB.y), 0.02);
}

TEST(FieldSim, RefusesBadOptionsAndPathFiles)
{
    CBoardRoot clRoot;
    const std::string strBad = clRoot.strPath("/bad.txt"), strLate = clRoot.strPath("/late.txt");
    std::ofstream(strBad) << "straight 3\nstraight -1\n";
    std::ofstream(strLate) << "straight 3\nbearing 10\n";
    const struct {
        std::vector<std::string> astrArgs;
        int iExit;
        const char* pcMessage;
    } AST[] = {
        {{"--speed", "0"}, 2, "bad value for --speed: 0"},
        {{"--start", "95,8"}, 2, "bad value for --start"},
        {{"--passes", "1.5"}, 2, "bad value for --passes"},
        {{"--quality", "x"}, 2, "bad value for --quality"},
        {{"--family", "Garmin"}, 2, "bad value for --family: Garmin"},
        {{"--baud", "12345"}, 2, "bad value for --baud"},
        {{"--speedup", "0.5"}, 2, "bad value for --speedup"},
        {{"--fast"}, 2, "unknown option --fast"},
        {{"north"}, 2, "unexpected argument north"},
        {{"--path", strBad, "--write-job", clRoot.strRoot()}, 2, "--write-job writes the field of the passes"},
        {{"--path", strBad}, 1, "bad.txt:2: not a path item: straight -1"},
        {{"--path", strLate}, 1, "late.txt:2: bearing after the first leg"},
        {{"--path", clRoot.strPath("/none.txt")}, 1, "cannot read"},
        {{"--write-job", clRoot.strPath("/none")}, 1, "cannot write"},
    };
    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.astrArgs[0] + " " + (rst.astrArgs.size() > 1 ? rst.astrArgs[1] : ""));
        const SChildResult stRun = stRunProgram(strProgram("fieldsim"), rst.astrArgs);
        EXPECT_EQ(stRun.iExitStatus, rst.iExit);
        EXPECT_NE(stRun.strErr.find(rst.pcMessage), std::string::npos) << stRun.strErr;
        EXPECT_EQ(stRun.strOut, "");
    }
}

} // namespace
