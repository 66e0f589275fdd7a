/*
 * Shows a message form as a timed overlay, with a sound and a cover over its whole area that
 * receives touches. Size travels one way: new content goes to the form, vAdjustToContent fits the
 * form, its Resized signal makes the popup follow, and resizeEvent stretches the cover. The static
 * functions fill in a missing title, picture or sound and end in the one pclShowMessage that
 * creates the popup and hands it to the overlay manager, which calls bAboutToShow when its turn
 * comes.
 */
#include "guikit/PopupMessage.h"

#include "guikit/FormWidget.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/MessageIcons.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupSounds.h"

#include <QResizeEvent>

#include <cassert>

CPopupMessage::CPopupMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                             EPopupMessageSounds eSound, float fShowTime, float fShowTimeOthersWaiting,
                             float fQueueTime)
    : CTimedOverlay(fShowTime, fShowTimeOthersWaiting, fQueueTime),
      m_eSound(eSound),
      m_pclForm(new CFormWidget(this)),
      m_pclCover(nullptr)
{
    // Empty parts are left out.
    m_pclForm->vSetTitle(clTitle);
    m_pclForm->vSetText(clText);
    m_pclForm->vSetPixmap(clPixmap, true);
    m_pclForm->move(0, 0);
    // Created after the form, so it lies above it and gets the touches for any part of the popup.
    // It must exist before the resize below, since resizeEvent uses it without a test.
    m_pclCover = new CHiddenPushButton(this);
    const bool bOk = connect(m_pclCover, &CHiddenPushButton::Released, this, &CPopupMessage::vHiddenCoverPressed)
                     && connect(m_pclForm, &CFormWidget::Resized, this, &CPopupMessage::vFormResized);
    assert(bOk);
    (void)bOk;
    m_pclForm->vAdjustToContent();
    // Sets the first size directly, so it does not depend on whether Resized was emitted.
    resize(m_pclForm->size());
}

void CPopupMessage::vSetTitle(const QString& clTitle)
{
    m_pclForm->vSetTitle(clTitle);
    // Has to follow a change of content; the popup's own size and the cover then follow through
    // vFormResized.
    m_pclForm->vAdjustToContent();
}

void CPopupMessage::vSetText(const QString& clText)
{
    m_pclForm->vSetText(clText);
    m_pclForm->vAdjustToContent();
}

void CPopupMessage::vSetPixmap(const QPixmap& clPixmap)
{
    m_pclForm->vSetPixmap(clPixmap, true);
    m_pclForm->vAdjustToContent();
}

bool CPopupMessage::bShow(int iPriority)
{
    // False, for example, when the popup already belongs to a manager or the priority is -1000.
    return COverlayManager::pclGetInstance()->bAddOverlay(this, iPriority);
}

bool CPopupMessage::bAboutToShow(int iWidth, int iHeight)
{
    // Plays at every showing, so also when the popup comes back after being displaced by an
    // immediate overlay. It starts before the base is asked, thus even if the base then refuses.
    bPlayPopupSound(m_eSound);
    return CTimedOverlay::bAboutToShow(iWidth, iHeight);
}

void CPopupMessage::vFormResized()
{
    resize(m_pclForm->size());
}

void CPopupMessage::resizeEvent(QResizeEvent* pclEvent)
{
    m_pclCover->move(0, 0);
    m_pclCover->resize(size());
    // The overlay base has to see the event too, as COverlayInterface centres a shown popup again
    // after a change of size.
    CTimedOverlay::resizeEvent(pclEvent);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                             EPopupMessageSounds eSound, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    // Made on the heap without a parent; bDeleteOnClose decides at the release whether the manager
    // deletes it.
    CPopupMessage* pclPopup =
        new CPopupMessage(clTitle, clText, clPixmap, eSound, fShowTime, fShowTimeOthersWaiting, fQueueTime);
    // The result is not passed on: with priority -1000 the popup comes back free, with a null
    // pclGetManager(), and can be queued later with bShow. With priority 3, events are processed
    // inside this call, before the caller has the pointer.
    COverlayManager::pclGetInstance()->bAddOverlay(pclPopup, iPriority);
    return pclPopup;
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clTitle, const QString& clText, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    // The explicit pixmap and sound select the full overload above, which ends the forwarding.
    return pclShowMessage(clTitle, clText, QPixmap(), NoSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                             float fQueueTime, int iPriority)
{
    // The empty title makes the form leave the title out.
    return pclShowMessage(QString(), clText, QPixmap(), NoSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clText, const QPixmap& clPixmap,
                                             EPopupMessageSounds eSound, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(QString(), clText, clPixmap, eSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                             float fShowTime, float fShowTimeOthersWaiting, float fQueueTime,
                                             int iPriority)
{
    return pclShowMessage(clTitle, clText, clPixmap, NoSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clText, const QPixmap& clPixmap, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(QString(), clText, clPixmap, NoSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clTitle, const QString& clText,
                                             EPopupMessageSounds eSound, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(clTitle, clText, QPixmap(), eSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& clText, EPopupMessageSounds eSound, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(QString(), clText, QPixmap(), eSound, fShowTime, fShowTimeOthersWaiting, fQueueTime,
                          iPriority);
}

CPopupMessage* CPopupMessage::pclShowWarning(const QString& clTitle, const QString& clText, float fShowTime,
                                             float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    // Icon and sound are fixed here, so a caller chooses only texts, times and priority.
    return pclShowMessage(clTitle, clText, clWarningIcon(), WarningSound, fShowTime, fShowTimeOthersWaiting,
                          fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowWarning(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                             float fQueueTime, int iPriority)
{
    // Translated at each call, so the title is in the language installed at that moment.
    return pclShowWarning(tr("Warning"), clText, fShowTime, fShowTimeOthersWaiting, fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowError(const QString& clTitle, const QString& clText, float fShowTime,
                                           float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(clTitle, clText, clErrorIcon(), ErrorSound, fShowTime, fShowTimeOthersWaiting,
                          fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowError(const QString& clText, float fShowTime, float fShowTimeOthersWaiting,
                                           float fQueueTime, int iPriority)
{
    return pclShowError(tr("Error"), clText, fShowTime, fShowTimeOthersWaiting, fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowInformation(const QString& clTitle, const QString& clText, float fShowTime,
                                                 float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    return pclShowMessage(clTitle, clText, clInformationIcon(), InformationSound, fShowTime,
                          fShowTimeOthersWaiting, fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowInformation(const QString& clText, float fShowTime,
                                                 float fShowTimeOthersWaiting, float fQueueTime, int iPriority)
{
    // Unlike warnings and errors, information without a title gets no default one.
    return pclShowInformation(QString(), clText, fShowTime, fShowTimeOthersWaiting, fQueueTime, iPriority);
}

CPopupMessage* CPopupMessage::pclShowHelp(const QString& clTitle, const QString& clText)
{
    // Priority 0 puts help behind waiting overlays of priority 0 or more, and it does not displace
    // what is shown. Both show times are 0 and the queue time is 21.
    return pclShowInformation(clTitle, clText, 0.0f, 0.0f, 21.0f, 0);
}
