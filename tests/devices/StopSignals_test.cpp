// The stand-ins' stop: a stop signal that comes after the loop looked at the
// flag and before it waits is held back and ends the wait at once, also a
// wait without a time limit. Each case runs in a child (the handler and the
// mask are process-wide), which an alarm ends should a wait never return.
#include "devices/StopSignals.h"

#include "ChildTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

using namespace TestSupport;

TEST(StopSignals, StopBetweenTheCheckAndAnUntimedWaitEndsTheWait)
{
    for (const int iSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(iSignal);
        vExpectInChild([iSignal] {
            ::alarm(10); // a lost stop: the child dies and the test fails
            ASSERT_TRUE(StopSignals::bInstall());
            CGate clQuiet; // never opened: the wait ends only by a signal
            pollfd stPoll{clQuiet.iWaitFd(), POLLIN, 0};
            ASSERT_FALSE(StopSignals::bStopRequested()); // the loop's check
            ::kill(::getpid(), iSignal);                 // lands before the wait
            EXPECT_FALSE(StopSignals::bStopRequested()) << "held back until the wait";
            errno = 0;
            EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, -1), -1);
            EXPECT_EQ(errno, EINTR);
            EXPECT_TRUE(StopSignals::bStopRequested());
        });
    }
}

TEST(StopSignals, WaitsKeepTheirTimeOutAndReadinessWithoutAStop)
{
    vExpectInChild([] {
        ::alarm(10);
        ASSERT_TRUE(StopSignals::bInstall());
        CGate clGate;
        pollfd stPoll{clGate.iWaitFd(), POLLIN, 0};
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, 0), 0);
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, 20), 0); // a timed wait runs out
        ASSERT_TRUE(clGate.bOpen());
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, -1), 1);
        EXPECT_TRUE(stPoll.revents & POLLIN);
        EXPECT_FALSE(StopSignals::bStopRequested());
        // A stop while busy is taken by the next wait, also with input
        // waiting, which that wait still reports.
        ::kill(::getpid(), SIGTERM);
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, -1), 1);
        EXPECT_TRUE(StopSignals::bStopRequested());
        // SIGPIPE no longer ends the program.
        clGate.vCloseWaitEnd();
        errno = 0;
        EXPECT_FALSE(clGate.bOpen());
        EXPECT_EQ(errno, EPIPE);
    });
}

} // namespace
