// PowerNotifier::CPowerNotifier: the console's ordered power-down. SIGPWR
// (the power-switch daemon's, when the operator holds the power key) and a
// critical board temperature start it: PowerDown(iStage) with the stages 10
// down to 0, each delivered to every receiver before the next. Each receiver
// acts on the stages it cares about.
//
// SIGPWR comes through a self-pipe (SignalPipe.h): one sequence per signal,
// one after the other. On the critical temperature level the notifier writes
// "$PVLT:OverheatProtectionPowerdown" to the console stream, shows the
// overheat warning (WarningPopup.h) and powers down 3000 ms later; while that
// power-down is pending or any sequence runs, further critical reports change
// nothing.
#pragma once

#include "notifiers/SignalPipe.h"
#include "notifiers/TempMonitor.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

namespace PowerNotifier {

class CPowerNotifier : public QObject {
    Q_OBJECT

public:
    static constexpr int I_FIRST_STAGE = 10;
    static constexpr int I_OVERHEAT_DELAY_MS = 3000;

    ~CPowerNotifier() override;
    CPowerNotifier(const CPowerNotifier&) = delete;
    CPowerNotifier& operator=(const CPowerNotifier&) = delete;

    // The single-shot timer of the overheat power-down (active while it is pending).
    const QTimer& clOverheatTimer() const { return *m_pclOverheatTimer; }

signals:
    void PowerDown(int iStage);

public slots:
    // Emits the stages 10 down to 0.
    void vPowerDown();
    // The reading socket is readable (fd is not used): one byte, one
    // sequence. The socket notifier is off meanwhile, so a receiver's nested
    // event loop does not start a sequence inside a sequence.
    void vHandleSIGPWR(int fd);
    // Only the critical level acts here.
    void vHandleTempAlertLevelChanged(TempMonitor::CTempMonitor::EAlertLevel eLevel);

private:
    friend CPowerNotifier& clPowerNotifier();
    CPowerNotifier();

    SignalPipe::CSignalPipe m_clPipe;
    QSocketNotifier* m_pclNotifier = nullptr; // child; none without a socket pair
    QTimer* m_pclOverheatTimer;               // child
    bool m_bPoweringDown = false;             // a sequence is running
};

// The single notifier, created on the first call with the temperature
// monitor (a QCoreApplication must exist).
CPowerNotifier& clPowerNotifier();

} // namespace PowerNotifier
