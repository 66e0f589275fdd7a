// WarningPopup: how the notifiers and drivers below the GUI kit show a
// warning to the operator. The GUI kit installs its popup implementation
// (a warning popup queued with its overlay manager) at start-up; until one is
// installed, and in programs without the kit, the default records each
// request and writes one line to the console stream.
#pragma once

#include <QString>

#include <vector>

namespace WarningPopup {

// A warning request, as passed to IWarningPopup::vShowWarning.
struct SWarningRequest {
    QString clTitle;
    QString clText;
    float fShowSeconds;       // time it stays shown
    float fSecondShowSeconds; // display time when shown again
    float fQueueSeconds;      // time it may wait in the queue; 0 or less: no limit
    int iPriority;
};

class IWarningPopup {
public:
    virtual ~IWarningPopup() = default;
    // Shows (or queues) a warning with the warning icon and sound. The
    // implementation owns whatever it builds; the caller keeps nothing.
    virtual void vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds,
                              float fSecondShowSeconds, float fQueueSeconds, int iPriority) = 0;
};

// The default: keeps every request in order and writes
// "$PVLT,WARN,<priority>,<show>,<second>,<queue>,<title>: <text>" to the
// console stream (times with one decimal).
class CRecordingWarningPopup : public IWarningPopup {
public:
    void vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds, float fSecondShowSeconds,
                      float fQueueSeconds, int iPriority) override;
    const std::vector<SWarningRequest>& clRequests() const { return m_clRequests; }
    void vClear() { m_clRequests.clear(); }

private:
    std::vector<SWarningRequest> m_clRequests;
};

// The process-wide default (function-local static).
CRecordingWarningPopup& clDefaultWarningPopup();

// Installs the implementation that vShowWarning uses from now on; it is not
// owned and must outlive its installation. nullptr restores the default.
void vInstallWarningPopup(IWarningPopup* pclPopup);

// The implementation in use: the installed one, else the default.
IWarningPopup& clWarningPopup();

// Shows a warning through the implementation in use.
void vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds, float fSecondShowSeconds,
                  float fQueueSeconds, int iPriority);

} // namespace WarningPopup
