/*
 * Reads signal bytes from the pipe in the event loop and emits HUP for a byte taken. The signal
 * handler is installed last, once the socket notifier is connected, so that a byte finds its
 * reader.
 */
#include "notifiers/HupNotifier.h"

#include <cassert>
#include <csignal>
#include <iostream>

namespace HupNotifier {

CHupNotifier::CHupNotifier() : QObject(nullptr), m_clPipe(SIGHUP, "CHupNotifier")
{
    // Without a socket pair, neither the notifier nor the handler is set up here.
    if (m_clPipe.iReadFd() < 0)
        return;
    m_pclNotifier = new QSocketNotifier(m_clPipe.iReadFd(), QSocketNotifier::Read, this);
    // Qt 5.15's signal carries a QSocketDescriptor; the slot keeps its int.
    const bool bOkay = static_cast<bool>(connect(m_pclNotifier, &QSocketNotifier::activated, this,
                                                 [this](QSocketDescriptor clFd) { vHandleSIGHUP(static_cast<int>(clFd)); }));
    assert(bOkay);
    m_clPipe.bInstallHandler();
}

CHupNotifier::~CHupNotifier() { disconnect(); }

void CHupNotifier::vHandleSIGHUP(int)
{
    if (m_pclNotifier == nullptr)
        return; // no socket pair: nothing to read
    m_pclNotifier->setEnabled(false);
    // Reported here in normal context, because stream output is not allowed inside a signal
    // handler.
    if (const int iFailed = m_clPipe.iTakeFailedWrites())
        std::cerr << "vSighupHandler - write: " << iFailed << " signal(s) lost" << std::endl;
    if (m_clPipe.bTakeByte())
        emit HUP();
    m_pclNotifier->setEnabled(true);
}

CHupNotifier& clHupNotifier()
{
    static CHupNotifier s_clNotifier;
    return s_clNotifier;
}

} // namespace HupNotifier
