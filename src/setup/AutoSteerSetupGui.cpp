/*
 * Runs a small wizard of five stacked pages, where m_eStep names the page on show and vSetStep is
 * the one place that changes it. The home page leads to an on/off choice, a valve test and two
 * nested wizards that keep steps of their own. The on/off choice travels by signal to the
 * configuration store and by direct call to the current model, after which the home page is
 * redrawn from the store. Help texts are picked by the current step.
 */
#include "setup/AutoSteerSetupGui.h"

#include "guikit/CustomRadioButton.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "setup/ASCalibrationGui.h"
#include "setup/StepMachine.h"
#include "setup/ValveSetupGui.h"
#include "setup/ValveTestWidget.h"

#include <QList>
#include <QStackedWidget>

#include <cassert>

namespace AutoSteerSetupGui {

namespace {

using CValues = COrvaneConfigDataValues;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

// The radio buttons' ids.
constexpr int I_ON = 1;
// These ids also index the buttons in vRetranslate and arrive as iItemId in vASEnableChanged.
constexpr int I_OFF = 0;

} // namespace

// Pages are created in the order of ESteps, Home 0 to Configure 4. vShowPage is given just the
// stack and the step, so a new page has to take the same place in both.
CAutoSteerSetupGui::CAutoSteerSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg())
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateAutoSteerEnablePage();
    m_pclValvePage = new ValveSetupGui::CValveSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclValvePage);
    vCreateValveTestPage();
    m_pclConfigurePage = new ASCalibrationGui::CASCalibrationGui(m_pclStack);
    m_pclStack->addWidget(m_pclConfigurePage);
    // Possible only once all pages exist, because the Home step resets the valve and configure
    // wizards through their pointers.
    vSetStep(Home);
    vRetranslate();
    // The stored setting is handed to the model here because the enable page was checked before
    // its connections were made, so no signal has carried it.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetAutoSteerEnabled(m_rclCfg.bGetAutosteerEnable());
}

CAutoSteerSetupGui::~CAutoSteerSetupGui() = default;

bool CAutoSteerSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CAutoSteerSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

void CAutoSteerSetupGui::vRetranslate()
{
    // The home entries' texts are translated in vUpdateHomePage, so a language change goes through
    // it as well.
    vUpdateHomePage();
    m_pclEnablePage->vSetTitle(tr("Autosteer"));
    m_pclEnablePage->pclGetButton(I_ON)->setText(tr("ON"));
    m_pclEnablePage->pclGetButton(I_OFF)->setText(tr("OFF"));
}

// ---- pages ------------------------------------------------------------------------

void CAutoSteerSetupGui::vCreateHomePage()
{
    // Only icons are set here, once; the entries' texts and enabled states change later and belong
    // to vUpdateHomePage.
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, Configure);
    m_pclHomeButtons->vSetButtonIcon(AutoSteerEnable, WizardSteps::clGetIcon(":/images/autosteer.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Valve, WizardSteps::clGetIcon(":/images/rwk_valve.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(ValveTest, WizardSteps::clGetIcon(":/images/valve_test.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Configure, WizardSteps::clGetIcon(":/images/rwk_configure.svg", I_HOME_ICON));
}

void CAutoSteerSetupGui::vCreateAutoSteerEnablePage()
{
    // The buttons start without text; vRetranslate fills in ON and OFF at the end of construction.
    const QList<CCustomRadioButton*> aclButtons{new CCustomRadioButton(I_ON, nullptr),
                                                new CCustomRadioButton(I_OFF, nullptr)};
    m_pclEnablePage = new CRadioButtonSelectorWidget(aclButtons, m_pclStack);
    m_pclEnablePage->vSetIcon(WizardSteps::clGetIcon(":/images/autosteer.svg", I_PAGE_ICON));
    // Before the connections: the stored choice is shown, not chosen again.
    m_pclEnablePage->vSetCheckedButton(m_rclCfg.bGetAutosteerEnable() ? I_ON : I_OFF);
    m_pclStack->addWidget(m_pclEnablePage);
    bool bOkay = static_cast<bool>(connect(m_pclEnablePage, &CRadioButtonSelectorWidget::ButtonReleased, this,
                                           &CAutoSteerSetupGui::vASEnableChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclEnablePage, &CRadioButtonSelectorWidget::IconReleased, this,
                                               &CAutoSteerSetupGui::vShowHelp));
    // The choice reaches the store through this connection alone; vASEnableChanged does not call
    // the store itself.
    bOkay = bOkay && static_cast<bool>(connect(this, &CAutoSteerSetupGui::SetAutoSteerEnabled, &m_rclCfg,
                                               &CValues::vSetAutosteerEnable));
    assert(bOkay);
    (void)bOkay;
}

void CAutoSteerSetupGui::vCreateValveTestPage()
{
    m_pclValveTestPage = new CValveTestWidget(m_pclStack);
    m_pclStack->addWidget(m_pclValveTestPage);
    const bool bOkay = static_cast<bool>(
        connect(m_pclValveTestPage, &CValveTestWidget::IconReleased, this, &CAutoSteerSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

// ---- steps ------------------------------------------------------------------------

void CAutoSteerSetupGui::vSetStep(int iStep)
{
    // Valid ids are 0 to 4. The cast then selects the private overload, which does the work.
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

void CAutoSteerSetupGui::vSetStep(ESteps eStep)
{
    switch (eStep) {
    case Home:
        vUpdateHomePage();
        // Both nested wizards go back to their own first page, so opening one again never resumes
        // in the middle.
        m_pclValvePage->vResetToHomeStep();
        m_pclConfigurePage->vResetToHomeStep();
        m_eStep = Home;
        break;
    case AutoSteerEnable:
    case Valve:
    case ValveTest:
    case Configure:
        m_eStep = eStep;
        break;
    case EndOfSteps:
        assert(1 == 0);
        break;
    // An unknown value leaves m_eStep alone.
    default:
        break;
    }
    // Shows m_eStep rather than eStep, so a rejected value simply shows the current page again.
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CAutoSteerSetupGui::vUpdateHomePage()
{
    // Read from the store, not from the radio buttons, so a new choice must be stored before this
    // runs.
    const bool bEnabled = m_rclCfg.bGetAutosteerEnable();
    m_pclHomeButtons->vSetButtonDetail(AutoSteerEnable, bEnabled ? tr("ON") : tr("OFF"));
    m_pclHomeButtons->vSetButtonDetail(Valve, tr("Valve"));
    m_pclHomeButtons->vSetButtonDetail(ValveTest, tr("Valve Test"));
    m_pclHomeButtons->vSetButtonDetail(Configure, tr("Configure"));
    // The AutoSteerEnable entry is left out of the list and stays usable; otherwise steering could
    // not be switched on again from here.
    for (int iEntry : {Valve, ValveTest, Configure})
        m_pclHomeButtons->pclGetButton(iEntry)->setEnabled(bEnabled);
}

void CAutoSteerSetupGui::vASEnableChanged(int iItemId)
{
    // Id 1 gives true, any other id counts as off.
    const bool bEnabled = iItemId == I_ON;
    // Emitted first, since vUpdateHomePage below reads the setting back from the store to draw ON
    // or OFF and to enable the other entries.
    emit SetAutoSteerEnabled(bEnabled);
    // With no current model only the store is updated.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetAutoSteerEnabled(bEnabled);
    vUpdateHomePage();
}

// ---- help -------------------------------------------------------------------------

QString CAutoSteerSetupGui::clHelpTitle() const
{
    // The home step has no title and gets an empty string.
    switch (m_eStep) {
    case AutoSteerEnable: return tr("Rowkeeper");
    case Valve: return tr("Valve");
    case ValveTest: return tr("Valve Test");
    case Configure: return tr("Configure");
    default: return QString();
    }
}

QString CAutoSteerSetupGui::clHelpText() const
{
    // Only the enable and valve test pages have their icons connected to vShowHelp in this class,
    // and those two steps have a text; Valve and Configure yield an empty one.
    switch (m_eStep) {
    case AutoSteerEnable: return tr("This screen enables/disables Rowkeeper.");
    case ValveTest:
        return tr("This value test is used to fine tune the oil flow in order to properly calibrate the amount of time "
                  "it takes to steer the wheels from full left to full right.\n\nWarning: Pinch Point Hazard!  To "
                  "prevent serious injury or death, avoid unsafe practice while manually operating hydraulic circuits.");
    default: return QString();
    }
}

void CAutoSteerSetupGui::vShowHelp()
{
    // Both strings depend on m_eStep, so the popup describes the page on show at the moment of the
    // call.
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace AutoSteerSetupGui
