/*
 * Puts a question on the overlay manager and turns a button release or a countdown's expiry into
 * one answer. The static builders create a query, lay out its buttons, give them ids and queue it;
 * bAboutToShow then plays the sound and starts an armed countdown. Both ways of answering meet in
 * vAnswer, which cuts off further input, stores the response, emits it and closes. The form leads
 * the size: changed buttons make it adjust itself, and its Resized signal brings the query along.
 */
#include "guikit/PopupQuery.h"

#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/IdPushButton.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupSounds.h"

#include <cassert>

CPopupQuery::CPopupQuery(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                         EPopupQuerySounds eSound)
    : m_eSound(eSound), m_pclForm(new CFormWidget(this))
{
    // Empty parts are left out.
    m_pclForm->vSetTitle(clTitle);
    m_pclForm->vSetText(clText);
    m_pclForm->vSetPixmap(clPixmap, true);
    m_pclForm->vSetButtonSpacing(20); // the same on every variant
    m_pclForm->move(0, 0);
    // Connected outside the assert, so the connections are still made where NDEBUG removes it.
    const bool bOk = connect(m_pclForm, &CFormWidget::Resized, this, &CPopupQuery::vFormResized)
                     && connect(m_pclForm, &CFormWidget::ButtonReleased, this, &CPopupQuery::vButtonReleased);
    assert(bOk);
    (void)bOk;
    m_pclForm->vAdjustToContent();
    // Taken over directly too, so the sizes match even if adjusting emitted no Resized.
    resize(m_pclForm->size());
}

// Comes before texts, icons and ids, whose indices refer to the buttons laid out here.
void CPopupQuery::vSetButtonCount(int iRows, int iColumns)
{
    m_pclForm->vSetButtonCount(iRows, iColumns);
    m_pclForm->vAdjustToContent();
}

void CPopupQuery::vSetButtonCount(int iCount)
{
    // A count of 3 becomes one row of three columns.
    vSetButtonCount(1, iCount);
}

void CPopupQuery::vSetButtonText(int iIndex, const QString& clText)
{
    m_pclForm->vSetButtonText(iIndex, clText);
    // A new text can change the space the form needs; the query follows through vFormResized.
    m_pclForm->vAdjustToContent();
}

void CPopupQuery::vSetButtonIcon(int iIndex, const QIcon& clIcon)
{
    m_pclForm->vSetButtonIcon(iIndex, clIcon);
    m_pclForm->vAdjustToContent();
}

void CPopupQuery::vSetButtonId(int iIndex, int iId)
{
    // The id, not the index, becomes the response. It is not drawn, so the form needs no
    // adjusting.
    m_pclForm->pclGetButton(iIndex)->vSetId(iId);
}

void CPopupQuery::vSetAutomaticResponse(float fSeconds, int iResponse)
{
    // Exactly 0 does not disarm; it arms with an interval of 0.
    if (fSeconds < 0.0f) {
        vDropTimer();
    } else {
        // Rearming reuses the countdown, so Expired stays connected once and one expiry gives one
        // call.
        if (m_pclTimer == nullptr) {
            m_pclTimer = new CCountdown(this);
            const bool bOk = connect(m_pclTimer, &CCountdown::Expired, this, &CPopupQuery::vTimerTicked);
            assert(bOk);
            (void)bOk;
        }
        // The cast drops any fraction: 2.5 s gives 2500, 0.0004 s gives 0.
        m_pclTimer->vSetInterval(static_cast<int>(fSeconds * 1000.0f));
        // When already shown, bAboutToShow has run and would not start a countdown armed now.
        if (bIsShown())
            m_pclTimer->vStart();
    }
    m_iAutomaticResponse = iResponse;
}

bool CPopupQuery::bShow(int iPriority)
{
    return COverlayManager::pclGetInstance()->bAddOverlay(this, iPriority);
}

bool CPopupQuery::bAboutToShow(int, int)
{
    // The result is ignored: a tone that fails does not keep the question off the screen.
    bPlayPopupSound(m_eSound);
    // Started here rather than when armed, so the wait in the queue does not use up the answering
    // time.
    if (m_pclTimer != nullptr)
        m_pclTimer->vStart();
    return true;
}

void CPopupQuery::vButtonReleased(CFormWidget*, int iId)
{
    vAnswer(iId);
}

void CPopupQuery::vFormResized()
{
    resize(m_pclForm->size());
}

void CPopupQuery::vTimerTicked()
{
    vAnswer(m_iAutomaticResponse);
}

void CPopupQuery::vAnswer(int iResponse)
{
    // The countdown and both form signals are cut off before the response goes out, so neither a
    // late expiry nor a second release during the emit can answer again.
    vDropTimer();
    disconnect(m_pclForm, &CFormWidget::Resized, this, &CPopupQuery::vFormResized);
    disconnect(m_pclForm, &CFormWidget::ButtonReleased, this, &CPopupQuery::vButtonReleased);
    m_iResponse = iResponse;
    // The response is stored first, so receivers already find it in iGetResponse.
    emit ResponseReceived(this, iResponse);
    // Last, because closing may lead the manager to delete the query; no member may be touched
    // after it.
    vClose();
}

void CPopupQuery::vDropTimer()
{
    // The normal case for a query without an automatic response.
    if (m_pclTimer == nullptr)
        return;
    m_pclTimer->vStop();
    // Deferred: the answer may come from the countdown's own signal.
    m_pclTimer->disconnect(this);
    m_pclTimer->deleteLater();
    // Cleared at once, so arming again builds a new countdown instead of reusing one that awaits
    // deletion.
    m_pclTimer = nullptr;
}

// This variant does the work; the other pclShowOkay overloads pass it null values for what they
// lack.
CPopupQuery* CPopupQuery::pclShowOkay(const QIcon& clIcon, const QString& clTitle, const QString& clText,
                                      const QPixmap& clPixmap, int iId, EPopupQuerySounds eSound, int iPriority)
{
    CPopupQuery* pclQuery = new CPopupQuery(clTitle, clText, clPixmap, eSound);
    pclQuery->vSetButtonCount(1, 1);
    if (clIcon.isNull())
        pclQuery->vSetButtonText(0, tr("Ok"));
    else
        pclQuery->vSetButtonIcon(0, clIcon);
    pclQuery->vSetButtonId(0, iId);
    // Queued last, so the button and its id are in place whenever the manager shows the query.
    COverlayManager::pclGetInstance()->bAddOverlay(pclQuery, iPriority);
    return pclQuery;
}

CPopupQuery* CPopupQuery::pclShowOkay(const QIcon& clIcon, const QString& clTitle, const QString& clText, int iId,
                                      EPopupQuerySounds eSound, int iPriority)
{
    return pclShowOkay(clIcon, clTitle, clText, QPixmap(), iId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowOkay(const QIcon& clIcon, const QString& clText, int iId, EPopupQuerySounds eSound,
                                      int iPriority)
{
    return pclShowOkay(clIcon, QString(), clText, QPixmap(), iId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowOkay(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                      int iId, EPopupQuerySounds eSound, int iPriority)
{
    return pclShowOkay(QIcon(), clTitle, clText, clPixmap, iId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowOkay(const QString& clTitle, const QString& clText, int iId,
                                      EPopupQuerySounds eSound, int iPriority)
{
    return pclShowOkay(QIcon(), clTitle, clText, QPixmap(), iId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowOkay(const QString& clText, int iId, EPopupQuerySounds eSound, int iPriority)
{
    return pclShowOkay(QIcon(), QString(), clText, QPixmap(), iId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clTitle,
                                       const QString& clText, const QPixmap& clPixmap, int iYesId, int iNoId,
                                       EPopupQuerySounds eSound, int iPriority)
{
    CPopupQuery* pclQuery = new CPopupQuery(clTitle, clText, clPixmap, eSound);
    pclQuery->vSetButtonCount(1, 2);
    // Each button chooses for itself, so a Yes icon can stand beside the text "No".
    if (clYesIcon.isNull())
        pclQuery->vSetButtonText(0, tr("Yes"));
    else
        pclQuery->vSetButtonIcon(0, clYesIcon);
    if (clNoIcon.isNull())
        pclQuery->vSetButtonText(1, tr("No"));
    else
        pclQuery->vSetButtonIcon(1, clNoIcon);
    // With iYesId 10 and iNoId 20, button 0 answers 10 and button 1 answers 20; equal ids could
    // not be told apart by the receiver.
    pclQuery->vSetButtonId(0, iYesId);
    pclQuery->vSetButtonId(1, iNoId);
    COverlayManager::pclGetInstance()->bAddOverlay(pclQuery, iPriority);
    return pclQuery;
}

CPopupQuery* CPopupQuery::pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clTitle,
                                       const QString& clText, int iYesId, int iNoId, EPopupQuerySounds eSound,
                                       int iPriority)
{
    return pclShowYesNo(clYesIcon, clNoIcon, clTitle, clText, QPixmap(), iYesId, iNoId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clText,
                                       int iYesId, int iNoId, EPopupQuerySounds eSound, int iPriority)
{
    return pclShowYesNo(clYesIcon, clNoIcon, QString(), clText, QPixmap(), iYesId, iNoId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowYesNo(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                       int iYesId, int iNoId, EPopupQuerySounds eSound, int iPriority)
{
    return pclShowYesNo(QIcon(), QIcon(), clTitle, clText, clPixmap, iYesId, iNoId, eSound, iPriority);
}

CPopupQuery* CPopupQuery::pclShowYesNo(const QString& clTitle, const QString& clText, int iYesId, int iNoId,
                                       EPopupQuerySounds eSound, int iPriority)
{
    return pclShowYesNo(QIcon(), QIcon(), clTitle, clText, QPixmap(), iYesId, iNoId, eSound, iPriority);
}

// A call with only a text and the ids 1 and 0 passes two null icons, so the buttons read tr("Yes")
// and tr("No") and answer 1 or 0.
CPopupQuery* CPopupQuery::pclShowYesNo(const QString& clText, int iYesId, int iNoId, EPopupQuerySounds eSound,
                                       int iPriority)
{
    return pclShowYesNo(QIcon(), QIcon(), QString(), clText, QPixmap(), iYesId, iNoId, eSound, iPriority);
}
