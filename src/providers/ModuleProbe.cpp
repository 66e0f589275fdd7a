#include "providers/ModuleProbe.h"

#include "core/TimeStuff.h"
#include "devices/Delay.h"

#include <QCoreApplication>

namespace ModuleProbe {

bool bPollFor(double dSeconds, const std::function<bool()>& fnTry)
{
    const timeval stStart = TimeStuff::rstCurrentTime();
    while (TimeStuff::operator-(TimeStuff::rstCurrentTime(), stStart) < dSeconds) {
        if (fnTry())
            return true;
        KSFamily::Delay::vWait(I_RETRY_MS);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return false;
}

} // namespace ModuleProbe
