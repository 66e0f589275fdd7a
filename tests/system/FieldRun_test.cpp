// The whole system on a simulated field, as on the board: the stand-ins and
// the nine programs on one board root through the console's launcher
// (board, the technician's touch calibration and settings, daemons, the
// console last), then an operator who records the boundary, marks the A-B
// line, drives with automatic sections, has the console killed at halfway
// and reloads the job, and powers the board down through its switch. What
// is measured comes from the console's own files and the bus.
#include "BoardRecord.h"
#include "BoardRoot.h"
#include "ConsoleSounds.h"
#include "FieldPlan.h"
#include "JobData.h"
#include "Operator.h"
#include "PicturesDir.h"
#include "Process.h"
#include "StandIns.h"
#include "UtmFrame.h"

#include "MainWindow.h"

#include "console/PointerCalibration.h"
#include "core/Position.h"
#include "devices/PanelDisplay.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "guikit/GuiHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <ctime>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

// Under the sanitizers the short form: one pass, the kill and the power-down, at half the pace.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool bShort = true;
const char S_SPEEDUP[] = "2";
#else
constexpr bool bShort = false;
const char S_SPEEDUP[] = "4";
#endif
const char S_SPEED[] = "12"; // km/h

// The console's images and style sheets, for the widgets laid out here
// (outside any namespace, as the resource's initialiser is declared).
static bool bInitResources()
{
    Q_INIT_RESOURCE(orvane);
    return true;
}

namespace {

using namespace TestSupport;


const ::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr int I_START_MS = 60000;
constexpr int I_LEG_MS = 120000; // one stretch of the plan between waits
const char S_STARTED[] = "Startup time took ";

std::string strLauncher()
{
    const char* pc = std::getenv("ORVANE_SOURCE_DIR");
    return std::string(pc != nullptr ? pc : ".") + "/tools/orvane/launch.sh";
}

// The launcher on this root and tree: options, then the command.
SChildResult stLaunch(const CBoardRoot& rclRoot, const std::vector<std::string>& astrOptions,
                      const std::string& strCommand)
{
    std::vector<std::string> astr{"--build", strBinaryDir(), "--root", rclRoot.strRoot()};
    astr.insert(astr.end(), astrOptions.begin(), astrOptions.end());
    astr.push_back(strCommand);
    return stRunProgram(strLauncher(), astr);
}

std::string strFile(const std::string& strPath)
{
    std::ifstream cl(strPath, std::ios::binary);
    std::ostringstream clOut;
    clOut << cl.rdbuf();
    return clOut.str();
}

// A started program's id from the launcher's list.
pid_t iLaunchedPid(const CBoardRoot& rclRoot, const std::string& strName)
{
    std::ifstream cl(rclRoot.strPath("/sim/launcher/pids"));
    std::string strWho;
    pid_t iPid = -1;
    while (cl >> strWho >> iPid)
        if (strWho == strName)
            return iPid;
    return -1;
}

SChildResult stSettingCtl(const std::vector<std::string>& astrArgs)
{
    return stRunProgram(strBinaryDir() + "/tools/settingctl/settingctl", astrArgs);
}

// A UTM point of the job files: (easting, northing).
struct SRing {
    std::vector<xy> ast;
    bool bInside(double x, double y) const
    {
        bool b = false;
        for (size_t i = 0, j = ast.size() - 1; i < ast.size(); j = i++)
            if ((ast[i].y > y) != (ast[j].y > y) &&
                x < (ast[j].x - ast[i].x) * (y - ast[i].y) / (ast[j].y - ast[i].y) + ast[i].x)
                b = !b;
        return b;
    }
    double dDistance(double x, double y) const
    {
        double d = 1e12;
        for (size_t i = 0, j = ast.size() - 1; i < ast.size(); j = i++) {
            const double dx = ast[i].x - ast[j].x, dy = ast[i].y - ast[j].y;
            const double l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((x - ast[j].x) * dx + (y - ast[j].y) * dy) / l2, 0.0, 1.0) : 0.0;
            d = std::min(d, std::hypot(x - ast[j].x - t * dx, y - ast[j].y - t * dy));
        }
        return d;
    }
    double dArea() const
    {
        double a = 0;
        for (size_t i = 0, j = ast.size() - 1; i < ast.size(); j = i++)
            a += ast[j].x * ast[i].y - ast[i].x * ast[j].y;
        return std::fabs(a) / 2.0;
    }
};

// The job's applied strips and boundary, read with the console's data controller.
struct SJob {
    struct SStrip {
        std::vector<xy> ast;
        double dWidth;
        unsigned int uiId;
    };
    std::vector<SStrip> astStrips;
    SRing stRing;

    static SJob stLoad(const std::string& strApplied, const std::string& strBoundaries)
    {
        SJob st;
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        if (!strApplied.empty() && clController.bLoadAppliedData(strApplied) && clModel.m_pclApplied != nullptr)
            for (auto it = clModel.m_pclApplied->begin(0); it != clModel.m_pclApplied->end(); ++it)
                if (auto* pcl = dynamic_cast<CPolylineRecord*>(*it)) {
                    SStrip stStrip{{}, pcl->fWidth, pcl->uiID};
                    for (const CPolylineRecord::SListElement* pst = pcl->pstHead; pst != nullptr; pst = pst->pstNext)
                        stStrip.ast.push_back(pst->stPoint());
                    st.astStrips.push_back(stStrip);
                }
        if (!strBoundaries.empty() && clController.bLoadBoundaries(strBoundaries) && clModel.m_pclBoundary != nullptr)
            for (auto it = clModel.m_pclBoundary->begin(0); it != clModel.m_pclBoundary->end(); ++it)
                if (auto* pcl = dynamic_cast<CPolygonBoundary*>(*it))
                    if (st.stRing.ast.empty())
                        for (const CGeoDataSet::SListElement* pst = pcl->pstFirst; pst != nullptr; pst = pst->pstNext)
                            st.stRing.ast.emplace_back(pst->clPosition.dEasting, pst->clPosition.dNorthing);
        return st;
    }
};

// The strips on a 10 cm raster: how often each cell was sprayed. A segment
// covers [0, length) along it and [-w/2, w/2) across, so strips that abut
// count once.
class CRaster {
public:
    static constexpr double D_CELL = 0.1;
    CRaster(double x0, double y0, double x1, double y1)
        : m_x0(x0), m_y0(y0), m_iW(static_cast<int>((x1 - x0) / D_CELL) + 1),
          m_iH(static_cast<int>((y1 - y0) / D_CELL) + 1), m_auc(static_cast<size_t>(m_iW) * m_iH, 0)
    {
    }
    void vAdd(const SJob::SStrip& rst)
    {
        for (size_t i = 1; i < rst.ast.size(); ++i)
            vSegment(rst.ast[i - 1], rst.ast[i], rst.dWidth / 2.0);
    }
    int iWidth() const { return m_iW; }
    int iHeight() const { return m_iH; }
    int iCount(int i, int j) const { return m_auc[static_cast<size_t>(j) * m_iW + i]; }
    double x(int i) const { return m_x0 + (i + 0.5) * D_CELL; }
    double y(int j) const { return m_y0 + (j + 0.5) * D_CELL; }

private:
    void vSegment(const xy& a, const xy& b, double h)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (l < 1e-6)
            return;
        const double ux = dx / l, uy = dy / l;
        const double xa = std::min(a.x, b.x) - h, xb = std::max(a.x, b.x) + h;
        const double ya = std::min(a.y, b.y) - h, yb = std::max(a.y, b.y) + h;
        for (int j = std::max(0, static_cast<int>((ya - m_y0) / D_CELL));
             j <= std::min(m_iH - 1, static_cast<int>((yb - m_y0) / D_CELL)); ++j)
            for (int i = std::max(0, static_cast<int>((xa - m_x0) / D_CELL));
                 i <= std::min(m_iW - 1, static_cast<int>((xb - m_x0) / D_CELL)); ++i) {
                const double px = x(i) - a.x, py = y(j) - a.y;
                const double t = px * ux + py * uy, s = px * uy - py * ux;
                if (t >= 0 && t < l && s >= -h && s < h)
                    ++m_auc[static_cast<size_t>(j) * m_iW + i];
            }
    }
    double m_x0, m_y0;
    int m_iW, m_iH;
    std::vector<uint8_t> m_auc;
};

// The raster as a picture (1 px a cell, north up: none grey, once blue,
// more red), the boundary in black, and the job files beside it.
void vKeepJob(const CRaster& rclRaster, const SJob& rstJob, const std::string& strApplied,
              const std::string& strBoundaries)
{
    QImage cl(rclRaster.iWidth(), rclRaster.iHeight(), QImage::Format_RGB32);
    for (int j = 0; j < rclRaster.iHeight(); ++j)
        for (int i = 0; i < rclRaster.iWidth(); ++i) {
            const int n = rclRaster.iCount(i, j);
            cl.setPixel(i, rclRaster.iHeight() - 1 - j, n == 0 ? qRgb(200, 200, 200) : n == 1 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
        }
    for (const xy& p : rstJob.stRing.ast) {
        const int i = static_cast<int>((p.x - rclRaster.x(0)) / CRaster::D_CELL), j = static_cast<int>((p.y - rclRaster.y(0)) / CRaster::D_CELL);
        if (i >= 0 && i < cl.width() && j >= 0 && j < cl.height())
            cl.setPixel(i, cl.height() - 1 - j, qRgb(0, 0, 0));
    }
    const QString clDir = clPicturesDir();
    cl.scaled(cl.width() / 4, cl.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(clDir + QStringLiteral("/raster.png"));
    std::filesystem::copy_file(strApplied, clDir.toStdString() + "/applied.rcd", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(strBoundaries, clDir.toStdString() + "/boundaries.bnd",
                               std::filesystem::copy_options::overwrite_existing);
}

// Complete lines of a job file (the last one only when it ends in a newline).
std::vector<std::string> astrCompleteLines(const std::string& strBytes)
{
    std::vector<std::string> astr;
    size_t uiFrom = 0;
    for (size_t uiAt; (uiAt = strBytes.find('\n', uiFrom)) != std::string::npos; uiFrom = uiAt + 1)
        astr.push_back(strBytes.substr(uiFrom, uiAt - uiFrom));
    return astr;
}

// The console, started through the launcher on panelhost's display (found
// through the display file: no display is given).
std::unique_ptr<CProcess> pclStartConsole(const CBoardRoot& rclRoot)
{
    const CScopedVariable clDisplay("DISPLAY", nullptr);
    const CScopedVariable clPlatform("QT_QPA_PLATFORM", nullptr);
    const CScopedVariable clAuthority("XAUTHORITY", nullptr);
    const CScopedVariable clAsan("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"); // EGL draws the map
    return std::make_unique<CProcess>(strLauncher(), std::vector<std::string>{"--build", strBinaryDir(), "--root",
                                                                              rclRoot.strRoot(), "console"});
}

// The monotonic time now, as fieldsim's log writes it.
double dMonotonicNow()
{
    timespec st{};
    ::clock_gettime(CLOCK_MONOTONIC, &st);
    return static_cast<double>(st.tv_sec) + st.tv_nsec * 1e-9;
}
double dMonotonicOf(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The one dated report folder on the stick, Reports/yyyy_MMM_dd[-n]; "" without.
std::string strReportFolder(const std::string& strStick)
{
    const std::string strReports = strStick + "/Reports";
    std::error_code ec;
    std::string strFound;
    int n = 0;
    for (const auto& rclEntry : std::filesystem::directory_iterator(strReports, ec)) {
        strFound = rclEntry.path().string();
        ++n;
    }
    return n == 1 ? strFound : std::string();
}

// One number ogrinfo prints for a field of a query: "name (Real) = value".
double dOgrValue(const std::string& strOut, const std::string& strField)
{
    const size_t uiAt = strOut.find(strField + " (Real) = ");
    return uiAt == std::string::npos ? -1.0 : std::atof(strOut.c_str() + uiAt + strField.size() + 10);
}

// User and system CPU seconds of a process so far (/proc/<pid>/stat).
double dCpuSeconds(pid_t iPid)
{
    std::ifstream cl("/proc/" + std::to_string(iPid) + "/stat");
    std::string str;
    std::getline(cl, str);
    const size_t uiAfterName = str.rfind(')');
    if (uiAfterName == std::string::npos)
        return 0.0;
    std::istringstream clFields(str.substr(uiAfterName + 2));
    std::vector<std::string> astr;
    for (std::string strField; clFields >> strField;)
        astr.push_back(strField);
    // From the state (field 3) on: utime and stime are fields 14 and 15.
    return astr.size() > 12 ? (std::atof(astr[11].c_str()) + std::atof(astr[12].c_str())) / ::sysconf(_SC_CLK_TCK) : 0.0;
}

// The GPS notifier's statistics lines, "$PVLT,<n>,NewGGA=<mean>,<window max>,<run max>,Gfx= <frames/s>,...":
// the largest run maximum and the largest frame rate.
struct SFixStatistics {
    int iLines = 0;
    double dRunMax = 0.0, dFramesPerSecond = 0.0;
};
SFixStatistics stFixStatistics(const std::string& strStream)
{
    SFixStatistics st;
    std::istringstream cl(strStream);
    const std::regex clLine(R"(^\$PVLT,[0-9]+,NewGGA=([0-9.]+),([0-9.]+),([0-9.]+),Gfx= ([0-9.]+),.*)");
    for (std::string str; std::getline(cl, str);) {
        std::smatch clMatch;
        if (!std::regex_match(str, clMatch, clLine))
            continue;
        ++st.iLines;
        st.dRunMax = std::max(st.dRunMax, std::stod(clMatch[3]));
        st.dFramesPerSecond = std::max(st.dFramesPerSecond, std::stod(clMatch[4]));
    }
    return st;
}

// Places of this machine a program of the board would write when a board
// path missed the root: whether each is there, and when it last changed.
std::vector<std::pair<bool, std::filesystem::file_time_type>> astOutsideTheRoot()
{
    std::vector<std::pair<bool, std::filesystem::file_time_type>> ast;
    const char* pcHome = std::getenv("HOME");
    for (const std::string& str : {std::string("/tmp/orvane-board"), std::string("/tmp/._kscanmux"),
                                   std::string("/usr/local/orvane"), std::string("/media/sda1"),
                                   std::string("/etc/pointercal"), std::string(pcHome != nullptr ? pcHome : "/root") + "/.orvane"}) {
        std::error_code ec;
        const auto t = std::filesystem::last_write_time(str, ec);
        ast.emplace_back(!ec, ec ? std::filesystem::file_time_type() : t);
    }
    return ast;
}

// Pixels of the applied colour (the map's blue).
int iAppliedPixels(const QImage& cl)
{
    int n = 0;
    for (int y = 0; y < cl.height(); ++y)
        for (int x = 0; x < cl.width(); ++x) {
            const QRgb c = cl.pixel(x, y);
            n += qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 120 ? 1 : 0;
        }
    return n;
}

// The sections of the last mask the console sent the cable ("00 m0 m1 m2"), ~0 for none.
uint32_t uiLastMask(const CBusRecorder& rclBus)
{
    uint32_t ui = ~0u;
    for (const auto& rst : rclBus.astFrames(0x18EFFFC0))
        if (rst.iLen == 4 && rst.aucData[0] == 0x00)
            ui = rst.aucData[1] | rst.aucData[2] << 8 | rst.aucData[3] << 16;
    return ui;
}

// steerpost's value of a frame: (value + 32128) x 128, big-endian after the code.
double dSteerValue(const CBusRecorder::SFrame& rst)
{
    const uint32_t ui = static_cast<uint32_t>(rst.aucData[1]) << 24 | rst.aucData[2] << 16 | rst.aucData[3] << 8 |
                        rst.aucData[4];
    return ui / 128.0 - 32128.0;
}

// The cable's mask commands modulesim took, in order ("cable 00m0m1m2 <ms>").
std::vector<std::string> astrCableMasks(const std::string& strLog)
{
    std::vector<std::string> astr;
    std::ifstream cl(strLog);
    for (std::string strWho, strHex, strMs; cl >> strWho >> strHex >> strMs;)
        if (strWho == "cable" && strHex.size() == 8 && strHex.rfind("00", 0) == 0)
            astr.push_back(strHex);
    return astr;
}

class CFieldRun : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_pclConsole.reset();
        (void)stLaunch(m_clRoot, {}, "down");
    }

    // Signals fieldsim to go on and waits until it stands at the next wait (or the end).
    bool bDriveTo(int iWait)
    {
        const pid_t iPid = iLaunchedPid(m_clRoot, "fieldsim");
        if (iPid <= 0 || ::kill(iPid, SIGUSR1) != 0)
            return false;
        const std::string strLog = m_clRoot.strPath("/sim/launcher/fieldsim.log");
        const std::string strText =
            iWait <= SystemRun::I_WAITS ? "fieldsim: waiting at " + std::to_string(iWait) : "fieldsim: end of path";
        return bWaitUntil([&] { return strFile(strLog).find(strText) != std::string::npos; }, I_LEG_MS);
    }

    // Fixes the board stored: three records a fix (GGA, VTG, ZDA).
    bool bFixesPass(int iFixes)
    {
        const int iFrom = std::atoi(strSimProperty("gps.records").c_str());
        return bWaitUntil([&] { return std::atoi(strSimProperty("gps.records").c_str()) >= iFrom + 2 * iFixes; },
                          20000);
    }

    // A run screen's bar button: the map tapped twice (a popup closes, the
    // bars come back), with fixes in between for the console to take it.
    void vTapBar(int iBar, int iTop, int iSlot, const std::string& strWhat)
    {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(m_pclOperator->bTap(COperator::clMapPoint(), strWhat + "-map"));
            ASSERT_TRUE(bFixesPass(5));
        }
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clBarButton(iBar, iTop, iSlot), strWhat));
        ASSERT_TRUE(bFixesPass(5));
    }

    // Answers the clear-job question once it shows (Yes is followed by a
    // notice to confirm), then waits for the start-up and its splash to end.
    void vAnswerClearJob(int iAnswer, const std::string& strWhat)
    {
        const QPoint cl = COperator::clQueryAnswer(
            QStringLiteral("Would you like to clear the job data and begin a new job?"),
            {QStringLiteral("Yes"), QStringLiteral("No")}, iAnswer);
        const QPoint clOk =
            COperator::clQueryAnswer(QStringLiteral("All job data cleared."), {QStringLiteral("Ok")}, 0);
        const size_t uiSoundsFrom = astSoundRequests().size();
        const QImage clBlank = m_pclOperator->clGrab();
        ASSERT_TRUE(bWaitUntil([&] { return m_pclOperator->clGrab() != clBlank; }, I_START_MS));
        for (int i = 0; i < 20 && !m_pclConsole->bWaitForOutput(S_STARTED, 3000); ++i) {
            const QImage clBefore = m_pclOperator->clGrab();
            ASSERT_TRUE(m_pclOperator->bTap(iAnswer == 0 && i % 2 == 1 ? clOk : cl, strWhat));
            (void)bWaitUntil([&] { return m_pclOperator->clGrab() != clBefore; }, 3000);
        }
        ASSERT_TRUE(m_pclConsole->bWaitForOutput(S_STARTED, I_START_MS)) << m_pclConsole->strOutput();
        const QImage clSplash = m_pclOperator->vKeep("started");
        EXPECT_TRUE(bWaitUntil([&] { return m_pclOperator->clGrab() != clSplash; }, 30000));
        // The first acceptable fix: the quality popup's tone (the buttons that need GPS are enabled).
        EXPECT_TRUE(bWaitUntil([&] { return bPlayed(6, uiSoundsFrom); }, I_START_MS));
    }

    // The view menu from a run screen's home button, then that view.
    void vOpenView(OrvaneCommon::EViews eView, const std::string& strWhat)
    {
        vTapBar(COperator::I_LEFT_BAR, 2, -1, strWhat + "-home");
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clMenuButton(eView), strWhat));
        ASSERT_TRUE(bFixesPass(10));
    }

    // The console's data folder on the root (the job and the settings), and a job file in it.
    std::string strDataDir() const
    {
        return m_clRoot.strPath(::getuid() == 0 ? std::string("/usr/local/orvane")
                                                : std::string(std::getenv("HOME")) + "/.orvane");
    }
    std::string strJob(const char* pcFile) const { return strDataDir() + "/share/data/" + pcFile; }

    // The field run's data folder after its power-down, for the variants; empty until then.
    static CTempDirectory& rclKeptData()
    {
        static CTempDirectory s_cl;
        return s_cl;
    }

    CBoardRoot m_clRoot;
    CTempDirectory m_clTemp;
    std::unique_ptr<COperator> m_pclOperator;
    std::unique_ptr<CProcess> m_pclConsole;
};

TEST_F(CFieldRun, TechnicianOperatorKillAndPowerDown)
{
    const auto tStart = std::chrono::steady_clock::now();
    const double dTestCpuStart = std::clock() / static_cast<double>(CLOCKS_PER_SEC);
    const auto astOutsideBefore = astOutsideTheRoot();
    const SystemRun::CFieldPlan clPlan(bShort);
    const std::string strPlan = m_clTemp.strPath() + "/field.path", strFixLog = m_clTemp.strPath() + "/fixes.log";
    std::ofstream(strPlan) << clPlan.strText();

    // 1. The board and 2. the receiver set up (V1 at 10 Hz).
    const SChildResult stBoard = stLaunch(m_clRoot,
                                          {"--screen", "640x480", "--family", "V1", "--path", strPlan, "--speed", S_SPEED, "--speedup",
                                           S_SPEEDUP, "--log", strFixLog},
                                          "board");
    ASSERT_EQ(stBoard.iExitStatus, 0) << stBoard.strOut << stBoard.strErr;
    EXPECT_NE(strFile(m_clRoot.strPath("/sim/launcher/rxsetup.log")).find("Initializing V1 receiver"),
              std::string::npos);
    PanelDisplay::SDisplay stDisplay;
    ASSERT_TRUE(PanelDisplay::bRead(stDisplay));

    // The test on the same display, laying the console's widgets out at Vga.
    const CScopedVariable clDisplay("DISPLAY", stDisplay.strDisplay.c_str());
    const CScopedVariable clAuthority("XAUTHORITY", stDisplay.strAuthority.c_str());
    const CScopedVariable clPlatform("QT_QPA_PLATFORM", "xcb");
    static int s_iArgc = 1;
    static char s_acName[] = "test_system_FieldRun";
    static char* s_apcArgv[] = {s_acName, nullptr};
    QApplication clApp(s_iArgc, s_apcArgv);
    ASSERT_TRUE(bInitResources());
    GuiHelpers::vSetScreenType(GuiHelpers::Vga);
    GuiHelpers::bSetApplicationStyleSheet(clApp);
    m_pclOperator = std::make_unique<COperator>(stDisplay.strDisplay, stDisplay.strAuthority,
                                                clPicturesDir().toStdString(), "run");

    // The technician: touchalign's five crosses, then OK.
    {
        const CScopedVariable clNoDisplay("DISPLAY", nullptr);
        const CScopedVariable clNoPlatform("QT_QPA_PLATFORM", nullptr);
        const CScopedVariable clGl("QT_XCB_GL_INTEGRATION", "none");
        CProcess clAlign(strBinaryDir() + "/tools/touchalign/touchalign");
        const std::string strCalibration = PointerCalibration::strFilePath();
        // The round starts 10 s after the page: a second window, the dialog;
        // each cross takes one press, and the next one shows.
        const std::vector<QPoint> aclCrosses = COperator::aclCalibrationCrosses();
        ASSERT_TRUE(bWaitUntil([&] { return m_pclOperator->iVisibleWindows("touchalign") >= 2; }, 30000));
        for (const QPoint& cl : aclCrosses) {
            const QImage clBefore = m_pclOperator->vKeep("cross-shown");
            ASSERT_TRUE(m_pclOperator->bTap(cl, "cross"));
            EXPECT_TRUE(bWaitUntil([&] { return m_pclOperator->clGrab() != clBefore; }, 10000));
        }
        ASSERT_TRUE(bWaitUntil([&] { return std::filesystem::exists(strCalibration); }, 20000));
        PointerCalibration::STransform clFit;
        std::string strReason;
        ASSERT_TRUE(PointerCalibration::bReadFile(strCalibration, clFit, strReason)) << strReason;
        for (const QPoint& cl : aclCrosses) {
            EXPECT_LE((clFit.clMap(cl) - cl).manhattanLength(), 2) << strFile(strCalibration);
        }
        TouchAlign::CMainWindow clWindow;
        clWindow.setAttribute(Qt::WA_DontShowOnScreen);
        clWindow.setWindowState(Qt::WindowNoState);
        clWindow.setGeometry(0, 0, 640, 480);
        clWindow.findChild<QLabel*>(QStringLiteral("message"))->setText(TouchAlign::CMainWindow::clCompletedText());
        QPushButton* pclOk = clWindow.findChild<QPushButton*>(QStringLiteral("ok"));
        pclOk->show();
        clWindow.show();
        const QPoint clOk = pclOk->mapTo(&clWindow, pclOk->rect().center());
        ASSERT_TRUE(bWaitUntil(
            [&] {
                (void)m_pclOperator->bTap(clOk, "touchalign-ok");
                return clAlign.iWaitForExit(1000) == 0;
            },
            30000));
    }

    // The technician's settings, confirmed with -c.
    const std::vector<std::pair<std::string, std::string>> astSettings = {
        {"ID_SWATH_WIDTH", "18.0"},      {"ID_SWM_BOOM_SECTIONS", "6"},  {"ID_SWM_WIDTH_SECT1", "3.0"},
        {"ID_SWM_WIDTH_SECT2", "3.0"},   {"ID_SWM_WIDTH_SECT3", "3.0"},  {"ID_SWM_WIDTH_SECT4", "3.0"},
        {"ID_SWM_WIDTH_SECT5", "3.0"},   {"ID_SWM_WIDTH_SECT6", "3.0"},  {"ID_ANTENNA_OFFSET", "0.0"},
        {"ID_GPS", "ID_GPS_ANY"},
        // The cable's valves switch at once: no travel times to lead by.
        {"ID_SWM_DELAY_ON_TIME", "0.0"}, {"ID_SWM_DELAY_OFF_TIME", "0.0"},
        // A section goes off as soon as one of its ends leaves the field.
        {"ID_SWM_OVERLAP", "ID_OVERLAP_0"},        {"ID_SCREENSHOT_EN", "ID_SCREENSHOT_ENABLED"},
        {"ID_LAST_ACTIVE_VIEW", "4"}, // the field review, where the boundary is recorded
    };
    for (const auto& rst : astSettings) {
        const SChildResult st = stSettingCtl({rst.first + "=" + rst.second});
        ASSERT_EQ(st.iExitStatus, 0) << rst.first << ": " << st.strErr;
    }
    // A choice compared with -c, a number read back with -q.
    const auto vExpectSettings = [&](bool bWithView) {
        for (const auto& rst : astSettings) {
            if (!bWithView && rst.first == "ID_LAST_ACTIVE_VIEW")
                continue;
            if (rst.second.rfind("ID_", 0) == 0) {
                EXPECT_EQ(stSettingCtl({"-c", rst.first, rst.second}).iExitStatus, 0) << rst.first;
            } else {
                EXPECT_DOUBLE_EQ(std::atof(stSettingCtl({"-q", rst.first}).strOut.c_str()), std::atof(rst.second.c_str()))
                    << rst.first;
            }
        }
    };
    vExpectSettings(true);

    const SChildResult stDaemons = stLaunch(m_clRoot, {}, "daemons");
    ASSERT_EQ(stDaemons.iExitStatus, 0) << stDaemons.strOut << stDaemons.strErr;
    CBusRecorder clBus;
    ASSERT_TRUE(clBus.bConnected());

    // The console last; the seeded job is cleared.
    m_pclConsole = pclStartConsole(m_clRoot);
    vAnswerClearJob(0, "clear-job-yes");
    vOpenView(OrvaneCommon::FieldReviewView, "field-review");

    // 3. The boundary: marked in the field review at the start, closed by itself after the lap.
    if (!bShort)
        vTapBar(COperator::I_LEFT_BAR, 2, 0, "mark-boundary");
    const auto tDrive = std::chrono::steady_clock::now();
    double dConsoleCpu = -dCpuSeconds(m_pclConsole->iPid()), dConsoleWall = -dMonotonicNow();
    ASSERT_TRUE(bDriveTo(2));
    if (!bShort) {
        SJob stBoundary;
        EXPECT_TRUE(bWaitUntil(
            [&] {
                stBoundary = SJob::stLoad("", strJob("boundaries.bnd"));
                return stBoundary.stRing.ast.size() > 10;
            },
            30000));
        m_pclOperator->vKeep("boundary");
        ASSERT_GT(stBoundary.stRing.ast.size(), 10u);
    }

    // The realtime view from the menu: A, automatic sections, B.
    vOpenView(OrvaneCommon::RealtimeView, "realtime");
    ASSERT_TRUE(bDriveTo(3));
    vTapBar(COperator::I_LEFT_BAR, 2, 1, "mark-a");
    vTapBar(COperator::I_RIGHT_BAR, 2, -1, "automatic");
    const auto tFirstPass = std::chrono::steady_clock::now();
    ASSERT_TRUE(bDriveTo(4));
    const auto tFirstPassEnd = std::chrono::steady_clock::now();
    const uint32_t uiMaskAtTop = uiLastMask(clBus);
    vTapBar(COperator::I_LEFT_BAR, 3, 1, "mark-b");

    // Halfway: the applied file copied, the console killed and started on the job.
    ASSERT_TRUE(bDriveTo(SystemRun::I_KILL_WAIT));
    m_pclOperator->vKeep("before-kill");
    const uint32_t uiMaskAtHalfway = uiLastMask(clBus);
    const QImage clBeforeKill = m_pclOperator->clLastGrab();
    const SFixStatistics stFirstLife = stFixStatistics(strFile(m_clRoot.strPath("/dev/console")));
    dConsoleCpu += dCpuSeconds(m_pclConsole->iPid());
    dConsoleWall += dMonotonicNow();
    const std::string strBeforeKill = strFile(strJob("applied.rcd"));
    const double dKilled = dMonotonicNow();
    ASSERT_EQ(::kill(m_pclConsole->iPid(), SIGKILL), 0);
    EXPECT_EQ(m_pclConsole->iWaitForExit(20000), -1);
    m_pclConsole = pclStartConsole(m_clRoot);
    vAnswerClearJob(1, "clear-job-no");
    // The view on show is noted at a power-down only: the killed console starts in the stored one.
    vOpenView(OrvaneCommon::RealtimeView, "realtime-again");
    // A console started afresh controls its sections by hand.
    vTapBar(COperator::I_RIGHT_BAR, 2, -1, "automatic-again");
    const double dRestarted = dMonotonicNow();
    dConsoleCpu -= dCpuSeconds(m_pclConsole->iPid());
    dConsoleWall -= dRestarted;
    ASSERT_TRUE(bDriveTo(SystemRun::I_WAITS + 1));
    const double dDriveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tDrive).count();
    m_pclOperator->vKeep("finished");
    dConsoleCpu += dCpuSeconds(m_pclConsole->iPid());
    dConsoleWall += dMonotonicNow();
    const uint32_t uiMaskAtEnd = uiLastMask(clBus);

    // 4. The reports onto the stick through the job view's save-all, then one screenshot.
    const std::string strStick = m_clRoot.strPath("/media/sda1");
    std::string strReports;
    if (!bShort) {
        vOpenView(OrvaneCommon::JobView, "job-view");
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clJobTab(OrvaneCommon::ReportsPage), "reports"));
        ASSERT_TRUE(bFixesPass(10));
        const QImage clPage = m_pclOperator->clGrab();
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clReportsButton(JobReportsGui::CJobReportsGui::SaveAllButton),
                                        "save-all"));
        ASSERT_TRUE(bWaitUntil([&] { return m_pclOperator->clGrab() != clPage; }, 20000)); // the question
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clQueryAnswer(QStringLiteral("Save all data to thumb drive?"),
                                                                 {QStringLiteral("Yes"), QStringLiteral("No")},
                                                                 JobReportsGui::CJobReportsGui::I_YES),
                                        "save-all-yes"));
        EXPECT_TRUE(bWaitUntil(
            [&] {
                strReports = strReportFolder(strStick);
                for (const char* pc : {"report.pdf", "report.kml", "report_region.shp"})
                    if (strReports.empty() || !std::filesystem::is_regular_file(strReports + "/" + pc))
                        return false;
                return true;
            },
            60000))
            << strReports;
        m_pclOperator->vKeep("saved");
    }
    ASSERT_TRUE(m_pclOperator->bTap(COperator::clScreenShotButton(), "screenshot"));
    EXPECT_TRUE(bWaitUntil([&] { return std::filesystem::exists(strStick + "/shot001.png"); }, 20000));

    // The CPU time of the board's programs so far (the console's second life among them).
    double dBoardCpu = dCpuSeconds(m_pclConsole->iPid());
    {
        std::ifstream cl(m_clRoot.strPath("/sim/launcher/pids"));
        std::string strWho;
        for (pid_t iPid; cl >> strWho >> iPid;)
            dBoardCpu += dCpuSeconds(iPid);
    }

    // 5. The power switch held through boardsim; keywatch signals, the console powers off.
    const int iOffs = std::atoi(strSimProperty("power.offs").c_str());
    ASSERT_EQ(CBoardSim::strCommand("set pwrsw.state pressed").rfind("ok", 0), 0u);
    EXPECT_TRUE(bWaitUntil([&] { return std::filesystem::exists(m_clRoot.strPath("/sim/powerdown.log")); }, 5000));
    ASSERT_EQ(CBoardSim::strCommand("set pwrsw.state released").rfind("ok", 0), 0u);
    const pid_t iConsolePid = m_pclConsole->iPid();
    EXPECT_EQ(m_pclConsole->iWaitForExit(60000), 0) << m_pclConsole->strOutput();
    EXPECT_EQ(std::atoi(strSimProperty("power.offs").c_str()), iOffs + 1);

    // The power-down: keywatch's record names this console only, the settings read back.
    const std::string strPowerDown = strFile(m_clRoot.strPath("/sim/powerdown.log"));
    EXPECT_NE(strPowerDown.find("killall -PWR orvane " + std::to_string(iConsolePid) + "\n"), std::string::npos)
        << strPowerDown;
    vExpectSettings(false);
    // The operator's last view.
    EXPECT_EQ(stSettingCtl({"-q", "ID_LAST_ACTIVE_VIEW"}).strOut,
              std::to_string(bShort ? OrvaneCommon::RealtimeView : OrvaneCommon::JobView) + "\n");

    // The kill: every complete line copied before it is in the job saved at the power-down.
    const std::string strAfter = strFile(strJob("applied.rcd"));
    size_t uiMissing = 0;
    const std::vector<std::string> astrBefore = astrCompleteLines(strBeforeKill);
    const std::vector<std::string> astrAfter = astrCompleteLines(strAfter);
    const std::set<std::string> setAfter(astrAfter.begin(), astrAfter.end());
    for (const std::string& str : astrBefore)
        uiMissing += setAfter.count(str) == 0 ? 1 : 0;
    EXPECT_EQ(uiMissing, 0u) << "of " << astrBefore.size() << " lines";

    // The raster from the console's own files (the full form: the short one has no boundary).
    double dApplied = 0;
    if (!bShort) {
        const SJob stJob = SJob::stLoad(strJob("applied.rcd"), strJob("boundaries.bnd"));
        ASSERT_GT(stJob.stRing.ast.size(), 10u);
        ASSERT_FALSE(stJob.astStrips.empty());
        double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
        for (const auto& rst : stJob.astStrips)
            for (const xy& p : rst.ast)
                x0 = std::min(x0, p.x - 10), y0 = std::min(y0, p.y - 10), x1 = std::max(x1, p.x + 10),
                y1 = std::max(y1, p.y + 10);
        CRaster clRaster(x0, y0, x1, y1);
        for (const auto& rst : stJob.astStrips)
            clRaster.vAdd(rst);
        double dInside = 0, dDouble = 0, dOutside = 0, dFarthest = 0;
        int iFar = 0; // cells farther out than the strip may go
        xy stFarthest(0, 0);
        const double dCell = CRaster::D_CELL * CRaster::D_CELL;
        for (int j = 0; j < clRaster.iHeight(); ++j)
            for (int i = 0; i < clRaster.iWidth(); ++i) {
                const int n = clRaster.iCount(i, j);
                if (n == 0)
                    continue;
                dApplied += n * dCell;
                if (stJob.stRing.bInside(clRaster.x(i), clRaster.y(j))) {
                    dInside += dCell;
                    dDouble += n > 1 ? dCell : 0.0;
                } else {
                    dOutside += dCell;
                    const double d = stJob.stRing.dDistance(clRaster.x(i), clRaster.y(j));
                    if (d > 0.3 + CRaster::D_CELL) {
                        ++iFar;
                        if (d > dFarthest)
                            stFarthest = xy(clRaster.x(i), clRaster.y(j));
                    }
                    dFarthest = std::max(dFarthest, d);
                }
            }
        const double dField = stJob.stRing.dArea();
        const CPosition clStart(stJob.stRing.ast.front().x, stJob.stRing.ast.front().y, -1, -1);
        std::printf("cells beyond 0.3 m: %d, the farthest %.1f m east, %.1f m north of the ring's first point\n", iFar,
                    stFarthest.x - clStart.dEasting, stFarthest.y - clStart.dNorthing);
        vKeepJob(clRaster, stJob, strJob("applied.rcd"), strJob("boundaries.bnd"));
        std::printf("field %.0f m2, applied inside %.0f m2, double %.1f m2, outside %.1f m2 (farthest %.2f m)\n", dField,
                    dInside, dDouble, dOutside, dFarthest);
        EXPECT_GT(dField, 17000.0);
        EXPECT_LT(dField, 25000.0);
        EXPECT_GT(dInside, 0.9 * dField);
        EXPECT_LT(dDouble, 0.01 * dField);
        // No section's strip runs on outside: the ends of each 3 m section's centre
        // line (a record of adjacent sections holds them side by side) lie
        // within 0.3 m of the boundary. Its corners may lie farther out where
        // an edge crosses the passes at an angle, by the section control's edge
        // inset (a sixth of a section) and a fix's step (the raster's farthest cell).
        double dFarthestSection = 0.0;
        for (const auto& rst : stJob.astStrips) {
            const int iSections = std::max(1, static_cast<int>(std::lround(rst.dWidth / 3.0)));
            for (size_t i = 0; i + 1 < rst.ast.size() || (i == 0 && rst.ast.size() == 1); ++i) {
                const xy a = rst.ast[i], b = rst.ast[std::min(i + 1, rst.ast.size() - 1)];
                const double l = std::hypot(b.x - a.x, b.y - a.y);
                if (l < 1e-6)
                    continue;
                const double nx = (b.y - a.y) / l, ny = -(b.x - a.x) / l; // to the right
                for (int k = 0; k < iSections; ++k) {
                    const double o = (k + 0.5) * rst.dWidth / iSections - rst.dWidth / 2.0;
                    for (const xy& p : {a, b})
                        if (!stJob.stRing.bInside(p.x + o * nx, p.y + o * ny))
                            dFarthestSection =
                                std::max(dFarthestSection, stJob.stRing.dDistance(p.x + o * nx, p.y + o * ny));
                }
            }
        }
        // The manager decides at each fix and, with the stand-in cable's valves
        // switching at once, looks no distance ahead: a section's end may lie up
        // to one fix's step past the edge (0.33 m at 12 km/h and 10 Hz).
        const double dFixStep = std::atof(S_SPEED) / 3.6 / 10.0;
        std::printf("section ends outside: the farthest %.2f m (a fix's step %.2f m)\n", dFarthestSection, dFixStep);
        EXPECT_LE(dFarthestSection, dFixStep);
        EXPECT_LT(dOutside, 0.001 * dField);
    }

    // The bus: steerpost's heading at the fix rate, the masks after the fixes.
    const auto astHeading = [&] {
        std::vector<CBusRecorder::SFrame> ast;
        for (const auto& rst : clBus.astFrames(0x18EFD0C0))
            if (rst.iLen == 5 && rst.aucData[0] == 0x11)
                ast.push_back(rst);
        return ast;
    }();
    EXPECT_GT(static_cast<double>(astHeading.size()), 0.5 * 10.0 * std::atof(S_SPEEDUP) * dDriveSeconds);
    std::vector<double> adFixes;
    {
        std::ifstream cl(strFixLog);
        for (double d, dMs; cl >> d >> dMs;)
            adFixes.push_back(d);
    }
    const auto adDelays = [&](const std::vector<CBusRecorder::SFrame>& ast) {
        std::vector<double> ad;
        size_t k = 0;
        for (const double dFix : adFixes) {
            if (dFix < dMonotonicOf(tDrive) || (dFix >= dKilled && dFix < dRestarted))
                continue; // before the drive, or no console

            while (k < ast.size() && dMonotonicOf(ast[k].tArrived) < dFix)
                ++k;
            if (k < ast.size() && dMonotonicOf(ast[k].tArrived) - dFix < 1.0)
                ad.push_back(dMonotonicOf(ast[k].tArrived) - dFix);
        }
        return ad;
    };
    std::vector<CBusRecorder::SFrame> astMasks;
    for (const auto& rst : clBus.astFrames(0x18EFFFC0))
        if (rst.iLen == 4 && rst.aucData[0] == 0x00)
            astMasks.push_back(rst);
    const std::vector<double> adMask = adDelays(astMasks), adHeading = adDelays(astHeading);
    std::printf("fix to mask: median %.1f ms, 99th %.1f ms (%zu); fix to SetHeading: median %.1f ms, 99th %.1f ms "
                "(%zu)\n",
                1000 * dPercentile(adMask, 0.5), 1000 * dPercentile(adMask, 0.99), adMask.size(),
                1000 * dPercentile(adHeading, 0.5), 1000 * dPercentile(adHeading, 0.99), adHeading.size());
    EXPECT_FALSE(adMask.empty());
    EXPECT_FALSE(adHeading.empty());
    // All sections off where the boom stands outside: past the top after
    // the first pass and at halfway, past the south edge at the end.
    if (!bShort) {
        EXPECT_EQ(uiMaskAtTop, 0u);
        EXPECT_EQ(uiMaskAtHalfway, 0u);
        EXPECT_EQ(uiMaskAtEnd, 0u);
    }
    // modulesim took every mask the console sent, in order.
    std::vector<std::string> astrSent;
    for (const auto& rst : astMasks) {
        char ac[16];
        std::snprintf(ac, sizeof ac, "%02X%02X%02X%02X", rst.aucData[0], rst.aucData[1], rst.aucData[2],
                      rst.aucData[3]);
        astrSent.push_back(ac);
    }
    std::vector<std::string> astrTaken = astrCableMasks(m_clRoot.strPath("/sim/modulesim.log"));
    for (std::string& str : astrTaken)
        std::transform(str.begin(), str.end(), str.begin(), ::toupper);
    EXPECT_EQ(astrTaken.size(), astrSent.size());
    EXPECT_TRUE(std::equal(astrSent.begin(), astrSent.end(), astrTaken.end() - std::min(astrTaken.size(), astrSent.size())));

    // steerpost: the three frames each fix, and the first pass's heading north within 2 degrees.
    size_t uiVelocity = 0, uiAcceleration = 0, uiOnPass = 0;
    double dWorst = 0;
    for (const auto& rst : clBus.astFrames(0x18EFD0C0)) {
        if (rst.iLen != 5)
            continue;
        uiVelocity += rst.aucData[0] == 0x10 ? 1 : 0;
        uiAcceleration += rst.aucData[0] == 0x12 ? 1 : 0;
        if (rst.aucData[0] == 0x11 && rst.tArrived > tFirstPass + std::chrono::seconds(1) && rst.tArrived < tFirstPassEnd) {
            double d = std::fmod(dSteerValue(rst) * 180.0 / M_PI + 540.0, 360.0) - 180.0;
            dWorst = std::max(dWorst, std::fabs(d));
            ++uiOnPass;
        }
    }
    // Sets in full: as many of each (a set cut at either end of the recording,
    // and the odd frame a monitor in a busy test process misses, aside).
    const size_t uiSlack = 2 + astHeading.size() / 1000;
    EXPECT_LE(std::max(uiVelocity, astHeading.size()) - std::min(uiVelocity, astHeading.size()), uiSlack);
    EXPECT_LE(std::max(uiAcceleration, astHeading.size()) - std::min(uiAcceleration, astHeading.size()), uiSlack);
    // A heading for nearly every fix of the pass (the speedup's fixes each wall second).
    const double dPassSeconds = std::chrono::duration<double>(tFirstPassEnd - tFirstPass).count() - 1.0;
    EXPECT_GT(static_cast<double>(uiOnPass), 0.8 * 10.0 * std::atof(S_SPEEDUP) * dPassSeconds);
    EXPECT_LT(dWorst, 2.0);
    std::printf("steerpost: %zu headings, first pass %zu, worst %.2f deg\n", astHeading.size(), uiOnPass, dWorst);

    // speedcast: about every 100 ms of wall time, the drive's speed on the first pass, the path's length.
    std::vector<CBusRecorder::SFrame> astSpeed;
    for (const auto& rst : clBus.astFrames(0x18EFFFC0))
        if (rst.iLen == 7 && rst.aucData[0] == 10)
            astSpeed.push_back(rst);
    ASSERT_GT(astSpeed.size(), 100u);
    std::vector<double> adGaps, adSpeeds;
    for (size_t i = 1; i < astSpeed.size(); ++i) {
        adGaps.push_back(std::chrono::duration<double>(astSpeed[i].tArrived - astSpeed[i - 1].tArrived).count());
        if (astSpeed[i].tArrived > tFirstPass + std::chrono::seconds(1) && astSpeed[i].tArrived < tFirstPassEnd)
            adSpeeds.push_back((astSpeed[i].aucData[1] | astSpeed[i].aucData[2] << 8) / 1000.0);
    }
    const CBusRecorder::SFrame& rstLast = astSpeed.back();
    const double dDistance =
        (rstLast.aucData[3] | rstLast.aucData[4] << 8 | rstLast.aucData[5] << 16 |
         static_cast<uint32_t>(rstLast.aucData[6]) << 24) / 1000.0;
    std::printf("speedcast: gap median %.0f ms, 99th %.0f ms; speed %.2f m/s; distance %.1f m of %.1f m\n",
                1000 * dPercentile(adGaps, 0.5), 1000 * dPercentile(adGaps, 0.99), dPercentile(adSpeeds, 0.5),
                dDistance, clPlan.dLength());
    EXPECT_NEAR(dPercentile(adGaps, 0.5), 0.1, 0.01);
    EXPECT_NEAR(dPercentile(adSpeeds, 0.5), std::atof(S_SPEED) / 3.6, 0.05);
    EXPECT_NEAR(dDistance, clPlan.dLength(), 0.02 * clPlan.dLength());

    if (!bShort) {
        // The reports: the dated folder, what ogrinfo reads, and the PDF's text.
        const std::string strFolderName = std::filesystem::path(strReports).filename().string();
        EXPECT_TRUE(std::regex_match(strFolderName, std::regex("[0-9]{4}_[A-Z][a-z]{2}_[0-9]{2}(-[0-9]+)?")))
            << strFolderName;
        std::vector<std::string> astrLayers;
        for (const auto& rclEntry : std::filesystem::directory_iterator(strReports))
            if (rclEntry.path().extension() == ".shp" || rclEntry.path().extension() == ".kml")
                astrLayers.push_back(rclEntry.path().string());
        EXPECT_GE(astrLayers.size(), 2u);
        for (const std::string& str : astrLayers) {
            const SChildResult st = stRunProgram("/usr/bin/ogrinfo", {"-ro", "-al", "-so", str});
            EXPECT_EQ(st.iExitStatus, 0) << str << st.strErr;
            EXPECT_NE(st.strOut.find("Feature Count: "), std::string::npos) << st.strOut;
            EXPECT_TRUE(st.strOut.find("GEOGCS") != std::string::npos || st.strOut.find("GEOGCRS") != std::string::npos)
                << str << ": " << st.strOut.substr(0, 1500);
        }
        const SChildResult stRegion = stRunProgram(
            "/usr/bin/ogrinfo", {"-ro", "-dialect", "SQLite", "-sql",
                                 "SELECT SUM(ST_Area(ST_Transform(geometry, 32632))) AS utm_area FROM report_region",
                                 strReports + "/report_region.shp"});
        // The KML holds the job summary and the applied strips (its field objects are not exported).
        const SChildResult stKmlApplied = stRunProgram(
            "/usr/bin/ogrinfo", {"-ro", "-dialect", "SQLite", "-sql",
                                 "SELECT SUM(ST_Area(ST_Transform(geometry, 32632))) AS utm_area FROM Applied",
                                 strReports + "/report.kml"});
        const double dRegion = dOgrValue(stRegion.strOut, "utm_area"), dKml = dOgrValue(stKmlApplied.strOut, "utm_area");
        std::printf("reports: region %.0f m2, KML applied %.0f m2 (raster, counted with multiplicity, %.0f m2)\n", dRegion,
                    dKml, dApplied);
        EXPECT_NEAR(dRegion, dApplied, 0.01 * dApplied) << stRegion.strOut << stRegion.strErr;
        EXPECT_NEAR(dKml, dApplied, 0.01 * dApplied) << stKmlApplied.strOut << stKmlApplied.strErr;
        const SChildResult stPdf = stRunProgram("/usr/bin/pdftotext", {strReports + "/report.pdf", "-"});
        EXPECT_EQ(stPdf.iExitStatus, 0) << stPdf.strErr;
        // The job has no name of its own: the report's "Job ID:" stays blank. Its area is the job's
        // applied area (the strips counted with their overlaps), at the report's precision; the
        // console's area counter is printed beside it.
        EXPECT_NE(stPdf.strOut.find("Job ID:"), std::string::npos) << stPdf.strOut;
        std::smatch clArea;
        const std::string strPdfText = stPdf.strOut;
        ASSERT_TRUE(std::regex_search(strPdfText, clArea, std::regex(R"(Area of Field: ([0-9]+)\.([0-9]+) \((ac|ha)\))")))
            << strPdfText;
        const double dShown = std::stod(clArea[1].str() + "." + clArea[2].str());
        const double dUnit = clArea[3] == "ac" ? 4046.8564224 : 10000.0;
        const double dCounter = std::atof(stSettingCtl({"-q", "ID_AREA_COUNTER1"}).strOut.c_str()) / dUnit;
        std::printf("report: area %.*f %s, the job's %.4f, the area counter %.4f\n",
                    static_cast<int>(clArea[2].length()), dShown, clArea[3].str().c_str(), dApplied / dUnit, dCounter);
        EXPECT_NEAR(dShown, dApplied / dUnit, 0.5 * std::pow(10.0, -static_cast<double>(clArea[2].length())) + 1e-3);
    }

    // The fix path kept up in both of the console's lives, with the map drawing.
    const SFixStatistics stSecondLife = stFixStatistics(strFile(m_clRoot.strPath("/dev/console")));
    // (The short form's second life may end before its first statistics window.)
    for (const SFixStatistics* pst : {&stFirstLife, &stSecondLife}) {
        EXPECT_GT(pst->iLines, pst == &stSecondLife && bShort ? -1 : 0);
        EXPECT_LT(pst->dRunMax, 0.5); // of the 2 s a fix may take
    }
    EXPECT_GT(std::max(stFirstLife.dFramesPerSecond, stSecondLife.dFramesPerSecond), 0.0);
    if (!bShort) {
        EXPECT_GT(stSecondLife.dFramesPerSecond, 0.0);
    }
    std::printf("fix statistics: %d and %d lines, run max %.3f s and %.3f s, up to %.1f and %.1f frames/s\n",
                stFirstLife.iLines, stSecondLife.iLines, stFirstLife.dRunMax, stSecondLife.dRunMax,
                stFirstLife.dFramesPerSecond, stSecondLife.dFramesPerSecond);
    std::printf("console CPU during the drive: %.1f s of %.1f s wall (%.0f %%)\n", dConsoleCpu, dConsoleWall,
                100.0 * dConsoleCpu / dConsoleWall);

    // The pictures: the variant's size, the applied colour on the realtime view.
    EXPECT_EQ(clBeforeKill.size(), QSize(640, 480));
    EXPECT_GT(iAppliedPixels(clBeforeKill), 1000);
    const QImage clShot(QString::fromStdString(strStick + "/shot001.png"));
    EXPECT_EQ(clShot.size(), QSize(640, 480));
    EXPECT_EQ(astOutsideTheRoot(), astOutsideBefore);

    // The job and the settings for the variants.
    std::error_code ec;
    std::filesystem::copy(strDataDir(), rclKeptData().strPath() + "/data", std::filesystem::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << ec.message();

    std::printf("CPU: the test %.1f s, the board's programs %.1f s before the power-down\n",
                std::clock() / static_cast<double>(CLOCKS_PER_SEC) - dTestCpuStart, dBoardCpu);
    std::printf("wall %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
    (void)s_pclFrame;
}


// 6. The field run's job at each variant, with panelhost at that size: the
// console started afresh on it (the job kept), the job page it stored at the
// power-down, the view menu, the realtime view and the settings view. The
// test lays the console's widgets out offscreen at each size and grabs the
// X screen with xwd. The release tree only: the sanitizer tree's short form
// keeps no boundary.
TEST_F(CFieldRun, VariantsWithTheJob)
{
    if (bShort)
        GTEST_SKIP() << "release tree only";
    if (!std::filesystem::is_directory(rclKeptData().strPath() + "/data"))
        GTEST_SKIP() << "no job: the field run did not get to its end";
    const auto tStart = std::chrono::steady_clock::now();
    const auto astOutsideBefore = astOutsideTheRoot();
    const struct {
        int iWidth, iHeight;
        const char* pcVariant;
        GuiHelpers::EScreenType eType;
    } AST[] = {
        {320, 240, "QVga", GuiHelpers::QVga}, {400, 300, "HSVga", GuiHelpers::HSVga}, {640, 480, "Vga", GuiHelpers::Vga},
        {800, 600, "SVga", GuiHelpers::SVga}, {1024, 600, "Custom", GuiHelpers::Custom},
    };
    // The vehicle waits at the field's start, then drives north on the first
    // pass's line, its sections off: the field's coverage on its right.
    const std::string strPlan = m_clTemp.strPath() + "/north.path";
    std::ofstream(strPlan) << "start 50.0 8.5\nbearing 0\nwait\nstraight 190\n";

    const CScopedVariable clPlatform("QT_QPA_PLATFORM", "offscreen");
    static int s_iArgc = 1;
    static char s_acName[] = "test_system_FieldRun";
    static char* s_apcArgv[] = {s_acName, nullptr};
    QApplication clApp(s_iArgc, s_apcArgv);
    ASSERT_TRUE(bInitResources());

    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.pcVariant);
        const std::string strScreen = std::to_string(rst.iWidth) + "x" + std::to_string(rst.iHeight);
        const SChildResult stBoard =
            stLaunch(m_clRoot, {"--screen", strScreen, "--family", "V1", "--path", strPlan}, "board");
        ASSERT_EQ(stBoard.iExitStatus, 0) << stBoard.strOut << stBoard.strErr;
        // The field run's data over the seeded job, before the console's first start.
        std::error_code ec;
        std::filesystem::remove_all(strDataDir(), ec);
        std::filesystem::copy(rclKeptData().strPath() + "/data", strDataDir(), std::filesystem::copy_options::recursive,
                              ec);
        ASSERT_FALSE(ec) << ec.message();
        const SChildResult stDaemons = stLaunch(m_clRoot, {}, "daemons");
        ASSERT_EQ(stDaemons.iExitStatus, 0) << stDaemons.strOut << stDaemons.strErr;
        PanelDisplay::SDisplay stDisplay;
        ASSERT_TRUE(PanelDisplay::bRead(stDisplay));

        if (rst.eType == GuiHelpers::Custom)
            GuiHelpers::vSetScreenSize(rst.iWidth, rst.iHeight);
        else
            GuiHelpers::vSetScreenType(rst.eType);
        GuiHelpers::bSetApplicationStyleSheet(clApp);
        m_pclOperator = std::make_unique<COperator>(stDisplay.strDisplay, stDisplay.strAuthority,
                                                    clPicturesDir().toStdString(), std::string("variant-") + rst.pcVariant);
        m_pclConsole = pclStartConsole(m_clRoot);
        vAnswerClearJob(1, "clear-job-no");
        const pid_t iFieldSim = iLaunchedPid(m_clRoot, "fieldsim");
        ASSERT_TRUE(iFieldSim > 0 && ::kill(iFieldSim, SIGUSR1) == 0);

        // A view once the screen has left the picture before and then holds still
        // for iStillMs, or (0: the map moves) once ten fixes have passed.
        const auto clSettled = [&](const QImage& clBefore, const std::string& strWhat, int iStillMs) {
            EXPECT_TRUE(bWaitUntil([&] { return m_pclOperator->clGrab() != clBefore; }, 20000)) << strWhat;
            if (iStillMs > 0) {
                QImage cl = m_pclOperator->clGrab();
                (void)bWaitUntil(
                    [&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(iStillMs));
                        const QImage clNow = m_pclOperator->clGrab();
                        const bool bSame = clNow == cl;
                        cl = clNow;
                        return bSame;
                    },
                    15000);
            } else {
                EXPECT_TRUE(bFixesPass(10));
            }
            const QImage clKept = m_pclOperator->vKeep(strWhat);
            EXPECT_EQ(clKept.size(), QSize(rst.iWidth, rst.iHeight)) << strWhat;
            return clKept;
        };
        // The stored view is the job view: its page once the first fix's popup (3 s) has gone.
        const QImage clJob = clSettled(QImage(), "job", 3500);
        ASSERT_TRUE(m_pclOperator->bKey("Home"));
        const QImage clMenu = clSettled(clJob, "menu", 1000);
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clMenuButton(OrvaneCommon::RealtimeView), "realtime-tap"));
        const QImage clRealtime = clSettled(clMenu, "realtime", 0);
        EXPECT_GT(iAppliedPixels(clRealtime), rst.iWidth * rst.iHeight / 100);
        ASSERT_TRUE(m_pclOperator->bKey("Home"));
        const QImage clMenuAgain = clSettled(clRealtime, "menu-again", 0); // over the moving map
        ASSERT_TRUE(m_pclOperator->bTap(COperator::clMenuButton(OrvaneCommon::ConfigView), "settings-tap"));
        (void)clSettled(clMenuAgain, "settings", 1000);
        std::printf("%s: %d applied pixels on the realtime view\n", rst.pcVariant, iAppliedPixels(clRealtime));

        EXPECT_EQ(m_pclConsole->iStopWith(SIGHUP, 30000), 0);
        m_pclConsole.reset();
        ASSERT_EQ(stLaunch(m_clRoot, {}, "down").iExitStatus, 0);
    }
    EXPECT_EQ(astOutsideTheRoot(), astOutsideBefore);
    std::printf("variants: wall %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
}

} // namespace
