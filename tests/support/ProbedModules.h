// Test helpers for the module providers in one process: both providers made
// and their probes run to the end, and the GPS notifier's loss check held
// for drives that hand fixes to the model themselves. No gtest here, so
// benchmarks can include it.
#pragma once

#include "notifiers/GPSNotifier.h"
#include "providers/AutoSteerProvider.h"
#include "providers/SwmProvider.h"

#include "QtApp.h"

#include <QObject>
#include <QTimer>

namespace TestSupport {

// Makes the cable's and the steering module's providers and runs the loop
// until both probes have ended; the result of each probe.
inline bool bProbeModules(bool* pbCable = nullptr, bool* pbSteering = nullptr)
{
    bool bCableDone = false, bSteerDone = false, bCable = false, bSteering = false;
    QObject clScope;
    QObject::connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::HaveDeviceRxd, &clScope,
                     [&](bool b, int) { bCable = b; });
    QObject::connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::FinishedPolling, &clScope,
                     [&] { bCableDone = true; });
    QObject::connect(&AutoSteerProvider::clAutoSteer(), &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd,
                     &clScope, [&](bool b, EDeviceId) {
                         bSteering = b;
                         bSteerDone = true;
                     });
    const bool bDone = bRunEventsUntil([&] { return bCableDone && bSteerDone; }, 6000);
    if (pbCable != nullptr)
        *pbCable = bCable;
    if (pbSteering != nullptr)
        *pbSteering = bSteering;
    return bDone;
}

// The caller stands in for the modules (it raises the providers' signals
// itself): both providers made, their probes never run.
inline void vHoldModuleProbes()
{
    for (QObject* pcl : {static_cast<QObject*>(&SwmProvider::clSwmProvider()),
                         static_cast<QObject*>(&AutoSteerProvider::clAutoSteer())})
        for (QTimer* pclTimer : pcl->findChildren<QTimer*>())
            pclTimer->stop();
}

// The caller drives the losses (or hands the fixes over itself): the
// notifier's 1000 ms check is held.
inline void vHoldGpsLossCheck()
{
    for (QTimer* pcl : GPSNotifier::clGPSNotifier().findChildren<QTimer*>())
        pcl->stop();
}

} // namespace TestSupport
