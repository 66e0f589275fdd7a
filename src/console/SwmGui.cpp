/*
 * Assembles the screen from child widgets and turns their signals into a view change, a call on
 * the mode hold or a return of the controls. Bar buttons arrive by id at vButtonPressed and
 * vButtonReleased; the mode button's press and release go on to m_pclModeHold, whose AllOnDue
 * comes back through vEnableAllOnMode. vRefreshButtons runs on showing and on GPS news. Stacking
 * order is part of the behaviour: the click area covers the content, and bars that are brought
 * back lie above it.
 */
#include "console/SwmGui.h"

#include "console/BoomSectionView.h"
#include "console/GuidanceBarWidget.h"
#include "console/RunScreenParts.h"
#include "console/StatusBarWidget.h"
#include "console/SwmModeHold.h"

#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "notifiers/GPSNotifier.h"

#include <QBoxLayout>
#include <QKeyEvent>

#include <cassert>

namespace SwmGui {

namespace {

constexpr int I_CONTENT = 0;    // widget size kind
constexpr int I_CONTENT_AT = 0; // position kinds
constexpr int I_LEFT_BAR_AT = 1;
constexpr int I_RIGHT_BAR_AT = 2;

// The refresh's memory, shared by every screen of the process.
struct SRefreshMemory {
    bool bFirstCall = true;
    bool bHadBoomControl = false; // absent at start
    bool bWasUnacceptable = false; // acceptable at start
};
// The flags hold the last answers applied to a mode button; the start values stand for one that is
// hidden and enabled.
SRefreshMemory s_stRefresh;

} // namespace

CSwmGui::CSwmGui(QWidget* pclParent) : QWidget(pclParent)
{
    // Created first, since both side bars connect their Hiding signal to it.
    vCreateActivateButton();
    vCreateRightButtonBar();
    vCreateLeftButtonBar();
    vCreateStatusBar();
    vCreateGuidanceBar();
    vCreateBoomSectionView();
    // The boom view was created last and lies on top, so the click area is raised over it, and
    // then the side bars over the click area to stay tappable. Taps on the guidance bar or the
    // boom view thus reach the click area.
    m_pclActivateButton->raise();
    m_pclLeftBar->raise();
    m_pclRightBar->raise();
    m_pclModeHold = new CSwmModeHold(this);
    using GPSNotifier::CGPSNotifier;
    CGPSNotifier* pclGps = &GPSNotifier::clGPSNotifier();
    const bool bOkay =
        connect(m_pclModeHold, &CSwmModeHold::AllOnDue, this, &CSwmGui::vEnableAllOnMode) &&
        connect(pclGps, &CGPSNotifier::LostGGA, this, &CSwmGui::vRefreshButtons) &&
        connect(pclGps, &CGPSNotifier::NewGGA, this, &CSwmGui::vRefreshButtons);
    assert(bOkay);
    (void)bOkay;
    setFocusPolicy(Qt::StrongFocus);
}

void CSwmGui::vCreateActivateButton()
{
    m_pclActivateButton = RunScreenParts::pclActivateButton(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclActivateButton, &CHiddenPushButton::Released, this, &CSwmGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CSwmGui::vCreateRightButtonBar()
{
    QQueue<COrvanePushButton*> clButtons;
    COrvanePushButton* pclMode = RunScreenParts::pclBarButton(I_MODE_BUTTON, ":/images/status_swm_green.svg", this);
    clButtons.enqueue(pclMode);
    m_pclRightBar = RunScreenParts::pclSideBar(&clButtons, GuiHelpers::clGetScaledPosition(I_RIGHT_BAR_AT), this);
    m_pclRightBar->pclGetButtonLayout()->insertStretch(0, 5); // the button at the bottom
    // Slots run in the order connected, so the controls come back before the button acts.
    // Cancelled leads to the release slot too, so a press that ends this way also reaches the
    // hold's vReleased. When the bar hides, the click area rises to take the next tap.
    const bool bOkay =
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonPressed, this, &CSwmGui::vShowControls) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonPressed, this, &CSwmGui::vButtonPressed) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonReleased, this, &CSwmGui::vShowControls) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonReleased, this, &CSwmGui::vButtonReleased) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::Hiding, m_pclActivateButton, &QWidget::raise) &&
        connect(pclMode, &COrvanePushButton::Cancelled, this, &CSwmGui::vSwmModeButtonReleased);
    assert(bOkay);
    (void)bOkay;
}

void CSwmGui::vCreateLeftButtonBar()
{
    QQueue<COrvanePushButton*> clButtons;
    clButtons.enqueue(RunScreenParts::pclBarButton(I_HOME_BUTTON, ":/images/home.svg", this));
    m_pclLeftBar = RunScreenParts::pclSideBar(&clButtons, GuiHelpers::clGetScaledPosition(I_LEFT_BAR_AT), this);
    QBoxLayout* pclLayout = m_pclLeftBar->pclGetButtonLayout();
    // With one button the index is 0 and the stretch goes in front of it; with more, only the last
    // would sit at the bottom.
    pclLayout->insertStretch(m_pclLeftBar->clGetButtons().size() - 1, 10); // home at the bottom
    const bool bOkay =
        connect(m_pclLeftBar, &CHidingButtonBarWidget::ButtonReleased, this, &CSwmGui::vShowControls) &&
        connect(m_pclLeftBar, &CHidingButtonBarWidget::ButtonReleased, this, &CSwmGui::vButtonReleased) &&
        connect(m_pclLeftBar, &CHidingButtonBarWidget::Hiding, m_pclActivateButton, &QWidget::raise);
    assert(bOkay);
    (void)bOkay;
}

void CSwmGui::vCreateStatusBar()
{
    m_pclStatusBar = RunScreenParts::pclStatusBar(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclStatusBar, &CStatusBarWidget::ShowStatusBar, this, &CSwmGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CSwmGui::vCreateGuidanceBar()
{
    m_pclGuidanceBar = RunScreenParts::pclGuidanceBar(this);
}

void CSwmGui::vCreateBoomSectionView()
{
    m_pclBoomSectionView = new BoomSectionView::CBoomSectionView(this);
    m_pclBoomSectionView->setGeometry(
        QRect(GuiHelpers::clGetScaledPosition(I_CONTENT_AT), GuiHelpers::clGetScaledSize(I_CONTENT)));
    m_pclBoomSectionView->show();
}

COrvanePushButton* CSwmGui::pclGetModeButton() const
{
    return m_pclRightBar->pclGetButton(I_MODE_BUTTON);
}

void CSwmGui::vShowControls()
{
    m_pclLeftBar->vShow();
    m_pclRightBar->vShow();
    m_pclStatusBar->vShow();
    // The status bar raises itself in vShow, so the side bars are raised after it to end on top.
    m_pclLeftBar->raise();
    m_pclRightBar->raise();
}

void CSwmGui::vButtonPressed(int iId)
{
    if (iId == I_MODE_BUTTON)
        vSwmModeButtonPressed();
}

void CSwmGui::vButtonReleased(int iId)
{
    if (iId == I_HOME_BUTTON)
        vShowMatrixMenu();
    else if (iId == I_MODE_BUTTON)
        vSwmModeButtonReleased();
}

void CSwmGui::vShowMatrixMenu()
{
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CSwmGui::vSwmModeButtonPressed()
{
    m_pclModeHold->vPressed();
}

void CSwmGui::vSwmModeButtonReleased()
{
    m_pclModeHold->vReleased();
}

void CSwmGui::vEnableAllOnMode()
{
    m_pclModeHold->vEnableAllOnMode();
}

void CSwmGui::keyPressEvent(QKeyEvent* pclEvent)
{
    if (pclEvent->key() == Qt::Key_Home) {
        vShowMatrixMenu();
        pclEvent->accept();
        return;
    }
    // QWidget leaves the event unaccepted, so other keys can travel on to the parent.
    QWidget::keyPressEvent(pclEvent);
}

void CSwmGui::setVisible(bool bVisible)
{
    // Must come first: vRefreshButtons gives up while isVisible() is false.
    QWidget::setVisible(bVisible);
    if (bVisible) {
        vShowControls();
        vRefreshButtons();
    }
    emit SetVisible(bVisible);
}

void CSwmGui::vRefreshButtons()
{
    COrvanePushButton* pclMode = pclGetModeButton();
    // Done even while the screen is hidden. Hiding the button matches bHadBoomControl being false,
    // so a first answer of true counts as a change and shows it.
    if (s_stRefresh.bFirstCall) {
        s_stRefresh.bFirstCall = false;
        pclMode->hide();
    }
    // No answer is stored while the screen is hidden, so a change in that time is found by the
    // refresh in setVisible.
    if (!isVisible())
        return;
    bool bChanged = false;
    const bool bHaveBoomControl = GuiHelpers::bHaveBoomControl();
    if (bHaveBoomControl != s_stRefresh.bHadBoomControl) {
        s_stRefresh.bHadBoomControl = bHaveBoomControl;
        pclMode->setVisible(bHaveBoomControl);
        bChanged = true;
    }
    const bool bUnacceptable = GuiHelpers::bGpsUnacceptable();
    if (bUnacceptable != s_stRefresh.bWasUnacceptable) {
        s_stRefresh.bWasUnacceptable = bUnacceptable;
        pclMode->setEnabled(!bUnacceptable);
        bChanged = true;
    }
    // If hardware appears and GPS becomes unacceptable in the same refresh, the button is shown
    // and disabled, and the controls are brought back once.
    if (bChanged)
        vShowControls();
}

} // namespace SwmGui
