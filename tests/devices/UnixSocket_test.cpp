#include "devices/UnixSocket.h"

#include "core/TimeStuff.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_iTicks = 0;
void vTick(int) { ++s_iTicks; }

// Monotonic time that passes 20 s with every timer signal.
class CSignalledSource : public TimeStuff::IMonotonicSource {
public:
    int64_t llNowMicroseconds() override { return static_cast<int64_t>(s_iTicks) * 20000000; }
    void vDelayMicroseconds(int64_t) override {}
};

} // namespace

// A wait cut short by a signal goes on with the time left on the time
// library's clock: 60 s of which pass in three signals.
TEST(UnixSocket, WaitGoesOnWithTheTimeLeftOnTheOneClock)
{
    int aiFds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, aiFds), 0);
    CSignalledSource clSource;
    TimeStuff::IMonotonicSource* pclOld = TimeStuff::pclSetMonotonicSource(&clSource);
    struct sigaction stAction{};
    struct sigaction stOld{};
    stAction.sa_handler = vTick; // no SA_RESTART: poll is cut short
    ASSERT_EQ(::sigaction(SIGALRM, &stAction, &stOld), 0);
    const itimerval stEvery5ms{{0, 5000}, {0, 5000}};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &stEvery5ms, nullptr), 0);

    const int iResult = UnixSocket::iWait(aiFds[0], POLLIN, 60000);
    const int iTicks = s_iTicks;

    const itimerval stOff{};
    ::setitimer(ITIMER_REAL, &stOff, nullptr);
    ::sigaction(SIGALRM, &stOld, nullptr);
    TimeStuff::pclSetMonotonicSource(pclOld);
    EXPECT_EQ(iResult, 0); // timed out
    EXPECT_GE(iTicks, 3);
    EXPECT_LE(iTicks, 5); // not the 12000 signals of a real minute

    // Data waiting: the events at once.
    ASSERT_EQ(::write(aiFds[1], "x", 1), 1);
    EXPECT_EQ(UnixSocket::iWait(aiFds[0], POLLIN, 60000) & POLLIN, POLLIN);
    ::close(aiFds[0]);
    ::close(aiFds[1]);
}
