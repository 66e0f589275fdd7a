// Test helper: the one QCoreApplication of a test process (or of a forked
// child), created on first use and destroyed after the singletons made later;
// a widget test's QApplication, when it made one first.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace TestSupport {

inline QCoreApplication& rclCoreApp()
{
    if (QCoreApplication::instance() != nullptr) // a QApplication the test made first
        return *QCoreApplication::instance();
    static int s_iArgc = 1;
    static char s_acName[] = "orvane-test";
    static char* s_apcArgv[] = {s_acName, nullptr};
    static QCoreApplication s_clApp(s_iArgc, s_apcArgv);
    return s_clApp;
}

// Runs the event loop until the condition holds; false after iTimeoutMs.
inline bool bRunEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 5000)
{
    rclCoreApp();
    QElapsedTimer clTimer;
    clTimer.start();
    QTimer clTick; // wakes the loop to look at the condition
    clTick.start(20);
    while (!fnDone()) {
        if (clTimer.elapsed() > iTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace TestSupport
