/*
 * Moves a tab picture to the chosen button in timed steps and reports the choice on arrival. A
 * release or vSetActiveButton enters vSlideTabToButton, which sets the target and starts a
 * repeating countdown; vSlideTab then moves the label on each expiry until it stops the countdown
 * and emits ButtonActivated. The active id changes when the slide starts, so during a slide it
 * already names the button being approached.
 */
#include "guikit/TabbedButtonBarWidget.h"

#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include <QLabel>

#include <algorithm>
#include <cassert>

CTabbedButtonBarWidget::CTabbedButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons, QWidget* pclParent)
    : CButtonBarWidget(pclButtons, Horizontal, pclParent)
{
    vCreateTabLabel();
    // Made here, so the tab moves before any screen's slot sees the release.
    const bool bOkay = static_cast<bool>(
        connect(this, &CButtonBarWidget::ButtonReleased, this, &CTabbedButtonBarWidget::vSlideTabToButton));
    assert(bOkay);
    (void)bOkay;
}

CTabbedButtonBarWidget::~CTabbedButtonBarWidget() = default;

void CTabbedButtonBarWidget::vCreateTabLabel()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(21);
    m_pclTabLabel = new QLabel(this);
    m_pclTabLabel->setPixmap(ImageCache::clGetPixmap(":/images/tab.svg", clSize, false, false));
    m_pclTabLabel->setScaledContents(true);
    m_pclTabLabel->setFixedSize(clSize);
    m_pclTabLabel->move(-m_pclTabLabel->width(), 0); // just outside the left edge
    m_pclSlideTimer = new CCountdown(this);
    // Repeating, so one start drives the whole slide until vSlideTab stops it.
    m_pclSlideTimer->vSetSingleShot(false);
    m_pclSlideTimer->vSetInterval(I_SLIDE_STEP_MS);
    const bool bOkay =
        static_cast<bool>(connect(m_pclSlideTimer, &CCountdown::Expired, this, &CTabbedButtonBarWidget::vSlideTab));
    assert(bOkay);
    (void)bOkay;
}

bool CTabbedButtonBarWidget::bIsSliding() const
{
    return m_pclSlideTimer->bIsActive();
}

void CTabbedButtonBarWidget::vSetActiveButton(int iId)
{
    vSlideTabToButton(iId);
}

void CTabbedButtonBarWidget::vSetTabVisible(bool bVisible)
{
    m_pclTabLabel->setVisible(bVisible);
}

void CTabbedButtonBarWidget::vSlideTabToButton(int iId)
{
    // A second choice during a slide is dropped, not queued, so target and active id stay a
    // matching pair until arrival.
    if (bIsSliding())
        return;
    if (iId == m_iActiveButton) {
        emit ButtonActivated(iId);
        return;
    }
    if (const COrvanePushButton* pclButton = pclGetButton(iId)) {
        // Centres the tab on the button: x 200, width 100 and a tab 60 wide give 200 + 50 - 30 =
        // 220.
        m_clTarget = QPoint(pclButton->x() + pclButton->width() / 2 - m_pclTabLabel->width() / 2, 0);
        m_pclSlideTimer->vStart(I_SLIDE_STEP_MS);
    }
    m_iActiveButton = iId;
}

void CTabbedButtonBarWidget::vSlideTab()
{
    m_pclTabLabel->lower(); // the transparent buttons are drawn over it
    // A tenth of the width per step; at least a pixel, so a narrow bar arrives too.
    const int iStep = std::max(1, static_cast<int>(width() * 0.1));
    const int iX = m_pclTabLabel->x();
    const int iTarget = m_clTarget.x();
    int iNext = iX < iTarget ? iX + iStep : (iX > iTarget ? iX - iStep : iX);
    // Snaps when less than a step remains; otherwise the tab could swing around the target
    // forever. In a bar 500 wide the step is 50: from -60 towards 220 it goes to -10, 40, 90, 140,
    // and the next 190 becomes 220.
    if (iTarget - iStep < iNext && iNext < iTarget + iStep)
        iNext = iTarget;
    m_pclTabLabel->move(iNext, m_clTarget.y());
    if (iNext == iTarget) {
        // Stopped before the signal, so a slot of ButtonActivated can already start the next
        // slide.
        m_pclSlideTimer->vStop();
        update(m_pclTabLabel->geometry());
        emit ButtonActivated(m_iActiveButton);
    }
}
