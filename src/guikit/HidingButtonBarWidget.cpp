/*
 * Ties the buttons of a bar to one single-shot countdown: a press stops it, a release starts it
 * afresh, and its expiry hides the bar. Showing the bar starts it as well, so a bar nobody touches
 * also disappears. The auto-hide flag is tested both before a start and at expiry, so switching it
 * off also disarms a countdown that is already running.
 */
#include "guikit/HidingButtonBarWidget.h"

#include "guikit/Countdown.h"
#include "guikit/OrvanePushButton.h"

#include <cassert>

CHidingButtonBarWidget::CHidingButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons,
                                               ELayoutOrientation eOrientation, QWidget* pclParent)
    : CButtonBarWidget(pclButtons, eOrientation, pclParent), m_pclHideTimer(new CCountdown(this))
{
    m_pclHideTimer->vSetSingleShot(true);
    m_pclHideTimer->vSetInterval(I_HIDE_AFTER_MS);
    bool bOkay =
        static_cast<bool>(connect(m_pclHideTimer, &CCountdown::Expired, this, &CHidingButtonBarWidget::vHide));
    for (COrvanePushButton* pclButton : clGetButtons()) {
        bOkay = bOkay && static_cast<bool>(connect(pclButton, &QAbstractButton::pressed, this,
                                                   &CHidingButtonBarWidget::vCancelHide));
        bOkay = bOkay && static_cast<bool>(connect(pclButton, &QAbstractButton::released, this,
                                                   &CHidingButtonBarWidget::vInitiateHide));
    }
    assert(bOkay);
    (void)bOkay;
}

CHidingButtonBarWidget::~CHidingButtonBarWidget() = default;

void CHidingButtonBarWidget::vShow()
{
    if (m_bAutoHide)
        m_pclHideTimer->vStart();
    show();
}

void CHidingButtonBarWidget::vHide()
{
    // The countdown can expire during a press, for instance when vShow started it meanwhile.
    // Nothing restarts it here; the release of the held button does.
    if (!m_bAutoHide || bIsAnyButtonDown())
        return;
    emit Hiding();
    hide();
}

void CHidingButtonBarWidget::vSetAutoHide(bool bAutoHide, bool bApplyNow)
{
    m_bAutoHide = bAutoHide;
    if (!bApplyNow)
        return;
    if (m_bAutoHide)
        m_pclHideTimer->vStart();
    else
        show();
}

void CHidingButtonBarWidget::vInitiateHide()
{
    if (m_bAutoHide)
        m_pclHideTimer->vStart();
}

void CHidingButtonBarWidget::vCancelHide()
{
    m_pclHideTimer->vStop();
}
