// The lower libraries' warning requests as warning popups, installed while
// the overlay manager exists. Their contract says a queue time of 0 or less
// means no limit: such a warning waits in the queue until it can be shown
// (the popup's own meaning of 0, "drop unless shown at once", would lose the
// overheat warning behind any popup already up).
#pragma once

#include "notifiers/WarningPopup.h"

class CKitWarningPopup : public WarningPopup::IWarningPopup {
public:
    void vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds, float fSecondShowSeconds,
                      float fQueueSeconds, int iPriority) override;
};
