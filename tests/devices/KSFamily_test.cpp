/*
 * Checks the library's clock, sleep, serial port naming and data directory against a temporary
 * board root. The time tests run first on the real clock, then on a fake one that sleeping moves
 * forward, and then under a stream of signals. The naming tests steer the library through
 * environment variables and file permissions, which belong to the whole process, so rows that need
 * another user run in a child.
 */
#include "devices/KSFamily.h"

#include "BoardRoot.h"
#include "FakeClock.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>

using TestSupport::CBoardRoot;

// The count must be 0 here, so nothing earlier in this process may have asked for it. The next
// test compares differences instead and does not depend on its place.
TEST(KSFamily, HundredthsStartAtTheFirstCall)
{
    EXPECT_EQ(KSFamily::uiGetHundredths(), 0u);
    KSFamily::vSleepHundredths(3);
    EXPECT_GE(KSFamily::uiGetHundredths(), 3u);
    const int64_t llNow = KSFamily::llGetMilliseconds();
    EXPECT_GT(llNow, 1700000000000LL); // milliseconds since 1970, 64 bits
}

TEST(KSFamily, SleepAndHundredthsMoveWithTheOneClock)
{
    TestSupport::CFakeClock clClock;
    const unsigned uiStart = KSFamily::uiGetHundredths();
    KSFamily::vSleepHundredths(12); // a time advance, no wait
    EXPECT_EQ(KSFamily::uiGetHundredths() - uiStart, 12u);
    TimeStuff::stFakeTime = {1700000000, 250999};
    // Microseconds are cut off, not rounded: 250999 gives 250 milliseconds.
    EXPECT_EQ(KSFamily::llGetMilliseconds(), 1700000000250LL); // the wall clock
    KSFamily::vSleepHundredths(100);
    EXPECT_EQ(KSFamily::llGetMilliseconds(), 1700000001250LL);
    // 12 + 100 hundredths: setting the wall clock in between did not move this count.
    EXPECT_EQ(KSFamily::uiGetHundredths() - uiStart, 112u);
}

namespace {
// A signal handler may write this type without tearing the value; volatile makes the test read it
// afresh.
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
    // At one signal every 5 ms a sleep of 120 ms is cut short about 24 times. More than two proves
    // that the sleep was really disturbed, and the next check that the remainder was slept each
    // time.
    EXPECT_GT(s_iSignals, 2);
    EXPECT_GE(tSlept, std::chrono::milliseconds(120));
}

TEST(KSFamily, SerialPortNames)
{
    CBoardRoot clRoot;
    const std::string strPort = clRoot.strPath("/pty-stand-in");
    // The file has to exist, since a name that cannot be read and written is passed over.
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

// Root gets the board's directory whatever HOME says. Others get .orvane below HOME, with no
// doubled slash for "/home/op/", but fall back to the board's directory when HOME is unset, empty
// or relative.
TEST(KSFamily, DataDirectoryLiesUnderTheBoardRoot)
{
    CBoardRoot clRoot;
    struct {
        bool bRoot;
        const char* pcHome; // nullptr: unset
        std::string strBoardDir;
    } astCases[] = {
        {true, "/home/op", "/usr/local/orvane/"}, {true, nullptr, "/usr/local/orvane/"},
        {false, "/home/op", "/home/op/.orvane"},  {false, "/home/op/", "/home/op/.orvane"},
        {false, nullptr, "/usr/local/orvane/"},   {false, "", "/usr/local/orvane/"},
        {false, "relative", "/usr/local/orvane/"},
    };
    for (const auto& st : astCases) {
        if (!st.bRoot && ::geteuid() == 0) {
            // An ordinary user, in a child so that this process keeps root.
            const auto stChild = TestSupport::stRunInChild([&st] {
                // Once root has given up its user id it cannot take it back, hence the child.
                if (::setuid(65534) != 0)
                    return 1;
                st.pcHome ? ::setenv("HOME", st.pcHome, 1) : ::unsetenv("HOME");
                std::printf("%s", KSFamily::clGetDataDirectory().c_str());
                return 0;
            });
            EXPECT_EQ(stChild.strOut, clRoot.strPath(st.strBoardDir)) << (st.pcHome ? st.pcHome : "(unset)");
        } else if (st.bRoot == (::geteuid() == 0)) {
            // Rows for root are skipped when an ordinary user runs the tests.
            st.pcHome ? ::setenv("HOME", st.pcHome, 1) : ::unsetenv("HOME");
            EXPECT_EQ(KSFamily::clGetDataDirectory(), clRoot.strPath(st.strBoardDir))
                << (st.pcHome ? st.pcHome : "(unset)");
        }
    }
}
