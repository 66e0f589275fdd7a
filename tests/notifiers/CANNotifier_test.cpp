// The CAN notifier against a real canmuxd: frames injected by a raw client
// reach NewCANMsg and the routed signals by destination and source address;
// the notifier survives a missing multiplexer and a restarted one. The
// notifier is a process-wide singleton with the client's connection, so each
// test runs its body in a forked child.
#include "notifiers/CANNotifier.h"

#include "ChildTest.h"
#include "QtApp.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace TestSupport;
using CANNotifier::CCANNotifier;
using AStrings = std::vector<std::string>;

namespace {

// Every signal of the notifier as one line: name, first argument in hex,
// length, data bytes in hex.
class CRouteLog {
public:
    // NewCANMsg carries an extra frame type, so it is connected separately and the type becomes
    // part of the name, as in NewCANMsg/1. The lambdas capture this and nothing disconnects them,
    // so the log must outlive any further signal from the notifier.
    explicit CRouteLog(CCANNotifier& rcl)
    {
        QObject::connect(&rcl, &CCANNotifier::NewCANMsg,
                         [this](uint32_t ui, CCANNotifier::SCanMsgData& rst, int iLen, KSFamily::CAN::EIDType e) {
                             vAdd("NewCANMsg/" + std::to_string(static_cast<int>(e)), ui, rst, iLen);
                         });
        vLogRouted(rcl, &CCANNotifier::NewSwitchleadCANMsg, "Switchlead");
        vLogRouted(rcl, &CCANNotifier::NewAutoSteerCANMsg, "AutoSteer");
        vLogRouted(rcl, &CCANNotifier::NewVideoSelectorCANMsg, "VideoSelector");
    }
    AStrings astr;

private:
    // The routed signals share one signature, so a member pointer picks the signal. The lambda
    // keeps pcName as a bare pointer, which therefore has to stay valid as long as the connection,
    // as a string literal does.
    void vLogRouted(CCANNotifier& rcl, void (CCANNotifier::*pfnRouted)(uint32_t, CCANNotifier::SCanMsgData&, int),
                    const char* pcName)
    {
        QObject::connect(&rcl, pfnRouted, [this, pcName](uint32_t ui, CCANNotifier::SCanMsgData& rst, int iLen) {
            vAdd(pcName, ui, rst, iLen);
        });
    }
    // Prints the whole data array whatever iLen says, so the expected lines also check the bytes
    // past the payload: two bytes 2A 01 give "2 2A01000000000000".
    void vAdd(const std::string& strName, uint32_t ui, const CCANNotifier::SCanMsgData& rst, int iLen)
    {
        char ac[64];
        std::snprintf(ac, sizeof ac, " %X %d ", ui, iLen);
        std::string str = strName + ac;
        for (uint8_t uc : rst.aucData) {
            std::snprintf(ac, sizeof ac, "%02X", uc);
            str += ac;
        }
        astr.push_back(str);
    }
};

// A line for the parent's bWaitForOutput.
void vSay(const char* pcLine)
{
    std::printf("%s\n", pcLine);
    // Stdout is block-buffered when it is not a terminal. Without the flush the line could stay in
    // the child while the parent waits for it and the child waits for the parent.
    std::fflush(stdout);
}

struct SRouteCase {
    uint32_t uiId;
    bool bExtended;
    const char* pcRouted; // routed signal line, nullptr for none
};

} // namespace

TEST(CANNotifier, RoutesByDestinationAndSourceWhateverThePriorityBits)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    // In 0x18EFC0B0 the destination is C0 and the source B0, and a routed signal passes on only
    // the source. 0x0000C0D0 and 0x1FFFC0D0 differ in all the upper bits yet both reach AutoSteer.
    // The last rows miss by frame type, by destination or by source, and 0x18EFB0C0 has the two
    // addresses swapped.
    const SRouteCase astCases[] = {
        {0x18EFC0B0, true, "Switchlead B0 2 2A01000000000000"},
        {0x18EFC0B1, true, "Switchlead B1 2 2A01000000000000"},
        {0x18EFC0B2, true, "Switchlead B2 2 2A01000000000000"},
        {0x18EFC0B3, true, "Switchlead B3 2 2A01000000000000"},
        {0x1CFFC0B4, true, "Switchlead B4 2 2A01000000000000"},
        {0x0000C0D0, true, "AutoSteer D0 2 2A01000000000000"},
        {0x1FFFC0D0, true, "AutoSteer D0 2 2A01000000000000"},
        {0x0CEAC0B5, true, "VideoSelector B5 2 2A01000000000000"},
        {0x000004B0, false, nullptr}, // a standard frame
        {0x18EFD0C0, true, nullptr},  // the console's own command to the steering module
        {0x18EFC0B6, true, nullptr},
        {0x18EFC0C0, true, nullptr},
        {0x18EFB0C0, true, nullptr},
    };
    vExpectInChild([&] {
        rclCoreApp();
        CCANNotifier& rclNotifier = CANNotifier::clCANNotifier();
        ASSERT_GE(rclNotifier.iGetWatchedFd(), 0);
        CRouteLog clLog(rclNotifier);
        CCanTap clTap;
        ASSERT_TRUE(clTap.bConnected());
        for (const SRouteCase& st : astCases) {
            clLog.astr.clear();
            ASSERT_TRUE(clTap.bSendFrame(st.uiId, {0x2A, 0x01}, st.bExtended));
            // NewCANMsg is expected for every case, so it also marks the arrival of a frame that
            // is not routed. The exact comparison below then shows that no routed signal came with
            // it, without waiting out a timeout.
            ASSERT_TRUE(bRunEventsUntil([&] { return !clLog.astr.empty(); }, 3000)) << std::hex << st.uiId;
            char ac[64];
            std::snprintf(ac, sizeof ac, "NewCANMsg/%d %X 2 2A01000000000000", st.bExtended ? 1 : 0, st.uiId);
            AStrings astrWant{ac};
            if (st.pcRouted != nullptr)
                astrWant.push_back(st.pcRouted);
            EXPECT_EQ(clLog.astr, astrWant) << std::hex << st.uiId;
        }
    });
}

TEST(CANNotifier, ThreeWaitingFramesAreDeliveredInOnePassInArrivalOrder)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        CCANNotifier& rclNotifier = CANNotifier::clCANNotifier();
        CCanTap clTap;
        ASSERT_TRUE(clTap.bConnected());
        // The three frames wait on the socket before the loop runs once.
        ASSERT_TRUE(clTap.bSendFrame(0x18EFC0B0, {1}));
        ASSERT_TRUE(clTap.bSendFrame(0x18EFC0D0, {2}));
        ASSERT_TRUE(clTap.bSendFrame(0x18EFC0B5, {3}));
        // Polling the descriptor directly waits for data without running the event loop, so the
        // notifier reads nothing yet.
        pollfd st{rclNotifier.iGetWatchedFd(), POLLIN, 0};
        ASSERT_EQ(::poll(&st, 1, 3000), 1);
        ::usleep(100000); // the relay of the last two
        CRouteLog clLog(rclNotifier);
        rclNotifier.vHandleNewData(0);
        // The single call has to empty the socket. Each frame reports NewCANMsg first and then its
        // routed signal, before the next frame is read out.
        EXPECT_EQ(clLog.astr, (AStrings{"NewCANMsg/1 18EFC0B0 1 0100000000000000", "Switchlead B0 1 0100000000000000",
                                        "NewCANMsg/1 18EFC0D0 1 0200000000000000", "AutoSteer D0 1 0200000000000000",
                                        "NewCANMsg/1 18EFC0B5 1 0300000000000000",
                                        "VideoSelector B5 1 0300000000000000"}));
    });
}

TEST(CANNotifier, BadPacketsAreDroppedAndTheNextFramesStillArrive)
{
    CBoardRoot clRoot;
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        CCANNotifier& rclNotifier = CANNotifier::clCANNotifier();
        CRouteLog clLog(rclNotifier);
        CCanTap clTap;
        // Kind 2, data length 9, then a good frame.
        AFrameBytes acKind2{2, 2, 0x18, 0xEF, 0xC0, 0xD0, 1, 0x20};
        AFrameBytes acLength9{1, 2, 0x18, 0xEF, 0xC0, 0xD0, 9, 0x20};
        ASSERT_TRUE(clTap.bSend(acKind2.data(), acKind2.size()));
        ASSERT_TRUE(clTap.bSend(acLength9.data(), acLength9.size()));
        ASSERT_TRUE(clTap.bSendFrame(0x18EFC0D0, {0x20}));
        ASSERT_TRUE(bRunEventsUntil([&] { return clLog.astr.size() >= 2; }, 3000));
        EXPECT_EQ(clLog.astr, (AStrings{"NewCANMsg/1 18EFC0D0 1 2000000000000000", "AutoSteer D0 1 2000000000000000"}));
    });
}

TEST(CANNotifier, WithoutAMultiplexerTheLoopRunsAndFramesArriveOnceItIsStarted)
{
    CBoardRoot clRoot;
    // The gate has to exist before the child is forked, so that both processes hold the same one.
    CGate clStarted;
    CChild clChild([&] {
        rclCoreApp();
        CCANNotifier& rclNotifier = CANNotifier::clCANNotifier();
        // Each failing step returns its own number, which becomes the exit status and tells the
        // parent how far the child got.
        if (rclNotifier.iGetWatchedFd() >= 0)
            return 2;
        CRouteLog clLog(rclNotifier);
        // The loop keeps turning: a 20 ms tick is never late by a connect's 1 s sleep.
        QElapsedTimer clTimer;
        clTimer.start();
        qint64 llWorstGap = 0, llLast = 0;
        // The condition doubles as a probe: each call measures the time since the previous one,
        // and the largest gap shows how long the loop was blocked. It ends the run itself after
        // 700 ms, so the result is not needed.
        bRunEventsUntil(
            [&] {
                llWorstGap = std::max(llWorstGap, clTimer.elapsed() - llLast);
                llLast = clTimer.elapsed();
                return clTimer.elapsed() > 700;
            },
            2000);
        if (llWorstGap > 400)
            return 3;
        vSay("waiting");
        clStarted.bWait();
        // The gate opens only when the daemon is ready, so these 3 s cover the notifier's own
        // reconnecting and not the start of the daemon.
        if (!bRunEventsUntil([&] { return rclNotifier.iGetWatchedFd() >= 0; }, 3000))
            return 4;
        vSay("watching");
        return bRunEventsUntil([&] { return clLog.astr.size() >= 2; }, 3000) ? 0 : 5;
    });
    ASSERT_TRUE(clChild.bWaitForOutput("waiting"));
    CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    clStarted.bOpen();
    ASSERT_TRUE(clChild.bWaitForOutput("watching"));
    CCanTap clTap;
    // Sent only after "watching", because a frame relayed before the notifier has connected would
    // not reach it. It yields the two lines the child waits for, NewCANMsg and AutoSteer.
    ASSERT_TRUE(clTap.bSendFrame(0x18EFC0D0, {0x20}));
    const SChildResult st = clChild.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
}

TEST(CANNotifier, AfterAMultiplexerRestartTheNewConnectionIsWatched)
{
    CBoardRoot clRoot;
    auto pclMux = std::make_unique<CCanMuxd>();
    ASSERT_TRUE(pclMux->bReady());
    CGate clRestarted;
    CChild clChild([&] {
        rclCoreApp();
        CCANNotifier& rclNotifier = CANNotifier::clCANNotifier();
        CRouteLog clLog(rclNotifier);
        const int iFirstFd = rclNotifier.iGetWatchedFd();
        if (iFirstFd < 0)
            return 2;
        vSay("watching");
        // The daemon goes: the read finds the connection gone and stops watching it.
        if (!bRunEventsUntil([&] { return rclNotifier.iGetWatchedFd() != iFirstFd; }, 3000))
            return 3;
        vSay("lost");
        clRestarted.bWait();
        // Tests for any valid descriptor and not for one unlike iFirstFd: the system hands out the
        // lowest free number, so the new connection may get the old one again.
        if (!bRunEventsUntil([&] { return rclNotifier.iGetWatchedFd() >= 0; }, 2000))
            return 4;
        vSay("again");
        return bRunEventsUntil([&] { return clLog.astr.size() >= 2; }, 2000) ? 0 : 5;
    });
    ASSERT_TRUE(clChild.bWaitForOutput("watching"));
    // The old daemon must be gone before the new one is made. Assigning straight to pclMux would
    // construct the second while the first still ran, and the child would have no loss to report.
    pclMux.reset();
    ASSERT_TRUE(clChild.bWaitForOutput("lost"));
    pclMux = std::make_unique<CCanMuxd>();
    ASSERT_TRUE(pclMux->bReady());
    clRestarted.bOpen();
    ASSERT_TRUE(clChild.bWaitForOutput("again"));
    // The tap is created after the restart so that it connects to the new daemon.
    CCanTap clTap;
    ASSERT_TRUE(clTap.bSendFrame(0x18EFC0B5, {0x03}));
    const SChildResult st = clChild.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
}
