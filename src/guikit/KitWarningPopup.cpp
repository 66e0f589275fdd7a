#include "guikit/KitWarningPopup.h"

#include "guikit/PopupMessage.h"

void CKitWarningPopup::vShowWarning(const QString& clTitle, const QString& clText, float fShowSeconds,
                                    float fSecondShowSeconds, float fQueueSeconds, int iPriority)
{
    // The manager would refuse the popup and leave it to a caller who keeps nothing.
    if (iPriority == -1000)
        return;
    CPopupMessage::pclShowWarning(clTitle, clText, fShowSeconds, fSecondShowSeconds,
                                  fQueueSeconds > 0.0f ? fQueueSeconds : -1.0f, iPriority);
}
