/*
 * Builds the settings view: a tab bar across the top, a stack with the setup pages below it, and a
 * home button. A tap on a tab travels from the button bar through ActivatePage to vActivatePage,
 * which asks pclGetPage for the page and shows it at its home step. Three presence flags, read
 * from the model at construction and then kept current by the signaller, decide whether the boom,
 * tilt and autosteer tabs get one page or its substitute. The flags are consulted when a tab is
 * activated, so a module that comes or goes does not replace the page on screen by itself.
 */
#include "setup/SettingsGui.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "guikit/ViewChrome.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "setup/AutoSteerSetupGui.h"
#include "setup/EmptySetupGui.h"
#include "setup/GuidanceSetupGui.h"
#include "setup/SwmSetupGui.h"
#include "setup/SystemSetupGui.h"
#include "setup/TiltSetupGui.h"
#include "setup/VehicleSetupGui.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QQueue>
#include <QStackedWidget>

#include <cassert>

namespace {

// Size kinds of GuiHelpers::clGetScaledSize.
constexpr int I_SIZE_SCREEN = 2;
constexpr int I_SIZE_TAB_ICON = 20;

// The position in this table gives the button its id, counted up from SystemPage: the first icon
// gets 1, the boom icon 2, and so on to 5 for autosteer. The order must therefore follow
// ESetupPages, since the id is later cast to that enum.
constexpr const char* APC_TAB_ICONS[] = {":/images/settings_tab.svg", ":/images/boom_tab.svg",
                                         ":/images/vehicle_tab.svg", ":/images/tilt_tab.svg",
                                         ":/images/autosteer_tab.svg"};

// Set at the first showing of a settings view in this process.
bool g_bShownBefore = false;

} // namespace

CSettingsButtonBar::CSettingsButtonBar(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateButtonBar();
    // Reads the row layout and the buttons from m_pclTabBar, so the bar has to exist by now.
    vSetStretchFactors();
    auto* pclLayout = new QVBoxLayout(this);
    pclLayout->setContentsMargins(0, 0, 0, 0);
    pclLayout->addWidget(m_pclTabBar);
}

CSettingsButtonBar::~CSettingsButtonBar() = default;

void CSettingsButtonBar::vCreateButtonBar()
{
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_SIZE_TAB_ICON);
    QQueue<COrvanePushButton*> clButtons;
    int iId = OrvaneCommon::SystemPage;
    for (const char* pcIcon : APC_TAB_ICONS)
        clButtons.enqueue(new COrvanePushButton(iId++, pcIcon, clIcon, this));
    for (COrvanePushButton* pclButton : clButtons)
        pclButton->setIconSize(clIcon);
    // The queue is a local and ends with this function; what stays reachable afterwards are the
    // buttons handed out by the bar's clGetButtons.
    m_pclTabBar = new CTabbedButtonBarWidget(&clButtons, this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclTabBar, &CTabbedButtonBarWidget::ButtonActivated, this, &CSettingsButtonBar::vButtonActivated));
    assert(bOkay);
    (void)bOkay;
}

void CSettingsButtonBar::vSetStretchFactors()
{
    // The five tabs share the width evenly, with a margin at each end.
    QBoxLayout* pclRow = m_pclTabBar->pclGetButtonLayout();
    // The factors add up to 1 + 5 x 5 + 1 = 27. Leaving spacing aside, a row of 1350 pixels gives
    // each margin 50 and each tab 250.
    pclRow->insertStretch(0, 1);
    for (COrvanePushButton* pclButton : m_pclTabBar->clGetButtons())
        pclRow->setStretchFactor(pclButton, 5);
    pclRow->addStretch(1);
}

void CSettingsButtonBar::vSetActiveButton(int iId)
{
    m_pclTabBar->vSetActiveButton(iId);
}

void CSettingsButtonBar::vButtonActivated(int iId)
{
    // The cast is unchecked; it relies on the ids given out in vCreateButtonBar being page
    // numbers.
    emit ActivatePage(static_cast<OrvaneCommon::ESetupPages>(iId));
}

CSettingsGui::CSettingsGui(QWidget* pclParent) : QWidget(pclParent)
{
    // Presence signals sent before this view existed were missed, so the starting state is read
    // from the model. Without a model the flags stay false, and the tabs lead to the guidance
    // wizard and the two notices.
    if (const COrvaneModel* pclModel = clSignaller().pclCurrentModel()) {
        m_bHaveBoomControl = pclModel->bHaveBoomControl();
        m_bHaveTiltSensor = pclModel->bHaveTiltSensor();
        m_bHaveAutoSteer = pclModel->bHaveAutoSteer();
    }
    // Created first because sibling widgets stack in order of creation: the background has to lie
    // beneath the stack, the bar and the home button.
    vCreateBackground();
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_SIZE_SCREEN);
    const int iBar = ViewChrome::iTabBarHeight();
    // The stack comes before the bar and the pages: vCreateButtonBar takes the bar's height from
    // the stack's y position, and vCreatePages makes the pages its children.
    m_pclStack = new QStackedWidget(this);
    m_pclStack->setGeometry(0, iBar, clScreen.width(), clScreen.height() - iBar);
    vCreateButtonBar();
    vCreatePages();
    vCreateHomeButton();
    vConnectPresence();
    vRetranslate();
    // Lets the view take the keyboard focus by tab and by click, so that the Home key can reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

CSettingsGui::~CSettingsGui() = default;

void CSettingsGui::vCreateBackground()
{
    m_pclBackground = ViewChrome::pclCreateBackground(this);
}

void CSettingsGui::vCreateButtonBar()
{
    m_pclButtonBar = new CSettingsButtonBar(this);
    m_pclButtonBar->setGeometry(0, 0, GuiHelpers::clGetScaledSize(I_SIZE_SCREEN).width(), m_pclStack->y());
    const bool bOkay = static_cast<bool>(
        connect(m_pclButtonBar, &CSettingsButtonBar::ActivatePage, this, &CSettingsGui::vActivatePage));
    assert(bOkay);
    (void)bOkay;
}

// Creates both alternatives of the boom, tilt and autosteer tabs up front, whatever modules are
// present, so a later change of presence needs no new page. The first widget added to a
// QStackedWidget becomes its current one, so the empty page shows until a tab is activated.
void CSettingsGui::vCreatePages()
{
    auto fnAdd = [this](auto* pclPage) {
        m_pclStack->addWidget(pclPage);
        return pclPage;
    };
    m_pclEmptyPage = fnAdd(new CEmptySetupGui(m_pclStack));
    m_pclSystemPage = fnAdd(new SystemSetupGui::CSystemSetupGui(m_pclStack));
    m_pclSwmPage = fnAdd(new SwmSetupGui::CSwmSetupGui(m_pclStack));
    m_pclGuidancePage = fnAdd(new GuidanceSetupGui::CGuidanceSetupGui(m_pclStack));
    m_pclVehiclePage = fnAdd(new VehicleSetupGui::CVehicleSetupGui(m_pclStack));
    m_pclTiltPage = fnAdd(new TiltSetupGui::CTiltSetupGui(m_pclStack));
    m_pclNoTiltPage = fnAdd(new CEmptySetupGui(m_pclStack));
    m_pclAutoSteerPage = fnAdd(new AutoSteerSetupGui::CAutoSteerSetupGui(m_pclStack));
    m_pclNoAutoSteerPage = fnAdd(new CEmptySetupGui(m_pclStack));
}

void CSettingsGui::vCreateHomeButton()
{
    m_pclHomeButton = ViewChrome::pclCreateHomeButton(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclHomeButton, &QAbstractButton::released, this, &CSettingsGui::vShowMatrixMenu));
    assert(bOkay);
    (void)bOkay;
}

void CSettingsGui::vConnectPresence()
{
    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    bool bOkay = static_cast<bool>(connect(pclSignaller, &CSignaller::HaveBoomControlChanged, this,
                                           &CSettingsGui::vHandleHaveBoomControlChanged));
    bOkay = bOkay && static_cast<bool>(connect(pclSignaller, &CSignaller::HaveTiltSensorChanged, this,
                                               &CSettingsGui::vHandleHaveTiltSensorChanged));
    bOkay = bOkay && static_cast<bool>(connect(pclSignaller, &CSignaller::HaveAutoSteerChanged, this,
                                               &CSettingsGui::vHandleHaveAutoSteerChanged));
    assert(bOkay);
    (void)bOkay;
}

// Sets the texts of the two notices, which belong to this view. It needs the pages, so the
// constructor calls it after vCreatePages.
void CSettingsGui::vRetranslate()
{
    m_pclNoTiltPage->vSetText(tr("Tilt Sensor not detected.\n\nImprove performance of this system on hilly or rough "
                                 "terrain by adding a Tilt Gyro Module."));
    m_pclNoAutoSteerPage->vSetText(tr("Steering Control Module not detected.\n\nEnable hands-free steering by adding "
                                      "a Rowkeeper assisted steering system."));
}

// Resolves a tab to its page with the flags as they are now, so two calls for the same tab can
// return different pages. The casts give both branches of the conditional the common type
// CSetupGui*.
CSetupGui* CSettingsGui::pclGetPage(OrvaneCommon::ESetupPages ePage) const
{
    switch (ePage) {
    case OrvaneCommon::EmptyPage: return m_pclEmptyPage;
    case OrvaneCommon::SystemPage: return m_pclSystemPage;
    case OrvaneCommon::BoomPage:
        return m_bHaveBoomControl ? static_cast<CSetupGui*>(m_pclSwmPage) : m_pclGuidancePage;
    case OrvaneCommon::VehiclePage: return m_pclVehiclePage;
    case OrvaneCommon::TiltPage: return m_bHaveTiltSensor ? static_cast<CSetupGui*>(m_pclTiltPage) : m_pclNoTiltPage;
    case OrvaneCommon::AutoSteerPage:
        return m_bHaveAutoSteer ? static_cast<CSetupGui*>(m_pclAutoSteerPage) : m_pclNoAutoSteerPage;
    case OrvaneCommon::EndOfPages: assert(1 == 0); return nullptr;
    default: return nullptr;
    }
}

bool CSettingsGui::bPageAtHomeStep(OrvaneCommon::ESetupPages ePage)
{
    CSetupGui* pclPage = pclGetPage(ePage);
    return pclPage == nullptr || pclPage->bAtHomeStep();
}

void CSettingsGui::vResetPageToHomeStep(OrvaneCommon::ESetupPages ePage)
{
    if (CSetupGui* pclPage = pclGetPage(ePage))
        pclPage->vResetToHomeStep();
}

// Compares stack indexes, not tab ids. If the tilt notice is on screen and a sensor has appeared
// since, tapping the tilt tab finds the wizard at another index and switches to it, although the
// tab is the same.
void CSettingsGui::vActivatePage(OrvaneCommon::ESetupPages ePage)
{
    const int iCurrent = m_pclStack->currentIndex();
    CSetupGui* pclPage = pclGetPage(ePage);
    if (pclPage == nullptr)
        return; // past EndOfPages
    const int iIndex = m_pclStack->indexOf(pclPage);
    if (iIndex == -1)
        return;
    if (iIndex != iCurrent) {
        // A tab is always entered at its wizard's home page.
        m_pclStack->setCurrentIndex(iIndex);
        vResetPageToHomeStep(ePage);
    } else if (!bPageAtHomeStep(ePage)) {
        vResetPageToHomeStep(ePage); // the shown tab tapped: its wizard goes home
    } else {
        // Already home: no tab stays active, so that the next tap on any
        // tab, this one included, slides to it and activates it again.
        m_pclButtonBar->vSetActiveButton(0);
    }
}

void CSettingsGui::vShowMatrixMenu()
{
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CSettingsGui::vHandleHaveAutoSteerChanged(bool bHaveAutoSteer)
{
    m_bHaveAutoSteer = bHaveAutoSteer;
}

void CSettingsGui::vHandleHaveTiltSensorChanged(bool bHaveTiltSensor)
{
    m_bHaveTiltSensor = bHaveTiltSensor;
}

void CSettingsGui::vHandleHaveBoomControlChanged(bool bHaveBoomControl)
{
    m_bHaveBoomControl = bHaveBoomControl;
}

// The first showing in the process selects the system tab, which runs through the bar to
// vActivatePage. The flag is shared by the whole process, so a later showing, also of a newly made
// view, leaves the selection alone.
void CSettingsGui::setVisible(bool bVisible)
{
    QWidget::setVisible(bVisible);
    if (bVisible && !g_bShownBefore) {
        g_bShownBefore = true;
        m_pclButtonBar->vSetActiveButton(OrvaneCommon::SystemPage);
    }
}

void CSettingsGui::keyPressEvent(QKeyEvent* pclEvent)
{
    if (pclEvent->key() == Qt::Key_Home) {
        emit ChangeView(OrvaneCommon::MatrixMenuView);
        // Accepting the event keeps it from travelling on to the parent widget; other keys get
        // QWidget's handling.
        pclEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pclEvent);
}

void CSettingsGui::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange)
        vRetranslate();
    else
        QWidget::changeEvent(pclEvent);
}
