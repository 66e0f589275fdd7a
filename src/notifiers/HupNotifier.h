// HupNotifier::CHupNotifier: SIGHUP as the Qt signal HUP(), once per signal,
// in the console's event loop (through a self-pipe, SignalPipe.h). On it the
// console saves its state and ends with its restart exit code.
#pragma once

#include "notifiers/SignalPipe.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace HupNotifier {

class CHupNotifier : public QObject {
    Q_OBJECT

public:
    ~CHupNotifier() override;
    CHupNotifier(const CHupNotifier&) = delete;
    CHupNotifier& operator=(const CHupNotifier&) = delete;

signals:
    void HUP();

public slots:
    // The reading socket is readable (fd is not used): one byte, one HUP().
    // The socket notifier is off meanwhile, so a receiver's nested event
    // loop does not come back here; later signals wait their turn.
    void vHandleSIGHUP(int fd);

private:
    friend CHupNotifier& clHupNotifier();
    CHupNotifier();

    SignalPipe::CSignalPipe m_clPipe;
    QSocketNotifier* m_pclNotifier = nullptr; // child; none without a socket pair
};

// The single notifier, created on the first call (a QCoreApplication must exist).
CHupNotifier& clHupNotifier();

} // namespace HupNotifier
