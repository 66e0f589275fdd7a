/*
 * The form lays out the title, text and picture, and the message takes over the form's size. A
 * setter changes the form, fits it to the new content and lets Qt handle events once.
 */
#include "guikit/WaitMessage.h"

#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupSounds.h"

#include <QCoreApplication>

#include <cassert>

CWaitMessage::CWaitMessage(const QString& clTitle, const QString& clText, bool bSplashBehind,
                           EWaitMessageSounds eSound)
    : m_eSound(eSound), m_pclForm(new CFormWidget(this)), m_bSplashBehind(bSplashBehind)
{
    m_pclForm->vSetTitle(clTitle); // empty parts are left out
    m_pclForm->vSetText(clText);
    m_pclForm->vSetPixmap(ImageCache::clGetPixmap(":/images/hourglass.svg", GuiHelpers::clGetScaledSize(3)), true);
    m_pclForm->move(0, 0);
    const bool bOk = connect(m_pclForm, &CFormWidget::Resized, this, &CWaitMessage::vFormResized);
    assert(bOk);
    (void)bOk;
    m_pclForm->vAdjustToContent();
    // Set directly, so the first size does not depend on the fit having emitted Resized.
    resize(m_pclForm->size());
}

void CWaitMessage::vSetTitle(const QString& clTitle)
{
    m_pclForm->vSetTitle(clTitle);
    vFitAndPaint();
}

void CWaitMessage::vSetText(const QString& clText)
{
    m_pclForm->vSetText(clText);
    vFitAndPaint();
}

void CWaitMessage::vSetPixmap(const QPixmap& clPixmap)
{
    m_pclForm->vSetPixmap(clPixmap, true);
    vFitAndPaint();
}

bool CWaitMessage::bShow(int iPriority)
{
    return COverlayManager::pclGetInstance()->bAddOverlay(this, iPriority);
}

bool CWaitMessage::bAboutToShow(int, int)
{
    // The sound is chosen here, not in bShow, so vSetSound still counts while the message waits.
    vPlayWaitMessageSound(m_eSound);
    return true;
}

void CWaitMessage::vFormResized()
{
    resize(m_pclForm->size());
}

void CWaitMessage::vFitAndPaint()
{
    m_pclForm->vAdjustToContent();
    // The caller is blocking the event loop, so the change is painted here. Other pending events
    // are handled too: slots and timers can run inside a setter.
    QCoreApplication::processEvents();
}
