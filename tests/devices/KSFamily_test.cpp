#include "devices/KSFamily.h"

#include "BoardRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>

using TestSupport::CBoardRoot;

TEST(KSFamily, HundredthsStartAtTheFirstCall)
{
    EXPECT_EQ(KSFamily::uiGetHundredths(), 0u);
    KSFamily::vSleepHundredths(3);
    EXPECT_GE(KSFamily::uiGetHundredths(), 3u);
    const int64_t llNow = KSFamily::llGetMilliseconds();
    EXPECT_GT(llNow, 1700000000000LL); // milliseconds since 1970, 64 bits
}

namespace {
volatile sig_atomic_t s_iSignals = 0;
void vCount(int) { ++s_iSignals; }
} // namespace

TEST(KSFamily, SleepGoesOnAfterSignals)
{
    struct sigaction stAction{};
    stAction.sa_handler = vCount; // no SA_RESTART: nanosleep is cut short
    ASSERT_EQ(sigaction(SIGALRM, &stAction, nullptr), 0);
    const itimerval stEvery5ms{{0, 5000}, {0, 5000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &stEvery5ms, nullptr), 0);
    const auto tStart = std::chrono::steady_clock::now();
    KSFamily::vSleepHundredths(12);
    const auto tSlept = std::chrono::steady_clock::now() - tStart;
    const itimerval stOff{};
    setitimer(ITIMER_REAL, &stOff, nullptr);
    EXPECT_GT(s_iSignals, 2);
    EXPECT_GE(tSlept, std::chrono::milliseconds(120));
}

TEST(KSFamily, SerialPortNames)
{
    CBoardRoot clRoot;
    const std::string strPort = clRoot.strPath("/pty-stand-in");
    std::ofstream(strPort) << "";
    const std::string strReadOnly = clRoot.strPath("/read-only");
    std::ofstream(strReadOnly) << "";
    ::chmod(strReadOnly.c_str(), 0444);

    ::setenv("LIBKESTRANE_COM0", strPort.c_str(), 1);
    EXPECT_STREQ(KSFamily::pcGetComPortName(0), strPort.c_str());
    EXPECT_EQ(std::string(KSFamily::pcGetComPortName(2)), clRoot.strPath("/dev/ttymxc2"));

    // A name the process may not read and write falls back to the board's port.
    ::setenv("LIBKESTRANE_COM1", clRoot.strPath("/missing").c_str(), 1);
    EXPECT_EQ(std::string(KSFamily::pcGetComPortName(1)), clRoot.strPath("/dev/ttymxc1"));
    if (::geteuid() != 0) { // root may write anything
        ::setenv("LIBKESTRANE_COM1", strReadOnly.c_str(), 1);
        EXPECT_EQ(std::string(KSFamily::pcGetComPortName(1)), clRoot.strPath("/dev/ttymxc1"));
    }
    EXPECT_EQ(KSFamily::pcGetComPortName(3), nullptr);
    EXPECT_EQ(KSFamily::pcGetComPortName(-1), nullptr);
    ::unsetenv("LIBKESTRANE_COM0");
    ::unsetenv("LIBKESTRANE_COM1");
}
