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

// A pipe nobody writes: a wait on it ends only by a signal or its time-out.
struct SQuietPipe {
    SQuietPipe()
    {
        if (::pipe(aiFd) != 0)
            aiFd[0] = aiFd[1] = -1;
    }
    ~SQuietPipe()
    {
        ::close(aiFd[0]);
        ::close(aiFd[1]);
    }
    SQuietPipe(const SQuietPipe&) = delete;
    SQuietPipe& operator=(const SQuietPipe&) = delete;
    int aiFd[2];
};

TEST(StopSignals, StopBetweenTheCheckAndAnUntimedWaitEndsTheWait)
{
    for (const int iSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(iSignal);
        vExpectInChild([iSignal] {
            ::alarm(10); // a lost stop: the child dies and the test fails
            ASSERT_TRUE(StopSignals::bInstall());
            SQuietPipe st;
            pollfd stPoll{st.aiFd[0], POLLIN, 0};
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
        SQuietPipe st;
        pollfd stPoll{st.aiFd[0], POLLIN, 0};
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, 0), 0);
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, 20), 0); // a timed wait runs out
        ASSERT_EQ(::write(st.aiFd[1], "x", 1), 1);
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, -1), 1);
        EXPECT_TRUE(stPoll.revents & POLLIN);
        EXPECT_FALSE(StopSignals::bStopRequested());
        // A stop while busy is taken by the next wait, also with input
        // waiting, which that wait still reports.
        ::kill(::getpid(), SIGTERM);
        EXPECT_EQ(StopSignals::iPoll(&stPoll, 1, -1), 1);
        EXPECT_TRUE(StopSignals::bStopRequested());
        // SIGPIPE no longer ends the program.
        ::close(st.aiFd[0]);
        st.aiFd[0] = -1;
        errno = 0;
        EXPECT_EQ(::write(st.aiFd[1], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
    });
}

} // namespace
