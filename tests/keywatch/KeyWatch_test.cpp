// keywatch's loop on a fake power switch and a fake wait: the wait reports
// the switch's notices and moves the fake clock by the time it waited, so a
// scripted press runs in no time.
#include "KeyWatch.h"

#include "core/TimeStuff.h"
#include "devices/BoardRequests.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using TestSupport::CFakeClock;

namespace {

bool bReadable(int iFd)
{
    pollfd st{iFd, POLLIN, 0};
    return ::poll(&st, 1, 0) > 0;
}

// The switch's node: its status record, failing on demand, and a descriptor
// that carries one notice byte per change (a socket pair, as the stand-in's
// node is a socket).
class CFakeSwitch : public KSFamily::CDeviceNode {
public:
    CFakeSwitch()
    {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_aiFd) != 0)
            m_aiFd[0] = m_aiFd[1] = -1;
        m_stStatus.bValid = 1;
    }
    ~CFakeSwitch() override
    {
        ::close(m_aiFd[0]);
        ::close(m_aiFd[1]);
    }

    int iGetFd() const override { return m_aiFd[0]; }
    int iIoctl(uint32_t uiRequest, void* pvArg) override
    {
        if (uiRequest != OVPWRSW_IOCG_GETSTATUS || m_bFailing) {
            errno = EIO;
            return -1;
        }
        std::memcpy(pvArg, &m_stStatus, sizeof m_stStatus);
        return 0;
    }
    int iIoctlValue(uint32_t, unsigned long) override
    {
        errno = ENOTTY;
        return -1;
    }
    ssize_t iRead(void* pvBuf, size_t uiBytes) override { return ::read(m_aiFd[0], pvBuf, uiBytes); }
    ssize_t iWrite(const void*, size_t) override
    {
        errno = EBADF;
        return -1;
    }

    // A change of the switch (also while its reads fail): the node becomes readable.
    void vChange(EPwrSwitchState eState)
    {
        m_stStatus.eState = eState;
        (void)!::write(m_aiFd[1], "\1", 1);
    }
    void vSetFailing(bool b) { m_bFailing = b; }
    // The other end goes away: the descriptor reads end-of-file from now on.
    void vHangUp()
    {
        ::close(m_aiFd[1]);
        m_aiFd[1] = -1;
    }

private:
    int m_aiFd[2];
    OV_SPWRSWSTATUS m_stStatus{};
    bool m_bFailing = false;
};

enum EAction { I_PRESS, I_RELEASE, I_FAIL, I_HEAL, I_WALL_CLOCK_BACK_1H };

struct SEvent {
    int iAtMs; // since the start of the script
    EAction eAction;
};

// The wait of the loop: returns at once when the node is readable (as
// select() does); otherwise lets the script's events happen on the fake
// clock until one makes the node readable or the time-out has passed.
class CScript {
public:
    CScript(CFakeSwitch& rclSwitch, std::vector<SEvent> astEvents)
        : m_rclSwitch(rclSwitch), m_astEvents(std::move(astEvents)), m_llStartUs(TimeStuff::llMonotonicMicroseconds())
    {
    }

    bool bWait(int iFd, int64_t llTimeoutUs)
    {
        // A loop that keeps waking without the time moving spins: stop it.
        if (m_allTimeoutsUs.size() > 10000)
            throw std::runtime_error("the loop spins");
        m_allTimeoutsUs.push_back(llTimeoutUs);
        if (iFd >= 0 && bReadable(iFd))
            return true;
        const int64_t llEndUs = TimeStuff::llMonotonicMicroseconds() + llTimeoutUs;
        while (m_uiNext < m_astEvents.size() && m_llStartUs + m_astEvents[m_uiNext].iAtMs * 1000LL <= llEndUs) {
            CFakeClock::vAdvanceUs(m_llStartUs + m_astEvents[m_uiNext].iAtMs * 1000LL - TimeStuff::llMonotonicMicroseconds());
            vApply(m_astEvents[m_uiNext++].eAction);
            if (iFd >= 0 && bReadable(iFd))
                return true;
        }
        CFakeClock::vAdvanceUs(llEndUs - TimeStuff::llMonotonicMicroseconds());
        return false;
    }

    int64_t llNowMs() const { return (TimeStuff::llMonotonicMicroseconds() - m_llStartUs) / 1000; }
    int64_t llNowUs() const { return TimeStuff::llMonotonicMicroseconds() - m_llStartUs; }
    const std::vector<int64_t>& allTimeoutsUs() const { return m_allTimeoutsUs; }

private:
    void vApply(EAction e)
    {
        switch (e) {
        case I_PRESS:
            m_rclSwitch.vChange(EPwrSwitchState::Pressed);
            break;
        case I_RELEASE:
            m_rclSwitch.vChange(EPwrSwitchState::Released);
            break;
        case I_FAIL:
            m_rclSwitch.vSetFailing(true);
            break;
        case I_HEAL:
            m_rclSwitch.vSetFailing(false);
            break;
        case I_WALL_CLOCK_BACK_1H:
            TimeStuff::stFakeTime.tv_sec -= 3600;
            break;
        }
    }

    CFakeSwitch& m_rclSwitch;
    std::vector<SEvent> m_astEvents;
    size_t m_uiNext = 0;
    int64_t m_llStartUs;
    std::vector<int64_t> m_allTimeoutsUs;
};

struct SCase {
    const char* pcName;
    std::vector<SEvent> astEvents;
    int iRunMs;    // how long the loop is watched
    int iPressMs;  // the press the command follows; -1: no command
};

const SCase G_ASTCASES[] = {
    {"a 0.3 s press, then release", {{100, I_PRESS}, {400, I_RELEASE}}, 2000, -1},
    {"a 2 s hold", {{100, I_PRESS}, {2100, I_RELEASE}}, 3000, 100},
    {"a second Pressed keeps the press time", {{100, I_PRESS}, {350, I_PRESS}, {550, I_PRESS}}, 3000, 100},
    {"failing reads are ignored", {{100, I_PRESS}, {150, I_FAIL}, {200, I_RELEASE}, {380, I_RELEASE}}, 3000, 100},
    {"a press read that fails is no press", {{50, I_FAIL}, {100, I_PRESS}, {900, I_HEAL}}, 2000, -1},
    {"the wall clock stepped back 1 h during a press", {{100, I_PRESS}, {300, I_WALL_CLOCK_BACK_1H}}, 3000, 100},
    {"a press, a release and a hold", {{100, I_PRESS}, {300, I_RELEASE}, {1000, I_PRESS}}, 3000, 1000},
};

} // namespace

TEST(KeyWatch, PressesAndHolds)
{
    for (const SCase& rst : G_ASTCASES) {
        SCOPED_TRACE(rst.pcName);
        CFakeClock clClock;
        CFakeSwitch clSwitch;
        CScript clScript(clSwitch, rst.astEvents);
        std::vector<int64_t> allCommandsUs;
        CKeyWatch clWatch(
            clSwitch, [&](int iFd, int64_t llTimeoutUs) { return clScript.bWait(iFd, llTimeoutUs); },
            [&] { allCommandsUs.push_back(clScript.llNowUs()); });

        bool bRunning = true;
        while (bRunning && clScript.llNowMs() < rst.iRunMs) {
            bRunning = clWatch.bPass();
            // Each readiness took the node's notices: a readable node never spins the loop.
            ASSERT_FALSE(bReadable(clSwitch.iGetFd()));
            ASSERT_LE(clScript.allTimeoutsUs().size(), static_cast<size_t>(rst.iRunMs / 100 + rst.astEvents.size() + 2));
        }
        // The check runs every 100 ms: each wait is for 100 ms at most, set anew.
        for (const int64_t llUs : clScript.allTimeoutsUs())
            ASSERT_EQ(llUs, 100000);
        if (rst.iPressMs < 0) {
            EXPECT_TRUE(allCommandsUs.empty());
            EXPECT_TRUE(bRunning);
            continue;
        }
        ASSERT_EQ(allCommandsUs.size(), 1u);
        EXPECT_GT(allCommandsUs[0] - rst.iPressMs * 1000LL, 500000);
        EXPECT_LE(allCommandsUs[0] - rst.iPressMs * 1000LL, 600000);
        EXPECT_FALSE(bRunning);
    }
}

// The loop ends with status 0 once the command has run, and not before.
TEST(KeyWatch, RunEndsAfterTheCommand)
{
    CFakeClock clClock;
    CFakeSwitch clSwitch;
    CScript clScript(clSwitch, {{100, I_PRESS}, {2100, I_RELEASE}});
    int iCommands = 0;
    CKeyWatch clWatch(
        clSwitch, [&](int iFd, int64_t llTimeoutUs) { return clScript.bWait(iFd, llTimeoutUs); }, [&] { ++iCommands; });
    EXPECT_EQ(clWatch.iRun(), 0);
    EXPECT_EQ(iCommands, 1);
    EXPECT_LE(clScript.llNowMs(), 700);
}

// A node that hung up stays readable for ever: the loop stops watching it
// and goes on at its 100 ms pace, and a press already read still counts.
TEST(KeyWatch, HungUpNodeDoesNotSpin)
{
    CFakeClock clClock;
    CFakeSwitch clSwitch;
    CScript clScript(clSwitch, {{100, I_PRESS}});
    std::vector<int64_t> allCommandsUs;
    CKeyWatch clWatch(
        clSwitch, [&](int iFd, int64_t llTimeoutUs) { return clScript.bWait(iFd, llTimeoutUs); },
        [&] { allCommandsUs.push_back(clScript.llNowUs()); });
    ASSERT_TRUE(clWatch.bPass()); // wakes at the press
    ASSERT_TRUE(clWatch.bPressed());
    clSwitch.vHangUp();
    int iPasses = 0;
    while (clWatch.bPass() && ++iPasses < 100) {
    }
    ASSERT_EQ(allCommandsUs.size(), 1u);
    EXPECT_LE(allCommandsUs[0] - 100000, 600000);
}
