// fieldsim: a GPS receiver on a pseudo-terminal, driving a simulated vehicle
// over a field in real time. See platform/README.md.
#include "Field.h"
#include "Sentences.h"

#include "ReceiverScript.h"
#include "SimReceiver.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <getopt.h>
#include <pty.h>
#include <memory>
#include <random>
#include <string>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace FieldSim;

// This is sentence time: with a speedup of 5 a fix leaves every 20 ms by the wall clock.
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
               "  --family NAME      answer the configurer as a V1, JSeries or Novatel receiver\n"
               "  --baud B           the receiver's speed with --family (19200)\n"
               "  --speedup K        sentence time runs K times faster than real time (1)\n"
               "  --log FILE         the monotonic time of each GGA written\n"
               "  --write-job DIR    write DIR/boundaries.bnd and DIR/guidelines.gln of the field, then exit\n",
               pf);
}

// Accepts the text just when all of it is one finite number from dMin to dMax, both included. An
// empty text, trailing characters and an overflow, which strtod reports through errno, are
// refused.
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
    // Starting at 1 keeps the values apart from 0 and from the '?' that getopt_long returns for an
    // unknown option, which then reaches the default branch.
    enum { LENGTH = 1, SPACING, PASSES, SPEED, START, BEARING, QUALITY, NOISE, SEED, PATH, WRITE_JOB, FAMILY, BAUD,
           SPEEDUP, LOG, HELP };
    static const option AST[] = {
        {"length", required_argument, nullptr, LENGTH},   {"spacing", required_argument, nullptr, SPACING},
        {"passes", required_argument, nullptr, PASSES},   {"speed", required_argument, nullptr, SPEED},
        {"start", required_argument, nullptr, START},     {"bearing", required_argument, nullptr, BEARING},
        {"quality", required_argument, nullptr, QUALITY}, {"noise", required_argument, nullptr, NOISE},
        {"seed", required_argument, nullptr, SEED},       {"path", required_argument, nullptr, PATH},
        {"write-job", required_argument, nullptr, WRITE_JOB}, {"family", required_argument, nullptr, FAMILY},
        {"baud", required_argument, nullptr, BAUD},       {"speedup", required_argument, nullptr, SPEEDUP},
        {"log", required_argument, nullptr, LOG},         {"help", no_argument, nullptr, HELP},
        {nullptr, 0, nullptr, 0}};
    opterr = 0;
    for (int iOption; (iOption = getopt_long(argc, argv, "", AST, nullptr)) != -1;) {
        double d = 0.0;
        bool bOkay = true;
        switch (iOption) {
        case LENGTH: bOkay = bReadNumber(optarg, 1.0, 100000.0, rst.dLength); break;
        case SPACING: bOkay = bReadNumber(optarg, 0.5, 1000.0, rst.dSpacing); break;
        case PASSES:
            // Read as a double like the others, with the floor test refusing fractions: "8" passes
            // and "8.5" does not.
            bOkay = bReadNumber(optarg, 1.0, 10000.0, d) && d == std::floor(d);
            rst.iPasses = static_cast<int>(d);
            break;
        case SPEED: bOkay = bReadNumber(optarg, 0.1, 100.0, rst.dSpeedKmh); break;
        case START: {
            const std::string str = optarg;
            const size_t uiComma = str.find(',');
            // Both halves must be numbers by themselves, so "50.0,8.5" gives 50.0 and 8.5, while a
            // missing comma or an empty half is refused. The upper limit for the longitude leaves
            // out 180, which is the same meridian as -180.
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
            // The upper limit is the largest 32-bit unsigned value, which a double holds exactly.
            bOkay = bReadNumber(optarg, 0.0, 4294967295.0, d) && d == std::floor(d);
            rst.uiSeed = static_cast<unsigned>(d);
            break;
        case PATH: rst.strPathFile = optarg; break;
        case WRITE_JOB: rst.strJobDirectory = optarg; break;
        case FAMILY: {
            TestSupport::CReceiverScript::EFamily e;
            // The variable is read just after bFamilyOf has succeeded. Silent is refused, because
            // a receiver that does not answer is what leaving the option out gives.
            bOkay = TestSupport::CReceiverScript::bFamilyOf(optarg, e) && e != TestSupport::CReceiverScript::Silent;
            rst.strFamily = optarg;
            break;
        }
        case BAUD:
            // Just rates with a terminal speed constant pass, since the port's speed is later
            // compared with this value.
            bOkay = bReadNumber(optarg, 0.0, 1e6, d) && TestSupport::uiSpeedOfBaud(static_cast<int>(d)) != 0 &&
                    d == std::floor(d);
            rst.iBaud = static_cast<int>(d);
            break;
        case SPEEDUP: bOkay = bReadNumber(optarg, 1.0, 50.0, rst.dSpeedup); break;
        case LOG: rst.strLogFile = optarg; break;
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
    // The job files describe the rectangle of the passes, so a path file would have no part in
    // them.
    if (!rst.strPathFile.empty() && !rst.strJobDirectory.empty()) {
        rstrError = "--write-job writes the field of the passes, not a path";
        return false;
    }
    return true;
}

int64_t lClockMs(clockid_t iClock)
{
    timespec st{};
    clock_gettime(iClock, &st);
    return static_cast<int64_t>(st.tv_sec) * 1000 + st.tv_nsec / 1000000;
}

// Writes what the line takes; the rest is lost, as on a serial line.
void vSend(int iMaster, const std::string& str)
{
    // The master does not block, so EAGAIN means that the line is full. That is the normal case
    // with no reader and is not reported.
    if (::write(iMaster, str.data(), str.size()) < 0 && errno != EAGAIN)
        std::perror("fieldsim: write");
}

void vSay(const std::string& str)
{
    std::fputs(str.c_str(), stdout);
    // Flushed at once, so that a process following the output through a pipe sees each state as it
    // comes.
    std::fflush(stdout);
}

// The sentence clock: UTC milliseconds that run dSpeedup times faster than
// the monotonic clock, from the host's UTC at the start.
class CSentenceClock {
public:
    explicit CSentenceClock(double dSpeedup)
        : m_dSpeedup(dSpeedup), m_lMonoStart(lClockMs(CLOCK_MONOTONIC)), m_lUtcStart(lClockMs(CLOCK_REALTIME))
    {
    }
    int64_t lNow() const
    {
        // 200 ms on the monotonic clock at a speedup of 5 move the sentence time by 1000 ms. Since
        // just the start is taken from the host's UTC, a later change of the host's clock makes no
        // jump here.
        return m_lUtcStart + static_cast<int64_t>(static_cast<double>(lClockMs(CLOCK_MONOTONIC) - m_lMonoStart) * m_dSpeedup);
    }
    // Monotonic milliseconds until the sentence time lAt.
    int64_t lWaitUntil(int64_t lAt) const
    {
        // Rounded up so that the wait is not too short: 100 ms of sentence time at a speedup of 3
        // need 34 ms, as 33 would cover just 99. Zero or less means that the time has come.
        return static_cast<int64_t>(std::ceil(static_cast<double>(lAt - lNow()) / m_dSpeedup));
    }

private:
    const double m_dSpeedup;
    const int64_t m_lMonoStart;
    const int64_t m_lUtcStart;
};

// With --family: what the configurer writes to the port is heard by the
// receiver's script; it answers, and tells which sentences are due. At
// another port speed than the receiver's its bytes arrive garbled.
class CPortReceiver {
public:
    CPortReceiver(const SOptions& st, int iMaster)
        : m_iMaster(iMaster), m_clScript(eFamily(st.strFamily), st.iBaud)
    {
    }

    // On Linux the master side shows the terminal's shared settings, so this is the speed that the
    // program at the other end has set. It is 0 when the settings cannot be read.
    int iPortBaud() const
    {
        termios st{};
        return ::tcgetattr(m_iMaster, &st) == 0 ? TestSupport::iBaudOfSpeed(::cfgetispeed(&st)) : 0;
    }
    void vSendAtItsSpeed(const std::string& str)
    {
        // Both speeds are asked for at each send, so a change on either side counts from the next
        // sentence on.
        if (iPortBaud() == m_clScript.iBaud()) {
            vSend(m_iMaster, str);
            return;
        }
        std::string strGarbled = str;
        for (char& c : strGarbled)
            c = TestSupport::CSimReceiver::cGarble(static_cast<unsigned char>(c), m_uiGarbled++);
        vSend(m_iMaster, strGarbled);
    }
    // Takes what waits on the port and answers it.
    void vHear(int64_t lNowMs)
    {
        char ac[512];
        // Reads until nothing is left. This relies on the master being non-blocking, as a blocking
        // read would hold up the fixes.
        for (ssize_t iGot; (iGot = ::read(m_iMaster, ac, sizeof ac)) > 0;) {
            std::vector<std::string> astrAnswers;
            (void)m_clScript.bHear(std::string(ac, static_cast<size_t>(iGot)), iPortBaud(), static_cast<long>(lNowMs),
                                   astrAnswers);
            m_clScript.vForgetCommands();
            for (const std::string& str : astrAnswers)
                vSendAtItsSpeed(str);
        }
    }
    template <class F> void vForEachDue(int64_t lNowMs, F&& rf) { m_clScript.vForEachDue(static_cast<long>(lNowMs), rf); }

private:
    static TestSupport::CReceiverScript::EFamily eFamily(const std::string& str)
    {
        // The result needs no check, because bParse has already refused names without a family.
        // With no match to report, Silent is the starting value.
        TestSupport::CReceiverScript::EFamily e = TestSupport::CReceiverScript::Silent;
        (void)TestSupport::CReceiverScript::bFamilyOf(str, e);
        return e;
    }

    const int m_iMaster;
    TestSupport::CReceiverScript m_clScript;
    unsigned m_uiGarbled = 0;
};

// Fixes every 100 ms of sentence time until SIGTERM or SIGINT. The vehicle
// moves along the path while it is neither at a wait nor at the end; at a
// wait it stands until SIGUSR1. After a stop (SIGSTOP) the next fix is the
// current one, with no burst of the ones missed, and the vehicle is where
// the time since moved it.
int iDrive(const TestSupport::CDrivePath& rclPath, const std::vector<double>& radWaits, const SOptions& st,
           int iMaster, int iSlave, int iSignals, FILE* pfLog)
{
    // A fixed seed makes a run's sequence of noise values repeatable.
    std::mt19937 clRandom(st.uiSeed);
    // The distribution requires a deviation above zero. With noise off the 1.0 merely meets that
    // rule, as no value is drawn.
    std::normal_distribution<double> clNoise(0.0, st.dNoise > 0.0 ? st.dNoise : 1.0);
    // Metres a second: 12 km/h are about 3.33.
    const double dSpeed = st.dSpeedKmh / 3.6;
    std::unique_ptr<CPortReceiver> pclReceiver;
    if (!st.strFamily.empty())
        pclReceiver = std::make_unique<CPortReceiver>(st, iMaster);
    const CSentenceClock clClock(st.dSpeedup);
    vSay("fieldsim: ready\n");

    size_t uiWait = 0;        // the next wait
    bool bStanding = false;   // at radWaits[uiWait]
    double dDistance = 0.0;
    int64_t lLast = -1;       // sentence time of the last fix
    // The next full tenth of a second after now: 1234 gives 1300, and 1200 also gives 1300.
    int64_t lNext = (clClock.lNow() / L_PERIOD_MS + 1) * L_PERIOD_MS;
    bool bEndTold = false;
    for (;;) {
        const int64_t lWait = clClock.lWaitUntil(lNext);
        if (lWait > 0) {
            pollfd ast[2] = {{iSignals, POLLIN, 0}, {iMaster, POLLIN, 0}};
            // The master is watched just when a receiver can answer. The wait is capped at one
            // second, and whatever ends it, the clock decides afterwards whether a fix is due.
            if (::poll(ast, pclReceiver ? 2 : 1, static_cast<int>(std::min<int64_t>(lWait, 1000))) <= 0)
                continue; // on time, or woken by SIGCONT: look at the clock again
            if ((ast[0].revents & POLLIN) != 0) {
                signalfd_siginfo stInfo{};
                if (::read(iSignals, &stInfo, sizeof stInfo) == static_cast<ssize_t>(sizeof stInfo)) {
                    // The descriptor carries three signals, so what is not SIGUSR1 is SIGTERM or
                    // SIGINT and ends the drive with success.
                    if (stInfo.ssi_signo != SIGUSR1)
                        return 0;
                    // Moving on to the next wait is what lets the vehicle leave, as it would
                    // otherwise be stopped at the same one again. A SIGUSR1 sent while driving is
                    // not saved up for a later wait.
                    if (bStanding) {
                        bStanding = false;
                        ++uiWait;
                        vSay("fieldsim: going on\n");
                    } else {
                        vSay("fieldsim: not waiting\n");
                    }
                }
            }
            if (pclReceiver && (ast[1].revents & POLLIN) != 0)
                pclReceiver->vHear(clClock.lNow());
            // The time may have come while a signal or a command was handled, so the wait is
            // worked out afresh.
            continue;
        }
        const int64_t lNow = clClock.lNow();
        // With lNext at 1300 and the clock at 1750 the fix is moved to 1700. At 1399 it stays at
        // 1300, since less than a period has been lost.
        if (lNow - lNext >= L_PERIOD_MS)
            lNext = lNow / L_PERIOD_MS * L_PERIOD_MS; // late: the current fix only
        if (lLast >= 0 && !bStanding) {
            // The step follows from the sentence time since the last fix, about 0.33 m for 100 ms
            // at 12 km/h. After skipped fixes it is longer by the same rule.
            dDistance += dSpeed * static_cast<double>(lNext - lLast) / 1000.0;
            if (uiWait < radWaits.size() && dDistance >= radWaits[uiWait]) {
                // Set back to the wait's exact place: a step from 99.9 to 100.23 with a wait at
                // 100 ends at 100. Two waits at one place each need their own SIGUSR1, as the
                // second is met on the next step.
                dDistance = radWaits[uiWait];
                bStanding = true;
                vSay("fieldsim: waiting at " + std::to_string(uiWait + 1) + "\n");
            }
        } else if (lLast < 0 && uiWait < radWaits.size() && radWaits[uiWait] <= 0.0) {
            // A wait before the first leg must hold from the first fix on, while the branch above
            // needs an earlier fix to measure a step from.
            bStanding = true;
            vSay("fieldsim: waiting at " + std::to_string(uiWait + 1) + "\n");
        }
        // Also updated while standing, so that the time spent at a wait does not turn into
        // distance when the vehicle goes on.
        lLast = lNext;

        const bool bMoving = !bStanding && dDistance < rclPath.dLength();
        const TestSupport::SDrivePose stPose = rclPath.stAt(dDistance);
        xy stPoint = stPose.stPoint;
        // Added on the plane, where the deviation is in metres. dDistance stays exact, so the
        // errors do not add up along the path.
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
        // Unread bytes are counted on the slave side, where a reader would take them. The check
        // comes before this fix is written, so the fix itself survives the flush.
        if (::ioctl(iSlave, FIONREAD, &iUnread) == 0 && iUnread > I_MAX_UNREAD)
            (void)tcflush(iSlave, TCIFLUSH);
        std::string strOut;
        if (pclReceiver) {
            // The script decides which sentences are due and in what order. Names other than these
            // three add nothing to the output.
            pclReceiver->vForEachDue(lNext, [&](const std::string& strOutput, long) {
                if (strOutput == "GPGGA")
                    strOut += strGGA(stFix);
                else if (strOutput == "GPVTG")
                    strOut += strVTG(stFix);
                else if (strOutput == "GPZDA")
                    strOut += strZDA(stFix);
            });
            pclReceiver->vSendAtItsSpeed(strOut);
        } else {
            strOut = strGGA(stFix) + strVTG(stFix) + strZDA(stFix);
            vSend(iMaster, strOut);
        }
        // With a family set, GGA may not be due at each fix, so the text itself is searched. The
        // stamp is taken after the write and stands beside the sentence time, which lets a test
        // measure the delay up to its reader.
        if (pfLog != nullptr && strOut.find("GGA,") != std::string::npos) {
            timespec stMono{};
            clock_gettime(CLOCK_MONOTONIC, &stMono);
            std::fprintf(pfLog, "%lld.%09ld %lld\n", static_cast<long long>(stMono.tv_sec), stMono.tv_nsec,
                         static_cast<long long>(lNext));
            std::fflush(pfLog);
        }
        // Told once, after which fixes go on at speed 0 until a signal ends the program. A wait at
        // the very end is reported as a wait first.
        if (!bMoving && !bStanding && !bEndTold) {
            vSay("fieldsim: end of path\n");
            bEndTold = true;
        }
        // Counted from the planned time and not from the clock, so small delays do not add up and
        // the times stay on full tenths.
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
        // Wrong usage gives 2, while failures with files, signals or the terminal give 1.
        return 2;
    }
    if (bHelp) {
        vUsage(stdout);
        return 0;
    }

    // The frame is chosen by the first point: the start, or the path file's.
    if (!st.strJobDirectory.empty()) {
        (void)stToPlane(st.dStartLatitude, st.dStartLongitude);
        // The directory must exist already. No terminal is opened in this mode.
        if (!bWriteJob(st, strError)) {
            std::fprintf(stderr, "fieldsim: %s\n", strError.c_str());
            return 1;
        }
        std::printf("fieldsim: wrote %s/boundaries.bnd %s/guidelines.gln\n", st.strJobDirectory.c_str(),
                    st.strJobDirectory.c_str());
        return 0;
    }
    std::unique_ptr<TestSupport::CDrivePath> pclPath;
    std::vector<double> adWaits;
    if (!st.strPathFile.empty()) {
        // No conversion has been made before this call, so the start line of the path file, if it
        // has one, chooses the UTM frame.
        pclPath = pclReadPathFile(st, adWaits, strError);
        if (pclPath == nullptr) {
            std::fprintf(stderr, "fieldsim: %s\n", strError.c_str());
            return 1;
        }
    } else {
        pclPath = std::make_unique<TestSupport::CDrivePath>(stPassPlan(st).clPath());
    }

    // Blocked for good: read from a signal descriptor where the loop waits.
    sigset_t stSignals;
    sigemptyset(&stSignals);
    sigaddset(&stSignals, SIGTERM);
    sigaddset(&stSignals, SIGINT);
    sigaddset(&stSignals, SIGUSR1);
    // Blocked before the port is announced. SIGUSR1 would otherwise kill the process by default if
    // it came before the loop reads the descriptor.
    sigprocmask(SIG_BLOCK, &stSignals, nullptr);
    const int iSignals = ::signalfd(-1, &stSignals, SFD_CLOEXEC);
    if (iSignals < 0) {
        std::perror("fieldsim: signalfd");
        return 1;
    }
    FILE* pfLog = nullptr;
    // An existing log is emptied, and the "e" closes the file in any program started from here.
    if (!st.strLogFile.empty() && (pfLog = std::fopen(st.strLogFile.c_str(), "we")) == nullptr) {
        std::fprintf(stderr, "fieldsim: cannot write %s\n", st.strLogFile.c_str());
        return 1;
    }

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
    // Not flushed here: the "ready" line in iDrive flushes both, so whoever has read that line
    // also has the port's name.
    std::printf("fieldsim: port %s\n", acName);
    // Returns when SIGTERM or SIGINT arrives, not at the end of the path, so the cleanup below
    // runs on a requested stop.
    const int iResult = iDrive(*pclPath, adWaits, st, iMaster, iSlave, iSignals, pfLog);
    if (pfLog != nullptr)
        std::fclose(pfLog);
    ::close(iSignals);
    ::close(iSlave);
    ::close(iMaster);
    return iResult;
}
