/*
 * Passes warning requests to one process-wide popup implementation. vShowWarning looks up the
 * target through clWarningPopup on each call, so an installation or a reset to nullptr takes
 * effect with the next warning.
 */
#include "notifiers/WarningPopup.h"

#include "devices/DebugOutput.h"

#include <cstdio>
#include <ostream>

namespace WarningPopup {

namespace {

IWarningPopup* s_pclInstalled = nullptr;

} // namespace

void CRecordingWarningPopup::vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds,
                                          float fSecondShowSeconds, float fQueueSeconds, int iPriority)
{
    m_clRequests.push_back({clTitle, clText, fShowSeconds, fSecondShowSeconds, fQueueSeconds, iPriority});
    // snprintf in the C locale: the line is read by tools and tests.
    char acTimes[96];
    // A request with priority 2 and times of 9, 3 and 0 seconds gives "2,9.0,3.0,0.0".
    std::snprintf(acTimes, sizeof acTimes, "%d,%.1f,%.1f,%.1f", iPriority, double(fShowSeconds),
                  double(fSecondShowSeconds), double(fQueueSeconds));
    DebugOutput::clConsoleStream() << "$PVLT,WARN," << acTimes << ',' << clTitle.toStdString() << ": "
                                   << clText.toStdString() << std::endl;
}

CRecordingWarningPopup& clDefaultWarningPopup()
{
    static CRecordingWarningPopup s_clDefault;
    return s_clDefault;
}

// Requests that the default recorded before an installation stay in its list; they are not handed
// on to the new implementation.
void vInstallWarningPopup(IWarningPopup* pclPopup) { s_pclInstalled = pclPopup; }

IWarningPopup& clWarningPopup()
{
    if (s_pclInstalled != nullptr)
        return *s_pclInstalled;
    return clDefaultWarningPopup();
}

void vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds, float fSecondShowSeconds,
                  float fQueueSeconds, int iPriority)
{
    clWarningPopup().vShowWarning(clTitle, clText, fShowSeconds, fSecondShowSeconds, fQueueSeconds, iPriority);
}

} // namespace WarningPopup
