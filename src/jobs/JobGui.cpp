/*
 * Ties the job view's tab buttons to its page stack through page ids. A tab's activation arrives
 * in CJobButtonBar::vButtonActivated as an int, goes out as ActivatePage and ends in
 * CJobGui::vActivatePage, which turns the stack. A page change from code goes in through the bar's
 * vSetActivePage, so that tab and page move together. CJobGui must make the stack before the bar,
 * because the bar takes its height from the stack's top.
 */
#include "jobs/JobGui.h"

#include "jobs/JobAreasGui.h"
#include "jobs/JobReportsGui.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "guikit/ViewChrome.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QQueue>
#include <QStackedWidget>

#include <cassert>

namespace {

// Size kinds of GuiHelpers::clGetScaledSize.
constexpr int I_SIZE_SCREEN = 2;
constexpr int I_SIZE_TAB_BUTTON = 20;

// Set at the first showing of a job view in this process.
bool g_bShownBefore = false;

} // namespace

CJobButtonBar::CJobButtonBar(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateButtonBar();
    auto* pclLayout = new QVBoxLayout(this);
    pclLayout->setContentsMargins(0, 0, 0, 0);
    pclLayout->addWidget(m_pclTabBar);
}

CJobButtonBar::~CJobButtonBar() = default;

// Gives each button its page's EJobPages value as id, which is what lets vButtonActivated cast the
// id back to a page.
void CJobButtonBar::vCreateButtonBar()
{
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_SIZE_TAB_BUTTON);
    QQueue<COrvanePushButton*> clButtons;
    clButtons.enqueue(new COrvanePushButton(OrvaneCommon::AreasPage, ":/images/areas_tab.svg", clIcon, nullptr));
    clButtons.enqueue(new COrvanePushButton(OrvaneCommon::ReportsPage, ":/images/reports_tab.svg", clIcon, nullptr));
    for (COrvanePushButton* pclButton : clButtons)
        pclButton->setIconSize(clIcon);
    m_pclTabBar = new CTabbedButtonBarWidget(&clButtons, this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclTabBar, &CTabbedButtonBarWidget::ButtonActivated, this, &CJobButtonBar::vButtonActivated));
    assert(bOkay);
    (void)bOkay;
    // The tabs near the left end, the larger free space to their right.
    QBoxLayout* pclRow = m_pclTabBar->pclGetButtonLayout();
    // The stretch weights from left to right are 1, 5 for each tab and 15, so with two tabs each
    // tab gets 5 of 26 parts.
    pclRow->insertStretch(0, 1);
    for (COrvanePushButton* pclButton : m_pclTabBar->clGetButtons())
        pclRow->setStretchFactor(pclButton, 5);
    pclRow->addStretch(15);
}

void CJobButtonBar::vSetActivePage(OrvaneCommon::EJobPages ePage)
{
    m_pclTabBar->vSetActiveButton(ePage);
}

void CJobButtonBar::vButtonActivated(int iButton)
{
    emit ActivatePage(static_cast<OrvaneCommon::EJobPages>(iButton));
}

CJobGui::CJobGui(QWidget* pclParent) : QWidget(pclParent)
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_SIZE_SCREEN);
    const int W = clScreen.width(), H = clScreen.height();
    const int T = ViewChrome::iTabBarHeight();
    vCreateBackground();
    m_pclPageStack = new QStackedWidget(this);
    // QRect counts both corner points in, hence the -1: a screen of 800 by 480 with T = 60 gives a
    // stack of 800 by 420.
    m_pclPageStack->setGeometry(QRect(QPoint(0, T), QPoint(W - 1, H - 1)));
    vCreateButtonBar();
    vCreateHomeButton();
    // An empty page takes index 0 and, as the first one added, is what the stack shows until a
    // page is activated. The areas page gets index 1 and the reports page index 2.
    m_pclPageStack->addWidget(new QWidget(m_pclPageStack));
    m_pclAreasPage = new JobAreasGui::CJobAreasGui(m_pclPageStack);
    m_pclPageStack->addWidget(m_pclAreasPage);
    m_pclReportsPage = new JobReportsGui::CJobReportsGui(m_pclPageStack);
    m_pclPageStack->addWidget(m_pclReportsPage);
    setFocusPolicy(Qt::StrongFocus);
}

CJobGui::~CJobGui() = default;

void CJobGui::vCreateBackground()
{
    m_pclBackground = ViewChrome::pclCreateBackground(this);
}

void CJobGui::vCreateButtonBar()
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_SIZE_SCREEN);
    m_pclButtonBar = new CJobButtonBar(this);
    m_pclButtonBar->setGeometry(0, 0, clScreen.width(), m_pclPageStack->y());
    const bool bOkay =
        static_cast<bool>(connect(m_pclButtonBar, &CJobButtonBar::ActivatePage, this, &CJobGui::vActivatePage));
    assert(bOkay);
    (void)bOkay;
}

void CJobGui::vCreateHomeButton()
{
    m_pclHomeButton = ViewChrome::pclCreateHomeButton(this);
    const bool bOkay =
        static_cast<bool>(connect(m_pclHomeButton, &QAbstractButton::released, this, &CJobGui::vShowMatrixMenu));
    assert(bOkay);
    (void)bOkay;
}

// Both show() and hide() come through here. A hide leaves the flag alone, and the tab is set only
// after the base class has shown the view.
void CJobGui::setVisible(bool bVisible)
{
    QWidget::setVisible(bVisible);
    if (bVisible && !g_bShownBefore) {
        g_bShownBefore = true;
        m_pclButtonBar->vSetActivePage(OrvaneCommon::AreasPage);
    }
}

void CJobGui::vShowMatrixMenu()
{
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

// The two named pages are picked by pointer, so they come up even if their ids differ from their
// stack indexes. For an id beyond the stack, setCurrentIndex changes nothing.
void CJobGui::vActivatePage(OrvaneCommon::EJobPages ePage)
{
    m_pclPageStack->setCurrentIndex(ePage);
    if (ePage == OrvaneCommon::AreasPage)
        m_pclPageStack->setCurrentWidget(m_pclAreasPage);
    else if (ePage == OrvaneCommon::ReportsPage)
        m_pclPageStack->setCurrentWidget(m_pclReportsPage);
}

// QWidget's handler ignores the event, so other keys travel on to the parent widget.
void CJobGui::keyPressEvent(QKeyEvent* pclEvent)
{
    if (pclEvent->key() == Qt::Key_Home) {
        emit ChangeView(OrvaneCommon::MatrixMenuView);
        pclEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pclEvent);
}
