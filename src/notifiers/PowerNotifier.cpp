/*
 * Turns SIGPWR or a critical temperature into a countdown of PowerDown signals. A signal byte
 * starts vPowerDown at once, while an alert shows a warning and starts a single-shot timer that
 * calls it later. The shutdown work is left to the receivers, which are told the stage.
 */
#include "notifiers/PowerNotifier.h"

#include "devices/DebugOutput.h"
#include "notifiers/WarningPopup.h"

#include <cassert>
#include <csignal>
#include <iostream>

namespace PowerNotifier {

CPowerNotifier::CPowerNotifier()
    : QObject(nullptr), m_clPipe(SIGPWR, "CPowerNotifier"), m_pclOverheatTimer(new QTimer(this))
{
    m_pclOverheatTimer->setSingleShot(true);
    m_pclOverheatTimer->setTimerType(Qt::PreciseTimer);
    m_pclOverheatTimer->setInterval(I_OVERHEAT_DELAY_MS);
    bool bOkay = static_cast<bool>(connect(m_pclOverheatTimer, &QTimer::timeout, this, &CPowerNotifier::vPowerDown));
    if (m_clPipe.iReadFd() >= 0) {
        m_pclNotifier = new QSocketNotifier(m_clPipe.iReadFd(), QSocketNotifier::Read, this);
        // Qt 5.15's signal carries a QSocketDescriptor; the slot keeps its int.
        bOkay = connect(m_pclNotifier, &QSocketNotifier::activated, this,
                        [this](QSocketDescriptor clFd) { vHandleSIGPWR(static_cast<int>(clFd)); }) &&
                bOkay;
    }
    // The connect stands left of the && so that it is made even when an earlier one failed.
    bOkay = connect(&TempMonitor::clTempMonitor(), &TempMonitor::CTempMonitor::TempAlertLevelChanged, this,
                    &CPowerNotifier::vHandleTempAlertLevelChanged) &&
            bOkay;
    assert(bOkay);
    m_clPipe.bInstallHandler();
}

CPowerNotifier::~CPowerNotifier() { disconnect(); }

// Stages count down to 0: a first stage of 2 would give 2, 1, 0. The flag covers the whole
// countdown, so an alert that arrives through a receiver's nested event loop does not start the
// overheat timer.
void CPowerNotifier::vPowerDown()
{
    m_bPoweringDown = true;
    for (int iStage = I_FIRST_STAGE; iStage >= 0; --iStage)
        emit PowerDown(iStage);
    m_bPoweringDown = false;
}

void CPowerNotifier::vHandleSIGPWR(int)
{
    if (m_pclNotifier == nullptr)
        return; // no socket pair: nothing to read
    // Off while the receivers run, so another pending byte cannot start a second countdown inside
    // the first.
    m_pclNotifier->setEnabled(false);
    if (const int iFailed = m_clPipe.iTakeFailedWrites())
        std::cerr << "vSigpwrHandler - write: " << iFailed << " signal(s) lost" << std::endl;
    if (m_clPipe.bTakeByte())
        vPowerDown();
    m_pclNotifier->setEnabled(true);
}

void CPowerNotifier::vHandleTempAlertLevelChanged(TempMonitor::CTempMonitor::EAlertLevel eLevel)
{
    // A repeated critical alert neither shows a second warning nor restarts the delay, and a lower
    // level does not stop a running timer.
    if (eLevel != TempMonitor::CTempMonitor::I_LEVEL_CRITICAL || m_pclOverheatTimer->isActive() || m_bPoweringDown)
        return;
    DebugOutput::clConsoleStream() << "$PVLT:OverheatProtectionPowerdown" << std::endl;
    WarningPopup::vShowWarning(tr("Overheat Protection"),
                               tr("Unit has reached exceeded critical temperature.  Powering off now!"), 9.0f, 3.0f,
                               0.0f, 2);
    m_pclOverheatTimer->start();
}

CPowerNotifier& clPowerNotifier()
{
    static CPowerNotifier s_clNotifier;
    return s_clNotifier;
}

} // namespace PowerNotifier
