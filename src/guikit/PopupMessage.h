// The console's notice: a timed overlay holding a form with an optional
// title, text and picture, a sound when shown, and a transparent cover so
// that a tap on it, or on the back plane around it, closes it. The static
// constructors build, queue and return a popup in one call; the manager
// deletes it when it closes (unless delete on close was cleared). A popup
// the manager refused (priority -1000) belongs to the caller.
#pragma once

#include "guikit/TimedOverlay.h"

#include <QPixmap>
#include <QString>

class CFormWidget;
class CHiddenPushButton;
class QResizeEvent;

class CPopupMessage : public CTimedOverlay {
    Q_OBJECT

public:
    enum EPopupMessageSounds : int {
        NoSound = 0,
        WarningSound = 1,
        ErrorSound = 2,
        InformationSound = 3,
    };

    CPopupMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap, EPopupMessageSounds eSound,
                  float fShowTime, float fShowTimeOthersWaiting, float fQueueTime);

    // Empty texts and a null picture remove that part; the popup follows the form's size.
    void vSetTitle(const QString& clTitle);
    void vSetText(const QString& clText);
    void vSetPixmap(const QPixmap& clPixmap);
    void vSetSound(EPopupMessageSounds eSound) { m_eSound = eSound; }
    EPopupMessageSounds eGetSound() const { return m_eSound; }
    void vSetDeleteOnClose(bool bDelete) { m_bDeleteOnClose = bDelete; }
    CFormWidget* pclGetFormWidget() const { return m_pclForm; }
    CHiddenPushButton* pclGetCover() const { return m_pclCover; }
    // bAddOverlay of the manager with this popup.
    bool bShow(int iPriority);

    bool bAboutToShow(int iWidth, int iHeight) override;
    void vDetached() override {}
    bool bMayClose() override { return true; }
    bool bDeleteOnClose() override { return m_bDeleteOnClose; }
    void vBackPlaneReleased() override { vClose(); }

    // Build and queue; times are shown, shown once others wait, queue time.
    static CPopupMessage* pclShowMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                         EPopupMessageSounds eSound, float fShowTime, float fShowTimeOthersWaiting,
                                         float fQueueTime, int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clTitle, const QString& clText, float fShowTime,
                                         float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                         float fQueueTime, int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clText, const QPixmap& clPixmap, EPopupMessageSounds eSound,
                                         float fShowTime, float fShowTimeOthersWaiting, float fQueueTime,
                                         int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                         float fShowTime, float fShowTimeOthersWaiting, float fQueueTime,
                                         int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clText, const QPixmap& clPixmap, float fShowTime,
                                         float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clTitle, const QString& clText, EPopupMessageSounds eSound,
                                         float fShowTime, float fShowTimeOthersWaiting, float fQueueTime,
                                         int iPriority);
    static CPopupMessage* pclShowMessage(const QString& clText, EPopupMessageSounds eSound, float fShowTime,
                                         float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    static CPopupMessage* pclShowWarning(const QString& clTitle, const QString& clText, float fShowTime,
                                         float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    // Titled tr("Warning").
    static CPopupMessage* pclShowWarning(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                         float fQueueTime, int iPriority);
    static CPopupMessage* pclShowError(const QString& clTitle, const QString& clText, float fShowTime,
                                       float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    // Titled tr("Error").
    static CPopupMessage* pclShowError(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                       float fQueueTime, int iPriority);
    static CPopupMessage* pclShowInformation(const QString& clTitle, const QString& clText, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority);
    static CPopupMessage* pclShowInformation(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                             float fQueueTime, int iPriority);
    // Stays until tapped; may wait 21 s in the queue; priority 0.
    static CPopupMessage* pclShowHelp(const QString& clTitle, const QString& clText);

public slots:
    void vHiddenCoverPressed() { vClose(); }
    void vFormResized();

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    EPopupMessageSounds m_eSound;
    CFormWidget* m_pclForm;        // child at (0, 0)
    CHiddenPushButton* m_pclCover; // child over the whole popup, on top of the form
    bool m_bDeleteOnClose = true;
};
