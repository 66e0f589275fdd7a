// fieldsim: a GPS receiver on a pseudo-terminal, driving a simulated vehicle
// over a field in real time. See platform/README.md.
#include "Field.h"
#include "Sentences.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <getopt.h>
#include <pty.h>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace FieldSim;

constexpr int64_t L_PERIOD_MS = 100; // 10 Hz
// Unread bytes beyond this mean no one reads the port: they are dropped,
// so that a reader opening it later starts with current fixes.
constexpr int I_MAX_UNREAD = 1024;

void vUsage(FILE* pf)
{
    std::fputs("usage: fieldsim [options]\n"
               "  --length M         pass length inside the field (300)\n"
               "  --spacing M        between passes (18.288)\n"
               "  --passes N         number of passes (8)\n"
               "  --speed KMH        driving speed (12)\n"
               "  --start LAT,LON    the field's corner where the first pass enters it (50.0,8.5)\n"
               "  --bearing DEG      of the first pass, clockwise from north (0)\n"
               "  --quality Q        GGA fix quality 0-9 (4)\n"
               "  --noise M          position noise, standard deviation (0)\n"
               "  --seed N           of the noise (1)\n"
               "  --path FILE        drive the legs of FILE instead of the passes\n"
               "  --write-job DIR    write DIR/boundaries.bnd and DIR/guidelines.gln of the field, then exit\n",
               pf);
}

bool bReadNumber(const char* pc, double dMin, double dMax, double& rd)
{
    char* pcEnd = nullptr;
    errno = 0;
    rd = std::strtod(pc, &pcEnd);
    return errno == 0 && pcEnd != pc && *pcEnd == '\0' && std::isfinite(rd) && rd >= dMin && rd <= dMax;
}

// False, with the reason, for an option that is not one or a value out of range.
bool bParse(int argc, char** argv, SOptions& rst, bool& rbHelp, std::string& rstrError)
{
    enum { LENGTH = 1, SPACING, PASSES, SPEED, START, BEARING, QUALITY, NOISE, SEED, PATH, WRITE_JOB, HELP };
    static const option AST[] = {
        {"length", required_argument, nullptr, LENGTH},   {"spacing", required_argument, nullptr, SPACING},
        {"passes", required_argument, nullptr, PASSES},   {"speed", required_argument, nullptr, SPEED},
        {"start", required_argument, nullptr, START},     {"bearing", required_argument, nullptr, BEARING},
        {"quality", required_argument, nullptr, QUALITY}, {"noise", required_argument, nullptr, NOISE},
        {"seed", required_argument, nullptr, SEED},       {"path", required_argument, nullptr, PATH},
        {"write-job", required_argument, nullptr, WRITE_JOB}, {"help", no_argument, nullptr, HELP},
        {nullptr, 0, nullptr, 0}};
    opterr = 0;
    for (int iOption; (iOption = getopt_long(argc, argv, "", AST, nullptr)) != -1;) {
        double d = 0.0;
        bool bOkay = true;
        switch (iOption) {
        case LENGTH: bOkay = bReadNumber(optarg, 1.0, 100000.0, rst.dLength); break;
        case SPACING: bOkay = bReadNumber(optarg, 0.5, 1000.0, rst.dSpacing); break;
        case PASSES:
            bOkay = bReadNumber(optarg, 1.0, 10000.0, d) && d == std::floor(d);
            rst.iPasses = static_cast<int>(d);
            break;
        case SPEED: bOkay = bReadNumber(optarg, 0.1, 100.0, rst.dSpeedKmh); break;
        case START: {
            const std::string str = optarg;
            const size_t uiComma = str.find(',');
            bOkay = uiComma != std::string::npos &&
                    bReadNumber(str.substr(0, uiComma).c_str(), -84.0, 84.0, rst.dStartLatitude) &&
                    bReadNumber(str.substr(uiComma + 1).c_str(), -180.0, 179.999999, rst.dStartLongitude);
            break;
        }
        case BEARING: bOkay = bReadNumber(optarg, -360.0, 360.0, rst.dBearingDeg); break;
        case QUALITY:
            bOkay = bReadNumber(optarg, 0.0, 9.0, d) && d == std::floor(d);
            rst.iQuality = static_cast<int>(d);
            break;
        case NOISE: bOkay = bReadNumber(optarg, 0.0, 100.0, rst.dNoise); break;
        case SEED:
            bOkay = bReadNumber(optarg, 0.0, 4294967295.0, d) && d == std::floor(d);
            rst.uiSeed = static_cast<unsigned>(d);
            break;
        case PATH: rst.strPathFile = optarg; break;
        case WRITE_JOB: rst.strJobDirectory = optarg; break;
        case HELP: rbHelp = true; break;
        default:
            rstrError = std::string("unknown option ") + argv[optind - 1];
            return false;
        }
        if (!bOkay) {
            rstrError = std::string("bad value for ") + argv[optind - 2] + ": " + optarg;
            return false;
        }
    }
    if (optind < argc) {
        rstrError = std::string("unexpected argument ") + argv[optind];
        return false;
    }
    if (!rst.strPathFile.empty() && !rst.strJobDirectory.empty()) {
        rstrError = "--write-job writes the field of the passes, not a path";
        return false;
    }
    return true;
}

int64_t lNowMs()
{
    timespec st{};
    clock_gettime(CLOCK_REALTIME, &st);
    return static_cast<int64_t>(st.tv_sec) * 1000 + st.tv_nsec / 1000000;
}

// Writes what the line takes; the rest is lost, as on a serial line.
void vSend(int iMaster, const std::string& str)
{
    if (::write(iMaster, str.data(), str.size()) < 0 && errno != EAGAIN)
        std::perror("fieldsim: write");
}

// Fixes every 100 ms of UTC until SIGTERM or SIGINT. The path's time starts
// at the first fix; after a stop (SIGSTOP) the next fix is the current one,
// with no burst of the ones missed.
int iDrive(const TestSupport::CDrivePath& rclPath, const SOptions& st, int iMaster, int iSlave)
{
    sigset_t stStop;
    sigemptyset(&stStop);
    sigaddset(&stStop, SIGTERM);
    sigaddset(&stStop, SIGINT);
    std::mt19937 clRandom(st.uiSeed);
    std::normal_distribution<double> clNoise(0.0, st.dNoise > 0.0 ? st.dNoise : 1.0);
    const double dSpeed = st.dSpeedKmh / 3.6;
    std::printf("fieldsim: ready\n");
    std::fflush(stdout);

    int64_t lFirst = -1;
    int64_t lNext = (lNowMs() / L_PERIOD_MS + 1) * L_PERIOD_MS;
    bool bEndTold = false;
    for (;;) {
        const int64_t lNow = lNowMs();
        if (lNow < lNext) {
            const int64_t lWait = lNext - lNow;
            timespec stWait{static_cast<time_t>(lWait / 1000), static_cast<long>(lWait % 1000) * 1000000};
            if (sigtimedwait(&stStop, nullptr, &stWait) > 0)
                return 0;
            continue; // woken early (SIGCONT) or on time: look at the clock again
        }
        if (lNow - lNext >= L_PERIOD_MS)
            lNext = lNow / L_PERIOD_MS * L_PERIOD_MS; // late: the current fix only
        if (lFirst < 0)
            lFirst = lNext;

        const double dDistance = dSpeed * static_cast<double>(lNext - lFirst) / 1000.0;
        const bool bMoving = dDistance < rclPath.dLength();
        const TestSupport::SDrivePose stPose = rclPath.stAt(dDistance);
        xy stPoint = stPose.stPoint;
        if (st.dNoise > 0.0) {
            stPoint.x += clNoise(clRandom);
            stPoint.y += clNoise(clRandom);
        }
        SFix stFix{};
        stFix.lUtcMs = lNext;
        vToLatLon(stPoint, stFix.dLatitude, stFix.dLongitude);
        stFix.dAltitude = 250.0;
        stFix.iQuality = st.iQuality;
        stFix.dCourse = stPose.dBearing * 180.0 / TestSupport::D_PI;
        stFix.dSpeed = bMoving ? dSpeed : 0.0;

        int iUnread = 0;
        if (::ioctl(iSlave, FIONREAD, &iUnread) == 0 && iUnread > I_MAX_UNREAD)
            (void)tcflush(iSlave, TCIFLUSH);
        vSend(iMaster, strGGA(stFix) + strVTG(stFix) + strZDA(stFix));
        if (!bMoving && !bEndTold) {
            std::printf("fieldsim: end of path\n");
            std::fflush(stdout);
            bEndTold = true;
        }
        lNext += L_PERIOD_MS;
    }
}

} // namespace

int main(int argc, char** argv)
{
    SOptions st;
    std::string strError;
    bool bHelp = false;
    if (!bParse(argc, argv, st, bHelp, strError)) {
        std::fprintf(stderr, "fieldsim: %s\n", strError.c_str());
        vUsage(stderr);
        return 2;
    }
    if (bHelp) {
        vUsage(stdout);
        return 0;
    }

    // The frame is chosen by the first point: the start, or the path file's.
    if (!st.strJobDirectory.empty()) {
        (void)stToPlane(st.dStartLatitude, st.dStartLongitude);
        if (!bWriteJob(st, strError)) {
            std::fprintf(stderr, "fieldsim: %s\n", strError.c_str());
            return 1;
        }
        std::printf("fieldsim: wrote %s/boundaries.bnd %s/guidelines.gln\n", st.strJobDirectory.c_str(),
                    st.strJobDirectory.c_str());
        return 0;
    }
    std::unique_ptr<TestSupport::CDrivePath> pclPath;
    if (!st.strPathFile.empty()) {
        pclPath = pclReadPathFile(st, strError);
        if (pclPath == nullptr) {
            std::fprintf(stderr, "fieldsim: %s\n", strError.c_str());
            return 1;
        }
    } else {
        pclPath = std::make_unique<TestSupport::CDrivePath>(stPassPlan(st).clPath());
    }

    // Blocked for good: taken only where the loop waits for them.
    sigset_t stStop;
    sigemptyset(&stStop);
    sigaddset(&stStop, SIGTERM);
    sigaddset(&stStop, SIGINT);
    sigprocmask(SIG_BLOCK, &stStop, nullptr);

    int iMaster = -1, iSlave = -1;
    char acName[256] = {};
    if (::openpty(&iMaster, &iSlave, acName, nullptr, nullptr) != 0) {
        std::perror("fieldsim: openpty");
        return 1;
    }
    // The slave stays open here, so that the line lives between readers;
    // raw, so that nothing is echoed or translated before a reader sets it.
    termios stTerm{};
    if (tcgetattr(iSlave, &stTerm) == 0) {
        cfmakeraw(&stTerm);
        (void)tcsetattr(iSlave, TCSANOW, &stTerm);
    }
    (void)fcntl(iMaster, F_SETFL, fcntl(iMaster, F_GETFL) | O_NONBLOCK);
    (void)fcntl(iMaster, F_SETFD, FD_CLOEXEC);
    (void)fcntl(iSlave, F_SETFD, FD_CLOEXEC);
    std::printf("fieldsim: port %s\n", acName);
    const int iResult = iDrive(*pclPath, st, iMaster, iSlave);
    ::close(iSlave);
    ::close(iMaster);
    return iResult;
}
