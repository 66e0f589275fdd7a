/*
 * Runs the step-by-step setup of the steering valve: a home page that lists four stored values and
 * one page to edit each. The constructor builds the page stack, the pages and the footer, then
 * enters Home; after that vPrevStep and vNextStep go through vProcessInput and the state machine
 * to vSetStep, which updates m_eStep, footer and stack together. A changed value goes both to the
 * configuration store, which the home page reads back, and to the steering module through
 * m_rclProvider. m_eStep also selects the help that a page's icon opens.
 */
#include "setup/ValveSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "providers/AutoSteerProvider.h"
#include "setup/MaxDutyCycleWidget.h"
#include "setup/MinDutyCycleWidget.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <algorithm>
#include <cassert>

namespace ValveSetupGui {

// Each entry is the target step plus one, found by the symbol's row and the current step's column.
// Next on DCLeft (column 2) holds 4, so step 3, DCRight; Next on DCMax holds 1, so step 0, Home.
// Prev at Home holds 6, which names no step and leaves the wizard at home. A new step needs a
// column in both rows, in ESteps order.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home ValveFreq DCLeft DCRight DCMax
    6,      1,        2,     3,      4, // Prev
    2,      3,        4,     5,      1, // Next
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case ValveFreq: return "ValveFreq";
    case DCLeft: return "DCLeft";
    case DCRight: return "DCRight";
    case DCMax: return "DCMax";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// One const machine serves every instance of the wizard, so it cannot hold the current step;
// vProcessInput passes m_eStep in on each call.
const CValveSetupGui::CMachine CValveSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;
// The frequency is shown as stored, in Hz, whatever the unit system.
constexpr double D_SHOWN_AS_STORED = 1.0;

} // namespace

// The stack comes first because the pages take it as their parent, and the footer must exist
// before vSetStep(Home), which dereferences m_pclStepWidget. The store is bound in the initialiser
// list because the page builders read their starting values from it.
CValveSetupGui::CValveSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg()), m_rclProvider(AutoSteerProvider::clAutoSteer())
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateValveFreqPage();
    vCreateDCLeftPage();
    vCreateDCRightPage();
    vCreateDCMaxPage();
    vCreateWizardControls();
    vSetStep(Home);
    vUpdateHomePage();
    m_pclValveFreqPage->vSetTitle(tr("Valve Frequency"));
}

// The value pages need no delete here: they are children of m_pclStack and go with it.
CValveSetupGui::~CValveSetupGui() = default;

bool CValveSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CValveSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// The home details are written anew along with the title, since the duty cycles are formatted for
// the default locale.
void CValveSetupGui::vRetranslate()
{
    vUpdateHomePage();
    m_pclValveFreqPage->vSetTitle(tr("Valve Frequency"));
}

// ---- pages ------------------------------------------------------------------------

void CValveSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, I_PAGES);
    m_pclHomeButtons->vSetButtonIcon(ValveFreq, WizardSteps::clGetIcon(":/images/rwk_valve.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DCLeft, WizardSteps::clGetIcon(":/images/rwk_dc_left.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DCRight, WizardSteps::clGetIcon(":/images/rwk_dc_right.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DCMax, WizardSteps::clGetIcon(":/images/rwk_dc_max.svg", I_HOME_ICON));
}

void CValveSetupGui::vCreateValveFreqPage()
{
    const float fMinimum = static_cast<float>(CValues::clGetMinimum(CValues::I_AUTOSTEER_VALVE_FREQUENCY).iGetInt());
    const float fMaximum = static_cast<float>(CValues::clGetMaximum(CValues::I_AUTOSTEER_VALVE_FREQUENCY).iGetInt());
    // A stored value outside the limits opens as the nearest limit: with limits 1 and 15, a stored
    // 20 would open as 15. Only the page's starting value is clamped; nothing is written to the
    // store here. std::clamp needs the minimum not to exceed the maximum.
    const float fValue = std::clamp(static_cast<float>(m_rclCfg.iGetAutosteerValveFrequency()), fMinimum, fMaximum);
    m_pclValveFreqPage = new CNumericEntryWidget(fValue, fMinimum, fMaximum, 0, D_SHOWN_AS_STORED,
                                                 D_SHOWN_AS_STORED, false, m_pclStack);
    m_pclValveFreqPage->vSetIcon(WizardSteps::clGetIcon(":/images/rwk_valve.svg", I_PAGE_ICON));
    m_pclStack->addWidget(m_pclValveFreqPage);
    bool bOkay = static_cast<bool>(connect(m_pclValveFreqPage, &CNumericEntryWidget::ValueChanged, this,
                                           &CValveSetupGui::vValveFreqChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclValveFreqPage, &CNumericEntryWidget::IconReleased, this,
                                               &CValveSetupGui::vShowHelp));
    // The page reports a float but the frequency is stored as an int, so the page is not connected
    // to the store directly: vValveFreqChanged converts the value and emits SetValveFreq.
    bOkay = bOkay && static_cast<bool>(
                         connect(this, &CValveSetupGui::SetValveFreq, &m_rclCfg, &CValues::vSetAutosteerValveFrequency));
    // The connects run outside the assert, so they are still made when NDEBUG removes it; the cast
    // then keeps bOkay from being an unused variable.
    assert(bOkay);
    (void)bOkay;
}

// Works for any page type with CalibrationStarted and CalibrationStopped signals, here the minimum
// and maximum duty pages. Disabling the footer keeps the operator from stepping off the page with
// its buttons while a test runs.
template <class TPage>
void CValveSetupGui::vConnectCalibration(TPage* pclPage)
{
    bool bOkay = static_cast<bool>(
        connect(pclPage, &TPage::CalibrationStarted, this, &CValveSetupGui::vDisableWizardControls));
    bOkay = bOkay && static_cast<bool>(
                         connect(pclPage, &TPage::CalibrationStopped, this, &CValveSetupGui::vEnableWizardControls));
    assert(bOkay);
    (void)bOkay;
}

// Builds both sides' pages from one body; the limits come from iSetting, and the two member
// pointers decide where the value goes. The side, setting, send slot and store slot must belong
// together, as nothing here checks that they match.
CMinDutyCycleWidget* CValveSetupGui::pclCreateMinDutyPage(int iSide, float fValue, int iSetting,
                                                          void (CValveSetupGui::*pfnSend)(float),
                                                          void (CValues::*pfnStore)(float))
{
    CMinDutyCycleWidget* pclPage =
        new CMinDutyCycleWidget(iSide, fValue, CValues::clGetMinimum(iSetting).fGetFloat(),
                                CValues::clGetMaximum(iSetting).fGetFloat(), 0.1f, 1, m_pclStack);
    m_pclStack->addWidget(pclPage);
    // To the module first, then to the store.
    bool bOkay = static_cast<bool>(connect(pclPage, &CMinDutyCycleWidget::ValueChanged, this, pfnSend));
    bOkay = bOkay && static_cast<bool>(connect(pclPage, &CMinDutyCycleWidget::ValueChanged, &m_rclCfg, pfnStore));
    vConnectCalibration(pclPage);
    bOkay = bOkay && static_cast<bool>(
                         connect(pclPage, &CMinDutyCycleWidget::IconReleased, this, &CValveSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
    return pclPage;
}

void CValveSetupGui::vCreateDCLeftPage()
{
    m_pclDCLeftPage = pclCreateMinDutyPage(0, m_rclCfg.fGetAutosteerMinDutyLeft(), CValues::I_AUTOSTEER_MIN_DUTY_LEFT,
                                           &CValveSetupGui::vDCMinLeftChanged, &CValues::vSetAutosteerMinDutyLeft);
}

void CValveSetupGui::vCreateDCRightPage()
{
    m_pclDCRightPage = pclCreateMinDutyPage(1, m_rclCfg.fGetAutosteerMinDutyRight(), CValues::I_AUTOSTEER_MIN_DUTY_RIGHT,
                                            &CValveSetupGui::vDCMinRightChanged, &CValues::vSetAutosteerMinDutyRight);
}

void CValveSetupGui::vCreateDCMaxPage()
{
    const int i = CValues::I_AUTOSTEER_MAX_DUTY;
    m_pclDCMaxPage = new CMaxDutyCycleWidget(m_rclCfg.fGetAutosteerMaxDuty(), CValues::clGetMinimum(i).fGetFloat(),
                                             CValues::clGetMaximum(i).fGetFloat(), 1.0f, 0, m_pclStack);
    m_pclStack->addWidget(m_pclDCMaxPage);
    bool bOkay = static_cast<bool>(
        connect(m_pclDCMaxPage, &CMaxDutyCycleWidget::ValueChanged, this, &CValveSetupGui::vDCMaxChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclDCMaxPage, &CMaxDutyCycleWidget::IconReleased, this, &CValveSetupGui::vShowHelp));
    // Connected after vDCMaxChanged, and Qt calls slots in connection order, so the module hears a
    // new maximum before the store does, as on the minimum pages.
    bOkay = bOkay && static_cast<bool>(connect(m_pclDCMaxPage, &CMaxDutyCycleWidget::ValueChanged, &m_rclCfg,
                                               &CValues::vSetAutosteerMaxDuty));
    vConnectCalibration(m_pclDCMaxPage);
    assert(bOkay);
    (void)bOkay;
}

void CValveSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// ---- steps ------------------------------------------------------------------------

void CValveSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // The cast selects the private ESteps overload; without it this function would call itself
    // without end.
    vSetStep(static_cast<ESteps>(iStep));
}

void CValveSetupGui::vSetStep(ESteps eStep)
{
    // The home details are texts copied from the store and go stale when a page changes a value,
    // so the helper is given a callback to refresh them.
    WizardSteps::vEnterStep(m_eStep, eStep, *m_pclStepWidget, *m_pclStack, [this] { vUpdateHomePage(); });
}

void CValveSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CValveSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CValveSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The machine looks up the target and hands it to the callback, so a button press ends in the
    // same vSetStep as a direct jump. For example, Next at ValveFreq finds 3 and enters step 2,
    // DCLeft.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CValveSetupGui::vUpdateHomePage()
{
    // Values are read from the store, not from the pages. The frequency is a plain integer; %L1
    // gives the duty cycles the locale's decimal separator, with one decimal for the minimums
    // (12.34 becomes 12.3) and none for the maximum (62.4 becomes 62).
    m_pclHomeButtons->vSetButtonDetail(ValveFreq,
                                       QStringLiteral("%1").arg(m_rclCfg.iGetAutosteerValveFrequency(), 0, 10));
    m_pclHomeButtons->vSetButtonDetail(
        DCLeft, QStringLiteral("%L1").arg(static_cast<double>(m_rclCfg.fGetAutosteerMinDutyLeft()), 0, 'f', 1));
    m_pclHomeButtons->vSetButtonDetail(
        DCRight, QStringLiteral("%L1").arg(static_cast<double>(m_rclCfg.fGetAutosteerMinDutyRight()), 0, 'f', 1));
    m_pclHomeButtons->vSetButtonDetail(
        DCMax, QStringLiteral("%L1").arg(static_cast<double>(m_rclCfg.fGetAutosteerMaxDuty()), 0, 'f', 0));
}

// ---- values -----------------------------------------------------------------------

void CValveSetupGui::vValveFreqChanged(float fFreq)
{
    // Converted once, so the store and the module get the same whole number: 14.9 reaches both as
    // 14.
    const int iFreq = static_cast<int>(fFreq);
    emit SetValveFreq(iFreq);
    m_rclProvider.vSendValveFrequency(iFreq);
}

void CValveSetupGui::vDCMinLeftChanged(float fValue)
{
    // Only sends to the module. The store is written by the page's second connection, so calling
    // this slot directly changes nothing in the store; the same holds for the other two duty-cycle
    // slots.
    m_rclProvider.vSendValveMinDutyLeft(fValue);
}

void CValveSetupGui::vDCMinRightChanged(float fValue)
{
    m_rclProvider.vSendValveMinDutyRight(fValue);
}

void CValveSetupGui::vDCMaxChanged(float fValue)
{
    m_rclProvider.vSendValveMaxDuty(fValue);
}

void CValveSetupGui::vDisableWizardControls()
{
    // The state is a plain flag, not a count: after two starts in a row, a single stop enables the
    // footer again.
    m_pclStepWidget->setDisabled(true);
}

void CValveSetupGui::vEnableWizardControls()
{
    m_pclStepWidget->setEnabled(true);
}

// ---- help -------------------------------------------------------------------------

QString CValveSetupGui::clHelpTitle() const
{
    // Home has no help of its own and yields an empty title; clHelpText follows the same cases, so
    // a new step needs an entry in both.
    switch (m_eStep) {
    case ValveFreq: return tr("Valve Frequency");
    case DCLeft: return tr("Minimum Left Duty Cycle");
    case DCRight: return tr("Minimum Right Duty Cycle");
    case DCMax: return tr("Maximum Duty Cycle");
    default: return QString();
    }
}

QString CValveSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case ValveFreq:
        return tr("Adjusts the frequency of the Row Keeper steering  valve.\n\nNon-Proportional 1-15hz Typical "
                  "2hz.\nProportional: Refer to applicable vehicle hydraulic installation manual.");
    case DCLeft:
        return tr("This value adjusts the minimum amount of drive required to steer the vehicle to the left.");
    case DCRight:
        return tr("This value adjusts the minimum amount of drive required to steer the vehicle to the right.");
    case DCMax: return tr("This value adjusts the maximum amount of drive required to steer the vehicle.");
    default: return QString();
    }
}

void CValveSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace ValveSetupGui
