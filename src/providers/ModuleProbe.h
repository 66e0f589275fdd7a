// What the module providers share: how each one starts (its module's frames
// from the CAN notifier, one probe on the next event-loop turn) and the probe
// loop, which tries a query until it succeeds or a second has passed,
// sleeping 10 ms and running one nested turn of the event loop between tries
// (that is where the module's reply arrives through the CAN notifier). The
// probe blocks the loop for at most about a second.
#pragma once

#include "notifiers/CANNotifier.h"

#include <QObject>
#include <QTimer>

#include <cassert>
#include <cstdint>
#include <functional>

namespace ModuleProbe {

constexpr double D_PROBE_SECONDS = 1.0;
constexpr unsigned I_RETRY_MS = 10;

// True as soon as fnTry gives true; false once dSeconds have passed on the
// time library's monotonic clock without it.
bool bPollFor(double dSeconds, const std::function<bool()>& fnTry);

// Called from a provider's constructor: the notifier's pfnFrames (the frames
// of the provider's module) go to pfnHandle, and pfnPoll runs once, from a
// 1 ms single-shot timer that the provider owns.
template <class TProvider>
void vStartProvider(TProvider* pclProvider,
                    void (CANNotifier::CCANNotifier::*pfnFrames)(uint32_t, CANNotifier::CCANNotifier::SCanMsgData&,
                                                                 int),
                    void (TProvider::*pfnHandle)(uint32_t, CANNotifier::CCANNotifier::SCanMsgData&, int),
                    void (TProvider::*pfnPoll)())
{
    bool bOkay = QObject::connect(&CANNotifier::clCANNotifier(), pfnFrames, pclProvider, pfnHandle);
    auto* pclTimer = new QTimer(pclProvider);
    pclTimer->setSingleShot(true);
    bOkay = QObject::connect(pclTimer, &QTimer::timeout, pclProvider, pfnPoll) && bOkay;
    pclTimer->start(1);
    assert(bOkay);
    (void)bOkay;
}

} // namespace ModuleProbe
