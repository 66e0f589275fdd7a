// keywatch's loop: waits for the power switch's node at most 100 ms a pass,
// reads the switch's status when the node is readable, and runs the
// power-down command once the switch has been held for more than 0.5 s.
//
// The press time comes from the time library's monotonic clock: the system
// clock, which the console sets from GPS, may step during a press.
#pragma once

#include "devices/DeviceNode.h"

#include <cstdint>
#include <functional>

class CKeyWatch {
public:
    static constexpr int64_t LL_HOLD_US = 500000; // held longer than this: power down
    static constexpr int64_t LL_WAIT_US = 100000; // longest wait for the node, each pass

    // Waits at most llTimeoutUs for the descriptor to become readable (-1:
    // none, only the time passes); true when it is readable.
    using FnWait = std::function<bool(int iFd, int64_t llTimeoutUs)>;
    // Runs the power-down command; its result is not looked at.
    using FnCommand = std::function<void()>;

    CKeyWatch(KSFamily::CDeviceNode& rclNode, FnWait fnWait, FnCommand fnCommand);

    // One pass: the wait, the status when readable, the held-time check.
    // False once the command has run.
    bool bPass();
    // Passes until the command has run; the exit status: 0.
    int iRun();

    bool bPressed() const { return m_bPressed; }

private:
    void vReadStatus();

    KSFamily::CDeviceNode& m_rclNode;
    FnWait m_fnWait;
    FnCommand m_fnCommand;
    bool m_bPressed = false;
    int64_t m_llPressUs = 0;  // monotonic
    bool m_bNodeGone = false; // hung up: its descriptor would stay readable
};
