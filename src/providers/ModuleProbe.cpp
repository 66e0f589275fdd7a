#include "providers/ModuleProbe.h"

#include "core/TimeStuff.h"
#include "devices/Delay.h"

#include <QCoreApplication>

namespace ModuleProbe {

bool bPollFor(double dSeconds, const std::function<bool()>& fnTry)
{
    // Monotonic: the console sets the wall clock from GPS time while the
    // modules are probed, and a step of it must neither cut nor stretch a probe.
    const int64_t llStartUs = TimeStuff::llMonotonicMicroseconds();
    const double dSpanUs = dSeconds * 1.0e6;
    while (static_cast<double>(TimeStuff::llMonotonicMicroseconds() - llStartUs) < dSpanUs) {
        if (fnTry())
            return true;
        KSFamily::Delay::vWait(I_RETRY_MS);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return false;
}

} // namespace ModuleProbe
